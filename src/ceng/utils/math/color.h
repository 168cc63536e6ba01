#ifndef CENG_UTILS_MATH_COLOR_H
#define CENG_UTILS_MATH_COLOR_H

#include <cstdint>

namespace ceng {

/// A colour of four channels r, g, b, a (0 to 255 for bytes) with the masks and shifts that
/// pack it into one 32-bit word, by default 0xAARRGGBB. The masks and shifts belong to one
/// object only: every construction, a copy included, starts from the defaults, and a copy or
/// an assignment takes the four channels alone. The channels are public so serialisers can
/// reach them.
template <class T>
class CColor
{
public:
    /// Opaque black.
    constexpr CColor() : r( 0 ), g( 0 ), b( 0 ), a( 255 ) {}
    /// The four channels.
    constexpr CColor( T r, T g, T b, T a ) : r( r ), g( g ), b( b ), a( a ) {}
    /// Unpacked from a 0xAARRGGBB word.
    explicit CColor( std::uint32_t packed ) { Set32( packed ); }
    /// The channels of other, with the default packing.
    constexpr CColor( const CColor& other ) : r( other.r ), g( other.g ), b( other.b ), a( other.a ) {}

    /// Takes the channels of other; this colour's packing stays.
    CColor& operator=( const CColor& other )
    {
        r = other.r;
        g = other.g;
        b = other.b;
        a = other.a;
        return *this;
    }

    /// Colours are equal when their channels are; the packing is not compared.
    bool operator==( const CColor& other ) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=( const CColor& other ) const { return !( *this == other ); }

    /// The channels packed with this colour's masks and shifts.
    std::uint32_t Get32() const
    {
        return Pack( r, myRMask, myRShift ) | Pack( g, myGMask, myGShift ) | Pack( b, myBMask, myBShift )
               | Pack( a, myAMask, myAShift );
    }

    /// Sets the channels from a word packed with this colour's masks and shifts.
    void Set32( const std::uint32_t& packed )
    {
        r = Unpack( packed, myRMask, myRShift );
        g = Unpack( packed, myGMask, myGShift );
        b = Unpack( packed, myBMask, myBShift );
        a = Unpack( packed, myAMask, myAShift );
    }

    /// Replaces the packing masks of red, green, blue and alpha.
    void SetMasks( std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha )
    {
        myRMask = red;
        myGMask = green;
        myBMask = blue;
        myAMask = alpha;
    }

    /// Replaces the packing shifts (in bits) of red, green, blue and alpha; a shift of 32 or
    /// more leaves that channel out of the word.
    void SetShifts( std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha )
    {
        myRShift = red;
        myGShift = green;
        myBShift = blue;
        myAShift = alpha;
    }

    /// Red, green and blue as fractions: the channel / 255.
    float GetRf() const { return static_cast<float>( r / 255.0 ); }
    float GetGf() const { return static_cast<float>( g / 255.0 ); }
    float GetBf() const { return static_cast<float>( b / 255.0 ); }

    T r;
    T g;
    T b;
    T a;

private:
    static std::uint32_t Pack( T channel, std::uint32_t mask, std::uint8_t shift )
    {
        if( shift >= 32 )
            return 0;
        return ( static_cast<std::uint32_t>( channel ) << shift ) & mask;
    }

    static T Unpack( std::uint32_t packed, std::uint32_t mask, std::uint8_t shift )
    {
        if( shift >= 32 )
            return T( 0 );
        return static_cast<T>( ( packed & mask ) >> shift );
    }

    std::uint32_t myRMask = 0x00FF0000;
    std::uint32_t myGMask = 0x0000FF00;
    std::uint32_t myBMask = 0x000000FF;
    std::uint32_t myAMask = 0xFF000000;
    std::uint8_t myRShift = 16;
    std::uint8_t myGShift = 8;
    std::uint8_t myBShift = 0;
    std::uint8_t myAShift = 24;
};

namespace types {

/// Magenta (255, 0, 255, 255), the colour key handed to every image load.
/// Each source file that includes this header holds its own constant copy.
const CColor<unsigned char> global_color_key( 255, 0, 255, 255 );

} // namespace types

} // namespace ceng

#endif
