/*
 * Checks the SDL-style video layer against fixed answers: which screen sizes count as modes, how
 * the one display surface is made, reused and released by SDL_Quit, what the video info and other
 * fixed queries return, and how RGB surfaces are made, reference-counted, freed and loaded from
 * image files. mySDL_GetLiveSurfaceCount is read before and after each step, so a test can tell
 * whether a surface was made or freed. Counts are compared with the value taken at the start, so
 * the checks hold whatever earlier tests left alive. Tests that make a display surface end with
 * SDL_Quit, so it does not outlive the test.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <string>
#include <vector>

#include "mySDL/sdl_video.h"
#include "platform/frame_image.h"
#include "support/temp_folder.h"

namespace {

TEST( SdlVideo, OnlyTheLandscapeScreenIsAMode )
{
    // Each row gives a requested size and depth and the value SDL_VideoModeOK must return: 32 for
    // the one accepted 480 x 320 size, 0 for a refusal.
    struct Case { int w, h, bpp; int expected; };
    const Case cases[] = {
        { 480, 320, 32, 32 },
        { 480, 320, 0, 32 },  // depth is not looked at
        { 480, 320, 16, 32 },
        { 320, 480, 32, 0 },  // portrait refused
        { 640, 480, 0, 0 },
        { 0, 0, 32, 0 },
    };
    for( const Case& c : cases )
        EXPECT_EQ( SDL_VideoModeOK( c.w, c.h, c.bpp, 0 ), c.expected ) << c.w << " x " << c.h;
}

TEST( SdlVideo, TheDisplaySurfaceIsMadeOnceAndFreedByQuit )
{
    SDL_Init( SDL_INIT_TIMER | SDL_INIT_VIDEO );
    // The count is taken after SDL_Init, so the refused 640 x 480 request below can be shown to
    // allocate nothing.
    const int live = mySDL_GetLiveSurfaceCount();
    EXPECT_EQ( SDL_SetVideoMode( 640, 480, 32, SDL_RESIZABLE ), nullptr );
    EXPECT_EQ( mySDL_GetLiveSurfaceCount(), live );

    SDL_Surface* display = SDL_SetVideoMode( 480, 320, 32, SDL_RESIZABLE );
    ASSERT_NE( display, nullptr );
    EXPECT_EQ( display->w, 480 );
    EXPECT_EQ( display->h, 320 );
    EXPECT_EQ( display->pitch, 4 );  // one pixel really
    EXPECT_EQ( display->clip_rect.w, 480 );
    EXPECT_EQ( display->clip_rect.h, 320 );
    EXPECT_EQ( display->flags, SDL_RESIZABLE );
    // A second request for the accepted size returns the surface already made rather than a new
    // one, and the flags of this call are not applied to it.
    EXPECT_EQ( SDL_SetVideoMode( 480, 320, 32, SDL_FULLSCREEN ), display );
    EXPECT_EQ( display->flags, SDL_RESIZABLE ); // unchanged
    EXPECT_EQ( SDL_SetVideoMode( 320, 480, 32, 0 ), nullptr );
    // Exactly one surface was added, however many times the mode was requested.
    EXPECT_EQ( mySDL_GetLiveSurfaceCount(), live + 1 );

    // SDL_Quit releases the display surface and brings the count back to where it started.
    SDL_Quit();
    EXPECT_EQ( mySDL_GetLiveSurfaceCount(), live );
    SDL_Quit(); // nothing left to free
    // Once Quit has released the surface, a new request makes a fresh one that carries this call's
    // flags (0) rather than the earlier SDL_RESIZABLE.
    SDL_Surface* again = SDL_SetVideoMode( 480, 320, 32, 0 );
    ASSERT_NE( again, nullptr );
    EXPECT_EQ( again->flags, 0u );
    SDL_Quit();
}

TEST( SdlVideo, VideoInfoDescribesTheScreen )
{
    // The info can be read before any display surface exists and then describes the fixed 480 x
    // 320, 32-bit screen.
    ASSERT_EQ( SDL_Init( 0 ), 0 );
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    ASSERT_NE( info, nullptr );
    EXPECT_EQ( info->hardware_flags, 0u );
    EXPECT_EQ( info->video_mem, 1024u );
    EXPECT_EQ( info->current_w, 480 );
    EXPECT_EQ( info->current_h, 320 );
    ASSERT_NE( info->vfmt, nullptr );
    EXPECT_EQ( info->vfmt->BitsPerPixel, 32 );

    SDL_Surface* display = SDL_SetVideoMode( 480, 320, 32, 0 );
    ASSERT_NE( display, nullptr );
    display->format->alpha = 7; // the info copies the display's format when asked
    info = SDL_GetVideoInfo();
    EXPECT_EQ( info->vfmt->alpha, 7 );
    // vfmt is a separate format, not the display's own pointer, so the matching alpha shows the
    // second call refreshed its copy.
    EXPECT_NE( info->vfmt, display->format );
    SDL_Quit();
}

TEST( SdlVideo, FixedAnswers )
{
    // The mode list is null-terminated and holds the single 480 x 320 mode.
    SDL_Rect** modes = SDL_ListModes( nullptr, 0 );
    ASSERT_NE( modes, nullptr );
    ASSERT_NE( modes[ 0 ], nullptr );
    EXPECT_EQ( modes[ 0 ]->x, 0 );
    EXPECT_EQ( modes[ 0 ]->y, 0 );
    EXPECT_EQ( modes[ 0 ]->w, 480 );
    EXPECT_EQ( modes[ 0 ]->h, 320 );
    EXPECT_EQ( modes[ 1 ], nullptr );

    // The eight-byte buffer is shorter than the driver name; the test expects the name through the
    // return value and the buffer left as it was.
    char buffer[ 8 ] = "unused";
    EXPECT_STREQ( SDL_VideoDriverName( buffer, sizeof( buffer ) ), "dummy video driver." );
    EXPECT_STREQ( buffer, "unused" );
    const SDL_version* version = SDL_Linked_Version();
    EXPECT_EQ( version->major, 1 );
    EXPECT_EQ( version->minor, 2 );
    EXPECT_EQ( version->patch, 13 );
    EXPECT_STREQ( SDL_GetError(), "" );
    EXPECT_EQ( SDL_ShowCursor( 1 ), 0 );
    EXPECT_EQ( SDL_EnableUNICODE( 1 ), 0 );
    Uint8 bits[ 128 ] = {};
    EXPECT_EQ( SDL_CreateCursor( bits, bits, 32, 32, 0, 0 ), nullptr );
}

TEST( SdlVideo, GrabModeIsStoredUnlessQueried )
{
    // SDL_GRAB_QUERY returns the stored mode and leaves it as is; any other value stores the new
    // mode and returns the one held before the call.
    EXPECT_EQ( SDL_WM_GrabInput( SDL_GRAB_QUERY ), SDL_GRAB_OFF );
    EXPECT_EQ( SDL_WM_GrabInput( SDL_GRAB_ON ), SDL_GRAB_OFF );
    EXPECT_EQ( SDL_WM_GrabInput( SDL_GRAB_QUERY ), SDL_GRAB_ON );
    EXPECT_EQ( SDL_WM_GrabInput( SDL_GRAB_OFF ), SDL_GRAB_ON );
    EXPECT_EQ( SDL_WM_GrabInput( SDL_GRAB_QUERY ), SDL_GRAB_OFF );
}

TEST( SdlVideo, SurfacesAreMadeOnlyIn32BitsAndNonEmpty )
{
    struct Case { int w, h, bpp; bool made; };
    // Pitch is width times 4: 16383 x 4 = 65532 bytes still fits in 16 bits, while 16384 x 4 =
    // 65536 does not.
    const Case cases[] = {
        { 3, 2, 32, true },
        { 3, 2, 16, false },
        { 3, 2, 24, false },
        { 0, 2, 32, false },
        { 3, 0, 32, false },
        { -3, 2, 32, false },
        { 16383, 1, 32, true },
        { 16384, 1, 32, false }, // its rows would not fit the 16-bit pitch
    };
    for( const Case& c : cases )
    {
        const int live = mySDL_GetLiveSurfaceCount();
        // Every result is passed to SDL_FreeSurface, null included, so in each case the count must
        // come back to its starting value.
        SDL_Surface* surface = SDL_CreateRGBSurface( 0, c.w, c.h, c.bpp, 1, 2, 3, 4 );
        EXPECT_EQ( surface != nullptr, c.made ) << c.w << " x " << c.h << " @ " << c.bpp;
        EXPECT_EQ( mySDL_GetLiveSurfaceCount(), live + ( c.made ? 1 : 0 ) );
        SDL_FreeSurface( surface );
        EXPECT_EQ( mySDL_GetLiveSurfaceCount(), live );
    }
}

TEST( SdlVideo, ANewSurfaceIsZeroedRgbaClippedToItself )
{
    SDL_Surface* surface = SDL_CreateRGBSurface( 0, 5, 3, 32, 0xFF000000, 0, 0, 0 );
    ASSERT_NE( surface, nullptr );
    // Pitch is 5 pixels x 4 bytes = 20, and the caller holds the one reference.
    EXPECT_EQ( surface->pitch, 20 );
    EXPECT_EQ( surface->refcount, 1 );
    EXPECT_EQ( surface->clip_rect.x, 0 );
    EXPECT_EQ( surface->clip_rect.w, 5 );
    EXPECT_EQ( surface->clip_rect.h, 3 );
    const SDL_PixelFormat& format = *surface->format;
    EXPECT_EQ( format.palette, nullptr );
    EXPECT_EQ( format.BytesPerPixel, 4 );
    EXPECT_EQ( format.Rmask, 0x000000FFu ); // the masks passed in are ignored
    EXPECT_EQ( format.Gmask, 0x0000FF00u );
    EXPECT_EQ( format.Bmask, 0x00FF0000u );
    EXPECT_EQ( format.Amask, 0xFF000000u );
    EXPECT_EQ( format.Rshift, 0 );
    EXPECT_EQ( format.Gshift, 8 );
    EXPECT_EQ( format.Bshift, 16 );
    EXPECT_EQ( format.Ashift, 24 );
    // A new surface starts fully opaque, with no colour key.
    EXPECT_EQ( format.alpha, 255 );
    EXPECT_EQ( format.colorkey, 0u );
    const unsigned char* pixels = static_cast<const unsigned char*>( surface->pixels );
    // All 5 x 3 pixels of 4 bytes each must be zero.
    for( int i = 0; i < 5 * 3 * 4; ++i )
        ASSERT_EQ( pixels[ i ], 0 ) << i;
    SDL_FreeSurface( surface );
}

TEST( SdlVideo, FreeingASharedSurfaceDropsOneReference )
{
    const int live = mySDL_GetLiveSurfaceCount();
    SDL_Surface* surface = SDL_CreateRGBSurface( 0, 2, 2, 32, 0, 0, 0, 0 );
    ASSERT_NE( surface, nullptr );
    // A refcount of 2 means a second holder, so the first free only lowers the count.
    surface->refcount = 2;
    SDL_FreeSurface( surface );
    EXPECT_EQ( surface->refcount, 1 ); // still alive (ASan would object otherwise)
    EXPECT_EQ( mySDL_GetLiveSurfaceCount(), live + 1 );
    // The second free drops the last reference and releases the surface.
    SDL_FreeSurface( surface );
    EXPECT_EQ( mySDL_GetLiveSurfaceCount(), live );
    // Freeing null must not crash.
    SDL_FreeSurface( nullptr );
}

TEST( SdlVideo, LoadBmp2DecodesImagesIntoPremultipliedRgbaSurfaces )
{
    testsupport::CTempFolder folder;
    platform::CFrameImage picture( 2, 2 );
    picture.SetPixel( 0, 0, platform::CRgba{ 200, 100, 50, 255 } );
    picture.SetPixel( 1, 0, platform::CRgba{ 200, 100, 50, 128 } );
    picture.SetPixel( 0, 1, platform::CRgba{ 0, 0, 255, 0 } );
    picture.SetPixel( 1, 1, platform::CRgba{ 1, 2, 3, 255 } );
    const std::string png = ( folder.Path() / "icon.png" ).string();
    ASSERT_TRUE( picture.SaveAsPng( png ) );

    const int live = mySDL_GetLiveSurfaceCount();
    SDL_Surface* surface = SDL_LoadBMP2( png.c_str() );
    ASSERT_NE( surface, nullptr );
    EXPECT_EQ( surface->w, 2 );
    EXPECT_EQ( surface->h, 2 );
    EXPECT_EQ( surface->format->BitsPerPixel, 32 );
    const unsigned char* pixels = static_cast<const unsigned char*>( surface->pixels );
    // Each colour channel is scaled by alpha / 255. The pixel 200, 100, 50 at alpha 128 becomes
    // 100, 50, 25 (for example 200 x 128 / 255 = 100.4), the alpha-0 pixel turns all zero, and
    // opaque pixels are unchanged.
    const unsigned char expected[] = { 200, 100, 50, 255, 100, 50, 25, 128, 0, 0, 0, 0, 1, 2, 3, 255 };
    for( int i = 0; i < 16; ++i )
        EXPECT_EQ( pixels[ i ], expected[ i ] ) << i;
    SDL_FreeSurface( surface );
    EXPECT_EQ( mySDL_GetLiveSurfaceCount(), live );

    // A JPEG has no alpha: every pixel is opaque.
    const std::vector<unsigned char> grey( 3 * 2 * 3, 128 );
    const std::string jpeg = ( folder.Path() / "photo.jpg" ).string();
    ASSERT_NE( stbi_write_jpg( jpeg.c_str(), 3, 2, 3, grey.data(), 95 ), 0 );
    surface = SDL_LoadBMP2( jpeg.c_str() );
    ASSERT_NE( surface, nullptr );
    EXPECT_EQ( surface->w, 3 );
    // Three pixels of 4 bytes give a pitch of 12, although the JPEG stores 3 bytes per pixel: the
    // decoded surface is RGBA.
    EXPECT_EQ( surface->pitch, 12 );
    // Byte 3 is the alpha of the first pixel, and byte 23 (5 x 4 + 3) is the alpha of the last of
    // the six.
    EXPECT_EQ( static_cast<const unsigned char*>( surface->pixels )[ 3 ], 255 );
    EXPECT_EQ( static_cast<const unsigned char*>( surface->pixels )[ 23 ], 255 );
    SDL_FreeSurface( surface );
}

TEST( SdlVideo, LoadBmp2GivesNullForWhatCannotBeDecoded )
{
    testsupport::CTempFolder folder;
    // A text file with a png name, a path that does not exist and a null path must each give null
    // and leave no surface behind.
    const std::string junk = folder.Write( "junk.png", "not an image" ).string();
    const int live = mySDL_GetLiveSurfaceCount();
    EXPECT_EQ( SDL_LoadBMP2( junk.c_str() ), nullptr );
    EXPECT_EQ( SDL_LoadBMP2( ( folder.Path() / "none.png" ).string().c_str() ), nullptr );
    EXPECT_EQ( SDL_LoadBMP2( nullptr ), nullptr );
    EXPECT_EQ( mySDL_GetLiveSurfaceCount(), live );
}

} // namespace
