/*
 * Tests the level editor as a whole on fixture levels. The LevelEditor fixture builds a
 * CLevelEditor, with or without a fake UI whose toolbar records its calls. It steps the editor
 * frame by frame and draws strokes through it the way a pointer would. Poses lists the bodies'
 * positions and angles, sorted so that a rebuilt world can be compared with the old one. With it
 * the tests check that editing holds the world still, that stopping a test restores it, and that a
 * saved level reloads the same. Other tests cover the palette, the adders and the object limit,
 * the toolbar's claim on presses, loading, and undo without an undo store.
 */
#include "quillo_full/editor/cleveleditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "Direct3D/screen_direction.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/controller_fixture.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/editor/ceditormousecontroller.h"
#include "quillo_full/editor/editor_fixture.h"
#include "quillo_full/editor/groundmodeview.h"
#include "quillo_full/editor/ileveleditorcommandset.h"
#include "quillo_full/flow_fixture.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cquillographicsbridge.h"

namespace {

using editortest::Screen;
using editortest::Vec;
using quillo::CLevelEditor;
typedef ceng::CColor<unsigned char> Colour;

struct Pose
{
    float x, y, angle;
};

// Every body's pose, sorted (a rebuilt world lists its bodies in another order).
std::vector<Pose> Poses( const quillo::CPhysicsTask& task )
{
    // Reads each body's position and angle straight from Box2D.
    std::vector<Pose> poses;
    for( b2Body* body : leveltest::Bodies( task ) )
        poses.push_back( { body->GetPosition().x, body->GetPosition().y, body->GetAngle() } );
    // Sorted by x, then by y; the angle is not part of the key, so bodies at one point have no
    // fixed order.
    std::sort( poses.begin(), poses.end(), []( const Pose& a, const Pose& b ) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    } );
    return poses;
}

std::vector<Vec> StarPositions( const quillo::CPhysicsTask& task )
{
    std::vector<Vec> stars;
    // Kept in the collectables' own order and compared exactly later, so a reload must list the
    // stars in the same order.
    for( const quillo::Collectable& star : task.GetImpl()->GetCollectables() )
        stars.push_back( star.position );
    return stars;
}

void ExpectSamePoses( const std::vector<Pose>& a, const std::vector<Pose>& b )
{
    // The sizes must match first because the loop indexes both lists; each coordinate and angle
    // may then differ by up to 1e-3.
    ASSERT_EQ( a.size(), b.size() );
    for( size_t i = 0; i < a.size(); ++i )
    {
        EXPECT_NEAR( a[ i ].x, b[ i ].x, 1e-3f ) << "body " << i;
        EXPECT_NEAR( a[ i ].y, b[ i ].y, 1e-3f ) << "body " << i;
        EXPECT_NEAR( a[ i ].angle, b[ i ].angle, 1e-3f ) << "body " << i;
    }
}

// The editor on the ramp level (the ball starts in the air at (-14, -8.8)), without its UI
// unless a test asks for the fake one.
class LevelEditor : public flowtest::FlowFixture
{
protected:
    ~LevelEditor() override
    {
        // The light-draw option is global, so a test that sets it would otherwise carry it into
        // the next test.
        bOptionsGamePlayLightDraw = false;
        editor.reset();
        unlockScreenDirection();
    }

    void Make( bool withUi = false )
    {
        // The fake UI is made before the editor; the toolbar test later finds the editor's command
        // set recorded as the toolbar's master. Calling Make again replaces both.
        ui.reset( new editortest::CFakeUi( withUi ) );
        editor.reset( new CLevelEditor( Fixture( "ramp_to_star.xml" ) ) );
    }

    quillo::CPhysicsTask& Task() const { return *editor->GetPhysicsTask(); }
    b2Body* Ball() const { return Task().GetImpl()->GetBallPhysicsObject(); }
    size_t Stars() const { return Task().GetImpl()->GetCollectables().size(); }
    size_t WallPins() const { return Task().GetImpl()->GetWallPins().size(); }
    Colour StrokeColour() const { return editor->GetMouseController()->GetDrawingInterface()->GetDrawingColor(); }
    quillo::CEditorMouseController* Editing() const
    {
        // Gives null while a test runs, because the gameplay's controller replaces the editor's
        // then.
        return dynamic_cast<quillo::CEditorMouseController*>( editor->GetMouseController() );
    }

    void Frames( int count )
    {
        for( int i = 0; i < count; ++i )
        {
            // Each frame first advances the threads by 17 ms, about sixty frames a second, then
            // updates the editor.
            Threads( 17 );
            editor->Update();
        }
    }

