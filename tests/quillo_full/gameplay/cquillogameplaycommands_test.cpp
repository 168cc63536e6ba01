/*
 * Tests CQuilloGameplayCommands, the console commands that level scripts and the developer use on
 * a gameplay. It checks their argument rules and error replies, and their effects on the physics
 * world, cursor, camera and background. It also checks the SetTimeout, SetTimeAt and ClearTimed
 * timers registered on the application console. The GameplayCommands fixture adds the ball, a
 * dynamic crate and a static wall. Game runs a line on the gameplay console and App runs one on
 * the application console, each returning the reply. Several tests set bounds on what a level's
 * scripts may pile up and expect each overflow to be refused with one warning per level.
 */
#include "quillo_full/gameplay/cquillogameplaycommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/utils/ccheckcollision.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cphysicsconstantforce.h"
#include "quillo_full/world/cphysicsserializer.h"
#include "quillo_full/world/cwallpin.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

using ceng::math::CVector2;
using Calls = std::vector<std::string>;

namespace {

// A level with the ball, a crate and a static wall; the commands on the gameplay console.
class GameplayCommands : public scripttest::ScriptFixture
{
protected:
    // AddBox takes the centre, the half extents, the density and the id; density 0 makes a static
    // body. The crate and the wall sit 5 units either side of the ball at the origin, far enough
    // apart that nothing touches.
    GameplayCommands()
    {
        task.AddTheBall( CVector2<float>( 0.0f, 0.0f ), false );
        ball = task.GetObjectWithId( "da_ball" );
        crate = AddBox( 5.0f, 0.0f, 0.5f, 0.5f, 1.0f, "crate" );
        wall = AddBox( -5.0f, 0.0f, 0.5f, 2.0f, 0.0f, "wall" );
    }

    // Both return the console's reply to the line, which the tests compare whole. The reply is
    // empty on success or holds the error text; when no command matched, it is the line itself.
    std::string Game( const std::string& line ) { return console->Execute( line, false ); }
    std::string App( const std::string& line ) { return AppConsole()->Execute( line, false ); }

    // The world behind the task, used to read dampings and body counts.
    quillo::physics::CPhysicsWorld& World() { return *task.GetImpl()->GetWorld(); }

    b2Body* ball;
    b2Body* crate;
    b2Body* wall;
};

// Usage replies shared by several cases; their wording is compared character for character.
const std::string usage_set_property =
    "Error - PhysicsSetProperty( object_id, property, value ) requires at least couple of parameters.";
const std::string usage_collision =
    "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) requires at least couple of parameters.";
const std::string usage_explosion =
    "Error - PhysicsAddExplosion( position.x, position.y, radius, force ) requires at least couple of parameters.";
const std::string usage_explode = "Error - PhysicsExplodeObject( object_id, radius, force ) requires at least couple of parameters.";
const std::string force_signature = "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, "
                                    "angular_force, apply_pos.x, apply_pos.y, is_relative )";
const std::string usage_timeout = "Error: SetTimeout( script, time ) requires atleast two parameter.";
const std::string usage_time_at = "Error: SetTimeAt( script, time ) requires atleast two parameter.";

} // namespace

