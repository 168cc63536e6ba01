#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/gl_layer.h"
#include "platform/gl_oes.h"
#include "support/log_capture.h"
#include "support/own_process.h"

using platform::CFrameImage;
using platform::CGLLayer;
using platform::CRgba;

namespace {

// One layer for the test's process: each test that uses it runs in a process of its own, as
// the layer's first context is what they look at.
CGLLayer& KeptLayer()
{
    static std::unique_ptr<CGLLayer> layer = platform::CreateHeadlessLayer();
    return *layer;
}

// Paints the region (x, y, w, h) of the bound framebuffer, in GL pixels counted from the
// bottom left, with one colour.
void Paint( int x, int y, int w, int h, float r, float g, float b )
{
    glEnable( GL_SCISSOR_TEST );
    glScissor( x, y, w, h );
    glClearColor( r, g, b, 1.0f );
    glClear( GL_COLOR_BUFFER_BIT );
    glDisable( GL_SCISSOR_TEST );
}

// Makes and binds a framebuffer whose colour renderbuffer is the layer's storage, as the
// device does; its name, or 0 when the layer gives no storage.
GLuint BindLayerFramebuffer( CGLLayer& layer )
{
    const platform::COesFramebufferFunctions& oes = platform::OesFramebuffer();
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
    oes.genFramebuffers( 1, &framebuffer );
    oes.genRenderbuffers( 1, &renderbuffer );
    oes.bindFramebuffer( GL_FRAMEBUFFER_OES, framebuffer );
    oes.bindRenderbuffer( GL_RENDERBUFFER_OES, renderbuffer );
    if( !layer.RenderbufferStorage() )
        return 0;
    oes.framebufferRenderbuffer( GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, renderbuffer );
    return framebuffer;
}

// Makes the kept layer's context current at scale and binds a framebuffer on its storage, as
// the device does; the framebuffer's name, or 0 when any step fails.
GLuint DrawIntoKeptLayer( float scale )
{
    CGLLayer& layer = KeptLayer();
    if( !layer.CreateContext() || !layer.MakeCurrent() )
        return 0;
    layer.SetContentsScale( scale );
    return BindLayerFramebuffer( layer );
}

TEST( GLLayer, HeadlessContextIsMadeOnceAndTakenOnOneThreadAtATime )
{
    if( testsupport::RanInOwnProcess() )
        return;
    CGLLayer& layer = KeptLayer();
    EXPECT_FALSE( layer.HasContext() );
    EXPECT_FALSE( layer.MakeCurrent() ) << "no context yet";
    ASSERT_TRUE( layer.CreateContext() );
    ASSERT_TRUE( layer.CreateContext() );
    EXPECT_EQ( platform::GetCreatedContextCount(), 1 );
    EXPECT_FALSE( layer.IsCurrent() );
    ASSERT_TRUE( layer.MakeCurrent() );
    EXPECT_TRUE( layer.IsCurrent() );
    const std::string version = reinterpret_cast<const char*>( glGetString( GL_VERSION ) );
    EXPECT_EQ( version.rfind( "OpenGL ES-CM 1.1", 0 ), 0u ) << version;
    EXPECT_TRUE( platform::OesFramebuffer().IsComplete() );

    bool otherThreadGotIt = true;
    std::thread( [ & ] { otherThreadGotIt = layer.MakeCurrent(); } ).join();
    EXPECT_FALSE( otherThreadGotIt );

    layer.ReleaseCurrent();
    EXPECT_FALSE( layer.IsCurrent() );
    bool taken = false;
    bool current = false;
    std::thread( [ & ] {
        taken = layer.MakeCurrent();
        current = layer.IsCurrent();
        layer.ReleaseCurrent();
    } ).join();
    EXPECT_TRUE( taken );
    EXPECT_TRUE( current );
    EXPECT_TRUE( layer.MakeCurrent() );
}

TEST( GLLayer, ScaleSetsTheDrawableSize )
{
    if( testsupport::RanInOwnProcess() )
        return;
    CGLLayer& layer = KeptLayer();
    EXPECT_EQ( layer.GetPixelWidth(), 320 );
    EXPECT_EQ( layer.GetPixelHeight(), 480 );
    layer.SetContentsScale( 2.0f );
    EXPECT_EQ( layer.GetPixelWidth(), 640 );
    EXPECT_EQ( layer.GetPixelHeight(), 960 );
    layer.SetContentsScale( 1.5f );
    EXPECT_EQ( layer.GetPixelWidth(), 480 );
    EXPECT_EQ( layer.GetPixelHeight(), 720 );
    layer.SetContentsScale( 0.0f );
    EXPECT_EQ( layer.GetContentsScale(), 1.0f ) << "a scale below 1 is taken as 1";
}

TEST( GLLayer, PresentTurnsThePortraitFrameOnceToLandscape )
{
    if( testsupport::RanInOwnProcess() )
        return;
    ASSERT_NE( DrawIntoKeptLayer( 2.0f ), 0u );
    CGLLayer& layer = KeptLayer();
    ASSERT_EQ( platform::OesFramebuffer().checkFramebufferStatus( GL_FRAMEBUFFER_OES ),
               static_cast<GLenum>( GL_FRAMEBUFFER_COMPLETE_OES ) );
    EXPECT_TRUE( layer.GetLastFrame().IsEmpty() );
    layer.SetReadBack( true );

    // Portrait 640 x 960: red at the top right, green at the bottom right, blue at the top left.
    Paint( 0, 0, 640, 960, 0, 0, 0 );
    Paint( 630, 950, 10, 10, 1, 0, 0 );
    Paint( 630, 0, 10, 10, 0, 1, 0 );
    Paint( 0, 950, 10, 10, 0, 0, 1 );
    ASSERT_TRUE( layer.PresentRenderbuffer() );
    EXPECT_EQ( layer.GetPresentCount(), 1 );

    const CFrameImage frame = layer.GetLastFrame();
    ASSERT_EQ( frame.GetWidth(), 960 );
    ASSERT_EQ( frame.GetHeight(), 640 );
    EXPECT_EQ( frame.GetPixel( 0, 0 ), ( CRgba{ 255, 0, 0, 255 } ) ) << "top right becomes top left";
    EXPECT_EQ( frame.GetPixel( 959, 0 ), ( CRgba{ 0, 255, 0, 255 } ) ) << "bottom right becomes top right";
    EXPECT_EQ( frame.GetPixel( 0, 639 ), ( CRgba{ 0, 0, 255, 255 } ) ) << "top left becomes bottom left";
    EXPECT_EQ( frame.GetPixel( 959, 639 ), ( CRgba{ 0, 0, 0, 255 } ) );
    EXPECT_EQ( frame.GetPixel( 10, 0 ), ( CRgba{ 0, 0, 0, 255 } ) );
    layer.SetContentsScale( 1.0f );
}

TEST( GLLayer, WithoutReadBackAPresentOnlyCountsTheFrame )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const GLuint framebuffer = DrawIntoKeptLayer( 1.0f );
    ASSERT_NE( framebuffer, 0u );
    CGLLayer& layer = KeptLayer();
    Paint( 0, 0, 320, 480, 0, 0, 0 );
    Paint( 310, 470, 10, 10, 1, 0, 0 );

