#ifndef PLATFORM_IMAGE_DECODER_H
#define PLATFORM_IMAGE_DECODER_H

#include <cstdint>
#include <string>
#include <vector>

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

/// Decodes a PNG, JPEG (or other stb_image format) file. JPEG files give 24 bits a pixel;
/// every other file gives 32 bits, premultiplied. False (with a warning in the log) when the
/// file cannot be read or decoded.
bool DecodeImageFile( const std::string& path, CDecodedImage& image );

} // namespace platform

#endif
