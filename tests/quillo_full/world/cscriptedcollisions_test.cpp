/*
 * Tests the collision listeners a level puts on physics bodies. The scripted kind holds
 * OnCollision entries, and each entry runs a script when an impact passes its limit test and its
 * time out has run out. The cannon kind queues an explosion beside its body. Each test builds a
 * static slab with a removable box resting on it, reads a listener from XML, attaches it to the
 * slab's graphics bridge, steps the physics task and compares the calls its Probe command records.
 * Further tests cover writing back to XML, warnings for bad or excess entries, and the per-step
 * bound on a level's console calls.
 */
#include "quillo_full/world/cscriptedcollisions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/ccannoncollision.h"
#include "quillo_full/world/clevelwork.h"
#include "support/log_capture.h"

using ceng::math::CVector2;
using quillo::CCannonCollision;
using quillo::CScriptedCollisions;
using quillo::ICollisionListener;
using Calls = std::vector<std::string>;

namespace {

// A static slab (id "slab") with a removable box resting on it, and a listener on the slab.
class CollisionListeners : public scripttest::ScriptFixture
{
protected:
    CollisionListeners()
    {
        // A fifth argument of 0 gives a static body, as the static removable box below shows. The
        // id "removeable" is what makes the box the kind of body that entries react to by default.
        slab = AddBox( 0.0f, 5.5f, 5.0f, 0.5f, 0.0f, "slab" );
        box = AddBox( 0.0f, 4.5f, 0.5f, 0.5f, 1.0f, "removeable" );
    }

    // Gives the slab a scripted listener read from the entries' XML.
    CScriptedCollisions* ListenOnSlab( const std::string& entries )
    {
        // The entries are wrapped in a scripted CollisionListener element, so callers pass only
        // the OnCollision children. The slab's bridge then gets the listener and the slab as its
        // body, so contacts on the slab reach it.
        CScriptedCollisions* listener = new CScriptedCollisions;
        ceng::XmlLoadFromMemory( *listener, "<CollisionListener type=\"scripted\">" + entries + "</CollisionListener>",
                                 "CollisionListener" );
        quillo::GetGraphicsBridge( slab )->SetCollisionListener( listener );
        quillo::GetGraphicsBridge( slab )->SetBody( slab );
        return listener;
    }

    static std::string Entry( const std::string& attributes, const std::string& script )
    {
        // With no attributes the tag stays bare. Otherwise they follow a space:
        // Entry("time_out=\"5\"", "Probe(x)") gives <OnCollision
        // time_out="5"><ExecuteScript>Probe(x)</ExecuteScript></OnCollision>.
        const std::string open = attributes.empty() ? "<OnCollision>" : "<OnCollision " + attributes + ">";
        return open + "<ExecuteScript>" + script + "</ExecuteScript></OnCollision>";
    }

    b2Body* slab;
    b2Body* box;
};

// Returns the debug lines of the global Direct3D singleton, where the collision debug switch draws
// its boxes.
ceng::impl::CDirect3DDebugLines& DebugLines()
{
    return ceng::impl::CGlobalD3D::GetSingletonPtr()->myDebugLines;
}

} // namespace

TEST( CollisionListenerFactory, MakesTheTwoKindsByName )
{
    // Each known name must give a listener whose GetType reports that same name.
    for( const char* type : { "scripted", "cannon" } )
    {
        std::unique_ptr<ICollisionListener> listener( ICollisionListener::CreateNew( type ) );
        ASSERT_NE( listener, nullptr ) << type;
        EXPECT_EQ( listener->GetType(), type );
    }
    // Names match exactly: the empty name, a capitalised "Scripted" and an unknown name all give
    // null.
    for( const char* type : { "", "Scripted", "rocket" } )
        EXPECT_EQ( ICollisionListener::CreateNew( type ), nullptr ) << type;
}

