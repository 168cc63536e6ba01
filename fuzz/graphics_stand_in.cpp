#include "graphics_stand_in.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "Direct3D/d3d_device.h"
#include "ceng/gfx/d3d/gfxfactoryd3d.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/d3d/pixelscreend3d.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/utils/math/color.h"
#include "fuzz_support.h"

namespace fuzz {

namespace {

// The name the shrunk picture is saved under in the player's folder before it replaces the
// bundle's file.
const char* const quarter_file = "fuzz_quarter.png";

bool IsPng( const std::filesystem::path& file )
{
    return file.extension() == ".png";
}

// Replaces the picture of the bundle (name as the data names it, "data/...") by one a quarter
// its size. A picture the game cannot load is left as it is: the seeds' check reports it.
void MakeQuarterSize( const std::string& name, const std::filesystem::path& file )
{
    ceng::IPixel* picture = ceng::Gfx::LoadImage( name, ceng::types::global_color_key );
    if( !picture->IsEmpty() )
    {
        const int width = std::max( 1, picture->GetWidth() / 4 );
        const int height = std::max( 1, picture->GetHeight() / 4 );
        picture->SetState( ceng::IPixel::state_save_width, ceng::CAnyContainer( width ) );
        picture->SetState( ceng::IPixel::state_save_height, ceng::CAnyContainer( height ) );
        std::error_code error;
        if( !picture->SaveTo( quarter_file ) )
            error = std::make_error_code( std::errc::io_error );
        else
            std::filesystem::rename( ScratchFolder() + "/documents/" + quarter_file, file, error );
        if( error )
        {
            // Fuzzing on with pictures of full size would be slow everywhere, and silently so.
            std::fprintf( stderr, "quillo fuzz: %s is not made smaller: %s\n", name.c_str(), error.message().c_str() );
            std::exit( 1 );
        }
    }
    // The last use of a file's texture ends here, so the cache forgets it: the next load
    // reads the small file.
    ceng::Gfx::FreeImage( picture );
}

void MakePicturesQuarterSize()
{
    const std::filesystem::path scratch = ScratchFolder();
    std::error_code ignored;
    for( const auto& entry : std::filesystem::recursive_directory_iterator( scratch / "data", ignored ) )
        if( entry.is_regular_file( ignored ) && IsPng( entry.path() ) )
            MakeQuarterSize( entry.path().lexically_relative( scratch ).generic_string(), entry.path() );
}

} // namespace

CGraphicsStandIn& CGraphicsStandIn::Get()
{
    static CGraphicsStandIn standIn;
    return standIn;
}

CGraphicsStandIn::CGraphicsStandIn()
{
    setD3DDrawless( true );
    myD3D = Direct3DCreate9( D3D_SDK_VERSION );
    myD3D->CreateDevice( D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, nullptr,
                         &myDevice );
    if( myDevice == nullptr )
    {
        std::fprintf( stderr, "quillo fuzz: no drawless device\n" );
        std::exit( 1 );
    }
    ceng::impl::CGlobalD3D* global = ceng::impl::CGlobalD3D::GetSingletonPtr();
    global->myDevice = myDevice;
    // As the game's start-up script sets it: screen blits go through the device.
    global->myUseSpriteDevice = false;
    ceng::Gfx::SetFactory( new ceng::CGfxFactoryD3D );
    D3DXCreateSprite( myDevice, &mySprite );
    myScreen = std::make_unique<ceng::CPixelScreenD3D>();
    myScreen->SetDevice( myDevice, mySprite );
    ceng::Gfx::myScreen = myScreen.get();
    myScreenSprite = std::make_unique<ceng::CSprite>( myScreen.get() );
    MakePicturesQuarterSize();
}

CGraphicsStandIn::~CGraphicsStandIn()
{
    // The screen is the graphics' own: its sprite leaves it alone.
    myScreenSprite.reset();
    ceng::Gfx::myScreen = ceng::IPixel::CreateNull();
    myScreen.reset();
    ceng::Gfx::ShutDown();
    ceng::impl::CGlobalD3D::GetSingletonPtr()->myDevice = nullptr;
    if( mySprite != nullptr )
        mySprite->Release();
    myDevice->Release();
    myD3D->Release();
    setD3DDrawless( false );
}

} // namespace fuzz
