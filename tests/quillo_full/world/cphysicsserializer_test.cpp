/*
 * Tests how body records in a level are read and written. Each test loads XML built with the level
 * fixture helpers into a CPhysicsTask, checks the Box2D bodies and fixtures that result, then
 * saves the task back to an XML tree and checks the written records. The world lists its newest
 * body first, while saved records follow creation order, so several tests load, save and reload to
 * show that a round trip gives the same text. Bad records are checked through captured log
 * warnings: one warning per refused shape or body, with the records around it still loading. One
 * test drives CBodySerializer directly, outside the task.
 */
#include "quillo_full/world/cphysicsserializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "ceng/gfx/sprites/sprite.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"

using leveltest::Body;
using leveltest::Child;
using leveltest::Circle;
using leveltest::Level;
using leveltest::Polygon;
using leveltest::Square;
using leveltest::World;
using ceng::math::CVector2;
using quillo::physics::CShapeDef;

namespace {

// Members are destroyed in reverse order of declaration, so gfx outlives task and saved; keep gfx
// declared first.
class BodyRecords : public ::testing::Test
{
protected:
    // The one body of a level holding only this body record.
    b2Body* LoadOne( const std::string& body )
    {
        // Each load replaces the level the task held before, so LoadOne can be called again on the
        // same task, as the table loops do.
        leveltest::Load( task, Level( World( body ) ) );
        const std::vector<b2Body*> bodies = leveltest::Bodies( task );
        // Null unless exactly one body was made, so either a refused record or an extra body fails
        // the caller's ASSERT_NE.
        return bodies.size() == 1 ? bodies[ 0 ] : nullptr;
    }

    // The "Body" elements of the saved level.
    std::vector<ceng::CXmlNode*> SavedBodies()
    {
        // The tree is kept in the member so the returned node pointers stay valid after return;
        // the next call replaces the tree and frees the nodes returned earlier.
        saved = leveltest::Save( task );
        std::vector<ceng::CXmlNode*> bodies;
        ceng::CXmlNode* list = Child( Child( saved.get(), "World" ), "Bodies" );
        // A save without a Bodies list gives an empty vector, because the loop checks the list
        // before reading it.
        for( int i = 0; list && i < list->GetChildCount(); ++i )
            bodies.push_back( list->GetChild( i ) );
        return bodies;
    }

    testsupport::CFakeGfxFactory gfx;
    quillo::CPhysicsTask task;
    std::unique_ptr<ceng::CXmlNode> saved;
};

int ShapeCount( const b2Body* body )
{
    int count = 0;
    // Box2D keeps fixtures as a singly linked list, so counting means walking it to the null end.
    for( const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext() )
        ++count;
    return count;
}

std::string Text( const ceng::CXmlNode* node, const std::string& child )
{
    const ceng::CXmlNode* found = Child( node, child );
    // "(none)" stands for a missing child, so the comparison fails with a readable value instead
    // of dereferencing null.
    return found ? found->GetContent() : "(none)";
}

} // namespace

