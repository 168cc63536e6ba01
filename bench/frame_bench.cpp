// One engine frame of N sprites, headless, next to a raw OpenGL ES loop that draws the same
// quads into a framebuffer of the same size, each with and without reading the pixels back.
// Drawn bodies (each sprite on a picture buffer of its own making) are drawn from buffers of
// their own and from shared texture pages, with the texture binds and draw calls per frame.
// Times are wall-clock, and CPU times count every thread of the process: Mesa's software
// rasteriser works on threads of its own.
#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Direct3D/d3d_device.h"
#include "bench/ratio_reporter.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/tasks/task_d3d/taskgfxd3d.h"
#include "platform/frame_image.h"
#include "platform/gl_layer.h"
#include "platform/gl_oes.h"
#include "support/fake_clock.h"
#include "support/headless_device.h"
#include "support/temp_folder.h"

namespace {

// Before any static initialiser of the engine: no window, no sound card, no real player files.
__attribute__(( constructor( 101 ) )) void SetBenchEnvironment()
{
    const std::string documents = ( std::filesystem::temp_directory_path() / "quillo-bench-documents" ).string();
    std::filesystem::create_directories( documents );
    setenv( "QUILLO_DOCUMENTS", documents.c_str(), 1 );
    setenv( "ALSOFT_DRIVERS", "null", 1 );
    setenv( "DISPLAY", "", 1 );
    setenv( "WAYLAND_DISPLAY", "", 1 );
}

const int sprite_px = 32;

// Sprite i's top left corner on the 480 x 320 screen, spread over it.
float SpriteX( int i )
{
    return static_cast<float>( ( i * 37 ) % ( 480 - sprite_px ) );
}

float SpriteY( int i )
{
    return static_cast<float>( ( i * 53 ) % ( 320 - sprite_px ) );
}

// A disc with transparent corners: the alpha test and blending both have work.
platform::CFrameImage Disc()
{
    platform::CFrameImage picture( sprite_px, sprite_px );
    for( int y = 0; y < sprite_px; ++y )
        for( int x = 0; x < sprite_px; ++x )
        {
            const int dx = 2 * x + 1 - sprite_px, dy = 2 * y + 1 - sprite_px;
            const bool inside = dx * dx + dy * dy <= sprite_px * sprite_px;
            picture.SetPixel( x, y, inside ? platform::CRgba{ 200, 60, 30, 255 } : platform::CRgba{ 0, 0, 0, 0 } );
        }
    return picture;
}

// The headless layer, the graphics task on it with a fake clock, and the sprite image; made
// once for the process.
class CEngine
{
public:
    static CEngine& Get()
    {
        static CEngine engine;
        return engine;
    }

    platform::CGLLayer& Layer() { return *myLayer; }

    // Keeps exactly count sprites on the screen layer.
    void ShowSprites( int count )
    {
        mySprites.clear();
        for( int i = 0; i < count; ++i )
        {
            mySprites.emplace_back( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( myImage ) );
            mySprites.back()->MoveTo( SpriteX( i ), SpriteY( i ) );
        }
    }

    // Keeps exactly count sprites on the screen layer, each on a buffer of its own painted as
    // the disc and turned, from shared texture pages or not, as drawn bodies are.
    void ShowDrawnBodies( int count, bool shared )
    {
        mySprites.clear();
        const platform::CFrameImage disc = Disc();
        for( int i = 0; i < count; ++i )
        {
            ceng::IPixel* buffer = shared ? ceng::Gfx::NewSharedBuffer( sprite_px, sprite_px )
                                          : ceng::Gfx::NewBuffer( sprite_px, sprite_px );
            for( int y = 0; y < sprite_px - 1; ++y )
                for( int x = 0; x < sprite_px - 1; ++x )
                {
                    const platform::CRgba c = disc.GetPixel( x, y );
                    buffer->PutPixel( x, y, ceng::CColor<unsigned char>( c.b, c.g, c.r, c.a ) );
                }
            mySprites.emplace_back( new ceng::CSprite( buffer ) );
            mySprites.back()->MoveTo( SpriteX( i ), SpriteY( i ) );
            mySprites.back()->Rotate( static_cast<float>( ( i * 29 ) % 360 ) );
            mySprites.back()->SetSpriteLayer( ceng::CScreenLayer::GetSingletonPtr() );
        }
    }

    // One pass of the graphics task, 16 ms after the last: it draws and presents a frame.
    void Frame()
    {
        myClock.Advance( 16 );
        myTask.Update();
    }

private:
    CEngine() : myLayer( platform::CreateHeadlessLayer() ), myClock( 100000 )
    {
        myImage = ( myFolder.Path() / "disc.png" ).string();
        Disc().SaveAsPng( myImage );
        setD3DLayer( myLayer.get() );
        myTask.Start();
        ceng::impl::CGlobalD3D::GetSingletonPtr()->myUseSpriteDevice = false;
    }