// Each case runs one line on the named console and compares the whole reply. The typing rules
// differ by command. A bare number finds no body and names none in the error. A quoted "3" fails
// PhysicsAddExplosion, but PhysicsSetProperty takes a quoted value. A quoted "1" is no boolean for
// PhysicsSetCollisionBetween, while Not reads a quoted "true". Property names match case exactly,
// and extra arguments are ignored.
TEST_F( GameplayCommands, EveryCommandAnswersItsErrorsAndTypingRules )
{
    struct Case
    {
        bool onApp; // the application console, else the gameplay console
        const char* line;
        std::string expected;
    };
    // Gameplay-console cases come first, then the timers on the application console. The final
    // case shows that SetTimeout is not on the gameplay console, since the reply is the line
    // echoed back.
    const Case cases[] = {
        // Commands without arguments ignore any given.
        { false, "TutorialStart", "" },
        { false, "MenuOpen(1, 2)", "" },
        { false, "MovieBarsOpen()", "" },
        { false, "MovieBarsClose", "" },
        { false, "OptionsReload()", "" },
        { false, "MousePopCursor()", "" },
        { false, "MousePushCursor", "Error - MousePushCursor( cursor_id ) requires at least one parameter." },
        { false, "MousePushCursor()", "Error - MousePushCursor( cursor_id ) requires at least one parameter." },
        { false, "MousePushCursor(42)", "" },

        { false, "PhysicsSetProperty", usage_set_property },
        { false, "PhysicsSetProperty(crate, linearVelocity)", usage_set_property },
        { false, "PhysicsSetProperty(nobody, linearVelocity, 1)", "Error - Couldn't find body with id: nobody" },
        { false, "PhysicsSetProperty(7, linearVelocity, 1)", "Error - Couldn't find body with id: " },
        { false, "PhysicsSetProperty(crate, spin, 1)", "Error - Unknown property: spin" },
        { false, "PhysicsSetProperty(crate, LinearVelocity, 1)", "Error - Unknown property: LinearVelocity" },
        { false, "PhysicsSetProperty(crate, 3, 1)", "Error - Unknown property: " },
        { false, "PhysicsSetProperty(\"crate\", \"angularVelocity\", \"2\", 5)", "" },

        { false, "PhysicsSetCollisionBetween", usage_collision },
        { false, "PhysicsSetCollisionBetween(crate, wall)", usage_collision },
        { false, "PhysicsSetCollisionBetween(crate, wall, \"1\")",
          "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) collide wasn't a boolean value" },
        { false, "PhysicsSetCollisionBetween(nobody, nothing, \"1\")",
          "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) collide wasn't a boolean value" },
        { false, "PhysicsSetCollisionBetween(nobody, wall, 1)",
          "Error - PhysicsSetCollisionBetween( object1, object_id2, collide ) couldn't find object with id: nobody" },
        { false, "PhysicsSetCollisionBetween(crate, nothing, 0)",
          "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) couldn't find object with id: nothing" },
        { false, "PhysicsSetCollisionBetween(crate, wall, 1)", "" },

        { false, "PhysicsRemoveAllJoints", "Error - PhysicsRemoveAllJoints( object_id ) requires at least one parameter." },
        { false, "PhysicsRemoveAllJoints()", "Error - PhysicsRemoveAllJoints( object_id ) requires at least one parameter." },
        { false, "PhysicsRemoveAllJoints(nobody)",
          "Error - PhysicsRemoveAllJoints( object_id ) couldn't find object with id: nobody" },
        { false, "PhysicsRemoveAllJoints(crate)", "" },

        { false, "PhysicsRenameObject", "Error - PhysicsRenameObject( object_id, object_new_id ) requires at least two parameters." },
        { false, "PhysicsRenameObject(crate)",
          "Error - PhysicsRenameObject( object_id, object_new_id ) requires at least two parameters." },
        { false, "PhysicsRenameObject(nobody, other)",
          "Error - PhysicsRenameObject( object_id, object_new_id ) couldn't find an object with id: nobody" },

        { false, "PhysicsAddExplosion", usage_explosion },
        { false, "PhysicsAddExplosion(0, 2, 3)", usage_explosion },
        { false, "PhysicsAddExplosion(0, 2, \"3\", 500)", usage_explosion },
        { false, "PhysicsAddExplosion(0, 2, 3, 500)", "" },

        { false, "PhysicsExplodeObject", usage_explode },
        { false, "PhysicsExplodeObject(crate, 3)", usage_explode },
        { false, "PhysicsExplodeObject(7, 3, 500)", usage_explode },
        { false, "PhysicsExplodeObject(crate, \"3\", 500)", usage_explode },
        { false, "PhysicsExplodeObject(nobody, 3, 500)", "Error - PhysicsExplodeObject(), couldn't find object with id: nobody" },

        { false, "PhysicsAddConstantForce", force_signature + " requires at least couple of parameters." },
        { false, "PhysicsAddConstantForce(crate, 1)", force_signature + " requires at least couple of parameters." },
        { false, "PhysicsAddConstantForce(nobody, 1, 2, 0, 0, 0, \"1\")", force_signature + " is_relative wasn't a boolean value" },
        { false, "PhysicsAddConstantForce(nobody, 1, 2)", "Error - Couldn't find body with id: nobody" },
        { false, "PhysicsAddConstantForce(7, 1, 2)", "Error - Couldn't find body with id: " },

        { false, "ClearEvent", "Error: ClearEvent( script, time ) requires at least one parameter." },
        { false, "ClearEvent(3)", "Error: ClearEvent( script, time ) requires at least one parameter." },
        { false, "ClearEvent(no_such_event)", "" },

        { false, "DebugLoadShape", "Error - DebugLoadShape( filename ) requires at least one parameter." },
        { false, "DebugLoadShape()", "Error - DebugLoadShape( filename ) requires at least one parameter." },
        { false, "DebugLoadShape(no_such_stroke.xml)", "" },

        { false, "RecordingPlay", "Error - RecordingPlay( filename ) requires at least one parameter." },
        { false, "RecordingPlay()", "Error - RecordingPlay( filename ) requires at least one parameter." },
        { false, "DebugOpenRecording", "" },
        { false, "DebugOpenRecording()", "" },

        { false, "CameraLoadAnimation", "Error - CameraLoadAnimation requires at least one parameter." },
        { false, "CameraLoadAnimation()", "Error - CameraLoadAnimation requires at least one parameter." },
        { false, "CameraLoadAnimation(3)", "" },
        { false, "BackgroundAddElement(\"rock.xml\")", "Error - BackgroundAddElement requires at least two parameter." },
        { false, "BackgroundAddElement(\"rock.xml\", 2)", "Error - BackgroundAddElement requires at least two parameter." },
        { false, "BackgroundHideElement", "Error - BackgroundHideElement requires at least one parameter." },
        { false, "BackgroundHideElement(2)", "Error - BackgroundHideElement requires at least one parameter." },
        { false, "BackgroundHideElement(\"nothing\")", "" },
        { false, "BackgroundShowElement()", "Error - BackgroundShowElement requires at least one parameter." },
        { false, "BackgroundShowElement(2)", "Error - BackgroundShowElement requires at least one parameter." },
        { false, "BackgroundShowElement(\"nothing\")", "" },

        { false, "Not", "Error: Not( value ) requires at least one parameter." },
        { false, "Not(0)", "1" },
        { false, "Not(\"true\")", "0" },
        { false, "Not(maybe)", "Error - Couldn't figure out the whole thing" },

        // The timers live on the application console, with names matched without case.
        { true, "SetTimeout", usage_timeout },
        { true, "SetTimeout(\"Probe(x)\")", usage_timeout },
        { true, "SetTimeout(\"Probe(x)\", \"1000\")",
          "Error: SetTimeout(\"Probe(x)\", 1000): the time \"1000\" is no number of milliseconds (digits only: no exponent, "
          "no word); the call is refused" },
        { true, "SetTimeout(7, 1000)", usage_timeout },
        { true, "SetTimeOut( \"Probe(x)\", 1000 );", "\n" },
        { true, "SetTimeAt(\"Probe(x)\")", usage_time_at },
        { true, "SetTimeAt(\"Probe(x)\", \"50\")",
          "Error: SetTimeAt(\"Probe(x)\", 50): the time \"50\" is no number of milliseconds (digits only: no exponent, "
          "no word); the call is refused" },
        { true, "SetTimeAt(\"Probe(x)\", 5000)", "" },
        { true, "SetTimeout(\"Probe(x)\", 1000, \"500\")",
          "Error: SetTimeout(\"Probe(x)\", 1000, 500): the period \"500\" is no number of milliseconds (digits only: no "
          "exponent, no word); the call is refused" },
        { true, "SetTimeAt(\"Probe(x)\", 5000, \"500\")",
          "Error: SetTimeAt(\"Probe(x)\", 5000, 500): the period \"500\" is no number of milliseconds (digits only: no "
          "exponent, no word); the call is refused" },
        { true, "ClearTimed()", "" },
        { true, "ClearTimed(1, 2)", "" },
        { false, "SetTimeout(\"Probe(x)\", 1000)", "SetTimeout(\"Probe(x)\", 1000)" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( c.onApp ? App( c.line ) : Game( c.line ), c.expected ) << c.line;
    // Clear undoes the cursor pushes made by the MousePushCursor cases, including the one for 42,
    // so the singleton starts empty for later tests.
    quillo::CMouseCursor::GetSingletonPtr()->Clear();
}

// Commands with no effect on the gameplay reach the target, the fake gameplay, in the order they
// were called. A command set with a null target answers its commands without effect and finds no
// bodies. It also becomes the newest set, so its timers now serve the application console: a 0 ms
// timer still runs at once, but a 10 ms one leaves the test's events with no timed script.
TEST_F( GameplayCommands, TheTargetHearsTheCallsThatDoNothingInTheGameplay )
{
    Game( "TutorialStart()" );
    Game( "MenuOpen()" );
    Game( "MovieBarsOpen()" );
    Game( "MovieBarsClose()" );
    EXPECT_EQ( gameplay.calls, ( Calls{ "StartTutorial", "OpenMenu", "OpenMovieBars", "CloseMovieBars" } ) );

    // A set without a target does nothing and fails to find bodies.
    quillo::CQuilloGameplayCommands lost( nullptr );
    // A separate console, so the null-target set is registered apart from the gameplay console.
    std::unique_ptr<ceng::CConsole> other( ceng::CApplicationFactory::GetSingletonPtr()->GetNewConsole() );
    lost.Register( other.get() );
    EXPECT_EQ( other->Execute( "TutorialStart()", false ), "" );
    EXPECT_EQ( other->Execute( "PhysicsRenameObject(crate, x)", false ),
               "Error - PhysicsRenameObject( object_id, object_new_id ) couldn't find an object with id: crate" );
    EXPECT_EQ( App( "SetTimeout(\"Probe(x)\", 10)" ), "" );
    EXPECT_EQ( App( "SetTimeout(\"Probe(now)\", 0)" ), "" );
    EXPECT_EQ( probe.calls, ( Calls{ "now" } ) );
    EXPECT_TRUE( Events().GetTimedScripts().empty() );
}

// With no file name, DebugOpenRecording sends nothing to the target, and the running recorder
// stays. With a name, even of a file that does not exist, the target gets one SetPlayback call
// with a player, which does not record.
TEST_F( GameplayCommands, DebugOpenRecordingWithoutAFileChangesNothingAndWithOneReplaysIt )
{
    Game( "RecordingStart()" );
    ASSERT_NE( gameplay.playback, nullptr );
    const quillo::IPlayback* recorder = gameplay.playback.get();
    gameplay.calls.clear();
    EXPECT_EQ( Game( "DebugOpenRecording()" ), "" );
    EXPECT_EQ( gameplay.calls, Calls{} );
    EXPECT_EQ( gameplay.playback.get(), recorder ) << "the recorder goes on";

    EXPECT_EQ( Game( "DebugOpenRecording( \"no_such_recording.xml\" )" ), "" );
    EXPECT_EQ( gameplay.calls, Calls{ "SetPlayback" } );
    ASSERT_NE( gameplay.playback, nullptr );
    EXPECT_FALSE( gameplay.playback->IsRecording() ) << "a player, as RecordingPlay attaches";
}

// CameraLoadAnimation and BackgroundAddElement refuse a number and a full path to a copy
// elsewhere, loading nothing and logging a warning for each path. A bare name loads from the
// documents folder. The element from rock.xml is found by the id given in the call, not the one
// inside the file. It starts hidden, as its type says, and the show and hide commands toggle it.
TEST_F( GameplayCommands, ScriptsMoveTheCameraAndShowAndHideBackgroundElements )
{
    // Levels name these files: they are read from the player's folder or the game's data only.
    testsupport::CTempFolder folder;
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", folder.Path().c_str() );
    const std::string panText = "<CameraAnimation><Animation><Translate type=\"offset\" length=\"100\">"
                                "<Target x=\"200\" y=\"100\"/></Translate></Animation></CameraAnimation>";
    const std::string rockText = "<BackgroundData id=\"inner\" type=\"hidden\"/>";
    folder.Write( "pan.xml", panText );
    folder.Write( "rock.xml", rockText );
    // The animator is a singleton, so it is cleared before use and after the load.
    quillo::CCameraAnimator* animator = ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr();
    animator->Clear();
    quillo::CBackgroundHandler& background = *task.GetBackgroundHandler();

    EXPECT_EQ( Game( "CameraLoadAnimation(7)" ), "" );
    EXPECT_TRUE( animator->IsEmpty() ) << "a number names no file";
    {
        // The same files elsewhere on the machine.
        testsupport::CTempFolder elsewhere;
        const std::string farPan = elsewhere.Write( "pan.xml", panText ).string();
        const std::string farRock = elsewhere.Write( "rock.xml", rockText ).string();
        // The capture covers only this block, so the two warnings are checked where they are made.
        testsupport::CLogCapture log;
        EXPECT_EQ( Game( "CameraLoadAnimation(\"" + farPan + "\")" ), "" );
        EXPECT_TRUE( animator->IsEmpty() ) << "a full path outside is refused";
        EXPECT_EQ( Game( "BackgroundAddElement(\"" + farRock + "\", \"far\")" ), "" );
        EXPECT_EQ( background.GetImpl()->GetElementId( "far" ), nullptr ) << "a full path outside is refused";
        EXPECT_TRUE( log.Contains( "[WARNING] CameraLoadAnimation: the file name \"" + farPan + "\" is refused" ) );
        EXPECT_TRUE( log.Contains( "[WARNING] BackgroundAddElement: the file name \"" + farRock + "\" is refused" ) );
    }
    EXPECT_EQ( Game( "CameraLoadAnimation(\"pan.xml\")" ), "" );
    EXPECT_FALSE( animator->IsEmpty() );
    animator->Clear();

    EXPECT_EQ( Game( "BackgroundAddElement(\"rock.xml\", \"rock\")" ), "" );
    const quillo::CBackgroundDrawingDataImage* element = background.GetImpl()->GetElementId( "rock" );
    ASSERT_NE( element, nullptr );
    EXPECT_TRUE( element->IsHidden() );
    EXPECT_EQ( Game( "BackgroundShowElement(\"rock\")" ), "" );
    EXPECT_FALSE( element->IsHidden() );
    EXPECT_EQ( Game( "BackgroundHideElement(\"rock\")" ), "" );
    EXPECT_TRUE( element->IsHidden() );
}

// Each value is set as both the linear and the angular damping of the ball, then read back from
// the world. Stored values are clamped to [0, 1]: -0.5 stores 0 and 3 stores 1. The cases run in
// sequence on the same ball, so the quoted case, coming right after 0.25, shows that it writes 0
// rather than leaving the old value.
TEST_F( GameplayCommands, DampingsAreStoredAsGivenClampedToWhatTheWorldTakes )
{
    struct Case
    {
        const char* value;
        float stored;
        const char* why;
    };
    const Case cases[] = {
        { "0.25", 0.25f, "a fraction lost per step: factor 0.75" },
        { "\"0.25\"", 0.0f, "a quoted number counts as 0: factor 1" },
        { "-0.5", 0.0f, "speeding up is not possible" },
        { "3", 1.0f, "more than all of it is all of it" },
    };
    for( const Case& c : cases )
    {
        const std::string value = c.value;
        EXPECT_EQ( Game( "PhysicsSetProperty(da_ball, linearDamping, " + value + ")" ), "" ) << c.why;
        EXPECT_EQ( Game( "PhysicsSetProperty(da_ball, angularDamping, " + value + ")" ), "" ) << c.why;
        EXPECT_FLOAT_EQ( World().GetLinearDamping( ball ), c.stored ) << c.why;
        EXPECT_FLOAT_EQ( World().GetAngularDamping( ball ), c.stored ) << c.why;
    }
}

// One number sets x and zeroes y; two numbers set both. Setting the linear velocity leaves the
// angular velocity set earlier untouched.
TEST_F( GameplayCommands, VelocitiesAreSetFromTheNumbersGiven )
{
    Game( "PhysicsSetProperty(crate, linearVelocity, 3)" );
    EXPECT_FLOAT_EQ( crate->GetLinearVelocity().x, 3.0f );
    EXPECT_FLOAT_EQ( crate->GetLinearVelocity().y, 0.0f );
    Game( "PhysicsSetProperty(crate, angularVelocity, 1.5)" );
    Game( "PhysicsSetProperty(crate, linearVelocity, -1, 2)" );
    EXPECT_EQ( crate->GetLinearVelocity(), b2Vec2( -1.0f, 2.0f ) );
    EXPECT_FLOAT_EQ( crate->GetAngularVelocity(), 1.5f );
}

// Switching on fixed rotation stops the crate's spin at once. An impulse applied half a unit off
// centre then moves the crate without turning it. After the command with 0, the same impulse turns
// it.
TEST_F( GameplayCommands, AFixedRotationKeepsABodyLevelUnderAnOffCentrePushUntilItIsLetGo )
{
    Game( "PhysicsSetProperty(crate, angularVelocity, 1.5)" );
    EXPECT_EQ( Game( "PhysicsSetProperty(crate, fixedRotation, 1)" ), "" );
    EXPECT_TRUE( crate->IsFixedRotation() );
    EXPECT_FLOAT_EQ( crate->GetAngularVelocity(), 0.0f ) << "its spin stops";
    crate->ApplyLinearImpulse( b2Vec2( 0.0f, 5.0f ), crate->GetWorldPoint( b2Vec2( 0.5f, 0.0f ) ), true );
    EXPECT_FLOAT_EQ( crate->GetAngularVelocity(), 0.0f ) << "a push on its end does not turn it";
    EXPECT_GT( crate->GetLinearVelocity().y, 0.0f ) << "it moves all the same";

    EXPECT_EQ( Game( "PhysicsSetProperty(crate, fixedRotation, 0)" ), "" );
    crate->ApplyLinearImpulse( b2Vec2( 0.0f, 5.0f ), crate->GetWorldPoint( b2Vec2( 0.5f, 0.0f ) ), true );
    EXPECT_NE( crate->GetAngularVelocity(), 0.0f ) << "let go, it turns again";
}

// After the rename, only the new id finds the crate. The force with only x and y given pushes
// along x without spin. After the crate is released, its id finds no body, so a new force is
// refused, and the following Step must still run.
TEST_F( GameplayCommands, BodiesAreRenamedAndPushedByConstantForces )
{
    EXPECT_EQ( Game( "PhysicsRenameObject(crate, \"removeable\")" ), "" );
    EXPECT_EQ( task.GetObjectWithId( "crate" ), nullptr );
    EXPECT_EQ( task.GetObjectWithId( "removeable" ), crate );

    // (4, 0) with nothing else given: turning with the body, at its origin, no torque.
    EXPECT_EQ( Game( "PhysicsAddConstantForce(removeable, 4, 0)" ), "" );
    Step();
    EXPECT_GT( crate->GetLinearVelocity().x, 0.0f );
    EXPECT_FLOAT_EQ( crate->GetAngularVelocity(), 0.0f );

    // The forces go with their body.
    task.GetImpl()->ReleaseBody( crate, false );
    EXPECT_EQ( Game( "PhysicsAddConstantForce(removeable, 1, 2)" ), "Error - Couldn't find body with id: removeable" );
    Step();
}

// A box 1.5 units right of the ball lies inside the radius of 3. The ball is given an upward
// velocity first, so that its reset to zero can be seen.
TEST_F( GameplayCommands, ExplodingABodyPushesWhatIsNearAndPutsItBack )
{
    b2Body* near = AddBox( 1.5f, 0.0f, 0.5f, 0.5f, 1.0f, "near" );
    ball->SetLinearVelocity( b2Vec2( 0.0f, 3.0f ) );
    EXPECT_EQ( Game( "PhysicsExplodeObject(da_ball, 3, 500)" ), "" );
    EXPECT_EQ( ball->GetLinearVelocity(), b2Vec2( 0.0f, 0.0f ) ) << "the ball is back at its rest record";
    Step();
    EXPECT_GT( near->GetLinearVelocity().x, 1.0f );
}

// y grows downwards: the lid starts one unit above the crate, and the static floor lies below
// both. With collisions between them off, the lid falls through the crate, and after 60 steps both
// rest on the floor at the same height. Switching collisions back on is checked only for an empty
// reply.
TEST_F( GameplayCommands, CollisionsBetweenTwoBodiesAreSwitchedOffAndOn )
{
    // The crate rests on a floor; a lid above it falls through it onto the floor.
    AddBox( 5.0f, 1.0f, 2.0f, 0.5f, 0.0f, "floor" );
    b2Body* lid = AddBox( 5.0f, -1.0f, 0.5f, 0.5f, 1.0f, "lid" );
    EXPECT_EQ( Game( "PhysicsSetCollisionBetween(crate, lid, 0)" ), "" );
    for( int step = 0; step < 60; ++step )
        Step();
    EXPECT_NEAR( lid->GetPosition().y, crate->GetPosition().y, 0.05f );
    EXPECT_EQ( Game( "PhysicsSetCollisionBetween(crate, lid, 1)" ), "" );
}

// Pushes made through this fixture's set are popped by another set's Clear, including the push of
// an unknown name, which shows the arrow. A second Clear pops nothing more. A pop made before any
// push offsets the next push, so Clear pops nothing and one saved state remains.
TEST_F( GameplayCommands, PushedCursorsArePoppedByTheNextLevel )
{
    quillo::CMouseCursor* cursor = quillo::CMouseCursor::GetSingletonPtr();
    cursor->Clear();
    Game( "MousePushCursor(cursor_hidden_cursor)" );
    Game( "MousePushCursor(\"no_such_cursor\")" );
    EXPECT_EQ( cursor->GetSavedStateCount(), 2 );
    EXPECT_EQ( cursor->GetCursorType(), quillo::CMouseCursor::cursor_normal_arrow ) << "an unknown name is the arrow";

    // Another command set (the next gameplay) pops what this one pushed.
    quillo::CQuilloGameplayCommands next( &gameplay );
    next.Clear();
    EXPECT_EQ( cursor->GetSavedStateCount(), 0 );
    next.Clear();
    EXPECT_EQ( cursor->GetSavedStateCount(), 0 );

    // A pop without a push leaves a debt that Clear does not pop.
    Game( "MousePopCursor()" );
    Game( "MousePushCursor(cursor_draw_icon)" );
    next.Clear();
    EXPECT_EQ( cursor->GetSavedStateCount(), 1 );
    // The leftover state is cleared directly, so the singleton is empty for later tests.
    cursor->Clear();
}

// ClearEvent empties a listed event's script and also adds an empty entry for event_startup, which
// is not in the XML. Neither runs anything, and two entries remain.
TEST_F( GameplayCommands, ClearEventEmptiesAnEventsScript )
{
    ceng::XmlLoadFromMemory( Events(),
                             "<Events><OnEvent event=\"event_drawanobject\"><ExecuteScript>Probe(drawn)</ExecuteScript>"
                             "</OnEvent></Events>",
                             "Events" );
    EXPECT_EQ( Game( "ClearEvent(\"event_drawanobject\")" ), "" );
    EXPECT_EQ( Game( "ClearEvent(\"event_startup\")" ), "" );
    Events().OnDrawAnObject( 0 );
    Events().OnStartUp();
    EXPECT_TRUE( probe.calls.empty() );
    EXPECT_EQ( Events().GetEventScripts().size(), 2u );
}

// Timers due at 0 ms or less run at once, in the order they were set, for both commands. Step
// advances 17 ms, so the first step (17) runs the timer due at 16 ms and the second (34) runs
// SetTimeAt 34, since a time equal to the clock is due. The 5000 ms timer waits until ClearTimed.
TEST_F( GameplayCommands, TimersQueueOnTheLevelsScriptsOrRunAtOnce )
{
    App( "SetTimeout(\"Probe(zero)\", 0)" );
    App( "SetTimeout(\"Probe(negative)\", -5)" );
    App( "SetTimeAt(\"Probe(at zero)\", 0)" );
    EXPECT_EQ( probe.calls, ( Calls{ "zero", "negative", "at zero" } ) );

    App( "SetTimeout(\"Probe(half)\", 16.0)" );
    App( "SetTimeAt(\"Probe(at 34)\", 34)" );
    App( "SetTimeout(\"Probe(cleared)\", 5000)" );
    ASSERT_EQ( Events().GetTimedScripts().size(), 3u );
    EXPECT_EQ( Events().GetTimedScripts().begin()->second.time, 16u ) << "a whole number with a point is taken";
    Step();
    Step();
    EXPECT_EQ( probe.calls, ( Calls{ "zero", "negative", "at zero", "half", "at 34" } ) );
    App( "ClearTimed()" );
    EXPECT_TRUE( Events().GetTimedScripts().empty() );
}

TEST_F( GameplayCommands, AThirdNumberRunsATimerAgainEveryThatManyMs )
{
    // Queued for 17 ms, then every 34 ms counted from each run: steps 1, 3, 5 and so on.
    App( "SetTimeout(\"Probe(every)\", 17, 34)" );
    App( "SetTimeAt(\"Probe(at)\", 51, 51)" );
    // At once, and again 34 ms later; none or a third number of 0 or less runs once.
    App( "SetTimeout(\"Probe(now)\", 0, 34)" );
    App( "SetTimeout(\"Probe(once)\", 17, 0)" );
    App( "SetTimeout(\"Probe(also once)\", 17, -5)" );
    EXPECT_EQ( probe.calls, ( Calls{ "now" } ) );
    // Probe calls are collected per step, so the table reads as times 17, 34, 51, 68, 85 and 102
    // ms. At 51 ms, for example, "at" (set for 51) and "every" (17 + 34) are due.
    std::vector<Calls> bySteps;
    for( int step = 1; step <= 6; ++step )
    {
        probe.calls.clear();
        Step();
        bySteps.push_back( probe.calls );
    }
    // Scripts due together run in the order they were queued, a repeat queued as it ran.
    const std::vector<Calls> expected = { { "every", "once", "also once" }, { "now" }, { "at", "every" }, { "now" },
                                          { "every" },                      { "at", "now" } };
    EXPECT_EQ( bySteps, expected );
    App( "ClearTimed()" );
    EXPECT_TRUE( Events().GetTimedScripts().empty() ) << "the repeats stop with the queue";
}

// Times as a level writes them. Whole ms in digits that fall due on the script clock are
// taken, up to its very end; a time or period whose due time lies past the end (it once
// wrapped round below the clock, so that the repeat was due again at once, for ever) and a
// time that is no whole number are refused whole, with a warning naming the level and the
// call.
TEST_F( GameplayCommands, TimesThatAreNoNumberOrFallDueBeyondTheScriptClockAreRefusedWithAWarning )
{
    // Warning tails joined to the call's text. The whole message must begin the log line, after
    // the level prefix.
    const std::string beyond = ": it would fall due beyond the end of the script clock (4294967295 ms, about 49 days "
                               "of play); the call is refused";
    const std::string noNumber = " is no number of milliseconds (digits only: no exponent, no word); the call is refused";
    const std::string notWhole = " is no whole number of milliseconds; the call is refused";
    // The script clock is at 0 here, so a time plus a period summing to 4294967295 is taken, and
    // one more millisecond is refused. For example, 100 + 4294967195 passes, but 17 + 4294967279
    // gives 4294967296 and fails. Very long digit strings appear in the warning in exponent form.
    const struct
    {
        const char* call;
        // The warning after the call's text; "" when the call is taken.
        std::string why;
        // The call as the warning shows it, when not as written.
        const char* shown = nullptr;
    } cases[] = {
        { "SetTimeout(\"Probe(x)\", 100, 4294967295)", beyond },
        { "SetTimeAt(\"Probe(x)\", 100, 4294967200)", beyond },
        { "SetTimeout(\"Probe(x)\", 100, 99999999999999999999)", beyond, "SetTimeout(\"Probe(x)\", 100, 1e+20)" },
        { "SetTimeout(\"Probe(x)\", 4294967296)", beyond },
        { "SetTimeAt(\"Probe(x)\", 4294967296)", beyond },
        { "SetTimeAt(\"Probe(x)\", 1000000000000000000000000)", beyond, "SetTimeAt(\"Probe(x)\", 1e+24)" },
        { "SetTimeout(\"Probe(x)\", 17, 4294967279)", beyond },
        { "SetTimeout(\"Probe(x)\", 0, 4294967296)", beyond },
        { "SetTimeout(\"Probe(x)\", -5, 4294967296)", beyond },
        { "SetTimeout(\"Probe(x)\", 1e9)", ": the time \"1e9\"" + noNumber },
        { "SetTimeAt(\"Probe(x)\", nan)", ": the time \"nan\"" + noNumber },
        { "SetTimeout(\"Probe(x)\", inf)", ": the time \"inf\"" + noNumber },
        { "SetTimeAt(\"Probe(x)\", soon)", ": the time \"soon\"" + noNumber },
        { "SetTimeout(\"Probe(x)\", 17, 2.5e3)", ": the period \"2.5e3\"" + noNumber },
        { "SetTimeAt(\"Probe(x)\", 17, NaN)", ": the period \"NaN\"" + noNumber },
        { "SetTimeout(\"Probe(x)\", 0, often)", ": the period \"often\"" + noNumber },
        // A fraction was cut off without a word: a period of 0.5 never repeated.
        { "SetTimeout(\"Probe(x)\", 16.9999, 0.5)", ": the time 16.9999" + notWhole },
        { "SetTimeout(\"Probe(x)\", 17, 0.5)", ": the period 0.5" + notWhole },
        { "SetTimeAt(\"Probe(x)\", -0.5)", ": the time -0.5" + notWhole },
        { "SetTimeAt(\"Probe(x)\", 34, 17.25)", ": the period 17.25" + notWhole },
        // At the clock's edge: the last moment itself is on it.
        { "SetTimeAt(\"Probe(x)\", 4294967295)", "" },
        { "SetTimeout(\"Probe(x)\", 4294967295)", "" },
        { "SetTimeout(\"Probe(x)\", 100, 4294967195)", "" },
        { "SetTimeout(\"Probe(x)\", 17.000, 34.0)", "" },
    };
    // The level name the warnings quote.
    Events().SetLevelName( "levels/clocks.xml" );
    // A taken call must log nothing and queue exactly one timer. A refused call must log exactly
    // one warning, queue none and run nothing. ClearTimed empties the queue before the next case.
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        LevelConsole()->Execute( c.call, false );
        if( c.why.empty() )
        {
            EXPECT_TRUE( log.lines.empty() ) << c.call;
            EXPECT_EQ( Events().GetTimedScripts().size(), 1u ) << c.call;
        }
        else
        {
            ASSERT_EQ( log.lines.size(), 1u ) << c.call;
            const std::string shown = c.shown ? c.shown : c.call;
            EXPECT_EQ( log.lines[ 0 ].find( "[WARNING] Level \"levels/clocks.xml\": " + shown + c.why ), 0u )
                << log.lines[ 0 ];
            EXPECT_TRUE( Events().GetTimedScripts().empty() ) << c.call;
        }
        EXPECT_TRUE( probe.calls.empty() ) << c.call << ": nothing of a refused call runs";
        App( "ClearTimed()" );
    }

    // The game runs on, a repeating script with it; a repeated fault is told once a level.
    testsupport::CLogCapture log;
    // Over five steps of 17 ms the repeat runs five times, and its probe, which comes before the
    // refused SetTimeout, runs each time. The log keeps only the first warning.
    App( "SetTimeout(\"Probe(on); SetTimeout(x, 1e9)\", 17, 17)" );
    for( int step = 0; step < 5; ++step )
        Step();
    EXPECT_EQ( probe.calls.size(), 5u );
    EXPECT_EQ( log.lines.size(), 1u );
    App( "ClearTimed()" );
}

// What a level's repeating scripts make piles up only to its bound: past it one warning,
// naming the level and the command, and each call is refused. The game's own levels hold a
// constant force at most, and a few cursor states and background elements.
TEST_F( GameplayCommands, WhatRepeatingScriptsMakeStopsAtItsBoundWithOneWarning )
{
    testsupport::CTempFolder folder;
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", folder.Path().c_str() );
    folder.Write( "rock.xml", "<BackgroundData id=\"inner\" type=\"hidden\"/>" );
    quillo::CMouseCursor* cursor = quillo::CMouseCursor::GetSingletonPtr();
    cursor->Clear();
    quillo::CBackgroundHandler& background = *task.GetBackgroundHandler();
    // Each case names a line, the bound the line may fill, a reader for the current count, and the
    // warning expected once the bound is passed.
    const struct
    {
        const char* line;
        size_t bound;
        std::function<size_t()> count;
        const char* warning;
    } cases[] = {
        { "Game::PhysicsAddConstantForce(crate, 1, 0)", quillo::max_level_constant_forces,
          [this] { return task.GetImpl()->GetConstantForceCount(); },
          "PhysicsAddConstantForce: the level already holds 500 constant forces, the most a level may have; the call "
          "is refused" },
        { "Game::MousePushCursor(cursor_draw_icon)", quillo::max_script_cursor_states,
          [cursor] { return static_cast<size_t>( cursor->GetSavedStateCount() ); },
          "MousePushCursor: the level already holds 100 saved cursor states, the most a level may have; the call is "
          "refused" },
        { "Game::BackgroundAddElement(rock.xml, rock)", quillo::max_level_records,
          [&background] { return background.GetImpl()->myElements.size(); },
          "BackgroundAddElement: the level already holds 500 background elements, the most a level may have; the "
          "call is refused" },
    };
    Events().SetLevelName( "levels/piles.xml" );
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        const int timers = 20;
        for( int i = 0; i < timers; ++i )
            App( std::string( "SetTimeout(\"" ) + c.line + "\", 17, 17)" );
        // Twenty timers repeat every step, so each step adds up to 20. bound / 20 + 5 steps reach
        // the bound and then try five more steps of calls. For 500 forces, that is 25 steps to the
        // bound and 100 further calls, all refused under one warning.
        for( size_t step = 0; step < c.bound / timers + 5; ++step )
            Step();
        EXPECT_EQ( c.count(), c.bound ) << c.line;
        int warnings = 0;
        for( const std::string& line : log.lines )
            warnings += line.find( std::string( "[WARNING] Level \"levels/piles.xml\": " ) + c.warning ) == 0;
        EXPECT_EQ( warnings, 1 ) << c.line;
        EXPECT_EQ( log.lines.size(), 1u ) << c.line;
        App( "ClearTimed()" );
    }
    // Pops the cursor states pushed by the MousePushCursor case, which ClearTimed does not undo.
    commands->Clear();
    EXPECT_EQ( cursor->GetSavedStateCount(), 0 );
}

