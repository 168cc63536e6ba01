#ifndef CENG_UTILS_SMARTPTR_SMARTPTR_H
#define CENG_UTILS_SMARTPTR_SMARTPTR_H

#include <functional>
#include <memory>

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/containers/maphelper.h"

namespace ceng {

/// One holder's registration: the raw pointer it holds (null allowed). Owned by exactly one
/// CSmartPtr.
template <class T>
class CSmartPtrImpl
{
public:
    explicit CSmartPtrImpl( T* pointer ) : myPointer( pointer ) {}

    T* myPointer;
};

/// The registry of every holder of a T, keyed by raw pointer, so that smart pointers made
/// independently from one raw pointer share its ownership. Not thread-safe.
template <class T>
class CSmartPtrManager : public CStaticSingleton<CSmartPtrManager<T> >
{
public:
    typedef CMapHelper<T*, CSmartPtrImpl<T>*, std::less<T*> > References;

    /// Registers record as one more holder of p (null is an ordinary key).
    void AddReference( T* p, CSmartPtrImpl<T>* record ) { myReferences.Insert( p, record ); }

    /// Unregisters record from p; when it was p's last holder and p is not null, deletes p
    /// (through T's virtual destructor where it has one).
    void RemoveReference( T* p, CSmartPtrImpl<T>* record )
    {
        static_assert( sizeof( T ) > 0, "a held type must be complete where it is released" );
        myReferences.Remove( p, record );
        // The map is settled before the delete, so T's destructor may release holders of its own.
        if( p != nullptr && !myReferences.Find( p ) )
            delete p;
    }

    /// Raw pointer -> its holders' records in registration order; read-only view for checks.
    const References& GetReferences() const { return myReferences; }

private:
    // Discarded without deleting anything if the registry itself is ever destroyed.
    References myReferences;
};

/// Shared-ownership pointer: the object is deleted when its last holder, counted across every
/// smart pointer made from the same raw pointer, is released. All holders of one object must
/// use the same T, and such an object is never deleted by hand.
template <class T>
class CSmartPtr
{
public:
    /// Empty: holds nothing and registers nothing.
    CSmartPtr() : myImpl( nullptr ) {}

    /// Becomes one more holder of p; a null p is registered under the null key.
    CSmartPtr( T* p ) : myImpl( Register( p ) ) {}

    /// A holder of its own of whatever other holds (an empty other gives a null holder).
    CSmartPtr( const CSmartPtr& other ) : myImpl( Register( other.Get() ) ) {}

    ~CSmartPtr() { Free(); }

    /// Releases this holder (deleting the object if it was the last) and leaves it empty.
    /// Harmless when already empty.
    void Free()
    {
        CSmartPtrImpl<T>* record = myImpl;
        if( record == nullptr )
            return;
        // Detached first: the object's destructor may run code that reaches this holder again.
        myImpl = nullptr;
        CSmartPtrManager<T>::GetSingletonPtr()->RemoveReference( record->myPointer, record );
        record->myPointer = nullptr;
        delete record;
    }

    /// Holds what other holds; nothing happens when both already hold the same pointer.
    CSmartPtr& operator=( const CSmartPtr& other ) { return Assign( other.Get() ); }

    /// Holds p; nothing happens when p is already held.
    CSmartPtr& operator=( T* p ) { return Assign( p ); }

    /// The held pointer, or null when empty.
    T* Get() const { return myImpl ? myImpl->myPointer : nullptr; }
    /// The held pointer, or null when empty.
    T* operator->() const { return Get(); }

private:
    static CSmartPtrImpl<T>* Register( T* p )
    {
        std::unique_ptr<CSmartPtrImpl<T> > record( new CSmartPtrImpl<T>( p ) );
        CSmartPtrManager<T>::GetSingletonPtr()->AddReference( p, record.get() );
        return record.release();
    }

    CSmartPtr& Assign( T* p )
    {
        if( Get() == p )
            return *this;
        // The new holding is registered before the old one goes: p may be owned by the old
        // object (`node = node->next`), and would die with it otherwise.
        CSmartPtrImpl<T>* record = Register( p );
        Free();
        myImpl = record;
        return *this;
    }

    CSmartPtrImpl<T>* myImpl;
};

} // namespace ceng

#endif
