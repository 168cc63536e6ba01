/*
 * Tests the editor's pause menu and file menu against a level editor on the ramp fixture, tapping
 * buttons through the desktop as a player would and advancing the clock in 17 ms steps. ChooseSlot
 * chains the usual flow: open the pause menu, tap load or save, one Update to bring in the file
 * menu, tap a slot button, then Run until the menus have faded. Saved levels are compared as text
 * after Canonical, which drops the picture centre, rounds numbers through Rounded and sorts the
 * Body records. The fault test wraps one ChooseSlot in a recording view, a log capture and
 * optional disk limits.
 */
#include "quillo_full/editor/ui/ceditormenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/widget_probe.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "mq/mq_paths.h"
#include "quillo_full/editor/cleveleditor.h"
#include "quillo_full/flow_fixture.h"
#include "quillo_full/world/cphysicstask.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/read_only_folder.h"
#include "support/recording_view.h"
#include "support/temp_folder.h"

namespace {

using quillo::CEditorMenu;
using quillo::CEditorMenu2;
using quillo::CEditorMenus;
// A pointer to one of the main menu widget's button members, so ChooseSlot can tap whichever slot
// button a test names.
typedef ceng::ui::CButtonWidget* quillo::CMainMenuWidget::*Member;

// Every number of text to 3 decimals: a shape's local position is computed anew when a level
// loads, which may move its last float digit.
std::string Rounded( const std::string& text )
{
    // A number is an optional minus, digits, an optional fraction and an optional exponent.
    static const std::regex number( "-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?" );
    std::string out;
    std::sregex_iterator it( text.begin(), text.end(), number ), end;
    std::string::size_type at = 0;
    for( ; it != end; ++it )
    {
        out += text.substr( at, it->position() - at );
        char buffer[ 64 ];
        // Adding 0.0 makes a negative zero print as "0.000"; a small negative such as -0.0004
        // still prints "-0.000", which the next line turns into "0.000". "12" becomes "12.000".
        std::snprintf( buffer, sizeof buffer, "%.3f", std::stod( it->str() ) + 0.0 );
        out += std::string( buffer ) == "-0.000" ? "0.000" : buffer;
        // Moves past the match, so the text between matches is copied exactly once.
        at = it->position() + it->length();
    }
    return out + text.substr( at );
}

// A level's XML text with its numbers rounded and its "Body" records sorted: loading a level
// builds its bodies in reverse order, so only the set of bodies is kept across a save and a
// load. A drawing's picture centre (relative to the picture's size, after "InitialRotation")
// is measured anew from the drawn picture on each load, so it is left out too.
std::string Canonical( const std::string& text )
{
    // Removes the CenterPoint record only when it directly follows InitialRotation, in this exact
    // line layout.
    static const std::regex pictureCentre( "</InitialRotation>\n<CenterPoint [^>]*>\n</CenterPoint>" );
    const std::string level = Rounded( std::regex_replace( text, pictureCentre, "</InitialRotation>" ) );
    std::vector<std::string> bodies;
    std::string rest;
    std::string::size_type at = 0;
    for( ;; )
    {
        // The space after "<Body" picks the Body records with attributes.
        const std::string::size_type begin = level.find( "<Body ", at );
        if( begin == std::string::npos )
            break;
        // 7 is the length of "</Body>", so each taken record includes its closing tag.
        const std::string::size_type end = level.find( "</Body>", begin ) + 7;
        rest += level.substr( at, begin - at );
        bodies.push_back( level.substr( begin, end - begin ) );
        at = end;
    }
    rest += level.substr( at );
    // The sorted records are appended after the rest of the text, so two levels with the same
    // bodies in any order give the same string.
    std::sort( bodies.begin(), bodies.end() );
    for( const std::string& body : bodies )
        rest += body;
    return rest;
}

// Taps the middle of a button through the desktop, as the player would.
void Tap( const ceng::ui::CButtonWidget* button )
{
    // Inside a void helper, a failed assertion ends only this helper, so the tap is skipped for a
    // null button.
    ASSERT_NE( button, nullptr );
    const ceng::CRect<int> r = button->GetRect();
    testsupport::Click( r.x + r.w / 2, r.y + r.h / 2 );
}

// A level editor on a fixture level with its menus, over the fake clock, fake graphics and a
// fresh player's folder.
class EditorMenusTest : public flowtest::FlowFixture
{
protected:
    // The menus take a reference to the editor and no open-menu button; the destructor resets the
    // menus before the editor for that reason and deletes the desktop last.
    EditorMenusTest()
    {
        testsupport::Desktop();
        editor = std::make_unique<quillo::CLevelEditor>( Fixture( "ramp_to_star.xml" ) );
        menus = std::make_unique<CEditorMenus>( *editor, nullptr );
    }
    ~EditorMenusTest() override
    {
        menus.reset();
        editor.reset();
        delete ceng::ui::CDesktopWidget::GetSingletonPtr();
    }

