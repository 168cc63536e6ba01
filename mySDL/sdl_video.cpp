/*
 * Fakes SDL 1.2's video layer for one fixed 480 x 320 screen, keeping every answer in a single
 * function-local CVideoState. SDL_Init fills the video information, SDL_SetVideoMode makes the one
 * display surface on its first accepted call, SDL_GetVideoInfo copies that surface's format and
 * size back, and SDL_Quit frees it. Surfaces are reference-counted heap blocks of one 32-bit
 * format, made by SDL_CreateRGBSurface or SDL_LoadBMP2 and released by SDL_FreeSurface, which also
 * keeps the live-surface count. The window, cursor and grab calls return fixed values or only
 * store what they are given.
 */
#include "mySDL/sdl_video.h"

#include <cstdlib>
#include <limits>

#include "ceng/utils/logger/logger.h"
#include "platform/image_decoder.h"

namespace {

const int screen_width = 480;
const int screen_height = 320;

// Everything the video calls keep between calls. Engine thread only.
struct CVideoState
{
    SDL_PixelFormat myInfoFormat;
    SDL_VideoInfo myInfo;
    // Made by the first accepted SDL_SetVideoMode, then freed and set back to null by SDL_Quit.
    SDL_Surface* myDisplay = nullptr;
    SDL_GrabMode myGrabMode = SDL_GRAB_OFF;
    // Room for the terminator only, so SDL_GetError always hands out an empty string.
    char myError[ 1 ] = { '\0' };
    // Raised by SDL_CreateRGBSurface, lowered only when SDL_FreeSurface drops a surface's last
    // reference.
    int myLiveSurfaces = 0;
};

CVideoState& State()
{
    // Static storage zero-fills myInfo first, so its vfmt stays null until SDL_Init runs;
    // SDL_GetVideoInfo relies on that.
    static CVideoState state;
    return state;
}

// The one pixel format: 4 bytes a pixel, red in the lowest byte, alpha in the highest.
SDL_PixelFormat DefaultFormat()
{
    SDL_PixelFormat format = {};
    format.palette = nullptr;
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rshift = 0;
    format.Gshift = 8;
    format.Bshift = 16;
    format.Ashift = 24;
    format.Rmask = 0x000000FF;
    format.Gmask = 0x0000FF00;
    format.Bmask = 0x00FF0000;
    format.Amask = 0xFF000000;
    format.colorkey = 0;
    format.alpha = 255;
    return format;
}

} // namespace

int SDL_Init( Uint32 )
{
    CVideoState& state = State();
    state.myError[ 0 ] = '\0';
    state.myInfoFormat = DefaultFormat();
    state.myInfo.hardware_flags = 0;
    state.myInfo.video_mem = 1024;
    // Points into the same static state, so the pointer stays valid for the program's life.
    state.myInfo.vfmt = &state.myInfoFormat;
    state.myInfo.current_w = screen_width;
    state.myInfo.current_h = screen_height;
    return 0;
}

void SDL_Quit()
{
    CVideoState& state = State();
    SDL_FreeSurface( state.myDisplay );
    state.myDisplay = nullptr;
}

int SDL_VideoModeOK( int width, int height, int, Uint32 )
{
    return width == screen_width && height == screen_height ? 32 : 0;
}

SDL_Surface* SDL_SetVideoMode( int width, int height, int bpp, Uint32 flags )
{
    CVideoState& state = State();
    if( SDL_VideoModeOK( width, height, bpp, flags ) == 0 )
        return nullptr;
    if( state.myDisplay == nullptr )
    {
        // The screen's pixels live in the GL layer; the surface only reports the mode. It is
        // always of the one 32-bit format, the only depth the display has.
        state.myDisplay = SDL_CreateRGBSurface( flags, 1, 1, 32, 0, 0, 0, 0 );
        if( state.myDisplay == nullptr )
            return nullptr;
        state.myDisplay->w = width;
        state.myDisplay->h = height;
        state.myDisplay->clip_rect.w = screen_width;
        state.myDisplay->clip_rect.h = screen_height;
    }
    return state.myDisplay;
}

const SDL_VideoInfo* SDL_GetVideoInfo()
{
    CVideoState& state = State();
    // Video information read before any SDL_Init is built here on first use.
    if( state.myInfo.vfmt == nullptr )
        SDL_Init( 0 );
    if( state.myDisplay != nullptr )
    {
        // Copied by value, so myInfo.vfmt keeps pointing at the state's own format, not at the
        // surface's.
        state.myInfoFormat = *state.myDisplay->format;
        state.myInfo.current_w = state.myDisplay->w;
        state.myInfo.current_h = state.myDisplay->h;
    }
    return &state.myInfo;
}

SDL_Rect** SDL_ListModes( SDL_PixelFormat*, Uint32 )
{
    static SDL_Rect mode = { 0, 0, screen_width, screen_height };
    static SDL_Rect* modes[] = { &mode, nullptr };
    return modes;
}

char* SDL_VideoDriverName( char*, int )
{
    static char name[] = "dummy video driver.";
    return name;
}

