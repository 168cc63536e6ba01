/*
 * Builds the console commands through which a level's scripts and the developer act on the running
 * game: camera, background, cursor, movie bars, physics bodies, timed scripts and recordings. Each
 * command keeps the gameplay interface it was built with and reaches the physics task, scripted
 * events, mouse controller and background handler through it, answering quietly when any is
 * absent. CQuilloGameplayCommandsImpl owns one instance of every command and hands out three lists
 * of name and address: the gameplay commands for the console given to Register, the timers for the
 * application console, and the level console's list, which is the gameplay list without the
 * developer tools plus the timers. Commands a level can repeat pay for their work through the
 * level console's ChargeRecords and ChargeShapes, and commands that add to the world refuse once a
 * level bound is reached, warning once a level. Clear pops the cursor states the scripts pushed
 * and did not pop.
 */
#include "quillo_full/gameplay/cquillogameplaycommands.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "ceng/applicationfactory.h"
#include "ceng/commands/basiccommands.h"
#include "ceng/commands/commandargs.h"
#include "ceng/commands/consolecommand.h"
#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/gameplay/cplaybackplayer.h"
#include "quillo_full/gameplay/cplaybackrecorder.h"
#include "quillo_full/gameplay/iquillogameplayinterface.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/ccheckcollision.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/clevelconsole.h"
#include "quillo_full/world/cphysicsconstantforce.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/cscriptedevents.h"
#include "quillo_full/world/cuserpin.h"

namespace quillo {

namespace {

using ceng::CParameterList;
using ceng::CV_NUMBER;
using ceng::CV_STRING;
using ceng::math::CVector2;

// True only when argument i exists and holds a string, as ceng::ArgIs judges it.
bool IsString( const CParameterList* params, int i )
{
    return ceng::ArgIs( params, i, CV_STRING );
}

// True only when argument i exists and holds a number, as ceng::ArgIs judges it.
bool IsNumber( const CParameterList* params, int i )
{
    return ceng::ArgIs( params, i, CV_NUMBER );
}

// A null list counts as empty, so the "Count( params ) < n" checks below also answer the usage
// text when no list is given.
size_t Count( const CParameterList* params )
{
    return params ? params->size() : 0;
}

// A missing or non-number argument reads as 0, narrowed to float: PhysicsSetProperty( "box",
// "linearVelocity", 2 ) gets value 2 and valueY 0.
float NumberOr0( const CParameterList* params, int i )
{
    return IsNumber( params, i ) ? static_cast<float>( params->GetNum( i ) ) : 0.0f;
}

// A missing or non-string argument reads as the empty string; RecordingStart's Execute() reaches
// this with a null list.
std::string StringOrEmpty( const CParameterList* params, int i )
{
    return IsString( params, i ) ? params->GetStr( i ) : std::string();
}

// A script's number as the script would write it: whole numbers in full, not "4.29497e+09".
std::string NumberText( double number )
{
    // %.15g keeps at most 15 significant digits and drops trailing zeros: 4294967296 prints as
    // "4294967296", 1.5 as "1.5"; the longest such text fits well within 32 chars.
    char text[ 32 ];
    std::snprintf( text, sizeof text, "%.15g", number );
    return text;
}

// A damping from a script as the physics world takes it: the fraction of the velocity lost
// per step, from 0 (none; also for NaN) to 1 (all).
float ClampDamping( float damping )
{
    // Every comparison with NaN is false, so this one test sends both negatives and NaN to 0: -0.3
    // gives 0, 1.7 gives 1, 0.4 stays 0.4.
    if( !( damping >= 0.0f ) )
        return 0.0f;
    return damping > 1.0f ? 1.0f : damping;
}

// Usage texts are each command's answer when its arguments are short, returned through
// CGameplayCommandWithArgs::Execute(); no_body is followed by the id that was not found.
const char* const usage_set_property =
    "Error - PhysicsSetProperty( object_id, property, value ) requires at least couple of parameters.";
const char* const usage_collision_between =
    "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) requires at least couple of parameters.";
const char* const usage_remove_all_joints = "Error - PhysicsRemoveAllJoints( object_id ) requires at least one parameter.";
const char* const usage_rename = "Error - PhysicsRenameObject( object_id, object_new_id ) requires at least two parameters.";
const char* const usage_add_explosion =
    "Error - PhysicsAddExplosion( position.x, position.y, radius, force ) requires at least couple of parameters.";
const char* const usage_explode_object =
    "Error - PhysicsExplodeObject( object_id, radius, force ) requires at least couple of parameters.";
const char* const usage_constant_force =
    "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, angular_force, apply_pos.x, "
    "apply_pos.y, is_relative ) requires at least couple of parameters.";
const char* const usage_push_cursor = "Error - MousePushCursor( cursor_id ) requires at least one parameter.";
const char* const usage_clear_event = "Error: ClearEvent( script, time ) requires at least one parameter.";
const char* const usage_load_shape = "Error - DebugLoadShape( filename ) requires at least one parameter.";
const char* const usage_recording_play = "Error - RecordingPlay( filename ) requires at least one parameter.";
const char* const usage_set_timeout = "Error: SetTimeout( script, time ) requires atleast two parameter.";
const char* const usage_set_time_at = "Error: SetTimeAt( script, time ) requires atleast two parameter.";
const char* const no_body = "Error - Couldn't find body with id: ";
const char* const usage_camera_animation = "Error - CameraLoadAnimation requires at least one parameter.";
const char* const usage_add_element = "Error - BackgroundAddElement requires at least two parameter.";
const char* const usage_hide_element = "Error - BackgroundHideElement requires at least one parameter.";
const char* const usage_show_element = "Error - BackgroundShowElement requires at least one parameter.";

// A command acting on the bound gameplay interface.
class CGameplayCommand : public ceng::CConsoleCommand
{
public:
    // The target may be null: every accessor below and every command that calls it directly checks
    // it first.
    explicit CGameplayCommand( IQuilloGameplayInterface* target ) : myTarget( target ) {}

protected:
    // Each accessor answers null without a target, and passes on whatever the target gives.
    CPhysicsTask* PhysicsTask() const { return myTarget ? myTarget->GetPhysicsTask() : nullptr; }
    CScriptedEvents* ScriptedEvents() const { return myTarget ? myTarget->GetScriptedEvents() : nullptr; }
    CMouseController* MouseController() const { return myTarget ? myTarget->GetMouseController() : nullptr; }
    CBackgroundHandler* Background() const { return myTarget ? myTarget->GetBackgroundHandler() : nullptr; }
    physics::CPhysicsWorld* World() const
    {
        // Null when there is no physics task; with one, the world comes through the task's impl.
        CPhysicsTask* task = PhysicsTask();
        return task ? task->GetImpl()->GetWorld() : nullptr;
    }
    // The body of that id; a level's line is charged for looking through every body (null,
    // finding nothing, once its lines have stopped).
    b2Body* FindBody( const std::string& id ) const
    {
        CPhysicsTask* task = PhysicsTask();
        // The level console is charged with the number of bodies and the id's length before the
        // search: with 200 bodies and the id "crate", ChargeRecords( 200, 5 ). World() is only
        // reached once the task is known, so it is not null there.
        if( !task || !Level().ChargeRecords( static_cast<size_t>( World()->GetBodyCount() ), id.size() ) )
            return nullptr;
        return task->GetObjectWithId( id );
    }
    // Dereferences the level console singleton: it must exist whenever a command that uses it
    // runs.
    static CLevelConsole& Level() { return *CLevelConsole::GetSingletonPtr(); }
    // Tells why a call of a level's script is refused: a "[WARNING]" naming the level and what,
    // once a level, so that a repeating script does not fill the log.
    void WarnRefused( const std::string& what ) const
    {
        // With scripted events the warning goes through WarnOnce; without them it goes to
        // WarnLevel with an empty first argument.
        if( CScriptedEvents* events = ScriptedEvents() )
            events->WarnOnce( what );
        else
            WarnLevel( "", what );
    }
    // Refuses the command named when count has reached bound, the most of what it adds that
    // one level may hold; "" when there is room.
    std::string RefusedAtBound( const char* command, size_t count, size_t bound, const char* what ) const
    {
        // Counts below the bound pass: with a bound of 3, counts 0, 1 and 2 answer "" and 3 or
        // more refuse.
        if( count < bound )
            return std::string();
        const std::string why = std::string( command ) + ": the level already holds " + std::to_string( bound ) + " " +
                                what + ", the most a level may have; the call is refused";
        WarnRefused( why );
        // The same text is warned and returned with "Error - " in front, so callers return a
        // non-empty result as their answer and stop.
        return "Error - " + why;
    }