    // Updates the menus every 17 ms until ms have passed (a whole number of steps).
    void Run( unsigned int ms )
    {
        // ms is rounded up to whole steps: Run( 1496 ) is 88 steps, exactly 1496 ms, and Run( 1600
        // ) is 95 steps, 1615 ms.
        for( unsigned int t = 0; t < ms; t += 17 )
        {
            clock.Advance( 17 );
            menus->Update();
        }
    }
    // The level being edited as XML text.
    std::string LevelText() const
    {
        // Saves the editor's physics task to an XML tree and writes it out as text.
        std::unique_ptr<ceng::CXmlNode> tree = leveltest::Save( *editor->GetPhysicsTask() );
        return ceng::XmlWriteText( tree.get() );
    }
    // "Load File" or "Save File" in a new pause menu, then the file button of the file menu.
    void ChooseSlot( Member fileButton, bool load )
    {
        menus->OpenMenu();
        // The pause menu's load button leads to the file menu in load mode, its save button to the
        // file menu in save mode.
        Tap( menus->GetPauseMenu()->GetWidget()->*( load ? &quillo::CMainMenuWidget::mySelectLevelButton
                                                         : &quillo::CMainMenuWidget::mySaveButton ) );
        // One update brings in the file menu while the pause menu is still fading out.
        menus->Update();
        ASSERT_NE( menus->GetFileMenu(), nullptr ) << "the file menu opens while the pause menu fades";
        EXPECT_EQ( menus->GetFileMenu()->IsLoadMode(), load );
        Tap( menus->GetFileMenu()->GetWidget()->*fileButton );
        // 1600 ms lets both menus finish fading, so the next ChooseSlot starts with none open.
        Run( 1600 );
    }

