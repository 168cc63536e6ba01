// The quillo program. For now it opens the game's view (a window when a display is present,
// headless otherwise), starts the graphics device on it and shows black frames until the
// window is closed; the shell grows around it.
//
// Options: --headless (never open a window), --frames N (stop after N frames; headless runs
// stop after one frame unless told otherwise).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "Direct3D/d3d_device.h"
#include "ceng/utils/logger/loglistenerforfile.h"
#include "ceng/utils/string/cast.h"
#include "platform/gl_layer.h"

namespace {

struct COptions
{
    bool headless = false;
    int frames = -1;
};

COptions ReadOptions( int argc, char** argv )
{
    COptions options;
    for( int i = 1; i < argc; ++i )
    {
        if( std::strcmp( argv[ i ], "--headless" ) == 0 )
            options.headless = true;
        else if( std::strcmp( argv[ i ], "--frames" ) == 0 && i + 1 < argc )
            ceng::TryCastFromString( argv[ ++i ], options.frames );
        else
            ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Unknown argument \"%s\" ignored\n", argv[ i ] );
    }
    return options;
}

} // namespace

int main( int argc, char** argv )
{
    ceng::CLogListenerForFile console;
    ceng::CLog::GetSingletonPtr()->Write( "Quillo %s\n", QUILLO_VERSION );
    const COptions options = ReadOptions( argc, argv );

    std::unique_ptr<platform::CGLLayer> layer;
    if( !options.headless && platform::HasDisplay() )
        layer = platform::CreateWindowLayer( 2 );
    if( !layer )
    {
        ceng::CLog::GetSingletonPtr()->Write( "Running headless\n" );
        layer = platform::CreateHeadlessLayer();
    }
    setD3DLayer( layer.get() );

    IDirect3D9* d3d = Direct3DCreate9( D3D_SDK_VERSION );
    IDirect3DDevice9* device = nullptr;
    if( d3d->CreateDevice( D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, GetActiveWindow(), D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                           nullptr, &device ) != D3D_OK )
    {
        d3d->Release();
        setD3DLayer( nullptr );
        return 1;
    }

    const int frames = options.frames >= 0 ? options.frames : ( layer->IsWindow() ? -1 : 1 );
    for( int frame = 0; frames < 0 || frame < frames; ++frame )
    {
        device->BeginScene();
        device->EndScene();
        device->Present( nullptr, nullptr, nullptr, nullptr );
        layer->PollEvents();
        if( layer->IsCloseRequested() )
            break;
        if( layer->IsWindow() )
            std::this_thread::sleep_for( std::chrono::milliseconds( 16 ) );
    }

    device->Release();
    d3d->Release();
    layer->ReleaseCurrent();
    setD3DLayer( nullptr );
    layer.reset();
    ceng::CLog::GetSingletonPtr()->Write( "Quillo closed\n" );
    return 0;
}
