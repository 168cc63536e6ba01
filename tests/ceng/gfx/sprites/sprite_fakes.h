#ifndef QUILLO_TESTS_CENG_GFX_SPRITES_SPRITE_FAKES_H
#define QUILLO_TESTS_CENG_GFX_SPRITES_SPRITE_FAKES_H

// Surfaces and a graphics factory that record what sprites do with them: which surfaces are
// made, derived, blitted and freed. Every fake surface carries a serial number, so frees are
// counted per surface even when the allocator reuses an address.

#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/screenlayer.h"

namespace testsupport {

/// What the fakes of one test saw.
struct CSurfaceRecord
{
    struct CBlit
    {
        int from;
        int to;
        ceng::CRect<int> source;
        ceng::CRect<int> dest;
    };

    int nextId = 1;
    /// Serial numbers passed to FreeImage, in order; -1 for the null surface, -2 for the screen.
    std::vector<int> freed;
    std::vector<CBlit> blits;
    /// AddRect calls on fake surfaces, as the surface's serial number.
    std::vector<int> addRects;

    int TimesFreed( int id ) const
    {
        int n = 0;
        for( int f : freed )
            n += f == id ? 1 : 0;
        return n;
    }
};

/// A surface of a fixed size that draws nothing but records its blits. With derive on,
/// SetAlpha, Rotate and Resize hand out a new surface (as a software back end would);
/// otherwise they change this one and return it (as the Direct3D-style surfaces do).
class CFakePixel : public ceng::IPixel
{
public:
    CFakePixel( CSurfaceRecord& record, int w, int h, const std::string& file = "", bool derive = false )
        : myRecord( record ), myId( record.nextId++ ), myClip( 0, 0, w, h ), myFile( file ), myDerive( derive )
    {
    }

    int Id() const { return myId; }

    int GetType() const override { return 2; }
    bool IsEmpty() const override { return false; }
    void PutPixel( int, int, ceng::CColor<unsigned char> ) override {}
    ceng::CColor<unsigned char> GetPixel( int, int ) const override { return ceng::CColor<unsigned char>(); }
    void Clean( const ceng::CRect<int>& ) override {}
    int GetWidth() const override { return myClip.w; }
    int GetHeight() const override { return myClip.h; }
    ceng::IPixel* Resize( int w, int h ) override
    {
        ++resizes;
        CFakePixel* target = Derived();
        target->myClip.w = w;
        target->myClip.h = h;
        return target;
    }
    ceng::IPixel* Rotate( float degrees ) override
    {
        ++rotations;
        lastRotation = degrees;
        return Derived();
    }
    ceng::IPixel* SetAlpha( unsigned char alpha ) override
    {
        ++alphaChanges;
        lastAlpha = alpha;
        return Derived();
    }
    ceng::IPixel* Clone() const override { return const_cast<CFakePixel*>( this ); }
    ceng::CArray2D<ceng::CColor<unsigned char> > GetPixelData() override
    {
        return ceng::CArray2D<ceng::CColor<unsigned char> >();
    }
    bool BlitTo( ceng::IPixel* dst ) const override { return BlitTo( dst, myClip, myClip, 1.0f ); }
    bool BlitTo( ceng::IPixel* dst, const ceng::CRect<int>& src, const ceng::CRect<int>& dstRect ) const override
    {
        return BlitTo( dst, src, dstRect, 1.0f );
    }
    bool BlitTo( ceng::IPixel* dst, const ceng::CRect<int>& src, const ceng::CRect<int>& dstRect, float ) const override
    {
        const CFakePixel* to = dynamic_cast<const CFakePixel*>( dst );
        if( to == nullptr )
            return false;
        myRecord.blits.push_back( { myId, to->myId, src, dstRect } );
        return true;
    }
    ceng::IBrushBlittingInterface* GetBrushBlittingInterface() override { return nullptr; }
    void SetClipRect( const ceng::CRect<int>& rect ) override { myClip = rect; }
    ceng::CRect<int> GetClipRect() const override { return myClip; }
    bool IsClipRectSet() const override { return false; }
    int GetRealWidth() const override { return myClip.w; }
    int GetRealHeight() const override { return myClip.h; }
    int GetClipX() const override { return myClip.x; }
    int GetClipY() const override { return myClip.y; }
    void SetState( int key, const ceng::CAnyContainer& value ) override
    {
        if( key == state_zoomability )
            zoomable = ceng::CAnyContainerCast<bool>( value );
    }
    std::string GetFilename() const override { return myFile; }
    void AddRect( const ceng::CRect<int>& ) override { myRecord.addRects.push_back( myId ); }

    int resizes = 0;
    int rotations = 0;
    int alphaChanges = 0;
    float lastRotation = 0.0f;
    int lastAlpha = 255;
    bool zoomable = true;

private:
    CFakePixel* Derived()
    {
        if( !myDerive )
            return this;
        return new CFakePixel( myRecord, myClip.w, myClip.h, myFile, true );
    }