// Pairs kept apart pile up only to their bound, pins' and scripts' together: past it a script
// that would keep one more pair apart is refused with one warning a level, while letting a
// pair touch, or one more reason for a pair already apart, still works. No level of the game
// keeps a pair apart by script.
TEST_F( GameplayCommands, PairsKeptApartStopAtTheirBoundWithOneWarning )
{
    quillo::CCheckCollision& apart = ceng::physics::CollisionMap();
    // The map holds identities only: the rest of the bound is taken by pairs of stand-ins.
    std::vector<char> others( quillo::max_collision_pairs + 1 );
    for( size_t i = 0; apart.GetPairCount() < quillo::max_collision_pairs; ++i )
        apart.AddCollision( &others[ i ], &others[ i + 1 ] );
    Events().SetLevelName( "levels/apart.xml" );
    testsupport::CLogCapture log;
    const std::string refused = "PhysicsSetCollisionBetween: the level already holds 10000 pairs of bodies kept apart, "
                                "the most a level may have; the call is refused";
    // Both orders of the pair are refused, and the pair still collides. Letting it collide is
    // still taken, and the three calls log a single warning.
    EXPECT_EQ( Game( "PhysicsSetCollisionBetween(crate, wall, 0)" ), "Error - " + refused );
    EXPECT_EQ( Game( "PhysicsSetCollisionBetween(wall, crate, 0)" ), "Error - " + refused );
    EXPECT_TRUE( apart.DoCollide( crate, wall ) );
    EXPECT_EQ( Game( "PhysicsSetCollisionBetween(crate, wall, 1)" ), "" );
    ASSERT_EQ( log.lines.size(), 1u );
    EXPECT_EQ( log.lines[ 0 ].find( "[WARNING] Level \"levels/apart.xml\": " + refused ), 0u ) << log.lines[ 0 ];

    // Room again: the pair is kept apart, and counts once however many reasons it has.
    apart.SetCollide( &others[ 0 ], &others[ 1 ], true );
    EXPECT_EQ( Game( "PhysicsSetCollisionBetween(crate, wall, 0)" ), "" );
    EXPECT_EQ( Game( "PhysicsSetCollisionBetween(crate, wall, 0)" ), "" );
    EXPECT_FALSE( apart.DoCollide( crate, wall ) );
    EXPECT_EQ( apart.GetPairCount(), quillo::max_collision_pairs );
    EXPECT_EQ( log.lines.size(), 1u );
    // The collision map is global, so it is emptied for later tests.
    apart.Clear();
}