    layer.SetReadBack( false );
    const int presents = layer.GetPresentCount();
    const CFrameImage before = layer.GetLastFrame();
    ASSERT_TRUE( layer.PresentRenderbuffer() );
    EXPECT_EQ( layer.GetPresentCount(), presents + 1 );
    EXPECT_EQ( layer.GetLastFrame().GetBytes(), before.GetBytes() ) << "nothing was read back";

    // The device's state, which a present that reads back must leave as it found it.
    glViewport( 0, 0, 320, 480 );
    glEnable( GL_BLEND );
    glEnableClientState( GL_COLOR_ARRAY );
    glDisable( GL_TEXTURE_2D );
    layer.SetReadBack( true );
    ASSERT_TRUE( layer.PresentRenderbuffer() );
    const CFrameImage frame = layer.GetLastFrame();
    ASSERT_EQ( frame.GetWidth(), 480 );
    ASSERT_EQ( frame.GetHeight(), 320 );
    EXPECT_EQ( frame.GetPixel( 0, 0 ), ( CRgba{ 255, 0, 0, 255 } ) );
    EXPECT_EQ( frame.GetPixel( 10, 10 ), ( CRgba{ 0, 0, 0, 255 } ) );
    GLint value = 0;
    glGetIntegerv( GL_FRAMEBUFFER_BINDING_OES, &value );
    EXPECT_EQ( value, static_cast<GLint>( framebuffer ) );
    GLint viewport[ 4 ] = { 0, 0, 0, 0 };
    glGetIntegerv( GL_VIEWPORT, viewport );
    EXPECT_EQ( viewport[ 2 ], 320 );
    EXPECT_EQ( viewport[ 3 ], 480 );
    EXPECT_TRUE( glIsEnabled( GL_BLEND ) );
    EXPECT_TRUE( glIsEnabled( GL_COLOR_ARRAY ) );
    EXPECT_FALSE( glIsEnabled( GL_TEXTURE_2D ) );
    EXPECT_EQ( glGetError(), static_cast<GLenum>( GL_NO_ERROR ) );
    layer.SetReadBack( false );
}