TEST_F( CollisionListeners, EntriesTestTheImpactByTheirLimitType )
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int limitType;
        float min;
        float max;
        float impact;
        bool fires;
        const char* why;
    };
    // Limit type 0 always passes, 1 needs min <= impact <= max, 2 needs impact < min, and 3 needs
    // impact > max. Any other type never passes. A NaN bound or impact fails the range test,
    // because every comparison with NaN is false.
    const Case cases[] = {
        { 0, 0.0f, 0.0f, 99.0f, true, "always" },
        { 1, 1.0f, 2.0f, 1.0f, true, "inside includes min" },
        { 1, 1.0f, 2.0f, 2.0f, true, "inside includes max" },
        { 1, 1.0f, 2.0f, 2.5f, false, "above the range" },
        { 1, nan, 2.0f, 1.5f, false, "NaN min" },
        { 1, 1.0f, 2.0f, nan, false, "NaN impact" },
        { 2, 0.5f, 0.0f, 0.0f, true, "below min: resting bodies" },
        { 2, 0.5f, 0.0f, 0.5f, false, "below is strict" },
        { 3, 0.0f, 20.0f, 20.5f, true, "above max" },
        { 3, 0.0f, 20.0f, 20.0f, false, "above is strict" },
        { 4, 0.0f, 0.0f, 1.0f, false, "no such type" },
        { -1, 0.0f, 0.0f, 1.0f, false, "no such type" },
    };
    for( const Case& c : cases )
    {
        CScriptedCollisions::CScriptHelper entry;
        entry.limitType = c.limitType;
        entry.minImpact = c.min;
        entry.maxImpact = c.max;
        // The box is a removable dynamic body and the entry has its default time out, so only the
        // limit test decides.
        EXPECT_EQ( entry.CheckForImpact( box, c.impact, CVector2<float>() ), c.fires ) << c.why;
    }
}

TEST_F( CollisionListeners, EntriesFireOnlyForRemovableBodiesAndRestForTheirTimeOut )
{
    // By default only dynamic bodies with the removable id pass: the level body, the static
    // removable body and a null body all fail.
    b2Body* levelBody = AddBox( 8.0f, 0.0f, 0.5f, 0.5f, 1.0f, "level_rock" );
    b2Body* staticRemovable = AddBox( -8.0f, 0.0f, 0.5f, 0.5f, 0.0f, "removeable" );
    CScriptedCollisions::CScriptHelper entry;
    EXPECT_TRUE( entry.CheckForImpact( box, 0.0f, CVector2<float>() ) );
    EXPECT_FALSE( entry.CheckForImpact( levelBody, 0.0f, CVector2<float>() ) );
    EXPECT_FALSE( entry.CheckForImpact( staticRemovable, 0.0f, CVector2<float>() ) );
    EXPECT_FALSE( entry.CheckForImpact( nullptr, 0.0f, CVector2<float>() ) );
    // Clearing onlyWithRemoveableBodies lets the level body through.
    entry.onlyWithRemoveableBodies = false;
    EXPECT_TRUE( entry.CheckForImpact( levelBody, 0.0f, CVector2<float>() ) );

    const unsigned int now = ceng::CGlobalAppTimer::GetSingletonPtr()->GetTime();
    entry.timeOutMs = 1000;
    // The rest is now minus lastFiredMs compared with timeOutMs: 999 ms elapsed rests, and exactly
    // 1000 passes.
    entry.lastFiredMs = now - 999;
    EXPECT_FALSE( entry.CheckForImpact( box, 0.0f, CVector2<float>() ) );
    entry.lastFiredMs = now - 1000;
    EXPECT_TRUE( entry.CheckForImpact( box, 0.0f, CVector2<float>() ) );
}

TEST_F( CollisionListeners, ReadingTakesNumbersOrScriptVariablesAsLimitsAndWritesItBack )
{
    // The first entry mixes a number and a script variable name as limits. The unknown <Ignored/>
    // child is skipped, and the bare third entry shows the defaults.
    CScriptedCollisions* listener = ListenOnSlab(
        Entry( "limit_type=\"1\" min_impact=\"2.5\" max_impact=\"rocketImpactThreshold\" time_out=\"300\"", "Probe(a)" ) +
        "<Ignored/>" + Entry( "limit_type=\"3\" max_impact=\"unknown_name\"", "Probe(b)" ) +
        "<OnCollision/>" );
    const std::vector<CScriptedCollisions::CScriptHelper> entries( listener->GetScripts().begin(),
                                                                    listener->GetScripts().end() );
    ASSERT_EQ( entries.size(), 3u );
    EXPECT_EQ( entries[ 0 ].limitType, 1 );
    EXPECT_FLOAT_EQ( entries[ 0 ].minImpact, 2.5f );
    // A variable name is read as the gameplay option's value, while its text is kept for writing
    // back.
    EXPECT_FLOAT_EQ( entries[ 0 ].maxImpact, quillo::CGlobalOptions::GetSingletonPtr()->gameplay->rocketImpactThreshold );
    EXPECT_EQ( entries[ 0 ].maxImpactText, "rocketImpactThreshold" );
    EXPECT_EQ( entries[ 0 ].timeOutMs, 300u );
    EXPECT_EQ( entries[ 0 ].script, "Probe(a)" );
    EXPECT_EQ( entries[ 1 ].limitType, 3 );
    EXPECT_FLOAT_EQ( entries[ 1 ].maxImpact, 0.0f ) << "an unknown variable is 0";
    EXPECT_EQ( entries[ 2 ].limitType, 0 );
    // A missing limit reads as the text "0", with limit type 0, only removable bodies and an empty
    // script.
    EXPECT_EQ( entries[ 2 ].minImpactText, "0" );
    EXPECT_TRUE( entries[ 2 ].onlyWithRemoveableBodies );
    EXPECT_EQ( entries[ 2 ].script, "" );

    // Writing uses the kept texts, so the variable name and the time out come back as written
    // rather than as resolved numbers.
    std::unique_ptr<ceng::CXmlNode> node( ceng::XmlSaveToMemory( *listener, "CollisionListener" ) );
    EXPECT_EQ( node->GetAttributeValue( "type" ).GetValue(), "scripted" );
    ASSERT_EQ( node->GetChildCount(), 3 );
    EXPECT_EQ( node->GetChild( 0 )->GetAttributeValue( "max_impact" ).GetValue(), "rocketImpactThreshold" );
    EXPECT_EQ( node->GetChild( 0 )->GetAttributeValue( "time_out" ).GetValue(), "300" );

    // Reading again replaces the entries rather than adding to them.
    ceng::XmlLoadFromMemory( *listener, node.get(), "CollisionListener" );
    EXPECT_EQ( listener->GetScripts().size(), 3u );
}

