/*
 * Tests Gfx's static front end. With no factory installed, every image request yields the one
 * shared null surface, and FreeImage deletes what it is handed unless it is the screen. With a
 * factory installed, each request is forwarded to it, and ShutDown deletes it. GetCamera puts the
 * null camera in place on first use. The tests share Gfx's static myFactory, myCamera and
 * myScreen, so each test leaves them null, and several tests begin by asserting that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/icamera.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/sprite_fakes.h"
#include "support/doubling_camera.h"

using ceng::CColor;
using ceng::CPoint;
using ceng::CRect;
using ceng::Gfx;
using ceng::IPixel;

namespace {

// The colour the null surface reports for any pixel. The fake factory tags a load " keyed" when it
// gets this key, and the expected "keyed" for global_color_key shows that the two are equal.
const CColor<unsigned char> magenta( 255, 0, 255, 255 );

// Every query of the null surface must report zero or empty, GetPixel must give magenta, and each
// form of BlitTo must fail. The label says which request produced the surface. The ASSERT leaves
// only this helper, so the calling test carries on with its other requests.
void ExpectNullSurface( IPixel* surface, const std::string& what )
{
    ASSERT_NE( surface, nullptr ) << what;
    EXPECT_EQ( surface, IPixel::CreateNull() ) << what;
    EXPECT_TRUE( surface->IsNull() ) << what;
    EXPECT_EQ( surface->GetType(), 0 ) << what;
    EXPECT_TRUE( surface->IsEmpty() ) << what;
    EXPECT_EQ( surface->GetWidth(), 0 ) << what;
    EXPECT_EQ( surface->GetHeight(), 0 ) << what;
    EXPECT_EQ( surface->GetRealWidth(), 0 ) << what;
    EXPECT_EQ( surface->GetRealHeight(), 0 ) << what;
    EXPECT_EQ( surface->GetClipX(), 0 ) << what;
    EXPECT_EQ( surface->GetClipY(), 0 ) << what;
    EXPECT_EQ( surface->GetPixel( 3, 4 ), magenta ) << what;
    EXPECT_FALSE( surface->BlitTo( surface ) ) << what;
    EXPECT_FALSE( surface->BlitTo( surface, CRect<int>( 0, 0, 5, 5 ), CRect<int>( 0, 0, 5, 5 ) ) ) << what;
    EXPECT_FALSE( surface->BlitTo( surface, CRect<int>( 0, 0, 5, 5 ), CRect<int>( 0, 0, 5, 5 ), 2.0f ) ) << what;
}

TEST( GfxWithoutFactory, EveryRequestGivesTheNullSurface )
{
    // With a factory left over from another test, the null-surface checks below would mean
    // nothing.
    ASSERT_EQ( Gfx::myFactory, nullptr );
    ExpectNullSurface( Gfx::LoadImage( "data/gfx/ball.png", ceng::types::global_color_key ), "LoadImage" );
    ExpectNullSurface( Gfx::NewImage( 10, 10, magenta ), "NewImage" );
    ExpectNullSurface( Gfx::NewBuffer( 10, 10 ), "NewBuffer" );
    ExpectNullSurface( Gfx::CopyImage( IPixel::CreateNull() ), "CopyImage" );
    ExpectNullSurface( Gfx::myScreen, "the screen before the graphics task sets one" );
    // With no factory, these calls have nothing to forward to, and they must simply return.
    Gfx::FreeImage( IPixel::CreateNull() );
    Gfx::PreloadImage( "data/gfx/ball.png" );
    Gfx::UnloadImage( "data/gfx/ball.png" );
    EXPECT_EQ( Gfx::ScreenRect, CRect<int>( 0, 0, 0, 0 ) );
    EXPECT_TRUE( Gfx::ReportWarnings_IfNoFactory );
    EXPECT_TRUE( Gfx::ReportErrors_WhenLoadFailed );
}

// A surface that tells when it is deleted.
class CDyingPixel : public testsupport::CFakePixel
{
public:
    // Sets the caller's flag on construction, so the destructor clearing it shows that the surface
    // was deleted.
    CDyingPixel( testsupport::CSurfaceRecord& record, bool& alive ) : CFakePixel( record, 4, 4 ), myAlive( alive )
    {
        myAlive = true;
    }
    ~CDyingPixel() override { myAlive = false; }

private:
    // A reference to the test's flag, which must outlive this surface because the destructor
    // writes to it.
    bool& myAlive;
};

TEST( GfxWithoutFactory, ASurfaceGivenBackAfterItsFactoryWentIsDeleted )
{
    ASSERT_EQ( Gfx::myFactory, nullptr );
    testsupport::CSurfaceRecord record;
    bool alive = false;
    // The heap surface is handed over. With no factory, FreeImage deletes it, and alive turning
    // false proves that.
    Gfx::FreeImage( new CDyingPixel( record, alive ) );
    EXPECT_FALSE( alive ) << "deleted, not lost";

    bool screenAlive = false;
    CDyingPixel screen( record, screenAlive );
    // The screen lives on the stack. If FreeImage deleted it as the current myScreen, the stack
    // object would be deleted on the heap and destroyed a second time.
    Gfx::myScreen = &screen;
    Gfx::FreeImage( &screen );
    EXPECT_TRUE( screenAlive ) << "the screen belongs to the graphics task";
    // Puts the null surface back, so later tests find the screen as it was at start.
    Gfx::myScreen = IPixel::CreateNull();
    // Freeing the shared null surface, or nullptr, must leave the null surface usable.
    Gfx::FreeImage( IPixel::CreateNull() );
    Gfx::FreeImage( nullptr );
    EXPECT_TRUE( IPixel::CreateNull()->IsNull() );
}

// Every change to the null surface is ignored, and every call that would make a new surface
// returns the null surface itself. The surface can therefore be shared without being copied or
// freed.
TEST( PixelNull, ChangesNothingAndHandsOutItself )
{
    IPixel* null = IPixel::CreateNull();
    null->PutPixel( 1, 1, CColor<unsigned char>( 1, 2, 3, 4 ) );
    null->Clean( CRect<int>( 0, 0, 10, 10 ) );
    null->SetClipRect( CRect<int>( 1, 2, 3, 4 ) );
    // Any state code and payload is accepted and dropped.
    null->SetState( 0x81, ceng::CAnyContainer( CColor<unsigned char>( 255, 0, 0, 255 ) ) );
    null->SetState( 0x99, ceng::CAnyContainer( 5 ) );
    null->SetScale( 2.0f, 2.0f );
    null->Flip();
    null->AddRect( CRect<int>( 0, 0, 1, 1 ) );
    ExpectNullSurface( null, "after every change" );
    EXPECT_EQ( null->GetClipRect(), CRect<int>( 0, 0, 0, 0 ) );
    EXPECT_FALSE( null->IsClipRectSet() );
    EXPECT_EQ( null->Resize( 5, 5 ), null );
    EXPECT_EQ( null->Rotate( 90.0f ), null );
    EXPECT_EQ( null->SetAlpha( 10 ), null );
    EXPECT_EQ( null->Clone(), null );
    EXPECT_EQ( null->GetBrushBlittingInterface(), nullptr );
    EXPECT_FALSE( null->SaveTo( "null.png" ) );
    EXPECT_EQ( null->GetFilename(), "" );
    const ceng::CArray2D<CColor<unsigned char> > pixels = null->GetPixelData();
    EXPECT_EQ( pixels.GetWidth(), 0 );
    EXPECT_EQ( pixels.GetHeight(), 0 );
}

// A factory that hands out one marker surface and records what it was asked.
class CFakeFactory : public ceng::CGfxFactory
{
public:
    // The log belongs to the test and must outlive the factory, because the destructor writes
    // "deleted" into it.
    explicit CFakeFactory( std::vector<std::string>& calls ) : myCalls( calls ) {}
    ~CFakeFactory() override { myCalls.push_back( "deleted" ); }

    IPixel* NewImage( int w, int h, CColor<unsigned char> ) override
    {
        return Record( "NewImage " + std::to_string( w ) + "x" + std::to_string( h ) );
    }
    IPixel* NewBuffer( int w, int h ) override
    {
        return Record( "NewBuffer " + std::to_string( w ) + "x" + std::to_string( h ) );
    }
    IPixel* LoadImage( const std::string& file, CColor<unsigned char> key ) override
    {
        // Comparing the key lets the test see which colour key reached the factory.
        return Record( "LoadImage " + file + ( key == magenta ? " keyed" : "" ) );
    }
    IPixel* CopyImage( IPixel* ) override { return Record( "CopyImage" ); }
    ceng::CFont* LoadFont( const std::string& ) override { return nullptr; }
    void PreloadImage( const std::string& file ) override { Record( "PreloadImage " + file ); }
    void UnloadImage( const std::string& file ) override { Record( "UnloadImage " + file ); }
    void FreeImage( IPixel* ) override { Record( "FreeImage" ); }
    void FreeFont( ceng::CFont* ) override {}

    /// What the factory hands out: a marker address, never used as a surface.
    IPixel* Handed() { return reinterpret_cast<IPixel*>( this ); }

private:
    // Logs the call and returns the marker, so the test can compare addresses without any surface
    // existing.
    IPixel* Record( const std::string& call )
    {
        myCalls.push_back( call );
        return Handed();
    }
    std::vector<std::string>& myCalls;
};

// The expected log shows both the order of the forwarded calls and that the factory was deleted
// exactly once.
TEST( GfxWithFactory, ForwardsEveryRequestAndDeletesTheFactoryOnShutDown )
{
    std::vector<std::string> calls;
    CFakeFactory* factory = new CFakeFactory( calls );
    Gfx::SetFactory( factory );
    EXPECT_EQ( Gfx::NewImage( 4, 5, magenta ), factory->Handed() );
    EXPECT_EQ( Gfx::NewBuffer( 6, 7 ), factory->Handed() );
    EXPECT_EQ( Gfx::LoadImage( "data/a.png", ceng::types::global_color_key ), factory->Handed() );
    EXPECT_EQ( Gfx::CopyImage( nullptr ), factory->Handed() );
    Gfx::PreloadImage( "data/b.png" );
    Gfx::UnloadImage( "data/b.png" );
    // With a factory, even FreeImage(nullptr) is forwarded, which is why "FreeImage" is in the
    // log.
    Gfx::FreeImage( nullptr );
    Gfx::ShutDown();
    EXPECT_EQ( Gfx::myFactory, nullptr );
    // A second ShutDown finds no factory, so "deleted" is not logged twice.
    Gfx::ShutDown();
    const std::vector<std::string> expected = { "NewImage 4x5",  "NewBuffer 6x7",        "LoadImage data/a.png keyed",
                                                "CopyImage",     "PreloadImage data/b.png", "UnloadImage data/b.png",
                                                "FreeImage",     "deleted" };
    EXPECT_EQ( calls, expected );
    ExpectNullSurface( Gfx::LoadImage( "data/a.png", magenta ), "after shutting down" );
}

// The factory lives on the stack. After SetFactory(nullptr), ShutDown must not delete it: the log
// stays empty, and the factory is destroyed only once, at the end of this scope.
TEST( GfxWithFactory, SettingNullUninstallsWithoutDeleting )
{
    std::vector<std::string> calls;
    CFakeFactory factory( calls );
    Gfx::SetFactory( &factory );
    Gfx::SetFactory( nullptr );
    Gfx::ShutDown();
    EXPECT_TRUE( calls.empty() );
    ExpectNullSurface( Gfx::NewBuffer( 1, 1 ), "after uninstalling" );
}

// GetCamera fills myCamera with the null camera the first time. Later calls return that same
// object.
TEST( GfxCamera, NullCameraIsPutInPlaceOnceAndIsTheIdentity )
{
    ASSERT_EQ( Gfx::myCamera, nullptr );
    ceng::ICamera* camera = Gfx::GetCamera();
    ASSERT_NE( camera, nullptr );
    EXPECT_EQ( Gfx::GetCamera(), camera );
    EXPECT_EQ( Gfx::myCamera, camera );
    EXPECT_EQ( camera, ceng::ICamera::CreateNull() );
    EXPECT_TRUE( camera->IsNull() );

    // The null camera is the identity: the rectangle and the angle come back unchanged.
    const ceng::CTransformedRect moved = camera->Transform( ceng::CRect<float>( 1.5f, 2, 30, 40 ), 0.25f );
    EXPECT_EQ( moved.rect, ceng::CRect<float>( 1.5f, 2, 30, 40 ) );
    EXPECT_EQ( moved.angle, 0.25f );
    EXPECT_EQ( camera->ConvertMousePosition( CPoint<int>( 10, 20 ) ), CPoint<int>( 10, 20 ) );
    EXPECT_EQ( camera->ConvertMousePosition( CPoint<int>( 0, 0 ) ), CPoint<int>( 0, 0 ) );
    // Truncation toward zero moves negative points one pixel toward the origin.
    EXPECT_EQ( camera->ConvertMousePosition( CPoint<int>( -3, -1 ) ), CPoint<int>( -2, 0 ) );
}

// Installs a doubling camera to check that GetCamera returns an installed camera rather than the
// null one.
TEST( GfxCamera, MousePositionIsTheCentreOfTheTransformedPixel )
{
    testsupport::CDoublingCamera zoom;
    // The pixel square (9.5, 19.5, 1, 1) becomes (19, 39, 2, 2), whose centre is (20, 40).
    EXPECT_EQ( zoom.ConvertMousePosition( CPoint<int>( 10, 20 ) ), CPoint<int>( 20, 40 ) );
    Gfx::myCamera = &zoom;
    EXPECT_EQ( Gfx::GetCamera(), &zoom );
    // Cleared again, so a later test that asserts myCamera is null still finds it null.
    Gfx::myCamera = nullptr;
}

} // namespace
