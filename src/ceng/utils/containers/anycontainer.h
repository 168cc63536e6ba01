#ifndef CENG_UTILS_CONTAINERS_ANYCONTAINER_H
#define CENG_UTILS_CONTAINERS_ANYCONTAINER_H

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "ceng/utils/math/color.h"
#include "ceng/utils/string/cast.h"

namespace ceng {

/// One value of type std::string, int, unsigned int, float, bool or CColor<unsigned char>
/// (or nothing), with a text form: a string as it is, numbers in decimal, a float with six
/// significant digits ("0.25", "1.23457e+06"), a bool as "1" or "0", a colour and nothing as
/// "". It carries XML attribute values and signal arguments. Copies are independent values.
class CAnyContainer
{
public:
    /// True for the types a container can hold.
    template <class T>
    static constexpr bool holds_type =
        std::is_same_v<T, std::string> || std::is_same_v<T, int> || std::is_same_v<T, unsigned int>
        || std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, CColor<unsigned char> >;

    /// An empty container: its text is "", and no type casts to a pointer from it.
    CAnyContainer() = default;
    CAnyContainer( const std::string& value ) : myValue( value ) {}
    CAnyContainer( std::string&& value ) : myValue( std::move( value ) ) {}
    /// A string; a null pointer gives the empty string.
    CAnyContainer( const char* value ) : myValue( std::string( value != nullptr ? value : "" ) ) {}
    template <class T, class = std::enable_if_t<holds_type<T> > >
    CAnyContainer( const T& value ) : myValue( value )
    {}

    /// The held value's text form.
    std::string GetValue() const;

    /// The held value's text form, also parsed into out: for numbers and bools the leading
    /// number as a string stream reads it (out is unchanged when the text does not begin with
    /// one; a bool reads only 0 and 1), for a string the whole text; a colour is not parsed.
    template <class T>
    std::string GetValue( T& out ) const
    {
        static_assert( holds_type<T>, "a container holds no such type" );
        const std::string text = GetValue();
        if constexpr( !std::is_same_v<T, CColor<unsigned char> > )
            TryCastFromString( text, out );
        return text;
    }

    template <class T>
    friend T* CAnyContainerCasto( CAnyContainer* container );
    template <class T>
    friend const T* CAnyContainerCasto( const CAnyContainer* container );

private:
    std::variant<std::monostate, std::string, int, unsigned int, float, bool, CColor<unsigned char> > myValue;
};

/// The held value when container holds exactly a T; null otherwise, or for a null container.
/// The container keeps the value.
template <class T>
T* CAnyContainerCasto( CAnyContainer* container )
{
    static_assert( CAnyContainer::holds_type<T>, "a container holds no such type" );
    return container == nullptr ? nullptr : std::get_if<T>( &container->myValue );
}

template <class T>
const T* CAnyContainerCasto( const CAnyContainer* container )
{
    static_assert( CAnyContainer::holds_type<T>, "a container holds no such type" );
    return container == nullptr ? nullptr : std::get_if<T>( &container->myValue );
}

/// The held value as a T: the value itself when it is a T, otherwise T() filled by
/// GetValue<T> from the text form. So the string "12" gives the int 12, the float 3.75 gives
/// the int 3, and text that does not parse gives T() (0, false); a colour comes only from a
/// held colour, anything else gives opaque black.
template <class T>
T CAnyContainerCast( const CAnyContainer& container )
{
    if( const T* held = CAnyContainerCasto<T>( &container ) )
        return *held;
    T value{};
    // Text (an attribute as read) is parsed where it is held, not copied first.
    const std::string* text = CAnyContainerCasto<std::string>( &container );
    if constexpr( !std::is_same_v<T, CColor<unsigned char> > )
        if( text != nullptr )
        {
            TryCastFromString( *text, value );
            return value;
        }
    container.GetValue( value );
    return value;
}

/// CAnyContainerCast<T>(container). The default is not used: callers test that the attribute
/// exists before they read it.
template <class T>
T XML_CAnyContainerCast( const CAnyContainer& container, const T& /*defaultValue*/ )
{
    return CAnyContainerCast<T>( container );
}

} // namespace ceng

#endif
