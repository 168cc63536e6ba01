#ifndef PLATFORM_PNG_READER_H
#define PLATFORM_PNG_READER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct CDecodedImage;

/// Decodes the bytes of one PNG file with libpng, in two steps, so that a picture can be
/// refused by its header before its pixels cost anything. Checksums are not checked (a
/// damaged checksum alone does not lose a picture), chunks other than the header, palette,
/// transparency, picture data and end are passed over unread, and gamma and colour profiles
/// are not applied. The library's failures become a problem text; it prints nothing.
class CPngReader
{
public:
    /// bytes must outlive the reader.
    explicit CPngReader( const std::vector<uint8_t>& bytes );
    ~CPngReader();
    CPngReader( const CPngReader& ) = delete;
    CPngReader& operator=( const CPngReader& ) = delete;

    /// Reads the chunks up to the picture data. False (problem says why) when libpng refuses
    /// them, among others a picture of more than max_image_side_px a side (as "Invalid IHDR
    /// data").
    bool ReadHeader( std::string& problem );
    /// The picture's width in pixels; 0 before ReadHeader.
    uint32_t WidthPx() const;
    /// The picture's height in pixels; 0 before ReadHeader.
    uint32_t HeightPx() const;

    /// Decodes the pixels, and the chunks after them up to the end chunk, into image as 32-bit
    /// RGBA rows, not premultiplied: 16-bit samples keep their high byte, grey is copied into
    /// all three colours, a palette or transparency chunk gives the alpha, 255 otherwise.
    /// False (problem says why) when ReadHeader has not succeeded or libpng fails (picture data
    /// broken or cut short, the file ending before its end chunk); image is then left as it
    /// was.
    bool ReadPixels( CDecodedImage& image, std::string& problem );

private:
    struct Impl;
    std::unique_ptr<Impl> myImpl;
};

/// The most libpng allocates for one chunk it keeps, in bytes. The chunks it keeps (palette,
/// transparency) are at most 768 bytes; those it passes over are never held, whatever their
/// length.
constexpr uint32_t max_png_chunk_bytes = uint32_t( 64 ) << 10;

} // namespace platform

#endif
