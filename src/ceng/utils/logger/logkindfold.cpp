#include "ceng/utils/logger/logkindfold.h"

#include <algorithm>
#include <cstring>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/bytelanes.h"

namespace ceng {

namespace {

// The bytes of word that are marks of a kind (a quote, a "#", a digit), as LanesBelow marks.
uint64_t MarkLanes( uint64_t word )
{
    // The quote and "#" are 0x22 and 0x23: both, and only they, below 2 once 0x22 is taken away.
    return LanesBelow( word ^ ( byte_lanes_ones * '"' ), 2 ) | LanesBelow( word ^ ( byte_lanes_ones * '0' ), 10 );
}

bool IsMark( char c )
{
    return c == '"' || c == '#' || ( c >= '0' && c <= '9' );
}

} // namespace

uint64_t LogLineKind( const std::string& line )
{
    // A digest of the line as its kind reads: a quoted value and a run of digits each count as
    // one mark, whatever they hold, and a "#" as the same mark. Between the marks, each run of
    // other bytes is taken eight bytes at a time, then its last few (fewer than eight) at once
    // with their count: so equal kinds are read alike wherever their runs stand.
    uint64_t digest = 14695981039346656037ull;
    const auto mix = [&digest]( uint64_t value ) {
        digest = ( digest ^ value ) * 1099511628211ull;
        digest ^= digest >> 29;
    };
    const char* text = line.data();
    const size_t size = line.size();
    for( size_t i = 0; i < size; )
    {
        const char c = text[ i ];
        if( c == '"' )
        {
            const void* close = std::memchr( text + i + 1, '"', size - i - 1 );
            i = close == nullptr ? size : static_cast<size_t>( static_cast<const char*>( close ) - text ) + 1;
            mix( '"' );
            continue;
        }
        if( IsMark( c ) )
        {
            ++i;
            while( c != '#' && i < size && text[ i ] >= '0' && text[ i ] <= '9' )
                ++i;
            mix( '#' );
            continue;
        }
        for( ;; )
        {
            size_t plain = 0;
            uint64_t last = 0;
            if( i + 8 <= size )
            {
                const uint64_t word = ByteLanes( text + i );
                const uint64_t marks = MarkLanes( word );
                if( marks == 0 )
                {
                    mix( word );
                    i += 8;
                    continue;
                }
                plain = LanesBeforeFirst( marks );
                last = word & ( ( uint64_t( 1 ) << ( 8 * plain ) ) - 1 );
            }
            else
            {
                while( i + plain < size && !IsMark( text[ i + plain ] ) )
                    ++plain;
                std::memcpy( &last, text + i, plain );
            }
            if( plain > 0 )
            {
                mix( last | ( static_cast<uint64_t>( plain ) << 56 ) );
                i += plain;
            }
            break;
        }
    }
    return digest;
}

bool CLogKindFold::Admit( const std::string& line )
{
    if( line.rfind( warning_prefix, 0 ) != 0 && line.rfind( error_prefix, 0 ) != 0 )
        return true;
    const uint64_t digest = LogLineKind( line );
    const auto known = myKindIndex.find( digest );
    if( known == myKindIndex.end() )
    {
        if( myKinds.size() >= max_kinds )
        {
            ++myOtherKinds;
            return false;
        }
        myKindIndex.emplace( digest, myKinds.size() );
        myKinds.emplace_back();
        myKinds.back().shown.push_back( line );
        myKinds.back().count = 1;
        return true;
    }
    CKind& kind = myKinds[ known->second ];
    ++kind.count;
    kind.varied = kind.varied || line != kind.shown.front();
    if( kind.shown.size() >= lines_shown_per_kind || std::find( kind.shown.begin(), kind.shown.end(), line ) != kind.shown.end() )
        return false;
    kind.shown.push_back( line );
    return true;
}

std::vector<std::string> CLogKindFold::TakeSummary()
{
    std::vector<std::string> told;
    for( const CKind& kind : myKinds )
    {
        const std::string first = kind.shown.front().substr( 0, kind.shown.front().size() - 1 );
        if( !kind.varied && kind.count > 1 )
            told.push_back( first + " (" + std::to_string( kind.count ) + " times)\n" );
        else if( kind.varied && kind.count > kind.shown.size() )
            told.push_back( first + " (and " + std::to_string( kind.count - kind.shown.size() ) + " more like this)\n" );
    }
    if( myOtherKinds > 0 )
        told.push_back( std::string( warning_prefix ) + " " + std::to_string( myOtherKinds ) +
                        " more warnings and errors were not written: " + std::to_string( max_kinds ) +
                        " kinds of them at most are told apart.\n" );
    myKinds.clear();
    myKindIndex.clear();
    myOtherKinds = 0;
    return told;
}

} // namespace ceng