TEST_F( CollisionListeners, TheUniqueIdFillsTheScriptsAgainAndAgain )
{
    // The [UID][/UID] pair marks where SetUniqueId writes the id.
    CScriptedCollisions* listener = ListenOnSlab( Entry( "", "Probe(door_[UID][/UID])" ) );
    ASSERT_EQ( listener->GetScripts().size(), 1u );
    EXPECT_EQ( listener->GetScripts().front().script, "Probe(door_[UID][/UID])" );
    listener->SetUniqueId( 12 );
    EXPECT_EQ( listener->GetScripts().front().script, "Probe(door_[UID]12[/UID])" );
    // A second id replaces the first between the markers rather than adding to it, so the script
    // can be filled again any number of times.
    listener->SetUniqueId( 7 );
    EXPECT_EQ( listener->GetScripts().front().script, "Probe(door_[UID]7[/UID])" );
}

TEST_F( CollisionListeners, WithATimeOutOf1000MsAListenerFiresAtMostOnceASecond )
{
    ListenOnSlab( Entry( "time_out=\"1000\"", "Probe(hit)" ) );
    // 150 steps make 2.55 s, so a step is 17 ms. The entry fires near 0, 1000 and 2000 ms, three
    // times in all.
    for( int step = 0; step < 150; ++step ) // 2.55 s of contact
        Step();
    ASSERT_EQ( probe.calls.size(), 3u );
    for( size_t i = 1; i < probe.appTimesMs.size(); ++i )
    {
        // This is the unsigned gap between the app times of two calls. A gap below 1017 ms means
        // the entry fired within one step of its time out ending.
        const unsigned int gap = probe.appTimesMs[ i ] - probe.appTimesMs[ i - 1 ];
        EXPECT_GE( gap, 1000u );
        EXPECT_LT( gap, 1000u + 17u ) << "it fires again at the first step allowed";
    }
}

TEST_F( CollisionListeners, ACollisionScriptReachesOnlyTheLevelsCommands )
{
    scripttest::CProbeCommand reached;
    // quit goes on the application's console. A collision script runs on the level's console, so
    // its call must not reach this command.
    AppConsole()->AddCommand( "quit", &reached );
    ListenOnSlab( Entry( "time_out=\"1000\"", "quit(); Probe(hit)" ) );
    testsupport::CLogCapture log;
    for( int step = 0; step < 10; ++step )
        Step();
    EXPECT_FALSE( probe.calls.empty() ) << "the level's own command ran";
    EXPECT_TRUE( reached.calls.empty() );
    // The refused command still lets the rest of the line run, and it leaves a warning that names
    // the command.
    EXPECT_TRUE( log.Contains( "[WARNING] A level's script asked for the command \"quit\"" ) );
    // The command is taken off the shared console so the local probe does not outlive this test.
    AppConsole()->RemoveCommand( "quit" );
}

