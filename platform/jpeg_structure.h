#ifndef PLATFORM_JPEG_STRUCTURE_H
#define PLATFORM_JPEG_STRUCTURE_H

#include <cstdint>
#include <vector>

namespace platform {

/// What the image decoder will do with a JPEG file, found by walking its markers the way the
/// decoder does, before it decodes anything.
struct CJpegStructure
{
    /// False when a Huffman table claims more than 256 codes: the decoder builds each table
    /// into arrays of 256 (+1) entries without checking the counts.
    bool huffmanTablesFit = true;
    /// The scans after the frame header.
    int scans = 0;
    /// The decoding work of those scans, in coefficient units: for every block of 8 x 8
    /// samples a scan decodes, the coefficients it codes for the block (64 in a sequential
    /// scan) plus 2 for the block itself. Decoding a picture in one pass costs 66 a block.
    uint64_t work = 0;
};

/// Walks the markers of bytes, which begin with the start-of-image marker.
CJpegStructure ReadJpegStructure( const std::vector<uint8_t>& bytes );

} // namespace platform

#endif
