#ifndef DIRECT3D_D3D_TEXTURE_H
#define DIRECT3D_D3D_TEXTURE_H

// Direct3D-style textures: an RGBA8 pixel buffer in main memory, power-of-two sized up to
// 1024 x 1024, mirrored into one GL texture. Writes go through locks; the rows written since
// the last draw are uploaded when the texture is next bound (IDirect3DDevice9::SetTexture).
// A paged texture is a region of a shared page instead: its locks reach only its region, and
// it is drawn from the page's GL texture, so many small pictures share one binding.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Direct3D/d3d_types.h"

class IDirect3DDevice9;
class IDirect3DSurface9;
class IDirect3DTexture9;
class Texture2D;
struct D3DDummyTextureData;

namespace d3dimpl {
/// Puts made texture data in a new handle, which owns it from then on.
IDirect3DTexture9* WrapTexture( D3DDummyTextureData* data );
}

/// The largest texture side in pixels.
const unsigned d3d_max_texture_size = 1024;

/// The pixels and GL texture behind one Direct3D-style texture.
struct D3DDummyTextureData
{
    D3DDummyTextureData();
    ~D3DDummyTextureData();
    D3DDummyTextureData( const D3DDummyTextureData& ) = delete;
    D3DDummyTextureData& operator=( const D3DDummyTextureData& ) = delete;

    std::unique_ptr<Texture2D> texture;
    /// textureHeight rows of pitch bytes (4 a pixel, bytes R, G, B, A); null when failed.
    std::unique_ptr<uint8_t[]> pixels;
    /// Buffer size in pixels: powers of two up to 1024.
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    /// The size asked for (the image's size); may exceed the buffer.
    uint32_t contentWidth = 0;
    uint32_t contentHeight = 0;
    /// Row length in bytes: textureWidth x 4.
    uint32_t pitch = 0;
    bool locked = false;
    uint32_t lockFlags = 0;
    /// The buffer changed since the last upload.
    bool dirty = false;
    /// The GL texture holds the buffer. A new buffer's texture starts with storage only and
    /// gets the whole buffer at its first bind, so what is painted into it before it is first
    /// drawn goes up in one upload.
    bool uploaded = false;
    /// Making the buffer or the GL texture failed.
    bool failed = false;
    /// Rows to upload, in buffer pixels; width or height 0 means empty.
    uint32_t dirtyX = UINT32_MAX;
    uint32_t dirtyY = UINT32_MAX;
    uint32_t dirtyWidth = 0;
    uint32_t dirtyHeight = 0;
    /// Never reused within the process, so a new texture is never taken for a freed one.
    uint64_t identity;
    /// For a paged texture: the page holding its pixels (its buffer, GL texture and rows to
    /// upload), and where its region starts on it, in page pixels. Null for a texture of its own.
    D3DDummyTextureData* page = nullptr;
    uint32_t pageX = 0;
    uint32_t pageY = 0;
};

/// A texture handle; owns its data. One Release destroys it, whatever the number of users.
class IDirect3DTexture9
{
public:
    /// Locks rect (left, top, right, bottom; null locks the whole buffer), clamped to the
    /// buffer, and gives its Pitch (bytes) and pBits (its top-left pixel). Unless flags hold
    /// D3DLOCK_READONLY the region will be uploaded. D3DERR_INVALIDCALL when already locked
    /// or locked is null. The level is ignored.
    HRESULT LockRect( UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags );
    /// Ends the lock; a writing lock marks the texture for upload. D3D_OK.
    HRESULT UnlockRect( UINT level );
    /// A new surface handle on this texture's data in *surface. D3DERR_INVALIDCALL when surface
    /// is null or already set.
    HRESULT GetSurfaceLevel( UINT level, IDirect3DSurface9** surface );
    /// Destroys the data (GL texture, buffer, its bytes off the memory count) and the handle. 0.
    ULONG Release();

    /// The data; internal to the device layer and its tests.
    D3DDummyTextureData* GetData() const { return myData; }

private:
    friend IDirect3DTexture9* d3dimpl::WrapTexture( D3DDummyTextureData* data );
    explicit IDirect3DTexture9( D3DDummyTextureData* data ) : myData( data ) {}
    ~IDirect3DTexture9() = default;

    D3DDummyTextureData* myData;
};

/// A view of a texture's pixels for copying; owns nothing.
class IDirect3DSurface9
{
public:
    /// Deletes the handle only. 0.
    ULONG Release();

    D3DDummyTextureData* GetData() const { return myData; }

private:
    friend class IDirect3DTexture9;
    explicit IDirect3DSurface9( D3DDummyTextureData* data ) : myData( data ) {}
    ~IDirect3DSurface9() = default;

    D3DDummyTextureData* myData;
};

