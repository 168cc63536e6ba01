/*
 * Tests CIslandSelector, the sea map on which each island is a button that may carry a lock
 * showing its star threshold. The SeaMapFixture sets islands, the player's stars, camera zooms and
 * debug flags, and drives a test clock. Make builds a fresh selector over fresh caches, while At
 * and RunTo step the clock from a start of 1000 ms and call Update, as the game loop would. The
 * cases cover when an island is locked, when its lock opens with an animation that holds taps
 * back, and how taps and a pending island choose an island and hide the map. They also cover
 * map-editing mode, the sea camera's scale, and how drawing on the sea turns taps and camera
 * movement off and saves the doodles.
 */
#include "quillo_full/ui/levelmap/cislandselector.h"

#include <gtest/gtest.h>

#include <string>

#include "ceng/gfx/ctextsprite.h"
#include "quillo_full/ui/levelmap/ccameramanager.h"
#include "quillo_full/ui/levelmap/ccheapmousecontroller.h"
#include "quillo_full/ui/levelmap/seamap_fixture.h"

namespace {

using quillo::CIslandSelector;
typedef ceng::math::CVector2<float> Vec;

// The middle of the sprite as drawn (its size times its scale).
Vec Middle( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    // The sprite's rect keeps its unscaled size, so the drawn size is rect size times scale: a
    // 40-wide sprite at x 350 with scale 2.5 has its middle at 350 + 50 = 400.
    const ceng::CRect<int> rect = sprite->GetRect();
    return Vec( static_cast<float>( rect.x ) + static_cast<float>( rect.w ) * sprite->GetScaleX() * 0.5f,
                static_cast<float>( rect.y ) + static_cast<float>( rect.h ) * sprite->GetScaleY() * 0.5f );
}

std::string TextOf( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    // dynamic_cast yields null for a sprite that is not a text sprite, and the placeholder string
    // then shows up in the failure message.
    const ceng::CTextSprite* text = dynamic_cast<const ceng::CTextSprite*>( sprite.Get() );
    return text != nullptr ? text->GetText() : "(no text sprite)";
}

class IslandSelector : public testsupport::SeaMapFixture
{
protected:
    // A new selector over new caches (which read each file once).
    void Make()
    {
        // The old selector goes first, before the caches it was built over are reset.
        selector.reset();
        caches.reset();
        selector.reset( new CIslandSelector( Caches() ) );
    }

    // Moves the clock to ms after the selector was made and updates it.
    void At( unsigned int ms )
    {
        // The selector counts as made at clock 1000, so ms is an offset from that moment.
        clock.Set( 1000 + ms );
        selector->Update();
    }

    // Updates every 17 ms up to ms after the selector was made.
    void RunTo( unsigned int ms )
    {
        // Steps on from the last time reached in 17 ms increments while they stay at or below ms,
        // then lands exactly on ms; from 0 to 50 it calls At(17), At(34) and At(50).
        for( unsigned int t = clock.Now() - 1000 + 17; t <= ms; t += 17 )
            At( t );
        At( ms );
    }

    // A tap on the middle of island index's button, as the cheap UI hands it on.
    void Tap( int index )
    {
        quillo::CCheapUi& ui = selector->GetCheapUi();
        // The tap goes straight to the cheap UI, so whether the mouse controller is enabled plays
        // no part in it.
        ui.MouseMoved( Middle( selector->GetIslandButtons()[ static_cast<size_t>( index ) ].button ) );
        ui.MouseDown();
        ui.MouseUp();
    }

    // The selector is destroyed before the fixture's own members are torn down.
    ~IslandSelector() override { selector.reset(); }

