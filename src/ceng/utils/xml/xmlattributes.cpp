#include "ceng/utils/xml/xmlattributes.h"

#include <algorithm>
#include <utility>

#include "ceng/utils/string/string_utils.h"

namespace ceng {

namespace {

// Whether name a comes before name b in byte order; names that differ in their first byte, as
// most of one tag's do, are told apart there.
bool NameBefore( const std::string& a, const std::string& b )
{
    if( !a.empty() && !b.empty() && a[ 0 ] != b[ 0 ] )
        return static_cast<unsigned char>( a[ 0 ] ) < static_cast<unsigned char>( b[ 0 ] );
    return a < b;
}

} // namespace

CXmlAttributes::CXmlAttributes() : myAddedCount( 0 ) {}

void CXmlAttributes::Clear()
{
    myAddedCount = 0;
    myOrder.clear();
}

void CXmlAttributes::Add( std::string_view name, std::string_view value )
{
    if( myAddedCount == myAdded.size() )
        myAdded.emplace_back();
    CXmlAttribute& attribute = myAdded[ myAddedCount ];
    AssignText( attribute.name, name );
    AssignText( attribute.value, value );
    myOrder.push_back( static_cast<uint32_t>( myAddedCount ) );
    ++myAddedCount;
}

void CXmlAttributes::Order()
{
    // By name; of the attributes of one name the first added comes first, and is the one kept.
    // A tag's few are put in place one by one, stable without a sort's own buffer; a long list
    // is sorted.
    const auto before = [ this ]( uint32_t a, uint32_t b ) { return NameBefore( myAdded[ a ].name, myAdded[ b ].name ); };
    if( myOrder.size() <= max_placed_one_by_one )
    {
        for( size_t i = 1; i < myOrder.size(); ++i )
            for( size_t j = i; j > 0 && before( myOrder[ j ], myOrder[ j - 1 ] ); --j )
                std::swap( myOrder[ j ], myOrder[ j - 1 ] );
    }
    else
        std::stable_sort( myOrder.begin(), myOrder.end(), before );
    const auto sameName = [ this ]( uint32_t a, uint32_t b ) {
        return !NameBefore( myAdded[ a ].name, myAdded[ b ].name ) && !NameBefore( myAdded[ b ].name, myAdded[ a ].name );
    };
    myOrder.erase( std::unique( myOrder.begin(), myOrder.end(), sameName ), myOrder.end() );
}

} // namespace ceng
