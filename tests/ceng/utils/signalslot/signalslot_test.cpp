/*
 * Tests the signal/slot core. A CSignal keeps its slots in connection order, and firing it with N
 * arguments calls only handlers that take N parameters, converting each argument to the
 * parameter's type. Every slot built on a receiver records itself in the receiver's
 * myIncomingSignals, and that record lets destruction on either side unlink the other: a destroyed
 * receiver's slots leave their signals, and a destroyed signal's slots leave their receivers'
 * records. CReceiver logs each call into a shared list so the order of calls can be checked, and
 * its onZero hook lets a handler connect, delete or fire again in the middle of a firing. The
 * teardown tests rely on AddressSanitizer to catch any read of freed memory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/signalslot/signalslot.h"

using ceng::CMyIncomingSignals;
using ceng::CSignal;
using ceng::CSlot;

namespace {

using Calls = std::vector<std::string>;

// A receiver that writes "<name>.<handler>(<args>)" for every call into a shared list, and
// runs an optional action inside its no-parameter handler.
class CReceiver
{
public:
    // myCalls is a reference, so the list must outlive the receiver; several receivers share one
    // list, which makes their combined call order visible.
    CReceiver( const std::string& name, Calls& calls ) : myName( name ), myCalls( calls ) {}

    void Zero()
    {
        myCalls.push_back( myName + ".Zero()" );
        // A copy: the action may destroy this receiver.
        const auto action = onZero;
        if( action )
            action();
    }
    void One( int a ) { myCalls.push_back( myName + ".One(" + std::to_string( a ) + ")" ); }
    void Two( int a, int b )
    {
        myCalls.push_back( myName + ".Two(" + std::to_string( a ) + "," + std::to_string( b ) + ")" );
    }
    void Three( int a, int b, int c )
    {
        myCalls.push_back( myName + ".Three(" + std::to_string( a ) + "," + std::to_string( b ) + "," +
                           std::to_string( c ) + ")" );
    }
    // The signal test passes an int and a string here, so both arguments must be converted to the
    // parameter types.
    void Text( std::string text, float number )
    {
        myCalls.push_back( myName + ".Text(" + text + "," + std::to_string( number ) + ")" );
    }
    void OtherZero() { myCalls.push_back( myName + ".OtherZero()" ); }

    // Runs inside Zero after the log entry; tests use it to change signals, slots or receivers
    // while a firing is under way.
    std::function<void()> onZero;
    // Slots built on this receiver record themselves here; GetSlots shows which slots still point
    // at the receiver.
    CMyIncomingSignals myIncomingSignals;

private:
    std::string myName;
    Calls& myCalls;
};

// Another receiver class with a handler of the same shape.
class COtherReceiver
{
public:
    // This handler has the same signature as CReceiver::Zero but belongs to another class, so
    // their events do not compare equal.
    void Zero() {}
    CMyIncomingSignals myIncomingSignals;
};

TEST( Signal, CallsSlotsInConnectionOrderOnEveryFiring )
{
    Calls calls;
    CReceiver a( "A", calls ), b( "B", calls ), c( "C", calls );
    CSignal signal;
    signal.Connect( new CSlot( &a, &CReceiver::Zero ) );
    signal.Connect( new CSlot( &b, &CReceiver::Zero ) );
    signal.Connect( new CSlot( &c, &CReceiver::Zero ) );

    // Each firing walks all three slots in connection order, so the six entries come as A, B, C
    // twice.
    signal();
    signal();
    EXPECT_EQ( calls, ( Calls{ "A.Zero()", "B.Zero()", "C.Zero()", "A.Zero()", "B.Zero()", "C.Zero()" } ) );
}

TEST( Signal, FiringReachesOnlyHandlersOfItsArity )
{
    struct Case { int arguments; Calls expected; };
    const Case cases[] = {
        { 0, { "R.Zero()" } },
        { 1, { "R.One(7)" } },
        { 2, { "R.Two(7,8)" } },
        { 3, { "R.Three(7,8,9)" } },
    };
    for( const Case& c : cases )
    {
        Calls calls;
        CReceiver receiver( "R", calls );
        CSignal signal;
        signal.Connect( new CSlot( &receiver, &CReceiver::Zero ) );
        signal.Connect( new CSlot( &receiver, &CReceiver::One ) );
        signal.Connect( new CSlot( &receiver, &CReceiver::Two ) );
        signal.Connect( new CSlot( &receiver, &CReceiver::Three ) );
        // The default branch covers the three-argument case.
        switch( c.arguments )
        {
        case 0: signal(); break;
        case 1: signal( 7 ); break;
        case 2: signal( 7, 8 ); break;
        default: signal( 7, 8, 9 ); break;
        }
        // Only one entry is logged per firing: the handlers of the other three arities are
        // skipped.
        EXPECT_EQ( calls, c.expected ) << c.arguments << " arguments";
    }
}

TEST( Signal, ArgumentsAreConvertedToTheHandlersParameterTypes )
{
    Calls calls;
    CReceiver receiver( "R", calls );
    CSignal signal;
    signal.Connect( new CSlot( &receiver, &CReceiver::Text ) );
    CSlot direct( &receiver, &CReceiver::Two );

    // 12 becomes the string "12" and "2.5" becomes 2.5f, which to_string prints as 2.500000; the
    // direct call turns "40" into 40 and 3.75f into 3.
    signal( 12, std::string( "2.5" ) );
    direct( std::string( "40" ), 3.75f );
    EXPECT_EQ( calls, ( Calls{ "R.Text(12,2.500000)", "R.Two(40,3)" } ) );
}

TEST( Signal, SlotConnectedByAHandlerIsCalledInTheSameFiring )
{
    Calls calls;
    CReceiver a( "A", calls ), b( "B", calls );
    CSignal signal;
    // The hook clears itself so that B is connected only once; this is allowed because Zero runs a
    // copy of the hook.
    a.onZero = [ & ]() {
        a.onZero = nullptr;
        signal.Connect( new CSlot( &b, &CReceiver::Zero ) );
    };
    signal.Connect( new CSlot( &a, &CReceiver::Zero ) );

    // B is connected during the firing and is still called in that same firing, after A.
    signal();
    EXPECT_EQ( calls, ( Calls{ "A.Zero()", "B.Zero()" } ) );
}

TEST( Signal, NullReceiverSlotTouchesNoRecordAndIsNotCalled )
{
    CSignal signal;
    CSlot* slot = new CSlot( nullptr, &CReceiver::Zero );
    // Even with a null receiver the slot has an event, which holds a null pointer.
    ASSERT_NE( slot->GetEvent(), nullptr );
    EXPECT_EQ( slot->GetEvent()->GetPointer(), nullptr );
    signal.Connect( slot );
    // The slot stays connected afterwards: skipping it does not remove it.
    signal(); // no receiver to call: nothing happens
    EXPECT_EQ( signal.GetSlots(), std::vector<CSlot*>{ slot } );
}

TEST( Signal, DestroyedReceiverLeavesTheSignal )
{
    Calls calls;
    CReceiver a( "A", calls );
    auto b = std::make_unique<CReceiver>( "B", calls );
    auto signal = std::make_unique<CSignal>();
    signal->Connect( new CSlot( &a, &CReceiver::Zero ) );
    signal->Connect( new CSlot( b.get(), &CReceiver::Zero ) );
    signal->Connect( new CSlot( b.get(), &CReceiver::One ) );
    signal->Connect( new CSlot( &a, &CReceiver::One ) );

    // Destroying b removes both of its slots from the signal, so neither its Zero nor its One is
    // called below.
    b.reset(); // both of its slots go
    ( *signal )();
    ( *signal )( 1 );
    EXPECT_EQ( calls, ( Calls{ "A.Zero()", "A.One(1)" } ) );
    EXPECT_EQ( signal->GetSlots().size(), 2u );
    // The signal's destructor removes its slots from a's record, so a's later destruction has
    // nothing left to unlink.
    signal.reset(); // must not reach the destroyed receiver
    EXPECT_TRUE( a.myIncomingSignals.GetSlots().empty() );
}

TEST( Signal, DestroyedSignalLeavesItsReceiversRecords )
{
    Calls calls;
    auto receiver = std::make_unique<CReceiver>( "R", calls );
    CSignal other;
    // Gives the receiver a slot that survives the inner scope.
    other.Connect( new CSlot( receiver.get(), &CReceiver::One ) );
    {
        CSignal signal;
        signal.Connect( new CSlot( receiver.get(), &CReceiver::Zero ) );
        signal.Connect( new CSlot( receiver.get(), &CReceiver::Two ) );
        // Three records: one slot from other and two from signal.
        EXPECT_EQ( receiver->myIncomingSignals.GetSlots().size(), 3u );
    }
    // Once signal is gone, the receiver's record holds only other's slot.
    EXPECT_EQ( receiver->myIncomingSignals.GetSlots(), other.GetSlots() );
    receiver.reset(); // must not reach the destroyed signal
    // Destroying the receiver removes its slot from other.
    EXPECT_TRUE( other.GetSlots().empty() );
}

TEST( Signal, UnconnectedSlotOutlivingItsReceiverIsDeletedSafely )
{
    Calls calls;
    auto receiver = std::make_unique<CReceiver>( "R", calls );
    auto slot = std::make_unique<CSlot>( receiver.get(), &CReceiver::Zero );
    // A slot records itself on construction, even before it is connected to any signal.
    EXPECT_EQ( receiver->myIncomingSignals.GetSlots().size(), 1u );
    // The receiver goes first while the slot still exists.
    receiver.reset();
    slot.reset(); // AddressSanitizer checks that it leaves the freed record alone
}

TEST( Signal, DeletedUnconnectedSlotLeavesItsRecord )
{
    Calls calls;
    CReceiver receiver( "R", calls );
    {
        CSlot slot( &receiver, &CReceiver::Zero );
        EXPECT_EQ( receiver.myIncomingSignals.GetSlots().size(), 1u );
    }
    // An unconnected slot removes itself from its receiver's record when it is destroyed.
    EXPECT_TRUE( receiver.myIncomingSignals.GetSlots().empty() );
}

TEST( Slot, EventsAreEqualByClassAndHandlerNotByReceiver )
{
    Calls calls;
    CReceiver a( "A", calls ), b( "B", calls );
    COtherReceiver other;
    CSlot aZero( &a, &CReceiver::Zero ), bZero( &b, &CReceiver::Zero );
    CSlot aOtherZero( &a, &CReceiver::OtherZero ), aOne( &a, &CReceiver::One );
    // prototype has a null receiver, like the prototypes the registry copies.
    CSlot otherZero( &other, &COtherReceiver::Zero ), prototype( nullptr, &CReceiver::Zero );

    // CheckEvent compares the receiver class, the handler and the signature, and ignores which
    // receiver is bound; a null event compares false.
    EXPECT_TRUE( aZero.GetEvent()->CheckEvent( bZero.GetEvent() ) );
    EXPECT_TRUE( aZero.GetEvent()->CheckEvent( prototype.GetEvent() ) );
    EXPECT_FALSE( aZero.GetEvent()->CheckEvent( aOtherZero.GetEvent() ) ) << "another handler";
    EXPECT_FALSE( aZero.GetEvent()->CheckEvent( aOne.GetEvent() ) ) << "another signature";
    EXPECT_FALSE( aZero.GetEvent()->CheckEvent( otherZero.GetEvent() ) ) << "another class";
    EXPECT_FALSE( aZero.GetEvent()->CheckEvent( nullptr ) );
    EXPECT_TRUE( aZero.GetEvent()->GetTypeInfo() == bZero.GetEvent()->GetTypeInfo() );
}

TEST( Slot, CopyCallsTheSameHandlerUntilRebound )
{
    Calls calls;
    CReceiver a( "A", calls ), b( "B", calls );
    CSlot original( &a, &CReceiver::One );
    // A copy made from a pointer has the same handler and receiver, but it is not recorded and
    // belongs to no signal.
    CSlot copy( &original );
    EXPECT_EQ( a.myIncomingSignals.GetSlots(), std::vector<CSlot*>{ &original } ) << "the copy is not recorded";
    EXPECT_EQ( copy.GetSignal(), nullptr );

    copy( 1 );
    // SetPointer rebinds only the copy; the original keeps calling a.
    copy.GetEvent()->SetPointer( &b );
    copy( 2 );
    original( 3 );
    EXPECT_EQ( calls, ( Calls{ "A.One(1)", "B.One(2)", "A.One(3)" } ) );

    // A copy of a null slot has no event, and calling it does nothing.
    CSlot empty( static_cast<const CSlot*>( nullptr ) );
    EXPECT_EQ( empty.GetEvent(), nullptr );
    empty(); // does nothing
}

// Classes whose registry records the test sets by hand.
class CLateRegistered
{
public:
    void Handler() {}
    CMyIncomingSignals myIncomingSignals;
};

TEST( Slot, SerialisableFlagIsReadWhenTheSlotIsBuilt )
{
    CLateRegistered receiver;
    // The record's myRegistered flag is still false when before is built.
    CSlot before( &receiver, &CLateRegistered::Handler );
    // This changes the class's shared record for the rest of the test run, which is why
    // CLateRegistered is used nowhere else.
    ceng::css::CSSObject<CLateRegistered>::GetSingletonPtr()->myRegistered = true;
    CSlot after( &receiver, &CLateRegistered::Handler );
    // The copy takes before's flag rather than reading the record again.
    CSlot copyOfBefore( &before );

    EXPECT_FALSE( before.IsSerializable() );
    EXPECT_TRUE( after.IsSerializable() );
    EXPECT_FALSE( copyOfBefore.IsSerializable() );
}

// Handlers that tear things down in the middle of a firing. AddressSanitizer fails these
// if the firing reads what a handler freed.
TEST( SignalTeardownDuringFiring, HandlerDestroyingItsOwnReceiver )
{
    Calls calls;
    CReceiver* a = new CReceiver( "A", calls );
    CReceiver b( "B", calls );
    CSignal signal;
    signal.Connect( new CSlot( a, &CReceiver::Zero ) );
    signal.Connect( new CSlot( a, &CReceiver::One ) );
    signal.Connect( new CSlot( &b, &CReceiver::Zero ) );
    // A deletes itself inside Zero, and that also removes its One slot; the first firing then
    // reaches only B, the second also only B, and one slot is left.
    a->onZero = [ a ]() { delete a; };

    signal();
    signal();
    EXPECT_EQ( calls, ( Calls{ "A.Zero()", "B.Zero()", "B.Zero()" } ) );
    EXPECT_EQ( signal.GetSlots().size(), 1u );
}

TEST( SignalTeardownDuringFiring, HandlerDestroyingALaterReceiver )
{
    Calls calls;
    CReceiver a( "A", calls ), c( "C", calls );
    CReceiver* b = new CReceiver( "B", calls );
    CSignal signal;
    signal.Connect( new CSlot( &a, &CReceiver::Zero ) );
    signal.Connect( new CSlot( b, &CReceiver::Zero ) );
    signal.Connect( new CSlot( &c, &CReceiver::Zero ) );
    // A deletes b before b's turn comes, so the firing skips the removed slot and goes on to C.
    a.onZero = [ & ]() {
        a.onZero = nullptr;
        delete b;
    };

    signal();
    EXPECT_EQ( calls, ( Calls{ "A.Zero()", "C.Zero()" } ) );
}

TEST( SignalTeardownDuringFiring, HandlerDestroyingTheFiringSignal )
{
    Calls calls;
    CReceiver a( "A", calls ), b( "B", calls );
    CSignal* signal = new CSignal;
    signal->Connect( new CSlot( &a, &CReceiver::Zero ) );
    signal->Connect( new CSlot( &b, &CReceiver::Zero ) );
    // Deleting the signal from A's handler ends the firing, so B is not called, and the signal's
    // destructor empties both receivers' records.
    a.onZero = [ & ]() { delete signal; };

    ( *signal )();
    EXPECT_EQ( calls, Calls{ "A.Zero()" } );
    EXPECT_TRUE( a.myIncomingSignals.GetSlots().empty() );
    EXPECT_TRUE( b.myIncomingSignals.GetSlots().empty() );
}

TEST( SignalTeardownDuringFiring, HandlerDestroyingTheSignalFromANestedFiring )
{
    Calls calls;
    CReceiver a( "A", calls ), b( "B", calls );
    CSignal* signal = new CSignal;
    signal->Connect( new CSlot( &a, &CReceiver::Zero ) );
    signal->Connect( new CSlot( &b, &CReceiver::Zero ) );
    int depth = 0;
    // The first call fires the signal again; the nested A deletes the signal, which stops both
    // firings before B is reached.
    a.onZero = [ & ]() {
        if( ++depth == 1 )
            ( *signal )();
        else
            delete signal;
    };

    ( *signal )();
    EXPECT_EQ( calls, ( Calls{ "A.Zero()", "A.Zero()" } ) );
}

TEST( SignalTeardownDuringFiring, HandlerDeletingItsOwnConnectedSlot )
{
    Calls calls;
    CReceiver a( "A", calls ), b( "B", calls );
    CSignal signal;
    CSlot* own = new CSlot( &a, &CReceiver::Zero );
    signal.Connect( own );
    signal.Connect( new CSlot( &b, &CReceiver::Zero ) );
    // A deletes its own connected slot in the middle of the firing; B is still called, and the
    // second firing reaches only B.
    a.onZero = [ & ]() {
        a.onZero = nullptr;
        delete own;
    };

    signal();
    signal();
    EXPECT_EQ( calls, ( Calls{ "A.Zero()", "B.Zero()", "B.Zero()" } ) );
    EXPECT_TRUE( a.myIncomingSignals.GetSlots().empty() );
}

TEST( SignalTeardownDuringFiring, ReceiverDestroyedInANestedFiringIsSkippedByTheOuterOne )
{
    Calls calls;
    CReceiver a( "A", calls );
    CReceiver* b = new CReceiver( "B", calls );
    CSignal signal;
    signal.Connect( new CSlot( &a, &CReceiver::Zero ) );
    signal.Connect( new CSlot( b, &CReceiver::Zero ) );
    bool nested = false;
    // The nested flag keeps the inner firing's A from firing again. The inner firing calls A and
    // then B, and B deletes itself; the outer firing then finds B's slot gone and stops after A,
    // which leaves one slot.
    a.onZero = [ & ]() {
        if( nested )
            return;
        nested = true;
        b->onZero = [ & ]() { delete b; };
        signal(); // A, then B destroys itself
    };

    signal();
    EXPECT_EQ( calls, ( Calls{ "A.Zero()", "A.Zero()", "B.Zero()" } ) );
    EXPECT_EQ( signal.GetSlots().size(), 1u );
}

TEST( IncomingSignals, CopyOfAReceiverStartsWithoutSlots )
{
    Calls calls;
    CReceiver original( "R", calls );
    CSignal signal;
    signal.Connect( new CSlot( &original, &CReceiver::Zero ) );
    {
        // A copied receiver gets an empty record, so its destruction unlinks nothing of the
        // original's.
        CReceiver copy( original );
        EXPECT_TRUE( copy.myIncomingSignals.GetSlots().empty() );
    }
    EXPECT_EQ( signal.GetSlots().size(), 1u ) << "the copy's end must not unlink the original's slot";
}

} // namespace
