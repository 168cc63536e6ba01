#ifndef CENG_UTILS_SIGNALSLOT_SIGNALSLOT_H
#define CENG_UTILS_SIGNALSLOT_SIGNALSLOT_H

#include <vector>

#include "ceng/utils/containers/anycontainer.h"
#include "ceng/utils/signalslot/cssrecord.h"
#include "ceng/utils/signalslot/genericevent.h"

namespace ceng {

class CSignal;
class CMyIncomingSignals;
class CXmlFileSys;

namespace impl {

/// Keeps T out of template argument deduction, so a slot's receiver class comes from its
/// handler alone (a prototype is built with a null receiver).
template <class T>
struct CNonDeduced
{
    typedef T type;
};

} // namespace impl

/// One connection end: an event binding a receiver to one of its member functions, the
/// receiver's record of incoming slots, and the signal it is connected to. A receiver class
/// has a member `myIncomingSignals` (CMyIncomingSignals) that the slot can reach, so that
/// destroying either end unlinks the other.
class CSlot
{
public:
    /// Binds receiver's handler (zero to three parameters). The slot is serialisable when
    /// T had registered its handlers by now; a receiver that is not null records the slot.
    template <class T, class R, class... A>
    CSlot( typename impl::CNonDeduced<T>::type* receiver, R ( T::*handler )( A... ) )
    {
        static_assert( sizeof...( A ) <= 3, "a handler takes at most three parameters" );
        myEvent = impl::MakeEvent( receiver, handler );
        mySerializable = css::CSSObject<T>::GetSingletonPtr()->myRegistered;
        if( receiver != nullptr )
            RecordIn( receiver->myIncomingSignals );
    }

    /// A slot with a copy of source's event (same handler and receiver) and its serialisable
    /// flag; a null source, or one without an event, gives a slot that does nothing. The copy
    /// is neither connected nor recorded until its user connects and records it.
    explicit CSlot( const CSlot* source );

    /// Deletes the event and unlinks the slot from its signal and its receiver's record.
    ~CSlot();

    // A slot is listed by address in its signal and its receiver's record.
    CSlot( const CSlot& ) = delete;
    CSlot& operator=( const CSlot& ) = delete;

    /// Calls the handler when it takes no parameters; otherwise does nothing.
    void operator()();
    /// Calls the handler with the arguments when it takes exactly that many parameters;
    /// each argument travels as a CAnyContainer and is converted to the parameter's type.
    template <class A1>
    void operator()( const A1& a1 )
    {
        const CAnyContainer args[] = { CAnyContainer( a1 ) };
        Invoke( args, 1 );
    }
    template <class A1, class A2>
    void operator()( const A1& a1, const A2& a2 )
    {
        const CAnyContainer args[] = { CAnyContainer( a1 ), CAnyContainer( a2 ) };
        Invoke( args, 2 );
    }
    template <class A1, class A2, class A3>
    void operator()( const A1& a1, const A2& a2, const A3& a3 )
    {
        const CAnyContainer args[] = { CAnyContainer( a1 ), CAnyContainer( a2 ), CAnyContainer( a3 ) };
        Invoke( args, 3 );
    }

    /// Records the slot in its receiver's record (record.AddSignal), so that destroying the
    /// receiver unlinks it from its signal.
    void RecordIn( CMyIncomingSignals& record );

    /// The event, or null for a slot copied from nothing.
    CGenericEventBase* GetEvent() const { return myEvent; }
    /// The signal the slot is connected to, or null.
    CSignal* GetSignal() const { return mySignal; }
    /// True when saving its signal writes this slot.
    bool IsSerializable() const { return mySerializable; }

private:
    friend class CSignal;
    friend class CMyIncomingSignals;

    // Calls the event's Call of the given arity (0 to 3).
    void Invoke( const CAnyContainer* args, int count );
    // Forgets the signal and the records without telling them.
    void ClearLinks();

