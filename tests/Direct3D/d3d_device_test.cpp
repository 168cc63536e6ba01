/*
 * Drives the Direct3D 9 device layer over a headless GL device and checks what reaches the frame.
 * Most tests share the one device CHeadlessDevice::Get() holds for the process. They load a 100 x
 * 60 half red, half green PNG through the D3DX file loader, draw it as one textured triangle strip
 * with BeginScene, SetTexture, DrawPrimitiveUP, EndScene and Present, then read pixels of the 480
 * x 320 frame. Screen direction, locking, viewport, context sharing across threads and devices,
 * and argument checks are each tested this way. Tests that need a fresh process return at once
 * when RanInOwnProcess() is true, set their own layer with setD3DLayer and set it back to null at
 * the end.
 */
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "Direct3D/d3d_device.h"
#include "Direct3D/d3d_texture.h"
#include "Direct3D/screen_direction.h"
#include "platform/frame_image.h"
#include "platform/gl_layer.h"
#include "support/headless_device.h"
#include "support/log_capture.h"
#include "support/own_process.h"
#include "support/pixel_near.h"
#include "support/temp_folder.h"

using platform::CFrameImage;
using platform::CRgba;
using testsupport::CHeadlessDevice;
using testsupport::CQuadVertex;
using testsupport::MakeQuad;
using testsupport::Near;

