/*
 * Implements Direct3D-style textures as zeroed RGBA8 buffers in main memory, each mirrored into
 * one GL texture. Creation checks the memory budget, makes the data with a power-of-two buffer,
 * then makes a GL texture with storage only; a handle wraps the data, and its Release destroys it.
 * Writing locks clamp their region to the buffer and grow a dirty box, and BindForDrawing later
 * uploads those rows (or the whole buffer at the first bind) and binds. A paged texture sends its
 * pixels, dirty box and binding to its page's data. theMemoryBytes is shared state, raised for
 * each buffer made and lowered when it is freed.
 */
#include "Direct3D/d3d_texture.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "Direct3D/d3d_gl_state.h"
#include "Direct3D/d3d_texture_impl.h"
#include "Direct3D/texture2d.h"
#include "mq/mq_paths.h"

namespace {

// Bytes held by all pixel buffers. Drawing thread only, like every texture call.
int64_t theMemoryBytes = 0;
// Starts at 1 and each new data takes the next value, so no texture has identity 0.
std::atomic<uint64_t> theNextIdentity{ 1 };

// The budget is the truncated screen scale times this: scale 2.0 gives 31457280 bytes.
const int64_t budget_bytes_per_scale = 15 * 1048576;

} // namespace

D3DDummyTextureData::D3DDummyTextureData() : identity( theNextIdentity++ ) {}

D3DDummyTextureData::~D3DDummyTextureData() = default;