    void Draw( const testsupport::CStroke& stroke )
    {
        // Moving to the first point before the press makes the stroke start there; the loop then
        // visits that point a second time.
        editor->MouseMove( stroke.front() );
        editor->MouseButtonDown( 1 );
        for( const Vec& p : stroke )
            editor->MouseMove( p );
        editor->MouseButtonUp( 1 );
    }

    std::unique_ptr<editortest::CFakeUi> ui;
    std::unique_ptr<CLevelEditor> editor;
};

TEST_F( LevelEditor, EditingHoldsTheWorldStillAndStoppingASimulationRestoresEveryPose )
{
    Make();
    ASSERT_TRUE( Ball() );
    const std::vector<Pose> start = Poses( Task() );
    // Twenty frames of editing: the ball, which starts in the air, must not fall.
    Frames( 20 );
    ExpectSamePoses( Poses( Task() ), start );

    editor->ToggleSimulation();
    EXPECT_FALSE( editor->GetEditorRunning() );
    EXPECT_EQ( dynamic_cast<quillo::CEditorMouseController*>( editor->GetMouseController() ), nullptr )
        << "the gameplay's controller draws now";
    Draw( testsupport::SquareStroke( 300.0f, 60.0f, 40.0f ) );
    Frames( 60 );
    EXPECT_GT( Ball()->GetPosition().y, -8.0f ) << "the ball fell";
    // The drawn square adds exactly one body to the running world.
    EXPECT_EQ( leveltest::Bodies( Task() ).size(), start.size() + 1 ) << "the test stroke became a body";

    editor->ToggleSimulation();
    EXPECT_TRUE( editor->GetEditorRunning() );
    // After stopping, the body count and every pose match the start, so the test stroke's body is
    // gone too.
    ExpectSamePoses( Poses( Task() ), start );
    ASSERT_NE( Editing(), nullptr );
}

TEST_F( LevelEditor, TogglingTwiceInOneFrameLeavesAFreshControllerOnTheRestoredWorld )
{
    Make();
    editor->MouseMove( Screen( -14.0f, -8.8f ) );
    editor->MouseButtonDown( 1 );
    ASSERT_TRUE( Editing()->IsDragging() );
    editor->MouseMove( Screen( -14.0f, -8.8f ) + Vec( 30.0f, 0.0f ) );
    // A 30 px move carried the ball from x = -14 to -12, so the camera shows 15 px for each metre.
    EXPECT_NEAR( Ball()->GetPosition().x, -12.0f, 0.1f ) << "30 pixels are 2 m";
    const std::vector<Pose> dragged = Poses( Task() );

    // Two toggles with no frame between them give back the world as it stood while dragged, under
    // a new controller with no drag and no press.
    editor->ToggleSimulation();
    editor->ToggleSimulation();
    EXPECT_FALSE( Editing()->IsDragging() ) << "a new controller";
    EXPECT_FALSE( Editing()->IsMouseDown() );
    ExpectSamePoses( Poses( Task() ), dragged );
}

// Fixed ground (the G key) stays chosen across a test, though the editor makes its mouse
// controller anew; its strokes are drawn pale while editing and as a level draws them in the test.
TEST_F( LevelEditor, FixedGroundStaysChosenAcrossATestAndIsDrawnPaleOnlyWhileEditing )
{
    Make();
    // The body drawn about the screen point (the world's order changes when it is rebuilt).
    const auto at = [this]( float x, float y ) {
        return Task().GetObjectAtPosition(
            quillo::CCamera::GetSingletonPtr()->ConvertScreenToPhysics( ceng::CPoint<int>( static_cast<int>( x ), static_cast<int>( y ) ) ) );
    };
    // Reads the alpha of the sprite that the body's graphics bridge holds.
    const auto alpha = []( const b2Body* body ) { return quillo::GetGraphicsBridge( body )->GetSprite()->GetAlpha(); };
    Draw( testsupport::SquareStroke( 160.0f, 60.0f, 40.0f ) );
    Frames( 1 );
    ASSERT_TRUE( at( 180.0f, 80.0f ) );
    ASSERT_EQ( at( 180.0f, 80.0f )->GetType(), b2_dynamicBody );
    EXPECT_EQ( alpha( at( 180.0f, 80.0f ) ), 255 ) << "a falling body is drawn as it is";

    // Ground mode is chosen, and the two toggles make the mouse controller anew; the next stroke
    // must still become a static body.
    editor->SetDrawingStatic( true );
    editor->ToggleSimulation();
    editor->ToggleSimulation();
    Draw( testsupport::SquareStroke( 300.0f, 60.0f, 40.0f ) );
    Frames( 1 );
    ASSERT_TRUE( at( 320.0f, 80.0f ) );
    ASSERT_EQ( at( 320.0f, 80.0f )->GetType(), b2_staticBody ) << "still fixed ground after a test";
    EXPECT_EQ( alpha( at( 320.0f, 80.0f ) ), quillo::CGroundModeView::ground_stroke_alpha );

    // Starting a test draws the ground at full alpha, and stopping it makes the ground pale again.
    editor->ToggleSimulation();
    Frames( 1 );
    ASSERT_TRUE( at( 320.0f, 80.0f ) );
    EXPECT_EQ( alpha( at( 320.0f, 80.0f ) ), 255 ) << "the test draws the ground as a level does";
    editor->ToggleSimulation();
    Frames( 1 );
    ASSERT_TRUE( at( 320.0f, 80.0f ) );
    EXPECT_EQ( alpha( at( 320.0f, 80.0f ) ), quillo::CGroundModeView::ground_stroke_alpha ) << "and pale again";
}