    std::unique_ptr<CIslandSelector> selector;
};

TEST_F( IslandSelector, LocksByStarCount )
{
    struct Case
    {
        int stars;
        int threshold;
        bool lock;
        bool opening;
        const char* why;
    };
    // Stars below the threshold lock the island, stars equal to it make the lock open now, and
    // more stars leave no lock; with zero stars and threshold 0 there is neither a lock nor an
    // opening.
    const Case cases[] = {
        { 3, 5, true, false, "below the threshold: locked" },
        { 5, 5, true, true, "at it: the lock opens now" },
        { 7, 5, false, false, "above it: open" },
        { 0, 0, false, false, "no stars never opens a lock, not even at threshold 0" },
        { 0, 3, true, false, "no stars, a threshold: locked" },
    };
    for( const Case& c : cases )
    {
        // Each case starts from a clean fixture and its own selector.
        Reset();
        Islands( { c.threshold } );
        Stars( c.stars );
        Make();
        const CIslandSelector::CIslandButton& island = selector->GetIslandButtons().at( 0 );
        EXPECT_EQ( island.lock.Get() != nullptr, c.lock ) << c.why;
        EXPECT_EQ( island.opening, c.opening ) << c.why;
        EXPECT_EQ( selector->IsLockAnimation(), c.opening ) << c.why;
        EXPECT_EQ( selector->HasSpecialStarAmount(), c.opening ) << c.why;
        if( c.lock )
        {
            // A locked island shows its threshold as the text under the lock.
            EXPECT_EQ( TextOf( island.text ), std::to_string( c.threshold ) ) << c.why;
        }
        selector.reset();
    }
}

TEST_F( IslandSelector, StartsHiddenWithEverySpriteOnItsIsland )
{
    // Two islands with thresholds 0 and 4; with no stars set, the second one is locked.
    Islands( { 0, 4 } );
    Make();
    EXPECT_TRUE( selector->IsHidden() );
    ASSERT_EQ( selector->GetIslandButtons().size(), 2u );
    for( int index = 0; index < 2; ++index )
    {
        const CIslandSelector::CIslandButton& island = selector->GetIslandButtons()[ static_cast<size_t>( index ) ];
        // Island ids start at 1 (see the tap test), so button index i sits on the centre the
        // fixture gives island i + 1, at height 300.
        const Vec centre( static_cast<float>( Centre( index + 1 ) ), 300.0f );
        EXPECT_NEAR( Middle( island.button ).x, centre.x, 1.0f );
        EXPECT_NEAR( Middle( island.button ).y, centre.y, 1.0f );
        EXPECT_GT( island.button->GetRect().w, 60 ) << "the island's drawing";
        // The selector starts hidden, so every sprite is fully transparent.
        EXPECT_EQ( island.button->GetAlpha(), 0 );
        EXPECT_EQ( island.button->GetZ(), 58 );
        // Widget ids are positions in the button list, while the island ids start at 1.
        EXPECT_EQ( selector->GetCheapUi().GetWidgets()[ static_cast<size_t>( index ) ]->GetId(), index );
    }
    const CIslandSelector::CIslandButton& locked = selector->GetIslandButtons()[ 1 ];
    // The lock sits on the middle of the second island, at (400, 300).
    EXPECT_EQ( Middle( locked.lock ), Vec( 400.0f, 300.0f ) );
    EXPECT_GT( Middle( locked.text ).y, 300.0f ) << "the threshold under the lock";
    EXPECT_EQ( locked.lock->GetAlpha(), 0 );
    EXPECT_EQ( locked.text->GetAlpha(), 0 );

    selector->Show( 1 );
    // One update after Show brings the button, the lock and the text to full alpha.
    At( 17 );
    EXPECT_EQ( locked.button->GetAlpha(), 255 );
    EXPECT_EQ( locked.lock->GetAlpha(), 255 );
    EXPECT_EQ( locked.text->GetAlpha(), 255 );
}

TEST_F( IslandSelector, ALockedIslandIgnoresTapsAnOpenOneIsChosen )
{
    Islands( { 0, 4 } );
    Stars( 2 );
    Make();
    selector->Show( 1 );
    // A tap on the locked island chooses nothing and leaves the map shown.
    Tap( 1 );
    EXPECT_EQ( selector->GetChosenIsland(), -1 );
    EXPECT_FALSE( selector->IsHidden() );
    // Widget ids outside the button list are ignored.
    selector->PrivateSignalCaller( 7 );
    selector->PrivateSignalCaller( -1 );
    EXPECT_EQ( selector->GetChosenIsland(), -1 ) << "no such island";

    Tap( 0 );
    EXPECT_EQ( selector->GetChosenIsland(), 1 ) << "the island's id, not its index";
    EXPECT_TRUE( selector->IsHidden() );
    // After the next update the hidden selector has dropped its mouse controller.
    At( 20 );
    EXPECT_EQ( selector->GetMouseController(), nullptr ) << "the hidden sea map takes no taps";
    // TakeChosenIsland returns the choice and clears it back to -1.
    EXPECT_EQ( selector->TakeChosenIsland(), 1 );
    EXPECT_EQ( selector->GetChosenIsland(), -1 );
}

TEST_F( IslandSelector, AnOpeningLockFadesGrowsAndRisesWhileTapsWait )
{
    // Three stars against a threshold of 3: the second island's lock opens.
    Islands( { 0, 3 } );
    Stars( 3 );
    Make();
    const CIslandSelector::CIslandButton& opening = selector->GetIslandButtons()[ 1 ];
    ASSERT_NE( opening.lock.Get(), nullptr );
    EXPECT_EQ( opening.lock->GetAlpha(), 255 ) << "it opens in sight";
    // While the lock animation runs, the mouse controller is disabled, so taps wait for it to end.
    EXPECT_FALSE( selector->GetMouseController()->IsEnabled() );

    selector->Show( 1 );
    EXPECT_FALSE( selector->GetMouseController()->IsEnabled() ) << "a new controller waits as well";
    // At 750 ms the fade is about halfway, so the lock's alpha lies near the middle of 0..255.
    RunTo( 750 );
    EXPECT_GT( opening.lock->GetAlpha(), 100 );
    EXPECT_LT( opening.lock->GetAlpha(), 155 );
    // By 1600 ms the lock and its text have faded out, and the lock is drawn 2.5 times as wide and
    // 750 higher than its island centre.
    RunTo( 1600 );
    EXPECT_EQ( opening.lock->GetAlpha(), 0 );
    EXPECT_EQ( opening.text->GetAlpha(), 0 );
    EXPECT_EQ( opening.lock->GetRect().w * opening.lock->GetScaleX(), 100.0f ) << "2.5 times 40";
    EXPECT_NEAR( Middle( opening.lock ).x, 400.0f, 1.0f );
    EXPECT_NEAR( Middle( opening.lock ).y, 300.0f - 750.0f, 1.0f ) << "risen 750";
    EXPECT_EQ( opening.button->GetAlpha(), 255 ) << "the button itself is shown";

    // Ending the animation turns taps back on.
    selector->EndLockAnimation();
    EXPECT_TRUE( selector->GetMouseController()->IsEnabled() );
    // After hiding and showing again, the opened lock stays transparent.
    selector->Hide();
    selector->Show( 1 );
    RunTo( 1700 );
    EXPECT_EQ( opening.lock->GetAlpha(), 0 ) << "an opened lock never comes back";
}

TEST_F( IslandSelector, APendingIslandIsChosenAfter1750Ms )
{
    Islands( { 0 } );
    Make();
    selector->Show( 1 );
    selector->SetPendingIsland( 1 );
    // A pending island is taken only after more than 1750 ms: at 1750 nothing is chosen, while at
    // 1751 island 1 is chosen, the pending value goes back to -1 and the map hides.
    At( 1750 );
    EXPECT_EQ( selector->GetChosenIsland(), -1 );
    At( 1751 );
    EXPECT_EQ( selector->GetChosenIsland(), 1 );
    EXPECT_EQ( selector->GetPendingIsland(), -1 );
    EXPECT_TRUE( selector->IsHidden() );
}

TEST_F( IslandSelector, SpecialStarAmountTable )
{
    struct Case
    {
        int stars;
        std::vector<int> thresholds;
        bool developer;
        bool special;
        const char* why;
    };
    // A special star amount means the stars exactly reach some island's threshold, and it is never
    // reported in map-editing mode or with no stars.
    const Case cases[] = {
        { 5, { 0, 5, 9 }, false, true, "an island opens at 5" },
        { 4, { 0, 5, 9 }, false, false, "none at 4" },
        { 0, { 0 }, false, false, "never without stars" },
        { 5, { 5 }, true, false, "never in map-editing mode" },
    };
    for( const Case& c : cases )
    {
        Reset();
        Islands( c.thresholds );
        Stars( c.stars );
        // Map-editing mode is a debug flag, read when the selector is made.
        Debug().mapDeveloperMode = c.developer;
        Make();
        EXPECT_EQ( selector->HasSpecialStarAmount(), c.special ) << c.why;
        if( c.developer )
        {
            // In map-editing mode no island is locked, even one whose threshold the stars only
            // just reach.
            EXPECT_EQ( selector->GetIslandButtons()[ 0 ].lock.Get(), nullptr ) << "no lock opens: it is open";
            EXPECT_FALSE( selector->IsLockAnimation() );
        }
        selector.reset();
    }
}

TEST_F( IslandSelector, MapEditingModeShowsTheIslandsImage )
{
    // A 30 by 20 image; in map-editing mode the button shows it and is centred on the first island
    // at (200, 300).
    bed.factory.AddImage( "/island.png", 30, 20, testsupport::CMemorySurface::Color( 0, 90, 0, 255 ) );
    Islands( { 0 } );
    Debug().mapDeveloperMode = true;
    Make();
    const ceng::CSmartPtr<ceng::CSprite>& button = selector->GetIslandButtons()[ 0 ].button;
    EXPECT_EQ( button->GetRect().w, 30 );
    EXPECT_EQ( Middle( button ), Vec( 200.0f, 300.0f ) );
}

TEST_F( IslandSelector, TheSeaCameraSetsTheScale )
{
    // A sea zoom of 0.5 gives an inverse scale of 2, so a 40-wide lock is drawn 80 wide and is
    // still centred on its island.
    Cameras( { 0.5f } );
    Islands( { 0, 4 } );
    Make();
    EXPECT_EQ( selector->GetInvCameraScale(), 2.0f );
    const CIslandSelector::CIslandButton& locked = selector->GetIslandButtons()[ 1 ];
    EXPECT_EQ( locked.lock->GetRect().w * locked.lock->GetScaleX(), 80.0f ) << "drawn at twice its size";
    EXPECT_EQ( Middle( locked.lock ), Vec( 400.0f, 300.0f ) ) << "still on its island";
}

TEST_F( IslandSelector, DrawingHoldsTheButtonsAndTheCameraBackAndDoodlesAreSaved )
{
    Islands( { 0 } );
    Make();
    selector->Show( 1 );
    ceng::CSmartPtr<quillo::CCameraManager> manager( new quillo::CCameraManager( {} ) );
    selector->SetCameraManager( manager );
    // While the player draws, taps and the camera manager are both switched off; they come back
    // when drawing ends.
    selector->WeAreCurrentlyDrawing( true );
    EXPECT_FALSE( selector->GetMouseController()->IsEnabled() );
    EXPECT_FALSE( manager->IsActive() );
    selector->WeAreCurrentlyDrawing( false );
    EXPECT_TRUE( selector->GetMouseController()->IsEnabled() );
    EXPECT_TRUE( manager->IsActive() );

    typedef ceng::math::CVector2<float> Vec2;
    const ceng::CSmartPtr<ceng::CSprite> doodle = bed.Sprite( 0, 0, 10, 10 );
    // A doodle is added on top of the sea sprites, and once the caches flush its data is found in
    // the saved sea drawing file.
    selector->AddDrawing( doodle, new quillo::CQuilloDrawingData( { Vec2( 5.0f, 5.0f ), Vec2( 50.0f, 5.0f ) },
                                                                  ceng::CColor<unsigned char>( 1, 2, 3, 255 ),
                                                                  ceng::CPoint<int>( 25, 5 ) ) );
    EXPECT_EQ( selector->GetSeaSprites().back().Get(), doodle.Get() );
    Caches().FlushSavedFiles();
    EXPECT_NE( folders.ReadSaved( quillo::sea_drawing_file ).find( "<DrawData" ), std::string::npos );
}

} // namespace
