#ifndef CENG_GFX_GFX_H
#define CENG_GFX_GFX_H

#include <array>
#include <string>
#include <vector>

#include "ceng/utils/math/color.h"
#include "ceng/utils/rect/rect.h"

namespace ceng {

class CFont;
class ICamera;
class IPixel;

/// How a picture is derived from an image file by recolouring each of its pixels: each of
/// red, green and blue through a table of its own, alpha kept. Tables, not a function, so
/// that a whole picture is recoloured in one pass over its pixels.
struct CRecolouring
{
    /// A channel's new value by its value in the picture.
    using CChannelTable = std::array<unsigned char, 256>;

    /// Tells this recolouring from every other of the same file ("tint 8 0 8"): one name, one
    /// result.
    std::string name;
    /// Red, green and blue, in that order.
    std::array<CChannelTable, 3> channels{};
    /// The file that asks for the picture (a font file): inside a load budget's scope
    /// (ceng::CLoadBudgetScope) the derived picture is charged to it, unless it is the game's.
    std::string askedBy;

    /// The colour recoloured.
    CColor<unsigned char> Recolour( const CColor<unsigned char>& colour ) const
    {
        return CColor<unsigned char>( channels[ 0 ][ colour.r ], channels[ 1 ][ colour.g ], channels[ 2 ][ colour.b ],
                                      colour.a );
    }
};

/// Makes, loads, copies and frees images for ceng::Gfx. The graphics task installs one.
class CGfxFactory
{
public:
    virtual ~CGfxFactory() = default;

    /// A new w x h image (pixels) filled with colour.
    virtual IPixel* NewImage( int w, int h, CColor<unsigned char> colour ) = 0;
    /// A new w x h (pixels) image to draw into.
    virtual IPixel* NewBuffer( int w, int h ) = 0;
    /// As NewBuffer, for one of many small pictures drawn alike (drawn bodies): a factory may
    /// keep such pictures together so they draw with few texture switches. NewBuffer here.
    virtual IPixel* NewSharedBuffer( int w, int h ) { return NewBuffer( w, h ); }
    /// The image of a file; colourKey is the key the engine passes (magenta).
    virtual IPixel* LoadImage( const std::string& file, CColor<unsigned char> colourKey ) = 0;
    /// A new surface on the picture of file recoloured (see CRecolouring); the picture of file
    /// itself is never written. The null surface when file gives no picture. Here: a buffer of
    /// its own for each call, recoloured pixel by pixel, charged nothing more than the file.
    virtual IPixel* LoadRecolouredImage( const std::string& file, const CRecolouring& recolouring );
    /// The size in pixels of the image file's picture, without decoding it; false when the
    /// factory cannot tell (always, here).
    virtual bool ReadImageSize( const std::string&, int&, int& ) { return false; }
    /// A new image with the pixels of image.
    virtual IPixel* CopyImage( IPixel* image ) = 0;
    /// The font of a font file.
    virtual CFont* LoadFont( const std::string& file ) = 0;
    /// Loads an image ahead of its use.
    virtual void PreloadImage( const std::string& file ) = 0;
    /// Lets go of a preloaded image.
    virtual void UnloadImage( const std::string& file ) = 0;
    /// A new image of every image file loaded now, which keeps its file loaded while the
    /// image lives (FreeImage). None here.
    virtual std::vector<IPixel*> HoldLoadedImages() { return {}; }
    /// Gives back an image this factory handed out.
    virtual void FreeImage( IPixel* image ) = 0;
    /// Gives back a font this factory handed out.
    virtual void FreeFont( CFont* font ) = 0;
};

/// While it lives, every image file loaded when it was made stays loaded even when nothing
/// shows it any more: what one level lets go of and the next shows again is not read anew.
class CHeldImages
{
public:
    CHeldImages();
    ~CHeldImages();
    CHeldImages( const CHeldImages& ) = delete;
    CHeldImages& operator=( const CHeldImages& ) = delete;

private:
    std::vector<IPixel*> myImages;
};

/// The graphics front end: every image is made, loaded, copied and freed here, and handed to
/// the one installed factory. Without a factory every request for a surface gets the null
/// surface, so drawing code never tests for a missing image.
class Gfx
{
public:
    /// Installs a factory, which then belongs to Gfx (ShutDown deletes it). Null uninstalls
    /// the current one without deleting it.
    static void SetFactory( CGfxFactory* factory );
    /// Deletes the installed factory, if any, and clears it. Harmless when called again.
    static void ShutDown();
    /// The current camera; puts the null camera in place first when there is none.
    static ICamera* GetCamera();

    /// The factory's NewImage; the null surface without a factory.
    static IPixel* NewImage( int w, int h, CColor<unsigned char> colour );
    /// The factory's NewBuffer; the null surface without a factory.
    static IPixel* NewBuffer( int w, int h );
    /// The factory's NewSharedBuffer; the null surface without a factory.
    static IPixel* NewSharedBuffer( int w, int h );
    /// The factory's LoadImage; the null surface without a factory. Pass
    /// ceng::types::global_color_key as the key.
    static IPixel* LoadImage( const std::string& file, CColor<unsigned char> colourKey );
    /// The factory's LoadRecolouredImage; the null surface without a factory.
    static IPixel* LoadRecolouredImage( const std::string& file, const CRecolouring& recolouring );
    /// The factory's ReadImageSize (w, h in pixels); false without a factory.
    static bool ReadImageSize( const std::string& file, int& w, int& h );
    /// The factory's CopyImage; the null surface without a factory.
    static IPixel* CopyImage( IPixel* image );
    /// A second surface showing image as it is shown (IPixel::Clone): no picture is read or
    /// charged again. Null for a surface that can be shown only once (its Clone gives itself
    /// back: a buffer's pixels are its own); null and the null surface give themselves.
    static IPixel* CloneImage( IPixel* image );
    /// Gives an image back to the factory. Without one, deletes the image unless it is null,
    /// the null surface or the screen (an image whose factory has been shut down since).
    static void FreeImage( IPixel* image );
    /// The factory's PreloadImage; nothing without a factory.
    static void PreloadImage( const std::string& file );
    /// The factory's UnloadImage; nothing without a factory.
    static void UnloadImage( const std::string& file );

    /// The installed factory (owned once installed), or null.
    static CGfxFactory* myFactory;
    /// The screen surface; the null surface until the graphics task sets its own.
    static IPixel* myScreen;
    /// The current camera, or null until GetCamera puts the null camera there.
    static ICamera* myCamera;
    /// The screen rectangle; the event bridge's resize list keeps its width and height current.
    static CRect<int> ScreenRect;
    /// Diagnostic switch for requests made without a factory; nothing is logged here.
    static bool ReportWarnings_IfNoFactory;
    /// Diagnostic switch for failed loads in the texture cache; nothing is logged here.
    static bool ReportErrors_WhenLoadFailed;
};

} // namespace ceng

#endif
