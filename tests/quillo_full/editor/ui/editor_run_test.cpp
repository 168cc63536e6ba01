// The level editor as a start-up script opens it on the empty level, run by the quillo host
// headless on a fake clock with an events file: a box is drawn, the ball and a star are dragged
// out of the toolbar, the level is saved to slot 1 through the pause and file menus, and the
// toolbar's start button tests it until the falling ball has collected the star.
#include <gtest/gtest.h>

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

} // namespace
