#ifndef PLATFORM_IMAGE_READER_H
#define PLATFORM_IMAGE_READER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct CDecodedImage;

/// Decodes the bytes of one picture file with a picture library, in two steps, so that a
/// picture can be refused by its header before its pixels cost anything. The library's
/// failures become a problem text; the library prints nothing.
class IImageReader
{
public:
    virtual ~IImageReader() = default;

    /// Reads the file up to its pixels. False (problem says why) when the library refuses what
    /// it read.
    virtual bool ReadHeader( std::string& problem ) = 0;
    /// The picture's width in pixels; 0 until ReadHeader has succeeded.
    virtual uint32_t WidthPx() const = 0;
    /// The picture's height in pixels; 0 until ReadHeader has succeeded.
    virtual uint32_t HeightPx() const = 0;
    /// Decodes the pixels into image. False (problem says why) when ReadHeader has not
    /// succeeded or the library fails; image is then left as it was.
    virtual bool ReadPixels( CDecodedImage& image, std::string& problem ) = 0;
};

/// A reader of a JPEG file, with libjpeg-turbo; bytes must outlive it. ReadHeader also refuses
/// an arithmetic-coded picture (not offered to files from outside). ReadPixels gives 24-bit RGB
/// rows (a CMYK picture taken as the Adobe inverted CMYK it is stored as), and refuses a
/// picture of more than max_image_side_px a side, and one whose scans need more than
/// max_jpeg_work (counted by libjpeg's own numbers as each scan begins, before its data is
/// decoded), and one whose data is damaged (cut short, corrupt or stray bytes: any warning of
/// libjpeg, whose text is the problem) up to its last row.
std::unique_ptr<IImageReader> MakeJpegReader( const std::vector<uint8_t>& bytes );

/// A reader of a PNG file, with libpng; bytes must outlive it. Checksums are not checked (a
/// damaged checksum alone does not lose a picture); chunks other than the header, palette,
/// transparency, picture data and end are passed over unread, never held; gamma and colour
/// profiles are not applied. ReadHeader also refuses a picture of more than max_image_side_px
/// a side (as "Invalid IHDR data"). ReadPixels reads on to the end chunk and gives 32-bit RGBA
/// rows, not premultiplied: 16-bit samples keep their high byte, grey is copied into all three
/// colours, a palette or transparency chunk gives the alpha, 255 otherwise. It fails for
/// picture data broken or cut short and for a file ending before its end chunk.
std::unique_ptr<IImageReader> MakePngReader( const std::vector<uint8_t>& bytes );

} // namespace platform

#endif
