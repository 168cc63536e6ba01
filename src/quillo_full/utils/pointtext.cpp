/*
 * Splits point text at ";" into pieces and reads each piece in one of two forms, handing the
 * results to a callback in order. Before a piece is read, its bytes are charged to the work meter
 * in fixed chunks, so an oversized text ends with refusedByMeter instead of being read whole. The
 * returned CPointTextRead also records how far the read got and whether the callback stopped it.
 */
#include "quillo_full/utils/pointtext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ceng/utils/string/cast.h"
#include "ceng/utils/work/workmeter.h"

namespace quillo {

namespace {

// A "DrawData" number keeps at most this many characters of its field.
constexpr size_t field_number_chars = 20;

const char* Find( const char* at, const char* end, char c )
{
    // memchr is bounded by end, so the text needs no terminator; a missing character yields end,
    // which callers treat as "no more".
    const void* found = std::memchr( at, c, static_cast<size_t>( end - at ) );
    return found == nullptr ? end : static_cast<const char*>( found );
}

bool IsBlank( const char* at, const char* end )
{
    for( ; at != end; ++at )
        if( *at != ' ' && ( *at < '\t' || *at > '\r' ) )
            return false;
    return true;
}

// The first two non-empty parts of [at, end) between ",": each read as a stream reads a float.
CPointPiece ReadLeadingFloats( const char* const begin, const char* end )
{
    std::string_view parts[ 2 ];
    const char* at = begin;
    int found = 0;
    while( found < 2 && at != end )
    {
        const char* const comma = Find( at, end, ',' );
        // Empty parts are skipped, so ",,3,4" reads 3 and 4.
        if( comma != at )
            parts[ found++ ] = std::string_view( at, static_cast<size_t>( comma - at ) );
        at = comma == end ? end : comma + 1;
    }
    CPointPiece piece;
    if( found < 2 )
    {
        // A piece with fewer than two parts is blank when it is only whitespace ("  \n") and
        // too_few otherwise ("5" or ",").
        piece.kind = IsBlank( begin, end ) ? CPointPiece::blank : CPointPiece::too_few;
        return piece;
    }
    float x = 0.0f;
    float y = 0.0f;
    const bool readX = ceng::ReadStreamFloat( parts[ 0 ].data(), parts[ 0 ].data() + parts[ 0 ].size(), x );
    const bool readY = ceng::ReadStreamFloat( parts[ 1 ].data(), parts[ 1 ].data() + parts[ 1 ].size(), y );
    // x and y are stored even when the read fails; the caller relies on kind to tell.
    piece.kind = readX && readY ? CPointPiece::point : CPointPiece::not_numbers;
    piece.x = x;
    piece.y = y;
    return piece;
}

// A field's number: its first field_number_chars characters as strtod reads them.
double FieldNumber( const char* at, const char* end )
{
    char number[ field_number_chars + 1 ];
    // The field is copied because strtod needs a terminator, and anything past 20 characters is
    // cut off.
    const size_t length = std::min( static_cast<size_t>( end - at ), field_number_chars );
    std::memcpy( number, at, length );
    number[ length ] = '\0';
    // With no number strtod yields 0, so a field such as "abc" still produces a point at 0.
    return std::strtod( number, nullptr );
}

// The last two fields of [at, end) between ",", empty ones too; none without a ",".
CPointPiece ReadLastTwoFields( const char* at, const char* end )
{
    CPointPiece piece;
    const char* lastComma = nullptr;
    const char* commaBefore = nullptr;
    for( const char* comma = Find( at, end, ',' ); comma != end; comma = Find( comma + 1, end, ',' ) )
    {
        commaBefore = lastComma;
        lastComma = comma;
    }
    // Without a comma the piece has too few fields. With one comma, x starts at the piece's start:
    // "5," gives x 5 and y 0, and "a,b,3,4" gives 3 and 4.
    if( lastComma == nullptr )
    {
        piece.kind = CPointPiece::too_few;
        return piece;
    }
    piece.kind = CPointPiece::point;
    piece.x = FieldNumber( commaBefore == nullptr ? at : commaBefore + 1, lastComma );
    piece.y = FieldNumber( lastComma + 1, end );
    return piece;
}

} // namespace

CPointTextRead ReadPointText( std::string_view text, EPointForm form, const std::function<bool( const CPointPiece& )>& take )
{
    CPointTextRead read;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    size_t charged = 0;
    const char* at = begin;
    while( at != end )
    {
        const char* const semicolon = Find( at, end, ';' );
        const char* const next = semicolon == end ? end : semicolon + 1;
        // The piece is paid for, with what follows it up to the next charge, before it is read.
        while( charged < static_cast<size_t>( next - begin ) )
        {
            // A chunk can reach past this piece, so charged may run ahead, and later pieces inside
            // it are not charged again.
            const size_t chunk = std::min( point_text_charge_bytes, text.size() - charged );
            if( !ceng::WorkAllows( ceng::EWork::parse_bytes, chunk ) )
            {
                read.refusedByMeter = true;
                return read;
            }
            charged += chunk;
        }
        // Set before the piece is read, and includes the ";".
        read.bytesRead = static_cast<size_t>( next - begin );
        CPointPiece piece;
        if( form == EPointForm::leading_floats )
            piece = ReadLeadingFloats( at, semicolon );
        else if( semicolon != end )
            piece = ReadLastTwoFields( at, semicolon );
        at = next;
        // In last_two_fields form only points reach take; everything else is dropped silently.
        if( form == EPointForm::last_two_fields && piece.kind != CPointPiece::point )
            continue;
        if( !take( piece ) )
        {
            // Reported only when text remains, so stopping on the final piece leaves the flag
            // false.
            read.stoppedByReader = at != end;
            return read;
        }
    }
    return read;
}

} // namespace quillo
