/*
 * Defines the front end's shared state and its forwarding calls: each request goes to the
 * installed factory. Without a factory, a surface request gets the null surface, a size query gets
 * false, and a give-back deletes the image itself. Also holds the factory's default recoloured
 * load and the hold on loaded images, which gives its images back through Gfx::FreeImage.
 */
#include "ceng/gfx/gfx.h"

#include "ceng/gfx/icamera.h"
#include "ceng/gfx/ipixel.h"

namespace ceng {

CGfxFactory* Gfx::myFactory = nullptr;
// Starts as the null surface, so FreeImage without a factory never deletes the screen before the
// graphics task sets its own.
IPixel* Gfx::myScreen = IPixel::CreateNull();
ICamera* Gfx::myCamera = nullptr;
CRect<int> Gfx::ScreenRect( 0, 0, 0, 0 );
bool Gfx::ReportWarnings_IfNoFactory = true;
bool Gfx::ReportErrors_WhenLoadFailed = true;

IPixel* CGfxFactory::LoadRecolouredImage( const std::string& file, const CRecolouring& recolouring )
{
    IPixel* image = LoadImage( file, types::global_color_key );
    if( image == nullptr )
        return IPixel::CreateNull();
    if( image->IsEmpty() )
    {
        FreeImage( image );
        return IPixel::CreateNull();
    }
    // The pixels are copied out before the loaded image is given back; the returned buffer owns
    // its own copy, and the file's picture is never written.
    const CArray2D<CColor<unsigned char> > pixels = image->GetPixelData();
    FreeImage( image );
    IPixel* recoloured = NewBuffer( pixels.GetWidth(), pixels.GetHeight() );
    for( int y = 0; y < pixels.GetHeight(); ++y )
        for( int x = 0; x < pixels.GetWidth(); ++x )
            recoloured->PutPixel( x, y, recolouring.Recolour( pixels.At( x, y ) ) );
    return recoloured;
}

CHeldImages::CHeldImages()
{
    // Without a factory nothing is held, and the destructor frees nothing.
    if( Gfx::myFactory )
        myImages = Gfx::myFactory->HoldLoadedImages();
}

CHeldImages::~CHeldImages()
{
    for( IPixel* image : myImages )
        Gfx::FreeImage( image );
}

void Gfx::SetFactory( CGfxFactory* factory )
{
    myFactory = factory;
}

void Gfx::ShutDown()
{
    // Deleting null does nothing, so a second call is harmless.
    delete myFactory;
    myFactory = nullptr;
}

ICamera* Gfx::GetCamera()
{
    if( myCamera == nullptr )
        myCamera = ICamera::CreateNull();
    return myCamera;
}

IPixel* Gfx::NewImage( int w, int h, CColor<unsigned char> colour )
{
    return myFactory ? myFactory->NewImage( w, h, colour ) : IPixel::CreateNull();
}

IPixel* Gfx::NewBuffer( int w, int h )
{
    return myFactory ? myFactory->NewBuffer( w, h ) : IPixel::CreateNull();
}

IPixel* Gfx::NewSharedBuffer( int w, int h )
{
    return myFactory ? myFactory->NewSharedBuffer( w, h ) : IPixel::CreateNull();
}

IPixel* Gfx::LoadImage( const std::string& file, CColor<unsigned char> colourKey )
{
    return myFactory ? myFactory->LoadImage( file, colourKey ) : IPixel::CreateNull();
}

IPixel* Gfx::LoadRecolouredImage( const std::string& file, const CRecolouring& recolouring )
{
    return myFactory ? myFactory->LoadRecolouredImage( file, recolouring ) : IPixel::CreateNull();
}

bool Gfx::ReadImageSize( const std::string& file, int& w, int& h )
{
    return myFactory != nullptr && myFactory->ReadImageSize( file, w, h );
}

IPixel* Gfx::CopyImage( IPixel* image )
{
    return myFactory ? myFactory->CopyImage( image ) : IPixel::CreateNull();
}

IPixel* Gfx::CloneImage( IPixel* image )
{
    if( image == nullptr || image->IsNull() )
        return image;
    IPixel* copy = image->Clone();
    // A surface whose Clone gives itself back cannot be shown twice; null tells the caller, such
    // as COgfFontFace::NewSheet, to load the picture again.
    return copy != image ? copy : nullptr;
}

void Gfx::FreeImage( IPixel* image )
{
    if( myFactory )
    {
        // Returns here so that an image the factory has taken back is not also deleted below.
        myFactory->FreeImage( image );
        return;
    }
    // A surface given back after its factory has gone (sprites that outlive the graphics
    // task) is deleted here, or it would never be.
    if( image != nullptr && !image->IsNull() && image != myScreen )
        delete image;
}

void Gfx::PreloadImage( const std::string& file )
{
    if( myFactory )
        myFactory->PreloadImage( file );
}

void Gfx::UnloadImage( const std::string& file )
{
    if( myFactory )
        myFactory->UnloadImage( file );
}

} // namespace ceng
