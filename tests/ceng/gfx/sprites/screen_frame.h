#ifndef QUILLO_TESTS_CENG_GFX_SPRITES_SCREEN_FRAME_H
#define QUILLO_TESTS_CENG_GFX_SPRITES_SCREEN_FRAME_H

// The headless surfaces with the immediate screen layer on the screen, as the graphics task
// sets them up, and helpers to write the images and sprite files a test draws.

#include <filesystem>
#include <memory>
#include <string>

#include "ceng/gfx/d3d/surface_testbed.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/screenlayerimmediate.h"

namespace testsupport {

class CScreenFrame
{
public:
    CScreenFrame()
    {
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<ceng::CScreenLayerImmediateMode>() );
    }
    ~CScreenFrame() { ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr ); }
    CScreenFrame( const CScreenFrame& ) = delete;
    CScreenFrame& operator=( const CScreenFrame& ) = delete;

    /// Draws the screen layer as the graphics task does each frame and returns the frame.
    platform::CFrameImage Draw()
    {
        ceng::CScreenLayer::GetSingletonPtr()->Update();
        return bed.Present();
    }

    // The files below are made in the bed's player's folder: sprite and brush files name
    // their pictures and files there or in the game's data only.

    /// A w x h PNG of one opaque colour; returns its full path.
    std::string SolidPng( const std::string& name, int w, int h, platform::CRgba colour )
    {
        std::filesystem::create_directories( bed.Folder().Path() / "documents" );
        return bed.WritePng( "documents/" + name, w, h, [colour]( int, int ) { return colour; } );
    }

    /// Writes a text file below the bed's player's folder; returns its full path.
    std::string WriteFile( const std::string& name, const std::string& text )
    {
        return bed.Folder().Write( "documents/" + name, text ).string();
    }

    CSurfaceTestBed bed;
};

} // namespace testsupport

#endif
