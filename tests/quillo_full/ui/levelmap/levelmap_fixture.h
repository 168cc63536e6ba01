#ifndef QUILLO_TESTS_QUILLO_FULL_LEVELMAP_LEVELMAP_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_LEVELMAP_LEVELMAP_FIXTURE_H

// A level map of the test's own on top of the sea-map fixture: levels "data/levels/l<i>.xml"
// in the level list, node i at (200 + 150 i, 300) on island 1 unless told otherwise, the
// node-button sprites as 58 x 58 pictures, and a recording level callback.

#include <string>
#include <utility>
#include <vector>

#include "ceng/utils/string/string_utils.h"
#include "quillo_full/ui/levelmap/graph_fixture.h"
#include "quillo_full/ui/levelmap/iquillolevelcallback.h"
#include "quillo_full/ui/levelmap/levelmapdata.h"
#include "quillo_full/ui/levelmap/seamap_fixture.h"

namespace testsupport {

/// Remembers every level it was handed, with the fake clock's time.
class CRecordingCallback : public quillo::IQuilloLevelCallback
{
public:
    explicit CRecordingCallback( CFakeClock& clock ) : myClock( clock ) {}
    void SelectedLevel( std::string level ) override
    {
        levels.push_back( level );
        times.push_back( myClock.Now() );
    }

    std::vector<std::string> levels;
    std::vector<unsigned int> times;

private:
    CFakeClock& myClock;
};

class LevelMapFixture : public SeaMapFixture
{
protected:
    LevelMapFixture()
    {
        bed.factory.AddImage( "data/node.png", 58, 58, CMemorySurface::Color( 90, 90, 90, 255 ) );
        for( const char* file : { "data/gfx/ui/map_select_empty.xml", "data/gfx/ui/map_select_filled.xml",
                                  "data/gfx/ui/map_select_unreachable.xml", "data/gfx/ui/map_select_seastuff.xml" } )
            folders.WriteBundle( file, "<Sprite type=\"sprite_base\">\n<ImageFilename>\ndata/node.png\n</ImageFilename>\n"
                                       "<ImageRect x=\"0\" y=\"0\" w=\"58\" h=\"58\" >\n</ImageRect>\n</Sprite>\n" );
        Islands( { 0, 100 } );
        Cameras( { 1.0f, 1.0f, 1.0f } );
    }

    static std::string Level( int i ) { return ceng::FormatString( "data/levels/l%d.xml", i ); }
    static ceng::CPoint<int> Position( int i ) { return ceng::CPoint<int>( 200 + 150 * i, 300 ); }

    /// The map file and the level list of a graph: "c" a completed level, "u" one not
    /// completed, "L" a landing node, "S" a sea node, "I" an inert node; islands[ i ] (1 by
    /// default) is node i's island.
    void Map( const std::string& kinds, const std::vector<std::pair<int, int> >& edges,
              const std::vector<int>& islands = {} )
    {
        std::string map = "<MapData>\n";
        std::string list = "<LevelList>\n";
        for( size_t i = 0; i < kinds.size(); ++i )
        {
            const int n = static_cast<int>( i );
            int type = quillo::LevelMapEntity::type_level;
            if( kinds[ i ] == 'L' )
                type = quillo::LevelMapEntity::type_landing;
            if( kinds[ i ] == 'S' )
                type = quillo::LevelMapEntity::type_sea;
            if( kinds[ i ] == 'I' )
                type = quillo::LevelMapEntity::type_inert;
            const int island = i < islands.size() ? islands[ i ] : 1;
            map += ceng::FormatString( "<LevelEntry id=\"%d\" type=\"%d\" island_id=\"%d\" >\n", n, type, island ) +
                   "<LevelFilename>\n" + Level( n ) + "\n</LevelFilename>\n" +
                   ceng::FormatString( "<GfxPosition x=\"%d\" y=\"%d\" >\n</GfxPosition>\n</LevelEntry>\n",
                                       Position( n ).x, Position( n ).y );
            list += ceng::FormatString( "<Level filename=\"%s\" position=\"%d\" >\n</Level>\n", Level( n ).c_str(), n + 1 );
        }
        for( const auto& edge : edges )
            map += ceng::FormatString( "<Connection id_first=\"%d\" id_second=\"%d\" >\n</Connection>\n", edge.first,
                                       edge.second );
        folders.WriteBundle( quillo::map_data_file, map + "</MapData>\n" );
        folders.WriteBundle( "data/level_list.xml", list + "</LevelList>\n" );
        quillo::CQuilloLevelList* levels = ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr();
        for( size_t i = 0; i < kinds.size(); ++i )
            if( kinds[ i ] == 'c' )
            {
                levels->LoadedThisFile( Level( static_cast<int>( i ) ) );
                levels->GetNextLevel();
            }
    }
};

} // namespace testsupport

#endif