TEST( GLLayer, ReadBackEveryKthReadsOnlyThosePresentsCountedFromTheCall )
{
    if( testsupport::RanInOwnProcess() )
        return;
    ASSERT_NE( DrawIntoKeptLayer( 1.0f ), 0u );
    CGLLayer& layer = KeptLayer();
    // Presents before the call do not count towards the stride.
    ASSERT_TRUE( layer.PresentRenderbuffer() );
    ASSERT_TRUE( layer.PresentRenderbuffer() );
    layer.SetReadBack( true, 3 );
    EXPECT_TRUE( layer.IsReadBack() );

    // Present n paints its top right corner (the landscape frame's pixel 0, 0) with a red of n.
    struct CPresent
    {
        int number;
        unsigned char lastFrameRed; // 0: nothing read back yet
    };
    const CPresent presents[] = { { 1, 0 }, { 2, 0 }, { 3, 3 }, { 4, 3 }, { 5, 3 }, { 6, 6 }, { 7, 6 } };
    for( const CPresent& present : presents )
    {
        Paint( 0, 0, 320, 480, 0, 0, 0 );
        Paint( 310, 470, 10, 10, static_cast<float>( present.number ) / 255.0f, 0, 0 );
        ASSERT_TRUE( layer.PresentRenderbuffer() );
        const CFrameImage frame = layer.GetLastFrame();
        if( present.lastFrameRed == 0 )
        {
            EXPECT_TRUE( frame.IsEmpty() ) << "present " << present.number;
            continue;
        }
        ASSERT_FALSE( frame.IsEmpty() ) << "present " << present.number;
        EXPECT_EQ( frame.GetPixel( 0, 0 ), ( CRgba{ present.lastFrameRed, 0, 0, 255 } ) ) << "present " << present.number;
    }

    for( const int every : { 0, -2 } )
    {
        layer.SetReadBack( true, every );
        EXPECT_FALSE( layer.IsReadBack() ) << "every " << every << " reads nothing back";
    }
    layer.SetReadBack( false, 3 );
    EXPECT_FALSE( layer.IsReadBack() );
}

// A present with no overlay reads its picture where it was drawn and turns it on the CPU;
// showing the same taken picture again turns it by drawing. Both give the same bytes, down to
// single pixels at the edges and corners.
TEST( GLLayer, APresentReadsBackTheSamePixelsAsTheTurnedDraw )
{
    if( testsupport::RanInOwnProcess() )
        return;
    ASSERT_NE( DrawIntoKeptLayer( 1.0f ), 0u );
    CGLLayer& layer = KeptLayer();
    // 8 x 8 cells of distinct colours, then a lone pixel of its own colour in each corner.
    for( int y = 0; y < 480; y += 8 )
        for( int x = 0; x < 320; x += 8 )
            Paint( x, y, 8, 8, static_cast<float>( x ) / 320.0f, static_cast<float>( y ) / 480.0f,
                   static_cast<float>( ( x + y ) % 64 ) / 64.0f );
    const struct
    {
        int x, y;
        float r, g, b;
    } corners[] = { { 0, 0, 1, 1, 1 }, { 319, 0, 1, 0, 1 }, { 0, 479, 0, 1, 1 }, { 319, 479, 1, 1, 0 } };
    for( const auto& c : corners )
        Paint( c.x, c.y, 1, 1, c.r, c.g, c.b );

    layer.SetOverlay( nullptr );
    layer.SetReadBack( true );
    glPixelStorei( GL_PACK_ALIGNMENT, 4 );
    ASSERT_TRUE( layer.PresentRenderbuffer() );
    const CFrameImage read = layer.GetLastFrame();
    GLint alignment = 0;
    glGetIntegerv( GL_PACK_ALIGNMENT, &alignment );
    EXPECT_EQ( alignment, 4 ) << "the read puts the pack alignment back";
    ASSERT_EQ( read.GetWidth(), 480 );
    ASSERT_EQ( read.GetHeight(), 320 );
    EXPECT_EQ( read.GetPixel( 0, 0 ), ( CRgba{ 255, 255, 0, 255 } ) ) << "the portrait's top right";
    EXPECT_EQ( read.GetPixel( 479, 319 ), ( CRgba{ 255, 255, 255, 255 } ) ) << "the portrait's bottom left";

    ASSERT_TRUE( layer.Redraw() );
    const CFrameImage drawn = layer.GetLastFrame();
    ASSERT_EQ( drawn.GetWidth(), 480 );
    ASSERT_EQ( drawn.GetHeight(), 320 );
    int different = 0;
    for( int y = 0; y < 320; ++y )
        for( int x = 0; x < 480; ++x )
            different += drawn.GetPixel( x, y ) == read.GetPixel( x, y ) ? 0 : 1;
    EXPECT_EQ( different, 0 );

    const CFrameImage taken = layer.TakeLastFrame();
    EXPECT_TRUE( taken.GetBytes() == drawn.GetBytes() ) << "taking gives the latest frame";
    EXPECT_TRUE( layer.GetLastFrame().IsEmpty() ) << "and leaves none behind";
    ASSERT_TRUE( layer.PresentRenderbuffer() );
    EXPECT_TRUE( layer.GetLastFrame().GetBytes() == read.GetBytes() ) << "the next present reads back again";
    layer.SetReadBack( false );
}

