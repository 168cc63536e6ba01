// The lessons of the game's levels are drawn at the tutorial texts' depth, so that the ball
// and the stars pass in front of them and the pause menu's dimming covers them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

const std::filesystem::path gfx = std::filesystem::path( __FILE__ ).parent_path() / "../../../../bundle/data/gfx";

// The sprite's <Z> value, or -1 when the file has none.
int Depth( const std::filesystem::path& file )
{
    std::ifstream in( file );
    const std::string text( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
    std::smatch match;
    return std::regex_search( text, match, std::regex( "<Z>(-?[0-9]+)</Z>" ) ) ? std::stoi( match[ 1 ] ) : -1;
}

TEST( LessonPlates, EveryLevelsLessonLiesAtTheTutorialTextsDepth )
{
    const int tutorial = Depth( gfx / "text_draw_a_box.xml" );
    ASSERT_GT( tutorial, 0 );
    int lessons = 0;
    for( const auto& entry : std::filesystem::directory_iterator( gfx ) )
    {
        if( entry.path().filename().string().rfind( "lesson_level", 0 ) != 0 )
            continue;
        ++lessons;
        EXPECT_EQ( Depth( entry.path() ), tutorial ) << entry.path().filename();
    }
    EXPECT_GE( lessons, 9 ) << "levels 2 to 10 each have a lesson";
}

} // namespace
