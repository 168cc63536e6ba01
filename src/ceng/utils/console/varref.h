#ifndef CENG_UTILS_CONSOLE_VARREF_H
#define CENG_UTILS_CONSOLE_VARREF_H

#include <string>
#include <typeinfo>

#include "ceng/utils/string/cast.h"

namespace ceng {

/// The text face of a named value: the console keeps one per console variable, so that
/// "name = value" sets the value and "name" reads it. Text goes through CastToString /
/// TryCastFromString (bools as 0 and 1, floats with six significant digits).
class CVarRefBase
{
public:
    virtual ~CVarRefBase() = default;

    /// Parses text into the value; text that does not parse, or a read-only reference,
    /// leaves it unchanged without a message.
    virtual void SetValue( const std::string& text ) = 0;
    /// The value as text.
    virtual std::string GetValue() const = 0;
    /// The name given at construction.
    virtual std::string GetName() const = 0;
    /// typeid( T ).name() of the referenced type.
    virtual std::string GetType() const = 0;
    /// True when SetValue does nothing.
    virtual bool GetConst() const = 0;
};

/// Binds a field that the owner keeps alive for as long as the reference lives.
template <class T>
class CVarRef : public CVarRefBase
{
public:
    CVarRef( const std::string& name, T& field )
        : myTarget( field ), myName( name ), myType( typeid( T ).name() ), myConst( false )
    {
    }

    /// Reads a T from the front of text ("12abc" gives 12; "abc" keeps the field).
    void SetValue( const std::string& text ) override
    {
        if( myConst )
            return;
        TryCastFromString( text, myTarget );
    }

    std::string GetValue() const override { return CastToString( myTarget ); }
    std::string GetName() const override { return myName; }
    std::string GetType() const override { return myType; }
    bool GetConst() const override { return myConst; }

private:
    T& myTarget;
    std::string myName;
    std::string myType;
    bool myConst;
};

/// A read-only view of a value that the owner keeps alive; it always shows the value's
/// current state.
template <class T>
class CVarRefConst : public CVarRefBase
{
public:
    CVarRefConst( const std::string& name, const T& value )
        : myTarget( value ), myName( name ), myType( typeid( T ).name() ), myConst( true )
    {
    }

    /// Does nothing.
    void SetValue( const std::string& ) override {}
    std::string GetValue() const override { return CastToString( myTarget ); }
    std::string GetName() const override { return myName; }
    std::string GetType() const override { return myType; }
    bool GetConst() const override { return myConst; }

private:
    const T& myTarget;
    std::string myName;
    std::string myType;
    bool myConst;
};

/// A variable that owns its value, empty at first: the console makes one (T = std::string)
/// for an assignment to a name it does not know yet.
template <class T>
class CVarRefEmpty : public CVarRefBase
{
public:
    CVarRefEmpty( const std::string& name, bool readOnly )
        : myValue(), myName( name ), myType( typeid( T ).name() ), myConst( readOnly )
    {
    }

    /// Unless read-only, the value becomes the text (for a string the whole text, blanks
    /// included).
    void SetValue( const std::string& text ) override
    {
        if( myConst )
            return;
        TryCastFromString( text, myValue );
    }

    std::string GetValue() const override { return CastToString( myValue ); }
    std::string GetName() const override { return myName; }
    std::string GetType() const override { return myType; }
    bool GetConst() const override { return myConst; }

private:
    T myValue;
    std::string myName;
    std::string myType;
    bool myConst;
};

/// A read-only reference to a value that has no text form (a colour): it reads as "".
template <class T>
class CVarRefDummy : public CVarRefBase
{
public:
    CVarRefDummy( const std::string& name, const T& value )
        : myTarget( value ), myName( name ), myType( typeid( T ).name() ), myConst( true )
    {
    }

    /// Does nothing.
    void SetValue( const std::string& ) override {}
    /// Always "".
    std::string GetValue() const override { return std::string(); }
    std::string GetName() const override { return myName; }
    std::string GetType() const override { return myType; }
    bool GetConst() const override { return myConst; }

private:
    const T& myTarget;
    std::string myName;
    std::string myType;
    bool myConst;
};

/// Makes the read-only reference that suits a type: N = 1 a CVarRefConst<T> for types with a
/// text form, N = 0 a CVarRefDummy<T> for those without.
template <int N>
struct CVarReferenceConstConstructorHelper;

template <>
struct CVarReferenceConstConstructorHelper<1>
{
    /// A new CVarRefConst<T> on value, owned by the caller.
    template <class T>
    static CVarRefBase* CreateNew( const std::string& name, const T& value )
    {
        return new CVarRefConst<T>( name, value );
    }
};

template <>
struct CVarReferenceConstConstructorHelper<0>
{
    /// A new CVarRefDummy<T> on value, owned by the caller.
    template <class T>
    static CVarRefBase* CreateNew( const std::string& name, const T& value )
    {
        return new CVarRefDummy<T>( name, value );
    }
};

} // namespace ceng

#endif
