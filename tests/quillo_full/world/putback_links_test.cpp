// A body put back to its rest pose lets go of what is tied to it (its pins, their joints and
// suppressions, its constant forces, its timers), found by the body; every other body keeps
// its own, and the lists end in the order a walk over them all would leave them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "quillo_full/pin_fixture.h"
#include "quillo_full/utils/ccheckcollision.h"
#include "quillo_full/world/cphysicsconstantforce.h"
#include "quillo_full/world/cscriptedevents.h"

using pintest::Joined;
using pintest::Vec;
using quillo::CUserPin;

namespace {

// A force that writes its name each time it pushes.
class CLoggingForce : public quillo::IPhysicsConstantForce
{
public:
    CLoggingForce( void* body, char name, std::string* log ) : myBody( body ), myName( name ), myLog( log ) {}
    void Update( float ) override { *myLog += myName; }
    void* GetBody() const override { return myBody; }
    IPhysicsConstantForce* Clone() const override { return new CLoggingForce( myBody, myName, myLog ); }

private:
    void* myBody;
    char myName;
    std::string* myLog;
};

class PutBackLinks : public pintest::PinTest
{
protected:
    // The body put back (p), a body beside it holding the same links (q), a third one (r)
    // and a fourth touching p (t); p and q have rest records where they stand.
    void MakeBodies()
    {
        p = Ledge( 0.0f, 0.0f, 1.0f, 1.0f );
        q = Ledge( 5.0f, 0.0f, 1.0f, 1.0f );
        r = Ledge( 10.0f, 0.0f, 1.0f, 1.0f );
        t = Ledge( 1.0f, 0.0f, 1.0f, 1.0f );
        for( b2Body* body : { p, q } )
            quillo::GetGraphicsBridge( body )->CreateRestRecord();
        task.ResetRestableObjects();
    }

    // A pin set on base at its place, joining the bodies, held by the task.
    CUserPin* Pin( b2Body* base, const std::vector<b2Body*>& joined )
    {
        CUserPin* pin = new CUserPin( World() );
        pin->Set( base, Vec( base->GetPosition().x, base->GetPosition().y ), ceng::CSmartPtr<ceng::CSprite>() );
        Pins()->AddPin( pin );
        for( b2Body* body : joined )
            pin->AddBodyAndCreateJoint( body );
        return pin;
    }

    // Moves p below the play box; the step puts it back.
    void PutBack()
    {
        World()->SetTransform( p, b2Vec2( 0.0f, 20.0f ), 0.0f );
        Steps( 1 );
        ASSERT_EQ( p->GetPosition(), b2Vec2( 0.0f, 0.0f ) ) << "p is put back";
    }

    size_t TimersOf( const b2Body* body ) const
    {
        size_t count = 0;
        for( const auto& timer : Impl()->GetScriptedEvents()->GetTimedScripts() )
            count += timer.second.body == body ? 1 : 0;
        return count;
    }

    b2Body* p = nullptr;
    b2Body* q = nullptr;
    b2Body* r = nullptr;
    b2Body* t = nullptr;
};

} // namespace

