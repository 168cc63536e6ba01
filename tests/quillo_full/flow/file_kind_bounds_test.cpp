// Each kind of file the game reads is bounded from the largest the game itself writes there: a
// level (an editor's slot too), the player's progress, options and score store. A file at its
// bound is read; one past it, or one holding a text or a tag longer than any file needs, is
// refused with one warning naming it, the game goes on, and a player's file is kept aside whole
// by the next save, so nothing is lost.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Direct3D/screen_direction.h"
#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlparser.h"
#include "quillo_full/editor/cleveleditor.h"
#include "quillo_full/editor/editor_fixture.h"
#include "quillo_full/player_files_fixture.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cstarmanager.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/cphysicsserializer.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/levelbudget.h"
#include "mq/mq_paths.h"
#include "support/log_capture.h"
#include "support/recording_view.h"
#include "vo/services/local_game_service.h"

namespace {

using platform::CLocalGameService;

const size_t mebibyte = size_t( 1 ) << 20;

void WriteBytes( const std::filesystem::path& path, const std::string& bytes )
{
    std::ofstream( path, std::ios::binary ) << bytes;
}

// The warnings of log, but for the pictures the tests' stand-in graphics do not load: brushes,
// and the glyph sheet of a lesson plate's font.
std::vector<std::string> Warnings( const testsupport::CLogCapture& log )
{
    std::vector<std::string> warnings;
    for( const std::string& warning : leveltest::Warnings( log ) )
        if( warning.find( "[WARNING] Brush image" ) == std::string::npos &&
            warning.find( "glyph sheet" ) == std::string::npos )
            warnings.push_back( warning );
    return warnings;
}

// document with a comment before its root's end tag that makes it exactly size bytes (the
// reader skips a comment unread).
std::string Padded( const std::string& document, size_t size )
{
    const size_t end = document.rfind( "</" );
    const size_t comment = size - document.size();
    return document.substr( 0, end ) + "<!--" + std::string( comment - 8, 'c' ) + "-->\n" + document.substr( end );
}

// document with more put before its root's end tag.
std::string With( const std::string& document, const std::string& more )
{
    const size_t end = document.rfind( "</" );
    return document.substr( 0, end ) + more + document.substr( end );
}

class FileKindBounds : public flowtest::PlayerFilesFixture
{
protected:
    static std::filesystem::path Path( const std::string& name ) { return flowtest::Documents() / name; }
    static quillo::options::COptionsGameplay& Options() { return *quillo::CGlobalOptions::GetSingletonPtr()->gameplay; }