    // Not owned; may be null, and every use of it checks.
    IQuilloGameplayInterface* myTarget;
};

// The shapes of a body.
size_t ShapeCount( const b2Body* body )
{
    // Walks the body's fixture list; the body must not be null. Used to size the shape charge of
    // PhysicsSetCollisionBetween.
    size_t count = 0;
    for( const b2Fixture* shape = body->GetFixtureList(); shape; shape = shape->GetNext() )
        ++count;
    return count;
}

// A command that needs arguments: without a list it answers its usage text.
class CGameplayCommandWithArgs : public CGameplayCommand
{
public:
    // usage must outlive the command: only the pointer is kept, and the texts above live for the
    // whole program.
    CGameplayCommandWithArgs( IQuilloGameplayInterface* target, const char* usage ) :
        CGameplayCommand( target ),
        myUsage( usage )
    {}
    // Answers the usage text; subclasses call this when their arguments are short, and the using
    // line keeps the list overload visible.
    std::string Execute() override { return myUsage; }
    using CGameplayCommand::Execute;

protected:
    const char* myUsage;
};

class CTutorialStartCommand : public CGameplayCommand
{
public:
    using CGameplayCommand::CGameplayCommand;
    std::string Execute() override
    {
        // Arguments, if any, are ignored; the answer is always empty.
        if( myTarget )
            myTarget->StartTutorial();
        return std::string();
    }
};

class CMenuOpenCommand : public CGameplayCommand
{
public:
    using CGameplayCommand::CGameplayCommand;
    std::string Execute() override
    {
        // The menu is the game's: its pictures are not the level's to pay for, nor its files
        // the level's to keep.
        const ceng::CLoadBudgetScope uncharged( nullptr );
        const ceng::CXmlLoadScope unkept{ std::shared_ptr<ceng::CXmlLoad>() };
        // Both scopes are alive only while OpenMenu runs and end when Execute returns.
        if( myTarget )
            myTarget->OpenMenu();
        return std::string();
    }
};

// --- Camera and background ------------------------------------------------------------------

class CCameraLoadAnimationCommand : public CGameplayCommandWithArgs
{
public:
    explicit CCameraLoadAnimationCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_camera_animation )
    {}
    std::string Execute( CParameterList* params ) override
    {
        // One argument is required; any further ones are ignored.
        if( Count( params ) < 1 )
            return Execute();
        // Levels name the file: it must lie in the game's data or the player's folder.
        const std::string file = IsString( params, 0 ) ? LevelFileName( "CameraLoadAnimation", params->GetStr( 0 ) ) : "";
        // A non-string argument, or a name LevelFileName turns down, leaves file empty: nothing is
        // loaded and the answer is still empty.
        if( !file.empty() )
            ceng::CSingletonPtr<CCameraAnimator>::GetSingletonPtr()->LoadAnimation( file );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;
};

class CBackgroundAddElementCommand : public CGameplayCommandWithArgs
{
public:
    explicit CBackgroundAddElementCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_add_element )
    {}
    std::string Execute( CParameterList* params ) override
    {
        // Both the file and the second argument must be strings; otherwise the usage text.
        if( !IsString( params, 0 ) || !IsString( params, 1 ) )
            return Execute();
        CBackgroundHandler* background = Background();
        // Without a background handler the call does nothing and answers nothing.
        if( !background )
            return std::string();
        // The bound is checked against the elements already held, before the file name is even
        // resolved.
        const std::string refused = RefusedAtBound( "BackgroundAddElement", background->GetImpl()->myElements.size(),
                                                    max_level_records, "background elements" );
        if( !refused.empty() )
            return refused;
        const std::string file = LevelFileName( "BackgroundAddElement", params->GetStr( 0 ) );
        // A file that gives no element has been reported by its reader, once a level when the
        // level's load refused it: a repeating script must not repeat it at every step.
        if( !file.empty() )
            background->AddABackgroundElement( file, params->GetStr( 1 ) );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;
};

// BackgroundHideElement and BackgroundShowElement: one element id.
class CBackgroundElementCommand : public CGameplayCommandWithArgs
{
public:
    using CGameplayCommandWithArgs::CGameplayCommandWithArgs;
    std::string Execute( CParameterList* params ) override
    {
        if( !IsString( params, 0 ) )
            return Execute();
        const std::string id = params->GetStr( 0 );
        CBackgroundHandler* background = Background();
        // Hide and show both charge the element count and the id's length first; when the charge
        // is refused, or there is no background, nothing happens and the answer is empty.
        if( background && Level().ChargeRecords( background->GetImpl()->myElements.size(), id.size() ) )
            Act( *background, id );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;

protected:
    // The one step that differs between hiding and showing, reached only after the charge has
    // passed.
    virtual void Act( CBackgroundHandler& background, const std::string& id ) = 0;
};

class CBackgroundHideElementCommand : public CBackgroundElementCommand
{
public:
    explicit CBackgroundHideElementCommand( IQuilloGameplayInterface* target ) :
        CBackgroundElementCommand( target, usage_hide_element )
    {}

protected:
    void Act( CBackgroundHandler& background, const std::string& id ) override { background.HideBackgroundElement( id ); }
};

class CBackgroundShowElementCommand : public CBackgroundElementCommand
{
public:
    explicit CBackgroundShowElementCommand( IQuilloGameplayInterface* target ) :
        CBackgroundElementCommand( target, usage_show_element )
    {}

protected:
    void Act( CBackgroundHandler& background, const std::string& id ) override { background.ShowBackgroundElement( id ); }
};

// ---------------------------------------------------------------------------------------------

class COptionsReloadCommand : public ceng::CConsoleCommand
{
public:
    // Takes no arguments and always answers empty.
    std::string Execute() override
    {
        // A level's line may ask at every step: within the level the options are read again
        // only when their file has changed (a missing file that stays missing has not).
        if( ceng::XmlLoadReadsAnew( CGlobalOptions::player_file ) )
            CGlobalOptions::GetSingletonPtr()->Reload();
        return std::string();
    }
};

class CMousePushCursorCommand : public CGameplayCommandWithArgs
{
public:
    explicit CMousePushCursorCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_push_cursor )
    {}
    std::string Execute( CParameterList* params ) override
    {
        // One argument, the cursor name, is required.
        if( Count( params ) < 1 )
            return Execute();
        CMouseCursor* cursor = CMouseCursor::GetSingletonPtr();
        // The bound is checked against the states the cursor already holds saved, whoever pushed
        // them.
        const std::string refused = RefusedAtBound( "MousePushCursor", static_cast<size_t>( cursor->GetSavedStateCount() ),
                                                    max_script_cursor_states, "saved cursor states" );
        if( !refused.empty() )
            return refused;
        cursor->PushCursorState( CMouseCursor::fromString( params->GetStr( 0 ) ) );
        // Counted so that Clear can pop exactly the states this command pushed.
        ++myPushCount;
        // The script owns the cursor now: the controller leaves it alone until the pop.
        if( CMouseController* controller = MouseController() )
            controller->SetCursorFeedback( false );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;

    /// States pushed and not yet popped, by every command set together.
    static int myPushCount;
};

// Shared by every command set; only MousePushCursor, MousePopCursor and Clear change it.
int CMousePushCursorCommand::myPushCount = 0;

class CMousePopCursorCommand : public CGameplayCommand
{
public:
    using CGameplayCommand::CGameplayCommand;
    std::string Execute() override
    {
        // A pop with no matching push takes the count below 0; Clear then pops nothing until
        // pushes bring it back above 0.
        CMouseCursor::GetSingletonPtr()->PopCursorState();
        --CMousePushCursorCommand::myPushCount;
        // Feedback comes back at every pop, even when earlier pushes are still on the stack.
        if( CMouseController* controller = MouseController() )
            controller->SetCursorFeedback( true );
        return std::string();
    }
};

class CMovieBarsOpenCommand : public CGameplayCommand
{
public:
    using CGameplayCommand::CGameplayCommand;
    // The bars belong to the target; without one the call does nothing.
    std::string Execute() override
    {
        if( myTarget )
            myTarget->OpenMovieBars();
        return std::string();
    }
};

class CMovieBarsCloseCommand : public CGameplayCommand
{
public:
    using CGameplayCommand::CGameplayCommand;
    std::string Execute() override
    {
        if( myTarget )
            myTarget->CloseMovieBars();
        return std::string();
    }
};

class CPhysicsSetPropertyCommand : public CGameplayCommandWithArgs
{
public:
    explicit CPhysicsSetPropertyCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_set_property )
    {}
    std::string Execute( CParameterList* params ) override
    {
        // Three arguments are required; a fourth is read only as the y of linearVelocity and is 0
        // when missing.
        if( Count( params ) < 3 )
            return Execute();
        const std::string id = StringOrEmpty( params, 0 );
        const std::string property = StringOrEmpty( params, 1 );
        const float value = NumberOr0( params, 2 );
        const float valueY = NumberOr0( params, 3 );
        // The body is looked up, and charged for, before the property is checked, so an unknown
        // property on a missing body reports the body.
        b2Body* body = FindBody( id );
        if( !body )
            return no_body + id;

        physics::CPhysicsWorld* world = World();
        // Dampings are clamped to 0..1; angularVelocity keeps the linear velocity and
        // linearVelocity keeps the angular one; fixedRotation is on for any value but 0. ( "box",
        // "linearVelocity", 2 ) sets the velocity to (2, 0).
        if( property == "linearDamping" )
            world->SetLinearDamping( body, ClampDamping( value ) );
        else if( property == "angularDamping" )
            world->SetAngularDamping( body, ClampDamping( value ) );
        else if( property == "angularVelocity" )
            world->SetVelocity( body, body->GetLinearVelocity(), value );
        else if( property == "linearVelocity" )
            world->SetVelocity( body, b2Vec2( value, valueY ), body->GetAngularVelocity() );
        else if( property == "fixedRotation" )
            world->SetFixedRotation( body, value != 0.0f );
        else
            return "Error - Unknown property: " + property;
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;
};

class CPhysicsSetCollisionBetweenCommand : public CGameplayCommandWithArgs
{
public:
    explicit CPhysicsSetCollisionBetweenCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_collision_between )
    {}
    std::string Execute( CParameterList* params ) override
    {
        if( Count( params ) < 3 )
            return Execute();
        // The third argument must be a number; any value but 0 means collide.
        if( !IsNumber( params, 2 ) )
            return "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) collide wasn't a boolean value";
        const std::string id1 = params->GetStr( 0 );
        const std::string id2 = params->GetStr( 1 );
        // Each lookup is charged on its own, the first before the second, so a missing first id
        // stops before the second is looked for.
        b2Body* body1 = FindBody( id1 );
        if( !body1 )
            return "Error - PhysicsSetCollisionBetween( object1, object_id2, collide ) couldn't find object with id: " + id1;
        b2Body* body2 = FindBody( id2 );
        if( !body2 )
            return "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) couldn't find object with id: " + id2;
        const bool collide = params->GetNum( 2 ) != 0;
        const CCheckCollision& apart = ceng::physics::CollisionMap();
        // The bound only stops a new pair being kept apart: turning collision back on, or
        // repeating a pair already held, never refuses.
        if( !collide && !apart.HasPair( body1, body2 ) )
        {
            const std::string refused = RefusedAtBound( "PhysicsSetCollisionBetween", apart.GetPairCount(),
                                                        max_collision_pairs, "pairs of bodies kept apart" );
            if( !refused.empty() )
                return refused;
        }
        // Both bodies' shapes are filtered anew.
        if( Level().ChargeShapes( ShapeCount( body1 ) + ShapeCount( body2 ) ) )
            PhysicsTask()->SetCollisionBetween( body1, body2, collide );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;
};

class CPhysicsRemoveAllJointsCommand : public CGameplayCommandWithArgs
{
public:
    explicit CPhysicsRemoveAllJointsCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_remove_all_joints )
    {}
    std::string Execute( CParameterList* params ) override
    {
        if( Count( params ) < 1 )
            return Execute();
        const std::string id = params->GetStr( 0 );
        b2Body* body = FindBody( id );
        if( !body )
            return "Error - PhysicsRemoveAllJoints( object_id ) couldn't find object with id: " + id;
        CPhysicsTaskImpl* impl = PhysicsTask()->GetImpl();
        // The charge is every wall pin plus the user pins when there are any: 4 wall pins and 2
        // user pins charge 6 records.
        const size_t pins = impl->GetWallPins().size() + ( impl->GetUserPins() ? impl->GetUserPins()->GetPins().size() : 0 );
        // Joints are removed only when the charge passes; either way the answer is empty.
        if( Level().ChargeRecords( pins ) )
            PhysicsTask()->RemoveAllJointsFromABody( body );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;
};

class CPhysicsRenameObjectCommand : public CGameplayCommandWithArgs
{
public:
    explicit CPhysicsRenameObjectCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_rename )
    {}
    std::string Execute( CParameterList* params ) override
    {
        // The old and the new id are both required; the new id is read from argument 1 as it
        // stands.
        if( Count( params ) < 2 )
            return Execute();
        const std::string id = params->GetStr( 0 );
        b2Body* body = FindBody( id );
        if( !body )
            return "Error - PhysicsRenameObject( object_id, object_new_id ) couldn't find an object with id: " + id;
        // The id is changed on the body's graphics bridge, which FindBody will match from then on
        // only as far as the task looks ids up there.
        GetGraphicsBridge( body )->SetId( params->GetStr( 1 ) );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;
};

class CPhysicsAddExplosionCommand : public CGameplayCommandWithArgs
{
public:
    explicit CPhysicsAddExplosionCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_add_explosion )
    {}
    std::string Execute( CParameterList* params ) override
    {
        // All four must be numbers, so the NumberOr0 calls below never fall back to 0.
        for( int i = 0; i < 4; ++i )
            if( !IsNumber( params, i ) )
                return Execute();
        if( CPhysicsTask* task = PhysicsTask() )
            Level().ChargeShapes( static_cast<size_t>( task->AddExplosion(
                CVector2<float>( NumberOr0( params, 0 ), NumberOr0( params, 1 ) ), NumberOr0( params, 2 ), NumberOr0( params, 3 ) ) ) );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;
};

class CPhysicsExplodeObjectCommand : public CGameplayCommandWithArgs
{
public:
    explicit CPhysicsExplodeObjectCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_explode_object )
    {}
    std::string Execute( CParameterList* params ) override
    {
        if( !IsString( params, 0 ) || !IsNumber( params, 1 ) || !IsNumber( params, 2 ) )
            return Execute();
        const std::string id = params->GetStr( 0 );
        b2Body* body = FindBody( id );
        if( !body )
            return "Error - PhysicsExplodeObject(), couldn't find object with id: " + id;
        // The explosion is centred on the body's centre of mass in world coordinates.
        const b2Vec2 centre = body->GetWorldCenter();
        CPhysicsTask* task = PhysicsTask();
        const size_t shapes = static_cast<size_t>(
            task->AddExplosion( CVector2<float>( centre.x, centre.y ), NumberOr0( params, 1 ), NumberOr0( params, 2 ) ) );
        // Putting the body back drops the timers and forces tied to it.
        if( Level().ChargeShapes( shapes ) &&
            Level().ChargeRecords( task->GetScriptedEvents()->GetTimedScripts().size() + task->GetImpl()->GetConstantForceCount() ) )
            task->ResetBody( body );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;
};

class CPhysicsAddConstantForceCommand : public CGameplayCommandWithArgs
{
public:
    explicit CPhysicsAddConstantForceCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_constant_force )
    {}
    std::string Execute( CParameterList* params ) override
    {
        // Three arguments are enough: the torque and the point default to 0, and is_relative to
        // true.
        if( Count( params ) < 3 )
            return Execute();
        const std::string id = StringOrEmpty( params, 0 );
        const CVector2<float> force( NumberOr0( params, 1 ), NumberOr0( params, 2 ) );
        const float torque = NumberOr0( params, 3 );
        const CVector2<float> point( NumberOr0( params, 4 ), NumberOr0( params, 5 ) );
        bool relative = true;
        if( Count( params ) >= 7 )
        {
            // is_relative is checked only when given, and must then be a number; any value but 0
            // is true.
            if( !IsNumber( params, 6 ) )
                return "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, angular_force, "
                       "apply_pos.x, apply_pos.y, is_relative ) is_relative wasn't a boolean value";
            relative = params->GetNum( 6 ) != 0;
        }
        b2Body* body = FindBody( id );
        if( !body )
            return no_body + id;
        // The bound is checked after the body is found, against the forces already on the task.
        const std::string refused = RefusedAtBound( "PhysicsAddConstantForce", PhysicsTask()->GetImpl()->GetConstantForceCount(),
                                                    max_level_constant_forces, "constant forces" );
        if( !refused.empty() )
            return refused;
        // The force is made with new and handed to the task; nothing here keeps it.
        PhysicsTask()->AddConstantForce( new CPhysicsRelativeForce( body, force, torque, point, relative ) );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;
};

class CClearEventCommand : public CGameplayCommandWithArgs
{
public:
    explicit CClearEventCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_clear_event )
    {}
    std::string Execute( CParameterList* params ) override
    {
        // Only the script name is read; any time given is ignored.
        if( !IsString( params, 0 ) )
            return Execute();
        if( CScriptedEvents* events = ScriptedEvents() )
            events->ClearScriptForEvent( params->GetStr( 0 ) );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;
};

// SetTimeout and SetTimeAt: a script and a time; a time of 0 or less runs the script now. A
// third number above 0 runs it again every that many ms for as long as the level runs (0 or
// less: once). Times are whole ms, written with digits only; a time or period that is no such
// number (a word, a fraction), or that would fall due beyond the end of the script clock,
// refuses the call with a warning. A script longer than max_timed_line_chars stops the level's
// scripts (CScriptedEvents::TakesTimedLine).
class CTimedScriptCommand : public CGameplayCommandWithArgs
{
public:
    CTimedScriptCommand( IQuilloGameplayInterface* target, const char* name, const char* usage ) :
        CGameplayCommandWithArgs( target, usage ),
        myName( name )
    {}
    std::string Execute( CParameterList* params ) override
    {
        // A script string and a time are both required.
        if( !IsString( params, 0 ) || Count( params ) < 2 )
            return Execute();
        const std::string script = params->GetStr( 0 );
        CScriptedEvents* events = ScriptedEvents();
        // The length check runs before the times are looked at; without scripted events it is
        // skipped.
        if( events && !events->TakesTimedLine( script ) )
            return "Error: " + myName + ": the script is too long; the level's scripts are stopped";
        // Names for the warning, indexed by argument; slot 0, the script, is never used.
        const char* const argument[] = { "", "time", "period" };
        // Checks the time and, when given, the period: SetTimeout( "x", 1.5 ) is refused with "the
        // time 1.5 is no whole number of milliseconds".
        for( int i = 1; i < 3 && static_cast<size_t>( i ) < Count( params ); ++i )
        {
            if( !IsNumber( params, i ) )
                return Refuse( Call( params ) + ": the " + argument[ i ] + " " + ceng::QuotedText( params->GetStr( i ), 40 ) +
                               " is no number of milliseconds (digits only: no exponent, no word); the call is refused" );
            // A fraction would be cut off without a word: a period of 0.5 would never repeat.
            const double number = params->GetNum( i );
            if( number != std::trunc( number ) )
                return Refuse( Call( params ) + ": the " + argument[ i ] + " " + NumberText( number ) +
                               " is no whole number of milliseconds; the call is refused" );
        }
        const double time = params->GetNum( 1 );
        const double every = Count( params ) > 2 ? params->GetNum( 2 ) : 0.0;
        // A period above 0 and within the clock becomes whole ms; anything else means once: 250
        // gives 250, 0 and -5 give 0.
        const unsigned int everyMs = every > 0.0 && every <= script_clock_end_ms ? static_cast<unsigned int>( every ) : 0;
        // The due time checked is now when the time is 0 or less; with a time above 0, SetTimeout
        // at script time 1000 with 500 checks 1500, and SetTimeAt with 500 checks 500.
        if( events && !CScriptedEvents::FitsOnClock( time > 0.0 ? DueMs( *events, time ) : events->GetTime(), every ) )
            return Refuse( Call( params ) + ": it would fall due beyond the end of the script clock (" +
                           std::to_string( script_clock_end_ms ) + " ms, about 49 days of play); the call is refused" );
        // The script is a level's line whoever asked: it runs where a level's lines run.
        if( !( time > 0.0 ) )
        {
            // Run on the level console, not on whichever console received the call; a repeating
            // script then falls due first everyMs from now.
            CLevelConsole::GetSingletonPtr()->Run( script );
            if( events && everyMs > 0 )
                events->StartTimeout( script, everyMs, everyMs );
        }
        else if( events )
            Queue( *events, script, static_cast<unsigned int>( time ), everyMs );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;

protected:
    // When a script queued now with timeMs (above 0) falls due on the script clock, in ms.
    virtual double DueMs( const CScriptedEvents& events, double timeMs ) const = 0;
    virtual void Queue( CScriptedEvents& events, const std::string& script, unsigned int timeMs,
                        unsigned int everyMs ) = 0;

private:
    // Warns once a level through WarnRefused and answers the same text after "Error: ".
    std::string Refuse( const std::string& why ) const
    {
        WarnRefused( why );
        return "Error: " + why;
    }
    // The call as the level wrote it, for warnings.
    std::string Call( const CParameterList* params ) const
    {
        // Rebuilds the call for the warning: SetTimeout( "x", 1.5 ), numbers printed by NumberText
        // and anything else as printable text.
        std::string call = myName + "(" + ceng::QuotedText( params->GetStr( 0 ), 60 );
        for( int i = 1; static_cast<size_t>( i ) < Count( params ); ++i )
            call += ", " + ( IsNumber( params, i ) ? NumberText( params->GetNum( i ) )
                                                   : ceng::PrintableText( params->GetStr( i ), 40 ) );
        return call + ")";
    }

    // The command's name as shown in its warnings and errors.
    std::string myName;
};

class CSetTimeoutCommand : public CTimedScriptCommand
{
public:
    explicit CSetTimeoutCommand( IQuilloGameplayInterface* target ) :
        CTimedScriptCommand( target, "SetTimeout", usage_set_timeout )
    {}

protected:
    // Relative to now: at script time 1000, a time of 500 falls due at 1500.
    double DueMs( const CScriptedEvents& events, double timeMs ) const override { return events.GetTime() + timeMs; }
    void Queue( CScriptedEvents& events, const std::string& script, unsigned int timeMs,
                unsigned int everyMs ) override
    {
        events.StartTimeout( script, timeMs, everyMs );
    }
};

class CSetTimeAtCommand : public CTimedScriptCommand
{
public:
    explicit CSetTimeAtCommand( IQuilloGameplayInterface* target ) :
        CTimedScriptCommand( target, "SetTimeAt", usage_set_time_at )
    {}

protected:
    // Absolute on the script clock: a time of 500 falls due at 500 whatever the time is now.
    double DueMs( const CScriptedEvents&, double timeMs ) const override { return timeMs; }
    void Queue( CScriptedEvents& events, const std::string& script, unsigned int timeMs,
                unsigned int everyMs ) override
    {
        events.SetTimeAt( script, timeMs, everyMs );
    }
};

class CClearTimedCommand : public CGameplayCommand
{
public:
    using CGameplayCommand::CGameplayCommand;
    std::string Execute() override
    {
        CScriptedEvents* events = ScriptedEvents();
        // Charged with the number of timed scripts held; when refused or without scripted events,
        // nothing is cleared.
        if( events && Level().ChargeRecords( events->GetTimedScripts().size() ) )
            events->ClearTimed();
        return std::string();
    }
};

class CDebugLoadShapeCommand : public CGameplayCommandWithArgs
{
public:
    explicit CDebugLoadShapeCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_load_shape )
    {}
    std::string Execute( CParameterList* params ) override
    {
        // The file name is read from argument 0 as it stands; the file is read as a "MousePath"
        // node.
        if( Count( params ) < 1 )
            return Execute();
        // An unreadable file leaves the path empty, and an empty stroke makes nothing.
        CMousePath path;
        ceng::XmlLoadFromFile( path, params->GetStr( 0 ), "MousePath" );
        if( CMouseController* controller = MouseController() )
            controller->AddShapeToPlay( &path );
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;
};

// RecordingStart( [name] ): records the play from now on, into recordings named after name
// ("solution" without one), replacing any recorder or player.
class CRecordingStartCommand : public CGameplayCommand
{
public:
    using CGameplayCommand::CGameplayCommand;
    // Without arguments this is RecordingStart with no name, so the recordings are named
    // "solution".
    std::string Execute() override { return Execute( nullptr ); }
    std::string Execute( CParameterList* params ) override
    {
        const std::string name = StringOrEmpty( params, 0 );
        if( myTarget )
            myTarget->SetPlayback( new CPlaybackRecorder( name.empty() ? "solution" : name ) );
        return std::string();
    }
};

// RecordingStop(): detaches and deletes the recorder or player.
class CRecordingStopCommand : public CGameplayCommand
{
public:
    using CGameplayCommand::CGameplayCommand;
    std::string Execute() override
    {
        if( myTarget )
            myTarget->SetPlayback( nullptr );
        return std::string();
    }
    using CGameplayCommand::Execute;
};

// RecordingPlay( filename ): replays the recording, whose level is loaded, replacing any
// recorder or player.
class CRecordingPlayCommand : public CGameplayCommandWithArgs
{
public:
    explicit CRecordingPlayCommand( IQuilloGameplayInterface* target ) :
        CGameplayCommandWithArgs( target, usage_recording_play )
    {}
    std::string Execute( CParameterList* params ) override
    {
        if( Count( params ) < 1 )
            return Execute();
        // The file is loaded before the target is checked; without a target the player is deleted
        // again.
        CPlaybackPlayer* player = new CPlaybackPlayer;
        player->LoadFromFile( params->GetStr( 0 ) );
        if( myTarget )
            myTarget->SetPlayback( player );
        else
            delete player;
        return std::string();
    }
    using CGameplayCommandWithArgs::Execute;
};

// DebugOpenRecording( [filename] ): with a file name as RecordingPlay; without one nothing
// happens and nothing is wrong.
class CDebugOpenRecordingCommand : public CRecordingPlayCommand
{
public:
    using CRecordingPlayCommand::CRecordingPlayCommand;
    // Replaces the usage answer of RecordingPlay, so no arguments gives an empty answer; with
    // arguments it behaves as RecordingPlay.
    std::string Execute() override { return std::string(); }
    using CRecordingPlayCommand::Execute;
};

} // namespace

// Holds every command by value: the addresses handed to the consoles stay valid only while this
// object lives.
class CQuilloGameplayCommandsImpl
{
public:
    explicit CQuilloGameplayCommandsImpl( IQuilloGameplayInterface* target ) :
        myTutorialStart( target ),
        myCameraLoadAnimation( target ),
        myMenuOpen( target ),
        myBackgroundAddElement( target ),
        myBackgroundHideElement( target ),
        myBackgroundShowElement( target ),
        myMousePushCursor( target ),
        myMousePopCursor( target ),
        myMovieBarsOpen( target ),
        myMovieBarsClose( target ),
        myPhysicsSetProperty( target ),
        myPhysicsSetCollisionBetween( target ),
        myPhysicsRemoveAllJoints( target ),
        myPhysicsRenameObject( target ),
        myPhysicsAddExplosion( target ),
        myPhysicsExplodeObject( target ),
        myPhysicsAddConstantForce( target ),
        myClearEvent( target ),
        myDebugLoadShape( target ),
        myDebugOpenRecording( target ),
        myRecordingStart( target ),
        myRecordingStop( target ),
        myRecordingPlay( target ),
        mySetTimeout( target ),
        mySetTimeAt( target ),
        myClearTimed( target )
    {}

