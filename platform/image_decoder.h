#ifndef PLATFORM_IMAGE_DECODER_H
#define PLATFORM_IMAGE_DECODER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image_limits.h"

namespace platform {

/// A decoded image in the form the texture loader expects of the platform's decoder.
struct CDecodedImage
{
    int widthPx = 0;
    int heightPx = 0;
    /// 32: bytes R, G, B, A with the colour premultiplied by alpha. 24: bytes R, G, B.
    int bitsPerPixel = 0;
    /// Length of one row of pixels in bytes.
    int bytesPerRow = 0;
    /// heightPx rows of bytesPerRow bytes, top row first.
    std::vector<uint8_t> pixels;
};

/// Decodes a PNG (with libpng) or JPEG (with libjpeg-turbo) file, told by its first bytes
/// whatever its name. JPEG files give 24 bits a pixel, PNG files 32 bits, premultiplied. False
/// (with a warning in the log naming the file and why) when the file is no regular file, is
/// larger than max_image_file_bytes or cannot be read, is of another format, is wider or higher
/// than max_image_side_px, is malformed at its start (a PNG chunk running past the end, a JPEG
/// Huffman table of more than 256 codes), holds PNG picture data that unpacks to more than its
/// header's size needs or is broken before that, is a JPEG whose scans need more decoding work
/// than max_jpeg_work (libjpeg's progressive pictures of the largest size need at most half of
/// it), or cannot be decoded, a JPEG whose data is cut short or corrupt included (see
/// platform/image_reader.h).
bool DecodeImageFile( const std::string& path, CDecodedImage& image );

/// The same for the bytes of a file; name stands for the file in warnings.
bool DecodeImageBytes( const std::vector<uint8_t>& bytes, const std::string& name, CDecodedImage& image );

} // namespace platform

#endif