    std::unique_ptr<platform::CGLLayer> myLayer;
    testsupport::CFakeClock myClock;
    testsupport::CTempFolder myFolder;
    std::string myImage;
    ceng::CTaskGfxD3D myTask;
    std::vector<std::unique_ptr<ceng::CSprite>> mySprites;
};

// What the least program does for the same picture: its own portrait framebuffer and texture,
// the device's fixed states, one strip of four vertices per sprite.
class CRawLoop
{
public:
    explicit CRawLoop( int sprites )
    {
        const platform::COesFramebufferFunctions& oes = platform::OesFramebuffer();
        oes.genFramebuffers( 1, &myFramebuffer );
        oes.genRenderbuffers( 1, &myRenderbuffer );
        oes.bindFramebuffer( GL_FRAMEBUFFER_OES, myFramebuffer );
        oes.bindRenderbuffer( GL_RENDERBUFFER_OES, myRenderbuffer );
        oes.renderbufferStorage( GL_RENDERBUFFER_OES, GL_RGBA8_OES, width_px, height_px );
        oes.framebufferRenderbuffer( GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, myRenderbuffer );
        glGenTextures( 1, &myTexture );
        glBindTexture( GL_TEXTURE_2D, myTexture );
        glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR );
        glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR );
        const platform::CFrameImage disc = Disc();
        glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, sprite_px, sprite_px, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      disc.GetBytes().data() );
        for( int i = 0; i < sprites; ++i )
        {
            const auto quad = testsupport::MakeQuad( SpriteX( i ), SpriteY( i ), sprite_px, sprite_px, 1.0f, 1.0f );
            myQuads.insert( myQuads.end(), quad.begin(), quad.end() );
        }
        myPixels.resize( static_cast<size_t>( width_px ) * height_px * 4 );
    }
    ~CRawLoop()
    {
        glDeleteTextures( 1, &myTexture );
        platform::OesFramebuffer().deleteFramebuffers( 1, &myFramebuffer );
        platform::OesFramebuffer().deleteRenderbuffers( 1, &myRenderbuffer );
    }

    void Frame( bool readBack )
    {
        platform::OesFramebuffer().bindFramebuffer( GL_FRAMEBUFFER_OES, myFramebuffer );
        glViewport( 0, 0, width_px, height_px );
        glMatrixMode( GL_PROJECTION );
        glLoadIdentity();
        glOrthof( 320.0f, 0.0f, 480.0f, 0.0f, -1.0f, 1.0f );
        glMatrixMode( GL_MODELVIEW );
        glClearColor( 0.0f, 0.0f, 0.0f, 0.0f );
        glClear( GL_COLOR_BUFFER_BIT );
        glBindTexture( GL_TEXTURE_2D, myTexture );
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>( myQuads.data() );
        for( size_t quad = 0; quad < myQuads.size() / 4; ++quad )
        {
            const unsigned char* first = bytes + quad * 4 * sizeof( testsupport::CQuadVertex );
            glVertexPointer( 3, GL_FLOAT, sizeof( testsupport::CQuadVertex ), first );
            glColorPointer( 4, GL_UNSIGNED_BYTE, sizeof( testsupport::CQuadVertex ), first + 12 );
            glTexCoordPointer( 2, GL_FLOAT, sizeof( testsupport::CQuadVertex ), first + 16 );
            glDrawArrays( GL_TRIANGLE_STRIP, 0, 4 );
        }
        if( readBack )
            glReadPixels( 0, 0, width_px, height_px, GL_RGBA, GL_UNSIGNED_BYTE, myPixels.data() );
    }

private:
    static const int width_px = 320;
    static const int height_px = 480;
    GLuint myFramebuffer = 0;
    GLuint myRenderbuffer = 0;
    GLuint myTexture = 0;
    std::vector<testsupport::CQuadVertex> myQuads;
    std::vector<unsigned char> myPixels;
};

// Both loops end every frame with glFinish, so the rasteriser's work is in the time.
void EngineFrame( benchmark::State& state )
{
    CEngine& engine = CEngine::Get();
    engine.ShowSprites( static_cast<int>( state.range( 0 ) ) );
    engine.Layer().SetReadBack( state.range( 1 ) != 0 );
    const int before = engine.Layer().GetPresentCount();
    for( auto _ : state )
    {
        engine.Frame();
        glFinish();
    }
    if( engine.Layer().GetPresentCount() - before != state.iterations() )
        state.SkipWithError( "not every pass presented a frame" );
    engine.Layer().SetReadBack( false );
}

// Drawn bodies on buffers of their own (shared 0: a texture each, as before texture pages) or
// on shared pages (1); counts the binds and draw calls of a frame.
void DrawnBodiesFrame( benchmark::State& state )
{
    CEngine& engine = CEngine::Get();
    engine.ShowDrawnBodies( static_cast<int>( state.range( 0 ) ), state.range( 1 ) != 0 );
    engine.Frame();
    glFinish();
    const D3DDrawCounts before = d3dDrawCounts();
    for( auto _ : state )
    {
        engine.Frame();
        glFinish();
    }
    const D3DDrawCounts after = d3dDrawCounts();
    const double frames = static_cast<double>( state.iterations() );
    state.counters[ "binds" ] = static_cast<double>( after.textureBinds - before.textureBinds ) / frames;
    state.counters[ "calls" ] = static_cast<double>( after.drawCalls - before.drawCalls ) / frames;
    engine.ShowSprites( 0 );
}

void RawGLFrame( benchmark::State& state )
{
    CEngine::Get(); // the same context, with the device's fixed states
    CRawLoop loop( static_cast<int>( state.range( 0 ) ) );
    const bool readBack = state.range( 1 ) != 0;
    for( auto _ : state )
    {
        loop.Frame( readBack );
        glFinish();
    }
}

} // namespace

BENCHMARK( EngineFrame )->ArgsProduct( { { 1, 60, 200 }, { 0, 1 } } )->ArgNames( { "sprites", "readback" } )->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK( DrawnBodiesFrame )->ArgsProduct( { { 100, 300 }, { 0, 1 } } )->ArgNames( { "bodies", "shared" } )->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK( RawGLFrame )->ArgsProduct( { { 1, 60, 200 }, { 0, 1 } } )->ArgNames( { "sprites", "readback" } )->MeasureProcessCPUTime()->UseRealTime();

int main( int argc, char** argv )
{
    return benchsupport::RunComparing( argc, argv, "EngineFrame", "RawGLFrame" );
}
