/*
 * Tests the game's mouse cursor: how cursor names map to type numbers, how pushing and popping
 * states changes the type, colour, shown sprite and platform cursor, and how the sprite follows
 * the pointer and the buttons. Each fixture test registers the cannot-kick image with a fake
 * graphics factory, points the screen layer at a set that records shown sprites, hands the event
 * bridge a recording platform cursor and turns custom cursors on. Tests reach the cursor only
 * through its static singleton, and the fixture's destructor deletes it before undoing that setup.
 */
#include "quillo_full/drawing/cmousecursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/gfx/animation/animatedsprite.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/inputdevice/mouse.h"
#include "quillo_full/options/cglobaloptions.h"
#include "support/memory_surface.h"
#include "support/shown_sprites.h"
#include "support/temp_folder.h"

namespace {

using ceng::CPoint;
using ceng::CSprite;
using quillo::CMouseCursor;
typedef ceng::CColor<unsigned char> Color;

// The image that pushing cursor type 3 loads in these tests; the fixture registers this path with
// the fake factory, and ImageLoads counts its loads to show that the sprite is kept rather than
// loaded again.
const char* const cant_kick_image = "data/gfx/cursor_cantkickball.png";

// The platform cursor: records what it is asked to do.
class CRecordingHardware : public ceng::IMouseHardware
{
public:
    // Each call appends a word, so tests can compare the whole ordered sequence; cursor changes
    // and input capture are not recorded.
    void MouseCursorShow() override { calls.push_back( "show" ); }
    void MouseCursorHide() override { calls.push_back( "hide" ); }
    void MouseChangeCursorTo( ceng::ceng_mouse::hardware_cursor ) override {}
    void MouseCaptureInput( bool ) override {}

    std::vector<std::string> calls;
};

// The gameplay options of the global options singleton; the fixture deletes that singleton after
// each test, so a flag changed through this does not reach the next test.
quillo::options::COptionsGameplay& Gameplay()
{
    return *ceng::CSingleton<quillo::CGlobalOptions>::GetSingletonPtr()->gameplay;
}

// A fresh cursor and fresh options per test (in a Documents folder of its own), over fake
// graphics, a recording screen layer and platform cursor.
class MouseCursorTest : public ::testing::Test
{
protected:
    MouseCursorTest()
    {
        // Lets type 3 load its image from memory, with no file on disk.
        factory.AddImage( cant_kick_image, 48, 24, Color( 220, 40, 40, 255 ) );
        // Sprites the layer shows land in the set shown, so shown.count tells whether the cursor
        // sprite is on screen.
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<testsupport::CShownSprites>( shown ) );
        ceng::CEventBridge::GetSingletonPtr()->SetHardwareMouse( &hardware );
        // With this flag off the cursor type stays 0, as the last test shows, so every other test
        // needs it on.
        Gameplay().customCursorsInUse = true;
    }

    ~MouseCursorTest() override
    {
        // The process keeps its cursor; a test's goes before the graphics it used.
        delete ceng::CStaticSingleton<CMouseCursor>::GetSingletonPtr();
        ceng::CEventBridge::GetSingletonPtr()->ReleaseHardwareMouse();
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr );
        // Deleting the options gives the next test default gameplay options again.
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
    }

    static CMouseCursor* Cursor() { return ceng::CStaticSingleton<CMouseCursor>::GetSingletonPtr(); }

    int ImageLoads() const
    {
        int loads = 0;
        for( const std::string& file : factory.myLoads )
            loads += file == cant_kick_image ? 1 : 0;
        return loads;
    }

    // Declared before documentsEnv because members are built in declaration order and the variable
    // takes this folder's path.
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv documentsEnv{ "QUILLO_DOCUMENTS", documents.Path().c_str() };
    testsupport::CFakeGfxFactory factory;
    std::set<const CSprite*> shown;
    CRecordingHardware hardware;
};

// Exact lower-case names give types 0 to 4; a name in other case and the empty string both fall
// back to 0.
TEST( MouseCursorNames, NamesMapToTypes )
{
    const struct
    {
        const char* name;
        int type;
    } cases[] = { { "cursor_normal_arrow", 0 }, { "cursor_draw_icon", 1 },       { "cursor_kickball_icon", 2 },
                  { "cursor_cantkickball_icon", 3 }, { "cursor_hidden_cursor", 4 }, { "Cursor_Draw_Icon", 0 },
                  { "", 0 } };
    for( const auto& c : cases )
        EXPECT_EQ( CMouseCursor::fromString( c.name ), c.type ) << c.name;
}