namespace {

// Fully transparent black, all four channels zero: pixels outside a drawn rectangle must equal it
// exactly, alpha included, so the cleared frame has alpha 0.
const CRgba black{ 0, 0, 0, 0 };

// A 100 x 60 picture: the left half opaque red, the right half green at 50 % opacity.
IDirect3DTexture9* LoadHalfRedHalfGreen( const testsupport::CTempFolder& folder )
{
    // Columns 0 to 49 are red with alpha 255 and columns 50 to 99 green with alpha 128. Neither
    // 100 nor 60 is a power of two, so the loaded texture carries padding that the quad's texture
    // coordinates must leave out.
    CFrameImage picture( 100, 60 );
    for( int y = 0; y < 60; ++y )
        for( int x = 0; x < 100; ++x )
            picture.SetPixel( x, y, x < 50 ? CRgba{ 255, 0, 0, 255 } : CRgba{ 0, 255, 0, 128 } );
    const std::string path = ( folder.Path() / "halves.png" ).string();
    // EXPECT rather than ASSERT because gtest's ASSERT macros return from the function and compile
    // only in functions returning void. On failure this goes on and hands back a null texture,
    // which each caller checks with ASSERT_NE.
    EXPECT_TRUE( picture.SaveAsPng( path ) );
    IDirect3DTexture9* texture = nullptr;
    // Asks for one mip level, dynamic usage and the default pool, with size and format taken from
    // the file; texture stays null if the load fails.
    EXPECT_EQ( D3DXCreateTextureFromFileExA( CHeadlessDevice::Get().Device(), path.c_str(), D3DX_DEFAULT,
                                             D3DX_DEFAULT, 1, D3DUSAGE_DYNAMIC, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
                                             D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture ),
               D3D_OK );
    return texture;
}

// One frame with the texture drawn as the engine rectangle (10, 20, 100, 60).
CFrameImage DrawEngineRect( IDirect3DTexture9* texture )
{
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    // The quad spans engine x 10 to 110 and y 20 to 80. Texture coordinates stop at 100/128 and
    // 60/64 because the 100 x 60 picture sits in the top-left corner of a 128 x 64 power-of-two
    // buffer, so the padding is never sampled.
    const std::vector<CQuadVertex> quad = MakeQuad( 10, 20, 100, 60, 100.0f / 128, 60.0f / 64 );
    EXPECT_EQ( device->BeginScene(), D3D_OK );
    EXPECT_EQ( device->SetTexture( 0, texture ), D3D_OK );
    EXPECT_EQ( device->DrawPrimitiveUP( D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof( CQuadVertex ) ), D3D_OK );
    EXPECT_EQ( device->EndScene(), D3D_OK );
    EXPECT_EQ( device->Present( nullptr, nullptr, nullptr, nullptr ), D3D_OK );
    return CHeadlessDevice::Get().Frame();
}

TEST( D3DDevice, DrawsATexturedQuadIntoTheLandscapeFrame )
{
    ASSERT_NE( CHeadlessDevice::Get().Device(), nullptr );
    testsupport::CTempFolder folder;
    IDirect3DTexture9* texture = LoadHalfRedHalfGreen( folder );
    ASSERT_NE( texture, nullptr );

    const CFrameImage frame = DrawEngineRect( texture );
    // The frame is the landscape engine screen, 480 x 320, although GL draws into a portrait
    // drawable.
    ASSERT_EQ( frame.GetWidth(), 480 );
    ASSERT_EQ( frame.GetHeight(), 320 );
    // Pixel (15, 25) maps to picture column 5, row 5, inside the red half. Pixel (105, 25) maps to
    // column 95, in the green half, whose 255 green at alpha 128 blends over the black frame to
    // about 255 x 128 / 255 = 128; Near allows for rounding.
    EXPECT_TRUE( Near( frame.GetPixel( 15, 25 ), 255, 0, 0 ) ) << "left half of the picture";
    EXPECT_TRUE( Near( frame.GetPixel( 105, 25 ), 0, 128, 0 ) ) << "right half, blended over black";
    EXPECT_TRUE( Near( frame.GetPixel( 15, 75 ), 255, 0, 0 ) ) << "bottom left of the rectangle";
    // These points lie just outside each edge: x 5 is left of 10, x 112 right of 110, and y 82
    // below 80. They must be exactly black, so nothing bleeds past the quad.
    EXPECT_EQ( frame.GetPixel( 5, 5 ), black ) << "outside the rectangle";
    EXPECT_EQ( frame.GetPixel( 112, 25 ), black ) << "right of the rectangle";
    EXPECT_EQ( frame.GetPixel( 15, 82 ), black ) << "below the rectangle";
    texture->Release();
}

TEST( D3DDevice, ReversedDirectionTurnsThePictureBy180Degrees )
{
    testsupport::CTempFolder folder;
    IDirect3DTexture9* texture = LoadHalfRedHalfGreen( folder );
    ASSERT_NE( texture, nullptr );
    // setScreenDirection returns 1 when the direction was changed; the next test sees it return 0
    // while the direction is locked.
    ASSERT_EQ( setScreenDirection( 1 ), 1 );

    const CFrameImage frame = DrawEngineRect( texture );
    // A 180 degree turn sends frame pixel (x, y) to (479 - x, 319 - y): the red pixel checked at
    // (15, 25) before is now at (464, 294), and (15, 25) itself lies outside the turned rectangle.
    EXPECT_TRUE( Near( frame.GetPixel( 479 - 15, 319 - 25 ), 255, 0, 0 ) );
    EXPECT_TRUE( Near( frame.GetPixel( 479 - 105, 319 - 25 ), 0, 128, 0 ) );
    EXPECT_EQ( frame.GetPixel( 479 - 5, 319 - 5 ), black );
    EXPECT_EQ( frame.GetPixel( 15, 25 ), black );
    texture->Release();
}

TEST( D3DDevice, LockedDirectionKeepsTheProjectionUntilUnlocked )
{
    testsupport::CTempFolder folder;
    IDirect3DTexture9* texture = LoadHalfRedHalfGreen( folder );
    ASSERT_NE( texture, nullptr );

    // While locked, setScreenDirection(1) returns 0 and the frame keeps its normal orientation;
    // after unlocking, the same call returns 1 and the next frame is turned.
    lockScreenDirection();
    EXPECT_EQ( setScreenDirection( 1 ), 0 );
    CFrameImage frame = DrawEngineRect( texture );
    EXPECT_TRUE( Near( frame.GetPixel( 15, 25 ), 255, 0, 0 ) ) << "still normal while locked";

    unlockScreenDirection();
    EXPECT_EQ( setScreenDirection( 1 ), 1 );
    frame = DrawEngineRect( texture );
    EXPECT_TRUE( Near( frame.GetPixel( 479 - 15, 319 - 25 ), 255, 0, 0 ) ) << "reversed after unlocking";
    texture->Release();
}

// One case of DrawPrimitiveUP: its arguments, the result it must return and whether the white quad
// must show at frame pixel (50, 50).
struct DrawArguments
{
    const char* name;
    const char* reason;
    D3DPRIMITIVETYPE type;
    UINT count;
    // False passes a null vertex pointer instead of the quad.
    bool withData;
    UINT stride;
    HRESULT result;
    bool drawsQuad;
};

class D3DDeviceDrawArguments : public ::testing::TestWithParam<DrawArguments> {};

TEST_P( D3DDeviceDrawArguments, AcceptsOnlyTheQuadContract )
{
    const DrawArguments& c = GetParam();
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    ASSERT_NE( device, nullptr );
    IDirect3DTexture9* texture = nullptr;
    // A 4 x 4 A8R8G8B8 texture filled with 0xFFFFFFFF, opaque white, so any drawn quad makes the
    // red channel 255 at (50, 50).
    ASSERT_EQ( D3DXCreateTexture( device, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture ), D3D_OK );
    D3DLOCKED_RECT locked{};
    const RECT all{ 0, 0, 4, 4 };
    ASSERT_EQ( texture->LockRect( 0, &locked, &all, 0 ), D3D_OK );
    // Rows are Pitch bytes apart, so the word index is y * Pitch / 4 + x, not y * 4 + x.
    for( int y = 0; y < 4; ++y )
        for( int x = 0; x < 4; ++x )
            static_cast<uint32_t*>( locked.pBits )[ y * locked.Pitch / 4 + x ] = 0xFFFFFFFFu;
    texture->UnlockRect( 0 );

    // The quad runs from (0, 0) to (100, 100) with texture coordinates up to 1, 1, covering the
    // whole 4 x 4 texture.
    const std::vector<CQuadVertex> quad = MakeQuad( 0, 0, 100, 100, 1, 1 );
    device->BeginScene();
    device->SetTexture( 0, texture );
    EXPECT_EQ( device->DrawPrimitiveUP( c.type, c.count, c.withData ? quad.data() : nullptr, c.stride ), c.result )
        << c.reason;
    // Each case presents a frame even when the draw was refused, so the check below sees only what
    // this case left; BeginScene cleared the frame, so the red channel is 255 only if the quad was
    // drawn.
    device->Present( nullptr, nullptr, nullptr, nullptr );
    const CRgba pixel = CHeadlessDevice::Get().Frame().GetPixel( 50, 50 );
    EXPECT_EQ( pixel.r == 255, c.drawsQuad ) << c.reason;
    texture->Release();
}

// A primitive type other than D3DPT_TRIANGLESTRIP, made by casting an integer; the device must
// refuse it with D3DERR_INVALIDCALL.
const D3DPRIMITIVETYPE triangle_list = static_cast<D3DPRIMITIVETYPE>( 4 );

// Stride 24 is the one vertex stride the device accepts, and counts are not checked against the
// quad: 2 and 7 both draw it, while 0 returns D3D_OK and draws nothing. The last lambda names each
// case by its name field, so gtest reports e.g.
// Cases/D3DDeviceDrawArguments.AcceptsOnlyTheQuadContract/Stride20.
INSTANTIATE_TEST_SUITE_P( Cases, D3DDeviceDrawArguments, ::testing::Values(
    DrawArguments{ "TwoTriangles", "two triangles of the strip draw one quad",
                   D3DPT_TRIANGLESTRIP, 2, true, 24, D3D_OK, true },
    DrawArguments{ "AnyPositiveCount", "any positive count still draws one quad",
                   D3DPT_TRIANGLESTRIP, 7, true, 24, D3D_OK, true },
    DrawArguments{ "CountZero", "a count of 0 draws nothing", D3DPT_TRIANGLESTRIP, 0, true, 24, D3D_OK, false },
    DrawArguments{ "Stride20", "stride 20 is not the vertex contract",
                   D3DPT_TRIANGLESTRIP, 2, true, 20, D3DERR_INVALIDCALL, false },
    DrawArguments{ "TriangleList", "only triangle strips are drawn",
                   triangle_list, 2, true, 24, D3DERR_INVALIDCALL, false },
    DrawArguments{ "NoData", "no vertex data", D3DPT_TRIANGLESTRIP, 2, false, 24, D3DERR_INVALIDCALL, false } ),
    []( const ::testing::TestParamInfo<DrawArguments>& info ) { return std::string( info.param.name ); } );

TEST( D3DDevice, SecondCreateDeviceMakesNoSecondContextOrFramebuffer )
{
    IDirect3DDevice9* first = CHeadlessDevice::Get().Device();
    ASSERT_NE( first, nullptr );
    // BeginScene binds the device's framebuffer, read back here through
    // GL_FRAMEBUFFER_BINDING_OES.
    first->BeginScene();
    GLint firstFramebuffer = 0;
    glGetIntegerv( GL_FRAMEBUFFER_BINDING_OES, &firstFramebuffer );

    IDirect3D9* d3d = Direct3DCreate9( D3D_SDK_VERSION );
    IDirect3DDevice9* second = nullptr;
    // A second CreateDevice returns a distinct device object but no second GL context: its
    // BeginScene binds the same nonzero framebuffer, and only one context has been created.
    ASSERT_EQ( d3d->CreateDevice( 0, D3DDEVTYPE_HAL, nullptr, 0, nullptr, &second ), D3D_OK );
    ASSERT_NE( second, nullptr );
    EXPECT_NE( second, first );
    second->BeginScene();
    GLint secondFramebuffer = 0;
    glGetIntegerv( GL_FRAMEBUFFER_BINDING_OES, &secondFramebuffer );

    EXPECT_EQ( platform::GetCreatedContextCount(), 1 );
    EXPECT_NE( firstFramebuffer, 0 );
    EXPECT_EQ( secondFramebuffer, firstFramebuffer );
    // Only second is released; first belongs to CHeadlessDevice and stays for the other tests.
    second->Release();
    d3d->Release();
}

TEST( D3DDevice, SetTextureWithNullKeepsTheBinding )
{
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ( D3DXCreateTexture( device, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture ), D3D_OK );
    ASSERT_EQ( device->SetTexture( 0, texture ), D3D_OK );
    GLint before = 0;
    glGetIntegerv( GL_TEXTURE_BINDING_2D, &before );
    EXPECT_NE( before, 0 );

    // A null texture is refused with D3DERR_INVALIDCALL and leaves the GL texture bound by the
    // previous call.
    EXPECT_EQ( device->SetTexture( 0, nullptr ), D3DERR_INVALIDCALL );
    GLint after = 0;
    glGetIntegerv( GL_TEXTURE_BINDING_2D, &after );
    EXPECT_EQ( after, before );
    texture->Release();
}

TEST( D3DDevice, ViewportIsTheEngineScreenWhileGLDrawsThePortraitDrawable )
{
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    D3DVIEWPORT9 viewport{};
    // GetViewport reports the landscape engine screen, 480 x 320 with depth 0 to 1, while GL's own
    // viewport is 320 wide and 480 high, the portrait drawable GL draws into.
    ASSERT_EQ( device->GetViewport( &viewport ), D3D_OK );
    EXPECT_EQ( viewport.X, 0u );
    EXPECT_EQ( viewport.Y, 0u );
    EXPECT_EQ( viewport.Width, 480u );
    EXPECT_EQ( viewport.Height, 320u );
    EXPECT_EQ( viewport.MinZ, 0.0f );
    EXPECT_EQ( viewport.MaxZ, 1.0f );
    // A null output pointer is refused rather than written through.
    EXPECT_EQ( device->GetViewport( nullptr ), D3DERR_INVALIDCALL );

    GLint gl[ 4 ] = { -1, -1, -1, -1 };
    glGetIntegerv( GL_VIEWPORT, gl );
    EXPECT_EQ( gl[ 2 ], 320 );
    EXPECT_EQ( gl[ 3 ], 480 );
}

TEST( D3DDevice, BeginSceneClearsTheFrame )
{
    testsupport::CTempFolder folder;
    IDirect3DTexture9* texture = LoadHalfRedHalfGreen( folder );
    ASSERT_NE( texture, nullptr );
    // This draws red at (15, 25) first, so black found there after an empty scene can only come
    // from BeginScene clearing the frame.
    DrawEngineRect( texture );
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    device->BeginScene();
    device->EndScene();
    device->Present( nullptr, nullptr, nullptr, nullptr );
    EXPECT_EQ( CHeadlessDevice::Get().Frame().GetPixel( 15, 25 ), black );
    texture->Release();
}

TEST( D3DDevice, ContextMovesBetweenThreads )
{
    testsupport::CTempFolder folder;
    IDirect3DTexture9* texture = LoadHalfRedHalfGreen( folder );
    ASSERT_NE( texture, nullptr );
    platform::CGLLayer* layer = CHeadlessDevice::Get().Layer();
    // The headless layer starts current on the test's main thread.
    ASSERT_TRUE( layer->IsCurrent() );

    // While this thread holds the context, another thread cannot take it.
    bool takenWhileHeld = true;
    // MakeCurrent on another thread returns false while this thread holds the context; the thread
    // is joined before the result is read.
    std::thread( [ & ] { takenWhileHeld = layer->MakeCurrent(); } ).join();
    EXPECT_FALSE( takenWhileHeld );

    // The context is released first; otherwise the drawing thread below could not take it.
    layer->ReleaseCurrent();
    EXPECT_FALSE( layer->IsCurrent() );
    CFrameImage frame;
    // The drawing calls on this thread take the context for it. Releasing it before the thread
    // ends leaves it free for the main thread.
    std::thread( [ & ] {
        frame = DrawEngineRect( texture );
        layer->ReleaseCurrent();
    } ).join();
    EXPECT_TRUE( Near( frame.GetPixel( 15, 25 ), 255, 0, 0 ) );

    // Back on this thread: any drawing call takes the context again.
    texture->Release();
    // The Release above, a device call on this thread, was enough to make the context current here
    // again.
    EXPECT_TRUE( layer->IsCurrent() );
}

TEST( D3DDevice, SpriteAndLineObjectsNeedAnEmptyOutPointer )
{
    IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
    // A null out pointer is refused for both kinds of object.
    EXPECT_EQ( D3DXCreateSprite( device, nullptr ), D3DERR_INVALIDCALL );
    EXPECT_EQ( D3DXCreateLine( device, nullptr ), D3DERR_INVALIDCALL );

    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ( D3DXCreateSprite( device, &sprite ), D3D_OK );
    ID3DXSprite* held = sprite;
    // An out pointer already holding an object is refused and left as it was, so the call cannot
    // overwrite and lose the earlier sprite.
    EXPECT_EQ( D3DXCreateSprite( device, &sprite ), D3DERR_INVALIDCALL );
    EXPECT_EQ( sprite, held );
    EXPECT_EQ( sprite->End(), D3D_OK );
    // Release returning 0 shows the test held the only reference.
    EXPECT_EQ( sprite->Release(), 0u );

    ID3DXLine* line = nullptr;
    ASSERT_EQ( D3DXCreateLine( device, &line ), D3D_OK );
    EXPECT_EQ( D3DXCreateLine( device, &line ), D3DERR_INVALIDCALL );
    const D3DXVECTOR2 points[ 2 ] = { { 0, 0 }, { 10, 10 } };
    EXPECT_EQ( line->Begin(), D3D_OK );
    // Draws one white line from (0, 0) to (10, 10) between Begin and End.
    EXPECT_EQ( line->Draw( points, 2, 0xFFFFFFFFu ), D3D_OK );
    EXPECT_EQ( line->End(), D3D_OK );
    EXPECT_EQ( line->Release(), 0u );
}

// The GL set-up runs once per process: this needs one where no device was made yet.
TEST( D3DDevice, CreateDeviceWithoutALayerFailsAndSaysSo )
{
    // The body runs only when RanInOwnProcess() returns false; a true result ends this run of the
    // test at once.
    if( testsupport::RanInOwnProcess() )
        return;
    testsupport::CLogCapture log;
    IDirect3D9* d3d = Direct3DCreate9( D3D_SDK_VERSION );
    IDirect3DDevice9* device = nullptr;
    // With no layer set, CreateDevice returns D3DERR_INVALIDCALL, leaves the out pointer null and
    // logs a line holding [ERROR]. A null out pointer is refused the same way, and no GL context
    // is made.
    EXPECT_EQ( d3d->CreateDevice( 0, D3DDEVTYPE_HAL, nullptr, 0, nullptr, &device ), D3DERR_INVALIDCALL );
    EXPECT_EQ( device, nullptr );
    EXPECT_TRUE( log.Contains( "[ERROR]" ) );
    EXPECT_EQ( d3d->CreateDevice( 0, D3DDEVTYPE_HAL, nullptr, 0, nullptr, nullptr ), D3DERR_INVALIDCALL );
    EXPECT_EQ( platform::GetCreatedContextCount(), 0 );

    // A later call with a layer succeeds: a failed set-up without a context is tried again.
    std::unique_ptr<platform::CGLLayer> layer = platform::CreateHeadlessLayer();
    setD3DLayer( layer.get() );
    EXPECT_EQ( d3d->CreateDevice( 0, D3DDEVTYPE_HAL, nullptr, 0, nullptr, &device ), D3D_OK );
    ASSERT_NE( device, nullptr );
    device->Release();
    d3d->Release();
    layer->ReleaseCurrent();
    setD3DLayer( nullptr );
}

// A run that shows no picture makes no GL context: its textures live in memory, and drawing
// and presenting do nothing. The GL set-up runs once per process, so this needs its own.
TEST( D3DDevice, ADrawlessDeviceMakesNoContextAndKeepsTexturesInMemory )
{
    if( testsupport::RanInOwnProcess() )
        return;
    testsupport::CLogCapture log;
    // Drawless mode is switched on before the device is made, so CreateDevice succeeds with no
    // layer set.
    setD3DDrawless( true );
    IDirect3D9* d3d = Direct3DCreate9( D3D_SDK_VERSION );
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ( d3d->CreateDevice( 0, D3DDEVTYPE_HAL, nullptr, 0, nullptr, &device ), D3D_OK ) << "no layer needed";
    ASSERT_NE( device, nullptr );

    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ( D3DXCreateTexture( device, 20, 10, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture ), D3D_OK );
    D3DLOCKED_RECT locked{};
    // A null rect locks the whole level. The byte written here must survive the frame and read
    // back unchanged below.
    ASSERT_EQ( texture->LockRect( 0, &locked, nullptr, 0 ), D3D_OK );
    static_cast<uint8_t*>( locked.pBits )[ 0 ] = 0x7f;
    EXPECT_EQ( texture->UnlockRect( 0 ), D3D_OK );
    // A picture on a texture page keeps its pixels in memory too.
    IDirect3DTexture9* paged = nullptr;
    // D3DXCreatePagedTexture gives a texture placed on a texture page; it must lock and keep its
    // bytes in memory the same way.
    ASSERT_EQ( D3DXCreatePagedTexture( device, 20, 10, &paged ), D3D_OK );
    ASSERT_EQ( paged->LockRect( 0, &locked, nullptr, 0 ), D3D_OK );
    static_cast<uint8_t*>( locked.pBits )[ 0 ] = 0x3c;
    EXPECT_EQ( paged->UnlockRect( 0 ), D3D_OK );
    const std::vector<CQuadVertex> quad = MakeQuad( 10, 20, 20, 10, 1.0f, 1.0f );
    // Stdout is captured across the scene so that any message printed while drawing or presenting
    // fails the check below.
    testing::internal::CaptureStdout();
    EXPECT_EQ( device->BeginScene(), D3D_OK );
    for( IDirect3DTexture9* drawn : { texture, paged } )
    {
        EXPECT_EQ( device->SetTexture( 0, drawn ), D3D_OK );
        EXPECT_EQ( device->DrawPrimitiveUP( D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof( CQuadVertex ) ), D3D_OK );
    }
    EXPECT_EQ( device->EndScene(), D3D_OK );
    EXPECT_EQ( device->Present( nullptr, nullptr, nullptr, nullptr ), D3D_OK );
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "" ) << "a texture that is never drawn is no fault";
    ASSERT_EQ( texture->LockRect( 0, &locked, nullptr, D3DLOCK_READONLY ), D3D_OK );
    EXPECT_EQ( static_cast<uint8_t*>( locked.pBits )[ 0 ], 0x7f );
    EXPECT_EQ( texture->UnlockRect( 0 ), D3D_OK );
    ASSERT_EQ( paged->LockRect( 0, &locked, nullptr, D3DLOCK_READONLY ), D3D_OK );
    EXPECT_EQ( static_cast<uint8_t*>( locked.pBits )[ 0 ], 0x3c );
    EXPECT_EQ( paged->UnlockRect( 0 ), D3D_OK );
    // No context was made and no GL draw call was counted: drawing and presenting did nothing,
    // while the locked bytes 0x7f and 0x3c read back as written.
    EXPECT_EQ( platform::GetCreatedContextCount(), 0 );
    EXPECT_TRUE( log.lines.empty() ) << log.lines.front();
    EXPECT_EQ( d3dDrawCounts().drawCalls, 0u ) << "nothing was asked of GL";
    paged->Release();
    texture->Release();
    device->Release();

