/*
 * Drives the level editor task through console lines, the mouse singleton and update passes, and
 * checks what reaches the editor, the physics world, the recording menus and toolbar, the log and
 * the game lines. Each test starts from the EditorTask fixture, which loads the ramp level, so the
 * editor, its mouse controller and its physics task already exist when the test body runs. Line
 * sends a line through task.Execute, while some tests call the console directly to read its answer
 * text. Pass runs one task update, and deferred requests such as the swap to the game take effect
 * there.
 */
#include "quillo_full/editor/cleveleditortask.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "Direct3D/screen_direction.h"
#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/inputdevice/mouse.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/console/parameterlist.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/editor/ceditormousecontroller.h"
#include "quillo_full/editor/cleveleditor.h"
#include "quillo_full/editor/cleveleditortaskimpl.h"
#include "quillo_full/editor/editor_fixture.h"
#include "quillo_full/flow_fixture.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "support/log_capture.h"
#include "support/shown_sprites.h"

namespace {

using editortest::Screen;
using editortest::Vec;
// The task's inner implementation, whose getters give the console, the editor and the flags the
// tests read.
typedef quillo::CLevelEditorTask::CLevelEditorTaskImpl Impl;
typedef ceng::CColor<unsigned char> Colour;

// The editor screen on the ramp level with the fake UI (menus and toolbar).
class EditorTask : public flowtest::FlowFixture
{
protected:
    // ui is declared before task, so the editor's menus and toolbar come from the recording
    // factory that ui registered in its constructor.
    EditorTask() { Start( Fixture( "ramp_to_star.xml" ) ); }
    // Stops the task first, while the recording UI it uses still exists, then resets the global
    // light-draw option set by the light-drawing test and unlocks the screen direction, so neither
    // leaks into the next test.
    ~EditorTask() override
    {
        task.Stop();
        bOptionsGamePlayLightDraw = false;
        unlockScreenDirection();
    }

    // The level file is the only entry of the parameter list; the swap test calls this again to
    // restart the task after it stopped.
    void Start( const std::string& file )
    {
        ceng::CParameterList params;
        params.Add( file );
        task.Start( &params );
    }

    // Null once the task has stopped, as the stop and swap tests check.
    Impl* impl() const { return task.GetImpl(); }
    quillo::CLevelEditor& Editor() const { return impl()->GetEditor(); }
    // The dynamic_cast gives null if the editor's controller is of another type, so the tests that
    // read drag flags need an editing controller.
    quillo::CEditorMouseController* Editing() const
    {
        return dynamic_cast<quillo::CEditorMouseController*>( Editor().GetMouseController() );
    }
    Colour StrokeColour() const { return Editor().GetMouseController()->GetDrawingInterface()->GetDrawingColor(); }
    void Line( const std::string& line ) { task.Execute( line ); }
    // Threads( 17 ) comes from FlowFixture and runs before the single task update, so a request
    // made by an earlier line is handled in this pass.
    void Pass()
    {
        Threads( 17 );
        task.Update();
    }