TEST_F( LevelEditor, ThePaletteWrapsBothWaysAndTheWheelStepsItWithoutTurningAnything )
{
    Make();
    // Index 0 is the first colour. Stepping back from it wraps to 10, so the palette has 11
    // entries, and stepping forward from 10 returns to 0.
    EXPECT_EQ( editor->GetDrawingColorIndex(), 0 );
    EXPECT_EQ( StrokeColour(), Colour( 55, 68, 223, 0 ) );
    editor->PrevDrawingColor();
    EXPECT_EQ( editor->GetDrawingColorIndex(), 10 );
    EXPECT_EQ( StrokeColour(), Colour( 18, 90, 77, 0 ) );
    EXPECT_EQ( editor->GetCommandSet()->NextDrawingColor(), Colour( 55, 68, 223, 0 ) );
    EXPECT_EQ( editor->GetDrawingColorIndex(), 0 );
    // Ten steps visit indices 1 to 10 in order; the eleventh comes back to 0.
    for( int i = 1; i <= 10; ++i )
        EXPECT_EQ( editor->GetCommandSet()->NextDrawingColor(), CLevelEditor::GetPaletteColor( i ) );
    EXPECT_EQ( editor->GetCommandSet()->NextDrawingColor(), CLevelEditor::GetPaletteColor( 0 ) );

    const std::vector<Pose> start = Poses( Task() );
    editor->MouseMove( Vec( 240.0f, 40.0f ) );
    // Button 8 steps the colour forward and 16 steps it back: from 0, one press of 8 gives 1, and
    // two presses of 16 give 0 and then wrap to 10. No body moves or turns.
    editor->MouseButtonDown( 8 );
    editor->MouseButtonUp( 8 );
    EXPECT_EQ( editor->GetDrawingColorIndex(), 1 );
    editor->MouseButtonDown( 16 );
    editor->MouseButtonDown( 16 );
    EXPECT_EQ( editor->GetDrawingColorIndex(), 10 );
    ExpectSamePoses( Poses( Task() ), start );
}