// A call counts its work too: over a level of the most bodies a level makes, 800 lines of a
// few plain calls each fit a step's 8,000, but a line that looks through every body for an
// id, pushes an explosion's shapes or looks through every background element counts what it
// does there, and the step passes the bound: the level's scripts stop with one warning naming
// the level, and the level plays on. The developer's console is never charged.
TEST_F( GameplayCommands, CallsOverAFullLevelCountTheirWorkAndStopTheLevelsScriptsPastTheBound )
{
    testsupport::CTempFolder folder;
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", folder.Path().c_str() );
    folder.Write( "mark.xml", "<BackgroundData type=\"hidden\"/>" );
    // Static boxes apart from each other: no contacts, so the steps cost little.
    for( int i = 0; World().GetBodyCount() < quillo::max_level_bodies; ++i )
        AddBox( -20.0f + static_cast<float>( i % 40 ), -20.0f + static_cast<float>( i / 40 ), 0.25f, 0.25f, 0.0f,
                "pile" + std::to_string( i ) );
    // The background is filled to its bound, so hiding mark499 goes past every element before it.
    for( size_t i = 0; i < quillo::max_level_records; ++i )
        Game( "Game::BackgroundAddElement(mark.xml, mark" + std::to_string( i ) + ")" );
    // An id 1900 characters long that no body has. Its case reaches the bound with 300 timers
    // where the others use 800.
    const std::string longId( 1900, 'x' );
    const struct
    {
        const char* what;
        std::string line;
        // Timers of the line, each due every step: their plain calls stay within the bound.
        int timers;
    } cases[] = {
        { "explosions over the pile", "Game::PhysicsAddExplosion(0, -15, 30, 1)", 800 },
        { "exploding a body of the pile", "Game::PhysicsExplodeObject(pile0, 30, 1)", 800 },
        { "a long id no body has", "Game::PhysicsSetProperty(" + longId + ", linearDamping, 0)", 300 },
        { "switching collisions between two bodies", "Game::PhysicsSetCollisionBetween(pile0, pile1, 0)", 800 },
        { "removing the joints of a body", "Game::PhysicsRemoveAllJoints(pile0)", 800 },
        { "hiding the last of 500 elements", "Game::BackgroundHideElement(mark499)", 800 },
    };
    Events().SetLevelName( "levels/full.xml" );
    for( const auto& c : cases )
    {
        // The developer may run the line as often as he likes: it is no level's.
        for( int i = 0; i < 50; ++i )
            Game( c.line );
        // The capture starts after the developer's runs, so the one warning expected comes from
        // the timers' steps.
        testsupport::CLogCapture log;
        // Each timer falls due at 17 ms and then every step, so each step runs c.timers copies of
        // the line.
        for( int i = 0; i < c.timers; ++i )
            ASSERT_EQ( App( "SetTimeout(\"" + c.line + "\", 17, 17)" ), "" ) << c.what;
        const float ballY = ball->GetPosition().y;
        Step();
        Step();
        // After two steps, the level console has stopped, the timers are gone, and one warning
        // names the level and the per-step bound.
        EXPECT_TRUE( quillo::CLevelConsole::GetSingletonPtr()->HasStopped() ) << c.what;
        EXPECT_TRUE( Events().GetTimedScripts().empty() ) << c.what;
        ASSERT_EQ( log.lines.size(), 1u ) << c.what;
        EXPECT_EQ( log.lines[ 0 ].find( "[WARNING] Level \"levels/full.xml\": its scripts made more than " +
                                        std::to_string( quillo::max_script_calls_per_step ) +
                                        " console calls in one step of 17 ms" ),
                   0u )
            << c.what << ": " << log.lines[ 0 ];
        // The level plays on: its ball moves.
        Step();
        EXPECT_NE( ball->GetPosition().y, ballY ) << c.what;
        // The events are cleared and the level name set again, so each case starts with no timers
        // and the same warning prefix.
        Events().Clear();
        Events().SetLevelName( "levels/full.xml" );
    }
}