TEST_F( BodyRecords, ACircleWritesItsRadiusAndDensityAndReadsBackTheSame )
{
    // Body takes x, y, the shape records, the id (saved as Gfx GameSpecificData) and raw attribute
    // text spliced into the element; angularDamping 3 lies above the range the loader keeps.
    b2Body* body = LoadOne( Body( "1", "-2", Circle( "0.5", "<Density>2</Density><Friction>0.4</Friction>" ), "disc",
                                  " linearDamping=\"0.25\" angularDamping=\"3\"" ) );
    ASSERT_NE( body, nullptr );
    const std::vector<ceng::CXmlNode*> records = SavedBodies();
    ASSERT_EQ( records.size(), 1u );
    const ceng::CXmlNode* shape = Child( Child( records[ 0 ], "Shapes" ), "Shape" );
    ASSERT_NE( shape, nullptr );
    EXPECT_EQ( shape->GetAttributeValue( "shape_type" ).GetValue(), "0" );
    EXPECT_EQ( Text( shape, "Radius" ), "0.5" );
    EXPECT_EQ( Text( shape, "Density" ), "2" );
    EXPECT_EQ( Text( shape, "LocalRotation" ), "0" );
    EXPECT_EQ( records[ 0 ]->GetAttributeValue( "linearDamping" ).GetValue(), "0.25" );
    EXPECT_EQ( records[ 0 ]->GetAttributeValue( "angularDamping" ).GetValue(), "1" ) << "clamped to [0, 1]";
    EXPECT_EQ( Text( Child( records[ 0 ], "Gfx" ), "GameSpecificData" ), "disc" );

    // Reloads from the saved World text alone, so the checks below cover what the writer produced;
    // friction 0.4 was not checked in the saved text but must survive the round trip.
    leveltest::Load( task, Level( ceng::XmlWriteText( Child( saved.get(), "World" ) ) ) );
    ASSERT_EQ( leveltest::Bodies( task ).size(), 1u );
    body = leveltest::Bodies( task )[ 0 ];
    const b2Fixture* fixture = body->GetFixtureList();
    ASSERT_EQ( fixture->GetShape()->GetType(), b2Shape::e_circle );
    EXPECT_FLOAT_EQ( fixture->GetShape()->m_radius, 0.5f );
    EXPECT_FLOAT_EQ( fixture->GetDensity(), 2.0f );
    EXPECT_FLOAT_EQ( fixture->GetFriction(), 0.4f );
    EXPECT_FLOAT_EQ( body->GetPosition().x, 1.0f );
    EXPECT_FLOAT_EQ( body->GetPosition().y, -2.0f );
    // The nonzero density gives a dynamic body; compare the density-0 box in the next test, which
    // loads as static.
    EXPECT_EQ( body->GetType(), b2_dynamicBody );
}

TEST_F( BodyRecords, ADrawnBoxIsWrittenAsAPolygonOfFourVertices )
{
    // A box drawn at (2, 3) with angle 0 and size (2, 1), added through the editor path rather
    // than from XML; it is saved as a four-vertex polygon with density 0.
    ASSERT_NE( task.AddObject( CVector2<float>( 2.0f, 3.0f ), 0.0f, CVector2<float>( 2.0f, 1.0f ), 0,
                               ceng::CSmartPtr<ceng::CSprite>(), 1, false, false ),
               nullptr );
    const std::vector<ceng::CXmlNode*> records = SavedBodies();
    ASSERT_EQ( records.size(), 1u );
    const ceng::CXmlNode* shape = Child( Child( records[ 0 ], "Shapes" ), "Shape" );
    EXPECT_EQ( shape->GetAttributeValue( "shape_type" ).GetValue(), "2" );
    EXPECT_EQ( leveltest::ChildNames( Child( shape, "Vertices" ) ), std::vector<std::string>( 4, "Vertex" ) );
    EXPECT_EQ( Text( shape, "Density" ), "0" );

    // Read back, it is the same static box in the same place, and it is written again to the
    // same text: its points from the same corner on.
    const std::string world = ceng::XmlWriteText( Child( saved.get(), "World" ) );
    leveltest::Load( task, Level( world ) );
    EXPECT_EQ( ceng::XmlWriteText( Child( leveltest::Save( task ).get(), "World" ) ), world );
    const b2Body* body = leveltest::Bodies( task ).at( 0 );
    EXPECT_EQ( body->GetType(), b2_staticBody );
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>( body->GetFixtureList()->GetShape() );
    ASSERT_EQ( polygon->m_count, 4 );
    b2AABB bounds = body->GetFixtureList()->GetAABB( 0 );
    // The sum of lower and upper bounds is twice the centre: 2 * (2, 3) = (4, 6). The width is the
    // full 2 m plus the polygon skin on both sides, because a Box2D fixture's AABB is widened by
    // b2_polygonRadius.
    EXPECT_NEAR( bounds.lowerBound.x + bounds.upperBound.x, 4.0f, 1e-4f );
    EXPECT_NEAR( bounds.lowerBound.y + bounds.upperBound.y, 6.0f, 1e-4f );
    EXPECT_NEAR( bounds.upperBound.x - bounds.lowerBound.x, 2.0f + 2.0f * b2_polygonRadius, 1e-4f );
}

