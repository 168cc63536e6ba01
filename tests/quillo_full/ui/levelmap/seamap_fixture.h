/*
 * A gtest fixture that writes island data, island drawings, sprite files and camera files into the
 * test's bundle folders. It deletes the level-list and global-options singletons both when it is
 * built and when it is torn down, so no test sees another test's state. Tests call Islands and
 * Cameras to write their files, and Stars to mark stars collected on the level-list singleton.
 * Caches hands out a drawing resource manager that is created on first use and released before the
 * singletons are deleted.
 */
#ifndef QUILLO_TESTS_QUILLO_FULL_LEVELMAP_SEAMAP_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_LEVELMAP_SEAMAP_FIXTURE_H

// A sea map of its own: islands 1, 2, ... at (200, 300), (400, 300), ... in a bundle of the
// test's own, each drawn as a 60 x 40 box, a 40 x 40 lock picture, a text sprite for the
// thresholds, camera files, and stars collected on demand; fake graphics and a fake clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/drawing/cquillodrawingresourcemanager.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/levelmap/islanddata.h"
#include "quillo_full/ui/levelmap/map_fixture.h"
#include "quillo_full/ui/levelmap/sprite_fixture.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/fake_clock.h"

namespace testsupport {

class SeaMapFixture : public ::testing::Test
{
protected:
    SeaMapFixture()
    {
        // Clears any level list or options a previous test may have left behind.
        Reset();
        // Registers the 40 x 40 grey image under the path that the locked-icon sprite file names
        // as its image.
        bed.factory.AddImage( "data/lock.png", 40, 40, CMemorySurface::Color( 200, 200, 200, 255 ) );
        folders.WriteBundle( "data/gfx/ui/map_icon_locked.xml",
                             "<Sprite type=\"sprite_base\">\n<ImageFilename>\ndata/lock.png\n</ImageFilename>\n"
                             "<ImageRect x=\"0\" y=\"0\" w=\"40\" h=\"40\" >\n</ImageRect>\n</Sprite>\n" );
        folders.WriteBundle( "data/gfx/ui/map_icon_text.xml",
                             "<Sprite type=\"sprite_text\">\n<FontFile>\nnothing\n</FontFile>\n</Sprite>\n" );
    }
    ~SeaMapFixture() override
    {
        // The resource manager is released first, while the singletons are still in place, and
        // only then are the singletons deleted.
        caches.reset();
        Reset();
    }

    static void Reset()
    {
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
    }

    // Returns a reference into the options singleton, so it must not be held across Reset, which
    // deletes that singleton.
    static quillo::options::COptionsDebug& Debug() { return *quillo::CGlobalOptions::GetSingletonPtr()->debug; }

    /// Islands 1, 2, ... with these thresholds, each with its drawing.
    void Islands( const std::vector<int>& thresholds )
    {
        // Index i becomes island i + 1. For example, thresholds { 5, 12 } give island 1 needing 5
        // stars centred at x 200 and island 2 needing 12 stars at x 400, both at y 300, each with
        // the same box drawing under its own drawing file name.
        std::string text = "<IslandData>\n";
        for( size_t i = 0; i < thresholds.size(); ++i )
        {
            const int island = static_cast<int>( i ) + 1;
            text += ceng::FormatString( "<IslandEntry island_id=\"%d\" star_amount=\"%d\" >\n", island, thresholds[ i ] ) +
                    "<ImageFile>\n/island.png\n</ImageFile>\n" +
                    ceng::FormatString( "<GfxPosition x=\"%d\" y=\"300\" >\n</GfxPosition>\n", Centre( island ) ) +
                    "</IslandEntry>\n";
            folders.WriteBundle( quillo::GetDrawingFilenameForIsland( island ), BoxDrawing() );
        }
        // The island data file is written once, after every entry is in place, with its closing
        // tag added.
        folders.WriteBundle( quillo::island_data_file, text + "</IslandData>\n" );
    }

    /// The x of island's centre.
    static int Centre( int island ) { return 200 * island; }

    /// The camera files: island n shows a view zoomed by zooms[ n ] (island 0 the sea).
    void Cameras( const std::vector<float>& zooms )
    {
        std::string table = "<IslandsAndCameras>\n";
        for( size_t i = 0; i < zooms.size(); ++i )
        {
            // Index i is the island id, with 0 standing for the sea. For example, zooms { 1, 2 }
            // write camera0.xml with scale 1 and x from 0 to 200, and camera1.xml with scale 2 and
            // x from 100 to 300; y runs from 0 to 100 for every island.
            const std::string file = ceng::FormatString( "data/map/camera%d.xml", static_cast<int>( i ) );
            table += ceng::FormatString( "<IslandCameraData camera_filename=\"%s\" island_id=\"%d\" >\n",
                                         file.c_str(), static_cast<int>( i ) ) +
                     "</IslandCameraData>\n";
            folders.WriteBundle( file, ceng::FormatString( "<MouseMoveCamera>\n<CameraScale>\n%g\n</CameraScale>\n"
                                                           "<CameraRectLow x=\"%d\" y=\"0\" >\n</CameraRectLow>\n"
                                                           "<CameraRectHigh x=\"%d\" y=\"100\" >\n</CameraRectHigh>\n"
                                                           "</MouseMoveCamera>\n",
                                                           static_cast<double>( zooms[ i ] ), 100 * static_cast<int>( i ),
                                                           100 * static_cast<int>( i ) + 200 ) );
        }
        // The table that links each island id to its camera file is written after all the camera
        // files.
        folders.WriteBundle( quillo::islands_and_cameras_file, table + "</IslandsAndCameras>\n" );
    }

    /// The player has collected count stars.
    static void Stars( int count )
    {
        // Marks stars 0 to count - 1 of one level file as collected; a count of zero or less marks
        // none.
        quillo::CQuilloLevelList* list = ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr();
        for( int star = 0; star < count; ++star )
            list->stars.SetCollected( "data/levels/a.xml", star );
    }

    quillo::CQuilloDrawingResourceManager& Caches()
    {
        // Created only on the first call; later calls return the same manager until the destructor
        // releases it.
        if( !caches )
            caches.reset( new quillo::CQuilloDrawingResourceManager );
        return *caches;
    }

    /// A 60 x 40 box outline around (0, 0), as a drawing file.
    static std::string BoxDrawing()
    {
        typedef ceng::math::CVector2<float> Vec;
        quillo::CQuilloDrawingDataCollection collection;
        // The corners (10, 10) to (70, 50) make the 60 x 40 box, and the first corner is repeated
        // to close the outline; (40, 30) is the middle of those corners.
        collection.AddDrawing( new quillo::CQuilloDrawingData(
            { Vec( 10.0f, 10.0f ), Vec( 70.0f, 10.0f ), Vec( 70.0f, 50.0f ), Vec( 10.0f, 50.0f ), Vec( 10.0f, 10.0f ) },
            ceng::CColor<unsigned char>( 0, 0, 0, 255 ), ceng::CPoint<int>( 40, 30 ) ) );
        std::string text;
        // Serialises the collection into text with DrawingData as its root, in the form the island
        // drawing files are read back from.
        ceng::XmlSaveToMemory( collection, text, "DrawingData" );
        return text;
    }

    CMapFolders folders;
    CSpriteBed bed;
    // The fake clock starts at 1000 rather than zero.
    CFakeClock clock{ 1000 };
    std::unique_ptr<quillo::CQuilloDrawingResourceManager> caches;
};

} // namespace testsupport

#endif