const SDL_version* SDL_Linked_Version()
{
    static const SDL_version version = { 1, 2, 13 };
    return &version;
}

char* SDL_GetError()
{
    return State().myError;
}

SDL_GrabMode SDL_WM_GrabInput( SDL_GrabMode mode )
{
    CVideoState& state = State();
    const SDL_GrabMode previous = state.myGrabMode;
    // SDL_GRAB_QUERY only reads: the stored mode is returned and left as it was.
    if( mode != SDL_GRAB_QUERY )
        state.myGrabMode = mode;
    return previous;
}

int SDL_ShowCursor( int )
{
    return 0;
}

SDL_Cursor* SDL_CreateCursor( Uint8*, Uint8*, int, int, int, int )
{
    return nullptr;
}

void SDL_SetCursor( SDL_Cursor* ) {}

void SDL_FreeCursor( SDL_Cursor* ) {}

void SDL_WM_SetCaption( const char*, const char* ) {}

void SDL_WM_SetIcon( SDL_Surface*, Uint8* ) {}

int SDL_EnableUNICODE( int )
{
    return 0;
}

SDL_Surface* SDL_CreateRGBSurface( Uint32 flags, int width, int height, int bpp, Uint32, Uint32, Uint32, Uint32 )
{
    // Only 32-bit surfaces of at least one pixel each way are made.
    if( bpp != 32 || width <= 0 || height <= 0 )
        return nullptr;
    // The row length must fit the 16-bit pitch, and the clip rectangle's 16-bit size.
    if( width > std::numeric_limits<Uint16>::max() / 4 || height > std::numeric_limits<Uint16>::max() )
    {
        // Example: width 16383 fits (pitch 65532); width 16384 would need a pitch of 65536 and
        // ends here.
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] SDL_CreateRGBSurface: %d x %d pixels is too large\n", width, height );
        return nullptr;
    }
    // calloc hands back zeroed pixels, which the header promises for new surfaces.
    void* pixels = std::calloc( static_cast<size_t>( width ) * static_cast<size_t>( height ), 4 );
    if( pixels == nullptr )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] SDL_CreateRGBSurface: no memory for %d x %d pixels\n", width, height );
        return nullptr;
    }
    SDL_Surface* surface = new SDL_Surface();
    surface->flags = flags;
    surface->format = new SDL_PixelFormat( DefaultFormat() );
    surface->w = width;
    surface->h = height;
    surface->pitch = static_cast<Uint16>( 4 * width );
    surface->pixels = pixels;
    surface->clip_rect = { 0, 0, static_cast<Uint16>( width ), static_cast<Uint16>( height ) };
    // One reference: a single SDL_FreeSurface frees it unless the count has been raised.
    surface->refcount = 1;
    ++State().myLiveSurfaces;
    return surface;
}

void SDL_FreeSurface( SDL_Surface* surface )
{
    if( surface == nullptr )
        return;
    // Shared surfaces only lose a reference; their memory stays for the remaining holders.
    if( surface->refcount > 1 )
    {
        --surface->refcount;
        return;
    }
    // No surface made here has a palette.
    delete surface->format;
    std::free( surface->pixels );
    delete surface;
    --State().myLiveSurfaces;
}

SDL_Surface* SDL_LoadBMP2( const char* file )
{
    platform::CDecodedImage image;
    if( file == nullptr || !platform::DecodeImageFile( file, image ) )
        return nullptr;
    // Only 24- and 32-bit decoded images are accepted; the row and buffer size checks keep the
    // copy loop inside image.pixels.
    const int bytesPerPixel = image.bitsPerPixel / 8;
    if( ( bytesPerPixel != 3 && bytesPerPixel != 4 ) || image.bytesPerRow < image.widthPx * bytesPerPixel ||
        image.pixels.size() < static_cast<size_t>( image.bytesPerRow ) * static_cast<size_t>( image.heightPx ) )
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurface( 0, image.widthPx, image.heightPx, 32, 0, 0, 0, 0 );
    if( surface == nullptr )
        return nullptr;
    // The decoder's 32-bit images are premultiplied RGBA already; 24-bit ones are opaque.
    Uint8* target = static_cast<Uint8*>( surface->pixels );
    for( int y = 0; y < image.heightPx; ++y )
    {
        // Rows are stepped by the decoder's bytesPerRow, which may exceed width times bytes a
        // pixel; e.g. 3 pixels of 24 bits are 9 bytes, and a 12-byte row skips 3 padding bytes.
        const Uint8* row = image.pixels.data() + static_cast<size_t>( y ) * image.bytesPerRow;
        Uint8* out = target + static_cast<size_t>( y ) * surface->pitch;
        for( int x = 0; x < image.widthPx; ++x, row += bytesPerPixel, out += 4 )
        {
            out[ 0 ] = row[ 0 ];
            out[ 1 ] = row[ 1 ];
            out[ 2 ] = row[ 2 ];
            // 24-bit sources get full alpha, 255.
            out[ 3 ] = bytesPerPixel == 4 ? row[ 3 ] : 255;
        }
    }
    return surface;
}

int mySDL_GetLiveSurfaceCount()
{
    return State().myLiveSurfaces;
}