namespace d3dimpl {

IDirect3DTexture9* WrapTexture( D3DDummyTextureData* data )
{
    return new IDirect3DTexture9( data );
}

D3DDummyTextureData* MakeTextureData( unsigned w, unsigned h )
{
    D3DDummyTextureData* data = new D3DDummyTextureData;
    // Example: w 300, h 100 give a 512 x 128 buffer with a pitch of 2048, so 262144 bytes.
    data->textureWidth = calcTextureSize( w );
    data->textureHeight = calcTextureSize( h );
    data->contentWidth = w;
    data->contentHeight = h;
    data->pitch = data->textureWidth * 4;
    const size_t bytes = static_cast<size_t>( data->textureHeight ) * data->pitch;
    // A nothrow allocation leaves pixels null on failure; the data is still returned and the
    // caller must destroy it.
    data->pixels.reset( new( std::nothrow ) uint8_t[ bytes ] );
    if( !data->pixels )
    {
        data->failed = true;
        return data;
    }
    std::memset( data->pixels.get(), 0, bytes );
    theMemoryBytes += static_cast<int64_t>( bytes );
    return data;
}

bool CreateGLTexture( D3DDummyTextureData& data, bool uploadNow )
{
    // Nothing is drawn: the pixels in memory are the whole texture.
    if( CGLState::Get().IsDrawless() )
        return !data.failed;
    // Null pixels give storage only, and uploaded stays false, so the first BindForDrawing sends
    // the whole buffer.
    data.texture.reset( new Texture2D( uploadNow ? data.pixels.get() : nullptr, Texture2D::kTexture2DPixelFormat_RGBA8888,
                                       data.textureWidth, data.textureHeight,
                                       static_cast<float>( data.contentWidth ),
                                       static_cast<float>( data.contentHeight ) ) );
    // A GL name of 0 counts as failure; the Texture2D is kept until DestroyTextureData resets it.
    if( data.texture->GetName() == 0 )
        data.failed = true;
    data.uploaded = uploadNow;
    return !data.failed;
}

void DestroyTextureData( D3DDummyTextureData* data )
{
    if( data == nullptr )
        return;
    // A region's pixels belong to its page, so no bytes come off the count here.
    if( data->page != nullptr )
    {
        ReleasePageRegion( *data );
        delete data;
        return;
    }
    // Quads waiting for this texture are drawn before its GL name goes.
    if( data->texture )
        CGLState::Get().BeforeTextureChange();
    data->texture.reset();
    if( data->pixels )
        theMemoryBytes -= static_cast<int64_t>( data->textureHeight ) * data->pitch;
    delete data;
}

bool WithinTextureBudget()
{
    const int64_t budget = static_cast<int64_t>( getMainScreenScale() ) * budget_bytes_per_scale;
    // The page kept for the next level's pictures never costs a picture its place.
    if( theMemoryBytes > budget )
        DropEmptyPage();
    // Tested before a buffer is made, so the total can pass the budget by that one buffer.
    return theMemoryBytes <= budget;
}

uint8_t* FirstPixel( const D3DDummyTextureData& data )
{
    if( data.page == nullptr )
        return data.pixels.get();
    // Example: a region at (10, 20) on a page with a pitch of 4096 starts 20 x 4096 + 40 = 81960
    // bytes in.
    return data.page->pixels.get() + static_cast<size_t>( data.pageY ) * data.pitch + data.pageX * 4u;
}

void CleanContent( D3DDummyTextureData& data )
{
    // The content may be larger than the buffer (images above 1024): clear the buffer only.
    CPixelRect content;
    // Example: content 2000 wide on a 1024 buffer clears 1024 pixels a row.
    content.width = std::min( data.contentWidth, data.textureWidth );
    content.height = std::min( data.contentHeight, data.textureHeight );
    uint8_t* first = FirstPixel( data );
    for( uint32_t row = 0; row < content.height; ++row )
        std::memset( first + static_cast<size_t>( row ) * data.pitch, 0, static_cast<size_t>( data.textureWidth ) * 4 );
    AddDirtyRect( data, content );
    MarkDirty( data );
}

CPixelRect ClampToBuffer( const D3DDummyTextureData& data, const RECT* rect )
{
    CPixelRect clamped;
    if( rect == nullptr )
    {
        clamped.width = data.textureWidth;
        clamped.height = data.textureHeight;
        return clamped;
    }
    const int64_t w = data.textureWidth;
    const int64_t h = data.textureHeight;
    // Example: left -5 and right 300 on a 256-wide buffer give x 0 and width 256; right and bottom
    // are clamped to at least left and top, so a reversed rect gives size 0 instead of wrapping.
    const int64_t left = std::clamp<int64_t>( rect->left, 0, w );
    const int64_t top = std::clamp<int64_t>( rect->top, 0, h );
    const int64_t right = std::clamp<int64_t>( rect->right, left, w );
    const int64_t bottom = std::clamp<int64_t>( rect->bottom, top, h );
    clamped.x = static_cast<uint32_t>( left );
    clamped.y = static_cast<uint32_t>( top );
    clamped.width = static_cast<uint32_t>( right - left );
    clamped.height = static_cast<uint32_t>( bottom - top );
    return clamped;
}

void AddDirtyRect( D3DDummyTextureData& data, const CPixelRect& rect )
{
    if( data.page != nullptr )
    {
        // A region's rows are the page's rows: the page uploads them.
        CPixelRect onPage = rect;
        onPage.x += data.pageX;
        onPage.y += data.pageY;
        AddDirtyRect( *data.page, onPage );
        return;
    }
    // Only width and height mark an empty box; the UINT32_MAX origin set by ResetDirtyRect is
    // never read.
    if( data.dirtyWidth == 0 || data.dirtyHeight == 0 )
    {
        data.dirtyX = rect.x;
        data.dirtyY = rect.y;
        data.dirtyWidth = rect.width;
        data.dirtyHeight = rect.height;
        return;
    }
    // Example: a stored box (0, 10, 64 x 4) plus (32, 40, 16 x 8) gives (0, 10, 64 x 38).
    const uint32_t left = std::min( data.dirtyX, rect.x );
    const uint32_t top = std::min( data.dirtyY, rect.y );
    const uint32_t right = std::max( data.dirtyX + data.dirtyWidth, rect.x + rect.width );
    const uint32_t bottom = std::max( data.dirtyY + data.dirtyHeight, rect.y + rect.height );
    data.dirtyX = left;
    data.dirtyY = top;
    data.dirtyWidth = right - left;
    data.dirtyHeight = bottom - top;
}

void MarkDirty( D3DDummyTextureData& data )
{
    ( data.page != nullptr ? *data.page : data ).dirty = true;
}

HRESULT LockData( D3DDummyTextureData& data, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags )
{
    // Locks do not nest: a second lock before the unlock fails.
    if( locked == nullptr || data.locked )
        return D3DERR_INVALIDCALL;
    const CPixelRect region = ClampToBuffer( data, rect );
    data.locked = true;
    data.lockFlags = flags;
    locked->Pitch = static_cast<INT>( data.pitch );
    // The dirty box is recorded at lock time, but the dirty flag is set only at unlock, so a bind
    // during the lock uploads nothing.
    locked->pBits = FirstPixel( data ) + static_cast<size_t>( region.y ) * data.pitch + region.x * 4u;
    if( ( flags & D3DLOCK_READONLY ) == 0 )
        AddDirtyRect( data, region );
    return D3D_OK;
}

void UnlockData( D3DDummyTextureData& data )
{
    if( !data.locked )
        return;
    if( ( data.lockFlags & D3DLOCK_READONLY ) == 0 )
        MarkDirty( data );
    data.locked = false;
    data.lockFlags = 0;
}

namespace {

void ResetDirtyRect( D3DDummyTextureData& data )
{
    // Width 0 is what makes the box empty.
    data.dirtyX = UINT32_MAX;
    data.dirtyY = UINT32_MAX;
    data.dirtyWidth = 0;
    data.dirtyHeight = 0;
}

// Sends rows first .. first + count - 1 of the buffer at their full width (one contiguous run
// of the buffer, no row-length state needed), leaving the texture bound and nothing dirty.
void UploadRows( D3DDummyTextureData& data, GLuint name, uint32_t first, uint32_t count )
{
    CGLState& state = CGLState::Get();
    // Quads already asked for show the pixels as they were when they were asked for.
    state.BeforeTextureChange();
    state.CountTextureBind();
    glBindTexture( GL_TEXTURE_2D, name );
    // Rows are 4-byte pixels with a pitch of width times 4, so alignment 4 adds no padding.
    glPixelStorei( GL_UNPACK_ALIGNMENT, 4 );
    // Full-width rows are sent, so the dirty box's x and width never narrow an upload: a box (0,
    // 10, 64 x 38) sends rows 10 to 47 whole.
    glTexSubImage2D( GL_TEXTURE_2D, 0, 0, static_cast<GLint>( first ), static_cast<GLsizei>( data.textureWidth ),
                     static_cast<GLsizei>( count ), GL_RGBA, GL_UNSIGNED_BYTE,
                     data.pixels.get() + static_cast<size_t>( first ) * data.pitch );
    data.dirty = false;
    ResetDirtyRect( data );
    // Recorded so that binding the same texture again is skipped below.
    state.SetBoundTexture( data.identity, name );
}

} // namespace

void BindForDrawing( D3DDummyTextureData& data )
{
    if( data.page != nullptr )
    {
        BindForDrawing( *data.page );
        return;
    }
    CGLState& state = CGLState::Get();
    if( state.IsDrawless() )
        return;
    const GLuint name = data.texture ? data.texture->GetName() : 0;
    // Draws nothing with this texture when the context is not current or the name is missing or no
    // longer a texture.
    if( !state.MakeCurrent() || name == 0 || !glIsTexture( name ) )
    {
        std::printf( "setTexture:Invalid Texture Name\n" );
        return;
    }
    if( !data.uploaded )
    {
        // The texture's first pixels: the whole buffer, whatever was written into it since.
        data.uploaded = true;
        UploadRows( data, name, 0, data.textureHeight );
        return;
    }
    if( data.dirty )
    {
        if( data.dirtyWidth != 0 && data.dirtyHeight != 0 )
        {
            UploadRows( data, name, data.dirtyY, data.dirtyHeight );
            return;
        }
        // Dirty with an empty box, as after a writing lock of a zero-size rect: clear the flag
        // with no upload.
        data.dirty = false;
        ResetDirtyRect( data );
    }
    if( state.GetBoundTexture() == data.identity )
        return;
    // Quads queued for the previous binding are drawn before it changes.
    state.FlushQuads();
    state.CountTextureBind();
    glBindTexture( GL_TEXTURE_2D, name );
    state.SetBoundTexture( data.identity, name );
}

} // namespace d3dimpl