TEST_F( BodyRecords, ShapeRecordsTakeTheirDefaultsAndTheirLimits )
{
    // Every record in this table is valid, so no case may warn. Records with an unknown or missing
    // shape_type are dropped silently, and the Square after them becomes the only fixture.
    const struct
    {
        std::string shapes;
        int shapeCount;
        float density;
        float friction;
        int vertices; // of the first polygon, 0 for none
        const char* why;
    } cases[] = {
        { Square( "" ), 1, 1.0f, 0.2f, 4, "no density: the option's default; friction 0.2" },
        { Square( "<Density>-3</Density>" ), 1, 1.0f, 0.2f, 4, "a negative density: the option's default" },
        { Square( "<Density>0</Density><Friction>0.7</Friction>" ), 1, 0.0f, 0.7f, 4, "density 0 stays: a static body" },
        { "<Shape shape_type=\"7\"><Radius>1</Radius></Shape>" + Square(), 1, 1.0f, 0.2f, 4, "an unknown type is no shape" },
        { "<Shape><Radius>1</Radius></Shape>" + Square(), 1, 1.0f, 0.2f, 4, "no type is no shape" },
        { "<Shape shape_type=\"1\"/>", 1, 1.0f, 0.2f, 4, "a box is two metres square" },
        { "", 0, 0.0f, 0.0f, 0, "a body without shapes is still made" },
    };
    // A new log capture for each case, so one case's warnings cannot pass or fail another.
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        b2Body* body = LoadOne( Body( "0", "0", c.shapes ) );
        ASSERT_NE( body, nullptr ) << c.why;
        EXPECT_TRUE( leveltest::Warnings( log ).empty() ) << c.why;
        ASSERT_EQ( ShapeCount( body ), c.shapeCount ) << c.why;
        // The shapeless case has no fixture to inspect, so its check ends with the count.
        if( c.shapeCount == 0 )
            continue;
        const b2Fixture* fixture = body->GetFixtureList();
        EXPECT_FLOAT_EQ( fixture->GetDensity(), c.density ) << c.why;
        EXPECT_FLOAT_EQ( fixture->GetFriction(), c.friction ) << c.why;
        // No case sets a restitution, so each fixture keeps 0.
        EXPECT_FLOAT_EQ( fixture->GetRestitution(), 0.0f ) << c.why;
        ASSERT_EQ( fixture->GetShape()->GetType(), b2Shape::e_polygon ) << c.why;
        EXPECT_EQ( static_cast<const b2PolygonShape*>( fixture->GetShape() )->m_count, c.vertices ) << c.why;
    }
    // The bare shape_type 1 record is loaded again on its own to measure it: about 2 m wide, and
    // the 0.05 m tolerance absorbs the polygon skin.
    b2Body* box = LoadOne( Body( "0", "0", "<Shape shape_type=\"1\"/>" ) );
    b2AABB bounds = box->GetFixtureList()->GetAABB( 0 );
    EXPECT_NEAR( bounds.upperBound.x - bounds.lowerBound.x, 2.0f, 0.05f );
}

