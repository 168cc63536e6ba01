/*
 * Exercises the relative constant force on Box2D bodies: each Update applies the force and torque
 * to the body, and the following world step turns them into velocity. The fixture's 1 kg box in a
 * gravity-free world makes the gained velocity equal force times step time, so 5 N over 0.017 s
 * adds 0.085 m/s. The tests cover the cap on pushing, turning with the body, off-centre points and
 * pure torque, clones and a null body. They also check that the task drops a force once its body
 * is removed.
 */
#include "quillo_full/world/cphysicsconstantforce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <box2d/b2_body.h>

#include "ceng/gfx/sprites/sprite.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/physics/cphysicsworld.h"

using ceng::math::CVector2;
using quillo::CPhysicsRelativeForce;
using quillo::physics::CBodyDef;
using quillo::physics::CShapeDef;

namespace {

typedef CVector2<float> Vec;

// One length serves both Update and Step, so every expected velocity change is force times 0.017.
const float step_seconds = 0.017f;

// A 1 x 1 box of 1 kg in a world without gravity.
class RelativeForce : public ::testing::Test
{
protected:
    // With zero gravity only the tested force changes velocity; a 1 × 1 box at density 1 weighs 1
    // kg.
    RelativeForce() : world( Bounds(), b2Vec2( 0.0f, 0.0f ) )
    {
        CShapeDef shape;
        shape.halfExtents.Set( 0.5f, 0.5f );
        shape.density = 1.0f;
        CBodyDef def;
        def.shapes.push_back( shape );
        body = world.CreateBody( def );
    }

    static b2AABB Bounds()
    {
        b2AABB box;
        box.lowerBound.Set( -500.0f, -500.0f );
        box.upperBound.Set( 500.0f, 500.0f );
        return box;
    }

    // One push and one step from the given velocity and angle; the velocity gained.
    b2Vec2 PushOnce( CPhysicsRelativeForce& force, const b2Vec2& velocity, float angle = 0.0f )
    {
        // Pose and velocity are reset before each push, so a case carries no state over from the
        // ones before it.
        world.SetTransform( body, b2Vec2( 0, 0 ), angle );
        world.SetVelocity( body, velocity, 0.0f );
        force.Update( step_seconds );
        world.Step( step_seconds, 10 );
        return body->GetLinearVelocity() - velocity;
    }

    quillo::physics::CPhysicsWorld world;
    b2Body* body;
};

} // namespace

TEST_F( RelativeForce, ItPushesUnlessTheBodyAlreadyMovesAlongItFasterThanItsLength )
{
    CPhysicsRelativeForce force( body, Vec( 5, 0 ), 0.0f, Vec( 0, 0 ), false );
    const float push = 5.0f * step_seconds;
    struct Case { const char* what; b2Vec2 velocity; float gained; };
    // Only a velocity along the force (positive x) larger than its length 5 blocks the push.
    // Moving against it or across it at speed 6 still gains 0.085 m/s in x.
    const Case cases[] = {
        { "at rest", b2Vec2( 0, 0 ), push },
        { "along it, slower than 5", b2Vec2( 4, 0 ), push },
        { "along it, faster than 5", b2Vec2( 6, 0 ), 0.0f },
        { "against it, faster than 5", b2Vec2( -6, 0 ), push },
        { "across it, faster than 5", b2Vec2( 0, 6 ), push },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.what );
        const b2Vec2 gained = PushOnce( force, c.velocity );
        EXPECT_NEAR( gained.x, c.gained, 1e-5f );
        EXPECT_NEAR( gained.y, 0.0f, 1e-5f );
    }

    // Pushed step after step, the body settles just past the cap.
    world.SetVelocity( body, b2Vec2( 0, 0 ), 0.0f );
    // From rest each step adds 0.085 until x passes 5. The last push starts below 5, so the speed
    // ends above 5 and at most 5.085.
    for( int i = 0; i < 200; ++i )
    {
        force.Update( step_seconds );
        world.Step( step_seconds, 10 );
    }
    EXPECT_GT( body->GetLinearVelocity().x, 5.0f );
    EXPECT_LE( body->GetLinearVelocity().x, 5.0f + push + 1e-5f );
}

