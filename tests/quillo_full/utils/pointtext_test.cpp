#include "quillo_full/utils/pointtext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "support/fake_work_meter.h"

namespace {

using quillo::CPointPiece;
using quillo::EPointForm;
using quillo::ReadPointText;

// What a read gave: each piece handed over, as text, so that a difference names itself.
std::vector<std::string> Pieces( const std::string& text, EPointForm form )
{
    std::vector<std::string> pieces;
    ReadPointText( text, form, [ &pieces ]( const CPointPiece& piece ) {
        pieces.push_back( std::to_string( piece.kind ) + ":" + ceng::CastToString( piece.x ) + "," +
                          ceng::CastToString( piece.y ) );
        return true;
    } );
    return pieces;
}

// The readers as they were before the one-pass read, each a string per piece and per number:
// what the one pass must give on every text.
std::vector<std::string> OldLeadingFloats( const std::string& text )
{
    std::vector<std::string> pieces;
    for( const std::string& piece : ceng::Split( ";", text ) )
    {
        const std::vector<std::string> parts = ceng::Split( ",", piece );
        if( parts.size() < 2 )
        {
            const bool blank = piece.find_first_not_of( " \t\n\v\f\r" ) == std::string::npos;
            pieces.push_back( std::to_string( blank ? CPointPiece::blank : CPointPiece::too_few ) + ":0,0" );
            continue;
        }
        float x = 0.0f;
        float y = 0.0f;
        const bool read = ceng::TryCastFromString( parts[ 0 ], x ) & ceng::TryCastFromString( parts[ 1 ], y );
        pieces.push_back( std::to_string( read ? CPointPiece::point : CPointPiece::not_numbers ) + ":" +
                          ceng::CastToString( static_cast<double>( x ) ) + "," +
                          ceng::CastToString( static_cast<double>( y ) ) );
    }
    return pieces;
}

std::vector<std::string> OldLastTwoFields( const std::string& text )
{
    std::vector<std::string> pieces;
    std::string number;
    bool haveX = false;
    double x = 0.0;
    for( char c : text )
    {
        if( c == ',' )
        {
            x = std::strtod( number.c_str(), nullptr );
            haveX = true;
            number.clear();
        }
        else if( c == ';' )
        {
            const double y = std::strtod( number.c_str(), nullptr );
            if( haveX )
                pieces.push_back( std::to_string( CPointPiece::point ) + ":" + ceng::CastToString( x ) + "," +
                                  ceng::CastToString( y ) );
            haveX = false;
            number.clear();
        }
        else if( number.size() < 20 )
        {
            number += c;
        }
    }
    return pieces;
}

// Empty pieces between ";" are blank to the one pass and dropped by the old split: both are
// skipped silently by every reader, so they are left out of the comparison.
std::vector<std::string> WithoutBlanks( std::vector<std::string> pieces )
{
    const std::string blank = std::to_string( CPointPiece::blank ) + ":";
    std::vector<std::string> kept;
    for( const std::string& piece : pieces )
        if( piece.compare( 0, blank.size(), blank ) != 0 )
            kept.push_back( piece );
    return kept;
}

TEST( PointText, GivesWhatTheReadersBeforeItGaveOnEveryKindOfText )
{
    const char* const texts[] = {
        "",                                  // nothing
        ";;;",                               // separators alone
        "1,2;3,4;",                          // plain pairs
        "1,2;3,4",                           // no final ";"
        "1.5,-2.25;1.23457e+06,0.1;",        // what a writer writes
        " 1 , 2 ;\n\t3,\r4;\n",              // blanks and line ends around the numbers
        "   ;\n;",                           // blank pieces
        ",;, ;,,;",                          // pieces of separators
        "1,,2;,3,4;5,6,7;",                  // empty parts and extra parts
        "5;6,7;",                            // a piece of one part
        "a,2;3,b;8,9;",                      // parts that are not numbers
        "1x,2y;-,.;+,+1;1e,2e+;.5,-.5e-3;",  // numbers with junk behind, signs and points alone
        "nan,1;2,inf;1e39,1;1e-50,0;",       // not finite, out of a float's range, underflow
        "123456789012345678901234,5;",       // a number past the 20 characters a field keeps
        "0x10,010;  -0,+0;",                 // hexadecimal, leading zeros, signed zeros
        "1,2,3;4,5",                         // more fields than two, a last piece without ";"
    };
    for( const char* text : texts )
    {
        EXPECT_EQ( WithoutBlanks( Pieces( text, EPointForm::leading_floats ) ), WithoutBlanks( OldLeadingFloats( text ) ) )
            << "\"" << text << "\"";
        EXPECT_EQ( Pieces( text, EPointForm::last_two_fields ), OldLastTwoFields( text ) ) << "\"" << text << "\"";
    }
}

// count points "i,i;" from 0 on.
std::string CountingPoints( int count )
{
    std::string text;
    for( int i = 0; i < count; ++i )
        text += std::to_string( i ) + "," + std::to_string( i ) + ";";
    return text;
}

TEST( PointText, IsChargedAsItGoesAndOnlyUpToWhereItsReaderStops )
{
    const std::string text = CountingPoints( 100000 );
    struct Case
    {
        int keep;
        const char* why;
    };
    const Case cases[] = {
        { 100000, "read whole: every byte charged once" },
        { 20001, "stopped at the first point past a bound of 20,000" },
        { 1, "stopped at once" },
    };
    for( const Case& c : cases )
    {
        testsupport::CFakeWorkMeter meter;
        int taken = 0;
        const quillo::CPointTextRead read = ReadPointText( text, EPointForm::leading_floats, [ & ]( const CPointPiece& ) {
            return ++taken < c.keep;
        } );
        EXPECT_EQ( taken, c.keep ) << c.why;
        EXPECT_EQ( read.stoppedByReader, c.keep < 100000 ) << c.why;
        EXPECT_EQ( read.bytesRead, CountingPoints( c.keep ).size() ) << c.why;
        const size_t charged = meter.charged[ ceng::EWork::parse_bytes ];
        EXPECT_GE( charged, read.bytesRead ) << c.why;
        EXPECT_LE( charged, std::min( text.size(), read.bytesRead + quillo::point_text_charge_bytes ) ) << c.why;
    }
}

TEST( PointText, AReadTheMeterRefusesStopsWhereItWasRefused )
{
    const std::string text = CountingPoints( 100000 );
    // Three charges of the text go through, the fourth is refused.
    testsupport::CFakeWorkMeter meter( 3 * quillo::point_text_charge_bytes, testsupport::CFakeWorkMeter::unbounded,
                                       { ceng::EWork::parse_bytes } );
    size_t taken = 0;
    const quillo::CPointTextRead read = ReadPointText( text, EPointForm::last_two_fields, [ & ]( const CPointPiece& ) {
        ++taken;
        return true;
    } );
    EXPECT_TRUE( read.refusedByMeter );
    EXPECT_FALSE( read.stoppedByReader );
    EXPECT_LE( read.bytesRead, 3 * quillo::point_text_charge_bytes );
    EXPECT_GT( read.bytesRead, 3 * quillo::point_text_charge_bytes - 16 ) << "the last whole piece of what was paid for";
    EXPECT_EQ( text.compare( 0, read.bytesRead, CountingPoints( static_cast<int>( taken ) ) ), 0 )
        << "every piece paid for, and none after";
}

} // namespace
