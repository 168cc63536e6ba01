#ifndef PLATFORM_IMAGE_LIMITS_H
#define PLATFORM_IMAGE_LIMITS_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/jpeg_structure.h"

// What the image decoder takes at most, and how a refusal for each reads in its warning.

namespace platform {

/// The largest width or height, in pixels, of an image that is decoded (textures hold at most
/// 1024).
constexpr int max_image_side_px = 2048;

/// The largest image file read, in bytes (32 MiB: an uncompressed picture of
/// max_image_side_px a side needs 16 MiB).
constexpr size_t max_image_file_bytes = size_t( 32 ) << 20;

/// The full passes over every block of the largest picture that a JPEG's scans may cost.
constexpr uint64_t max_jpeg_passes = 8;

/// The most decoding work a JPEG may ask for, in coefficient units (see CJpegStructure): that
/// of decoding every block of a picture of max_image_side_px a side and four components in
/// full max_jpeg_passes times. libjpeg's default progressive scans of such a picture need
/// about half of it, of the usual three-component picture at 4:4:4 a third. The worst file
/// within it decodes in about a second, while a file of scans without data, 14 bytes each,
/// could keep the decoder busy for hours.
constexpr uint64_t max_jpeg_work = uint64_t( 4 ) * ( max_image_side_px / 8 ) * ( max_image_side_px / 8 )
                                   * max_jpeg_passes * ( 64 + jpeg_block_work );

/// The most libpng allocates for one chunk it keeps, in bytes. The chunks it keeps (palette,
/// transparency) are at most 768 bytes.
constexpr uint32_t max_png_chunk_bytes = uint32_t( 64 ) << 10;

/// Why a picture of widthPx x heightPx is refused: more than max_image_side_px a side.
std::string ImageSizeProblem( uint64_t widthPx, uint64_t heightPx );

/// Why a JPEG is refused whose scans (a count, or "first 12" for those begun) need work
/// coefficient units, more than max_jpeg_work.
std::string JpegWorkProblem( const std::string& scans, uint64_t work );

} // namespace platform

#endif
