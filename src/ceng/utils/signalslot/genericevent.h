#ifndef CENG_UTILS_SIGNALSLOT_GENERICEVENT_H
#define CENG_UTILS_SIGNALSLOT_GENERICEVENT_H

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "ceng/utils/containers/anycontainer.h"

namespace ceng {

/// A member function bound to a receiver object, called with its arguments packed as
/// CAnyContainer values. A slot owns one. Each concrete event answers only the Call of its
/// own arity; the others do nothing, so a handler never sees a firing with another number of
/// arguments.
class CGenericEventBase
{
public:
    virtual ~CGenericEventBase() = default;

    /// Calls a handler of no parameters; does nothing here.
    virtual void Call() {}
    /// Calls a handler of one parameter; does nothing here.
    virtual void Call( const CAnyContainer& ) {}
    /// Calls a handler of two parameters; does nothing here.
    virtual void Call( const CAnyContainer&, const CAnyContainer& ) {}
    /// Calls a handler of three parameters; does nothing here.
    virtual void Call( const CAnyContainer&, const CAnyContainer&, const CAnyContainer& ) {}

    /// The identity of the concrete event class (receiver class and handler signature).
    virtual const std::type_info& GetTypeInfo() const = 0;
    /// The receiver, untyped; null for an unbound prototype.
    virtual void* GetPointer() const = 0;
    /// Rebinds the event to another receiver, which must be of the event's receiver class.
    virtual void SetPointer( void* receiver ) = 0;
    /// True when other is of the same event class and names the same handler; the receivers
    /// are not compared. False for null.
    virtual bool CheckEvent( CGenericEventBase* other ) const = 0;
    /// A new event with the same handler and receiver, owned by the caller.
    virtual CGenericEventBase* Clone() const = 0;
};

namespace impl {

/// The value a handler parameter of type A receives from a container.
template <class A>
std::decay_t<A> EventArgument( const CAnyContainer& container )
{
    return CAnyContainerCast<std::decay_t<A> >( container );
}

/// What the four event classes share: the receiver, the handler and the five operations
/// that do not call. Derived is the concrete event class.
template <class Derived, class T, class Handler>
class CGenericEventCommon : public CGenericEventBase
{
public:
    CGenericEventCommon( Handler handler, T* receiver ) : myHandler( handler ), myReceiver( receiver ) {}

    const std::type_info& GetTypeInfo() const override { return typeid( Derived ); }
    void* GetPointer() const override { return static_cast<void*>( myReceiver ); }
    void SetPointer( void* receiver ) override { myReceiver = static_cast<T*>( receiver ); }
    bool CheckEvent( CGenericEventBase* other ) const override
    {
        const Derived* same = dynamic_cast<const Derived*>( other );
        return same != nullptr && same->myHandler == myHandler;
    }
    CGenericEventBase* Clone() const override
    {
        return new Derived( myHandler, myReceiver );
    }

protected:
    /// Calls the handler on the (non-null) receiver.
    template <class... V>
    void Invoke( V&&... values )
    {
        T* receiver = myReceiver;
        Handler handler = myHandler;
        ( receiver->*handler )( std::forward<V>( values )... );
    }

    Handler myHandler;
    T* myReceiver;
};

} // namespace impl

/// An event of a handler with no parameters.
template <class T, class R>
class CGenericEvent0 : public impl::CGenericEventCommon<CGenericEvent0<T, R>, T, R ( T::* )()>
{
public:
    using CGenericEventBase::Call;
    using impl::CGenericEventCommon<CGenericEvent0<T, R>, T, R ( T::* )()>::CGenericEventCommon;

    /// Calls the handler on the receiver (nothing for a null receiver).
    void Call() override
    {
        if( this->myReceiver != nullptr )
            this->Invoke();
    }
};

/// An event of a handler with one parameter.
template <class T, class R, class A1>
class CGenericEvent1 : public impl::CGenericEventCommon<CGenericEvent1<T, R, A1>, T, R ( T::* )( A1 )>
{
public:
    using CGenericEventBase::Call;
    using impl::CGenericEventCommon<CGenericEvent1<T, R, A1>, T, R ( T::* )( A1 )>::CGenericEventCommon;

    /// Converts the container to A1 and calls the handler (nothing for a null receiver).
    void Call( const CAnyContainer& a1 ) override
    {
        if( this->myReceiver != nullptr )
            this->Invoke( impl::EventArgument<A1>( a1 ) );
    }
};

/// An event of a handler with two parameters.
template <class T, class R, class A1, class A2>
class CGenericEvent2 :
    public impl::CGenericEventCommon<CGenericEvent2<T, R, A1, A2>, T, R ( T::* )( A1, A2 )>
{
public:
    using CGenericEventBase::Call;
    using impl::CGenericEventCommon<CGenericEvent2<T, R, A1, A2>, T, R ( T::* )( A1, A2 )>::CGenericEventCommon;

    /// Converts the containers in order and calls the handler (nothing for a null receiver).
    void Call( const CAnyContainer& a1, const CAnyContainer& a2 ) override
    {
        if( this->myReceiver == nullptr )
            return;
        // Named first: the conversions run in parameter order.
        std::decay_t<A1> first = impl::EventArgument<A1>( a1 );
        std::decay_t<A2> second = impl::EventArgument<A2>( a2 );
        this->Invoke( first, second );
    }
};

/// An event of a handler with three parameters.
template <class T, class R, class A1, class A2, class A3>
class CGenericEvent3 :
    public impl::CGenericEventCommon<CGenericEvent3<T, R, A1, A2, A3>, T, R ( T::* )( A1, A2, A3 )>
{
public:
    using CGenericEventBase::Call;
    using impl::CGenericEventCommon<CGenericEvent3<T, R, A1, A2, A3>, T,
                                    R ( T::* )( A1, A2, A3 )>::CGenericEventCommon;

    /// Converts the containers in order and calls the handler (nothing for a null receiver).
    void Call( const CAnyContainer& a1, const CAnyContainer& a2, const CAnyContainer& a3 ) override
    {
        if( this->myReceiver == nullptr )
            return;
        std::decay_t<A1> first = impl::EventArgument<A1>( a1 );
        std::decay_t<A2> second = impl::EventArgument<A2>( a2 );
        std::decay_t<A3> third = impl::EventArgument<A3>( a3 );
        this->Invoke( first, second, third );
    }
};

namespace impl {

/// A new event of the handler's arity (zero to three parameters), owned by the caller.
template <class T, class R>
CGenericEventBase* MakeEvent( T* receiver, R ( T::*handler )() )
{
    return new CGenericEvent0<T, R>( handler, receiver );
}

template <class T, class R, class A1>
CGenericEventBase* MakeEvent( T* receiver, R ( T::*handler )( A1 ) )
{
    return new CGenericEvent1<T, R, A1>( handler, receiver );
}

template <class T, class R, class A1, class A2>
CGenericEventBase* MakeEvent( T* receiver, R ( T::*handler )( A1, A2 ) )
{
    return new CGenericEvent2<T, R, A1, A2>( handler, receiver );
}

template <class T, class R, class A1, class A2, class A3>
CGenericEventBase* MakeEvent( T* receiver, R ( T::*handler )( A1, A2, A3 ) )
{
    return new CGenericEvent3<T, R, A1, A2, A3>( handler, receiver );
}

} // namespace impl
} // namespace ceng

#endif
