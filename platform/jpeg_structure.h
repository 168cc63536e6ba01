#ifndef PLATFORM_JPEG_STRUCTURE_H
#define PLATFORM_JPEG_STRUCTURE_H

#include <cstdint>
#include <vector>

namespace platform {

/// The work of a block in a scan beyond its coefficients: finding it and reading its first
/// code cost about as much as four coefficients.
constexpr uint64_t jpeg_block_work = 4;

/// What decoding a JPEG file will cost, found by walking its markers the way libjpeg does,
/// before anything is decoded.
struct CJpegStructure
{
    /// False when a Huffman table claims more than 256 codes, more than a table holds (libjpeg
    /// refuses it too, in its own words, once it reads that far).
    bool huffmanTablesFit = true;
    /// The scans after the frame header.
    int scans = 0;
    /// The decoding work of the file, in coefficient units (one is about the cost of decoding
    /// one coefficient): for every block of 8 x 8 samples a scan decodes, the coefficients it
    /// codes for the block (64 in a sequential scan) plus jpeg_block_work for the block itself;
    /// a progressive file also pays 64 a block of its whole picture for the final pass over
    /// the coefficients it keeps. A sequential picture decoded in one pass costs 68 a block.
    uint64_t work = 0;
};

/// Walks the markers of bytes, which begin with the start-of-image marker.
CJpegStructure ReadJpegStructure( const std::vector<uint8_t>& bytes );

} // namespace platform

#endif