TEST_F( CollisionListeners, WithoutATimeOutRestingBodiesFireEveryStep )
{
    // With no time_out the entry never rests. Limit type 2 with min 0.5 passes for the near-zero
    // impact of a resting box.
    ListenOnSlab( Entry( "limit_type=\"2\" min_impact=\"0.5\"", "Probe(rest)" ) );
    for( int step = 0; step < 60; ++step )
        Step();
    // The 60 steps let the box settle onto the slab before counting.
    const size_t early = probe.calls.size();
    ASSERT_GT( early, 0u );
    // 10 steps, with the entry firing at two contact points in each, add 20 calls.
    for( int step = 0; step < 10; ++step )
        Step();
    // Both contact points of the resting box fire.
    EXPECT_EQ( probe.calls.size(), early + 20u );
}

TEST_F( CollisionListeners, TheBallAndLevelBodiesNeverFireAScriptedEntry )
{
    // The removable box goes away, leaving only the ball and a level-owned crate to touch the
    // slab. Neither is a removable body, so the default entry never fires.
    task.GetImpl()->ReleaseBody( box, false );
    task.AddTheBall( CVector2<float>( 2.0f, 4.0f ), false );
    AddBox( -2.0f, 4.5f, 0.5f, 0.5f, 1.0f, "level_crate" );
    ListenOnSlab( Entry( "", "Probe(hit)" ) );
    for( int step = 0; step < 60; ++step )
        Step();
    EXPECT_TRUE( probe.calls.empty() );
}

TEST_F( CollisionListeners, TimedScriptsOfACollisionScriptBelongToTheListenersBody )
{
    // The script starts a 500 ms timer. The 5000 ms time out keeps the entry from firing again
    // while the loop waits.
    ListenOnSlab( Entry( "time_out=\"5000\"", "SetTimeout(\"Probe(later)\", 500)" ) );
    // Steps until the first timer is queued, for at most 20 steps.
    for( int step = 0; step < 20 && Events().GetTimedScripts().empty(); ++step )
        Step();
    ASSERT_EQ( Events().GetTimedScripts().size(), 1u );
    // A timer started from a collision script belongs to the listener's body.
    EXPECT_EQ( Events().GetTimedScripts().begin()->second.body, slab );
    // The static body slot set while the script runs is null again afterwards, so timers started
    // later belong to the level.
    EXPECT_EQ( quillo::CScriptedEvents::myTimeoutPhysicsBody, nullptr );

    // This level timer has no body. Releasing the slab must drop only the slab's timer and leave
    // this one queued.
    Events().StartTimeout( "Probe(level)", 500 );
    task.GetImpl()->ReleaseBody( slab, false );
    ASSERT_EQ( Events().GetTimedScripts().size(), 1u );
    EXPECT_EQ( Events().GetTimedScripts().begin()->second.script, "Probe(level)" );
}

TEST_F( CollisionListeners, ScriptsMayReleaseBodiesOrClearTheLevelInsideTheContactWalk )
{
    // Commands that throw away the listener's own body, or the whole world, while it runs.
    class CRemoveCommand : public ceng::CConsoleCommand
    {
    public:
        explicit CRemoveCommand( quillo::CPhysicsTask& task ) : myTask( task ) {}
        // The bare form, RemoveForTest without parentheses, lands here and removes the slab by id
        // while its own listener is running.
        std::string Execute() override
        {
            myTask.GetImpl()->RemoveBodiesWithId( "slab", true );
            return std::string();
        }
        // RemoveForTest() with parentheses lands in this overload and clears the whole task, world
        // included, as the body count of 0 below shows.
        std::string Execute( ceng::CParameterList* ) override
        {
            myTask.Clear();
            return std::string();
        }

    private:
        quillo::CPhysicsTask& myTask;
    } remove( task );
    LevelConsole()->AddCommand( "RemoveForTest", &remove );

    // Two entries: the second still runs after the first took its body away.
    ListenOnSlab( Entry( "", "Probe(first); RemoveForTest" ) + Entry( "", "Probe(second)" ) );
    // Steps until the first entry fires, for at most 40 steps.
    for( int step = 0; step < 40 && probe.calls.empty(); ++step )
        Step();
    EXPECT_EQ( probe.calls, ( Calls{ "first", "second" } ) );
    // The slab is gone, yet the second entry still ran in the same contact walk.
    EXPECT_EQ( task.GetObjectWithId( "slab" ), nullptr );
    // A further step with the slab gone adds no calls.
    Step();
    EXPECT_EQ( probe.calls.size(), 2u );

    // A new slab with the same id replaces the removed one so a second listener can be attached.
    slab = AddBox( 0.0f, 5.5f, 5.0f, 0.5f, 0.0f, "slab" );
    ListenOnSlab( Entry( "", "RemoveForTest(); Probe(cleared)" ) + Entry( "", "Probe(after)" ) );
    for( int step = 0; step < 60 && probe.calls.size() < 3; ++step )
        Step();
    // The listener outlives the clear, but the box it met is no removable body any more.
    EXPECT_EQ( probe.calls, ( Calls{ "first", "second", "cleared" } ) );
    // The clear left no bodies in the world.
    EXPECT_EQ( task.GetImpl()->GetWorld()->GetBodyCount(), 0 );
    // One more step must run without trouble in the empty world.
    Step();
    LevelConsole()->RemoveCommand( "RemoveForTest" );
}