    quillo::CPhysicsTask task;
};

// What a level is bounded by: its file's size, and the longest text and tag any file may hold.
TEST_F( FileKindBounds, ALevelPastItsBoundIsRefusedWithOneWarningAndTheLevelInPlayGoesOn )
{
    const std::string level = flowtest::FileBytes( ceng::XmlLoadPath( first_level ) );
    const std::string bytes = std::to_string( quillo::max_level_file_bytes );
    const struct
    {
        const char* why;
        std::string text;
        std::string warning; // "" when it loads
    } cases[] = {
        { "a level at its bound", Padded( level, quillo::max_level_file_bytes ), "" },
        { "a level one byte past it", Padded( level, quillo::max_level_file_bytes + 1 ),
          "[WARNING] Level \"bounded.xml\": the file is " + std::to_string( quillo::max_level_file_bytes + 1 ) +
              " bytes, more than the " + bytes + " a level file may hold; it is not loaded.\n" },
        { "a text node of 16 MiB", With( level, "<Note>" + std::string( 16 * mebibyte, 'x' ) + "</Note>\n" ),
          "more than the " + bytes + " a level file may hold; it is not loaded.\n" },
        { "an attribute value of 15 MiB", With( level, "<Note v=\"" + std::string( 15 * mebibyte, 'x' ) + "\"/>\n" ),
          "more than the " + bytes + " a level file may hold; it is not loaded.\n" },
        { "a text longer than any file's, in a level within its bound",
          With( level, "<Note>" + std::string( ceng::max_xml_text_bytes + 1, 'x' ) + "</Note>\n" ),
          "[WARNING] Nothing loaded from \"bounded.xml\": a text of more than 2097152 bytes, the longest a file may "
          "hold\n" },
        { "a tag longer than any file's, in a level within its bound",
          With( level, "<Note v=\"" + std::string( ceng::max_xml_tag_bytes, 'x' ) + "\"/>\n" ),
          "[WARNING] Nothing loaded from \"bounded.xml\": a tag of more than 65536 bytes, the longest a file may "
          "hold\n" },
    };
    for( const auto& c : cases )
    {
        SCOPED_TRACE( c.why );
        ASSERT_TRUE( task.LoadFromFile( first_level, false ) );
        const size_t stars = task.GetImpl()->GetCollectables().size();
        WriteBytes( Path( "bounded.xml" ), c.text );
        testsupport::CLogCapture log;
        EXPECT_EQ( task.LoadFromFile( "bounded.xml", false ), c.warning.empty() );
        const std::vector<std::string> warnings = Warnings( log );
        if( c.warning.empty() )
            EXPECT_TRUE( warnings.empty() ) << warnings.front();
        else
        {
            ASSERT_EQ( warnings.size(), 1u );
            EXPECT_NE( warnings.front().find( c.warning ), std::string::npos ) << warnings.front();
        }
        EXPECT_EQ( task.GetImpl()->GetCollectables().size(), stars ) << "the level in play, or the one read";
        EXPECT_EQ( flowtest::FileBytes( Path( "bounded.xml" ) ), c.text ) << "reading leaves the file as it was";
        Threads( 17 );
    }
}

// A player's file is read up to its bound; one byte past it is refused with one warning,
// left as it is, and kept aside whole by the next save; the game's own file then reads again.
TEST_F( FileKindBounds, APlayersFilePastItsBoundIsRefusedAndKeptAsideWholeByTheNextSave )
{
    const struct
    {
        const char* name;
        std::string file;
        size_t bound;
        std::string warning;
        // Writes the game's own file there; the game then forgets what it holds.
        std::function<void()> write;
        // Reads the file as the game does; true when the game took what it holds.
        std::function<bool()> read;
        // Saves over it as the game does.
        std::function<bool()> save;
    } cases[] = {
        { "the player's level list", "dataplayer_level_list.xml", quillo::player_list_max_bytes,
          "[WARNING] The player's level list \"dataplayer_level_list.xml\" could not be read: the file is more than "
          "1048576 bytes, the most read for it;",
          [] { FinishFirstLevel(); }, [] { return RestartLevelList()->IsLevelCompleted( 1 ); },
          [] { return FinishFirstLevel(); } },
        { "the player's options", quillo::CGlobalOptions::player_file, quillo::options_file_max_bytes,
          "[WARNING] The player's gameplay options \"datadevgameplayoptions.xml\" could not be read: the file is "
          "more than 65536 bytes, the most read for it;",
          [] {
              Options().soundVolume = 0.25f;
              quillo::CGlobalOptions::GetSingletonPtr()->SaveGamePlayOptions();
              Options().soundVolume = 0.5f;
          },
          [] {
              Options().soundVolume = 0.5f;
              quillo::CGlobalOptions::GetSingletonPtr()->Reload();
              return Options().soundVolume == 0.25f;
          },
          [] { return quillo::CGlobalOptions::GetSingletonPtr()->SaveGamePlayOptions(); } },
        { "the score store", CLocalGameService::store_file, CLocalGameService::store_max_bytes,
          "[WARNING] The score store \"gameservice.xml\" could not be read: the file is more than " +
              std::to_string( CLocalGameService::store_max_bytes ) + " bytes, the most read for it;",
          [] {
              RestartService()->SignIn();
              CLocalGameService::GetSingletonPtr()->ReportScore( "a", 60 );
          },
          [] {
              int best = 0;
              return RestartService()->GetBestScore( "a", best ) && best == 60;
          },
          [] {
              CLocalGameService::GetSingletonPtr()->SignIn();
              return CLocalGameService::GetSingletonPtr()->ReportScore( "b", 30 ) == 0;
          } },
        { "an editor's slot", "myLevel01.xml", quillo::max_level_file_bytes,
          "[WARNING] Level \"myLevel01.xml\": the file is " + std::to_string( quillo::max_level_file_bytes + 1 ) +
              " bytes, more than the " + std::to_string( quillo::max_level_file_bytes ) +
              " a level file may hold; it is not loaded.",
          [ & ] {
              editor.reset( new quillo::CLevelEditor( first_level ) );
              quillo::SaveForThePlayer( *editor, "myLevel01.xml" );
              editor.reset();
          },
          [ & ] { return task.LoadFromFile( "myLevel01.xml", false ); },
          [ & ] {
              editor.reset( new quillo::CLevelEditor( first_level ) );
              return quillo::SaveForThePlayer( *editor, "myLevel01.xml" );
          } },
    };
    for( const auto& c : cases )
    {
        SCOPED_TRACE( c.name );
        const std::filesystem::path path = Path( c.file );
        c.write();
        const std::string own = flowtest::FileBytes( path );
        ASSERT_FALSE( own.empty() );
        for( const size_t size : { c.bound, c.bound + 1 } )
        {
            const bool past = size > c.bound;
            const std::string text = Padded( own, size );
            WriteBytes( path, text );
            testsupport::CLogCapture log;
            EXPECT_EQ( c.read(), !past ) << size;
            const std::vector<std::string> warnings = Warnings( log );
            ASSERT_EQ( warnings.size(), past ? 1u : 0u ) << size << ( warnings.empty() ? "" : warnings.front() );
            if( past )
            {
                EXPECT_EQ( warnings.front().compare( 0, c.warning.size(), c.warning ), 0 ) << warnings.front();
            }
            EXPECT_EQ( flowtest::FileBytes( path ), text ) << size << ": reading leaves the file as it was";
            if( !past )
                continue;
            EXPECT_TRUE( c.save() );
            EXPECT_EQ( flowtest::FileBytes( path.string() + ".unreadable" ), text ) << "kept aside whole";
            std::string problem;
            EXPECT_NE( ceng::XmlParseFile( path.string(), problem, c.bound ), nullptr ) << "the save is read again";
            EXPECT_EQ( problem, "" );
        }
        Threads( 17 );
    }
}

// The largest level the editor can save: every record a level keeps, at every bound it keeps
// them to (ropes but none: the world makes no rope pieces past its 500 shapes), written by the
// game.
std::string LevelAtEveryBound()
{
    // Static bodies in a grid (no contacts), each two octagons and a drawing of 88 points about
    // a pixel apart (the closest a drawing is written) on the screen: together just under the
    // stroke a level paints.
    std::string bodies;
    const int bodyCount = quillo::max_level_bodies - 1;
    for( int i = 0; i < bodyCount; ++i )
    {
        char at[ 64 ];
        std::snprintf( at, sizeof( at ), "x=\"%d.125\" y=\"%d.125\"", i % 25 - 12, i / 25 );
        bodies += "<Body angularDamping=\"0.0625\" linearDamping=\"0.0625\">\n<Position " + std::string( at ) +
                  "/>\n<Rotation>0.125</Rotation>\n<Shapes>\n";
        for( int s = 0; s < 2; ++s )
        {
            bodies += "<Shape shape_type=\"2\">\n<LocalPosition x=\"0\" y=\"" + std::string( s ? "0.25" : "-0.25" ) +
                      "\"/>\n<LocalRotation>0</LocalRotation>\n<Friction>0.3</Friction>\n<Restitution>0.15</"
                      "Restitution>\n<Density>0</Density>\n<Vertices>\n";
            const char* const octagon[] = { "0.1,-0.24", "0.24,-0.1", "0.24,0.1",  "0.1,0.24",
                                            "-0.1,0.24", "-0.24,0.1", "-0.24,-0.1", "-0.1,-0.24" };
            for( const char* vertex : octagon )
            {
                const std::string v( vertex );
                const size_t comma = v.find( ',' );
                bodies += "<Vertex x=\"" + v.substr( 0, comma ) + "\" y=\"" + v.substr( comma + 1 ) + "\"/>\n";
            }
            bodies += "</Vertices>\n</Shape>\n";
        }
        std::string points;
        for( int p = 0; p < 88; ++p )
            points += std::to_string( 100 + i % 25 * 30 + p * 2 ) + "," + std::to_string( 100 + i / 25 * 30 + p ) + ";";
        bodies += "</Shapes>\n<Gfx type=\"drawing_collection\">\n<GameSpecificData>body_" + std::to_string( i ) +
                  "</GameSpecificData>\n<InitialRotation>0</InitialRotation>\n<CenterPoint x=\"0.5\" y=\"0.5\"/>\n"
                  "<DrawingData>\n<MoveBy x=\"0\" y=\"0\"/>\n<DrawData is_erasable=\"0\" version=\"1.3.1\">\n<Color "
                  "a=\"255\" b=\"190\" g=\"160\" r=\"120\"/>\n<BrushFile>data/gfx/quillo_brush.xml</BrushFile>\n"
                  "<CenterPoint x=\"240\" y=\"160\"/>\n<Points>\n<DrawData>" +
                  points + "</DrawData>\n</Points>\n</DrawData>\n</DrawingData>\n</Gfx>\n</Body>\n";
    }
    std::string stars, wallPins, userPins, elements;
    for( size_t i = 0; i < quillo::max_level_records; ++i )
    {
        const std::string x = std::to_string( static_cast<int>( i % 25 ) - 12 ) + ".0625";
        const std::string y = std::to_string( -1 - static_cast<int>( i / 25 ) ) + ".0625";
        // Stars only as many as a level holds.
        if( i < static_cast<size_t>( quillo::stars_per_level ) )
            stars += "<Collectable gfx_file=\"data/gfx/collectable.xml\">\n<Position x=\"" + x + "\" y=\"" + y +
                     "\"/>\n<Radius>1.0625</Radius>\n</Collectable>\n";
        wallPins += "<WallPin gfx_file=\"data/gfx/pin_02.xml\">\n<Position x=\"" + x + "\" y=\"" + y +
                    "\"/>\n<Radius>0.0625</Radius>\n</WallPin>\n";
        userPins += "<UserPin gfx_file=\"data/gfx/pin_02.xml\" removeable=\"1\">\n<Position x=\"" + x + "\" y=\"" + y +
                    "\"/>\n<Radius>0.0625</Radius>\n</UserPin>\n";
        elements += "<BackgroundElement id=\"element_" + std::to_string( i ) +
                    "\" type=\"hidden\">\n<BackgroundFile>data/gfx/collectable.xml</BackgroundFile>\n</"
                    "BackgroundElement>\n";
    }
    // A start-up script as long as the game's longest (level 45's, 6,341 characters).
    std::string script;
    while( script.size() < 6341 )
        script += "Game::PhysicsSetProperty(body_1, linearDamping, 0.0625);";
    return "<Level version=\"1.6.1\">\n<Events>\n<OnEvent event=\"event_startup\">\n<ExecuteScript>" + script +
           "</ExecuteScript>\n</OnEvent>\n</Events>\n<Background>\n<BackgroundFile>data/gfx/level_background_5.xml</"
           "BackgroundFile>\n<BackgroundHandler>\n" +
           elements + "</BackgroundHandler>\n</Background>\n<Collectables>\n" + stars + "</Collectables>\n<WallPins>\n" +
           wallPins + "</WallPins>\n<UserPins>\n" + userPins + "</UserPins>\n<World>\n<Bodies>\n" + bodies +
           "</Bodies>\n</World>\n<Ropes>\n</Ropes>\n</Level>\n";
}

// What the editor saves as a level, the level's loader reads. The loader reads a level's own
// file within its size and the reader's bounds (parts, texts, tags, one whole element); what
// the level's files may hold bounds only the files it names (its budget opens once its own file
// is read), and no line's work meter runs at a load. The check before the save holds the level
// to just those bounds: the level at every bound, whose tree holds more than a level's files
// may, is saved and loads; one whose written form passes the loader's bounds is not saved, the
// player is told "Not saved!" and the old file stays.
TEST_F( FileKindBounds, WhatTheEditorSavesAsALevelItsLoaderReads )
{
    const std::string everyBound = LevelAtEveryBound();
    // Read as 1.75 MB of text, written as 8.75 MB ("&amp;"): past the longest text and the
    // largest level file.
    std::string longScript = everyBound;
    const size_t script = longScript.find( "<ExecuteScript>" ) + 15;
    longScript.replace( script, longScript.find( "</ExecuteScript>" ) - script, std::string( 1750000, '&' ) );
    const std::string notice = "Notice " + std::string( getLocalizedString( quillo::editor_not_saved_notice ) );
    const struct
    {
        const char* why;
        const std::string& level;
        bool saved;
    } cases[] = {
        { "the level at every bound", everyBound, true },
        { "a start-up script whose written form passes the loader's bounds", longScript, false },
    };
    const std::filesystem::path slot = Path( "myLevel01.xml" );
    for( const auto& c : cases )
    {
        SCOPED_TRACE( c.why );
        editor.reset( new quillo::CLevelEditor( first_level ) );
        ASSERT_TRUE( quillo::SaveForThePlayer( *editor, "myLevel01.xml" ) );
        const std::string old = flowtest::FileBytes( slot );
        WriteBytes( Path( "edited.xml" ), c.level );
        editor.reset( new quillo::CLevelEditor( "edited.xml" ) );
        testsupport::CRecordingView view;
        const testsupport::CAttachedView attached( view );
        EXPECT_EQ( quillo::SaveForThePlayer( *editor, "myLevel01.xml" ), c.saved );
        editor.reset();
        if( c.saved )
        {
            EXPECT_TRUE( view.calls.empty() );
            size_t held = 0;
            EXPECT_NE( ceng::XmlLoadTreeHoldingAtMost( "myLevel01.xml", SIZE_MAX, 0, held ), nullptr );
            EXPECT_GT( held, quillo::level_budget_bytes ) << "its tree holds more than a level's files may";
        }
        else
        {
            EXPECT_EQ( view.calls, std::vector<std::string>{ notice } );
            EXPECT_EQ( flowtest::FileBytes( slot ), old ) << "the old file stays";
        }
        ASSERT_TRUE( task.LoadFromFile( "myLevel01.xml", false ) ) << "what is there loads";
        if( c.saved )
        {
            EXPECT_EQ( task.GetImpl()->GetCollectables().size(), static_cast<size_t>( quillo::stars_per_level ) );
        }
        Threads( 17 );
    }
}

// Each bound leaves a wide margin over the largest file the game writes there, so no file the
// game wrote is ever refused.
TEST_F( FileKindBounds, TheLargestFilesTheGameWritesAreWellWithinTheirBounds )
{
    // Each size is recorded in the test's report (--gtest_output=xml:...).
    const auto size = [ this ]( const std::string& name ) {
        const size_t bytes = std::filesystem::file_size( Path( name ) );
        RecordProperty( name, std::to_string( bytes ) );
        return bytes;
    };

    // A level of every record a level keeps: the game reads it whole, and writes it again.
    WriteBytes( Path( "every_bound.xml" ), LevelAtEveryBound() );
    {
        testsupport::CLogCapture log;
        ASSERT_TRUE( task.LoadFromFile( "every_bound.xml", false ) );
        // Every record at its bound covers more of the screen than a level may draw: those
        // past it are kept, only not shown, so the file still reads and writes whole.
        for( const std::string& warning : Warnings( log ) )
            if( warning.find( "the most it may draw" ) == std::string::npos )
                ADD_FAILURE() << warning;
    }
    EXPECT_EQ( task.GetImpl()->GetCollectables().size(), static_cast<size_t>( quillo::stars_per_level ) );
    EXPECT_EQ( task.GetImpl()->GetWallPins().size(), quillo::max_level_records );
    ASSERT_TRUE( task.SaveToFile( "every_bound_saved.xml" ) );
    const size_t level = size( "every_bound_saved.xml" );
    EXPECT_GT( level, mebibyte );
    EXPECT_LE( level * 4, quillo::max_level_file_bytes ) << level;

    // Every level of the game's list finished with all its stars, its results at their widest.
    quillo::CQuilloLevelList* list = flowtest::Levels();
    for( int i = 1; i < list->GetNumberOfLevels(); ++i )
    {
        list->SetLevelHasCompleted( i, true );
        list->SetLevelHasCompletedElegant( i, true );
        list->SetLevelClearTime( i, 86399.99f );
        list->SetLevelObjectCount( i, INT_MIN );
        list->SetLevelKickingCount( i, INT_MIN );
    }
    list->CollectAllStars();
    list->lastPlayedLevel = list->GetLevelFile( list->GetNumberOfLevels() - 1 );
    list->LoadedThisFile( first_level );
    list->GetNextLevel();
    EXPECT_LE( size( "dataplayer_level_list.xml" ) * 16, quillo::player_list_max_bytes )
        << size( "dataplayer_level_list.xml" );

    // Every option at its widest number.
    quillo::CGlobalOptions::GetSingletonPtr()->SaveGamePlayOptions();
    std::string options = flowtest::FileBytes( Path( quillo::CGlobalOptions::player_file ) );
    for( size_t at = options.find( ">\n" ); at != std::string::npos; at = options.find( ">\n", at + 2 ) )
        if( at + 2 < options.size() && options[ at + 2 ] != '<' )
            options.replace( at + 2, options.find( '\n', at + 2 ) - at - 2, "-3.40282e+38" );
    WriteBytes( Path( quillo::CGlobalOptions::player_file ), options );
    quillo::CGlobalOptions::GetSingletonPtr()->Reload();
    Options().userPinMaxWidths = ceng::math::CVector2<float>( -FLT_MAX, -FLT_MAX );
    Options().ropeExtents = ceng::math::CVector2<float>( -FLT_MAX, -FLT_MAX );
    quillo::CGlobalOptions::GetSingletonPtr()->SaveGamePlayOptions();
    EXPECT_LE( size( quillo::CGlobalOptions::player_file ) * 16, quillo::options_file_max_bytes )
        << size( quillo::CGlobalOptions::player_file );

    // The most boards and achievements the service keeps, each of the longest name: read from
    // a store, then written by the service at its next change.
    std::string store = "<GameService>\n";
    for( int i = 0; i < 1000; ++i )
    {
        const std::string name = std::to_string( 1000 + i ) + std::string( 196, 'n' );
        store += "<Score category=\"" + name + "\" value=\"" + std::to_string( INT_MIN + i ) + "\"/>\n";
        store += "<Achievement identifier=\"" + name + "\" percent=\"33.333333\"/>\n";
    }
    WriteBytes( Path( CLocalGameService::store_file ), store + "</GameService>\n" );
    CLocalGameService* service = RestartService();
    service->SignIn();
    EXPECT_EQ( service->ReportScore( "last", INT_MIN ), 0 );
    EXPECT_EQ( service->GetAchievements().size(), 1000u );
    EXPECT_LE( size( CLocalGameService::store_file ) * 3, CLocalGameService::store_max_bytes )
        << size( CLocalGameService::store_file );
}

} // namespace