    /// The commands of the gameplay console, in the order they are registered.
    std::vector<std::pair<const char*, ceng::CConsoleCommand*>> GameplayCommands()
    {
        // 25 entries; OptionsReload was built without the target and Not is the engine's own
        // command.
        return { { "TutorialStart", &myTutorialStart },
                 { "CameraLoadAnimation", &myCameraLoadAnimation },
                 { "MenuOpen", &myMenuOpen },
                 { "OptionsReload", &myOptionsReload },
                 { "BackgroundAddElement", &myBackgroundAddElement },
                 { "BackgroundHideElement", &myBackgroundHideElement },
                 { "BackgroundShowElement", &myBackgroundShowElement },
                 { "MousePushCursor", &myMousePushCursor },
                 { "MousePopCursor", &myMousePopCursor },
                 { "MovieBarsOpen", &myMovieBarsOpen },
                 { "MovieBarsClose", &myMovieBarsClose },
                 { "PhysicsSetProperty", &myPhysicsSetProperty },
                 { "PhysicsSetCollisionBetween", &myPhysicsSetCollisionBetween },
                 { "PhysicsRemoveAllJoints", &myPhysicsRemoveAllJoints },
                 { "PhysicsRenameObject", &myPhysicsRenameObject },
                 { "PhysicsAddExplosion", &myPhysicsAddExplosion },
                 { "PhysicsExplodeObject", &myPhysicsExplodeObject },
                 { "PhysicsAddConstantForce", &myPhysicsAddConstantForce },
                 { "ClearEvent", &myClearEvent },
                 { "DebugLoadShape", &myDebugLoadShape },
                 { "DebugOpenRecording", &myDebugOpenRecording },
                 { "RecordingStart", &myRecordingStart },
                 { "RecordingStop", &myRecordingStop },
                 { "RecordingPlay", &myRecordingPlay },
                 { "Not", &myNot } };
    }