// The scene is built directly: the crate and ball are released, a static slab is added, and a
// dynamic target is placed on it. With 17 ms steps, the 1000 ms timeout is due at the first step
// at or past 1000. That is step 59, since 58 × 17 = 986 falls short and 59 × 17 = 1003 reaches it.
TEST_F( GameplayCommands, AStartUpTimeoutExplodesAtStep59 )
{
    // A box resting on a slab beside the explosion: nothing moves it sideways but the push.
    task.GetImpl()->ReleaseBody( crate, false );
    task.GetImpl()->ReleaseBody( ball, false );
    AddBox( 1.5f, 3.0f, 3.0f, 0.5f, 0.0f, "slab" );
    b2Body* target = AddBox( 1.5f, 2.0f, 0.5f, 0.5f, 1.0f, "target" );
    ceng::XmlLoadFromMemory( Events(),
                             "<Events><OnEvent event=\"event_startup\"><ExecuteScript>"
                             "SetTimeout(\"Game::PhysicsAddExplosion(0, 2, 3, 500)\", 1000)"
                             "</ExecuteScript></OnEvent></Events>",
                             "Events" );
    Events().OnStartUp();
    ASSERT_EQ( Events().GetTimedScripts().size(), 1u );

    for( int step = 1; step <= 58; ++step )
        Step();
    EXPECT_EQ( Events().GetTimedScripts().size(), 1u ) << "still waiting after 58 steps";
    EXPECT_NEAR( target->GetLinearVelocity().x, 0.0f, 1e-3f );
    Step();
    EXPECT_TRUE( Events().GetTimedScripts().empty() ) << "fired in step 59, at 1003 ms";
    EXPECT_EQ( Events().GetTime(), 1003u );
    Step();
    EXPECT_GT( target->GetLinearVelocity().x, 1.0f ) << "pushed away from the centre";
}