TEST_F( CollisionListeners, WithTheDebugSwitchContactsDrawBoxesEvenWithoutListeners )
{
    bool& boxes = quillo::CGlobalOptions::GetSingletonPtr()->debug->physicsShowCollisions;
    // Rendering more frames than a line is shown for lets any earlier lines expire, so the check
    // starts from empty.
    for( int frame = 0; frame <= ceng::impl::CDirect3DDebugLines::frames_shown + 1; ++frame )
        DebugLines().RenderTo( nullptr );
    for( int step = 0; step < 30; ++step )
        Step();
    // With the switch off, 30 steps of contact draw nothing.
    EXPECT_TRUE( DebugLines().IsEmpty() );
    boxes = true;
    Step();
    // The switch is turned off again at once because the options are global and shared with the
    // other tests.
    boxes = false;
    EXPECT_FALSE( DebugLines().IsEmpty() );
}

TEST_F( CollisionListeners, ACannonQueuesAnExplosionBesideItsBodyAndRests )
{
    // The XML gives the explosion's offset from the body, then its radius, its force and its delay
    // in ms.
    CCannonCollision* cannon = new CCannonCollision;
    ceng::XmlLoadFromMemory( *cannon,
                             "<CollisionListener type=\"cannon\"><RelativePosition x=\"0.5\" y=\"-1.25\"/>"
                             "<ExplosionRadius>3</ExplosionRadius><ExplosionForce>0.000125</ExplosionForce>"
                             "<ExplosionTime>250</ExplosionTime></CollisionListener>",
                             "CollisionListener" );
    quillo::GetGraphicsBridge( slab )->SetCollisionListener( cannon );
    quillo::GetGraphicsBridge( slab )->SetBody( slab );

    std::vector<unsigned int> shotsMs;
    for( int step = 0; step < 200; ++step )
    {
        // A shot shows up as a timer added during a step, so the loop compares the queue size
        // before and after each step.
        const size_t queued = Events().GetTimedScripts().size();
        Step();
        if( Events().GetTimedScripts().size() > queued )
        {
            shotsMs.push_back( clock.Now() );
            // The position is the body's position plus the offset, (0 + 0.5, 5.5 - 1.25) = (0.5,
            // 4.25). The radius and force are passed on as read.
            EXPECT_EQ( Events().GetTimedScripts().rbegin()->second.script, "Game::PhysicsAddExplosion(0.5, 4.25, 3, 0.000125)" );
            // The explosion waits ExplosionTime, 250 ms, past the event clock's current time.
            EXPECT_EQ( Events().GetTimedScripts().rbegin()->second.time, Events().GetTime() + 250u );
        }
    }
    ASSERT_GE( shotsMs.size(), 2u );
    for( size_t i = 1; i < shotsMs.size(); ++i )
        EXPECT_GT( shotsMs[ i ] - shotsMs[ i - 1 ], 1250u );

    std::unique_ptr<ceng::CXmlNode> node( ceng::XmlSaveToMemory( *cannon, "CollisionListener" ) );
    EXPECT_EQ( node->GetAttributeValue( "type" ).GetValue(), "cannon" );
    // Writing gives back four children in the order read, with RelativePosition first and
    // ExplosionTime, holding 250, last.
    ASSERT_EQ( node->GetChildCount(), 4 );
    EXPECT_EQ( node->GetChild( 0 )->GetName(), "RelativePosition" );
    EXPECT_EQ( node->GetChild( 3 )->GetContent(), "250" );
}

