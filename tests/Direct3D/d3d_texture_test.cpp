/*
 * Checks the device's texture emulation over GL: power-of-two buffers capped at 1024, argument
 * checks on creation, locks clamped to the buffer and merged into one dirty rectangle, uploads at
 * the next draw (only dirty rows, or the whole buffer the first time), rebinding, the memory
 * budget, cleaning and surface copies. The helpers make dynamic A8R8G8B8 textures, write through
 * locks, draw a 64 x 64 quad and read back the headless frame. All tests share the one headless
 * device and its global counters, so each test releases everything it makes; the budget test
 * counts on memory and live GL textures returning to zero.
 */
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Direct3D/d3d_device.h"
#include "Direct3D/d3d_texture.h"
#include "Direct3D/texture2d.h"
#include "support/headless_device.h"
#include "support/temp_folder.h"

using platform::CRgba;
using testsupport::CHeadlessDevice;
using testsupport::CQuadVertex;
using testsupport::MakeQuad;

namespace {

// A one-level dynamic texture in the default pool; on failure EXPECT lets the test go on with
// nullptr, so callers that need the texture check it themselves.
IDirect3DTexture9* NewTexture( UINT w, UINT h )
{
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ( D3DXCreateTexture( CHeadlessDevice::Get().Device(), w, h, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8,
                                  D3DPOOL_DEFAULT, &texture ),
               D3D_OK );
    return texture;
}

// Fills the rectangle (left, top, right, bottom) through a writing lock.
void Fill( IDirect3DTexture9* texture, const RECT& rect, uint32_t word )
{
    D3DLOCKED_RECT locked{};
    ASSERT_EQ( texture->LockRect( 0, &locked, &rect, 0 ), D3D_OK );
    // pBits points at the rectangle's top-left pixel and Pitch is in bytes, so a row steps Pitch /
    // 4 words; the loop runs over the asked size, so the rectangle must lie inside the buffer.
    for( LONG y = 0; y < rect.bottom - rect.top; ++y )
        for( LONG x = 0; x < rect.right - rect.left; ++x )
            static_cast<uint32_t*>( locked.pBits )[ y * locked.Pitch / 4 + x ] = word;
    texture->UnlockRect( 0 );
}

// Draws the whole 64 x 64 texture 1:1 at the engine's origin and returns the frame.
platform::CFrameImage DrawWhole64( IDirect3DTexture9* texture )
{
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    // Texture coordinates 1, 1 span the whole buffer; with a 64 x 64 texture the buffer and the
    // content match, so texels land one to a pixel.
    const std::vector<CQuadVertex> quad = MakeQuad( 0, 0, 64, 64, 1, 1 );
    // Return codes go unchecked here; the tests judge the drawing by the frame alone.
    device->BeginScene();
    device->SetTexture( 0, texture );
    device->DrawPrimitiveUP( D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof( CQuadVertex ) );
    device->Present( nullptr, nullptr, nullptr, nullptr );
    return CHeadlessDevice::Get().Frame();
}

const uint32_t red_word = 0xFF0000FFu;   // bytes R, G, B, A in memory
// Stored little-endian this is bytes 00 FF 00 FF in memory: R 0, G 255, B 0, A 255.
const uint32_t green_word = 0xFF00FF00u;

TEST( D3DTexture, CalcTextureSizeIsThePowerOfTwoAtMost1024 )
{
    // Each size rounds up to a power of two: 3 becomes 4 and 65 becomes 128. Zero gives 1, and
    // anything over 512, up to the largest unsigned value, stops at 1024.
    const struct
    {
        unsigned n;
        unsigned size;
    } cases[] = { { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 64, 64 }, { 65, 128 }, { 513, 1024 },
                  { 700, 1024 }, { 1024, 1024 }, { 1500, 1024 }, { 2000, 1024 }, { 0xFFFFFFFFu, 1024 } };
    for( const auto& c : cases )
        EXPECT_EQ( calcTextureSize( c.n ), c.size ) << "n = " << c.n;
}

TEST( D3DTexture, EmptyTextureHasAPowerOfTwoBufferAndKeepsTheAskedSize )
{
    // Measured as a difference, since the counter is global and shared by every test.
    const int64_t before = d3dTextureMemoryBytes();
    IDirect3DTexture9* texture = NewTexture( 100, 60 );
    ASSERT_NE( texture, nullptr );
    const D3DDummyTextureData& data = *texture->GetData();
    // 100 rounds up to 128 and 60 to 64; the pitch of 512 is 128 * 4 bytes, taken from the buffer
    // width, not the content width.
    EXPECT_EQ( data.textureWidth, 128u );
    EXPECT_EQ( data.textureHeight, 64u );
    EXPECT_EQ( data.contentWidth, 100u );
    EXPECT_EQ( data.contentHeight, 60u );
    EXPECT_EQ( data.pitch, 512u );
    EXPECT_FALSE( data.dirty );
    EXPECT_EQ( data.dirtyWidth, 0u );
    EXPECT_EQ( data.dirtyX, 0xFFFFFFFFu );
    // Every byte of the buffer, padding included, starts at zero, so a new texture is transparent.
    for( size_t i = 0; i < size_t( data.pitch ) * data.textureHeight; ++i )
        ASSERT_EQ( data.pixels[ i ], 0 ) << "byte " << i;
    // The budget is charged for the power-of-two buffer: 128 * 64 * 4 = 32768 bytes, not 100 * 60
    // * 4.
    EXPECT_EQ( d3dTextureMemoryBytes() - before, 128 * 64 * 4 );
    texture->Release();
    EXPECT_EQ( d3dTextureMemoryBytes(), before );
}

TEST( D3DTexture, CreationNeedsAnEmptyOutPointer )
{
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    EXPECT_EQ( D3DXCreateTexture( device, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, nullptr ),
               D3DERR_INVALIDCALL );
    IDirect3DTexture9* texture = NewTexture( 4, 4 );
    IDirect3DTexture9* held = texture;
    // An out pointer that already holds a texture is refused too, and is left as it was, so the
    // held texture is neither lost nor overwritten.
    EXPECT_EQ( D3DXCreateTexture( device, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture ), D3DERR_INVALIDCALL );
    EXPECT_EQ( texture, held );
    texture->Release();
}

TEST( D3DTexture, WritingLocksGrowTheDirtyRectangleAndReadOnlyLocksDoNot )
{
    IDirect3DTexture9* texture = NewTexture( 64, 64 );
    const D3DDummyTextureData& data = *texture->GetData();
    D3DLOCKED_RECT locked{};

    const RECT readOnly{ 5, 5, 9, 9 };
    ASSERT_EQ( texture->LockRect( 0, &locked, &readOnly, D3DLOCK_READONLY ), D3D_OK );
    texture->UnlockRect( 0 );
    EXPECT_FALSE( data.dirty ) << "a read-only lock leaves the texture clean";
    EXPECT_EQ( data.dirtyWidth, 0u );

    const RECT first{ 0, 0, 10, 10 };
    ASSERT_EQ( texture->LockRect( 0, &locked, &first, 0 ), D3D_OK );
    // 64 pixels * 4 bytes = 256.
    EXPECT_EQ( locked.Pitch, 256 );
    EXPECT_EQ( locked.pBits, data.pixels.get() );
    // While a lock is open a second lock fails; the open lock stays valid until UnlockRect.
    EXPECT_EQ( texture->LockRect( 0, &locked, &first, 0 ), D3DERR_INVALIDCALL ) << "one lock at a time";
    texture->UnlockRect( 0 );
    const RECT second{ 20, 30, 25, 35 };
    ASSERT_EQ( texture->LockRect( 0, &locked, &second, 0 ), D3D_OK );
    // Row 30 at 256 bytes plus column 20 at 4 bytes: 7760 bytes past the start.
    EXPECT_EQ( locked.pBits, data.pixels.get() + 30 * 256 + 20 * 4 );
    texture->UnlockRect( 0 );

    // The dirty rectangle is the bounding box of both locks: (0, 0, 10, 10) with (20, 30, 25, 35)
    // gives x 0..25 and y 0..35, untouched pixels between them included.
    EXPECT_TRUE( data.dirty );
    EXPECT_EQ( data.dirtyX, 0u );
    EXPECT_EQ( data.dirtyY, 0u );
    EXPECT_EQ( data.dirtyWidth, 25u );
    EXPECT_EQ( data.dirtyHeight, 35u );
    texture->Release();
}

TEST( D3DTexture, LocksAreClampedToTheBuffer )
{
    IDirect3DTexture9* texture = NewTexture( 16, 16 );
    const D3DDummyTextureData& data = *texture->GetData();
    D3DLOCKED_RECT locked{};
    // Clamping traced: (-5, -7, 4, 3) starts at 0, 0 and is 4 x 3; (10, 12, 40, 90) stops at 16,
    // leaving 6 x 4; a rectangle wholly past the buffer starts at 16, 16 and is empty; an inverted
    // one keeps its top-left and is empty.
    const struct
    {
        RECT rect;
        uint32_t x, y, w, h;
    } cases[] = {
        { { -5, -7, 4, 3 }, 0, 0, 4, 3 },
        { { 10, 12, 40, 90 }, 10, 12, 6, 4 },
        { { 30, 30, 40, 40 }, 16, 16, 0, 0 },
        { { 8, 8, 2, 2 }, 8, 8, 0, 0 },
    };
    for( const auto& c : cases )
    {
        ASSERT_EQ( texture->LockRect( 0, &locked, &c.rect, D3DLOCK_READONLY ), D3D_OK );
        const uint8_t* expected = data.pixels.get() + c.y * data.pitch + c.x * 4;
        EXPECT_EQ( locked.pBits, expected ) << c.rect.left << "," << c.rect.top;
        texture->UnlockRect( 0 );
    }
    // A writing lock on the clamped case marks only its clamped 6 x 4 area dirty.
    ASSERT_EQ( texture->LockRect( 0, &locked, &cases[ 1 ].rect, 0 ), D3D_OK );
    texture->UnlockRect( 0 );
    EXPECT_EQ( data.dirtyX, 10u );
    EXPECT_EQ( data.dirtyWidth, 6u );
    EXPECT_EQ( data.dirtyHeight, 4u );
    texture->Release();
}

TEST( D3DTexture, OnlyRowsWrittenThroughLocksAreUploadedAtTheNextDraw )
{
    IDirect3DTexture9* texture = NewTexture( 64, 64 );
    Fill( texture, RECT{ 0, 0, 64, 64 }, red_word );
    platform::CFrameImage frame = DrawWhole64( texture );
    EXPECT_EQ( frame.GetPixel( 10, 40 ), ( CRgba{ 255, 0, 0, 255 } ) );

    // Rows 10..19 through a lock, row 40 behind the device's back: only the locked rows
    // reach the GL texture, at their full width.
    Fill( texture, RECT{ 30, 10, 31, 20 }, green_word );
    // Row 40 is written without a lock, so it stays clean and its new white never reaches GL.
    std::memset( texture->GetData()->pixels.get() + 40 * texture->GetData()->pitch, 0xFF, 4 * 64 );
    // Row 15 lies in the locked rows 10..19, so its direct writes reach GL with the rest of that
    // row; 256 is this buffer's pitch.
    for( uint32_t* word = reinterpret_cast<uint32_t*>( texture->GetData()->pixels.get() + 15 * 256 );
         word != reinterpret_cast<uint32_t*>( texture->GetData()->pixels.get() + 16 * 256 ); ++word )
        *word = green_word;
    frame = DrawWhole64( texture );
    EXPECT_EQ( frame.GetPixel( 30, 12 ), ( CRgba{ 0, 255, 0, 255 } ) ) << "the locked pixel";
    EXPECT_EQ( frame.GetPixel( 2, 15 ), ( CRgba{ 0, 255, 0, 255 } ) ) << "a dirty row goes up whole";
    EXPECT_EQ( frame.GetPixel( 2, 40 ), ( CRgba{ 255, 0, 0, 255 } ) ) << "a clean row stays as uploaded";
    // Uploading clears the dirty flag and empties the rectangle.
    EXPECT_FALSE( texture->GetData()->dirty );
    EXPECT_EQ( texture->GetData()->dirtyWidth, 0u );
    texture->Release();
}

TEST( D3DTexture, ANewTextureGoesUpWholeAtItsFirstDraw )
{
    // The GL texture of a new buffer has storage only: its first draw must send the whole
    // buffer, zeros included, and with it whatever was written before, locked or not.
    IDirect3DTexture9* untouched = NewTexture( 64, 64 );
    platform::CFrameImage frame = DrawWhole64( untouched );
    EXPECT_EQ( frame.GetPixel( 10, 10 ).a, 0 ) << "a new buffer draws transparent";
    untouched->Release();

    IDirect3DTexture9* painted = NewTexture( 64, 64 );
    Fill( painted, RECT{ 0, 0, 64, 8 }, green_word );
    // Row 40 is written without a lock, yet it still shows, because the first draw sends the whole
    // buffer.
    uint32_t* row = reinterpret_cast<uint32_t*>( painted->GetData()->pixels.get() + 40 * painted->GetData()->pitch );
    std::fill( row, row + 64, red_word );
    frame = DrawWhole64( painted );
    EXPECT_EQ( frame.GetPixel( 5, 3 ), ( CRgba{ 0, 255, 0, 255 } ) ) << "a locked row";
    EXPECT_EQ( frame.GetPixel( 5, 40 ), ( CRgba{ 255, 0, 0, 255 } ) ) << "a row written behind the device's back";
    EXPECT_EQ( frame.GetPixel( 5, 20 ).a, 0 ) << "an untouched row";
    EXPECT_FALSE( painted->GetData()->dirty );
    painted->Release();
}

TEST( D3DTexture, AlternatingTexturesAreBoundAgainAfterAnUpload )
{
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    IDirect3DTexture9* a = NewTexture( 8, 8 );
    IDirect3DTexture9* b = NewTexture( 8, 8 );
    // GL names are compared with GL_TEXTURE_BINDING_2D after each SetTexture.
    const GLint nameA = static_cast<GLint>( a->GetData()->texture->GetName() );
    const GLint nameB = static_cast<GLint>( b->GetData()->texture->GetName() );
    GLint bound = 0;

    device->SetTexture( 0, a );
    // Dirtying B while A is bound makes setting B upload, which binds B.
    Fill( b, RECT{ 0, 0, 8, 8 }, green_word );
    device->SetTexture( 0, b );
    glGetIntegerv( GL_TEXTURE_BINDING_2D, &bound );
    EXPECT_EQ( bound, nameB ) << "B's upload binds B";
    // Setting A again has to bind A again rather than take it as still bound.
    device->SetTexture( 0, a );
    glGetIntegerv( GL_TEXTURE_BINDING_2D, &bound );
    EXPECT_EQ( bound, nameA ) << "drawing A after B binds A again";
    device->SetTexture( 0, b );
    glGetIntegerv( GL_TEXTURE_BINDING_2D, &bound );
    EXPECT_EQ( bound, nameB );
    a->Release();
    b->Release();
}

TEST( D3DTexture, ANewTextureIsNeverTakenForAReleasedOneThatWasBound )
{
    IDirect3DTexture9* old = NewTexture( 64, 64 );
    Fill( old, RECT{ 0, 0, 64, 64 }, red_word );
    // Drawn so that the old texture is uploaded and bound before it is released.
    DrawWhole64( old );
    old->Release();

    // A texture loaded from a file is clean: its first draw only binds. It may well get the
    // freed memory and GL name of the old one, and must still be bound.
    testsupport::CTempFolder folder;
    platform::CFrameImage picture( 64, 64 );
    for( int y = 0; y < 64; ++y )
        for( int x = 0; x < 64; ++x )
            picture.SetPixel( x, y, CRgba{ 0, 255, 0, 255 } );
    const std::string path = ( folder.Path() / "green.png" ).string();
    ASSERT_TRUE( picture.SaveAsPng( path ) );
    IDirect3DTexture9* fresh = nullptr;
    ASSERT_EQ( D3DXCreateTextureFromFileExA( CHeadlessDevice::Get().Device(), path.c_str(), 0, 0, 1, 0, D3DFMT_UNKNOWN,
                                             D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &fresh ),
               D3D_OK );
    // A loaded texture is clean, so its first draw only binds it; the green frame shows its own
    // name was bound, not skipped as if already bound.
    EXPECT_FALSE( fresh->GetData()->dirty );
    const platform::CFrameImage frame = DrawWhole64( fresh );
    EXPECT_EQ( frame.GetPixel( 20, 20 ), ( CRgba{ 0, 255, 0, 255 } ) );
    fresh->Release();
}

TEST( D3DTexture, EmptyTexturesAreRefusedBeyondTheMemoryBudget )
{
    // 1024 x 256 pixels of 4 bytes: 1 MiB each; the budget is 15 MiB at scale 1.
    std::vector<IDirect3DTexture9*> textures;
    for( int i = 0; i < 15; ++i )
        textures.push_back( NewTexture( 1024, 256 ) );
    // Fifteen textures of 1024 * 256 * 4 bytes: exactly 15 MiB.
    EXPECT_EQ( d3dTextureMemoryBytes(), 15 * 1048576 );

    IDirect3DTexture9* atBudget = nullptr;
    // At 15 MiB used, with nothing beyond the budget yet, one more texture is made, bringing use
    // to 16 MiB.
    EXPECT_EQ( D3DXCreateTexture( CHeadlessDevice::Get().Device(), 1024, 256, 1, 0, D3DFMT_A8R8G8B8,
                                  D3DPOOL_DEFAULT, &atBudget ),
               D3D_OK )
        << "exactly at the budget a texture is still made";
    ASSERT_NE( atBudget, nullptr );
    textures.push_back( atBudget );

    IDirect3DTexture9* beyond = nullptr;
    // Once use is past the budget, even a 1 x 1 texture is refused.
    EXPECT_EQ( D3DXCreateTexture( CHeadlessDevice::Get().Device(), 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &beyond ),
               D3DERR_INVALIDCALL );
    // On refusal the out pointer stays nullptr.
    EXPECT_EQ( beyond, nullptr );
    EXPECT_EQ( d3dTextureMemoryBytes(), 16 * 1048576 );

    for( IDirect3DTexture9* texture : textures )
        texture->Release();
    // With everything released the byte counter and the count of live GL textures both return to
    // zero.
    EXPECT_EQ( d3dTextureMemoryBytes(), 0 );
    EXPECT_EQ( Texture2D::GetLiveCount(), 0 );
}

TEST( D3DTexture, CleanClearsTheContentRowsWithinTheBuffer )
{
    IDirect3DTexture9* big = NewTexture( 1500, 1200 );
    ASSERT_NE( big, nullptr );
    D3DDummyTextureData& data = *big->GetData();
    // Asked for 1500 x 1200, the buffer stops at 1024 x 1024, with a pitch of 4096.
    ASSERT_EQ( data.textureWidth, 1024u );
    ASSERT_EQ( data.textureHeight, 1024u );
    // 0x7F marks every byte, so cleared bytes can be told from ones left alone.
    std::memset( data.pixels.get(), 0x7F, size_t( data.pitch ) * data.textureHeight );

    // The content is taller than the buffer: only the buffer's rows may be touched.
    EXPECT_EQ( D3DXCleanTexture( big ), D3D_OK );
    // The last byte of buffer row 1023 is cleared; the content's 1200 rows are cut to the buffer's
    // 1024.
    EXPECT_EQ( data.pixels[ size_t( data.pitch ) * 1024 - 1 ], 0 );
    EXPECT_TRUE( data.dirty );
    // The dirty rectangle is cut to the buffer as well: 1024 wide, not 1500.
    EXPECT_EQ( data.dirtyWidth, 1024u );
    EXPECT_EQ( data.dirtyHeight, 1024u );

    IDirect3DTexture9* small = NewTexture( 10, 5 );
    D3DDummyTextureData& smallData = *small->GetData();
    // A 10 x 5 texture gets a 16 x 8 buffer with a 64-byte pitch.
    std::memset( smallData.pixels.get(), 0x7F, size_t( smallData.pitch ) * smallData.textureHeight );
    EXPECT_EQ( D3DXCleanTexture( small ), D3D_OK );
    // Byte 5 * 64 - 1 = 319 lies in the padding columns 10..15 of row 4, so cleaning clears whole
    // rows, padding included.
    EXPECT_EQ( smallData.pixels[ size_t( smallData.pitch ) * 5 - 1 ], 0 ) << "content rows are cleared whole";
    EXPECT_EQ( smallData.pixels[ size_t( smallData.pitch ) * 5 ], 0x7F ) << "rows below the content stay";
    // The dirty rectangle is the content's size, 10 x 5, not the buffer's.
    EXPECT_EQ( smallData.dirtyWidth, 10u );
    EXPECT_EQ( smallData.dirtyHeight, 5u );
    EXPECT_EQ( D3DXCleanTexture( nullptr ), D3DERR_INVALIDCALL );
    big->Release();
    small->Release();
}

TEST( D3DTexture, SurfacesCopyEqualRectanglesOnly )
{
    IDirect3DTexture9* source = NewTexture( 32, 32 );
    IDirect3DTexture9* target = NewTexture( 32, 32 );
    Fill( source, RECT{ 4, 4, 8, 8 }, green_word );
    IDirect3DSurface9* from = nullptr;
    IDirect3DSurface9* to = nullptr;
    ASSERT_EQ( source->GetSurfaceLevel( 0, &from ), D3D_OK );
    ASSERT_EQ( target->GetSurfaceLevel( 0, &to ), D3D_OK );
    // The surface out pointer must be empty as well, and nullptr is refused.
    EXPECT_EQ( target->GetSurfaceLevel( 0, &to ), D3DERR_INVALIDCALL ) << "out pointer already set";
    EXPECT_EQ( target->GetSurfaceLevel( 0, nullptr ), D3DERR_INVALIDCALL );

    const RECT sourceRect{ 4, 4, 8, 8 };
    const RECT targetRect{ 10, 20, 14, 24 };
    const RECT wider{ 10, 20, 15, 24 };
    // A 5 x 4 target for a 4 x 4 source is refused: rectangles are not scaled.
    EXPECT_EQ( D3DXLoadSurfaceFromSurface( to, nullptr, &wider, from, nullptr, &sourceRect, D3DTEXF_POINT, 0 ),
               D3DERR_INVALIDCALL );
    // With no target rectangle the whole 32 x 32 surface is the target, which does not equal the 4
    // x 4 source.
    EXPECT_EQ( D3DXLoadSurfaceFromSurface( to, nullptr, nullptr, from, nullptr, &sourceRect, D3DTEXF_POINT, 0 ),
               D3DERR_INVALIDCALL );
    EXPECT_EQ( D3DXLoadSurfaceFromSurface( to, nullptr, &targetRect, from, nullptr, &sourceRect, D3DTEXF_POINT, 0 ),
               D3D_OK );
    const D3DDummyTextureData& data = *target->GetData();
    const auto word = [ &data ]( int x, int y ) {
        uint32_t w = 0;
        std::memcpy( &w, data.pixels.get() + y * data.pitch + x * 4, 4 );
        return w;
    };
    // The 4 x 4 block lands on columns 10..13 and rows 20..23; columns 9 and 14 stay zero.
    EXPECT_EQ( word( 10, 20 ), green_word );
    EXPECT_EQ( word( 13, 23 ), green_word );
    EXPECT_EQ( word( 14, 23 ), 0u );
    EXPECT_EQ( word( 9, 20 ), 0u );
    EXPECT_TRUE( data.dirty );
    // After a copy both surfaces are unlocked again.
    EXPECT_FALSE( data.locked );
    EXPECT_FALSE( source->GetData()->locked );

    // Onto itself: the second lock fails and the first is given back.
    EXPECT_EQ( D3DXLoadSurfaceFromSurface( from, nullptr, &targetRect, from, nullptr, &sourceRect, D3DTEXF_POINT, 0 ),
               D3DERR_INVALIDCALL );
    EXPECT_FALSE( source->GetData()->locked );

    // Rectangles reaching past a buffer copy only what lies inside it.
    const RECT edgeSource{ 28, 28, 36, 36 };
    const RECT edgeTarget{ 0, 0, 8, 8 };
    EXPECT_EQ( D3DXLoadSurfaceFromSurface( to, nullptr, &edgeTarget, from, nullptr, &edgeSource, D3DTEXF_POINT, 0 ),
               D3D_OK );
    from->Release();
    to->Release();
    source->Release();
    target->Release();
}

} // namespace
