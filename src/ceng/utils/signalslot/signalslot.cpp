#include "ceng/utils/signalslot/signalslot.h"

#include <algorithm>

namespace ceng {

// One firing in progress, on the stack of the code that fires. Firings nest when a handler
// fires the same signal again; the innermost is the signal's myFiring.
struct CSignal::CFiring
{
    CFiring* myOuter = nullptr;
    // Set when the signal is destroyed by a handler: the firing must not touch it again.
    bool mySignalDestroyed = false;
    // Slots of a destroyed signal that the outermost firing deletes once its handler is
    // back, since one of them may be the slot that is running.
    std::vector<CSlot*> myOrphans;
};

//-----------------------------------------------------------------------------

CSlot::CSlot( const CSlot* source )
{
    if( source == nullptr || source->myEvent == nullptr )
        return;
    myEvent = source->myEvent->Clone();
    mySerializable = source->mySerializable;
}

CSlot::~CSlot()
{
    delete myEvent;
    myEvent = nullptr;
    if( mySignal != nullptr )
        mySignal->Forget( this );
    if( myReceiverSignals != nullptr )
        myReceiverSignals->RemoveSlot( this );
    if( myRecordedIn != nullptr && myRecordedIn != myReceiverSignals )
        myRecordedIn->RemoveSlot( this );
}

void CSlot::operator()()
{
    Invoke( nullptr, 0 );
}

void CSlot::RecordIn( CMyIncomingSignals& record )
{
    record.AddSignal( this );
    myReceiverSignals = &record;
}

void CSlot::Invoke( const CAnyContainer* args, int count )
{
    // The handler may destroy this slot: nothing here reads a member after the call.
    if( myEvent == nullptr )
        return;
    switch( count )
    {
    case 0:
        myEvent->Call();
        break;
    case 1:
        myEvent->Call( args[ 0 ] );
        break;
    case 2:
        myEvent->Call( args[ 0 ], args[ 1 ] );
        break;
    case 3:
        myEvent->Call( args[ 0 ], args[ 1 ], args[ 2 ] );
        break;
    default:
        break;
    }
}

void CSlot::ClearLinks()
{
    mySignal = nullptr;
    myRecordedIn = nullptr;
    myReceiverSignals = nullptr;
}

//-----------------------------------------------------------------------------

CSignal::~CSignal()
{
    std::vector<CSlot*> slots;
    slots.swap( mySlots );
    for( CSlot* slot : slots )
    {
        if( slot == nullptr )
            continue;
        // The receiver's record drops every slot of this signal at once.
        if( slot->myRecordedIn != nullptr )
            slot->myRecordedIn->RemoveSignal( this );
        if( slot->myReceiverSignals != nullptr && slot->myReceiverSignals != slot->myRecordedIn )
            slot->myReceiverSignals->RemoveSlot( slot );
        slot->ClearLinks();
    }
    slots.insert( slots.end(), myReleased.begin(), myReleased.end() );

    if( myFiring == nullptr )
    {
        for( CSlot* slot : slots )
            delete slot;
        return;
    }
    // Destroyed by a handler: every firing in progress stops, and the outermost one deletes
    // the slots when the running handler has returned.
    CFiring* outermost = myFiring;
    for( CFiring* firing = myFiring; firing != nullptr; firing = firing->myOuter )
    {
        firing->mySignalDestroyed = true;
        outermost = firing;
    }
    for( CSlot* slot : slots )
    {
        if( slot != nullptr )
            outermost->myOrphans.push_back( slot );
    }
}

void CSignal::Connect( CSlot* slot )
{
    if( slot == nullptr )
        return;
    slot->mySignal = this;
    mySlots.push_back( slot );
}

void CSignal::operator()()
{
    Fire( nullptr, 0 );
}

void CSignal::Fire( const CAnyContainer* args, int count )
{
    CFiring firing;
    firing.myOuter = myFiring;
    myFiring = &firing;
    // By index and with the size read again each time: a slot connected by a handler is
    // called in this firing, and a slot taken out leaves an empty entry behind.
    for( size_t i = 0; i < mySlots.size(); ++i )
    {
        CSlot* slot = mySlots[ i ];
        if( slot == nullptr )
            continue;
        slot->Invoke( args, count );
        if( firing.mySignalDestroyed )
        {
            for( CSlot* orphan : firing.myOrphans )
                delete orphan;
            return;
        }
    }
    myFiring = firing.myOuter;
    if( myFiring == nullptr )
        Tidy();
}

void CSignal::Forget( CSlot* slot )
{
    for( size_t i = 0; i < mySlots.size(); ++i )
    {
        if( mySlots[ i ] != slot )
            continue;
        if( myFiring != nullptr )
        {
            mySlots[ i ] = nullptr;
        }
        else
        {
            mySlots.erase( mySlots.begin() + static_cast<std::ptrdiff_t>( i ) );
            --i;
        }
    }
}

void CSignal::RemoveSlotByMIS( const CMyIncomingSignals* record )
{
    if( record == nullptr )
        return;
    for( size_t i = 0; i < mySlots.size(); )
    {
        CSlot* slot = mySlots[ i ];
        if( slot != nullptr && slot->myRecordedIn == record )
        {
            Release( i );
            if( myFiring != nullptr )
                ++i; // the entry stays, emptied
        }
        else
        {
            ++i;
        }
    }
}

void CSignal::Release( size_t index )
{
    CSlot* slot = mySlots[ index ];
    if( slot->myRecordedIn != nullptr )
        slot->myRecordedIn->RemoveSlot( slot );
    if( slot->myReceiverSignals != nullptr && slot->myReceiverSignals != slot->myRecordedIn )
        slot->myReceiverSignals->RemoveSlot( slot );
    slot->ClearLinks();
    if( myFiring != nullptr )
    {
        mySlots[ index ] = nullptr;
        myReleased.push_back( slot );
        return;
    }
    mySlots.erase( mySlots.begin() + static_cast<std::ptrdiff_t>( index ) );
    delete slot;
}

void CSignal::Tidy()
{
    mySlots.erase( std::remove( mySlots.begin(), mySlots.end(), nullptr ), mySlots.end() );
    std::vector<CSlot*> released;
    released.swap( myReleased );
    for( CSlot* slot : released )
        delete slot;
}

std::vector<CSlot*> CSignal::GetSlots() const
{
    std::vector<CSlot*> slots;
    for( CSlot* slot : mySlots )
    {
        if( slot != nullptr )
            slots.push_back( slot );
    }
    return slots;
}

//-----------------------------------------------------------------------------

CMyIncomingSignals::~CMyIncomingSignals()
{
    while( !mySlots.empty() )
    {
        CSlot* slot = mySlots.front();
        if( slot->mySignal != nullptr && slot->myRecordedIn == this )
        {
            // The signal releases every slot of this record at once and takes each out of
            // this list, this one included.
            slot->mySignal->RemoveSlotByMIS( this );
            if( mySlots.empty() || mySlots.front() != slot )
                continue;
        }
        // Not connected (or not in its signal's list): it stays with its owner, but must not
        // reach back into this record when it is deleted.
        mySlots.erase( mySlots.begin() );
        if( slot->myRecordedIn == this )
            slot->myRecordedIn = nullptr;
        if( slot->myReceiverSignals == this )
            slot->myReceiverSignals = nullptr;
    }
}

void CMyIncomingSignals::AddSignal( CSlot* slot )
{
    if( slot == nullptr )
        return;
    slot->myRecordedIn = this;
    mySlots.push_back( slot );
}

void CMyIncomingSignals::RemoveSignal( CSignal* signal )
{
    mySlots.erase( std::remove_if( mySlots.begin(), mySlots.end(),
                                   [ signal ]( const CSlot* slot ) { return slot->mySignal == signal; } ),
                   mySlots.end() );
}

void CMyIncomingSignals::RemoveSlot( CSlot* slot )
{
    mySlots.erase( std::remove( mySlots.begin(), mySlots.end(), slot ), mySlots.end() );
}

} // namespace ceng