TEST( GLLayer, NothingToPresentWithoutStorageOrContext )
{
    if( testsupport::RanInOwnProcess() )
        return;
    CGLLayer& layer = KeptLayer();
    EXPECT_FALSE( layer.PresentRenderbuffer() );
    EXPECT_FALSE( layer.RenderbufferStorage() );
    EXPECT_EQ( layer.GetPresentCount(), 0 );
}

TEST( GLLayer, NoWindowWithoutADisplay )
{
    unsetenv( "DISPLAY" );
    unsetenv( "WAYLAND_DISPLAY" );
    testsupport::CLogCapture log;
    EXPECT_FALSE( platform::HasDisplay() );
    EXPECT_EQ( platform::CreateWindowLayer( 2 ), nullptr );
    EXPECT_TRUE( log.Contains( "[WARNING]" ) );
}

TEST( GLLayer, WindowPresentShowsTheFrameAndPutsTheDeviceStateBack )
{
    if( !platform::HasDisplay() )
        GTEST_SKIP() << "no display to open a window on";
    // Kept for the process: ending GLFW unloads Mesa's driver before the leak check, which then
    // cannot tell the driver's own allocations from ours.
    static CGLLayer* layer = platform::CreateWindowLayer( 1 ).release();
    ASSERT_NE( layer, nullptr );
    EXPECT_TRUE( layer->IsWindow() );
    ASSERT_TRUE( layer->CreateContext() );
    ASSERT_TRUE( layer->MakeCurrent() );
    const GLuint framebuffer = BindLayerFramebuffer( *layer );
    ASSERT_NE( framebuffer, 0u );

    // The device's own state, which presenting in a window must leave as it found it.
    GLuint texture = 0;
    glGenTextures( 1, &texture );
    glBindTexture( GL_TEXTURE_2D, texture );
    glViewport( 0, 0, 320, 480 );
    glEnable( GL_BLEND );
    glEnable( GL_ALPHA_TEST );
    glEnableClientState( GL_COLOR_ARRAY );
    glMatrixMode( GL_PROJECTION );
    glLoadIdentity();
    glOrthof( 320.0f, 0.0f, 480.0f, 0.0f, -1.0f, 1.0f );
    GLfloat projection[ 16 ];
    glGetFloatv( GL_PROJECTION_MATRIX, projection );

    Paint( 310, 470, 10, 10, 1, 0, 0 );
    ASSERT_TRUE( layer->PresentRenderbuffer() );
    EXPECT_TRUE( layer->GetLastFrame().IsEmpty() ) << "a window reads nothing back unless asked";
    layer->SetReadBack( true );
    ASSERT_TRUE( layer->PresentRenderbuffer() );
    EXPECT_EQ( layer->GetLastFrame().GetPixel( 0, 0 ), ( CRgba{ 255, 0, 0, 255 } ) );

    GLint value = 0;
    glGetIntegerv( GL_FRAMEBUFFER_BINDING_OES, &value );
    EXPECT_EQ( value, static_cast<GLint>( framebuffer ) );
    glGetIntegerv( GL_TEXTURE_BINDING_2D, &value );
    EXPECT_EQ( value, static_cast<GLint>( texture ) );
    GLint viewport[ 4 ] = { 0, 0, 0, 0 };
    glGetIntegerv( GL_VIEWPORT, viewport );
    EXPECT_EQ( viewport[ 2 ], 320 );
    EXPECT_EQ( viewport[ 3 ], 480 );
    EXPECT_TRUE( glIsEnabled( GL_BLEND ) );
    EXPECT_TRUE( glIsEnabled( GL_ALPHA_TEST ) );
    EXPECT_TRUE( glIsEnabled( GL_COLOR_ARRAY ) );
    glGetIntegerv( GL_MATRIX_MODE, &value );
    EXPECT_EQ( value, GL_PROJECTION );
    GLfloat after[ 16 ];
    glGetFloatv( GL_PROJECTION_MATRIX, after );
    for( int i = 0; i < 16; ++i )
        EXPECT_EQ( after[ i ], projection[ i ] ) << i;
    EXPECT_EQ( glGetError(), static_cast<GLenum>( GL_NO_ERROR ) );
}

TEST( GLLayer, HeadlessLayerHasNoWindow )
{
    if( testsupport::RanInOwnProcess() )
        return;
    CGLLayer& layer = KeptLayer();
    EXPECT_FALSE( layer.IsWindow() );
    EXPECT_FALSE( layer.IsCloseRequested() );
    layer.PollEvents();
}

} // namespace