unsigned calcTextureSize( unsigned n )
{
    unsigned size = 1;
    // Doubles until n is reached or the cap hits: 0 gives 1, 600 gives 1024, 3000 stops at 1024.
    while( size < n && size < d3d_max_texture_size )
        size *= 2;
    return size;
}

HRESULT IDirect3DTexture9::LockRect( UINT, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags )
{
    return d3dimpl::LockData( *myData, locked, rect, flags );
}

HRESULT IDirect3DTexture9::UnlockRect( UINT )
{
    d3dimpl::UnlockData( *myData );
    return D3D_OK;
}

HRESULT IDirect3DTexture9::GetSurfaceLevel( UINT, IDirect3DSurface9** surface )
{
    // The out pointer must start null.
    if( surface == nullptr || *surface != nullptr )
        return D3DERR_INVALIDCALL;
    *surface = new IDirect3DSurface9( myData );
    return D3D_OK;
}

ULONG IDirect3DTexture9::Release()
{
    // The data goes first, then the handle itself; the return is always 0.
    d3dimpl::DestroyTextureData( myData );
    delete this;
    return 0;
}

ULONG IDirect3DSurface9::Release()
{
    delete this;
    return 0;
}

HRESULT D3DXCreateTexture( IDirect3DDevice9*, UINT w, UINT h, UINT, DWORD, D3DFORMAT, D3DPOOL,
                           IDirect3DTexture9** texture )
{
    if( texture == nullptr || *texture != nullptr )
        return D3DERR_INVALIDCALL;
    // Checked before any allocation, so a refusal costs nothing.
    if( !d3dimpl::WithinTextureBudget() )
        return D3DERR_INVALIDCALL;
    D3DDummyTextureData* data = d3dimpl::MakeTextureData( w, h );
    // A new buffer is painted before it is drawn: its pixels go up once, at its first bind.
    if( data->failed || !d3dimpl::CreateGLTexture( *data, false ) )
    {
        // A buffer that failed was never counted, and DestroyTextureData subtracts nothing for it.
        d3dimpl::DestroyTextureData( data );
        return D3DERR_INVALIDCALL;
    }
    *texture = d3dimpl::WrapTexture( data );
    return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromSurface( IDirect3DSurface9* dst, const PALETTEENTRY*, const RECT* dstRect,
                                    IDirect3DSurface9* src, const PALETTEENTRY*, const RECT* srcRect, DWORD,
                                    D3DCOLOR )
{
    if( dst == nullptr || src == nullptr || dstRect == nullptr || srcRect == nullptr )
        return D3DERR_INVALIDCALL;
    // Sizes are compared as given, before clamping.
    if( dstRect->right - dstRect->left != srcRect->right - srcRect->left ||
        dstRect->bottom - dstRect->top != srcRect->bottom - srcRect->top )
        return D3DERR_INVALIDCALL;

    D3DDummyTextureData& from = *src->GetData();
    D3DDummyTextureData& to = *dst->GetData();
    D3DLOCKED_RECT in{};
    D3DLOCKED_RECT out{};
    // The source lock is read-only, so it adds nothing to the source's upload; locking the same
    // data twice fails at the second lock.
    if( d3dimpl::LockData( from, &in, srcRect, D3DLOCK_READONLY ) != D3D_OK )
        return D3DERR_INVALIDCALL;
    if( d3dimpl::LockData( to, &out, dstRect, 0 ) != D3D_OK )
    {
        d3dimpl::UnlockData( from );
        return D3DERR_INVALIDCALL;
    }
    // Each lock was clamped to its own buffer: copy only what lies inside both.
    const d3dimpl::CPixelRect s = d3dimpl::ClampToBuffer( from, srcRect );
    const d3dimpl::CPixelRect d = d3dimpl::ClampToBuffer( to, dstRect );
    // Example: a 100-wide source clamped to 64 and a 100-wide destination copy 64 pixels, 256
    // bytes, a row.
    const size_t rowBytes = static_cast<size_t>( std::min( s.width, d.width ) ) * 4;
    const uint32_t rows = std::min( s.height, d.height );
    for( uint32_t row = 0; row < rows; ++row )
        std::memcpy( static_cast<uint8_t*>( out.pBits ) + static_cast<size_t>( row ) * out.Pitch,
                     static_cast<const uint8_t*>( in.pBits ) + static_cast<size_t>( row ) * in.Pitch, rowBytes );
    // The destination's writing lock marks it dirty here, so its rows go up at its next bind.
    d3dimpl::UnlockData( to );
    d3dimpl::UnlockData( from );
    return D3D_OK;
}

HRESULT D3DXCleanTexture( IDirect3DTexture9* texture )
{
    if( texture == nullptr )
        return D3DERR_INVALIDCALL;
    d3dimpl::CleanContent( *texture->GetData() );
    return D3D_OK;
}

int64_t d3dTextureMemoryBytes()
{
    // Only the drawing thread changes it, so this is the current total.
    return theMemoryBytes;
}
