// Pictures on shared texture pages: where they are placed, what their locks reach, what a
// released picture leaves, when pages stay and go, and how quads on one page are drawn together
// (headless: draw, present, read back).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Direct3D/d3d_device.h"
#include "Direct3D/d3d_texture.h"
#include "platform/frame_image.h"
#include "support/headless_device.h"
#include "support/pixel_near.h"

using platform::CFrameImage;
using testsupport::CHeadlessDevice;
using testsupport::CQuadVertex;
using testsupport::Near;

namespace {

IDirect3DTexture9* MakePaged( UINT w, UINT h )
{
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ( D3DXCreatePagedTexture( CHeadlessDevice::Get().Device(), w, h, &texture ), D3D_OK );
    return texture;
}

IDirect3DTexture9* MakeOwn( UINT w, UINT h )
{
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ( D3DXCreateTexture( CHeadlessDevice::Get().Device(), w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &texture ),
               D3D_OK );
    return texture;
}

// The side of the pictures drawn here: not a power of two, so a picture on a texture of its own
// has clear pixels next to it as it has on a page (its own texture repeats at its edges).
const uint32_t picture_side = 15;

// Writes word into every pixel of the texture's picture: the picture_side square for a
// texture of its own, its whole region for a paged one.
void Fill( IDirect3DTexture9* texture, uint32_t word )
{
    const D3DTexturePlacement placement = d3dTexturePlacement( texture );
    const bool paged = texture->GetData()->page != nullptr;
    const uint32_t w = paged ? placement.width : picture_side;
    const uint32_t h = paged ? placement.height : picture_side;
    D3DLOCKED_RECT locked{};
    ASSERT_EQ( texture->LockRect( 0, &locked, nullptr, 0 ), D3D_OK );
    for( uint32_t y = 0; y < h; ++y )
        for( uint32_t x = 0; x < w; ++x )
            static_cast<uint32_t*>( locked.pBits )[ y * ( locked.Pitch / 4 ) + x ] = word;
    texture->UnlockRect( 0 );
}

// The word at (x, y) of the page or buffer the texture is drawn from.
uint32_t DrawnWord( IDirect3DTexture9* texture, uint32_t x, uint32_t y )
{
    const D3DDummyTextureData* data = texture->GetData();
    const D3DDummyTextureData& drawn = data->page != nullptr ? *data->page : *data;
    return reinterpret_cast<const uint32_t*>( drawn.pixels.get() + static_cast<size_t>( y ) * drawn.pitch )[ x ];
}

// True when every pixel of the texture's region holds word.
bool Holds( IDirect3DTexture9* texture, uint32_t word )
{
    const D3DTexturePlacement p = d3dTexturePlacement( texture );
    for( uint32_t y = 0; y < p.height; ++y )
        for( uint32_t x = 0; x < p.width; ++x )
            if( DrawnWord( texture, p.x + x, p.y + y ) != word )
                return false;
    return true;
}

// The quad of the engine rectangle (x, y, w, h) showing the texture's picture_side square, with
// texture coordinates as the engine gives them: against the GL texture drawn from.
std::vector<CQuadVertex> QuadOf( IDirect3DTexture9* texture, float x, float y, float w, float h )
{
    const D3DTexturePlacement p = d3dTexturePlacement( texture );
    std::vector<CQuadVertex> quad = testsupport::MakeQuad( x, y, w, h, 1.0f, 1.0f );
    for( CQuadVertex& vertex : quad )
    {
        vertex.u = static_cast<float>( p.x + ( vertex.u > 0.0f ? picture_side : 0u ) ) / static_cast<float>( p.drawnWidth );
        vertex.v = static_cast<float>( p.y + ( vertex.v > 0.0f ? picture_side : 0u ) ) / static_cast<float>( p.drawnHeight );
    }
    return quad;
}

void Draw( IDirect3DTexture9* texture, float x, float y )
{
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    const std::vector<CQuadVertex> quad = QuadOf( texture, x, y, 20, 20 );
    ASSERT_EQ( device->SetTexture( 0, texture ), D3D_OK );
    ASSERT_EQ( device->DrawPrimitiveUP( D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof( CQuadVertex ) ), D3D_OK );
}

// What a frame cost: the device's counts after it minus those before.
D3DDrawCounts Since( const D3DDrawCounts& before )
{
    const D3DDrawCounts now = d3dDrawCounts();
    D3DDrawCounts spent;
    spent.textureBinds = now.textureBinds - before.textureBinds;
    spent.drawCalls = now.drawCalls - before.drawCalls;
    spent.quads = now.quads - before.quads;
    return spent;
}

CFrameImage Present()
{
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    EXPECT_EQ( device->EndScene(), D3D_OK );
    EXPECT_EQ( device->Present( nullptr, nullptr, nullptr, nullptr ), D3D_OK );
    return CHeadlessDevice::Get().Frame();
}

// Opaque colours as words over red, green, blue, alpha bytes.
const uint32_t red = 0xFF0000FFu;
const uint32_t green = 0xFF00FF00u;
const uint32_t blue = 0xFFFF0000u;

TEST( D3DTexturePage, SmallTexturesShareAPageThatStaysWhenEmptiedForTheNextOnes )
{
    ASSERT_NE( CHeadlessDevice::Get().Device(), nullptr );
    std::vector<IDirect3DTexture9*> textures;
    for( int i = 0; i < 5; ++i )
        textures.push_back( MakePaged( 50 + i, 40 ) );
    const int pagesHeld = d3dTexturePageCount();
    const D3DDummyTextureData* page = textures[ 0 ]->GetData()->page;
    ASSERT_NE( page, nullptr );
    for( size_t i = 0; i < textures.size(); ++i )
    {
        const D3DTexturePlacement p = d3dTexturePlacement( textures[ i ] );
        EXPECT_EQ( p.width, 50u + i ) << "a region is the picture's own size";
        EXPECT_EQ( p.height, 40u );
        EXPECT_EQ( p.drawnWidth, d3d_texture_page_size );
        EXPECT_EQ( p.drawnHeight, d3d_texture_page_size );
        EXPECT_EQ( textures[ i ]->GetData()->page, page );
    }

    // Larger than a page within its border: a texture of its own, as before.
    IDirect3DTexture9* large = MakePaged( d3d_texture_page_size - 2 * d3d_texture_page_border + 1, 30 );
    const D3DTexturePlacement own = d3dTexturePlacement( large );
    EXPECT_EQ( large->GetData()->page, nullptr );
    EXPECT_EQ( own.x, 0u );
    EXPECT_EQ( own.width, 1024u );
    EXPECT_EQ( own.height, 32u ) << "its own power-of-two buffer";
    EXPECT_EQ( d3dTexturePageCount(), pagesHeld );
    large->Release();

    for( IDirect3DTexture9* texture : textures )
        texture->Release();
    EXPECT_EQ( d3dTexturePageCount(), pagesHeld ) << "the emptied page stays for the next pictures";
    // The next pictures (the next level's) go onto it from its top-left corner again.
    IDirect3DTexture9* next = MakePaged( 70, 40 );
    EXPECT_EQ( next->GetData()->page, page );
    EXPECT_EQ( d3dTexturePlacement( next ).x, d3d_texture_page_border );
    EXPECT_EQ( d3dTexturePlacement( next ).y, d3d_texture_page_border );
    EXPECT_EQ( d3dTexturePageCount(), pagesHeld );
    next->Release();
}

// Many loads and unloads of a level's pictures keep one page, not one more each time.
TEST( D3DTexturePage, PagesDoNotGrowOverManyFillsAndEmptyings )
{
    const int pagesBefore = d3dTexturePageCount();
    int pagesHeld = 0;
    for( int load = 0; load < 20; ++load )
    {
        std::vector<IDirect3DTexture9*> textures;
        for( int i = 0; i < 30; ++i )
            textures.push_back( MakePaged( 40 + ( i * 7 + load * 3 ) % 90, 30 + ( i * 11 ) % 60 ) );
        if( load == 0 )
            pagesHeld = d3dTexturePageCount();
        EXPECT_EQ( d3dTexturePageCount(), pagesHeld ) << load;
        for( IDirect3DTexture9* texture : textures )
            texture->Release();
    }
    EXPECT_LE( pagesHeld, pagesBefore + 1 );
    EXPECT_EQ( d3dTexturePageCount(), pagesHeld );
}

// A second emptied page goes, and the kept one goes before the memory budget refuses a
// texture: the same textures are made as with no page at all.
TEST( D3DTexturePage, OnlyOneEmptiedPageStaysAndItGivesWayToTheBudget )
{
    // Four 1000 x 250 regions fill a page's shelves; the fifth needs a second page.
    std::vector<IDirect3DTexture9*> wide;
    for( int i = 0; i < 5; ++i )
        wide.push_back( MakePaged( 1000, 250 ) );
    const D3DDummyTextureData* first = wide[ 0 ]->GetData()->page;
    ASSERT_NE( first, nullptr );
    EXPECT_EQ( wide[ 3 ]->GetData()->page, first );
    EXPECT_NE( wide[ 4 ]->GetData()->page, first );
    const int pagesHeld = d3dTexturePageCount();
    for( int i = 0; i < 4; ++i )
        wide[ i ]->Release();
    EXPECT_EQ( d3dTexturePageCount(), pagesHeld ) << "the first emptied page stays";
    wide[ 4 ]->Release();
    EXPECT_EQ( d3dTexturePageCount(), pagesHeld - 1 ) << "a second emptied page goes";

    // 1 MiB textures up to the budget (15 MiB at scale 1), the one at the budget included.
    std::vector<IDirect3DTexture9*> own;
    for( int i = 0; i < 20; ++i )
    {
        IDirect3DTexture9* texture = nullptr;
        if( D3DXCreateTexture( CHeadlessDevice::Get().Device(), 1024, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                               &texture ) != D3D_OK )
            break;
        own.push_back( texture );
    }
    EXPECT_EQ( own.size(), 16u ) << "the kept page took none of the budget's room";
    EXPECT_EQ( d3dTexturePageCount(), pagesHeld - 2 );
    EXPECT_EQ( d3dTextureMemoryBytes(), 16 * 1048576 );
    for( IDirect3DTexture9* texture : own )
        texture->Release();
}

TEST( D3DTexturePage, ARegionsLocksReachOnlyItselfAndAReusedRegionStartsTransparent )
{
    IDirect3DTexture9* a = MakePaged( 30, 20 );
    IDirect3DTexture9* b = MakePaged( 30, 20 );
    ASSERT_NE( a, nullptr );
    ASSERT_NE( b, nullptr );
    const D3DTexturePlacement pa = d3dTexturePlacement( a );
    const D3DTexturePlacement pb = d3dTexturePlacement( b );

    // A lock larger than the region is cut at it.
    D3DLOCKED_RECT locked{};
    const RECT beyond = { 0, 0, 500, 500 };
    ASSERT_EQ( a->LockRect( 0, &locked, &beyond, 0 ), D3D_OK );
    a->UnlockRect( 0 );
    Fill( a, red );
    EXPECT_TRUE( Holds( a, red ) );
    EXPECT_TRUE( Holds( b, 0u ) ) << "the neighbour is untouched";
    for( uint32_t k = 0; k < d3d_texture_page_border; ++k )
    {
        EXPECT_EQ( DrawnWord( a, pa.x + pa.width + k, pa.y ), 0u ) << "the border right of the region is clear";
        EXPECT_EQ( DrawnWord( a, pa.x, pa.y + pa.height + k ), 0u ) << "the border below it is clear";
    }

    Fill( b, green );
    ASSERT_EQ( D3DXCleanTexture( b ), D3D_OK );
    EXPECT_TRUE( Holds( b, 0u ) );
    EXPECT_TRUE( Holds( a, red ) ) << "cleaning a region cleans only it";

    a->Release();
    IDirect3DTexture9* c = MakePaged( 30, 20 );
    const D3DTexturePlacement pc = d3dTexturePlacement( c );
    EXPECT_EQ( pc.x, pa.x ) << "the freed place is taken again";
    EXPECT_EQ( pc.y, pa.y );
    EXPECT_TRUE( Holds( c, 0u ) ) << "a new texture is transparent, whatever its place held";
    EXPECT_NE( pb.x, pc.x );
    b->Release();
    c->Release();
}

// True when every pixel of the texture's region and of the page border around it is clear.
bool ClearWithBorder( IDirect3DTexture9* texture )
{
    const D3DTexturePlacement p = d3dTexturePlacement( texture );
    const uint32_t b = d3d_texture_page_border;
    for( uint32_t y = p.y - b; y < p.y + p.height + b; ++y )
        for( uint32_t x = p.x - b; x < p.x + p.width + b; ++x )
            if( DrawnWord( texture, x, y ) != 0u )
                return false;
    return true;
}

// Places are cut anew from freed room, so a new region's border may lie where an old picture
// was; its edges are filtered with the border, which must show nothing of it.
TEST( D3DTexturePage, ANewRegionsBorderShowsNothingOfAPictureFreedUnderIt )
{
    const uint32_t b = d3d_texture_page_border;
    // Holds the page while the rest come and go.
    IDirect3DTexture9* keeper = MakePaged( 10, 10 );

    // Left border: a wide picture freed, two narrow ones placed over it side by side.
    IDirect3DTexture9* wide = MakePaged( 60, 30 );
    Fill( wide, red );
    const D3DTexturePlacement pw = d3dTexturePlacement( wide );
    wide->Release();
    IDirect3DTexture9* first = MakePaged( 30, 30 );
    IDirect3DTexture9* second = MakePaged( 20, 30 );
    const D3DTexturePlacement ps = d3dTexturePlacement( second );
    ASSERT_EQ( ps.y, pw.y );
    ASSERT_TRUE( ps.x - b >= pw.x && ps.x < pw.x + pw.width ) << "the second's left border lies on the freed picture";
    EXPECT_TRUE( ClearWithBorder( first ) );
    EXPECT_TRUE( ClearWithBorder( second ) );
    first->Release();
    second->Release();

    // Top border: a tall picture's shelf goes, a low shelf and then a higher one open over it.
    IDirect3DTexture9* tall = MakePaged( 40, 60 );
    Fill( tall, green );
    const D3DTexturePlacement pt = d3dTexturePlacement( tall );
    tall->Release();
    IDirect3DTexture9* low = MakePaged( 40, 4 );
    IDirect3DTexture9* high = MakePaged( 40, 24 );
    const D3DTexturePlacement ph = d3dTexturePlacement( high );
    ASSERT_EQ( ph.x, pt.x );
    ASSERT_TRUE( ph.y - b >= pt.y && ph.y < pt.y + pt.height ) << "the higher one's top border lies on the freed picture";
    EXPECT_TRUE( ClearWithBorder( low ) );
    EXPECT_TRUE( ClearWithBorder( high ) );
    low->Release();
    high->Release();
    keeper->Release();
}

// Draws the page texels (0, 0) to (w, h) of the texture's page one texel to a pixel at the
// screen's top-left corner, over black, and gives the frame.
CFrameImage DrawPageCorner( IDirect3DTexture9* texture, uint32_t w, uint32_t h )
{
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    EXPECT_EQ( device->BeginScene(), D3D_OK );
    EXPECT_EQ( device->Clear( 0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0 ), D3D_OK );
    const float side = static_cast<float>( d3d_texture_page_size );
    const std::vector<CQuadVertex> quad = testsupport::MakeQuad(
        0.0f, 0.0f, static_cast<float>( w ), static_cast<float>( h ), static_cast<float>( w ) / side,
        static_cast<float>( h ) / side );
    EXPECT_EQ( device->SetTexture( 0, texture ), D3D_OK );
    EXPECT_EQ( device->DrawPrimitiveUP( D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof( CQuadVertex ) ), D3D_OK );
    return Present();
}

// Pixels of the frame's w x h corner with any red in them.
int RedPixels( const CFrameImage& frame, int w, int h )
{
    int count = 0;
    for( int y = 0; y < h; ++y )
        for( int x = 0; x < w; ++x )
            count += frame.GetPixel( x, y ).r != 0 ? 1 : 0;
    return count;
}

// A picture drawn and released leaves nothing behind on its page: not around a smaller picture
// in its place, not in the free places beside it, not on the page emptied and taken again.
TEST( D3DTexturePage, ReleasedPicturesLeaveNothingOnTheirPage )
{
    const uint32_t corner_w = 240;
    const uint32_t corner_h = 140;
    IDirect3DTexture9* big = MakePaged( 200, 100 );
    IDirect3DTexture9* small = MakePaged( 20, 20 );
    ASSERT_NE( big, nullptr );
    ASSERT_NE( small, nullptr );
    Fill( big, red );
    Fill( small, blue );
    const D3DTexturePlacement pb = d3dTexturePlacement( big );
    ASSERT_LT( pb.x + pb.width, corner_w );
    ASSERT_LT( pb.y + pb.height, corner_h );
    EXPECT_GT( RedPixels( DrawPageCorner( small, corner_w, corner_h ), corner_w, corner_h ), 15000 )
        << "the big picture is on the page's GL texture";

    big->Release();
    IDirect3DTexture9* inPlace = MakePaged( 60, 60 );
    ASSERT_NE( inPlace, nullptr );
    EXPECT_EQ( d3dTexturePlacement( inPlace ).x, pb.x ) << "the freed place is taken again";
    EXPECT_EQ( d3dTexturePlacement( inPlace ).y, pb.y );
    Fill( inPlace, green );
    CFrameImage frame = DrawPageCorner( small, corner_w, corner_h );
    EXPECT_EQ( RedPixels( frame, corner_w, corner_h ), 0 ) << "nothing of the released picture shows";
    EXPECT_TRUE( Near( frame.GetPixel( pb.x + 30, pb.y + 30 ), 0, 255, 0 ) );

    const int pagesHeld = d3dTexturePageCount();
    inPlace->Release();
    small->Release();
    ASSERT_EQ( d3dTexturePageCount(), pagesHeld ) << "the emptied page stays";
    IDirect3DTexture9* next = MakePaged( 10, 10 );
    ASSERT_NE( next, nullptr );
    EXPECT_EQ( d3dTexturePageCount(), pagesHeld ) << "and is taken again";
    frame = DrawPageCorner( next, corner_w, corner_h );
    int lit = 0;
    for( int y = 0; y < static_cast<int>( corner_h ); ++y )
        for( int x = 0; x < static_cast<int>( corner_w ); ++x )
            lit += frame.GetPixel( x, y ).r + frame.GetPixel( x, y ).g + frame.GetPixel( x, y ).b != 0 ? 1 : 0;
    EXPECT_EQ( lit, 0 ) << "the reused page is wholly clear";
    next->Release();
}

TEST( D3DTexturePage, QuadsOnOnePageAreDrawnWithOneBindAndOneCall )
{
    ASSERT_NE( CHeadlessDevice::Get().Device(), nullptr );
    const uint32_t colours[] = { red, green, blue, red, green, blue };
    std::vector<IDirect3DTexture9*> paged;
    std::vector<IDirect3DTexture9*> own;
    for( uint32_t colour : colours )
    {
        paged.push_back( MakePaged( picture_side, picture_side ) );
        Fill( paged.back(), colour );
        own.push_back( MakeOwn( picture_side, picture_side ) );
        Fill( own.back(), colour );
    }

    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    const auto drawAll = [device]( const std::vector<IDirect3DTexture9*>& textures, D3DDrawCounts& spent ) {
        EXPECT_EQ( device->BeginScene(), D3D_OK );
        const D3DDrawCounts before = d3dDrawCounts();
        for( size_t i = 0; i < textures.size(); ++i )
            Draw( textures[ i ], 30.0f + 40.0f * static_cast<float>( i ), 50.0f );
        const CFrameImage frame = Present();
        spent = Since( before );
        return frame;
    };
    D3DDrawCounts pagedCost;
    D3DDrawCounts ownCost;
    const CFrameImage pagedFrame = drawAll( paged, pagedCost );
    const CFrameImage ownFrame = drawAll( own, ownCost );

    EXPECT_EQ( pagedCost.textureBinds, 1u ) << "one page, bound once (its upload included)";
    EXPECT_EQ( pagedCost.drawCalls, 1u );
    EXPECT_EQ( pagedCost.quads, 6u );
    EXPECT_EQ( ownCost.textureBinds, 6u );
    EXPECT_EQ( ownCost.drawCalls, 6u );
    EXPECT_EQ( ownCost.quads, 6u );
    for( size_t i = 0; i < paged.size(); ++i )
    {
        const int x = 40 + 40 * static_cast<int>( i );
        const uint8_t r = colours[ i ] & 0xFFu;
        const uint8_t g = ( colours[ i ] >> 8 ) & 0xFFu;
        const uint8_t b = ( colours[ i ] >> 16 ) & 0xFFu;
        EXPECT_TRUE( Near( pagedFrame.GetPixel( x, 60 ), r, g, b ) ) << i;
        EXPECT_EQ( pagedFrame.GetPixel( x, 60 ), ownFrame.GetPixel( x, 60 ) ) << i;
    }
    EXPECT_TRUE( testsupport::SameFrames( pagedFrame, ownFrame ) );

    // Another texture between two of the page's quads ends the run: three binds, three calls.
    EXPECT_EQ( device->BeginScene(), D3D_OK );
    const D3DDrawCounts before = d3dDrawCounts();
    Draw( paged[ 0 ], 30, 150 );
    Draw( own[ 1 ], 70, 150 );
    Draw( paged[ 2 ], 110, 150 );
    const CFrameImage mixed = Present();
    const D3DDrawCounts spent = Since( before );
    EXPECT_EQ( spent.textureBinds, 3u );
    EXPECT_EQ( spent.drawCalls, 3u );
    EXPECT_TRUE( Near( mixed.GetPixel( 40, 160 ), 255, 0, 0 ) );
    EXPECT_TRUE( Near( mixed.GetPixel( 80, 160 ), 0, 255, 0 ) );
    EXPECT_TRUE( Near( mixed.GetPixel( 120, 160 ), 0, 0, 255 ) );
    for( IDirect3DTexture9* texture : paged )
        texture->Release();
    for( IDirect3DTexture9* texture : own )
        texture->Release();
}

// Quads are drawn late, but each shows the picture it was asked for: pixels written after a
// quad, or a texture released before the frame ends, do not change what it shows.
TEST( D3DTexturePage, AKeptQuadShowsThePixelsOfWhenItWasAskedFor )
{
    IDirect3DTexture9* first = MakePaged( picture_side, picture_side );
    IDirect3DTexture9* second = MakePaged( picture_side, picture_side );
    IDirect3DTexture9* own = MakeOwn( picture_side, picture_side );
    Fill( first, red );
    Fill( second, red );
    Fill( own, blue );
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    EXPECT_EQ( device->BeginScene(), D3D_OK );
    Draw( first, 30, 50 );
    Fill( second, green );
    Draw( second, 70, 50 );
    Fill( first, green );
    Draw( own, 110, 50 );
    own->Release();
    const CFrameImage frame = Present();
    EXPECT_TRUE( Near( frame.GetPixel( 40, 60 ), 255, 0, 0 ) ) << "drawn before its page changed";
    EXPECT_TRUE( Near( frame.GetPixel( 80, 60 ), 0, 255, 0 ) ) << "drawn after its own change";
    EXPECT_TRUE( Near( frame.GetPixel( 120, 60 ), 0, 0, 255 ) ) << "released before the frame was presented";
    first->Release();
    second->Release();
}

} // namespace
