#ifndef CENG_DESIGNPATTERNS_SINGLETON_H
#define CENG_DESIGNPATTERNS_SINGLETON_H

#include <memory>

namespace ceng {

/// Base of a process-wide object that is created on first use and lives until the process
/// ends: derive as `class CKernel : public CStaticSingleton<CKernel>`. Not thread-safe on the
/// first call. Deleting the object (through the pointer GetSingletonPtr() gave) ends it; the
/// next GetSingletonPtr() builds a new one.
template <class T>
class CStaticSingleton
{
public:
    /// The one object, created with T's default constructor on first use.
    static T* GetSingletonPtr()
    {
        if( myInstance == nullptr )
            myInstance = new T;
        return myInstance;
    }

    /// Clears the instance slot whichever object of T is destroyed, even one made directly.
    virtual ~CStaticSingleton() { myInstance = nullptr; }

protected:
    CStaticSingleton() = default;

private:
    static inline T* myInstance = nullptr;
};

/// The lazily created, exit-deleted object of a class T that need not derive from any
/// singleton template. The holder is a static object, so objects still alive at normal exit
/// are deleted in reverse order of their holders' static registration.
template <class T>
class CSingletonPtr
{
public:
    /// The one object, created with T's default constructor on first use.
    static T* GetSingletonPtr()
    {
        if( !myInstance )
            myInstance.reset( new T );
        return myInstance.get();
    }

    /// Deletes the object now; does nothing when none exists. The next use makes a new one.
    static void Delete() { myInstance.reset(); }

private:
    static inline std::unique_ptr<T> myInstance;
};

/// Base of a process-wide object that is created on first use and deleted at normal exit,
/// or at once by Delete(): derive as `class CKeyboard : public CSingleton<CKeyboard>`.
template <class T>
class CSingleton : public CSingletonPtr<T>
{
public:
    virtual ~CSingleton() = default;

protected:
    CSingleton() = default;
};

} // namespace ceng

#endif