    CSurfaceRecord& myRecord;
    int myId;
    ceng::CRect<int> myClip;
    std::string myFile;
    bool myDerive;
};

/// A graphics factory of fake surfaces. LoadImage gives a surface of the size registered for
/// the file (32 x 16 for any other non-empty name) and the null surface for "". Loading the
/// file named by failingImage throws std::bad_alloc, as running out of memory while a picture
/// is read would.
class CFakeFactory : public ceng::CGfxFactory
{
public:
    CFakeFactory( CSurfaceRecord& record, const std::map<std::string, ceng::CRect<int> >& sizes, bool derive,
                  const std::string& failingImage )
        : myRecord( record ), mySizes( sizes ), myDerive( derive ), myFailingImage( failingImage )
    {
    }

    ceng::IPixel* NewImage( int w, int h, ceng::CColor<unsigned char> ) override { return Make( w, h, "" ); }
    ceng::IPixel* NewBuffer( int w, int h ) override { return Make( w, h, "" ); }
    ceng::IPixel* LoadImage( const std::string& file, ceng::CColor<unsigned char> ) override
    {
        if( file.empty() )
            return ceng::IPixel::CreateNull();
        if( !myFailingImage.empty() && file == myFailingImage )
            throw std::bad_alloc();
        const auto size = mySizes.find( file );
        return size == mySizes.end() ? Make( 32, 16, file ) : Make( size->second.w, size->second.h, file );
    }
    ceng::IPixel* CopyImage( ceng::IPixel* ) override { return Make( 0, 0, "" ); }
    ceng::CFont* LoadFont( const std::string& ) override { return nullptr; }
    void PreloadImage( const std::string& ) override {}
    void UnloadImage( const std::string& ) override {}
    void FreeImage( ceng::IPixel* image ) override
    {
        if( image == nullptr )
            return;
        if( image->IsNull() )
        {
            myRecord.freed.push_back( -1 );
            return;
        }
        if( image == ceng::Gfx::myScreen )
        {
            myRecord.freed.push_back( -2 );
            return;
        }
        CFakePixel* fake = dynamic_cast<CFakePixel*>( image );
        myRecord.freed.push_back( fake ? fake->Id() : 0 );
        delete image;
    }
    void FreeFont( ceng::CFont* ) override {}

private:
    ceng::IPixel* Make( int w, int h, const std::string& file )
    {
        return new CFakePixel( myRecord, w, h, file, myDerive );
    }

    CSurfaceRecord& myRecord;
    std::map<std::string, ceng::CRect<int> > mySizes;
    bool myDerive;
    const std::string& myFailingImage;
};

/// A screen layer that writes down which sprites are put on it and taken off (hidden counts as
/// taken off, shown again as put on).
class CRecordingScreenLayer : public ceng::CScreenLayerNull
{
public:
    explicit CRecordingScreenLayer( std::vector<ceng::CSprite*>& onLayer ) : myOnLayer( onLayer ) {}

    void AddSprite( ceng::CSprite* s ) override { myOnLayer.push_back( s ); }
    void ShowSprite( ceng::CSprite* s ) override { AddSprite( s ); }
    void HideSprite( ceng::CSprite* s ) override { RemoveSprite( s ); }
    void RemoveSprite( ceng::CSprite* s ) override
    {
        for( auto i = myOnLayer.begin(); i != myOnLayer.end(); ++i )
        {
            if( *i == s )
            {
                myOnLayer.erase( i );
                return;
            }
        }
    }

private:
    std::vector<ceng::CSprite*>& myOnLayer;
};

/// Installs a fake factory and a fake 480 x 320 screen while it lives; puts the null screen
/// and the null screen layer back after.
class CFakeGfx
{
public:
    explicit CFakeGfx( bool derive = false, const std::map<std::string, ceng::CRect<int> >& sizes = {} )
        : myScreen( std::make_unique<CFakePixel>( record, 480, 320 ) )
    {
        ceng::Gfx::SetFactory( new CFakeFactory( record, sizes, derive, failingImage ) );
        ceng::Gfx::myScreen = myScreen.get();
    }

    ~CFakeGfx()
    {
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr );
        ceng::Gfx::myScreen = ceng::IPixel::CreateNull();
        ceng::Gfx::ShutDown();
    }

    CFakeGfx( const CFakeGfx& ) = delete;
    CFakeGfx& operator=( const CFakeGfx& ) = delete;

    /// Puts a recording screen layer in place; onLayer then lists the sprites on it.
    void RecordScreenLayer()
    {
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<CRecordingScreenLayer>( onLayer ) );
    }

    /// Serial number of the screen surface.
    int ScreenId() const { return myScreen->Id(); }
    CFakePixel& Screen() { return *myScreen; }
    /// A new surface of w x h made through the factory (owned by whoever gets it).
    CFakePixel* NewSurface( int w, int h )
    {
        return static_cast<CFakePixel*>( ceng::Gfx::NewImage( w, h, ceng::types::global_color_key ) );
    }

    CSurfaceRecord record;
    std::vector<ceng::CSprite*> onLayer;
    /// The full path of a picture whose load throws std::bad_alloc ("" for none).
    std::string failingImage;

private:
    std::unique_ptr<CFakePixel> myScreen;
};

} // namespace testsupport

#endif
