#ifndef QUILLO_TESTS_SUPPORT_MEMORY_SURFACE_H
#define QUILLO_TESTS_SUPPORT_MEMORY_SURFACE_H

#include <map>
#include <string>
#include <vector>

#include "ceng/gfx/alphasurface.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"

namespace testsupport {

/// Records the brush stamps a surface is given instead of drawing them.
class CStampRecorder : public ceng::IBrushBlittingInterface
{
public:
    struct CStamp
    {
        ceng::CPoint<int> position;
        int width;
        int height;
        ceng::CColor<unsigned char> colour;
        ceng::IColorMixer* mixer;
        unsigned char maxAlpha;
    };

    void DrawTo( ceng::IPixel*, ceng::CAlphaSurface* stamp, const ceng::CPoint<int>& position,
                 const ceng::CColor<unsigned char>& colour, ceng::IColorMixer* mixer, unsigned char maxAlpha ) override
    {
        myStamps.push_back( CStamp{ position, stamp->myWidth, stamp->myHeight, colour, mixer, maxAlpha } );
    }

    std::vector<CStamp> myStamps;
};

/// A surface held in memory for tests of code that draws through ceng::IPixel: it keeps its
/// pixels (transparent black at first) and records every blit it makes, every rotation,
/// alpha, scale and resize it is given. Blits draw nothing; they are only recorded.
class CMemorySurface : public ceng::IPixel
{
public:
    typedef ceng::CColor<unsigned char> Color;
    typedef ceng::CRect<int> Rect;

    /// One recorded blit of this surface onto another.
    struct CBlit
    {
        const ceng::IPixel* destination;
        Rect source;
        Rect target;
        float sourceScale;
        /// The last rotation (degrees) and alpha this surface was given before the blit.
        float rotation;
        unsigned char alpha;
    };

    CMemorySurface( int width, int height, const std::string& file = "" ) :
        myPixels( static_cast<size_t>( width > 0 && height > 0 ? width * height : 0 ), Color( 0, 0, 0, 0 ) ),
        myWidth( width ),
        myHeight( height ),
        myFile( file )
    {
    }

    int GetType() const override { return 2; }
    bool IsEmpty() const override { return myEmpty; }
    void PutPixel( int x, int y, Color colour ) override
    {
        if( Inside( x, y ) )
            myPixels[ static_cast<size_t>( y * myWidth + x ) ] = colour;
    }
    Color GetPixel( int x, int y ) const override
    {
        return Inside( x, y ) ? myPixels[ static_cast<size_t>( y * myWidth + x ) ] : Color( 0, 0, 0, 0 );
    }
    void Clean( const Rect& ) override {}
    int GetWidth() const override { return myWidth; }
    int GetHeight() const override { return myHeight; }
    ceng::IPixel* Resize( int w, int h ) override
    {
        myResizes.push_back( Rect( 0, 0, w, h ) );
        return myResizeResult ? myResizeResult : this;
    }
    void SetScale( float x, float y ) override { myScales.push_back( ceng::CPoint<float>( x, y ) ); }
    ceng::IPixel* Rotate( float degrees ) override
    {
        myRotations.push_back( degrees );
        return this;
    }
    ceng::IPixel* SetAlpha( unsigned char alpha ) override
    {
        myAlpha = alpha;
        return this;
    }
    ceng::IPixel* Clone() const override { return const_cast<CMemorySurface*>( this ); }
    ceng::CArray2D<Color> GetPixelData() override
    {
        ceng::CArray2D<Color> data( myWidth, myHeight );
        for( int y = 0; y < myHeight; ++y )
            for( int x = 0; x < myWidth; ++x )
                data.Set( x, y, GetPixel( x, y ) );
        return data;
    }
    bool BlitTo( ceng::IPixel* dst ) const override
    {
        return BlitTo( dst, Rect( 0, 0, myWidth, myHeight ), Rect( 0, 0, myWidth, myHeight ) );
    }
    bool BlitTo( ceng::IPixel* dst, const Rect& src, const Rect& target ) const override
    {
        return BlitTo( dst, src, target, 1.0f );
    }
    bool BlitTo( ceng::IPixel* dst, const Rect& src, const Rect& target, float sourceScale ) const override
    {
        const float rotation = myRotations.empty() ? 0.0f : myRotations.back();
        myBlits.push_back( CBlit{ dst, src, target, sourceScale, rotation, myAlpha } );
        return dst != nullptr;
    }
    /// The stamp recorder when one is set; null otherwise.
    ceng::IBrushBlittingInterface* GetBrushBlittingInterface() override { return myStamper; }
    void SetClipRect( const Rect& ) override {}
    Rect GetClipRect() const override { return Rect( 0, 0, myWidth, myHeight ); }
    bool IsClipRectSet() const override { return false; }
    int GetRealWidth() const override { return myWidth; }
    int GetRealHeight() const override { return myHeight; }
    int GetClipX() const override { return 0; }
    int GetClipY() const override { return 0; }
    void SetState( int key, const ceng::CAnyContainer& value ) override { myStates[ key ] = value; }
    std::string GetFilename() const override { return myFile; }

