#ifndef PLATFORM_JPEG_READER_H
#define PLATFORM_JPEG_READER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct CDecodedImage;

/// Decodes the bytes of one JPEG file with libjpeg-turbo, in two steps, so that a picture can
/// be refused by its header before its pixels cost anything. The library's failures become a
/// problem text; it prints nothing.
class CJpegReader
{
public:
    /// bytes must outlive the reader.
    explicit CJpegReader( const std::vector<uint8_t>& bytes );
    ~CJpegReader();
    CJpegReader( const CJpegReader& ) = delete;
    CJpegReader& operator=( const CJpegReader& ) = delete;

    /// Reads the markers up to the first scan. False (problem says why) when libjpeg refuses
    /// them, or when the picture is arithmetic-coded (not offered to files from outside).
    bool ReadHeader( std::string& problem );
    /// The picture's width in pixels; 0 before ReadHeader.
    uint32_t WidthPx() const;
    /// The picture's height in pixels; 0 before ReadHeader.
    uint32_t HeightPx() const;

    /// Decodes the pixels into image as 24-bit RGB rows (a CMYK picture as the Adobe inverted
    /// CMYK it is stored as). False (problem says why) when ReadHeader has not succeeded, the
    /// picture is more than max_image_side_px a side, its scans need more than max_jpeg_work
    /// (counted by libjpeg's own numbers as each scan begins, before its data is decoded), or
    /// libjpeg fails; image is then left as it was.
    bool ReadPixels( CDecodedImage& image, std::string& problem );

private:
    struct Impl;
    std::unique_ptr<Impl> myImpl;
};

} // namespace platform

#endif