TEST_F( LevelEditor, TheAddersPlaceAtThePointerAndAreRefusedAtTheObjectLimit )
{
    Make( true );
    editor->MouseMove( Vec( 240.0f, 40.0f ) );
    ui->toolbar->calls.clear();
    const size_t bodies = leveltest::Bodies( Task() ).size();
    const size_t stars = Stars();
    const size_t pins = WallPins();

    // While the limit is shown, every adder, direct or by drag, is refused: no body, star or pin
    // is added, no drag starts and the toolbar gets no call.
    Task().SetNeedShowCantCreateAnymore();
    editor->AddTheBall();
    editor->AddCollectable();
    editor->AddAWallPin();
    editor->GetCommandSet()->AddBallOnDrag( 0, 0 );
    editor->GetCommandSet()->AddStarOnDrag( 0, 0 );
    editor->GetCommandSet()->AddWallPinOnDrag( 0, 0, 3 );
    EXPECT_EQ( leveltest::Bodies( Task() ).size(), bodies );
    EXPECT_EQ( Stars(), stars );
    EXPECT_EQ( WallPins(), pins );
    EXPECT_FALSE( Editing()->IsDragging() );
    EXPECT_TRUE( ui->toolbar->calls.empty() ) << "a refused drag-in leaves the toolbar open";

    Task().HideCantCreateAnymore();
    editor->AddCollectable();
    EXPECT_EQ( Stars(), stars + 1 );
    const Vec star = Task().GetImpl()->GetCollectables().back().position;
    // The star is placed at the pointer, (240, 40) on the screen, turned into a physics point by
    // the camera.
    const Vec expected = quillo::CCamera::GetSingletonPtr()->ConvertScreenToPhysics( ceng::CPoint<int>( 240, 40 ) );
    EXPECT_NEAR( star.x, expected.x, 1e-4f );
    EXPECT_NEAR( star.y, expected.y, 1e-4f );
    editor->AddAWallPin();
    EXPECT_EQ( WallPins(), pins + 1 );

    editor->MouseMove( Vec( 400.0f, 40.0f ) );
    ui->toolbar->calls.clear();
    // The first drag-in adds a star, starts dragging it and closes the toolbar; a second call
    // while that drag goes on adds nothing.
    editor->GetCommandSet()->AddStarOnDrag( 0, 0 );
    EXPECT_EQ( Stars(), stars + 2 );
    EXPECT_TRUE( Editing()->IsDragging() ) << "the new star follows the finger";
    EXPECT_EQ( ui->toolbar->calls, std::vector<std::string>{ "CloseToolbar" } );
    editor->GetCommandSet()->AddStarOnDrag( 0, 0 );
    EXPECT_EQ( Stars(), stars + 2 ) << "only the first drag event after leaving the button adds";
    editor->MouseButtonUp( 1 );
}

TEST_F( LevelEditor, APressOnAnOpenToolbarIsTheToolbarsAndMovesWithoutAButtonReachIt )
{
    Make( true );
    editortest::CFakeToolbar& toolbar = *ui->toolbar;
    EXPECT_EQ( toolbar.master, editor->GetCommandSet() );
    // While the fake toolbar claims the pointer, the press never reaches the controller; the
    // toolbar sees only the button-less move to (400, 300).
    toolbar.onToolbar = true;
    editor->MouseMove( Vec( 400.0f, 300.0f ) );
    editor->MouseButtonDown( 1 );
    EXPECT_FALSE( Editing()->IsMouseDown() );
    EXPECT_EQ( toolbar.calls, std::vector<std::string>{ "CheckMouseMovement 400,300" } );
    toolbar.onToolbar = false;
    // With the toolbar no longer claiming, the press goes to the controller, and a move while the
    // button is down is not passed to the toolbar, so it still has one call.
    editor->MouseButtonDown( 1 );
    editor->MouseMove( Vec( 410.0f, 300.0f ) );
    EXPECT_EQ( toolbar.calls.size(), 1u ) << "not while drawing";
    editor->MouseButtonUp( 1 );

    toolbar.calls.clear();
    // Two starts give a single SetEditable 0, so the second start changes nothing; the stop gives
    // SetEditable 1.
    editor->GetCommandSet()->StartSimulation();
    editor->GetCommandSet()->StartSimulation();
    editor->GetCommandSet()->StopSimulation();
    EXPECT_EQ( toolbar.calls, ( std::vector<std::string>{ "SetEditable 0", "SetEditable 1" } ) );
    Frames( 3 );
    // The toolbar is updated once each frame.
    EXPECT_EQ( toolbar.updates, 3 );
}

TEST_F( LevelEditor, LoadingWhileSimulatingEndsInEditingWithTheLevelLoaded )
{
    Make();
    editor->ToggleSimulation();
    Frames( 5 );
    // Loading during a test ends it: the editor is editing again with the new file's name, and the
    // ball, placed at y = 0, does not fall.
    editor->LoadFromFile( Fixture( "star_under_ball.xml" ) );
    EXPECT_TRUE( editor->GetEditorRunning() );
    EXPECT_EQ( editor->GetFilename(), Fixture( "star_under_ball.xml" ) );
    ASSERT_TRUE( Ball() );
    EXPECT_NEAR( Ball()->GetPosition().y, 0.0f, 1e-4f );
    Frames( 5 );
    EXPECT_NEAR( Ball()->GetPosition().y, 0.0f, 1e-4f ) << "and stands still";
}