    bool Inside( int x, int y ) const { return x >= 0 && y >= 0 && x < myWidth && y < myHeight; }

    std::vector<Color> myPixels;
    int myWidth;
    int myHeight;
    std::string myFile;
    bool myEmpty = false;
    unsigned char myAlpha = 255;
    /// Receives brush stamps (none when null).
    CStampRecorder* myStamper = nullptr;
    /// What Resize hands back (this surface when null).
    ceng::IPixel* myResizeResult = nullptr;
    mutable std::vector<CBlit> myBlits;
    std::vector<float> myRotations;
    std::vector<ceng::CPoint<float> > myScales;
    std::vector<Rect> myResizes;
    std::map<int, ceng::CAnyContainer> myStates;
};

/// A graphics factory for tests, installed while it lives (Gfx owns nothing: the test does).
/// Buffers are new memory surfaces; images come from the files registered with AddImage
/// (anything else gives the null surface); every surface it hands out is freed with it.
class CFakeGfxFactory : public ceng::CGfxFactory
{
public:
    CFakeGfxFactory() { ceng::Gfx::SetFactory( this ); }
    ~CFakeGfxFactory() override
    {
        ceng::Gfx::SetFactory( nullptr );
        for( CMemorySurface* surface : myMade )
            delete surface;
    }
    CFakeGfxFactory( const CFakeGfxFactory& ) = delete;
    CFakeGfxFactory& operator=( const CFakeGfxFactory& ) = delete;

    /// Registers an image for LoadImage(file): a width x height surface filled with colour.
    void AddImage( const std::string& file, int width, int height, CMemorySurface::Color colour )
    {
        CMemorySurface image( width, height, file );
        for( CMemorySurface::Color& pixel : image.myPixels )
            pixel = colour;
        myFiles.insert_or_assign( file, image );
    }

    ceng::IPixel* NewImage( int w, int h, CMemorySurface::Color ) override { return NewBuffer( w, h ); }
    ceng::IPixel* NewBuffer( int w, int h ) override { return Make( CMemorySurface( w, h ) ); }
    ceng::IPixel* LoadImage( const std::string& file, CMemorySurface::Color ) override
    {
        myLoads.push_back( file );
        const auto found = myFiles.find( file );
        if( found == myFiles.end() )
            return ceng::IPixel::CreateNull();
        return Make( found->second );
    }
    ceng::IPixel* CopyImage( ceng::IPixel* image ) override
    {
        return Make( CMemorySurface( image->GetWidth(), image->GetHeight(), image->GetFilename() ) );
    }
    /// A registered image's size, while myTellsSizes is set (as a factory that reads headers).
    bool ReadImageSize( const std::string& file, int& w, int& h ) override
    {
        const auto found = myFiles.find( file );
        if( !myTellsSizes || found == myFiles.end() )
            return false;
        w = found->second.GetWidth();
        h = found->second.GetHeight();
        return true;
    }
    ceng::CFont* LoadFont( const std::string& ) override { return nullptr; }
    void PreloadImage( const std::string& file ) override { myPreloads.push_back( file ); }
    void UnloadImage( const std::string& ) override {}
    void FreeImage( ceng::IPixel* image ) override { myFreed.push_back( image ); }
    void FreeFont( ceng::CFont* ) override {}

    /// The surfaces made so far, oldest first.
    std::vector<CMemorySurface*> myMade;
    std::vector<const ceng::IPixel*> myFreed;
    std::vector<std::string> myLoads;
    /// The images asked to be loaded ahead of use, in order.
    std::vector<std::string> myPreloads;
    /// ReadImageSize answers for registered images.
    bool myTellsSizes = false;

private:
    ceng::IPixel* Make( const CMemorySurface& surface )
    {
        myMade.push_back( new CMemorySurface( surface ) );
        return myMade.back();
    }

    std::map<std::string, CMemorySurface> myFiles;
};

} // namespace testsupport

#endif
