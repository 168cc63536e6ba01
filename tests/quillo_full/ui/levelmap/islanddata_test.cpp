/*
 * Checks the level map's island data: how an island number becomes its drawing file name, and how
 * the island list and the island-camera table are read from bundle files through one
 * CXmlResourceManager. Each test writes its XML with the map-folders fixture, then loads it into a
 * fresh object by file name and root tag and inspects the fields. Reading keeps entries in file
 * order and gives absent attributes their defaults. It stops at quillo::max_map_islands entries
 * and logs one warning that carries the file's full count.
 */
#include "quillo_full/ui/levelmap/islanddata.h"

#include <gtest/gtest.h>

#include "quillo_full/drawing/cxmlresourcemanager.h"
#include "quillo_full/ui/levelmap/map_fixture.h"

namespace {

TEST( IslandData, DrawingFileNamesPutAZeroBeforeTheIslandNumber )
{
    EXPECT_EQ( quillo::GetDrawingFilenameForIsland( 0 ), "data/map/island00_drawing.xml" );
    EXPECT_EQ( quillo::GetDrawingFilenameForIsland( 3 ), "data/map/island03_drawing.xml" );
    // The zero is prefixed, not used as padding, so island 12 gets three digits: "012".
    EXPECT_EQ( quillo::GetDrawingFilenameForIsland( 12 ), "data/map/island012_drawing.xml" );
}

TEST( IslandData, IslandsAndCamerasAreReadThroughTheCacheInFileOrder )
{
    testsupport::CMapFolders folders;
    folders.WriteBundle( quillo::island_data_file,
                         "<IslandData>\n"
                         "<IslandEntry island_id=\"2\" star_amount=\"9\" >\n<ImageFile>\ndata/gfx/ui/b.xml\n</ImageFile>\n"
                         "<GfxPosition x=\"5\" y=\"6\" >\n</GfxPosition>\n</IslandEntry>\n"
                         "<Camera island_id=\"7\" >\n</Camera>\n"
                         "<IslandEntry island_id=\"1\" >\n</IslandEntry>\n"
                         "</IslandData>\n" );
    folders.WriteBundle( quillo::islands_and_cameras_file,
                         "<IslandsAndCameras>\n"
                         "<IslandCameraData camera_filename=\"data/map/sea.xml\" island_id=\"0\" >\n</IslandCameraData>\n"
                         "<IslandCameraData camera_filename=\"data/map/one.xml\" island_id=\"1\" >\n</IslandCameraData>\n"
                         "<IslandCameraData camera_filename=\"data/map/two.xml\" island_id=\"1\" >\n</IslandCameraData>\n"
                         "</IslandsAndCameras>\n" );
    quillo::CXmlResourceManager cache;
    quillo::CIslandList list;
    cache.XmlLoadFromFile( list, quillo::island_data_file, quillo::island_data_root );
    // Only IslandEntry elements become islands; the Camera element between them is skipped,
    // leaving 2.
    ASSERT_EQ( list.islands.size(), 2u );
    EXPECT_EQ( list.islands[ 0 ].island_id, 2 );
    EXPECT_EQ( list.islands[ 0 ].star_amount, 9 );
    EXPECT_EQ( list.islands[ 0 ].ImageFile, "data/gfx/ui/b.xml" );
    EXPECT_EQ( list.islands[ 0 ].GfxPosition, ceng::CPoint<int>( 5, 6 ) );
    EXPECT_EQ( list.islands[ 1 ].island_id, 1 );
    // The second entry sets no star_amount attribute, so it reads as 0.
    EXPECT_EQ( list.islands[ 1 ].star_amount, 0 );

    quillo::CIslandCameraTable cameras;
    cache.XmlLoadFromFile( cameras, quillo::islands_and_cameras_file, quillo::islands_and_cameras_root );
    EXPECT_EQ( cameras.GetCameraFilenameForIsland( 0 ), "data/map/sea.xml" );
    EXPECT_EQ( cameras.GetCameraFilenameForIsland( 1 ), "data/map/one.xml" ) << "the first row of an island stays";
    // Island 4 has no row, so the lookup returns an empty name rather than failing.
    EXPECT_EQ( cameras.GetCameraFilenameForIsland( 4 ), "" );

    // Missing files give no islands and no cameras.
    quillo::CIslandList none;
    cache.XmlLoadFromFile( none, "data/map/none.xml", quillo::island_data_root );
    EXPECT_TRUE( none.islands.empty() );
}

TEST( IslandData, IslandsAndCamerasStopAtTheirBoundWithOneWarning )
{
    // A player's copy of either file once held 10,000 entries and took gigabytes.
    testsupport::CMapFolders folders;
    std::string islands = "<IslandData>\n";
    std::string cameras = "<IslandsAndCameras>\n";
    // 10,000 entries, a hundred times the bound, so the count in the warning differs clearly from
    // the number kept.
    for( int i = 0; i < 10000; ++i )
    {
        islands += "<IslandEntry island_id=\"" + std::to_string( i ) + "\" >\n</IslandEntry>\n";
        cameras += "<IslandCameraData camera_filename=\"c.xml\" island_id=\"" + std::to_string( i ) + "\" >\n</IslandCameraData>\n";
    }
    folders.WriteBundle( quillo::island_data_file, islands + "</IslandData>\n" );
    folders.WriteBundle( quillo::islands_and_cameras_file, cameras + "</IslandsAndCameras>\n" );
    quillo::CXmlResourceManager cache;
    quillo::CIslandList list;
    cache.XmlLoadFromFile( list, quillo::island_data_file, quillo::island_data_root );
    ASSERT_EQ( list.islands.size(), static_cast<size_t>( quillo::max_map_islands ) );
    // With the bound of 100 the entries kept are ids 0 to 99, so the last one is 99.
    EXPECT_EQ( list.islands.back().island_id, quillo::max_map_islands - 1 ) << "the first ones, in file order";
    EXPECT_TRUE( folders.log.Contains( "data/map/island_data.xml: 10000 \"IslandEntry\" entries, more than the 100 read" ) );

    quillo::CIslandCameraTable table;
    cache.XmlLoadFromFile( table, quillo::islands_and_cameras_file, quillo::islands_and_cameras_root );
    EXPECT_EQ( table.cameras.size(), static_cast<size_t>( quillo::max_map_islands ) );
    // Island 100's row lies past the bound and was never read, so it has no camera.
    EXPECT_EQ( table.GetCameraFilenameForIsland( quillo::max_map_islands ), "" );
    // The camera file's warning is matched only by its count and tag name.
    EXPECT_TRUE( folders.log.Contains( "10000 \"IslandCameraData\" entries" ) );
}

} // namespace