// The timer commands on the application console follow the newest set. Destroying the older set
// leaves them working, so a missing argument still gets the usage reply. Destroying the newest
// removes them, so the console only echoes the lines and nothing runs.
TEST_F( GameplayCommands, TheApplicationConsoleForgetsTheTimersOfADestroyedSet )
{
    std::unique_ptr<quillo::CQuilloGameplayCommands> newer( new quillo::CQuilloGameplayCommands( &gameplay ) );
    std::unique_ptr<ceng::CConsole> newerConsole( ceng::CApplicationFactory::GetSingletonPtr()->GetNewConsole() );
    newer->Register( newerConsole.get() );

    // The older set goes: the newer set's timers stay in force.
    commands.reset();
    EXPECT_EQ( App( "SetTimeout(\"Probe(x)\")" ), usage_timeout );

    // The newer goes too: the names are unknown again, and the line is only echoed.
    newer.reset();
    EXPECT_EQ( App( "SetTimeout(\"Probe(x)\", 0)" ), "SetTimeout(\"Probe(x)\", 0)" );
    EXPECT_EQ( App( "ClearTimed()" ), "ClearTimed()" );
    EXPECT_TRUE( probe.calls.empty() );
}

// Every command of the set is on the gameplay console or the application console. The level
// console holds them all except the debug and recording commands. A 0 ms timer set from the
// application console runs its line through the level console, where quit, added only to the
// application console, is not reached. Destroying the set removes each of its commands from the
// level console.
TEST_F( GameplayCommands, TheLevelConsoleHasTheWorldsCommandsAndTheTimersButNoDeveloperTool )
{
    ceng::CConsole* level = LevelConsole();
    const struct
    {
        const char* name;
        bool forLevels;
    } commandsOfSet[] = {
        { "TutorialStart", true },         { "CameraLoadAnimation", true },   { "MenuOpen", true },
        { "OptionsReload", true },         { "BackgroundAddElement", true },  { "BackgroundHideElement", true },
        { "BackgroundShowElement", true }, { "MousePushCursor", true },       { "MousePopCursor", true },
        { "MovieBarsOpen", true },         { "MovieBarsClose", true },        { "PhysicsSetProperty", true },
        { "PhysicsSetCollisionBetween", true }, { "PhysicsRemoveAllJoints", true }, { "PhysicsRenameObject", true },
        { "PhysicsAddExplosion", true },   { "PhysicsExplodeObject", true },  { "PhysicsAddConstantForce", true },
        { "ClearEvent", true },            { "Not", true },                   { "SetTimeout", true },
        { "SetTimeAt", true },             { "ClearTimed", true },
        // They write recordings into the player's folder, read files and change levels.
        { "DebugLoadShape", false },       { "DebugOpenRecording", false },   { "RecordingStart", false },
        { "RecordingStop", false },        { "RecordingPlay", false },
    };
    for( const auto& command : commandsOfSet )
    {
        EXPECT_TRUE( console->GetCCommand( command.name ) || AppConsole()->GetCCommand( command.name ) )
            << command.name << " belongs to the set";
        EXPECT_EQ( level->GetCCommand( command.name ) != nullptr, command.forLevels ) << command.name;
    }

    // A timer asked for at once from the developer's console still runs a level's line.
    scripttest::CProbeCommand reached;
    AppConsole()->AddCommand( "quit", &reached );
    App( "SetTimeout(\"quit()\", 0)" );
    EXPECT_TRUE( reached.calls.empty() );
    AppConsole()->RemoveCommand( "quit" );

    // A destroyed set leaves nothing of its own behind.
    commands.reset();
    for( const auto& command : commandsOfSet )
        EXPECT_EQ( level->GetCCommand( command.name ), nullptr ) << command.name;
}

