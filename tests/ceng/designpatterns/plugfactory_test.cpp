/*
 * Checks CPlugFactory, which maps keys to makers and creates a new object of the registered class
 * on each GetObject call. It also checks CSingletonFactory together with CPlugFactoryRegisterer,
 * which registers into the single factory kept for one key type. KindOf takes ownership of what a
 * factory returns and reports its Kind, or "null" when there is no object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/designpatterns/plugfactory.h"
#include "ceng/designpatterns/singletonfactory.h"

namespace {

class CShape
{
public:
    virtual ~CShape() = default;
    virtual std::string Kind() const = 0;
};

class CBox : public CShape
{
public:
    std::string Kind() const override { return "box"; }
};

class CCircle : public CShape
{
public:
    std::string Kind() const override { return "circle"; }
};

// A class made with arguments by a maker of its own.
class CSized : public CShape
{
public:
    explicit CSized( int size ) : mySize( size ) {}
    std::string Kind() const override { return "sized " + std::to_string( mySize ); }

private:
    int mySize;
};

enum class ShapeKey { box, circle };

using Factory = ceng::CPlugFactory<std::string, CShape>;
using ShapeFactory = ceng::CSingletonFactory<ShapeKey, CShape>;

} // namespace

// This specialised maker is what the factory uses for CSized: it builds CSized(7) whatever CSized
// value was passed to Register.
template <>
template <>
class ceng::CPlugFactory<std::string, CShape>::CTemplateMaker<CSized> : public CGenericMaker
{
public:
    CShape* GetObject() const override { return new CSized( 7 ); }
};

namespace {

std::string KindOf( CShape* made )
{
    // Owning the result here deletes every object the tests create, including those whose kind is
    // all a test wants.
    const std::unique_ptr<CShape> shape( made );
    return shape ? shape->Kind() : "null";
}

TEST( PlugFactory, MakesANewObjectOfTheRegisteredClassOnEveryCall )
{
    Factory factory;
    factory.Register( "box", CBox() );
    const std::unique_ptr<CShape> first( factory.GetObject( "box" ) );
    const std::unique_ptr<CShape> second( factory.GetObject( "box" ) );
    ASSERT_NE( first, nullptr );
    // Two calls give two distinct objects rather than one shared instance.
    EXPECT_NE( first, second );
    EXPECT_EQ( first->Kind(), "box" );
}

TEST( PlugFactory, UnknownKeyGivesNullAndTheFirstRegistrationWins )
{
    Factory factory;
    EXPECT_EQ( KindOf( factory.GetObject( "box" ) ), "null" );
    factory.Register( "shape", CBox() );
    // The second registration under the same key is ignored.
    factory.Register( "shape", CCircle() );
    EXPECT_EQ( KindOf( factory.GetObject( "shape" ) ), "box" );
    EXPECT_EQ( KindOf( factory.GetObject( "Shape" ) ), "null" ) << "keys compare exactly";
}

TEST( PlugFactory, SpecialisedMakerPassesArguments )
{
    Factory factory;
    factory.Register( "sized", CSized( 1 ) );
    EXPECT_EQ( KindOf( factory.GetObject( "sized" ) ), "sized 7" );
}

TEST( SingletonFactory, RegistererFillsTheFactoryOfItsKeyType )
{
    const ceng::CPlugFactoryRegisterer<CShape, CCircle> circle( ShapeKey::circle );
    // A second registerer under the same key leaves the circle maker in place, and nothing was
    // registered for box.
    const ceng::CPlugFactoryRegisterer<CShape, CBox> again( ShapeKey::circle );
    ShapeFactory* factory = ShapeFactory::GetSingletonPtr();
    EXPECT_EQ( KindOf( factory->GetObject( ShapeKey::circle ) ), "circle" );
    EXPECT_EQ( KindOf( factory->GetObject( ShapeKey::box ) ), "null" );
    // Both calls return the same factory, so registerers and lookups meet in one object.
    EXPECT_EQ( factory, ShapeFactory::GetSingletonPtr() );
}

} // namespace
