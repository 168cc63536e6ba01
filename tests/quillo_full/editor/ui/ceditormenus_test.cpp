#include "quillo_full/editor/ui/ceditormenus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/widget_probe.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/cphysicstask.h"
#include "quillo_full/editor/cleveleditor.h"
#include "quillo_full/flow_fixture.h"

namespace {

using quillo::CEditorMenu;
using quillo::CEditorMenu2;
using quillo::CEditorMenus;
typedef ceng::ui::CButtonWidget* quillo::CMainMenuWidget::*Member;

// Taps the middle of a button through the desktop, as the player would.
void Tap( const ceng::ui::CButtonWidget* button )
{
    ASSERT_NE( button, nullptr );
    const ceng::CRect<int> r = button->GetRect();
    testsupport::Click( r.x + r.w / 2, r.y + r.h / 2 );
}

// A level editor on a fixture level with its menus, over the fake clock, fake graphics and a
// fresh player's folder.
class EditorMenusTest : public flowtest::FlowFixture
{
protected:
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
        for( unsigned int t = 0; t < ms; t += 17 )
        {
            clock.Advance( 17 );
            menus->Update();
        }
    }
    // The level being edited as XML text.
    std::string LevelText() const
    {
        std::unique_ptr<ceng::CXmlNode> tree = leveltest::Save( *editor->GetPhysicsTask() );
        return ceng::XmlWriteText( tree.get() );
    }
    // "Load File" or "Save File" in a new pause menu, then the file button of the file menu.
    void ChooseSlot( Member fileButton, bool load )
    {
        menus->OpenMenu();
        Tap( menus->GetPauseMenu()->GetWidget()->*( load ? &quillo::CMainMenuWidget::mySelectLevelButton
                                                         : &quillo::CMainMenuWidget::mySaveButton ) );
        menus->Update();
        ASSERT_NE( menus->GetFileMenu(), nullptr ) << "the file menu opens while the pause menu fades";
        EXPECT_EQ( menus->GetFileMenu()->IsLoadMode(), load );
        Tap( menus->GetFileMenu()->GetWidget()->*fileButton );
        Run( 1600 );
    }

    std::unique_ptr<quillo::CLevelEditor> editor;
    std::unique_ptr<CEditorMenus> menus;
};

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
    EXPECT_TRUE( std::filesystem::is_regular_file( flowtest::Documents() / "myLevel01.xml" ) );
    EXPECT_EQ( editor->GetFilename(), "myLevel01.xml" ) << "the saved slot is the file a swap plays";
    EXPECT_FALSE( menus->HasAnyMenu() );
    EXPECT_FALSE( menus->IsMenuOpen() );

    // Cleared, then loaded back from the slot.
    menus->OpenMenu();
    Tap( menus->GetPauseMenu()->GetWidget()->myRestartButton );
    menus->Update();
    EXPECT_EQ( editor->GetFilename(), quillo::default_clear_level );
    EXPECT_NE( LevelText(), original );
    Run( 1600 );

    ChooseSlot( &quillo::CMainMenuWidget::myFile1Button, true );
    EXPECT_EQ( editor->GetFilename(), "myLevel01.xml" );
    EXPECT_EQ( LevelText(), original );
}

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
    Run( 1394 );
    EXPECT_FALSE( menus->IsQuitRequested() );
    Run( 17 );
    EXPECT_TRUE( menus->IsQuitRequested() );
}

TEST_F( EditorMenusTest, AClosingMenuIgnoresEveryFurtherChoice )
{
    CEditorMenu pause;
    pause.Command_Resume();
    pause.Command_ClearLevel();
    pause.Command_LoadLevel();
    pause.Command_SaveLevel();
    pause.Command_QuitToMenu();
    EXPECT_FALSE( pause.myClearRequest || pause.myLoadRequest || pause.mySaveRequest || pause.myQuitRequest );

    CEditorMenu2 file( false );
    file.Command_File2();
    file.Command_File3();
    EXPECT_TRUE( file.mySaveRequest );
    EXPECT_EQ( file.myFileToSave, "myLevel02.xml" );
    EXPECT_EQ( file.myFileToLoad, "" );
}

} // namespace