    // Declared before task: members are built in declaration order, so the factory is registered
    // before the task creates the toolbar and menus.
    editortest::CFakeUi ui;
    quillo::CLevelEditorTask task;
};

// Execute with false returns the answer text; an empty answer means the line was taken, and a
// number is not accepted as a file name.
TEST_F( EditorTask, CommandsWithoutAParameterListAnswerWithTheirErrorText )
{
    const struct
    {
        const char* line;
        const char* answer;
    } table[] = {
        { "SetDrawingColor", "Error: parameters required (r, g, b)" },
        { "LoadBrushFromFile", "Error: LoadBrushFromFile( file ) - at least one parameter required." },
        { "LoadBrushFromFile( 5 )", "Error: LoadBrushFromFile( file ) - at least one parameter required." },
        { "ImportObject", "Error: ImportObject() - parameters required ( file )" },
        { "ExportObject", "Error: ExportObject() - parameters required ( file )" },
        { "SetDrawingColor( 1, 2, 3 )", "" },
        { "ExportObject( \"nothing_grabbed.xml\" )", "" },
    };
    for( const auto& row : table )
        EXPECT_EQ( impl()->GetConsole()->Execute( row.line, false ), row.answer ) << row.line;
    // With nothing grabbed, the accepted export writes no file.
    EXPECT_FALSE( std::filesystem::exists( flowtest::Documents() / "nothing_grabbed.xml" ) );
}

// Each expected colour lists the third argument first: "10, 20, 30" gives Colour( 30, 20, 10, 0 ).
// In the other rows 10.9 ends as 10, "x" as 0, 261 as 5, -1 as 255 and 1e30 as 0, and missing
// arguments count as 0.
TEST_F( EditorTask, SetDrawingColorTakesBlueGreenRedEachCutToEightBits )
{
    const struct
    {
        const char* line;
        Colour colour;
    } table[] = {
        { "SetDrawingColor( 10, 20, 30 )", Colour( 30, 20, 10, 0 ) },
        { "SetDrawingColor( 10 )", Colour( 0, 0, 10, 0 ) },
        { "SetDrawingColor( 10.9, \"x\", 261 )", Colour( 5, 0, 10, 0 ) },
        { "SetDrawingColor( -1, 1e30, 0 )", Colour( 0, 0, 255, 0 ) },
        { "SetDrawingColor()", Colour( 0, 0, 0, 0 ) },
    };
    for( const auto& row : table )
    {
        Line( row.line );
        EXPECT_EQ( StrokeColour(), row.colour ) << row.line;
    }
}

// A console assignment sets the task's flag at once, but the editor's controller only gets it when
// a line goes through task.Execute, even a line with an unknown verb.
TEST_F( EditorTask, VariablesReachTheEditorWithTheNextLine )
{
    impl()->GetConsole()->Execute( "draggingEverybody = 1", false );
    EXPECT_TRUE( impl()->GetDraggingEverybody() );
    EXPECT_FALSE( Editing()->GetDragEverything() ) << "not before a line reaches the editor";
    Line( "NoSuchVerb()" );
    EXPECT_TRUE( Editing()->GetDragEverything() );

    Line( "ToggleDrawingStatic()" );
    EXPECT_TRUE( impl()->GetDrawingStatic() );
    Line( "ToggleDrawingStatic()" );
    EXPECT_FALSE( impl()->GetDrawingStatic() );
    Line( "ToggleDrawingToBackground()" );
    EXPECT_TRUE( Editing()->GetDrawingToBackground() );
    Line( "drawingToBackground = 0" );
    EXPECT_FALSE( Editing()->GetDrawingToBackground() );
}

// The pointer is placed first because the added collectable and wall pin go where the pointer is;
// this level starts with no wall pins, hence the expected count of 1.
TEST_F( EditorTask, VerbsAddAtThePointerAndSwitchSimulation )
{
    Editor().MouseMove( Vec( 240.0f, 40.0f ) );
    const size_t stars = Editor().GetPhysicsTask()->GetImpl()->GetCollectables().size();
    Line( "AddCollectable()" );
    EXPECT_EQ( Editor().GetPhysicsTask()->GetImpl()->GetCollectables().size(), stars + 1 );
    Line( "AddAWallPin()" );
    EXPECT_EQ( Editor().GetPhysicsTask()->GetImpl()->GetWallPins().size(), 1u );

    // While testing, the first Esc returns to editing without a menu; only the next Esc opens the
    // menu and the one after closes it.
    Line( "ToggleSimulation()" );
    EXPECT_FALSE( Editor().GetEditorRunning() );
    Line( "EscPressed()" );
    EXPECT_TRUE( Editor().GetEditorRunning() ) << "Esc ends the test";
    EXPECT_TRUE( ui.menus->calls.empty() ) << "and opens no menu";
    Line( "EscPressed()" );
    Line( "EscPressed()" );
    EXPECT_EQ( ui.menus->calls, ( std::vector<std::string>{ "OpenMenu", "CloseMenu" } ) );
}

// Export needs a grabbed object, so the ball is held with button 1 while the line runs and is
// released afterwards.
TEST_F( EditorTask, AGrabbedObjectIsExportedAndImportedAtThePointer )
{
    // The ball of the ramp level stands at (-14, -8.8).
    Editor().MouseMove( Screen( -14.0f, -8.8f ) );
    Editor().MouseButtonDown( 1 );
    ASSERT_TRUE( Editing()->IsDragging() );
    Line( "ExportObject( \"ball.xml\" )" );
    Editor().MouseButtonUp( 1 );
    ASSERT_TRUE( std::filesystem::exists( flowtest::Documents() / "ball.xml" ) );

    const size_t bodies = leveltest::Bodies( *Editor().GetPhysicsTask() ).size();
    Editor().MouseMove( Vec( 240.0f, 100.0f ) );
    Line( "ImportObject( \"ball.xml\" )" );
    ASSERT_EQ( leveltest::Bodies( *Editor().GetPhysicsTask() ).size(), bodies + 1 );
    // The new copy is read as the first body of the list and must lie within 0.1 of the point
    // under pixel (240, 100).
    const b2Vec2 copy = leveltest::Bodies( *Editor().GetPhysicsTask() ).front()->GetPosition();
    const Vec at = quillo::CCamera::GetSingletonPtr()->ConvertScreenToPhysics( ceng::CPoint<int>( 240, 100 ) );
    EXPECT_NEAR( copy.x, at.x, 0.1f );
    EXPECT_NEAR( copy.y, at.y, 0.1f );
    EXPECT_FALSE( Editing()->IsDragging() ) << "an import is placed, not grabbed";

    // A folder where the file belongs: the command answers with its error, the folder stays.
    std::filesystem::create_directory( flowtest::Documents() / "taken.xml" );
    Editor().MouseMove( Screen( -14.0f, -8.8f ) );
    Editor().MouseButtonDown( 1 );
    ASSERT_TRUE( Editing()->IsDragging() );
    EXPECT_EQ( impl()->GetConsole()->Execute( "ExportObject( \"taken.xml\" )", false ),
               "Error: ExportObject( file ) - \"taken.xml\" could not be written" );
    Editor().MouseButtonUp( 1 );
    EXPECT_TRUE( std::filesystem::is_directory( flowtest::Documents() / "taken.xml" ) );

    // Importing a missing file adds no body and logs a warning.
    testsupport::CLogCapture log;
    Line( "ImportObject( \"missing.xml\" )" );
    EXPECT_EQ( leveltest::Bodies( *Editor().GetPhysicsTask() ).size(), bodies + 1 );
    EXPECT_TRUE( log.Contains( "[WARNING]" ) );
}

// The notice is expected near (240, 20) as a text sprite with a backdrop; CShownSprites records
// what the screen layer shows, so the text and its plate can be checked separately.
TEST_F( EditorTask, TheNoticeFollowsThePhysicsTasksLines )
{
    std::set<const ceng::CSprite*> shown;
    ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<testsupport::CShownSprites>( shown ) );
    const ceng::CSmartPtr<ceng::CSprite>& notice = impl()->GetCantCreateNotice();
    ASSERT_NE( notice.Get(), nullptr );
    EXPECT_NEAR( notice->GetCenterPos().x, 240.0f, 1.0f );
    EXPECT_NEAR( notice->GetCenterPos().y, 20.0f, 1.0f );
    const ceng::CTextSprite* text = dynamic_cast<const ceng::CTextSprite*>( notice.Get() );
    ASSERT_NE( text, nullptr );
    ASSERT_NE( text->GetBackdrop(), nullptr ) << "the notice sits on a plate";

