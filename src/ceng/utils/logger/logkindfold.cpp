#include "ceng/utils/logger/logkindfold.h"

#include <algorithm>

#include "ceng/utils/logger/logger.h"

namespace ceng {

uint64_t LogLineKind( const std::string& line )
{
    // FNV-1a over the line as its kind reads: a quoted value and a run of digits each count
    // as one mark, whatever they hold.
    uint64_t digest = 14695981039346656037ull;
    const auto mix = [&digest]( unsigned char byte ) {
        digest ^= byte;
        digest *= 1099511628211ull;
    };
    const size_t size = line.size();
    for( size_t i = 0; i < size; )
    {
        const char c = line[ i ];
        if( c == '"' )
        {
            const size_t close = line.find( '"', i + 1 );
            i = close == std::string::npos ? size : close + 1;
            mix( '"' );
        }
        else if( c >= '0' && c <= '9' )
        {
            while( i < size && line[ i ] >= '0' && line[ i ] <= '9' )
                ++i;
            mix( '#' );
        }
        else
        {
            mix( static_cast<unsigned char>( c ) );
            ++i;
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