TEST_F( BodyRecords, ABadNumberLeavesOutItsShapeOrBodyWithOneWarningAndTheRestLoads )
{
    const std::string good = Square();
    // Ten points around a unit circle, two more than a shape holds, so only the first eight are
    // read and a warning says so.
    const std::vector<std::string> ten = { "1,0",          "0.809,0.588",  "0.309,0.951", "-0.309,0.951", "-0.809,0.588",
                                           "-1,0",         "-0.809,-0.588", "-0.309,-0.951", "0.309,-0.951", "0.809,-0.588" };
    // Twenty thousand copies of one point: the first eight hold a single distinct point, so the
    // shape is refused and the good square after it stays.
    const std::vector<std::string> crowd( 20000, "0.5,0.5" );
    // bodies is 0 when the whole record is refused and 1 when it loads with fewer shapes; an empty
    // fault means no warning at all, as for the sliver point that is welded.
    const struct
    {
        std::string body;
        int bodies;       // made of this record
        int shapes;       // on the body made
        const char* fault; // in the one warning
    } cases[] = {
        { Body( "nan", "1", good ), 0, 0, "body position or angle is not a finite number" },
        { Body( "1", "inf", good ), 0, 0, "body position or angle is not a finite number" },
        { Body( "one", "1", good ), 0, 0, "body position or angle is not a finite number" },
        { Body( "1", "1", good, "b", " linearDamping=\"nan\"" ), 0, 0, "damping is not a finite number" },
        { Body( "1", "1", Circle( "-0.5" ) ), 0, 0, "shape 1: a circle of negative radius; the shape is left out, and the body" },
        { Body( "1", "1", Circle( "-0.5" ) + good ), 1, 1, "shape 1: a circle of negative radius; the shape is left out." },
        { Body( "1", "1", good + Circle( "nan" ) ), 1, 1, "shape 2: a circle radius is not a finite number" },
        { Body( "1", "1", Polygon( { "0,0", "1,0" } ) + Circle( "1" ) ), 1, 1, "shape 1: a polygon needs 3 to 8 points" },
        { Body( "1", "1", Polygon( { "0,0", "1,0", "2,0" } ) ), 0, 0, "shape 1: a polygon of zero area" },
        { Body( "1", "1", Polygon( ten ) ), 1, 1, "shape 1: a polygon of 10 points; only its first 8 are read, the most a "
                                                  "shape holds." },
        { Body( "1", "1", Polygon( crowd ) + good ), 1, 1, "shape 1: a polygon has fewer than 3 distinct points (of the "
                                                           "first 8 of its 20000 points, the most a shape holds); the "
                                                           "shape is left out." },
        { Body( "1", "1", Polygon( { "0,0", "1,0", "0,1", "0,0.0001" } ) + good ), 1, 2, "" },
        { Body( "1", "1", Polygon( { "0,0", "1,0", "nan,1" } ) + good ), 1, 1, "shape 1: a polygon point is not a finite" },
        { Body( "1", "1", Square( "<Density>nan</Density>" ) + good ), 1, 1, "is not a finite number" },
        { Body( "1", "1", Square( "<Friction>-1</Friction>" ) + good ), 1, 1, "shape 1: a shape friction is negative" },
        { Body( "1", "1", Circle( "1e30" ) + good ), 1, 1, "shape 1: a circle radius is out of range" },
        { Body( "1", "1", Circle( "100", "<Density>1e38</Density>" ) + good ), 1, 1, "shape 1: a shape mass is out of range" },
        { Body( "1", "1", Square( "<Restitution>x</Restitution>" ) + good ), 1, 1, "is not a finite number" },
        { Body( "1e6", "1", good ), 0, 0, "position (1e+06, 1 m) lies outside the world; it is left out" },
        { Body( "1", "-3e38", good ), 0, 0, "lies outside the world" },
    };
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        // Each bad record sits between two good ones, so the warning must name it as body 2 and
        // both neighbours must load; newest first puts "after" at the front and "before" at the
        // back.
        leveltest::Load( task, Level( World( Body( "0", "-5", good, "before" ) + c.body + Body( "0", "5", good, "after" ) ) ) );
        const std::vector<std::string> warnings = leveltest::Warnings( log );
        // The two neighbours always load, plus the record under test when it is kept.
        EXPECT_EQ( leveltest::Bodies( task ).size(), static_cast<size_t>( 2 + c.bodies ) ) << c.body;
        EXPECT_EQ( leveltest::BodyIds( task ).front(), "after" ) << c.body;
        EXPECT_EQ( leveltest::BodyIds( task ).back(), "before" ) << c.body;
        if( c.bodies == 1 )
        {
            // With three bodies listed newest first, the record under test is the middle one,
            // index 1.
            EXPECT_EQ( ShapeCount( leveltest::Bodies( task )[ 1 ] ), c.shapes ) << c.body;
        }
        if( std::string( c.fault ).empty() )
        {
            EXPECT_TRUE( warnings.empty() ) << "a sliver point is welded, not refused: " << c.body;
            continue;
        }
        ASSERT_EQ( warnings.size(), 1u ) << c.body;
        // Warnings begin with the location: the level and the 1-based index of the body record.
        EXPECT_NE( warnings[ 0 ].find( "Level, body 2" ), std::string::npos ) << warnings[ 0 ];
        EXPECT_NE( warnings[ 0 ].find( c.fault ), std::string::npos ) << warnings[ 0 ];
    }
}

