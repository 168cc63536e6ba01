/*
 * Turns the printable run-length text of a two-colour picture into one flag per pixel, row by row,
 * flipping the colour each time the countdown for the current run falls below zero.
 */
#include "ceng/gfx/font/runlengthsheet.h"

#include "ceng/utils/string/string_utils.h"

namespace ceng {

std::vector<bool> UnpackRunLengthSheet( const std::string& packed, int width, int height )
{
    if( width <= 0 || height <= 0 )
        return std::vector<bool>();

    const std::vector<int> numbers = ConvertStringToNumbers( packed );
    const size_t count = static_cast<size_t>( width ) * static_cast<size_t>( height );
    std::vector<bool> pixels( count, false );

    bool drawn = false;
    size_t index = 0;
    // Kept wide: after the numbers run out it only falls, one per pixel.
    long long remaining = numbers[ 0 ];
    for( size_t i = 0; i < count; ++i )
    {
        --remaining;
        // Example: numbers 2 1 over five pixels give empty, empty, drawn, drawn, empty; each new
        // run counts down from its number through zero before the next flip.
        if( remaining < 0 )
        {
            ++index;
            drawn = !drawn;
            if( index < numbers.size() )
                remaining = numbers[ index ];
        }
        pixels[ i ] = drawn;
    }
    return pixels;
}

} // namespace ceng
