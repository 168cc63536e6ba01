// The game's own level map, as the bundle holds it, read with the map's readers: every level
// of the list has its node, the path finder leads the ball from level to level in playing
// order, the islands open by rising star counts the levels can pay, and each island's camera
// shows all of its nodes wherever it looks and centres each of them near the middle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/ui/levelmap/ccolorcollection.h"
#include "quillo_full/ui/levelmap/cmousemovecamera.h"
#include "quillo_full/ui/levelmap/islanddata.h"
#include "quillo_full/ui/levelmap/levelmapdata.h"
#include "quillo_full/ui/levelmap/pathfinder.h"
#include "quillo_full/utils/levelxml.h"

namespace {

using quillo::LevelMapEntity;
typedef ceng::math::CVector2<float> Vec;

constexpr int levels_per_island = 10;
// Half a node button, in map units.
constexpr float button_half = 29.0f;

// The level files of the game's list, in playing order, with their star counts.
struct CLevel
{
    std::string file;
    int stars = 0;
};

std::vector<CLevel> GameLevels()
{
    std::vector<CLevel> levels;
    const std::unique_ptr<ceng::CXmlNode> list = ceng::XmlLoadTree( "data/level_list.xml" );
    for( ceng::CXmlNode* record : quillo::ChildrenNamed( list.get(), "Level" ) )
    {
        CLevel level;
        level.file = ceng::CAnyContainerCast<std::string>( record->GetAttributeValue( "filename" ) );
        const std::unique_ptr<ceng::CXmlNode> tree = ceng::XmlLoadTree( level.file );
        for( ceng::CXmlNode* stars : quillo::ChildrenNamed( tree.get(), "Collectables" ) )
            level.stars += static_cast<int>( quillo::ChildrenNamed( stars, "Collectable" ).size() );
        levels.push_back( level );
    }
    return levels;
}

class MapContent : public ::testing::Test
{
protected:
    MapContent()
    {
        ceng::XmlLoadFromFile( map, quillo::map_data_file, quillo::map_data_root );
        ceng::XmlLoadFromFile( islands, quillo::island_data_file, quillo::island_data_root );
        ceng::XmlLoadFromFile( cameras, quillo::islands_and_cameras_file, quillo::islands_and_cameras_root );
        levels = GameLevels();
        for( const LevelMapEntity& node : map.nodes )
            if( node.type == LevelMapEntity::type_level )
                nodeOf[ node.LevelFilename ] = node.id;
    }
    ~MapContent() override
    {
        quillo::CCamera* camera = quillo::CCamera::GetSingletonPtr();
        camera->SetTransformScale( 1.0f );
        camera->SetTransformOffset( Vec( 240.0f, 160.0f ) );
    }

    int Island( size_t level ) const { return static_cast<int>( level ) / levels_per_island + 1; }

    // The island's landing: the last landing node on it, as the map puts the ball there.
    int Landing( int island ) const
    {
        int landing = -1;
        for( const LevelMapEntity& node : map.nodes )
            if( node.type == LevelMapEntity::type_landing && node.island_id == island )
                landing = node.id;
        return landing;
    }

    // The nodes as the map reads them after the first `completed` levels of the list.
    std::vector<LevelMapEntity> After( size_t completed ) const
    {
        std::vector<LevelMapEntity> nodes = map.nodes;
        for( LevelMapEntity& node : nodes )
        {
            node.completed = node.type == LevelMapEntity::type_landing || node.type == LevelMapEntity::type_sea;
            for( size_t i = 0; i < completed; ++i )
                node.completed = node.completed || node.LevelFilename == levels[ i ].file;
        }
        return nodes;
    }

    // True when a tap on target moves (or enters, on the ball's own node) from the ball's node.
    bool Reaches( const std::vector<LevelMapEntity>& nodes, int ball, int target ) const
    {
        if( ball == target )
            return true;
        const std::vector<int> path = quillo::PathFinder( nodes, map.edges ).FindPath( ball, target );
        return !path.empty() && path.back() == target;
    }

