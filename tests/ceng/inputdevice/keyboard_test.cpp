/*
 * Tests how the keyboard device dispatches keys. Presses and releases sent through the event
 * bridge are queued and handed out only when the device's Update runs, with a frame's presses
 * before its releases. Handlers bound to a key and constant handlers are merged in ascending level
 * order, with the newest first among bound handlers of equal level. A handler that takes the event
 * and reports blocking ends that key's dispatch. CRecorder writes each call into a shared Log so
 * the expected vectors fix the order. The fixture deletes the singleton device after each test, so
 * every test starts with no bindings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/config/keynames.h"
#include "ceng/inputdevice/ikeyevent.h"
#include "ceng/inputdevice/keyboard.h"
#include "support/log_capture.h"

namespace {

using ceng::CKeyboard;
using ceng::CSmartPtr;
using ceng::IKeyEvent;
using ceng::ceng_keys::GetId;

typedef std::vector<std::string> Log;

// Writes "name down 32" / "name up 32" for every key it handles.
class CRecorder : public IKeyEvent
{
public:
    // By default a recorder takes only key-down events and never blocks, so up events pass it by
    // unless takesUp is set.
    CRecorder( const std::string& name, Log& log, bool blocks = false, bool takesDown = true, bool takesUp = false ) :
        myName( name ), myLog( log ), myBlocks( blocks ), myTakesDown( takesDown ), myTakesUp( takesUp )
    {}

    // Left empty, so a recorder writes to the log only through OnKeyDown and OnKeyUp.
    void Update( int ) override {}
    void OnKeyDown( int key ) override { myLog.push_back( myName + " down " + std::to_string( key ) ); }
    void OnKeyUp( int key ) override { myLog.push_back( myName + " up " + std::to_string( key ) ); }
    // These two answers decide whether the device hands this handler presses and releases at all,
    // as the up-only handler in the fourth test shows.
    bool UpdateDown() override { return myTakesDown; }
    bool UpdateUp() override { return myTakesUp; }
    bool BlockEvents() override
    {
        // Counted so a test can check that the device asks about blocking only when the handler
        // takes the event.
        ++myBlockQuestions;
        return myBlocks;
    }

    int myBlockQuestions = 0;

private:
    std::string myName;
    Log& myLog;
    bool myBlocks;
    bool myTakesDown;
    bool myTakesUp;
};

// A combination that records when it runs complete.
class CCombination : public ceng::CMultiKeyEvent
{
public:
    // Update writes to the log only when CheckKeys reports the whole combination held for the key
    // being dispatched.
    CCombination( const std::vector<int>& keys, Log& log ) : CMultiKeyEvent( keys ), myLog( log ) {}
    void Update( int key ) override
    {
        if( CheckKeys( key ) )
            myLog.push_back( "combination " + std::to_string( key ) );
    }

private:
    Log& myLog;
};

class Keyboard : public ::testing::Test
{
protected:
    // The loop in the second test shows that Device() works again after Delete, so each test gets
    // an empty device.
    ~Keyboard() override { CKeyboard::Delete(); }

    static CKeyboard& Device() { return *CKeyboard::GetSingletonPtr(); }

    // The device keeps the handler through the CSmartPtr, and no test deletes a bound handler
    // itself.
    void Bind( int key, IKeyEvent* handler, int level ) { Device().BindKey( key, CSmartPtr<IKeyEvent>( handler ), level ); }

    // Key events arrive through the bridge, as the event task sends them.
    static void Press( int key ) { ceng::CEventBridge::GetSingletonPtr()->KeyDown( key, 0 ); }
    static void Release( int key ) { ceng::CEventBridge::GetSingletonPtr()->KeyUp( key, 0 ); }

    Log myLog;
};

// Levels 10, 3, 10 give this order: the level-3 handler first, then the later of the two level-10
// handlers, then the earlier one.
TEST_F( Keyboard, HandlersRunInAscendingLevelNewestFirstAmongEquals )
{
    Bind( 32, new CRecorder( "first10", myLog ), 10 );
    Bind( 32, new CRecorder( "three", myLog ), 3 );
    Bind( 32, new CRecorder( "second10", myLog ), 10 );
    Press( 32 );
    EXPECT_TRUE( myLog.empty() ); // queued until the frame's update
    Device().Update();
    EXPECT_EQ( myLog, ( Log{ "three down 32", "second10 down 32", "first10 down 32" } ) );
}

TEST_F( Keyboard, ConstantHandlersMergeByLevelAndMayBlock )
{
    struct Case { const char* why; bool constantBlocks; int constantLevel; Log expected; };
    const Case cases[] = {
        { "between the levels", false, 5, { "three down 32", "constant down 32", "ten down 32" } },
        { "a block ends the key's dispatch", true, 5, { "three down 32", "constant down 32" } },
        { "at an equal level the constant handler comes first", false, 10, { "three down 32", "constant down 32", "ten down 32" } },
        { "above every bound handler it runs last", false, 11, { "three down 32", "ten down 32", "constant down 32" } },
        { "below every bound handler it runs first", true, 0, { "constant down 32" } },
    };
    // Each case binds fresh handlers, because Delete at the end of the previous case dropped every
    // binding.
    for( const Case& c : cases )
    {
        CRecorder constant( "constant", myLog, c.constantBlocks );
        Bind( 32, new CRecorder( "ten", myLog ), 10 );
        Bind( 32, new CRecorder( "three", myLog ), 3 );
        // Only a raw pointer is passed, so the device does not own the constant handler; that is
        // why Delete must run before the stack object goes away.
        Device().AddConstantUpdate( &constant, c.constantLevel );
        myLog.clear();
        Press( 32 );
        Device().Update();
        EXPECT_EQ( myLog, c.expected ) << c.why;
        CKeyboard::Delete(); // before the constant handler goes
    }
}

// A constant handler hears only keys that have some binding: key 97 has none, so neither its press
// nor its release is logged.
TEST_F( Keyboard, AKeyWithoutBindingReachesNobodyNotEvenConstantHandlers )
{
    CRecorder constant( "constant", myLog );
    Device().AddConstantUpdate( &constant, 5 );
    Bind( 32, new CRecorder( "space", myLog ), 10 );
    Press( 97 );
    Release( 97 );
    Device().Update();
    EXPECT_TRUE( myLog.empty() );
}

// The press skips up-only, which does not take downs, and reaches later. On release up-only takes
// the event, logs it and blocks, so later never sees the up. A single block question proves
// up-only was not asked during the press.
TEST_F( Keyboard, AHandlerThatDoesNotTakeTheEventIsNotAskedWhetherItBlocks )
{
    CRecorder* upOnly = new CRecorder( "up-only", myLog, true, false, true );
    Bind( 32, upOnly, 1 );
    Bind( 32, new CRecorder( "later", myLog, false, true, true ), 2 );
    Press( 32 );
    Release( 32 );
    Device().Update();
    EXPECT_EQ( myLog, ( Log{ "later down 32", "up-only up 32" } ) );
    EXPECT_EQ( upOnly->myBlockQuestions, 1 );
}

// The presses and releases are interleaved, yet both downs are logged before both ups.
TEST_F( Keyboard, PressesOfAFrameRunBeforeItsReleases )
{
    Bind( 32, new CRecorder( "space", myLog, false, true, true ), 10 );
    Bind( 97, new CRecorder( "a", myLog, false, true, true ), 10 );
    Press( 32 );
    Release( 32 );
    Press( 97 );
    Release( 97 );
    Device().Update();
    EXPECT_EQ( myLog, ( Log{ "space down 32", "a down 97", "space up 32", "a up 97" } ) );
    myLog.clear();
    Device().Update(); // the queues are drained
    EXPECT_TRUE( myLog.empty() );
}

// The combination is at level 10, s-later at 15 and the constant handler at 20. While the
// combination is incomplete it neither logs nor blocks. Once complete it blocks both later
// handlers. Because presses run before releases, a release sent in the same frame still counts the
// key as held.
TEST_F( Keyboard, ACombinationRunsWhenItsLastKeyGoesDownAndEndsThatKeysDispatch )
{
    const int ctrl = GetId( "left_ctrl" );
    const int s = GetId( "s" );
    CRecorder constant( "constant", myLog );
    Device().AddConstantUpdate( &constant, 20 );
    Device().BindKey( { ctrl, s }, CSmartPtr<IKeyEvent>( new CCombination( { ctrl, s }, myLog ) ), 10 );
    Bind( s, new CRecorder( "s-later", myLog ), 15 );

    Press( s );
    Device().Update();
    EXPECT_EQ( myLog, ( Log{ "s-later down 115", "constant down 115" } ) ); // alone: not complete
    Release( s );
    Device().Update();
    Press( ctrl );
    myLog.clear();
    Device().Update();
    EXPECT_EQ( myLog, Log{ "constant down 306" } ); // ctrl alone does nothing
    Press( s );
    myLog.clear();
    Device().Update();
    EXPECT_EQ( myLog, Log{ "combination 115" } ); // complete: blocks everything after it
    Press( s );
    Release( s );
    myLog.clear();
    Device().Update();
    EXPECT_EQ( myLog, Log{ "combination 115" } );
    Press( s ); // s was released last frame: down again, ctrl still held
    Release( ctrl );
    myLog.clear();
    Device().Update();
    EXPECT_EQ( myLog, Log{ "combination 115" } );
    Press( s ); // ctrl is up now
    myLog.clear();
    Device().Update();
    EXPECT_EQ( myLog, ( Log{ "s-later down 115", "constant down 115" } ) );
}

TEST_F( Keyboard, OutOfRangeKeysAreIgnored )
{
    // Captures log output so the warnings for rejected bindings can be checked.
    testsupport::CLogCapture capture;
    CRecorder constant( "constant", myLog );
    Device().AddConstantUpdate( &constant, 20 );
    Bind( 323, new CRecorder( "beyond", myLog ), 10 );
    Bind( -1, new CRecorder( "negative", myLog ), 10 );
    EXPECT_TRUE( capture.Contains( "[WARNING] Keyboard: key number 323 does not exist" ) );
    EXPECT_TRUE( capture.Contains( "[WARNING] Keyboard: key number -1 does not exist" ) );
    // Keys 322 and 0 are accepted, unlike 323 and -1 above.
    Bind( 322, new CRecorder( "undo", myLog ), 10 );
    Bind( 0, new CRecorder( "zero", myLog ), 10 );
    // A combination holding an impossible key is never complete.
    Device().BindKey( { 322, 5000 }, CSmartPtr<IKeyEvent>( new CCombination( { 322, 5000 }, myLog ) ), 1 );
    // None of these keys may reach a handler or the constant handler, and none may fail; 5000 also
    // belongs to the combination bound above.
    for( int key : { 323, 5000, -1, -100000, 2147483647 } )
    {
        Press( key );
        Release( key );
    }
    Press( 322 );
    Press( 0 );
    Device().Update();
    EXPECT_EQ( myLog, ( Log{ "undo down 322", "constant down 322", "zero down 0", "constant down 0" } ) );
}

// The test passes as long as the null handlers neither fail nor get called during the dispatch.
TEST_F( Keyboard, NullHandlersAreIgnored )
{
    Device().BindKey( 32, CSmartPtr<IKeyEvent>(), 10 );
    Device().BindKey( std::vector<int>{ 32, 33 }, CSmartPtr<IKeyEvent>(), 10 );
    Device().AddConstantUpdate( nullptr, 10 );
    Press( 32 );
    Device().Update();
    SUCCEED();
}

// Binds another handler to the key it handles, as a bound console line may do.
class CBinder : public IKeyEvent
{
public:
    explicit CBinder( Log& log ) : myLog( log ) {}
    void Update( int key ) override
    {
        myLog.push_back( "binder " + std::to_string( key ) );
        // This binds at level 0, below the binder's own level, while the device is in the middle
        // of dispatching this key.
        CKeyboard::GetSingletonPtr()->BindKey( key, CSmartPtr<IKeyEvent>( new CRecorder( "new", myLog ) ), 0 );
    }

private:
    Log& myLog;
};

// The handler bound during the first dispatch is not called in that dispatch. On the next press
// its level 0 puts it ahead of the binder at 10.
TEST_F( Keyboard, BindingDuringADispatchTakesEffectFromTheNextPress )
{
    Bind( 32, new CBinder( myLog ), 10 );
    Press( 32 );
    Device().Update();
    EXPECT_EQ( myLog, Log{ "binder 32" } );
    myLog.clear();
    Press( 32 );
    Device().Update();
    EXPECT_EQ( myLog, ( Log{ "new down 32", "binder 32" } ) );
}

TEST_F( Keyboard, ACombinationWithoutTheKeyTableIsNeverComplete )
{
    // Without SetKeyTable the combination has no key state to read, so CheckKeys fails.
    ceng::CMultiKeyEvent combination( { 32 } );
    EXPECT_FALSE( combination.CheckKeys( 0 ) );
    bool table[ CKeyboard::key_count ] = {};
    table[ 32 ] = true;
    combination.SetKeyTable( table );
    // CheckKeys reads the table rather than its argument: 32 is marked held, so the check succeeds
    // even for key 0, and the combination then reports blocking.
    EXPECT_TRUE( combination.CheckKeys( 0 ) );
    EXPECT_TRUE( combination.BlockEvents() );
}

} // namespace

// Takes a constant handler out of the device and destroys it, as its owner's end does.
class CRemover : public IKeyEvent
{
public:
    // Holds a reference to the test's pointer so it can null it after deleting the handler.
    explicit CRemover( CRecorder*& victim ) : myVictim( victim ) {}
    void Update( int ) override
    {
        // Per the test below, one call removes every registration of the handler.
        CKeyboard::GetSingletonPtr()->RemoveConstantUpdate( myVictim );
        delete myVictim;
        myVictim = nullptr;
    }

private:
    CRecorder*& myVictim;
};

// The remover at level 3 runs before the two constant registrations at 5 and 6, so the constant
// handler is never called, not even later in the same dispatch. The bound handler at 10 still
// runs.
TEST_F( Keyboard, ARemovedConstantHandlerIsNotCalledAgainEvenInTheDispatchThatRemovesIt )
{
    CRecorder* constant = new CRecorder( "constant", myLog );
    Device().AddConstantUpdate( constant, 5 );
    Device().AddConstantUpdate( constant, 6 ); // two registrations, both go
    Bind( 32, new CRecorder( "space", myLog ), 10 );
    Bind( 32, new CRemover( constant ), 3 );
    Press( 32 );
    Device().Update();
    EXPECT_EQ( constant, nullptr );
    EXPECT_EQ( myLog, ( Log{ "space down 32" } ) );
    Device().RemoveConstantUpdate( nullptr ); // unknown: ignored
    Press( 32 );
    Device().Update();
    EXPECT_EQ( myLog, ( Log{ "space down 32", "space down 32" } ) );
}
