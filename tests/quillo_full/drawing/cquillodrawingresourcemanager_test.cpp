/*
 * Tests the drawing cache: loads share one collection per path regardless of letter case, edits
 * stay in that cached collection, and saves reach disk only on FlushSavedFiles or the manager's
 * destructor. Each test then opens a fresh manager on the same path to check what was written, so
 * the order is save, flush, then reload.
 */
#include "quillo_full/drawing/cquillodrawingresourcemanager.h"

#include <gtest/gtest.h>

#include "quillo_full/ui/levelmap/map_fixture.h"
#include "support/memory_surface.h"

namespace {

using quillo::CQuilloDrawingDataCollection;
using quillo::CQuilloDrawingResourceManager;
using testsupport::CMapFolders;
typedef ceng::math::CVector2<float> Vec;

// A drawing of one stroke from (10, 20) to (30, 40).
quillo::CQuilloDrawingData* Stroke()
{
    // The color's blue channel is 3, which the first test reads back after a round trip through
    // disk.
    return new quillo::CQuilloDrawingData( { Vec( 10.0f, 20.0f ), Vec( 30.0f, 40.0f ) },
                                           ceng::CColor<unsigned char>( 1, 2, 3, 255 ), ceng::CPoint<int>( 20, 30 ) );
}

class DrawingResourceManager : public ::testing::Test
{
protected:
    CMapFolders folders;
    testsupport::CFakeGfxFactory graphics;
};

TEST_F( DrawingResourceManager, AMissingDrawingLoadsEmptyAndIsCreatedByTheFlush )
{
    CQuilloDrawingResourceManager cache;
    ceng::CSmartPtr<CQuilloDrawingDataCollection> drawing = cache.LoadDrawing( "data/map/Island01_drawing.xml" );
    ASSERT_NE( drawing.Get(), nullptr );
    EXPECT_TRUE( drawing->IsEmpty() );
    // A differently cased path returns the same pointer, so cache lookups ignore case.
    EXPECT_EQ( cache.LoadDrawing( "data/map/island01_drawing.xml" ).Get(), drawing.Get() );

    // Edited in place, then saved twice: one write.
    drawing->AddDrawing( Stroke() );
    cache.SaveDrawing( drawing.Get(), "data/map/island01_drawing.xml" );
    // A null collection with an upper-cased path marks the same cached entry again instead of
    // queuing a second file.
    cache.SaveDrawing( nullptr, "DATA/map/island01_drawing.xml" );
    cache.FlushSavedFiles();
    EXPECT_EQ( CMapFolders::Written().size(), 1u );
    // The second flush writes nothing, because the first one consumed the pending save.
    cache.FlushSavedFiles();
    EXPECT_EQ( CMapFolders::Written().size(), 1u );

    CQuilloDrawingResourceManager next;
    ceng::CSmartPtr<CQuilloDrawingDataCollection> back = next.LoadDrawing( "data/map/island01_drawing.xml" );
    ASSERT_EQ( back->myDrawings.size(), 1u );
    EXPECT_EQ( back->myDrawings[ 0 ]->myColor.b, 3 );
}

TEST_F( DrawingResourceManager, ASavedCollectionOfItsOwnReplacesTheCachedOne )
{
    {
        CQuilloDrawingResourceManager cache;
        cache.LoadDrawing( "data/map/sea_drawing.xml" );
        CQuilloDrawingDataCollection* own = new CQuilloDrawingDataCollection;
        own->AddDrawing( Stroke() );
        cache.SaveDrawing( own, "data/map/sea_drawing.xml" );
        // After saving its own collection, the cache hands out that object instead of the one
        // loaded earlier.
        EXPECT_EQ( cache.LoadDrawing( "data/map/sea_drawing.xml" ).Get(), own );
    } // flushed and freed by the destructor
    CQuilloDrawingResourceManager next;
    EXPECT_EQ( next.LoadDrawing( "data/map/sea_drawing.xml" )->myDrawings.size(), 1u );
}

TEST_F( DrawingResourceManager, ClearDropsUnsavedEditsAndReadsAgain )
{
    folders.WriteSaved( "data/map/island02_drawing.xml", "<DrawingData>\n</DrawingData>\n" );
    CQuilloDrawingResourceManager cache;
    cache.LoadDrawing( "data/map/island02_drawing.xml" )->AddDrawing( Stroke() );
    cache.SaveDrawing( nullptr, "data/map/island02_drawing.xml" );
    // Clear drops the pending save and the edited collection, so the flush writes nothing and the
    // next load rereads the empty file.
    cache.Clear();
    cache.FlushSavedFiles();
    EXPECT_TRUE( CMapFolders::Written().empty() );
    EXPECT_TRUE( cache.LoadDrawing( "data/map/island02_drawing.xml" )->IsEmpty() );
}

} // namespace