    /// The commands of the application console.
    std::vector<std::pair<const char*, ceng::CConsoleCommand*>> AppCommands()
    {
        // Registered on the application console by Register and removed from it by the destructor.
        return { { "SetTimeout", &mySetTimeout }, { "SetTimeAt", &mySetTimeAt }, { "ClearTimed", &myClearTimed } };
    }

    /// The commands a level's own lines may use, on the level console: the world's commands
    /// and the timers. Not the developer's recording and shape tools, which read and write
    /// files and switch levels.
    std::vector<std::pair<const char*, ceng::CConsoleCommand*>> LevelCommands()
    {
        // Matched by address, so renaming a tool's entry in GameplayCommands does not let it
        // through.
        const std::set<ceng::CConsoleCommand*> developerTools = { &myDebugLoadShape, &myDebugOpenRecording,
                                                                  &myRecordingStart, &myRecordingStop, &myRecordingPlay };
        std::vector<std::pair<const char*, ceng::CConsoleCommand*>> commands;
        // 25 gameplay commands less the 5 tools, then the 3 timers: 23 commands in all.
        for( const auto& command : GameplayCommands() )
            if( developerTools.count( command.second ) == 0 )
                commands.push_back( command );
        for( const auto& command : AppCommands() )
            commands.push_back( command );
        return commands;
    }

