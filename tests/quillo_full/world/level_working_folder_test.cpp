// A level naming "data/" files the bundle lacks, played from a working folder that holds files
// of those names: the level gets them as missing, and the game opens none of the working
// folder's files. The folder is watched with inotify, which sees every open of a file in it,
// whichever part of the game makes it.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/frame_image.h"
#include "platform/platform_files.h"
#include "support/log_capture.h"
#include "support/own_process.h"
#include "support/temp_folder.h"
#include "vo/vo_levelrun.h"

namespace {

// The files opened in the watched folders since the watch began, by name.
class COpenWatch
{
public:
    explicit COpenWatch( const std::vector<std::filesystem::path>& folders )
        : myFd( inotify_init1( IN_NONBLOCK | IN_CLOEXEC ) )
    {
        for( const std::filesystem::path& folder : folders )
            myWatching += myFd >= 0 && inotify_add_watch( myFd, folder.c_str(), IN_OPEN ) >= 0;
    }
    ~COpenWatch()
    {
        if( myFd >= 0 )
            close( myFd );
    }
    COpenWatch( const COpenWatch& ) = delete;
    COpenWatch& operator=( const COpenWatch& ) = delete;

    size_t Watching() const { return myWatching; }

    // The names of the files opened since the last call (a folder's own opens have none).
    std::vector<std::string> Opened()
    {
        std::vector<std::string> names;
        alignas( inotify_event ) char buffer[ 16384 ];
        pollfd ready{ myFd, POLLIN, 0 };
        while( poll( &ready, 1, 100 ) > 0 )
        {
            const ssize_t length = read( myFd, buffer, sizeof( buffer ) );
            if( length <= 0 )
                break;
            for( ssize_t at = 0; at < length; )
            {
                const inotify_event* event = reinterpret_cast<const inotify_event*>( buffer + at );
                if( event->len > 0 )
                    names.emplace_back( event->name );
                at += static_cast<ssize_t>( sizeof( inotify_event ) + event->len );
            }
        }
        return names;
    }

private:
    int myFd;
    size_t myWatching = 0;
};

TEST( LevelWorkingFolder, DataNamesTheBundleLacksAreMissingNotTheWorkingFoldersFiles )
{
    if( testsupport::RanInOwnProcess() )
        return;
    testsupport::CTempFolder work;
    testsupport::CTempFolder frames;
    work.Write( "data/x.xml", "<BackgroundData type=\"hidden\"/>" );
    work.Write( "data/gfx/x.xml", "<Sprite type=\"sprite_base\"><Filename>data/gfx/x.png</Filename></Sprite>" );
    platform::CFrameImage picture( 4, 4 );
    ASSERT_TRUE( picture.SaveAsPng( ( work.Path() / "data/gfx/x.png" ).string() ) );
    ASSERT_FALSE( std::filesystem::exists( platform::BundleFolder() + "/data/x.xml" ) );
    ASSERT_FALSE( std::filesystem::exists( platform::BundleFolder() + "/data/gfx/x.png" ) );
    // Every kind of file a level names: its background, a background element's picture, a
    // star's sprite file, a body's picture, and the camera and element files of its script.
    const std::string level =
        "<Level version=\"1.6.1\"><Events><OnEvent event=\"event_startup\"><ExecuteScript>"
        "Game::CameraLoadAnimation(\"data/x.xml\");Game::BackgroundAddElement(\"data/x.xml\", added)"
        "</ExecuteScript></OnEvent></Events>"
        "<Background><BackgroundFile>data/gfx/x.xml</BackgroundFile><BackgroundHandler>"
        "<BackgroundElement id=\"e\" type=\"hidden\"><BackgroundFile>data/gfx/x.png</BackgroundFile></BackgroundElement>"
        "<ExternalBackgroundElement filename=\"data/x.xml\" id=\"f\"/></BackgroundHandler></Background>"
        "<Collectables><Collectable gfx_file=\"data/gfx/x.xml\"><Position x=\"5\" y=\"0\"/></Collectable></Collectables>"
        "<World><Bodies><Body><Position x=\"0\" y=\"0\"/><Shapes><Shape shape_type=\"0\"><Density>1</Density>"
        "<Radius>0.75</Radius></Shape></Shapes><Gfx type=\"file\"><GameSpecificData>da_ball</GameSpecificData>"
        "<GfxFilename>data/gfx/x.png</GfxFilename></Gfx></Body></Bodies></World></Level>\n";
    std::ofstream( platform::DocumentsFolder() + "/named.xml" ) << level;

    COpenWatch watch( { work.Path(), work.Path() / "data", work.Path() / "data/gfx" } );
    ASSERT_EQ( watch.Watching(), 3u );
    std::filesystem::current_path( work.Path() ); // put back after the test
    testsupport::CLogCapture log;
    VoLevelRunOptions options;
    options.level = "named.xml";
    options.frames = 3;
    options.capture = frames.Path().string();
    EXPECT_EQ( VoRunLevel( options ), 0 );
    EXPECT_EQ( watch.Opened(), std::vector<std::string>() ) << "no file of the working folder is opened";
    for( const char* name : { "data/x.xml", "data/gfx/x.xml", "data/gfx/x.png" } )
        EXPECT_TRUE( log.Contains( name ) ) << name << " is told missing";

    // The watch sees what is opened there.
    testsupport::ReadText( work.Path() / "data/x.xml" );
    EXPECT_EQ( watch.Opened(), std::vector<std::string>{ "x.xml" } );
}

} // namespace