    // Two rounds check that a hidden notice can be shown again and that hiding removes both
    // sprites each time.
    for( int round = 0; round < 2; ++round )
    {
        Line( "ShowCantCreateAnymore()" );
        EXPECT_EQ( shown.count( notice.Get() ), 1u ) << "round " << round;
        EXPECT_EQ( shown.count( text->GetBackdrop() ), 1u ) << "round " << round;
        Line( "HideCantCreateAnymore()" );
        EXPECT_TRUE( shown.empty() ) << "neither the text nor its plate stays, round " << round;
    }
    EXPECT_EQ( impl()->GetCantCreateNotice().Get(), notice.Get() ) << "one notice, shown and hidden";
    // Clears the recording layer, since the set it writes to ends with this test.
    ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr );
}

// With a menu open, a button press never reaches the controller and a pass updates only the menus;
// once the flag drops, presses reach it again.
TEST_F( EditorTask, WhileAMenuIsOpenTheEditorHearsNoInputAndStandsStill )
{
    ceng::CMouse* mouse = ceng::CMouse::GetSingletonPtr();
    ui.menus->open = true;
    mouse->MouseMove( 100, 100 );
    mouse->MouseButtonDown( 1 );
    EXPECT_FALSE( Editor().GetMouseController()->IsMouseDown() );
    mouse->MouseButtonUp( 1 );
    const int updates = ui.toolbar->updates;
    Pass();
    EXPECT_EQ( ui.toolbar->updates, updates ) << "the editor is not updated";
    EXPECT_EQ( ui.menus->updates, 1 );

    ui.menus->open = false;
    mouse->MouseButtonDown( 1 );
    EXPECT_TRUE( Editor().GetMouseController()->IsMouseDown() );
    mouse->MouseButtonUp( 1 );
}