    // Drawing again needs a layer and makes its context then.
    setD3DDrawless( false );
    std::unique_ptr<platform::CGLLayer> layer = platform::CreateHeadlessLayer();
    setD3DLayer( layer.get() );
    EXPECT_EQ( d3d->CreateDevice( 0, D3DDEVTYPE_HAL, nullptr, 0, nullptr, &device ), D3D_OK );
    ASSERT_NE( device, nullptr );
    EXPECT_EQ( platform::GetCreatedContextCount(), 1 );
    device->Release();
    d3d->Release();
    layer->ReleaseCurrent();
    setD3DLayer( nullptr );
}

} // namespace

// In a window a frame the same as the one shown last is shown again without being drawn; any
// change, a texture's new pixels or a present that reads its frame back draws it anew. The GL
// set-up runs once per process, so this needs its own.
TEST( D3DDevice, AnUnchangedFrameInAWindowIsShownAgainWithoutDrawing )
{
    // The test needs a display for the window and is skipped without one.
    if( !platform::HasDisplay() )
        GTEST_SKIP() << "no display to open a window on";
    if( testsupport::RanInOwnProcess() )
        return;
    // Kept for the process: ending GLFW unloads Mesa's driver before the leak check.
    static platform::CGLLayer* layer = platform::CreateWindowLayer( 1 ).release();
    ASSERT_NE( layer, nullptr );
    setD3DLayer( layer );
    IDirect3D9* d3d = Direct3DCreate9( D3D_SDK_VERSION );
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ( d3d->CreateDevice( 0, D3DDEVTYPE_HAL, nullptr, 0, nullptr, &device ), D3D_OK );
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ( D3DXCreateTexture( device, 16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture ), D3D_OK );
    // Fills all 16 x 16 words of the texture with one A8R8G8B8 colour; each call changes the
    // pixels the next frame uses.
    auto paint = [ & ]( uint32_t word ) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ( texture->LockRect( 0, &locked, nullptr, 0 ), D3D_OK );
        for( int i = 0; i < 16 * 16; ++i )
            static_cast<uint32_t*>( locked.pBits )[ i ] = word;
        texture->UnlockRect( 0 );
    };
    // One frame of the texture at x; the draw calls it cost and the pixel at (15, 25).
    auto frame = [ & ]( float x ) {
        // drawCalls is a running total, so the count taken before the frame is subtracted to get
        // this frame's draw calls.
        const D3DDrawCounts before = d3dDrawCounts();
        const std::vector<CQuadVertex> quad = MakeQuad( x, 20, 16, 16, 1.0f, 1.0f );
        device->BeginScene();
        device->SetTexture( 0, texture );
        device->DrawPrimitiveUP( D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof( CQuadVertex ) );
        device->EndScene();
        device->Present( nullptr, nullptr, nullptr, nullptr );
        return d3dDrawCounts().drawCalls - before.drawCalls;
    };

    // Starts with opaque red. frame(10) puts the quad at x 10 to 26 and y 20 to 36, so (15, 25)
    // lies inside it.
    paint( 0xFFFF0000u );
    EXPECT_EQ( frame( 10 ), 1u ) << "the first frame is drawn";
    const int presents = layer->GetPresentCount();
    // The second identical frame costs no draw call yet still adds one to the layer's present
    // count.
    EXPECT_EQ( frame( 10 ), 0u ) << "the same frame is shown again";
    EXPECT_EQ( layer->GetPresentCount(), presents + 1 ) << "and still counts as presented";
    // Moving the quad one unit to x 11 counts as a change, and so does painting opaque green into
    // the same texture.
    EXPECT_EQ( frame( 11 ), 1u ) << "a quad moved";
    paint( 0xFF00FF00u );
    EXPECT_EQ( frame( 11 ), 1u ) << "the texture's pixels changed";

    // With read back on, the frame is drawn so the layer can hand back its pixels; (15, 25) shows
    // the green just painted.
    layer->SetReadBack( true );
    EXPECT_EQ( frame( 11 ), 1u ) << "a frame read back is drawn";
    EXPECT_TRUE( Near( layer->GetLastFrame().GetPixel( 15, 25 ), 0, 255, 0 ) );
    // With the second argument 2, the first frame after the call is shown again without drawing
    // and the next one is drawn. GetLastFrame then still holds green at (15, 25).
    layer->SetReadBack( true, 2 );
    EXPECT_EQ( frame( 11 ), 0u ) << "a frame not read back is shown again";
    EXPECT_EQ( frame( 11 ), 1u );
    EXPECT_TRUE( Near( layer->GetLastFrame().GetPixel( 15, 25 ), 0, 255, 0 ) ) << "the same picture as drawn";
    layer->SetReadBack( false );

    // Objects are released in reverse order of creation, then the context is released and the
    // layer unset. The static layer itself is never destroyed.
    texture->Release();
    device->Release();
    d3d->Release();
    layer->ReleaseCurrent();
    setD3DLayer( nullptr );
}
