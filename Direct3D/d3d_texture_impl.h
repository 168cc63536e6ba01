#ifndef DIRECT3D_D3D_TEXTURE_IMPL_H
#define DIRECT3D_D3D_TEXTURE_IMPL_H

// The texture machinery shared by the texture calls, the file loader and the device's
// SetTexture. Internal to the device layer.

#include <cstdint>
#include <string>

#include "Direct3D/d3d_texture.h"

namespace platform {
struct CDecodedImage;
}

namespace d3dimpl {

/// Texture data for w x h pixels with a zeroed power-of-two buffer, counted in the memory
/// total; `failed` is set (and nothing counted) when the buffer cannot be had.
D3DDummyTextureData* MakeTextureData( unsigned w, unsigned h );
/// Makes the GL texture: from the whole buffer at once (uploadNow), or with storage only, the
/// buffer going up whole at the first bind (`uploaded`). Sets `failed` and returns false when
/// it fails. While drawless no GL texture is made: true unless the buffer already failed.
bool CreateGLTexture( D3DDummyTextureData& data, bool uploadNow );
/// Frees the GL texture and the buffer (taking its bytes off the count) and the data itself;
/// a paged texture's region is cleared and goes back to its page instead (see
/// ReleasePageRegion).
void DestroyTextureData( D3DDummyTextureData* data );
/// True while the pixel buffers hold no more than truncate(screen scale) x 15 MiB, so one
/// more buffer may be made (the total may pass the budget by that one). An emptied page kept
/// for reuse is destroyed before the budget refuses anything.
bool WithinTextureBudget();
/// The texture's first pixel: its own buffer's, or its region's on its page.
uint8_t* FirstPixel( const D3DDummyTextureData& data );

/// Zero-fills the content rows of the buffer (at most the buffer; a paged texture's region)
/// and marks them for upload.
void CleanContent( D3DDummyTextureData& data );

/// Texture data for a w x h region of a page with room for it (a new page is made when none
/// has); its pixels and the border around them are clear. Null when w or h is 0 or does not
/// fit a page, or when a needed page cannot be made.
D3DDummyTextureData* MakePagedTextureData( unsigned w, unsigned h );
/// Clears a paged texture's region (marked for upload) and gives it back to its page. A page
/// left with no region stays, wholly clear, for the next regions, unless another emptied page
/// already does: then it is destroyed.
void ReleasePageRegion( D3DDummyTextureData& data );
/// Destroys an emptied page kept for reuse, giving its memory back. False when there is none.
bool DropEmptyPage();

/// A rectangle in buffer pixels.
struct CPixelRect
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

/// rect (left, top, right, bottom) clamped to the buffer; null gives the whole buffer.
CPixelRect ClampToBuffer( const D3DDummyTextureData& data, const RECT* rect );
/// Locks the region (clamped to the buffer) and gives its pitch and first pixel; a writing
/// lock adds the region to the rows to upload. D3DERR_INVALIDCALL when already locked or
/// locked is null.
HRESULT LockData( D3DDummyTextureData& data, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags );
/// Ends a lock; a writing lock marks the data dirty. Nothing when not locked.
void UnlockData( D3DDummyTextureData& data );
/// Adds a region to the rows to upload: an empty stored region is replaced, else both are boxed.
/// A paged texture's region (its own pixels) is added to its page's.
void AddDirtyRect( D3DDummyTextureData& data, const CPixelRect& rect );
/// Marks the texture (a paged one: its page) as changed since its last upload.
void MarkDirty( D3DDummyTextureData& data );

/// Uploads the whole buffer at the first bind of a texture made without it, else the rows
/// written since the last bind, and binds the texture for drawing (a paged texture: its
/// page); binding the texture already bound makes no GL call. Quads waiting to be drawn are
/// drawn first whenever the binding or the texture's pixels change. Prints "setTexture:Invalid Texture Name" when
/// the texture has no valid GL name.
void BindForDrawing( D3DDummyTextureData& data );

/// True when the name counts as a JPEG for the loader: longer than 3 characters and ending in
/// "jpeg" or ".jpg" (lower case only).
bool IsJpegName( const std::string& name );
/// Converts a decoded image into the buffer (at most the buffer's size): 32-bit data is
/// un-premultiplied (alpha 0 gives 0, 0, 0, 0) unless it is a JPEG, which gets alpha 255 like
/// 24-bit data; other depths copy nothing. swapRedBlue exchanges the first and third bytes.
void ConvertImage( const platform::CDecodedImage& image, bool isJpeg, bool swapRedBlue, D3DDummyTextureData& data );

/// The full path of an image name: "/..." unchanged, any other name in the bundle (also when
/// the bundle does not hold it: the working folder is never looked in); "" for a name that
/// climbs out of the bundle with "..".
std::string ResolveImagePath( const char* name );

/// Reads the size from a PNG header (the IHDR chunk, after any other chunks). False on a short
/// file, and at once on anything but a regular file (platform::OpenRegularFile: a named pipe
/// would block the reading, a device never end it).
bool ReadPngSize( const std::string& path, uint32_t& width, uint32_t& height );
/// Reads the size from a JPEG header (the SOF0 or SOF2 segment). False on a short or broken
/// file, and at once on anything but a regular file.
bool ReadJpegSize( const std::string& path, uint32_t& width, uint32_t& height );

} // namespace d3dimpl

#endif