// The task is stopped before the mouse events, so they must not reach the deleted editor; the
// task's inner part is null afterwards.
TEST_F( EditorTask, TheEditorHearsTheMouseWhileItLivesAndNeverAfterwards )
{
    ceng::CMouse* mouse = ceng::CMouse::GetSingletonPtr();
    task.Stop();
    // Under the address sanitizer a call into the deleted editor would fail here.
    mouse->MouseMove( 120, 60 );
    mouse->MouseButtonDown( 1 );
    mouse->MouseButtonUp( 1 );
    EXPECT_EQ( impl(), nullptr );
}

// A swap and a quit in the same pass: only the menu line is sent. After a restart and a save, the
// swap waits for the pass and then starts the game on the quoted saved name with 1.
TEST_F( EditorTask, SwappingPlaysTheCurrentFileQuotedAndQuittingWinsOverIt )
{
    Line( "SwapToBetweenEditorAndGame()" );
    ui.menus->quit = true;
    Pass();
    EXPECT_EQ( impl(), nullptr );
    EXPECT_EQ( gameLines, std::vector<std::string>{ "StartSubTask( Menu )" } );

    gameLines.clear();
    Start( Fixture( "ramp_to_star.xml" ) );
    Editor().SaveToFile( "myLevel01.xml" );
    Line( "SwapToBetweenEditorAndGame()" );
    EXPECT_NE( impl(), nullptr ) << "the switch waits for the end of the pass";
    Pass();
    EXPECT_EQ( impl(), nullptr );
    EXPECT_EQ( gameLines, std::vector<std::string>{ "StartSubTask( Game, \"myLevel01.xml\", 1 )" } );
}

// A name with a double quote cannot be quoted into the game line: the log shows the quote as \x22,
// nothing is played, and the next pass finds no pending request.
TEST_F( EditorTask, ANameWithADoubleQuoteIsNotPlayed )
{
    gameLines.clear();
    Editor().SaveToFile( "bad\".xml" );
    testsupport::CLogCapture log;
    Line( "SwapToBetweenEditorAndGame()" );
    Pass();
    ASSERT_NE( impl(), nullptr ) << "the editor stays";
    EXPECT_TRUE( gameLines.empty() );
    EXPECT_TRUE( log.Contains( "[ERROR] Editor: the level \"bad\\x22.xml\" cannot be played" ) );
    Pass();
    EXPECT_NE( impl(), nullptr ) << "and the request is forgotten";
}

// Moving 20 pixels down gives one dot and 20 more give four in all; the loop then swings between
// far corners, up to 300 times, until the stroke is ended at no more than 500 dots.
TEST_F( EditorTask, ALightDrawingTrailEndsALongStrokeAtFiveHundredDots )
{
    bOptionsGamePlayLightDraw = true;
    ceng::CMouse* mouse = ceng::CMouse::GetSingletonPtr();
    mouse->MouseMove( 240, 40 );
    mouse->MouseButtonDown( 1 );
    ASSERT_TRUE( Editor().GetMouseController()->IsMouseDown() );
    mouse->MouseMove( 240, 60 );
    EXPECT_EQ( impl()->GetLightDrawDots().GetUsedCount(), 1 );
    mouse->MouseMove( 240, 80 );
    EXPECT_EQ( impl()->GetLightDrawDots().GetUsedCount(), 4 ) << "a dot every 8 pixels";
    for( int i = 0; i < 300 && Editor().GetMouseController()->IsMouseDown(); ++i )
        mouse->MouseMove( i % 2 ? 20 : 460, i % 2 ? 300 : 20 );
    EXPECT_FALSE( Editor().GetMouseController()->IsMouseDown() ) << "the stroke was ended";
    EXPECT_LE( impl()->GetLightDrawDots().GetUsedCount(), 500 );
    mouse->MouseButtonUp( 1 );
}

} // namespace