TEST_F( CollisionListeners, ACannonWithoutABodyOrWithNoDelayFiresAtMostEvery1001Ms )
{
    CCannonCollision cannon;
    // With no body set, OnCollision does nothing and lastFiredMs stays 0.
    cannon.OnCollision( box, 10.0f, CVector2<float>() );
    EXPECT_EQ( cannon.lastFiredMs, 0u ) << "no body";

    cannon.SetBody( box );
    // Exactly 1000 ms have passed since the last shot. The cannon needs more than that, so it
    // rests.
    const unsigned int before = ceng::CGlobalAppTimer::GetSingletonPtr()->GetTime() - 1000;
    cannon.lastFiredMs = before;
    // Unlike a scripted entry, the cannon takes a null other body and an impact of 0, so only its
    // rest holds it back here.
    cannon.OnCollision( nullptr, 0.0f, CVector2<float>() );
    EXPECT_EQ( cannon.lastFiredMs, before ) << "1000 ms is not enough";
    // One more ms makes 1001, so it fires and lastFiredMs moves to the current time, before +
    // 1001.
    clock.Advance( 1 );
    cannon.OnCollision( nullptr, 0.0f, CVector2<float>() );
    EXPECT_EQ( cannon.lastFiredMs, before + 1001 );
    // A delay of 0 runs the explosion at once: nothing waits in the queue.
    EXPECT_TRUE( Events().GetTimedScripts().empty() );
}

// A time_out is whole ms on the script clock, as a timer's time is: anything else leaves its
// entry out with a warning, and the listener keeps its other entries.
TEST_F( CollisionListeners, AnEntryWhoseTimeOutIsNoWholeNumberOfMsIsLeftOutWithAWarning )
{
    const struct
    {
        const char* timeOut;
        // The ms taken; -1 when the entry is left out.
        long long ms;
    } cases[] = {
        { "0", 0 },     { "300", 300 },  { "4294967295", 4294967295LL }, { "20.0", 20 },
        { "nan", -1 },  { "inf", -1 },   { "-5", -1 },                   { "1.5", -1 },
        { "1e99", -1 }, { "4294967296", -1 }, { "soon", -1 },            { "", -1 },
        { "12ms", -1 },
    };
    // Only a finite whole number from 0 to 4294967295 is taken, so "20.0" reads as 20. The
    // fraction, the overflowing and negative values, nan, inf, words, the empty text and a
    // trailing unit are all refused.
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        // Each case pairs the timed entry with a plain one, to show that a refused entry is
        // dropped alone.
        CScriptedCollisions* listener =
            ListenOnSlab( Entry( std::string( "time_out=\"" ) + c.timeOut + "\"", "Probe(timed)" ) + Entry( "", "Probe(kept)" ) );
        const auto& entries = listener->GetScripts();
        if( c.ms < 0 )
        {
            ASSERT_EQ( entries.size(), 1u ) << c.timeOut;
            EXPECT_EQ( entries.front().script, "Probe(kept)" ) << c.timeOut;
            ASSERT_EQ( log.lines.size(), 1u ) << c.timeOut;
            // Exactly one warning is expected, quoting the text as given and the script that was
            // left out.
            EXPECT_EQ( log.lines[ 0 ], std::string( "[WARNING] Level: a collision script's time_out \"" ) + c.timeOut +
                                           "\" is no whole number of milliseconds from 0 to 4294967295; the script "
                                           "\"Probe(timed)\" is left out.\n" );
        }
        else
        {
            ASSERT_EQ( entries.size(), 2u ) << c.timeOut;
            EXPECT_EQ( entries.front().timeOutMs, static_cast<unsigned int>( c.ms ) ) << c.timeOut;
            EXPECT_TRUE( log.lines.empty() ) << c.timeOut;
        }
    }
}

// Read in a level's load, a listener's warnings name the level's file, quoted as every log line
// quotes a file: a bad time out, and entries past the bound.
TEST_F( CollisionListeners, AListenerReadInALevelsLoadNamesTheLevelsFileInItsWarnings )
{
    quillo::CLevelWork& work = *quillo::CLevelWork::GetSingletonPtr();
    // The owner's file name contains quotes. The warnings show each one as \x22 inside the quoted
    // name.
    work.SetOwner( quillo::LevelOwner( "levels/say \"cave\".xml" ) );
    std::string entries = Entry( "time_out=\"soon\"", "Probe(timed)" );
    // One bad entry plus max_listener_entries + 1 plain ones make 66 entries when the bound is 64,
    // as the expected text says.
    for( size_t i = 0; i <= quillo::max_listener_entries; ++i )
        entries += Entry( "", "Probe(kept)" );
    testsupport::CLogCapture log;
    ListenOnSlab( entries );
    // The owner goes back to empty so later warnings carry no file name.
    work.SetOwner( quillo::LevelOwner( "" ) );
    // The count warning comes before the time out warning, even though the bad entry is first in
    // the file.
    ASSERT_EQ( log.lines.size(), 2u );
    EXPECT_EQ( log.lines[ 0 ], "[WARNING] Level \"levels/say \\x22cave\\x22.xml\", a collision listener: 66 \"OnCollision\" "
                               "entries, more than the 64 read; the rest are left out.\n" );
    EXPECT_EQ( log.lines[ 1 ], "[WARNING] Level \"levels/say \\x22cave\\x22.xml\": a collision script's time_out \"soon\" is no "
                               "whole number of milliseconds from 0 to 4294967295; the script \"Probe(timed)\" is left "
                               "out.\n" );
}