    std::unique_ptr<quillo::CLevelEditor> editor;
    std::unique_ptr<CEditorMenus> menus;
};

// Only indices 0 to 2 have a slot; any other index gives an empty name, and a slot name is saved
// in the player's Documents folder.
TEST_F( EditorMenusTest, SlotsAreThreeFixedFilesOfThePlayersFolder )
{
    EXPECT_EQ( quillo::EditorSlotFileName( 0 ), "myLevel01.xml" );
    EXPECT_EQ( quillo::EditorSlotFileName( 1 ), "myLevel02.xml" );
    EXPECT_EQ( quillo::EditorSlotFileName( 2 ), "myLevel03.xml" );
    EXPECT_EQ( quillo::EditorSlotFileName( 3 ), "" );
    EXPECT_EQ( quillo::EditorSlotFileName( -1 ), "" );
    EXPECT_EQ( ceng::XmlSavePath( "myLevel01.xml" ), ( flowtest::Documents() / "myLevel01.xml" ).string() );
}

TEST_F( EditorMenusTest, SaveToFileOneThenLoadFileOneGivesTheSameLevelBack )
{
    const std::string original = LevelText();
    ChooseSlot( &quillo::CMainMenuWidget::myFile1Button, false );
    std::ifstream file( flowtest::Documents() / "myLevel01.xml" );
    std::stringstream saved;
    saved << file.rdbuf();
    EXPECT_EQ( Canonical( saved.str() ), Canonical( original ) ) << "the slot holds the level being edited";
    EXPECT_EQ( editor->GetFilename(), "myLevel01.xml" ) << "the saved slot is the file a swap plays";
    EXPECT_FALSE( menus->HasAnyMenu() );
    EXPECT_FALSE( menus->IsMenuOpen() );

    // Cleared, then loaded back from the slot.
    menus->OpenMenu();
    // The restart button clears the level at once: the file name becomes the default clear level
    // and the text changes.
    Tap( menus->GetPauseMenu()->GetWidget()->myRestartButton );
    menus->Update();
    EXPECT_EQ( editor->GetFilename(), quillo::default_clear_level );
    EXPECT_NE( LevelText(), original );
    // Waits out the pause menu's fade before ChooseSlot opens a new one.
    Run( 1600 );

    ChooseSlot( &quillo::CMainMenuWidget::myFile1Button, true );
    EXPECT_EQ( editor->GetFilename(), "myLevel01.xml" );
    EXPECT_EQ( Canonical( LevelText() ), Canonical( saved.str() ) );
}

TEST_F( EditorMenusTest, ASlotThatCannotBeWrittenIsShownAsNotSavedAndKeepsItsFile )
{
    enum class EFault { none, folderInPlace, fullDisk, readOnlyFolder };
    const struct
    {
        EFault fault;
        bool simulating;
        const char* why;
    } cases[] = {
        { EFault::none, false, "a good save shows nothing" },
        { EFault::folderInPlace, false, "a folder has the slot's name" },
        { EFault::folderInPlace, true, "a folder has the slot's name, the level under test" },
        { EFault::fullDisk, false, "the disk fills up part way" },
        { EFault::fullDisk, true, "the disk fills up part way, the level under test" },
        { EFault::readOnlyFolder, false, "the player's folder takes no new file" },
    };
    const std::filesystem::path slot = flowtest::Documents() / "myLevel02.xml";
    // If no translation existed, the localized text would equal the key, which the next line rules
    // out.
    const std::string notice = "Notice " + std::string( getLocalizedString( quillo::editor_not_saved_notice ) );
    ASSERT_NE( notice, std::string( "Notice " ) + quillo::editor_not_saved_notice ) << "the notice has a text";
    const std::string earlier = "<Level>the player's earlier level</Level>\n";
    for( const auto& c : cases )
    {
        // Each case starts from a fresh slot: a folder in its place, or a file holding the earlier
        // level.
        std::filesystem::remove_all( slot );
        if( c.fault == EFault::folderInPlace )
            std::filesystem::create_directory( slot );
        else
            std::ofstream( slot ) << earlier;
        // Toggles only when the editor's mode does not match the case; simulating means the editor
        // is not running.
        if( c.simulating != !editor->GetEditorRunning() )
            editor->ToggleSimulation();
        testsupport::CRecordingView view;
        testsupport::CAttachedView attached( view );
        testsupport::CLogCapture log;
        {
            std::unique_ptr<testsupport::CFileSizeLimit> fullDisk;
            std::unique_ptr<testsupport::CReadOnlyFolder> readOnly;
            if( c.fault == EFault::fullDisk )
                fullDisk = std::make_unique<testsupport::CFileSizeLimit>( 64 );
            if( c.fault == EFault::readOnlyFolder )
                readOnly = std::make_unique<testsupport::CReadOnlyFolder>( flowtest::Documents() );
            ChooseSlot( &quillo::CMainMenuWidget::myFile2Button, false );
        }
        const bool failed = c.fault != EFault::none;
        // A failed save shows exactly one notice; a good save shows none.
        EXPECT_EQ( view.calls, failed ? std::vector<std::string>{ notice } : std::vector<std::string>() ) << c.why;
        // An "[ERROR]" that names the slot says why it was not saved.
        bool errorNamesSlot = false;
        for( const std::string& line : log.lines )
            errorNamesSlot |= line.rfind( "[ERROR]", 0 ) == 0 && line.find( "\"" + slot.string() + "\"" ) != std::string::npos;
        EXPECT_EQ( errorNamesSlot, failed ) << c.why;
        if( c.fault == EFault::folderInPlace )
            EXPECT_TRUE( std::filesystem::is_directory( slot ) ) << c.why;
        else
            EXPECT_EQ( testsupport::ReadText( slot ) == earlier, failed ) << c.why;
        // No temporary file is left in the folder after any case.
        for( const auto& entry : std::filesystem::directory_iterator( slot.parent_path() ) )
            EXPECT_NE( entry.path().extension(), ".tmp" ) << c.why << ": no temporary file is left";
        // The editor goes on: the menus are gone and the level is still being edited or tested.
        EXPECT_FALSE( menus->HasAnyMenu() ) << c.why;
        EXPECT_EQ( editor->GetEditorRunning(), !c.simulating ) << c.why;
        EXPECT_NE( editor->GetPhysicsTask(), nullptr ) << c.why;
    }
}

// Loading a slot that has no file clears the editor and creates no file.
TEST_F( EditorMenusTest, LoadingASlotThatWasNeverSavedClearsTheEditor )
{
    ChooseSlot( &quillo::CMainMenuWidget::myFile2Button, true );
    EXPECT_EQ( editor->GetFilename(), quillo::default_clear_level );
    EXPECT_FALSE( std::filesystem::exists( flowtest::Documents() / "myLevel02.xml" ) ) << "loading writes nothing";
}

TEST_F( EditorMenusTest, TheMenuFlagStaysUpUntilTheLastMenuHasGone )
{
    menus->OpenMenu();
    EXPECT_TRUE( menus->IsMenuOpen() );
    Tap( menus->GetPauseMenu()->GetWidget()->mySaveButton );
    // 1496 ms is 88 steps and the pause menu is still there; the next step, at 1513 ms, passes
    // 1500 ms and removes it.
    Run( 1496 );
    EXPECT_TRUE( menus->HasPauseMenu() ) << "a menu lives until more than 1500 ms after closing began";
    Run( 17 );
    EXPECT_FALSE( menus->HasPauseMenu() );
    EXPECT_TRUE( menus->IsMenuOpen() ) << "the file menu follows";
    Tap( menus->GetFileMenu()->GetWidget()->myContinueButton );
    Run( 1496 );
    EXPECT_TRUE( menus->IsMenuOpen() );
    Run( 17 );
    EXPECT_FALSE( menus->IsMenuOpen() );
    EXPECT_FALSE( menus->HasAnyMenu() );
    EXPECT_FALSE( std::filesystem::exists( flowtest::Documents() / "myLevel01.xml" ) ) << "resumed, nothing saved";

    // Closing without a choice also ends after the fade: Run( 1517 ) is 90 steps, 1530 ms.
    menus->OpenMenu();
    menus->CloseMenu();
    Run( 1517 );
    EXPECT_FALSE( menus->IsMenuOpen() ) << "closed with no choice";
}

TEST_F( EditorMenusTest, QuitFadesToBlackAndActsAfter1400Ms )
{
    menus->OpenMenu();
    Tap( menus->GetPauseMenu()->GetWidget()->myQuitButton );
    EXPECT_TRUE( menus->GetPauseMenu()->myQuitRequest );
    // 82 steps reach 1394 ms without the quit; the 83rd, at 1411 ms, passes 1400 ms.
    Run( 1394 );
    EXPECT_FALSE( menus->IsQuitRequested() );
    Run( 17 );
    EXPECT_TRUE( menus->IsQuitRequested() );
}

TEST_F( EditorMenusTest, AClosingMenuIgnoresEveryFurtherChoice )
{
    // Resume starts the pause menu's closing, so the later commands set none of the request flags.
    CEditorMenu pause;
    pause.Command_Resume();
    pause.Command_ClearLevel();
    pause.Command_LoadLevel();
    pause.Command_SaveLevel();
    pause.Command_QuitToMenu();
    EXPECT_FALSE( pause.myClearRequest || pause.myLoadRequest || pause.mySaveRequest || pause.myQuitRequest );

    // A file menu in save mode keeps only the first slot chosen, File2, and sets nothing to load.
    CEditorMenu2 file( false );
    file.Command_File2();
    file.Command_File3();
    EXPECT_TRUE( file.mySaveRequest );
    EXPECT_EQ( file.myFileToSave, "myLevel02.xml" );
    EXPECT_EQ( file.myFileToLoad, "" );
}

} // namespace
