/*
 * Turns a font file's first line into the numbers, characters and widths a font needs, and then
 * into glyph rectangles and tint colours. Parse must succeed first: SetGlyphRects walks
 * myCharacters alongside mySixtyFourths, and Tint reads myTint. A failed parse leaves some fields
 * set and others not.
 */
#include "ceng/gfx/font/ogffontdescription.h"

#include <algorithm>

#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {

bool COgfFontDescription::Parse( const std::string& line, std::string& problem )
{
    const std::vector<std::string> fields = Split( ";", line );
    if( fields.empty() || fields[ 0 ] != "OGF" )
    {
        problem = "it does not begin with \"OGF\"";
        return false;
    }
    // Magic, five numbers, tint, at least one piece of characters, widths, image.
    if( fields.size() < 10 )
    {
        problem = "it has too few fields";
        return false;
    }

    int* const numbers[] = { &myColumns, &myRows, &myCellWidth, &myCellHeight, &myCount };
    for( size_t i = 0; i < 5; ++i )
    {
        *numbers[ i ] = CastFromString<int>( fields[ i + 1 ] );
        if( *numbers[ i ] < 1 || *numbers[ i ] > max_field_value )
        {
            problem = "field " + CastToString( i + 1 ) + " (" + QuotedText( fields[ i + 1 ] ) + ") is not a number from 1 to "
                      + CastToString( max_field_value );
            return false;
        }
    }

    // The sheet is made this size: each side, not only each number, is bounded.
    const long long sheetWidth = static_cast<long long>( myColumns ) * myCellWidth;
    const long long sheetHeight = static_cast<long long>( myRows ) * myCellHeight;
    // The products are taken in long long. Example: 16 columns of 300-pixel cells gives 4800,
    // which is above 4096 and is refused.
    if( sheetWidth > max_field_value || sheetHeight > max_field_value )
    {
        problem = "its glyph sheet would be " + CastToString( sheetWidth ) + " x " + CastToString( sheetHeight ) +
                  " pixels, more than " + CastToString( max_field_value ) + " a side";
        return false;
    }

    const std::string& tint = fields[ 6 ];
    if( tint.size() < 3 )
    {
        problem = "the tint " + QuotedText( tint ) + " has fewer than three digits";
        return false;
    }
    // Only the first three characters count. '8' gives 8 eighths, a factor of one, and any
    // character is taken as its code minus '0'.
    for( int i = 0; i < 3; ++i )
        myTint[ i ] = static_cast<unsigned char>( tint[ static_cast<size_t>( i ) ] ) - '0';

    // Splitting broke the characters at every ";" they hold: join the pieces again.
    size_t next = 7;
    myCharacters = fields[ next++ ];
    // Example: count 3 with characters "a;b" arrives as the pieces "a" and "b". Joined they make
    // "a;b", which is 3 bytes, and the next piece is the widths.
    while( myCharacters.size() < static_cast<size_t>( myCount ) && next < fields.size() )
        myCharacters += ";" + fields[ next++ ];
    if( myCharacters.size() != static_cast<size_t>( myCount ) )
    {
        problem = "the characters are not exactly " + CastToString( myCount ) + " bytes";
        return false;
    }
    // Both the widths at next and the image file at next + 1 must exist.
    if( next + 1 >= fields.size() )
    {
        problem = "the widths or the image file are missing";
        return false;
    }
    myWidths = fields[ next ];
    if( myWidths.size() != 2 * static_cast<size_t>( myCount ) )
    {
        problem = "the widths are not exactly " + CastToString( 2 * myCount ) + " digits";
        return false;
    }
    myImageFile = fields[ next + 1 ];
    // Read once here: every font made from the file lays its glyphs out from them.
    // A pair that holds no number repeats the width of the pair before it.
    mySixtyFourths.assign( static_cast<size_t>( myCount ), 0 );
    int sixtyfourths = 0;
    // Pair k of myWidths belongs to character k; a first pair that holds no number leaves 0.
    for( size_t k = 0; k < mySixtyFourths.size(); ++k )
    {
        TryCastFromString( myWidths.substr( 2 * k, 2 ), sixtyfourths );
        mySixtyFourths[ k ] = sixtyfourths;
    }
    return true;
}

void COgfFontDescription::SetGlyphRects( int pitchX, int pitchY, CGlyphRects& rects ) const
{
    // A description that was never parsed has 0 columns; returning here keeps the modulo below
    // from dividing by zero.
    if( myColumns < 1 )
        return;
    int x = 0;
    int y = 0;
    for( size_t k = 0; k < myCharacters.size() && k < mySixtyFourths.size(); ++k )
    {
        // 0.015625 is 1/64. Example: 48 sixtyfourths of a 10-pixel cell give 7.5, which the + 0.5
        // rounds to 8.
        const int sixtyfourths = mySixtyFourths[ k ];
        const size_t byte = static_cast<unsigned char>( myCharacters[ k ] );
        if( byte < rects.size() )
            rects.Set( byte, CRect<int>( x, y, static_cast<int>( sixtyfourths * 0.015625 * myCellWidth + 0.5 ),
                                         myCellHeight ) );
        // After every myColumns cells the next one starts a new row. With 16 columns, cell 16 sits
        // at x 0, y pitchY.
        if( ( k + 1 ) % static_cast<size_t>( myColumns ) == 0 )
        {
            x = 0;
            y += pitchY;
        }
        else
        {
            x += pitchX;
        }
    }
}

bool COgfFontDescription::IsTinted() const
{
    return myTint[ 0 ] != 8 || myTint[ 1 ] != 8 || myTint[ 2 ] != 8;
}

namespace {

unsigned char TintChannel( int eighths, float channel )
{
    // Example: 4 eighths of a full channel of 1.0 gives 127.5, truncated to 127. A '9' digit would
    // give 286.875, which is clamped to 255.
    const double value = eighths * 0.125 * channel * 255.0;
    return static_cast<unsigned char>( std::clamp( value, 0.0, 255.0 ) );
}

} // namespace

CColor<unsigned char> COgfFontDescription::Tint( const CColor<unsigned char>& colour ) const
{
    return CColor<unsigned char>( TintChannel( myTint[ 0 ], colour.GetRf() ), TintChannel( myTint[ 1 ], colour.GetGf() ),
                                  TintChannel( myTint[ 2 ], colour.GetBf() ), colour.a );
}

} // namespace ceng