// Each entry fires at a contact when its impact test passes; a listener of them all fires them
// in file order at each contact point. The box resting on the slab meets it at two points, each
// with an impact of about 0.
TEST_F( CollisionListeners, EntriesFireInFileOrderWhereTheirImpactTestPasses )
{
    const struct
    {
        const char* attributes;
        bool fires;
        const char* why;
    } cases[] = {
        { "limit_type=\"0\"", true, "always" },
        { "limit_type=\"2\" min_impact=\"0.5\"", true, "below min" },
        { "limit_type=\"2\" min_impact=\"0\"", false, "below is strict" },
        { "limit_type=\"1\" min_impact=\"0\" max_impact=\"0.5\"", true, "inside" },
        { "limit_type=\"1\" min_impact=\"1\" max_impact=\"2\"", false, "inside a range above" },
        { "limit_type=\"1\" min_impact=\"-2\" max_impact=\"-1\"", false, "inside a range below" },
        { "limit_type=\"1\" min_impact=\"0.5\" max_impact=\"0\"", false, "an empty range" },
        { "limit_type=\"3\" max_impact=\"-1\"", true, "above max" },
        { "limit_type=\"3\" max_impact=\"rocketImpactThreshold\"", false, "above a script variable" },
        { "limit_type=\"7\"", false, "no such type" },
        { "limit_type=\"2\" min_impact=\"0.25\"", true, "below a second min" },
        { "limit_type=\"0\" time_out=\"0\"", true, "a time out of 0 rests never" },
    };
    std::string all;
    // all gathers every case into one listener. atAPoint lists, in file order, the names that fire
    // at one contact point.
    Calls atAPoint;
    for( size_t i = 0; i < std::size( cases ); ++i )
    {
        const std::string name = "e" + std::to_string( i );
        all += Entry( cases[ i ].attributes, "Probe(" + name + ")" );
        if( cases[ i ].fires )
            atAPoint.push_back( name );

        // Each case first runs alone: a new listener on the slab, 60 steps for the box to settle,
        // then one counted step. A firing entry runs there once per contact point, so twice.
        CScriptedCollisions* listener = ListenOnSlab( Entry( cases[ i ].attributes, "Probe(" + name + ")" ) );
        ASSERT_EQ( listener->GetScripts().size(), 1u );
        for( int step = 0; step < 60; ++step )
            Step();
        probe.calls.clear();
        Step();
        EXPECT_EQ( probe.calls, cases[ i ].fires ? ( Calls{ name, name } ) : Calls{} ) << cases[ i ].why;
    }
    // All cases in one listener: one step runs the firing names in file order at the first point,
    // then again at the second.
    ListenOnSlab( all );
    probe.calls.clear();
    Step();
    Calls inStep = atAPoint;
    inStep.insert( inStep.end(), atAPoint.begin(), atAPoint.end() );
    EXPECT_EQ( probe.calls, inStep );
}

// A listener's entries cost the step what looking at them costs: every entry a contact looks at
// counts as a record (32 a call), whether it fires or rests; those whose test cannot pass, and
// all of them for a body that is not removable, are not looked at.
TEST_F( CollisionListeners, EntriesLookedAtCostTheStepAsRecords )
{
    std::string resting;
    // With a time out of 1000000 ms these entries fire once and then rest. They still pass their
    // limit test, so they are still looked at.
    for( size_t i = 0; i < quillo::max_listener_entries; ++i )
        resting += "<OnCollision time_out=\"1000000\"/>";
    // The limit type 3 entry with max 20 cannot pass at an impact near 0, so it is never looked at
    // and never fires.
    ListenOnSlab( resting + Entry( "limit_type=\"3\" max_impact=\"20\"", "Probe(hard)" ) );
    for( int step = 0; step < 60; ++step )
        Step();
    Step();
    // Two contact points each look at max_listener_entries entries. The step is charged those
    // records at records_per_call a call, e.g. 128 / 32 = 4 for a bound of 64.
    const size_t looked = 2 * quillo::max_listener_entries;
    EXPECT_EQ( quillo::CLevelConsole::GetSingletonPtr()->GetStepCalls(), looked / quillo::records_per_call );
    EXPECT_TRUE( probe.calls.empty() );

    // The same contact with a body of the level's own: none is looked at.
    task.GetImpl()->ReleaseBody( box, false );
    // A level crate takes the box's place. A body that is not removable skips every entry, so the
    // step costs nothing.
    AddBox( 0.0f, 4.5f, 0.5f, 0.5f, 1.0f, "level_crate" );
    for( int step = 0; step < 60; ++step )
        Step();
    EXPECT_EQ( quillo::CLevelConsole::GetSingletonPtr()->GetStepCalls(), 0u );
}