typedef IDirect3DTexture9* LPDIRECT3DTEXTURE9;
typedef IDirect3DSurface9* LPDIRECT3DSURFACE9;

/// The smallest power of two >= n, at most 1024 (0 gives 1).
unsigned calcTextureSize( unsigned n );

/// Where a texture's pixels lie in the GL texture it is drawn from, in pixels.
struct D3DTexturePlacement
{
    /// The texture's first pixel in the GL texture.
    uint32_t x = 0;
    uint32_t y = 0;
    /// The pixels the texture holds: its region on a page, else its whole buffer.
    uint32_t width = 0;
    uint32_t height = 0;
    /// Size of the GL texture (the page, or the texture's own buffer).
    uint32_t drawnWidth = 0;
    uint32_t drawnHeight = 0;
};

/// The placement of the texture; all zero for null.
D3DTexturePlacement d3dTexturePlacement( const IDirect3DTexture9* texture );

/// The side of a texture page in pixels, and the clear border each region keeps to its right
/// and bottom (and the page to its left and top), so filtering never reads a neighbour.
const unsigned d3d_texture_page_size = 1024;
const unsigned d3d_texture_page_border = 2;

/// A new empty (transparent) texture of w x h pixels in *texture, placed on a shared page when
/// it fits one (a page is made when none has room), else a texture of its own as
/// D3DXCreateTexture makes it. A released region is cleared; one page left with no region
/// stays for the next ones (a further emptied page goes, and the kept one goes before the
/// memory budget refuses a texture). Same refusals as D3DXCreateTexture.
HRESULT D3DXCreatePagedTexture( IDirect3DDevice9* device, UINT w, UINT h, IDirect3DTexture9** texture );

/// The number of texture pages alive now, an emptied one kept for reuse included.
int d3dTexturePageCount();

/// A new empty (transparent) texture of w x h pixels in *texture. Refused once the pixel
/// buffers hold more than truncate(screen scale) x 15 MiB. D3DERR_INVALIDCALL when texture is
/// null or already set, or when refused. Mip levels, usage, format and pool are ignored.
HRESULT D3DXCreateTexture( IDirect3DDevice9* device, UINT w, UINT h, UINT mips, DWORD usage, D3DFORMAT format,
                           D3DPOOL pool, IDirect3DTexture9** texture );

/// A texture holding the PNG or JPEG file's pixels in *texture. A name beginning with "/" is
/// a full path, any other a bundle resource. D3DERR_INVALIDCALL when texture is null or
/// already set, or the file cannot be decoded. Size, filter, colour key and the rest are ignored.
HRESULT D3DXCreateTextureFromFileExA( IDirect3DDevice9* device, const char* file, UINT width, UINT height,
                                      UINT mips, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                      DWORD mipFilter, D3DCOLOR colourKey, D3DXIMAGE_INFO* info,
                                      PALETTEENTRY* palette, IDirect3DTexture9** texture );

/// Reads Width and Height from the header of a ".png"/".PNG" or ".jpg"/".JPG" file (named as
/// for loading). D3DERR_INVALIDCALL when the size cannot be read or the name is no regular
/// file (a named pipe is never waited on).
HRESULT D3DXGetImageInfoFromFileA( const char* file, D3DXIMAGE_INFO* info );

/// Writes widthPx x heightPx pixels of four bytes each (red, green, blue, alpha; rows top to
/// bottom) to the file at path (a full path) as PNG, with comment as its "Comment" text unless
/// comment is null or empty. D3DERR_INVALIDCALL (and a log line) when the size is not
/// positive, byteCount is short or the file cannot be written.
HRESULT D3DXSaveRgbaToPngFileA( const char* path, UINT widthPx, UINT heightPx, const uint8_t* rgba, size_t byteCount,
                                const char* comment );

/// Copies the source rectangle of src into the destination rectangle of dst, row by row, no
/// scaling or conversion. D3DERR_INVALIDCALL when a rectangle is missing, their sizes differ,
/// or either lock fails (so a surface cannot be copied onto itself). Palettes, filter and
/// colour key are ignored.
HRESULT D3DXLoadSurfaceFromSurface( IDirect3DSurface9* dst, const PALETTEENTRY* dstPalette, const RECT* dstRect,
                                    IDirect3DSurface9* src, const PALETTEENTRY* srcPalette, const RECT* srcRect,
                                    DWORD filter, D3DCOLOR colourKey );

/// Zero-fills the content rows of the buffer (at most the buffer) and marks them for upload.
/// D3DERR_INVALIDCALL for null.
HRESULT D3DXCleanTexture( IDirect3DTexture9* texture );

/// Bytes held by all pixel buffers now.
int64_t d3dTextureMemoryBytes();

#endif