    CTutorialStartCommand myTutorialStart;
    CCameraLoadAnimationCommand myCameraLoadAnimation;
    CMenuOpenCommand myMenuOpen;
    COptionsReloadCommand myOptionsReload;
    CBackgroundAddElementCommand myBackgroundAddElement;
    CBackgroundHideElementCommand myBackgroundHideElement;
    CBackgroundShowElementCommand myBackgroundShowElement;
    CMousePushCursorCommand myMousePushCursor;
    CMousePopCursorCommand myMousePopCursor;
    CMovieBarsOpenCommand myMovieBarsOpen;
    CMovieBarsCloseCommand myMovieBarsClose;
    CPhysicsSetPropertyCommand myPhysicsSetProperty;
    CPhysicsSetCollisionBetweenCommand myPhysicsSetCollisionBetween;
    CPhysicsRemoveAllJointsCommand myPhysicsRemoveAllJoints;
    CPhysicsRenameObjectCommand myPhysicsRenameObject;
    CPhysicsAddExplosionCommand myPhysicsAddExplosion;
    CPhysicsExplodeObjectCommand myPhysicsExplodeObject;
    CPhysicsAddConstantForceCommand myPhysicsAddConstantForce;
    CClearEventCommand myClearEvent;
    CDebugLoadShapeCommand myDebugLoadShape;
    CDebugOpenRecordingCommand myDebugOpenRecording;
    CRecordingStartCommand myRecordingStart;
    CRecordingStopCommand myRecordingStop;
    CRecordingPlayCommand myRecordingPlay;
    CSetTimeoutCommand mySetTimeout;
    CSetTimeAtCommand mySetTimeAt;
    CClearTimedCommand myClearTimed;
    ceng::CConsoleCmdNot myNot;
};

// Every command but OptionsReload and Not gets the same target.
CQuilloGameplayCommands::CQuilloGameplayCommands( IQuilloGameplayInterface* target ) :
    myImpl( new CQuilloGameplayCommandsImpl( target ) )
{
}

CQuilloGameplayCommands::~CQuilloGameplayCommands()
{
    // An entry is removed only while its name still maps to this instance, so a command another
    // set registered under the same name stays; the console given to Register is not cleaned here.
    ceng::CConsole* app = ceng::CApplicationFactory::GetSingletonPtr()->GetConsole();
    for( const auto& command : myImpl->AppCommands() )
        if( app->GetCCommand( command.first ) == command.second )
            app->RemoveCommand( command.first );
    CLevelConsole* level = CLevelConsole::GetSingletonPtr();
    for( const auto& command : myImpl->LevelCommands() )
        if( level->GetCCommand( command.first ) == command.second )
            level->RemoveCommand( command.first );
}

void CQuilloGameplayCommands::Register( ceng::CConsole* console )
{
    // A null console skips only the gameplay list: the application and level consoles are filled
    // either way.
    if( console )
        for( const auto& command : myImpl->GameplayCommands() )
            console->AddCommand( command.first, command.second );
    ceng::CConsole* app = ceng::CApplicationFactory::GetSingletonPtr()->GetConsole();
    for( const auto& command : myImpl->AppCommands() )
        app->AddCommand( command.first, command.second );
    CLevelConsole* level = CLevelConsole::GetSingletonPtr();
    for( const auto& command : myImpl->LevelCommands() )
        level->AddCommand( command.first, command.second );
}

void CQuilloGameplayCommands::Clear()
{
    // Pops exactly as many states as pushes outnumber pops, leaving the count at 0; the mouse
    // controller's cursor feedback is not touched.
    while( CMousePushCursorCommand::myPushCount > 0 )
    {
        --CMousePushCursorCommand::myPushCount;
        CMouseCursor::GetSingletonPtr()->PopCursorState();
    }
}

} // namespace quillo