// Reads every file in the bundle's levels folder and pulls out the text of each ExecuteScript
// element. Each name followed by "(" is collected, with an optional Game:: prefix dropped; names
// after Audio:: go to a separate set. Each game name must be a level-console command, and
// PlayEffect is the only sound call allowed.
TEST_F( GameplayCommands, EveryCommandTheBundledLevelsUseIsOnTheLevelConsole )
{
    // Every name called in a script of the game's levels, with or without "Game::", and the
    // sound task's.
    const std::filesystem::path levels = std::filesystem::path( std::getenv( "QUILLO_BUNDLE" ) ) / "data" / "levels";
    std::set<std::string> names;
    std::set<std::string> soundCalls;
    // Group 1 marks an Audio:: prefix and group 2 is the name, so "Game::PhysicsAddExplosion("
    // yields PhysicsAddExplosion.
    const std::regex call( "(Audio::)?(?:Game::)?([A-Za-z_]+)\\s*\\(" );
    for( const auto& entry : std::filesystem::directory_iterator( levels ) )
    {
        std::ifstream in( entry.path() );
        const std::string text( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
        const std::regex script( "<ExecuteScript>([^<]*)</ExecuteScript>" );
        for( std::sregex_iterator it( text.begin(), text.end(), script ), end; it != end; ++it )
        {
            const std::string line = ( *it )[ 1 ];
            for( std::sregex_iterator c( line.begin(), line.end(), call ); c != end; ++c )
                ( ( *c )[ 1 ].matched ? soundCalls : names ).insert( ( *c )[ 2 ] );
        }
    }
    // At least four names must be found, so an empty or unread folder fails instead of passing
    // with nothing checked.
    ASSERT_GE( names.size(), 4u ) << "the levels' scripts were found";
    for( const std::string& name : names )
        EXPECT_NE( LevelConsole()->GetCCommand( name ), nullptr ) << name << " is used by a bundled level";
    for( const std::string& name : soundCalls )
        EXPECT_EQ( name, "PlayEffect" ) << "the only line of the sound task a level may use";
}

// Once CheckForPins runs, a wall pin at the crate's position joins it to the crate.
// PhysicsRemoveAllJoints, given the quoted id, removes that joint and also empties the task's list
// of wall pins.
TEST_F( GameplayCommands, RemovingAllJointsOfABodyLetsItGoFromItsPinsAndWallPins )
{
    quillo::CWallPin* wallPin = new quillo::CWallPin;
    wallPin->SetPhysicsPosition( CVector2<float>( 5.0f, 0.0f ) );
    task.AddWallPin( wallPin, false );
    task.CheckForPins();
    ASSERT_NE( crate->GetJointList(), nullptr ) << "the wall pin holds the crate";
    EXPECT_EQ( Game( "PhysicsRemoveAllJoints(\"crate\")" ), "" );
    EXPECT_EQ( crate->GetJointList(), nullptr );
    EXPECT_TRUE( task.GetImpl()->GetWallPins().empty() );
}
