#include "ceng/utils/containers/anycontainer.h"

namespace ceng {

namespace {

struct CTextForm
{
    std::string operator()( std::monostate ) const { return std::string(); }
    std::string operator()( const CColor<unsigned char>& ) const { return std::string(); }
    // Floats are written as doubles, which a default stream gives six significant digits.
    std::string operator()( float value ) const { return CastToString( static_cast<double>( value ) ); }
    template <class T>
    std::string operator()( const T& value ) const
    {
        return CastToString( value );
    }
};

} // namespace

std::string CAnyContainer::GetValue() const
{
    return std::visit( CTextForm(), myValue );
}

} // namespace ceng
