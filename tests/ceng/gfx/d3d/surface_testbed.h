#ifndef QUILLO_TESTS_CENG_GFX_D3D_SURFACE_TESTBED_H
#define QUILLO_TESTS_CENG_GFX_D3D_SURFACE_TESTBED_H

// The Direct3D-style back end set up as the graphics task sets it up: a headless device in
// the global graphics-device state, the factory installed, the screen on the device, and the
// player's folder in a temporary folder. Screen blits draw (the sprite-device flag is off).

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "Direct3D/d3d_device.h"
#include "ceng/gfx/d3d/gfxfactoryd3d.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/d3d/pixelscreend3d.h"
#include "ceng/gfx/gfx.h"
#include "platform/frame_image.h"
#include "support/headless_device.h"
#include "support/pixel_near.h"
#include "support/temp_folder.h"

namespace testsupport {

using CPixelFunction = std::function<platform::CRgba( int x, int y )>;

class CSurfaceTestBed
{
public:
    CSurfaceTestBed() : myDocuments( "QUILLO_DOCUMENTS", ( myFolder.Path() / "documents" ).c_str() )
    {
        IDirect3DDevice9* device = CHeadlessDevice::Get().Device();
        ceng::impl::CGlobalD3D* global = ceng::impl::CGlobalD3D::GetSingletonPtr();
        global->myDevice = device;
        global->myUseSpriteDevice = false;
        ceng::Gfx::SetFactory( new ceng::CGfxFactoryD3D );
        D3DXCreateSprite( device, &mySprite );
        myScreen.SetDevice( device, mySprite );
        ceng::Gfx::myScreen = &myScreen;
        // The headless device lives as long as the process: a test whose frame draws nothing
        // presents a blank frame, not the last test's.
        device->BeginScene();
        device->EndScene();
    }

    ~CSurfaceTestBed()
    {
        ceng::Gfx::myScreen = ceng::IPixel::CreateNull();
        ceng::Gfx::ShutDown();
        if( mySprite != nullptr )
            mySprite->Release();
    }

    CSurfaceTestBed( const CSurfaceTestBed& ) = delete;
    CSurfaceTestBed& operator=( const CSurfaceTestBed& ) = delete;

    ceng::CPixelScreenD3D& Screen() { return myScreen; }
    const CTempFolder& Folder() const { return myFolder; }
    std::filesystem::path Documents() const { return myFolder.Path() / "documents"; }

    /// Writes a w x h PNG below the temporary folder; returns its full path.
    std::string WritePng( const std::string& name, int w, int h, const CPixelFunction& pixel ) const
    {
        platform::CFrameImage picture( w, h );
        for( int y = 0; y < h; ++y )
            for( int x = 0; x < w; ++x )
                picture.SetPixel( x, y, pixel( x, y ) );
        const std::string path = ( myFolder.Path() / name ).string();
        EXPECT_TRUE( picture.SaveAsPng( path ) ) << path;
        return path;
    }

    /// Ends the frame through the screen and returns what was presented.
    platform::CFrameImage Present()
    {
        myScreen.Flip();
        return CHeadlessDevice::Get().Frame();
    }

private:
    CTempFolder myFolder;
    CScopedEnv myDocuments;
    ID3DXSprite* mySprite = nullptr;
    ceng::CPixelScreenD3D myScreen;
};

} // namespace testsupport

#endif
