#ifndef PLATFORM_FRAME_IMAGE_H
#define PLATFORM_FRAME_IMAGE_H

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// One RGBA colour, 8 bits a channel.
struct CRgba
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==( const CRgba& o ) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

/// A picture in memory: RGBA bytes, rows from top to bottom, no padding.
class CFrameImage
{
public:
    CFrameImage() = default;
    /// A transparent black picture of widthPx x heightPx.
    CFrameImage( int widthPx, int heightPx );

    int GetWidth() const { return myWidth; }
    int GetHeight() const { return myHeight; }
    bool IsEmpty() const { return myWidth <= 0 || myHeight <= 0; }

    /// The pixel at (x, y) from the top left; transparent black outside the picture.
    CRgba GetPixel( int x, int y ) const;
    /// Writes one pixel; does nothing outside the picture.
    void SetPixel( int x, int y, const CRgba& colour );

    /// The raw bytes, 4 a pixel, row after row.
    const std::vector<uint8_t>& GetBytes() const { return myBytes; }
    std::vector<uint8_t>& GetBytes() { return myBytes; }

    /// Writes the picture as a PNG file (SaveRgbaAsPng). False (and a log line) when it fails.
    bool SaveAsPng( const std::string& path ) const;

private:
    int myWidth = 0;
    int myHeight = 0;
    std::vector<uint8_t> myBytes;
};

/// How a PNG file is encoded: the smallest file, or the quickest to write.
enum class EPngEncoding
{
    /// The encoder picks the colour type and a filter for each row and compresses hard: for
    /// pictures the game keeps.
    smallest,
    /// 32-bit RGBA as given, the "up" filter on every row and zlib's quickest level, written
    /// as it is deflated through small buffers: a fraction of the time for files about a fifth
    /// larger, for frame captures.
    fastest
};

/// Encodes widthPx x heightPx RGBA bytes (rows top to bottom) as a PNG file, with an
/// uncompressed "Comment" text chunk (tEXt) holding comment unless it is empty. False (and a
/// log line) when the size is not positive, the data is short or the file cannot be written.
/// The file is written under a temporary name and renamed into place (see
/// ReplaceFileWith): path never holds a part of a picture, a failed write (a full disk) leaves
/// what was there before, and a symbolic link at path is replaced, never written through.
bool SaveRgbaAsPng( const std::string& path, int widthPx, int heightPx, const uint8_t* rgba, size_t byteCount,
                    const std::string& comment = "", EPngEncoding encoding = EPngEncoding::smallest );

} // namespace platform

#endif
