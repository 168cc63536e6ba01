// The level editor as a start-up script opens it on the empty level, run by the quillo host
// headless on a fake clock with an events file: a box is drawn, the ball and a star are dragged
// out of the toolbar, the level is saved to slot 1 through the pause and file menus, and the
// toolbar's start button tests it until the falling ball has collected the star.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/own_process.h"
#include "support/temp_folder.h"
#include "vo/host_frames.h"

namespace {

const std::filesystem::path here = std::filesystem::path( __FILE__ ).parent_path();
const std::filesystem::path data = here / "../../data";

// Star-yellow pixels around where the star is placed (240, 150).
int StarPixels( const platform::CDecodedImage& image )
{
    const int step = image.bitsPerPixel / 8;
    int count = 0;
    for( int y = 130; y < 170; ++y )
        for( int x = 220; x < 260; ++x )
        {
            const unsigned char* p = &image.pixels[ ( static_cast<size_t>( y ) * image.widthPx + x ) * step ];
            count += p[ 0 ] > 200 && p[ 1 ] > 150 && p[ 2 ] < 120 ? 1 : 0;
        }
    return count;
}

// The children of node named name.
std::vector<const ceng::CXmlNode*> Children( const ceng::CXmlNode* node, const std::string& name )
{
    std::vector<const ceng::CXmlNode*> found;
    for( int i = 0; node != nullptr && i < node->GetChildCount(); ++i )
        if( node->GetChild( i )->GetName() == name )
            found.push_back( node->GetChild( i ) );
    return found;
}

class EditorToolbarRun : public testsupport::CHostFrameRun
{
protected:
    EditorToolbarRun()
    {
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
    }

    testsupport::CTempFolder myDocuments;
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
    testsupport::CScopedEnv myNoService{ "QUILLO_NO_SCORES", "1" };
};

TEST_F( EditorToolbarRun, ABoxTheBallAndAStarAreSavedToSlotOneAndTheSimulationCollectsTheStar )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script = testsupport::ReadWholeFile( data / "editor/editor_autoexec.txt" );
    const std::string events = ( data / "editor/toolbar_save_slot.txt" ).string();
    ASSERT_EQ( Run( script, { "--events", events, "--passes", "1400", "--capture-every", "5" } ), 0 );
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;

    // The slot: the ball, the drawn box and the star, in the player's folder.
    const std::filesystem::path slot = myDocuments.Path() / "myLevel01.xml";
    ASSERT_TRUE( std::filesystem::is_regular_file( slot ) );
    const std::unique_ptr<ceng::CXmlNode> level = ceng::XmlLoadTree( slot.string() );
    ASSERT_NE( level, nullptr );
    EXPECT_EQ( level->GetName(), "Level" );
    const std::vector<const ceng::CXmlNode*> stars =
        Children( Children( level.get(), "Collectables" ).at( 0 ), "Collectable" );
    EXPECT_EQ( stars.size(), 1u );
    const std::vector<const ceng::CXmlNode*> bodies =
        Children( Children( Children( level.get(), "World" ).at( 0 ), "Bodies" ).at( 0 ), "Body" );
    EXPECT_EQ( bodies.size(), 2u ) << "the ball and the box";
    EXPECT_NE( testsupport::ReadWholeFile( slot ).find( "da_ball" ), std::string::npos );

    // The star shows once placed, and the simulation's falling ball collects it.
    const std::vector<testsupport::CSavedFrame> frames = testsupport::SavedFrames( Frames() );
    ASSERT_FALSE( frames.empty() );
    size_t placed = 0;
    while( placed < frames.size() && StarPixels( frames[ placed ].image ) < 40 )
        ++placed;
    ASSERT_LT( placed, frames.size() ) << "a frame shows the star";
    EXPECT_EQ( StarPixels( frames.back().image ), 0 ) << "the star is collected";
}

// Red pixels of the colour button's corner (top left).
int ColourButtonRed( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 0, 0, 140, 60, []( int r, int g, int b ) { return r > 150 && g < 90 && b < 90; } );
}

// Star-yellow pixels of the top band, where notices slide in.
int TopBandYellow( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 0, 0, image.widthPx, 45, []( int r, int g, int b ) { return r > 200 && g > 150 && b < 120; } );
}

// The same steps, but the slot is a folder: the save fails and the editor says so with a
// notice. Every frame that shows the notice (its white text in the top band) once the menus
// have gone leaves the colour button and the toolbar as they were before the menus opened, and
// shows no star: the notice is no achievement.
TEST_F( EditorToolbarRun, TheNoticeOfAFailedSaveLeavesTheColourButtonAndTheToolbarClearAndHasNoStar )
{
    if( testsupport::RanInOwnProcess() )
        return;
    std::filesystem::create_directory( myDocuments.Path() / "myLevel01.xml" );
    const std::string script = testsupport::ReadWholeFile( data / "editor/editor_autoexec.txt" );
    // The box, the ball, the star, then Esc, "Save File" and "File 1" (up to pass 389).
    std::ifstream in( data / "editor/toolbar_save_slot.txt" );
    std::string events;
    std::string line;
    while( std::getline( in, line ) )
        if( line.size() > 1 && line[ 0 ] == 'p' && std::stoi( line.substr( 1 ) ) <= 389 )
            events += line + "\n";
    const std::string file = myFolder.Write( "save_fails.txt", events ).string();
    ASSERT_EQ( Run( script, { "--events", file, "--passes", "700", "--capture-every", "5" } ), 0 );
    EXPECT_NE( myErr.find( "[ERROR] The editor's level cannot be saved: \"" +
                           ( myDocuments.Path() / "myLevel01.xml" ).string() + "\" is a folder, not a file." ),
               std::string::npos )
        << myErr;

    const std::vector<testsupport::CSavedFrame> frames = testsupport::SavedFrames( Frames() );
    ASSERT_GT( frames.size(), 100u );
    // Pass 300: the level is made, the menus not yet open.
    const auto before_it = std::find_if( frames.begin(), frames.end(), []( const testsupport::CSavedFrame& f ) { return f.pass == 300; } );
    ASSERT_NE( before_it, frames.end() );
    const testsupport::CSavedFrame& before = *before_it;
    ASSERT_GT( ColourButtonRed( before.image ), 3000 ) << "the colour button shows";
    const platform::CDecodedImage& last = frames.back().image;
    int looked = 0;
    for( const testsupport::CSavedFrame& frame : frames )
    {
        const bool noticeShown = testsupport::CountPixels( frame.image, 130, 0, 420, 45, testsupport::TextWhite ) > 150;
        // The menus have gone once all but the top band is as it stays.
        const bool menusGone = testsupport::DifferentPixels( frame.image, last, 0, 60, 480, 320 ) == 0;
        if( frame.pass <= 389 || !noticeShown || !menusGone )
            continue;
        ++looked;
        EXPECT_EQ( ColourButtonRed( frame.image ), ColourButtonRed( before.image ) ) << "pass " << frame.pass << ": the colour button is whole";
        EXPECT_EQ( testsupport::DifferentPixels( frame.image, before.image, 0, 60, 480, 320 ), 0 )
            << "pass " << frame.pass << ": the toolbar and the level are as they were";
        EXPECT_EQ( TopBandYellow( frame.image ), 0 ) << "pass " << frame.pass << ": no star over the notice's text";
    }
    EXPECT_GT( looked, 0 ) << "a frame shows the notice with the menus gone";
}

} // namespace
