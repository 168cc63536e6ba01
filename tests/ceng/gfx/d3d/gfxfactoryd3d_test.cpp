/*
 * Runs the Gfx factory functions against Direct3D surfaces. Each test first builds a
 * CSurfaceTestBed, and the factory exists only while that bed lives. New images start as
 * transparent buffers whatever colour is passed. Copies come back as separate but empty surfaces,
 * and preloads are recorded in the CD3DTextureCache singleton. The last test lets its bed go out
 * of scope and checks that every request then yields the one shared surface returned by
 * IPixel::CreateNull.
 */
#include <gtest/gtest.h>

#include <string>

#include "Direct3D/d3d_texture.h"
#include "ceng/gfx/d3d/pixeld3d.h"
#include "ceng/gfx/d3d/texturecache.h"
#include "ceng/gfx/gfx.h"
#include "surface_testbed.h"

using ceng::CColor;
using ceng::CRect;
using ceng::Gfx;
using ceng::IPixel;
using platform::CRgba;
using testsupport::CSurfaceTestBed;

namespace {

TEST( GfxFactoryD3D, NewImageIgnoresTheColour )
{
    CSurfaceTestBed bed;
    // The red colour passed here is not used for the pixels, as the transparent read at (2, 2)
    // shows.
    IPixel* image = Gfx::NewImage( 6, 4, CColor<unsigned char>( 255, 0, 0, 255 ) );
    ASSERT_FALSE( image->IsNull() );
    EXPECT_EQ( image->GetWidth(), 6 );
    const ceng::CArray2D<CColor<unsigned char> > pixels = image->GetPixelData();
    EXPECT_EQ( pixels.At( 2, 2 ), CColor<unsigned char>( 0, 0, 0, 0 ) ) << "the buffer starts transparent";
    Gfx::FreeImage( image );
}

TEST( GfxFactoryD3D, CopyImageGivesAnEmptySurface )
{
    CSurfaceTestBed bed;
    const std::string file = bed.WritePng( "red.png", 8, 8, []( int, int ) { return CRgba{ 255, 0, 0, 255 }; } );
    IPixel* image = Gfx::LoadImage( file, ceng::types::global_color_key );
    IPixel* copy = Gfx::CopyImage( image );
    ASSERT_NE( copy, nullptr );
    EXPECT_NE( copy, image );
    EXPECT_FALSE( copy->IsNull() );
    EXPECT_TRUE( copy->IsEmpty() );
    EXPECT_EQ( copy->GetType(), 2 );
    EXPECT_EQ( copy->GetWidth(), 0 );
    // An empty copy has nothing to draw, so blitting it to the screen reports failure instead of
    // drawing.
    EXPECT_FALSE( copy->BlitTo( &bed.Screen() ) );
    Gfx::FreeImage( copy );
    Gfx::FreeImage( image );
}

TEST( GfxFactoryD3D, FreeImageLeavesNullAndTheNullSurfaceAlone )
{
    CSurfaceTestBed bed;
    Gfx::FreeImage( nullptr );
    // The null surface is shared, so freeing it must leave it usable; the next line checks that it
    // still reports itself as null.
    Gfx::FreeImage( IPixel::CreateNull() );
    EXPECT_TRUE( IPixel::CreateNull()->IsNull() );
    // LoadFont yields nullptr for this path, and FreeFont is then checked to accept that nullptr
    // without effect.
    EXPECT_EQ( Gfx::myFactory->LoadFont( "data/fonts/a.ogf" ), nullptr );
    Gfx::myFactory->FreeFont( nullptr );
}

TEST( GfxFactoryD3D, PreloadAndUnloadGoToTheTextureCache )
{
    CSurfaceTestBed bed;
    const std::string file = bed.WritePng( "red.png", 8, 8, []( int, int ) { return CRgba{ 255, 0, 0, 255 }; } );
    Gfx::PreloadImage( file );
    // The cache is reached through its singleton pointer, so the entry the preload made is visible
    // here without any handle from PreloadImage.
    ceng::CD3DTextureCache& cache = *ceng::CD3DTextureCache::GetSingletonPtr();
    EXPECT_TRUE( cache.HasFile( file ) );
    EXPECT_EQ( cache.GetCount( file ), 1 );
    Gfx::UnloadImage( file );
    EXPECT_EQ( cache.GetCount( file ), 1 ) << "the preload's own use is never given back";
}

TEST( GfxFactoryD3D, WithTheFactoryShutDownEveryRequestGivesTheNullSurface )
{
    {
        CSurfaceTestBed bed;
        // One buffer is made and freed while the bed lives. Closing the block destroys the bed,
        // which the assert below shows also clears Gfx::myFactory.
        Gfx::FreeImage( Gfx::NewBuffer( 4, 4 ) );
    }
    ASSERT_EQ( Gfx::myFactory, nullptr );
    IPixel* null = IPixel::CreateNull();
    EXPECT_EQ( Gfx::NewBuffer( 4, 4 ), null );
    EXPECT_EQ( Gfx::NewImage( 4, 4, CColor<unsigned char>() ), null );
    EXPECT_EQ( Gfx::LoadImage( "data/gfx/ball.png", ceng::types::global_color_key ), null );
    EXPECT_EQ( Gfx::CopyImage( null ), null );
    EXPECT_EQ( null->GetWidth(), 0 );
    // Reading a pixel of the null surface gives the global colour key, not a transparent colour.
    EXPECT_EQ( null->GetPixel( 0, 0 ), ceng::types::global_color_key );
    EXPECT_FALSE( null->BlitTo( Gfx::myScreen ) );
    // With the factory down, Gfx::myScreen also points at the shared null surface, so blits to it
    // fail as checked just above.
    EXPECT_EQ( Gfx::myScreen, null );
    Gfx::FreeImage( null );
    EXPECT_TRUE( null->IsNull() );
}

} // namespace
