#ifndef QUILLO_TESTS_QUILLO_FULL_BACKGROUND_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_BACKGROUND_FIXTURE_H

// Backgrounds on ink surfaces: a picture file "data/gfx/hill.png" (48 x 32), strokes in the test
// brush, a fake clock, and the animation updater and cooperative threads (fades, sprites
// kept for their fades, slow drawers) driven by hand and drained at the end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/tasks/fakethread.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/drawing/cslowdrawer.h"
#include "quillo_full/drawing_fixture.h"
#include "support/fake_clock.h"

namespace backgroundtest {

/// The picture every background test shows.
const char* const picture = "data/gfx/hill.png";

/// The cooperative threads alive (slow drawers and the like).
inline int LiveThreads()
{
    return ceng::CFakeThread::myAutoListPointerList ? static_cast<int>( ceng::CFakeThread::myAutoListPointerList->size() )
                                                    : 0;
}

class BackgroundFixture : public ::testing::Test
{
protected:
    BackgroundFixture()
    {
        bed.factory.AddImage( picture, 48, 32, testsupport::CMemorySurface::Color( 10, 200, 10, 255 ) );
        ceng::CAnimationUpdator::GetSingletonPtr()->Update( clock.Now() );
    }

    ~BackgroundFixture() override
    {
        // Slow drawers, fades and the sprites kept for them go while the surfaces exist.
        for( quillo::CSlowDrawer* drawer : std::vector<quillo::CSlowDrawer*>( quillo::CSlowDrawer::mySlowDrawers ) )
            drawer->Stop();
        clock.Advance( 5000 );
        ceng::CAnimationUpdator::GetSingletonPtr()->Update( clock.Now() );
        for( int pass = 0; pass < 3; ++pass )
            ceng::CFakeThread::RunThreads( 0 );
        quillo::SetSlowDrawing( false, 1000 );
    }

    /// A "BackgroundDrawingData" element of one stroke from (90, 100) to (180, 100) in the
    /// test brush (whole file units, which is how points are read back), or of no stroke.
    std::string Drawings( bool withStroke = true ) const
    {
        quillo::CQuilloDrawingDataCollection collection;
        if( withStroke )
        {
            auto* stroke = new quillo::CQuilloDrawingData(
                { ceng::math::CVector2<float>( 90.0f, 100.0f ), ceng::math::CVector2<float>( 180.0f, 100.0f ) },
                ceng::CColor<unsigned char>( 5, 5, 5, 255 ), ceng::CPoint<int>( 135, 100 ) );
            stroke->myBrushFile = bed.brushFile;
            collection.AddDrawing( stroke );
        }
        std::string text;
        ceng::XmlSaveToMemory( collection, text, "BackgroundDrawingData" );
        return text;
    }

    /// An element: root (or "BackgroundElement") with id, type (none: no attribute), the
    /// drawings given and the picture file.
    std::string Element( const std::string& root, const std::string& id, const char* type, const std::string& drawings,
                         const std::string& file = picture ) const
    {
        std::string attributes = " id=\"" + id + "\"";
        if( type )
            attributes += std::string( " type=\"" ) + type + "\"";
        return "<" + root + attributes + ">" + drawings + "<BackgroundFile>" + file + "</BackgroundFile></" + root + ">";
    }

    /// Runs the fades at the clock's time after moving it on by ms.
    void Animate( unsigned int ms )
    {
        clock.Advance( ms );
        ceng::CAnimationUpdator::GetSingletonPtr()->Update( clock.Now() );
    }

    static int Fades() { return ceng::CAnimationUpdator::GetSingletonPtr()->GetExternalCount(); }

    testsupport::CDrawingBed bed;
    testsupport::CFakeClock clock{ 1000 };
};

} // namespace backgroundtest

#endif