    CGenericEventBase* myEvent = nullptr;
    CMyIncomingSignals* myReceiverSignals = nullptr;
    CMyIncomingSignals* myRecordedIn = nullptr;
    CSignal* mySignal = nullptr;
    bool mySerializable = false;
};

/// An ordered list of slots, called in connection order when the signal fires; arguments
/// reach each handler converted to its parameter types, and a handler of another arity
/// ignores the firing. The signal owns its slots. A handler may connect slots (they are
/// called in the same firing), and may destroy slots, receivers or the signal itself: the
/// firing then skips what is gone and never touches freed memory. Engine thread only.
class CSignal
{
public:
    CSignal() = default;
    /// Deletes every slot, after taking them out of their receivers' records.
    ~CSignal();

    // The signal owns its slots by address.
    CSignal( const CSignal& ) = delete;
    CSignal& operator=( const CSignal& ) = delete;

    /// Appends the slot and takes ownership; a null slot is ignored. Neither duplicates nor
    /// a connection elsewhere are checked.
    void Connect( CSlot* slot );

    /// Fires: calls every slot in connection order.
    void operator()();
    template <class A1>
    void operator()( const A1& a1 )
    {
        const CAnyContainer args[] = { CAnyContainer( a1 ) };
        Fire( args, 1 );
    }
    template <class A1, class A2>
    void operator()( const A1& a1, const A2& a2 )
    {
        const CAnyContainer args[] = { CAnyContainer( a1 ), CAnyContainer( a2 ) };
        Fire( args, 2 );
    }
    template <class A1, class A2, class A3>
    void operator()( const A1& a1, const A2& a2, const A3& a3 )
    {
        const CAnyContainer args[] = { CAnyContainer( a1 ), CAnyContainer( a2 ), CAnyContainer( a3 ) };
        Fire( args, 3 );
    }

    /// Takes out every slot recorded by record (its receiver is going away) and releases
    /// them: they point at that receiver and nothing else holds them. Slots met by a firing
    /// in progress are released when it ends.
    void RemoveSlotByMIS( const CMyIncomingSignals* record );

    /// The connected slots, in connection order.
    std::vector<CSlot*> GetSlots() const;

    /// Reads or writes the connections in the cursor's mode, one "Slot" element per
    /// connection with the attributes "target" (the receiver's instance id) and "function"
    /// (the handler's registered name). Writing leaves out slots that are not serialisable,
    /// whose handler is not registered or whose receiver has no id. Reading appends a slot
    /// for every element that names a live object and a registered handler, and skips the
    /// rest silently. A null cursor does nothing.
    void Serialize( CXmlFileSys* cursor );

private:
    friend class CSlot;
    struct CFiring;

    void Fire( const CAnyContainer* args, int count );
    // Takes the slot out of the list without deleting it (its entry is emptied while a
    // firing walks the list, and the list closes up when the firing ends).
    void Forget( CSlot* slot );
    // Unlinks the slot at index from everything and deletes it, or keeps it until the
    // firing in progress ends.
    void Release( size_t index );
    // After the outermost firing: closes up emptied entries and deletes released slots.
    void Tidy();

    // Null entries stand for slots taken out during a firing.
    std::vector<CSlot*> mySlots;
    std::vector<CSlot*> myReleased;
    // The innermost firing in progress, or null.
    CFiring* myFiring = nullptr;
};

/// A receiver's record of the slots that point at it: destroying the record (with its
/// receiver) unlinks every one of them from its signal. It does not own the slots.
class CMyIncomingSignals
{
public:
    CMyIncomingSignals() = default;
    /// A copy of a receiver has no incoming slots yet.
    CMyIncomingSignals( const CMyIncomingSignals& ) {}
    /// Keeps this record's own slots.
    CMyIncomingSignals& operator=( const CMyIncomingSignals& ) { return *this; }
    /// Unlinks every recorded slot from its signal (which releases it); an unconnected slot
    /// is only dropped and stays with its owner.
    ~CMyIncomingSignals();

    /// Appends the slot and notes this record in it.
    void AddSignal( CSlot* slot );
    /// Drops every recorded slot connected to signal.
    void RemoveSignal( CSignal* signal );
    /// Drops every entry of the slot.
    void RemoveSlot( CSlot* slot );

    /// The recorded slots, in recording order.
    const std::vector<CSlot*>& GetSlots() const { return mySlots; }

private:
    std::vector<CSlot*> mySlots;
};

} // namespace ceng

#endif
