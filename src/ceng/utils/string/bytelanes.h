#ifndef CENG_UTILS_STRING_BYTELANES_H
#define CENG_UTILS_STRING_BYTELANES_H

#include <cstdint>
#include <cstring>

namespace ceng {

/// Eight bytes of a text read as one word, to ask of all eight at once what a scan would ask of
/// each: a text's plain runs are passed over a word at a time. Each answer is exact: true when
/// and only when some byte of the word is so.

/// The eight bytes at text as one word (text must hold eight).
inline uint64_t ByteLanes( const void* text )
{
    uint64_t word;
    std::memcpy( &word, text, sizeof( word ) );
    return word;
}

constexpr uint64_t byte_lanes_ones = 0x0101010101010101ull;
constexpr uint64_t byte_lanes_highs = 0x8080808080808080ull;

/// The bytes of word below limit (limit at most 128), each marked by its high bit. The lowest
/// marked byte is exact; a byte above it may be marked by mistake.
constexpr uint64_t LanesBelow( uint64_t word, unsigned limit )
{
    return ( word - byte_lanes_ones * limit ) & ~word & byte_lanes_highs;
}

/// The bytes of word that are byte, marked as LanesBelow marks them.
constexpr uint64_t LanesEqual( uint64_t word, unsigned char byte )
{
    return LanesBelow( word ^ ( byte_lanes_ones * byte ), 1 );
}

/// Whether some byte of word is below limit (limit at most 128).
constexpr bool LanesHoldBelow( uint64_t word, unsigned limit )
{
    return LanesBelow( word, limit ) != 0;
}

/// Whether some byte of word is byte.
constexpr bool LanesHold( uint64_t word, unsigned char byte )
{
    return LanesEqual( word, byte ) != 0;
}

/// Whether some byte of word is 128 or more.
constexpr bool LanesHoldHigh( uint64_t word )
{
    return ( word & byte_lanes_highs ) != 0;
}

/// How many bytes of the text come before the first marked one (mask not 0): the word read
/// from memory, its first byte the lowest (a little-endian machine).
inline unsigned LanesBeforeFirst( uint64_t mask )
{
    return static_cast<unsigned>( __builtin_ctzll( mask ) ) / 8;
}

} // namespace ceng

#endif