TEST_F( RelativeForce, ARelativeForceTurnsWithTheBodyAndAnOffCentrePointOrTorqueTurnsIt )
{
    const float quarter = 1.5707963f;
    CPhysicsRelativeForce relative( body, Vec( 5, 0 ), 0.0f, Vec( 0, 0 ), true );
    CPhysicsRelativeForce fixed( body, Vec( 5, 0 ), 0.0f, Vec( 0, 0 ), false );
    // With the relative flag true, the (5, 0) force turns with the body's quarter turn into (0,
    // 5); the fixed one keeps pushing along x.
    const b2Vec2 turned = PushOnce( relative, b2Vec2( 0, 0 ), quarter );
    EXPECT_NEAR( turned.x, 0.0f, 1e-5f );
    EXPECT_NEAR( turned.y, 5.0f * step_seconds, 1e-5f );
    const b2Vec2 kept = PushOnce( fixed, b2Vec2( 0, 0 ), quarter );
    EXPECT_NEAR( kept.x, 5.0f * step_seconds, 1e-5f );

    const float inertia = body->GetInertia();
    CPhysicsRelativeForce offCentre( body, Vec( 5, 0 ), 0.0f, Vec( 0, 0.5f ), false );
    PushOnce( offCentre, b2Vec2( 0, 0 ) );
    // The point lies 0.5 m down the body's y: 5 N there turns it by -2.5 N·m.
    EXPECT_NEAR( body->GetAngularVelocity(), -2.5f / inertia * step_seconds, 1e-4f );
    // Clears the spin left by the off-centre push, so the torque case starts from zero angular
    // velocity.
    world.SetVelocity( body, b2Vec2( 0, 0 ), 0.0f );
    // Zero force with torque 3 only spins the box, adding 3 / inertia × 0.017 rad/s.
    CPhysicsRelativeForce twist( body, Vec( 0, 0 ), 3.0f, Vec( 0, 0 ), false );
    PushOnce( twist, b2Vec2( 0, 0 ) );
    EXPECT_NEAR( body->GetAngularVelocity(), 3.0f / inertia * step_seconds, 1e-4f );
}

TEST_F( RelativeForce, ACloneActsOnTheSameBodyAsTheOriginal )
{
    CPhysicsRelativeForce force( body, Vec( 0, -4 ), 0.0f, Vec( 0, 0 ), false );
    std::unique_ptr<quillo::IPhysicsConstantForce> clone( force.Clone() );
    EXPECT_EQ( clone->GetBody(), body );
    // The body is put to sleep first, so the check shows that Update through the clone wakes it
    // before pushing.
    body->SetAwake( false );
    clone->Update( step_seconds );
    EXPECT_TRUE( body->IsAwake() );
    world.Step( step_seconds, 10 );
    EXPECT_NEAR( body->GetLinearVelocity().y, -4.0f * step_seconds, 1e-5f );

    // A force with no body must take Update without acting and keep reporting a null body.
    CPhysicsRelativeForce nobody( nullptr, Vec( 1, 1 ), 1.0f, Vec( 0, 0 ), true );
    nobody.Update( step_seconds );
    EXPECT_EQ( nobody.GetBody(), nullptr );
}

TEST( RelativeForceInTheTask, TheTaskPushesAtEveryStepUntilTheBodyGoes )
{
    quillo::CPhysicsTask task;
    b2Body* box = task.AddObject( Vec( 0, 0 ), 0.0f, Vec( 1, 1 ), 0, ceng::CSmartPtr<ceng::CSprite>(), 0, true, true );
    ASSERT_NE( box, nullptr );
    // Holds the 1 kg box up against gravity (10 m/s² down).
    task.AddConstantForce( new CPhysicsRelativeForce( box, Vec( 0, -10 ), 0.0f, Vec( 0, 0 ), true ) );
    // Thirty steps of 0.016 s; the force cancels gravity exactly, so the box stays within 1e-4 of
    // y = 0.
    for( int i = 0; i < 30; ++i )
        task.Update( 0.016f );
    EXPECT_NEAR( box->GetPosition().y, 0.0f, 1e-4f );
    // A tap at the box's position removes it from the task, taking the force bound to it.
    task.RemoveObject( Vec( 0, 0 ) );
    task.Update( 0.016f ); // the force went with its body
    EXPECT_EQ( task.GetImpl()->GetWorld()->GetBodyCount(), 0 );
}