TEST_F( BodyRecords, ALevelMakesAtMostItsBodiesAndShapesAndSaysWhereItStopped )
{
    struct Case
    {
        int bodies;
        int shapesEach;
        size_t made;
        const char* why;
    };
    // The shape bound counts the shapes of all bodies together, so 40 bodies of 30 circles load
    // only max_level_shapes / 30 whole bodies (integer division); the first case sits exactly at
    // the body bound and must load whole.
    const Case cases[] = {
        { quillo::max_level_bodies, 1, static_cast<size_t>( quillo::max_level_bodies ), "the bound itself loads whole" },
        { 2000, 1, static_cast<size_t>( quillo::max_level_bodies ), "thousands of bodies stop at the bound" },
        { 40, 30, static_cast<size_t>( quillo::max_level_shapes / 30 ), "the shapes of all bodies count together" },
    };
    for( const Case& c : cases )
    {
        std::string shapes;
        for( int k = 0; k < c.shapesEach; ++k )
            shapes += Circle( "0.5" );
        std::string bodies;
        for( int i = 0; i < c.bodies; ++i )
            bodies += Body( "0", "0", shapes );
        testsupport::CLogCapture log;
        leveltest::Load( task, Level( World( bodies ) ) );
        EXPECT_EQ( leveltest::Bodies( task ).size(), c.made ) << c.why;
        const std::vector<std::string> warnings = leveltest::Warnings( log );
        // When every body loads, no bound was crossed and no warning is expected.
        if( c.made == static_cast<size_t>( c.bodies ) )
        {
            EXPECT_TRUE( warnings.empty() ) << c.why;
            continue;
        }
        ASSERT_EQ( warnings.size(), 1u ) << c.why;
        // The warning names the first body left out, made + 1 in 1-based counting, and how many
        // records follow it: bodies - made - 1.
        EXPECT_NE( warnings[ 0 ].find( "body " + std::to_string( c.made + 1 ) + ": the level holds more than" ),
                   std::string::npos )
            << warnings[ 0 ];
        EXPECT_NE( warnings[ 0 ].find( std::to_string( c.bodies - c.made - 1 ) + " after it are left out" ), std::string::npos )
            << warnings[ 0 ];
    }
}

// The shape types of a body, in its own (newest first) order.
std::vector<int> ShapeTypes( const b2Body* body )
{
    std::vector<int> types;
    for( const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext() )
        types.push_back( f->GetShape()->GetType() );
    return types;
}