TEST_F( PutBackLinks, ABodyPutBackDropsItsOwnLinksOfEveryKindAndNoOtherBodys )
{
    std::string log;
    std::vector<CUserPin*> pins;
    const struct
    {
        const char* link;
        std::function<void()> make;
        std::function<void()> check;
    } kinds[] = {
        { "constant forces: p's go, the others are pushed in the order the walk leaves them",
          [&] {
              for( const auto& force : { std::make_pair( p, 'a' ), std::make_pair( q, 'b' ), std::make_pair( p, 'c' ),
                                                            std::make_pair( q, 'd' ), std::make_pair( q, 'e' ) } )
                  task.AddConstantForce( new CLoggingForce( force.first, force.second, &log ) );
          },
          [&] {
              EXPECT_EQ( Impl()->GetConstantForceCount(), 3u );
              log.clear();
              Steps( 1 );
              EXPECT_EQ( log, "ebd" );
          } },
        { "timers tied to the body",
          [&] {
              for( b2Body* body : { p, q, p } )
              {
                  quillo::CScriptedEvents::myTimeoutPhysicsBody = body;
                  Impl()->GetScriptedEvents()->StartTimeout( "Not(1)", 100000 );
              }
              quillo::CScriptedEvents::myTimeoutPhysicsBody = nullptr;
          },
          [&] {
              EXPECT_EQ( TimersOf( p ), 0u );
              EXPECT_EQ( TimersOf( q ), 1u );
          } },
        { "a pin set on the body alone goes; one on q stays",
          [&] { pins = { Pin( p, {} ), Pin( q, {} ) }; },
          [&] {
              ASSERT_EQ( Pins()->GetPins().size(), 1u );
              EXPECT_EQ( Pins()->GetPins()[ 0 ], pins[ 1 ] );
          } },
        { "a pin set on the body moves to the body it joins, last in the list",
          [&] { pins = { Pin( p, { r } ), Pin( q, {} ) }; },
          [&] {
              ASSERT_EQ( Pins()->GetPins().size(), 2u );
              EXPECT_EQ( Pins()->GetPins()[ 0 ], pins[ 1 ] );
              EXPECT_EQ( Pins()->GetPins()[ 1 ]->GetBaseBody(), r );
              EXPECT_EQ( Pins()->GetPins()[ 1 ]->GetPosition(), Vec( 0.0f, 0.0f ) );
              EXPECT_FALSE( Joined( p, r ) );
          } },
        { "a pin joining the body lets it go and keeps the rest",
          [&] { pins = { Pin( q, { p, r } ) }; },
          [&] {
              ASSERT_EQ( Pins()->GetPins().size(), 1u );
              EXPECT_EQ( pins[ 0 ]->GetBodies(), std::vector<b2Body*>{ r } );
              EXPECT_EQ( pins[ 0 ]->GetJoints().size(), 1u );
              EXPECT_FALSE( Joined( q, p ) );
              EXPECT_TRUE( Joined( q, r ) );
              EXPECT_EQ( pins[ 0 ]->GetSuppressionCount(), 0 );
              EXPECT_TRUE( ceng::physics::CollisionMap().DoCollide( p, r ) );
          } },
        { "a pin not set yet stops waiting for the body",
          [&] {
              CUserPin* pin = new CUserPin( World() );
              Pins()->AddPin( pin );
              pin->JoinWhenSet( p );
              pin->JoinWhenSet( r );
              pins = { pin };
          },
          [&] {
              EXPECT_FALSE( pins[ 0 ]->IsWaiting( p ) );
              EXPECT_TRUE( pins[ 0 ]->IsWaiting( r ) );
          } },
        { "a suppression the pin holds for the body goes; one of other bodies stays",
          [&] {
              // p touches t; q and t are kept apart as the pin's bodies.
              pins = { Pin( r, {} ) };
              pins[ 0 ]->IfCollideRemoveCollision( p, t );
              pins[ 0 ]->AddBody( q );
              pins[ 0 ]->AddBody( t );
              ASSERT_EQ( pins[ 0 ]->GetSuppressionCount(), 2 );
          },
          [&] {
              EXPECT_EQ( pins[ 0 ]->GetSuppressionCount(), 1 );
              EXPECT_TRUE( ceng::physics::CollisionMap().DoCollide( p, t ) );
              EXPECT_FALSE( ceng::physics::CollisionMap().DoCollide( q, t ) );
          } },
        { "the pins holding the body in any way, in the order the walk leaves them",
          [&] { pins = { Pin( p, {} ), Pin( q, { r } ), Pin( p, { t } ), Pin( q, { p } ) }; },
          [&] {
              ASSERT_EQ( Pins()->GetPins().size(), 3u );
              EXPECT_EQ( Pins()->GetPins()[ 0 ], pins[ 3 ] );
              EXPECT_TRUE( pins[ 3 ]->GetBodies().empty() );
              EXPECT_EQ( Pins()->GetPins()[ 1 ], pins[ 1 ] );
              EXPECT_EQ( pins[ 1 ]->GetBodies(), std::vector<b2Body*>{ r } );
              EXPECT_EQ( Pins()->GetPins()[ 2 ]->GetBaseBody(), t );
          } },
        { "a pair a script keeps apart stays apart",
          [&] { task.SetCollisionBetween( p, q, false ); },
          [&] { EXPECT_FALSE( ceng::physics::CollisionMap().DoCollide( p, q ) ); } },
        { "a joint no pin holds stays",
          [&] { Impl()->CreateJoint( p, r, Vec( 0.0f, 0.0f ) ); },
          [&] { EXPECT_TRUE( Joined( p, r ) ); } },
    };
    for( const auto& kind : kinds )
    {
        SCOPED_TRACE( kind.link );
        task.Clear();
        MakeBodies();
        kind.make();
        PutBack();
        kind.check();
        // Put back again with nothing left tied to it: nothing more changes.
        PutBack();
        kind.check();
    }
}

// A fixed body whose rest pose lies out of play is put back at every step without moving: it
// still lets go of what was tied to it since.
TEST_F( PutBackLinks, AFixedBodyRestingOutOfPlayStaysAndLetsGoOfItsLinksAtEveryStep )
{
    b2Body* out = Ledge( 0.0f, 20.0f, 1.0f, 1.0f );
    ASSERT_EQ( out->GetType(), b2_staticBody );
    quillo::GetGraphicsBridge( out )->CreateRestRecord();
    task.ResetRestableObjects();
    std::string log;
    for( int step = 0; step < 3; ++step )
    {
        task.AddConstantForce( new CLoggingForce( out, 'a', &log ) );
        quillo::CScriptedEvents::myTimeoutPhysicsBody = out;
        Impl()->GetScriptedEvents()->StartTimeout( "Not(1)", 100000 );
        quillo::CScriptedEvents::myTimeoutPhysicsBody = nullptr;
        Steps( 1 );
        EXPECT_EQ( out->GetPosition(), b2Vec2( 0.0f, 20.0f ) );
        EXPECT_EQ( Impl()->GetConstantForceCount(), 0u );
        EXPECT_EQ( TimersOf( out ), 0u );
    }
    EXPECT_EQ( log, "aaa" ) << "each force pushed once, before its step put the body back";
}