TEST_F( LevelEditor, ASaveWritesTheLevelFormatAndAStartedTestIsSavedAsItStoodAtTheSwitch )
{
    Make();
    editor->MouseMove( Vec( 240.0f, 40.0f ) );
    editor->AddCollectable();
    // A bare file name is written into the player's documents folder.
    editor->SaveToFile( "myLevel01.xml" );
    EXPECT_EQ( editor->GetFilename(), "myLevel01.xml" );
    ASSERT_TRUE( std::filesystem::exists( flowtest::Documents() / "myLevel01.xml" ) );
    const std::vector<Pose> poses = Poses( Task() );
    const std::vector<Vec> stars = StarPositions( Task() );

    // A second editor reading the file must see the same bodies and stars.
    CLevelEditor reloaded( "myLevel01.xml" );
    ExpectSamePoses( Poses( *reloaded.GetPhysicsTask() ), poses );
    EXPECT_EQ( StarPositions( *reloaded.GetPhysicsTask() ), stars );

    editor->ToggleSimulation();
    Draw( testsupport::SquareStroke( 300.0f, 60.0f, 40.0f ) );
    Frames( 40 );
    // This save comes during a test, yet it writes the level as it stood when the test began, and
    // the test keeps running.
    editor->SaveToFile( "myLevel02.xml" );
    quillo::CPhysicsTask written;
    ASSERT_TRUE( written.LoadFromFile( "myLevel02.xml", true ) );
    ExpectSamePoses( Poses( written ), poses );  // neither the fallen ball nor the test stroke
    EXPECT_EQ( StarPositions( written ), stars );
    EXPECT_FALSE( editor->GetEditorRunning() ) << "the test goes on";
}

// What the player's folder holds under name.
std::string SavedText( const std::string& name )
{
    // Binary mode keeps the bytes as written, line endings included, so two saves can be compared
    // byte for byte.
    std::ifstream file( flowtest::Documents() / name, std::ios::binary );
    return std::string( std::istreambuf_iterator<char>( file ), std::istreambuf_iterator<char>() );
}

// A stroke drawn in the editor and saved once is written the same after it is read back: its
// picture is the one loading makes of it (size, place, turning point), and its points are
// those a load gives.
TEST_F( LevelEditor, AStrokeDrawnInTheEditorIsWrittenTheSameFromItsFirstSave )
{
    // Seventeen points on a circle of radius 37 about (160, 110); the last equals the first, so
    // the ring closes.
    testsupport::CStroke ring;
    for( int i = 0; i <= 16; ++i )
    {
        const float a = 6.2831853f * static_cast<float>( i ) / 16.0f;
        ring.push_back( Vec( 160.0f + 37.0f * std::cos( a ), 110.0f + 37.0f * std::sin( a ) ) );
    }
    const struct
    {
        testsupport::CStroke stroke;
        bool lightDraw;
        const char* what;
    } cases[] = {
        { testsupport::SquareStroke( 301.0f, 61.0f, 43.0f ), false, "a box" },
        { testsupport::HandStroke( ring ), false, "a circle" },
        { testsupport::HandStroke( { Vec( 121.0f, 63.0f ), Vec( 207.0f, 91.0f ), Vec( 153.0f, 147.0f ), Vec( 121.0f, 63.0f ) } ),
          false, "a triangle" },
        { testsupport::LineStroke( Vec( 97.0f, 203.0f ), Vec( 229.0f, 151.0f ) ), false, "a sloping line" },
        { testsupport::SquareStroke( 301.0f, 61.0f, 43.0f ), true, "a box drawn without the live stroke" },
    };
    for( const auto& c : cases )
    {
        // Each case builds a new editor so strokes don't pile up; the light-draw option is set
        // before drawing and cleared when the case ends.
        Make();
        bOptionsGamePlayLightDraw = c.lightDraw;
        const size_t bodies = leveltest::Bodies( Task() ).size();
        Draw( c.stroke );
        ASSERT_EQ( leveltest::Bodies( Task() ).size(), bodies + 1 ) << c.what;
        editor->SaveToFile( "first.xml" );
        {
            // The reloaded editor lives only in this scope, so it is gone before the two texts are
            // compared.
            CLevelEditor reloaded( "first.xml" );
            reloaded.SaveToFile( "second.xml" );
        }
        EXPECT_EQ( SavedText( "second.xml" ), SavedText( "first.xml" ) ) << c.what;
        bOptionsGamePlayLightDraw = false;
    }
}

TEST_F( LevelEditor, WithoutAnUndoStoreUndoAndRedoChangeNothing )
{
    Make();
    editor->MouseMove( Vec( 240.0f, 40.0f ) );
    editor->AddCollectable();
    const size_t stars = Stars();
    // With no undo store, Undo and Redo leave the added star in place.
    editor->Undo();
    editor->Redo();
    EXPECT_EQ( Stars(), stars );
}

} // namespace
