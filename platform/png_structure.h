#ifndef PLATFORM_PNG_STRUCTURE_H
#define PLATFORM_PNG_STRUCTURE_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

/// The parts of a PNG file that the image decoder checks before libpng decodes it, found by
/// walking its chunks up to the end chunk. Pointers point into the file's bytes.
struct CPngStructure
{
    /// False when a chunk claims more bytes than the file has after it.
    bool chunksFit = true;
    /// The 13 bytes of the first header chunk ("IHDR"); null when there is none, or when it is
    /// not 13 bytes long (libpng refuses such a file).
    const uint8_t* header = nullptr;
    /// The picture data chunks ("IDAT") in file order: their first byte and length in bytes.
    std::vector<std::pair<const uint8_t*, size_t> > data;
};

/// The big-endian unsigned 32-bit number at bytes (a PNG length, width or height).
uint32_t BigEndian32( const uint8_t* bytes );

/// Walks the chunks of bytes, which begin with the 8-byte PNG signature.
CPngStructure ReadPngStructure( const std::vector<uint8_t>& bytes );

/// The bytes the picture data must unpack to for the header's width, height, depth, colour
/// type and interlacing: per row (per row of each of the seven passes of an interlaced
/// picture) a filter byte and the row's pixels. 0 for a null header or an unknown colour type.
uint64_t PngUnpackedBytes( const uint8_t* header );

/// What the picture data unpacks to, counted piece by piece in one small buffer.
enum class EPngUnpacking
{
    /// At most the limit, or nothing libpng would unpack (a zlib header it refuses).
    within,
    /// More than the limit.
    beyond,
    /// Broken deflate data before the limit.
    broken
};

/// Unpacks the picture data of png after its zlib header, as libpng would, and counts it
/// against limitBytes.
EPngUnpacking UnpackPngData( const CPngStructure& png, uint64_t limitBytes );

} // namespace platform

#endif