    quillo::CLevelMapData map;
    quillo::CIslandList islands;
    quillo::CIslandCameraTable cameras;
    std::vector<CLevel> levels;
    std::map<std::string, int> nodeOf;
};

TEST_F( MapContent, EveryLevelHasOneNodeOnItsIsland )
{
    ASSERT_EQ( levels.size(), 50u );
    ASSERT_EQ( nodeOf.size(), levels.size() ) << "one level node a level, no two for one";
    for( size_t i = 0; i < levels.size(); ++i )
    {
        ASSERT_EQ( nodeOf.count( levels[ i ].file ), 1u ) << levels[ i ].file;
        const LevelMapEntity& node = map.nodes[ static_cast<size_t>( nodeOf[ levels[ i ].file ] ) ];
        EXPECT_EQ( node.island_id, Island( i ) ) << levels[ i ].file;
        EXPECT_EQ( node.StarAmount, levels[ i ].stars ) << levels[ i ].file;
    }
    for( int island = 1; island <= 5; ++island )
        EXPECT_GE( Landing( island ), 0 ) << "island " << island << " has a landing";
    std::vector<LevelMapEntity> fixed = map.nodes;
    quillo::FixTheLevelIslands( fixed, map.edges );
    for( size_t i = 0; i < fixed.size(); ++i )
        EXPECT_EQ( fixed[ i ].island_id, map.nodes[ i ].island_id ) << "node " << i << " already has its island";
    for( const quillo::LevelMapConnections& edge : map.edges )
    {
        ASSERT_LT( static_cast<size_t>( edge.id_first ), map.nodes.size() );
        ASSERT_LT( static_cast<size_t>( edge.id_second ), map.nodes.size() );
        EXPECT_EQ( map.nodes[ static_cast<size_t>( edge.id_first ) ].island_id,
                   map.nodes[ static_cast<size_t>( edge.id_second ) ].island_id )
            << "a path stays on its island";
    }
}

// The ball goes from each level to the next, as the player finishes them in order, and never
// to a level two steps ahead; on a new island it starts from the landing.
TEST_F( MapContent, ThePathFinderLeadsThroughEveryLevelInOrder )
{
    ASSERT_EQ( levels.size(), 50u );
    for( size_t n = 0; n < levels.size(); ++n )
    {
        const std::vector<LevelMapEntity> nodes = After( n );
        const int target = nodeOf[ levels[ n ].file ];
        const bool firstOfIsland = n % levels_per_island == 0;
        const int ball = n == 0 ? target : firstOfIsland ? Landing( Island( n ) ) : nodeOf[ levels[ n - 1 ].file ];
        EXPECT_TRUE( Reaches( nodes, ball, target ) ) << "to " << levels[ n ].file;
        if( Island( n ) > 1 )
        {
            EXPECT_TRUE( Reaches( nodes, Landing( Island( n ) ), target ) ) << "from the landing to " << levels[ n ].file;
        }
        if( n + 1 < levels.size() && !( ( n + 1 ) % levels_per_island == 0 ) )
        {
            EXPECT_FALSE( Reaches( nodes, ball, nodeOf[ levels[ n + 1 ].file ] ) )
                << levels[ n + 1 ].file << " waits for " << levels[ n ].file;
        }
    }
}

// Island k opens at a star count the levels of the islands before it can pay, and each one
// asks for more than the one before.
TEST_F( MapContent, IslandsOpenByRisingStarCountsTheLevelsPay )
{
    ASSERT_EQ( islands.islands.size(), 5u );
    int total = 0;
    for( const CLevel& level : levels )
        total += level.stars;
    EXPECT_EQ( total, 64 );
    EXPECT_EQ( islands.islands[ 0 ].star_amount, 0 ) << "the first island is open from the start";
    for( size_t k = 0; k < islands.islands.size(); ++k )
    {
        const quillo::IslandData& island = islands.islands[ k ];
        EXPECT_EQ( island.island_id, static_cast<int>( k ) + 1 );
        if( k > 0 )
        {
            EXPECT_GT( island.star_amount, islands.islands[ k - 1 ].star_amount ) << "island " << k + 1;
        }
        int before = 0;
        for( size_t i = 0; i < k * levels_per_island; ++i )
            before += levels[ i ].stars;
        EXPECT_LE( island.star_amount, before ) << "island " << k + 1 << " opens with the stars of the islands before";
        EXPECT_TRUE( island.GfxPosition.x > 0 && island.GfxPosition.x < 480 && island.GfxPosition.y > 0 &&
                     island.GfxPosition.y < 320 )
            << "island " << k + 1 << " lies on the sea map";
    }
}

// Each island's camera file, at the island's view and centred on any of its nodes, shows the
// node's whole button on the 480 x 320 screen.
TEST_F( MapContent, EachIslandCameraShowsAllItsNodesWholeWhereverItLooksAndCentresEachNearTheMiddle )
{
    // The top of the screen holds the map's star count (screen pixels).
    const int star_count_bottom = 36;
    quillo::CCamera* view = quillo::CCamera::GetSingletonPtr();
    for( int island = 0; island <= 5; ++island )
    {
        const std::string file = cameras.GetCameraFilenameForIsland( island );
        ASSERT_FALSE( file.empty() ) << "island " << island;
        quillo::CMouseMoveCamera camera;
        camera.LoadFromFile( file );
        const float zoom = camera.GetCameraScale();
        ASSERT_GT( zoom, 0.0f ) << file;
        view->SetTransformScale( zoom );
        const Vec low = camera.GetCameraRectLow();
        const Vec high = camera.GetCameraRectHigh();
        for( const LevelMapEntity& node : map.nodes )
        {
            if( node.island_id != island )
                continue;
            const Vec p( static_cast<float>( node.GfxPosition.x ), static_cast<float>( node.GfxPosition.y ) );
            // Wherever the view may scroll (its offsets' corners hold the extremes), the node's
            // button lies whole on the screen, below the star count.
            for( const Vec& offset : { low, high, Vec( low.x, high.y ), Vec( high.x, low.y ) } )
            {
                view->SetTransformOffset( offset );
                const Vec left = view->ConvertMousePosition( ceng::CPoint<int>( 0, island > 0 ? star_count_bottom : 0 ) );
                const Vec right = view->ConvertMousePosition( ceng::CPoint<int>( 480, 320 ) );
                EXPECT_TRUE( p.x - button_half >= left.x && p.x + button_half <= right.x && p.y - button_half >= left.y &&
                             p.y + button_half <= right.y )
                    << "node " << node.id << " at (" << p.x << ", " << p.y << ") on island " << island << ", offset ("
                    << offset.x << ", " << offset.y << ")";
            }
            // Centred on, the node lies near the middle of the screen.
            view->SetTransformOffset( camera.CenterCameraTo( p ) );
            const Vec middle = view->ConvertMousePosition( ceng::CPoint<int>( 240, 160 ) );
            EXPECT_LE( std::abs( p.x - middle.x ) * zoom, 96.0f ) << "node " << node.id << " on island " << island;
            EXPECT_LE( std::abs( p.y - middle.y ) * zoom, 64.0f ) << "node " << node.id << " on island " << island;
        }
    }
}

// The islands' sketches, the sea's and the palette read back as the map reads them; a sketch,
// shown at its own size as the island's button on the sea map, fits there.
TEST_F( MapContent, DrawingsAndPaletteRead )
{
    for( int island = 1; island <= 5; ++island )
    {
        quillo::CQuilloDrawingDataCollection sketch;
        ceng::XmlLoadFromFile( sketch, quillo::GetDrawingFilenameForIsland( island ), "DrawingData" );
        ASSERT_FALSE( sketch.IsEmpty() ) << "island " << island;
        sketch.FindRect();
        EXPECT_LT( sketch.myRectMaxX - sketch.myRectMinX, 140.0f ) << "island " << island;
        EXPECT_LT( sketch.myRectMaxY - sketch.myRectMinY, 100.0f ) << "island " << island;
    }
    quillo::CQuilloDrawingDataCollection sea;
    ceng::XmlLoadFromFile( sea, quillo::sea_drawing_file, "DrawingData" );
    EXPECT_FALSE( sea.IsEmpty() );
    quillo::CColorCollection palette;
    ceng::XmlLoadFromFile( palette, quillo::map_colors_file, quillo::map_colors_root );
    EXPECT_GE( palette.myColors.size(), 4u );
    EXPECT_LT( static_cast<size_t>( palette.myCurrent ), palette.myColors.size() );
}

} // namespace