// Trace: pushing 3 from 0 loads the sprite and shows it at the pointer (0, 0) plus (-5, -6).
// Pushing 4 hides it and reports no sprite, popping back to 3 shows the same object again, and
// popping to 0 drops it. The file is loaded once, and the platform cursor is hidden on leaving 0
// and shown on coming back.
TEST_F( MouseCursorTest, StatesStackAndTheCannotKickSpriteIsLoadedOnce )
{
    EXPECT_EQ( Cursor()->GetCursorType(), 0 );
    Cursor()->PushCursorState( 3 );
    EXPECT_EQ( Cursor()->GetCursorType(), 3 );
    CSprite* cantKick = Cursor()->GetCursorSprite();
    ASSERT_NE( cantKick, nullptr );
    EXPECT_EQ( cantKick->GetRect().x, -5 ) << "placed at the pointer plus (-5, -6)";
    EXPECT_EQ( cantKick->GetRect().y, -6 );
    EXPECT_EQ( shown.count( cantKick ), 1u );
    const testsupport::CMemorySurface* image =
        static_cast<const testsupport::CMemorySurface*>( cantKick->GetPixelData( cantKick ) );
    // The surface behind the sprite must carry a zoomability state of false.
    EXPECT_FALSE( ceng::CAnyContainerCast<bool>( image->myStates.at( ceng::IPixel::state_zoomability ) ) )
        << "the camera's zoom leaves the cursor alone";

    Cursor()->PushCursorState( 4 );
    EXPECT_EQ( Cursor()->GetCursorType(), 4 );
    EXPECT_EQ( Cursor()->GetCursorSprite(), nullptr );
    EXPECT_EQ( shown.count( cantKick ), 0u ) << "hidden";

    Cursor()->PopCursorState();
    EXPECT_EQ( Cursor()->GetCursorType(), 3 );
    EXPECT_EQ( Cursor()->GetCursorSprite(), cantKick ) << "the kept sprite";
    EXPECT_EQ( shown.count( cantKick ), 1u ) << "shown again";

    Cursor()->PopCursorState();
    EXPECT_EQ( Cursor()->GetCursorType(), 0 );
    EXPECT_EQ( Cursor()->GetCursorSprite(), nullptr );
    EXPECT_EQ( shown.count( cantKick ), 0u );
    EXPECT_EQ( ImageLoads(), 1 );
    EXPECT_EQ( hardware.calls, ( std::vector<std::string>{ "hide", "show" } ) )
        << "the platform cursor goes when type 0 is left and comes back with it";
}

// The stack saves the colour with the type: red is pushed, blue is set, and popping brings red
// back. The type never leaves 0, so the platform cursor is never told anything.
TEST_F( MouseCursorTest, PushingTheCurrentTypeSavesAStateAndChangesNothing )
{
    const Color red( 255, 0, 0, 255 );
    Cursor()->SetCursorColor( red );
    Cursor()->PushCursorState( 0 );
    EXPECT_EQ( Cursor()->GetSavedStateCount(), 1 );
    EXPECT_EQ( Cursor()->GetCursorType(), 0 );
    Cursor()->SetCursorColor( Color( 0, 0, 255, 255 ) );
    Cursor()->PopCursorState();
    EXPECT_EQ( Cursor()->GetCursorType(), 0 );
    EXPECT_EQ( Cursor()->GetCursorColor(), red ) << "the saved colour comes back";
    EXPECT_TRUE( hardware.calls.empty() );
}

// Popping with nothing saved returns to type 0 without touching the colour; Clear drops both saved
// states and also returns to 0.
TEST_F( MouseCursorTest, PoppingAnEmptyStackAndClearingGoBackToTheArrow )
{
    const Color green( 0, 255, 0, 255 );
    Cursor()->SetCursor( 3 );
    Cursor()->SetCursorColor( green );
    Cursor()->PopCursorState();
    EXPECT_EQ( Cursor()->GetCursorType(), 0 );
    EXPECT_EQ( Cursor()->GetCursorColor(), green ) << "the colour stays";

    Cursor()->PushCursorState( 1 );
    Cursor()->PushCursorState( 4 );
    Cursor()->Clear();
    EXPECT_EQ( Cursor()->GetSavedStateCount(), 0 );
    EXPECT_EQ( Cursor()->GetCursorType(), 0 );
}

