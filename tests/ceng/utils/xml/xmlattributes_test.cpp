#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ceng/utils/xml/xmlattributes.h"

namespace {

using CPairs = std::vector<std::pair<std::string, std::string> >;

CPairs Listed( const ceng::CXmlAttributes& attributes )
{
    CPairs listed;
    for( size_t i = 0; i < attributes.Size(); ++i )
        listed.emplace_back( attributes[ i ].name, attributes[ i ].value );
    return listed;
}

// Names "n00" to "n19" backwards, "n07" twice: past the count put in order one by one.
CPairs LongList()
{
    CPairs added;
    for( int i = 19; i >= 0; --i )
        added.emplace_back( "n" + std::string( i < 10 ? "0" : "" ) + std::to_string( i ), std::to_string( i ) );
    added.emplace_back( "n07", "again" );
    return added;
}

CPairs LongListOrdered()
{
    CPairs ordered;
    for( int i = 0; i < 20; ++i )
        ordered.emplace_back( "n" + std::string( i < 10 ? "0" : "" ) + std::to_string( i ), std::to_string( i ) );
    return ordered;
}

} // namespace

// What the map the reader once handed on gave: each name once, its first value, by byte order.
TEST( XmlAttributes, OrderedByNameEachNameWithItsFirstValue )
{
    struct Case { const char* why; CPairs added; CPairs ordered; };
    const Case cases[] = {
        { "none", {}, {} },
        { "one", { { "x", "1" } }, { { "x", "1" } } },
        { "by bytes, upper case first", { { "b", "1" }, { "B", "2" }, { "a", "3" } },
          { { "B", "2" }, { "a", "3" }, { "b", "1" } } },
        { "a repeated name keeps its first value", { { "x", "1" }, { "y", "2" }, { "x", "3" }, { "x", "4" } },
          { { "x", "1" }, { "y", "2" } } },
        { "names sharing a first byte", { { "x10", "a" }, { "x1", "b" }, { "x", "c" }, { "x1", "d" } },
          { { "x", "c" }, { "x1", "b" }, { "x10", "a" } } },
        { "a long list", LongList(), LongListOrdered() },
    };
    ceng::CXmlAttributes attributes;
    for( const Case& c : cases )
    {
        // One list refilled for every case, as the reader refills its own, values taken out.
        attributes.Clear();
        for( const auto& attribute : c.added )
            attributes.Add( attribute.first, attribute.second );
        attributes.Order();
        EXPECT_EQ( Listed( attributes ), c.ordered ) << c.why;
        for( size_t i = 0; i < attributes.Size(); ++i )
            std::string taken = std::move( attributes[ i ].value );
    }
}