TEST_F( CollisionListeners, AListenerReadsAtMostItsBoundOfEntriesWithOneWarning )
{
    std::string entries;
    // Three entries past the bound: the warning counts all of them, but only the first
    // max_listener_entries are kept.
    const size_t count = quillo::max_listener_entries + 3;
    for( size_t i = 0; i < count; ++i )
        entries += Entry( "", "Probe(e" + std::to_string( i ) + ")" );
    testsupport::CLogCapture log;
    CScriptedCollisions* listener = ListenOnSlab( entries );
    ASSERT_EQ( listener->GetScripts().size(), quillo::max_listener_entries );
    EXPECT_EQ( listener->GetScripts().back().script, "Probe(e" + std::to_string( quillo::max_listener_entries - 1 ) + ")" );
    ASSERT_EQ( log.lines.size(), 1u );
    // With no level owner set, the warning reads "Level," with no file name.
    EXPECT_EQ( log.lines[ 0 ], "[WARNING] Level, a collision listener: " + std::to_string( count ) +
                                   " \"OnCollision\" entries, more than the " +
                                   std::to_string( quillo::max_listener_entries ) + " read; the rest are left out.\n" );

    for( int step = 0; step < 60 && probe.calls.empty(); ++step )
        Step();
    // The first step with contact runs every kept entry at both contact points, ending with the
    // last kept one.
    ASSERT_EQ( probe.calls.size(), 2 * quillo::max_listener_entries );
    EXPECT_EQ( probe.calls.back(), "e" + std::to_string( quillo::max_listener_entries - 1 ) );
}

// Once a step's calls pass their bound the level's lines stop, and a listener with them: the
// entries after the one that passed it, and every entry in later steps, neither fire nor cost
// the step anything.
TEST_F( CollisionListeners, NoEntryFiresOnceTheStepsCallsHaveStoppedTheLevelsLines )
{
    // Spends the step's calls, as a line past the bound does.
    class CSpendCommand : public ceng::CConsoleCommand
    {
    public:
        std::string Execute() override
        {
            // Charging a whole step's bound at once stops the level's lines for the rest of the
            // step.
            quillo::CLevelConsole::GetSingletonPtr()->ChargeCalls( quillo::max_script_calls_per_step );
            return std::string();
        }
        std::string Execute( ceng::CParameterList* ) override { return Execute(); }
    } spend;
    LevelConsole()->AddCommand( "SpendForTest", &spend );
    const std::string longLine = "Probe(second)" + std::string( 1000, ' ' );
    testsupport::CLogCapture log;
    CScriptedCollisions* listener = ListenOnSlab( Entry( "", "Probe(first); SpendForTest()" ) + Entry( "", longLine ) );
    for( int step = 0; step < 60 && probe.calls.empty(); ++step )
        Step();
    // Only the first entry's Probe ran, because SpendForTest stopped the lines before the second
    // entry.
    EXPECT_EQ( probe.calls, Calls{ "first" } );
    ASSERT_TRUE( quillo::CLevelConsole::GetSingletonPtr()->HasStopped() );
    // The first entry records when it fired. The second never fired, so its lastFiredMs stays 0.
    const unsigned int firstFiredMs = listener->GetScripts()[ 0 ].lastFiredMs;
    EXPECT_NE( firstFiredMs, 0u );
    EXPECT_EQ( listener->GetScripts()[ 1 ].lastFiredMs, 0u ) << "the entry after the bound did not fire";

    // While the lines are stopped, later steps charge no calls and fire nothing.
    for( int step = 0; step < 10; ++step )
    {
        Step();
        EXPECT_EQ( quillo::CLevelConsole::GetSingletonPtr()->GetStepCalls(), 0u ) << step;
    }
    EXPECT_EQ( probe.calls.size(), 1u );
    EXPECT_EQ( listener->GetScripts()[ 0 ].lastFiredMs, firstFiredMs );
    EXPECT_EQ( listener->GetScripts()[ 1 ].lastFiredMs, 0u );
    // The stop leaves a warning about console calls in one step.
    EXPECT_TRUE( log.Contains( "console calls in one step" ) );
    LevelConsole()->RemoveCommand( "SpendForTest" );
}