// Trace: at pointer (100, 100) the sprite sits at (95, 94) through the offset (-5, -6). A move to
// the same position leaves the sprite where the test put it, while a move to (101, 100) places it
// at 96. SetCursorImage2 replaces the offset and places the sprite at once: (101 + 1, 100 + 1) =
// (102, 101).
TEST_F( MouseCursorTest, TheSpriteFollowsThePointerButNotToWhereItAlreadyIs )
{
    Cursor()->SetCursor( 3 );
    ceng::CMouse* mouse = ceng::CMouse::GetSingletonPtr();
    mouse->MouseMove( 100, 100 );
    CSprite* sprite = Cursor()->GetCursorSprite();
    EXPECT_EQ( sprite->GetRect().x, 95 );
    EXPECT_EQ( sprite->GetRect().y, 94 );

    sprite->MoveTo( 0, 0 );
    mouse->MouseMove( 100, 100 );
    EXPECT_EQ( sprite->GetRect().x, 0 ) << "the stored position: the sprite is not moved";
    mouse->MouseMove( 101, 100 );
    EXPECT_EQ( sprite->GetRect().x, 96 );
    EXPECT_EQ( Cursor()->GetPosition(), CPoint<int>( 101, 100 ) );

    Cursor()->SetCursorImage2( CPoint<int>( 1, 1 ) );
    EXPECT_EQ( sprite->GetRect().x, 102 );
    EXPECT_EQ( sprite->GetRect().y, 101 );
}

// The kept cannot-kick sprite comes back where the pointer is now, not where it was last shown
// (a second kick elsewhere showed the icon at the first kick's place).
TEST_F( MouseCursorTest, TheKeptCannotKickSpriteComesBackAtThePointer )
{
    // Trace: shown first with the pointer at (90, 166), then pushed again after a move to (231,
    // 206), the kept sprite lands at (231 - 5, 206 - 6) = (226, 200).
    ceng::CMouse* mouse = ceng::CMouse::GetSingletonPtr();
    mouse->MouseMove( 90, 166 );
    Cursor()->PushCursorState( 3 );
    CSprite* sprite = Cursor()->GetCursorSprite();
    ASSERT_NE( sprite, nullptr );
    Cursor()->PopCursorState();
    ASSERT_EQ( Cursor()->GetCursorSprite(), nullptr );

    mouse->MouseMove( 231, 206 );
    Cursor()->PushCursorState( 3 );
    ASSERT_EQ( Cursor()->GetCursorSprite(), sprite ) << "the kept sprite";
    EXPECT_EQ( sprite->GetRect().x, 226 );
    EXPECT_EQ( sprite->GetRect().y, 200 );

    // An offset given in between does not stay with the kept sprite.
    Cursor()->SetCursorImage2( CPoint<int>( 40, 40 ) );
    Cursor()->PopCursorState();
    mouse->MouseMove( 300, 100 );
    Cursor()->PushCursorState( 3 );
    // (300 - 5, 100 - 6): the default offset is back, not (40, 40).
    EXPECT_EQ( sprite->GetRect().x, 295 );
    EXPECT_EQ( sprite->GetRect().y, 94 );
}

// Button 1 is pressed before type 3 is set, yet the new sprite starts on mouse_up; a press made
// while it exists switches it to mouse_down, and releasing button 4 switches it back.
TEST_F( MouseCursorTest, ButtonsPlayTheSpritesPressAndReleaseAnimations )
{
    ceng::CMouse* mouse = ceng::CMouse::GetSingletonPtr();
    mouse->MouseButtonDown( 1 );
    Cursor()->SetCursor( 3 );
    ceng::CAnimatedSprite* sprite = dynamic_cast<ceng::CAnimatedSprite*>( Cursor()->GetCursorSprite() );
    ASSERT_NE( sprite, nullptr ) << "the cursor file is an animated sprite";
    EXPECT_EQ( sprite->GetCurrentAnimationName(), "mouse_up" );
    mouse->MouseButtonDown( 1 );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), "mouse_down" );
    mouse->MouseButtonUp( 4 );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), "mouse_up" );
}

// With custom cursors off a push still saves a state, but the type reads 0, SetCursor(3) makes no
// sprite and the platform cursor is left alone.
TEST_F( MouseCursorTest, WithoutCustomCursorsTheTypeStaysTheArrow )
{
    Gameplay().customCursorsInUse = false;
    Cursor()->PushCursorState( 4 );
    EXPECT_EQ( Cursor()->GetCursorType(), 0 ) << "the gameplay never sees a hidden cursor";
    EXPECT_EQ( Cursor()->GetSavedStateCount(), 1 );
    Cursor()->SetCursor( 3 );
    EXPECT_EQ( Cursor()->GetCursorSprite(), nullptr );
    EXPECT_TRUE( hardware.calls.empty() );
}

} // namespace