TEST_F( BodyRecords, SavingAndLoadingKeepsTheOrderOfBodiesAndShapesAndLeavesRopePiecesOut )
{
    // The circle comes first in the record, so it is the older fixture and sits last in the
    // fixture list.
    const std::string twoShapes = Circle( "0.5" ) + Square();
    leveltest::Load( task, Level( World( Body( "-2", "0", twoShapes, "first" ) + Body( "0", "0", Circle( "1" ), "second" ) +
                                         Body( "2", "0", Square(), "third" ) + Body( "4", "0", twoShapes, "fourth" ) ) ) );
    // Records are read in order, and each new body goes to the front of the world's list.
    const std::vector<std::string> loaded{ "fourth", "third", "second", "first" };
    EXPECT_EQ( leveltest::BodyIds( task ), loaded ) << "the world keeps its newest body first";
    const std::vector<int> shapes = ShapeTypes( leveltest::Bodies( task )[ 0 ] );
    ASSERT_EQ( shapes.size(), 2u );
    // Index 2 in newest-first order is "second"; with its serialize flag off it is not saved, so
    // the reload has three bodies.
    quillo::GetGraphicsBridge( leveltest::Bodies( task )[ 2 ] )->SetSerializeMe( false );

    saved = leveltest::Save( task );
    const std::string text = ceng::XmlWriteText( saved.get() );
    EXPECT_LT( text.find( "first" ), text.find( "fourth" ) ) << "written in the order the bodies were made";
    // The whole saved level text is loaded here, not only its World element.
    leveltest::Load( task, text );
    EXPECT_EQ( leveltest::BodyIds( task ), ( std::vector<std::string>{ "fourth", "third", "first" } ) );
    const std::vector<b2Body*> bodies = leveltest::Bodies( task );
    // The two-shape bodies, now at indices 0 and 2, keep the fixture order measured before saving.
    EXPECT_EQ( ShapeTypes( bodies[ 0 ] ), shapes );
    EXPECT_EQ( ShapeTypes( bodies[ 2 ] ), shapes );
    // The middle body is now "third", saved at x = 2.
    EXPECT_NEAR( bodies[ 1 ]->GetPosition().x, 2.0f, 1e-5f );
    EXPECT_EQ( ceng::XmlWriteText( leveltest::Save( task ).get() ), text ) << "and saved again, the same text";
}

TEST_F( BodyRecords, ABodyIsReadIntoADefinitionAndABridgeForItsCaller )
{
    std::unique_ptr<ceng::CXmlNode> record = ceng::XmlLoadTreeFromText( Body( "3", "4", Circle( "0.5" ) + Square(), "loose" ) );
    // Built with two null arguments and the task's bridge factory; XmlConvertTo fills it from the
    // record, with no world involved.
    quillo::CBodySerializer serializer( nullptr, nullptr, task.GetImpl()->GetBridgeFactory() );
    ceng::XmlConvertTo( record.get(), serializer );
    ASSERT_TRUE( serializer.IsUsable() );
    EXPECT_EQ( serializer.GetBodyDef().position, b2Vec2( 3.0f, 4.0f ) );
    ASSERT_EQ( serializer.GetBodyDef().shapes.size(), 2u );
    // The definition keeps the record's shape order (circle first), unlike a body's fixture list,
    // which is newest first.
    EXPECT_EQ( serializer.GetBodyDef().shapes[ 0 ].type, CShapeDef::type_circle );
    ASSERT_NE( serializer.GetGraphicsBridge(), nullptr );
    // Releasing hands the bridge to the caller's unique_ptr, and the serializer's pointer is
    // cleared, as the next check shows.
    std::unique_ptr<ceng::physics::IGraphicsBridge> bridge( serializer.ReleaseGraphicsBridge() );
    EXPECT_EQ( static_cast<quillo::CQuilloGraphicsBridge*>( bridge.get() )->GetId(), "loose" );
    EXPECT_EQ( serializer.GetGraphicsBridge(), nullptr );

    testsupport::CLogCapture log;
    std::unique_ptr<ceng::CXmlNode> bad = ceng::XmlLoadTreeFromText( Body( "nan", "4", Square() ) );
    // The last argument is used as the warning's location prefix in place of a level and body
    // index, as the log check shows.
    quillo::CBodySerializer refused( nullptr, nullptr, task.GetImpl()->GetBridgeFactory(), "draggable" );
    ceng::XmlConvertTo( bad.get(), refused );
    EXPECT_FALSE( refused.IsUsable() );
    EXPECT_EQ( refused.GetGraphicsBridge(), nullptr ) << "no bridge is made for a record that is left out";
    EXPECT_TRUE( log.Contains( "[WARNING] draggable: a body position" ) );
}
