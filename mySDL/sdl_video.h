#ifndef MYSDL_SDL_VIDEO_H
#define MYSDL_SDL_VIDEO_H

#include "mySDL/sdl_types.h"
#include "mySDL/sdl_version.h"

// The SDL-style video, surface and cursor calls that the window and event tasks make. The
// display is always the 480 x 320 landscape screen, so most are fixed answers or do nothing.
// Engine thread only.

/// SDL_Init flags (ignored here).
const Uint32 SDL_INIT_TIMER = 0x00000001;
const Uint32 SDL_INIT_VIDEO = 0x00000020;

/// Video mode flags.
const Uint32 SDL_RESIZABLE = 0x00000010;
const Uint32 SDL_NOFRAME = 0x00000020;
const Uint32 SDL_ANYFORMAT = 0x10000000;
const Uint32 SDL_FULLSCREEN = 0x80000000;

/// SDL_WM_GrabInput modes.
enum SDL_GrabMode
{
    SDL_GRAB_QUERY = -1,
    SDL_GRAB_OFF = 0,
    SDL_GRAB_ON = 1
};

/// A rectangle in pixels.
struct SDL_Rect
{
    Sint16 x;
    Sint16 y;
    Uint16 w;
    Uint16 h;
};

/// The colours of an 8-bit surface; no surface made here has one.
struct SDL_Palette;

/// How the pixels of a surface are laid out.
struct SDL_PixelFormat
{
    SDL_Palette* palette;
    Uint8 BitsPerPixel;
    Uint8 BytesPerPixel;
    Uint8 Rloss;
    Uint8 Gloss;
    Uint8 Bloss;
    Uint8 Aloss;
    Uint8 Rshift;
    Uint8 Gshift;
    Uint8 Bshift;
    Uint8 Ashift;
    Uint32 Rmask;
    Uint32 Gmask;
    Uint32 Bmask;
    Uint32 Amask;
    Uint32 colorkey;
    Uint8 alpha;
};

/// A block of pixels: w x h pixels of `pitch` bytes a row, owned by the surface.
struct SDL_Surface
{
    Uint32 flags;
    SDL_PixelFormat* format;
    int w;
    int h;
    Uint16 pitch;
    void* pixels;
    SDL_Rect clip_rect;
    int refcount;
};

/// What the display offers.
struct SDL_VideoInfo
{
    Uint32 hardware_flags; ///< hardware capability bits; none here
    Uint32 video_mem;      ///< in kilobytes
    SDL_PixelFormat* vfmt;
    int current_w;
    int current_h;
};

/// A hardware cursor; none is ever made here.
struct SDL_Cursor;

/// Clears the error text and rebuilds the video information (480 x 320, the 32-bit format).
/// Returns 0; flags are ignored.
int SDL_Init( Uint32 flags );
/// Frees the display surface of SDL_SetVideoMode, if any, and forgets it.
void SDL_Quit();
/// 32 for exactly 480 x 320, else 0; bpp and flags are not looked at.
int SDL_VideoModeOK( int width, int height, int bpp, Uint32 flags );
/// Null when SDL_VideoModeOK refuses the size. Otherwise the one display surface: made at the
/// first successful call (a 1 x 1 pixel surface reporting w x h, clipped to 480 x 320), the same
/// one unchanged afterwards.
SDL_Surface* SDL_SetVideoMode( int width, int height, int bpp, Uint32 flags );
/// The video information; with a display surface, its format and size are copied in first.
const SDL_VideoInfo* SDL_GetVideoInfo();
/// A list of one mode, 480 x 320, ending in null; arguments ignored.
SDL_Rect** SDL_ListModes( SDL_PixelFormat* format, Uint32 flags );
/// "dummy video driver."; namebuf is not written.
char* SDL_VideoDriverName( char* namebuf, int maxlen );
/// Version 1.2.13.
const SDL_version* SDL_Linked_Version();
/// The error text, always empty.
char* SDL_GetError();
/// Returns the stored grab mode (initially SDL_GRAB_OFF), then stores mode unless it is
/// SDL_GRAB_QUERY. The mode has no effect.
SDL_GrabMode SDL_WM_GrabInput( SDL_GrabMode mode );
/// Returns 0: no cursor is shown. toggle is ignored.
int SDL_ShowCursor( int toggle );
/// Returns null: there are no hardware cursors.
SDL_Cursor* SDL_CreateCursor( Uint8* data, Uint8* mask, int w, int h, int hot_x, int hot_y );
/// Does nothing.
void SDL_SetCursor( SDL_Cursor* cursor );
/// Does nothing.
void SDL_FreeCursor( SDL_Cursor* cursor );
/// Does nothing.
void SDL_WM_SetCaption( const char* title, const char* icon );
/// Does nothing.
void SDL_WM_SetIcon( SDL_Surface* icon, Uint8* mask );
/// Returns 0; key records always carry their character anyway.
int SDL_EnableUNICODE( int enable );

/// A new zero-filled 32-bit surface (red in the lowest byte, alpha in the highest), pitch
/// 4 x width, clipped to itself, reference count 1. Null for a bpp other than 32 or a width or
/// height of 0 or less. The masks passed in are ignored.
SDL_Surface* SDL_CreateRGBSurface( Uint32 flags, int width, int height, int bpp, Uint32 Rmask, Uint32 Gmask,
                                   Uint32 Bmask, Uint32 Amask );
/// Drops one reference; the last frees the surface with its format and pixels. Null does
/// nothing.
void SDL_FreeSurface( SDL_Surface* surface );

/// Decodes any image file the platform can decode (PNG, JPEG, ...; not only BMP), given by its
/// full path, into a new 32-bit surface of the image's size: bytes R, G, B, A, colour
/// premultiplied by alpha (opaque for images without alpha). Null when the file cannot be
/// decoded.
SDL_Surface* SDL_LoadBMP2( const char* file );

/// The number of surfaces made and not yet freed.
int mySDL_GetLiveSurfaceCount();

#endif
