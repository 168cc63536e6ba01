// The options window: the switches, the volume slider and its clamped relative drag, the
// score submission paced in frames, the items that need the leaderboard service, and the
// options file written when the window goes.
#include "quillo_full/ui/menus/coptionwidget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ceng/gfx/ctextsprite.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/widget_probe.h"
#include "quillo_full/flow_fixture.h"
#include "quillo_full/options/cglobaloptions.h"
#include "support/engine_pass.h"
#include "support/temp_folder.h"
#include "vo/services/local_game_service.h"
#include "vo/services/quillogamecentermanager.h"

namespace {

using ceng::ui::types::mouse_button_down;
using ceng::ui::types::mouse_button_up;
using ceng::ui::types::mouse_move;
using quillo::COptionWidget;

// The gameplay options that the window reads and writes; tests set fields here before Make so that
// the window starts from them.
quillo::options::COptionsGameplay& Options()
{
    return *quillo::CGlobalOptions::GetSingletonPtr()->gameplay;
}

// Computes the centre from the sprite's rectangle at call time, rounding down, so the point
// follows a sprite that has moved since the window was built.
ceng::CPoint<int> Centre( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    const ceng::CRect<int> r = sprite->GetRect();
    return ceng::CPoint<int>( r.x + r.w / 2, r.y + r.h / 2 );
}

// One left click: button 1 goes down and then up at the same point, in that order, through the
// test support's mouse path.
void Press( const ceng::CPoint<int>& p )
{
    testsupport::SendMouse( mouse_button_down, p.x, p.y, 1 );
    testsupport::SendMouse( mouse_button_up, p.x, p.y, 1 );
}

// The fixture's destructor tears down in a fixed order: the desktop first, then the leaderboard
// manager and the local service singletons. Last, the pending engine jobs and threads run, so
// nothing queued is left when the test ends.
class OptionWidget : public flowtest::FlowFixture
{
protected:
    ~OptionWidget() override
    {
        delete ceng::ui::CDesktopWidget::GetSingletonPtr();
        ceng::CSingletonPtr<CQuilloGameCenterManager>::Delete();
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
        testsupport::RunEngineJobsAndThreads();
    }

    // With service false, QUILLO_NO_SCORES is set to 1. With true it is cleared, and the local
    // user is authenticated and its jobs run before the window is constructed, so that state is in
    // place when the window builds its items.
    COptionWidget* Make( bool service )
    {
        serviceOff = std::make_unique<testsupport::CScopedEnv>( "QUILLO_NO_SCORES", service ? nullptr : "1" );
        if( service )
        {
            CQuilloGameCenterManager::GetSingletonPtr()->AuthenticateLocalUser();
            testsupport::RunEngineJobsAndThreads();
        }
        // Made with new over the full 480x320 screen on the shared desktop; only the options-file
        // test deletes it itself.
        return new COptionWidget( testsupport::Desktop(), ceng::CRect<int>( 0, 0, 480, 320 ), "option Window" );
    }

    // Keeps the QUILLO_NO_SCORES setting in force until the fixture ends.
    std::unique_ptr<testsupport::CScopedEnv> serviceOff;
};

// In each switch pair the half that matches the setting has alpha 255 and the other has 64. Both
// settings start true, so the first press on the already-on half must change nothing.
TEST_F( OptionWidget, PressesOnTheSwitchesChangeOnlyWhatTheyShow )
{
    Options().soundPlayOnStart = true;
    Options().autoSubmit = true;
    COptionWidget* window = Make( true );
    EXPECT_EQ( window->mySoundOn->GetAlpha(), 255 );
    EXPECT_EQ( window->mySoundOff->GetAlpha(), 64 );

    // Each press, in order, and the two settings after it.
    const struct
    {
        // A pointer to the member sprite to press, so one table covers every switch and the label.
        ceng::CSmartPtr<ceng::CSprite> COptionWidget::*target;
        bool sound;
        bool autoSubmit;
    } presses[] = {
        { &COptionWidget::mySoundOn, true, true },         // already on: nothing
        { &COptionWidget::mySoundOff, false, true },
        { &COptionWidget::mySoundOff, false, true },
        { &COptionWidget::myAutoSubmitOff, false, false }, // whatever the music does
        { &COptionWidget::mySoundOn, true, false },
        { &COptionWidget::myAutoSubmitOn, true, true },
        { &COptionWidget::myVolumeLabel, true, true },     // not a switch
    };
    for( const auto& press : presses )
    {
        Press( Centre( window->*press.target ) );
        EXPECT_EQ( Options().soundPlayOnStart, press.sound );
        EXPECT_EQ( Options().autoSubmit, press.autoSubmit );
        EXPECT_EQ( window->mySoundOn->GetAlpha(), press.sound ? 255 : 64 );
        // The auto-submit pair is checked through its Off half, which is 64 while the setting is
        // true.
        EXPECT_EQ( window->myAutoSubmitOff->GetAlpha(), press.autoSubmit ? 64 : 255 );
    }
}

TEST_F( OptionWidget, TheMarkerFollowsTheDragAndStaysOnTheTrack )
{
    Options().soundVolume = 0.5f;
    COptionWidget* window = Make( false );
    // Volume 0.5 puts the marker at the track start, 136, plus half of the 276-pixel span, 138.
    // The track ends at 412 (136 + 276), so a 69-pixel step is a quarter of the span: 0.5 + 0.25
    // gives 0.75.
    EXPECT_EQ( window->myMarkerX, 136 + 138 );
    EXPECT_NEAR( Centre( window->mySliderMarker ).x, 274, 1 );

    // The press lands 8 pixels right of the marker's edge-grown rectangle: it still grabs it.
    const ceng::CRect<int> marker = window->mySliderMarker->GetRect();
    const int y = marker.y + marker.h / 2;
    testsupport::SendMouse( mouse_button_down, marker.x + marker.w + 8, y, 1 );
    // An ASSERT, because every later move assumes that a drag is under way.
    ASSERT_TRUE( window->myIsDragging );
    // Relative: the marker moves by the pointer's steps, not to the pointer.
    testsupport::SendMouse( mouse_move, marker.x + marker.w + 8 + 69, y, 1 );
    EXPECT_EQ( window->myMarkerX, 274 + 69 );
    EXPECT_FLOAT_EQ( Options().soundVolume, 0.75f );
    // The pointer stays on the screen; the marker stops at the end of the track.
    testsupport::SendMouse( mouse_move, 470, y, 1 );
    EXPECT_EQ( window->myMarkerX, 412 );
    EXPECT_FLOAT_EQ( Options().soundVolume, 1.0f );
    // Beyond the end nothing changes any more, not even the stored volume.
    Options().soundVolume = 0.9f;
    testsupport::SendMouse( mouse_move, 475, y, 1 );
    EXPECT_FLOAT_EQ( Options().soundVolume, 0.9f );
    // Moving the pointer to x 5 clamps the marker at the track start, 136, which gives volume 0.
    testsupport::SendMouse( mouse_move, 5, y, 1 );
    EXPECT_EQ( window->myMarkerX, 136 );
    EXPECT_FLOAT_EQ( Options().soundVolume, 0.0f );
    testsupport::SendMouse( mouse_button_up, 0, y, 1 );
    EXPECT_FALSE( window->myIsDragging );

    // A press on the bar away from the marker does nothing.
    testsupport::SendMouse( mouse_button_down, 380, window->mySlider->GetRect().y + 2, 1 );
    EXPECT_FALSE( window->myIsDragging );
}

// Make(true), so the submit button and the last-submit line exist; lastSubmitTime 0 means no
// submission has been recorded yet.
TEST_F( OptionWidget, ScoreSubmitStartsOnTheTenthFrameKeepsTheButtonDimFor500FramesAndRefusesASecondTap )
{
    COptionWidget* window = Make( true );
    ASSERT_NE( window->mySubmitButton, nullptr );
    ASSERT_NE( window->myLastSubmitText.Get(), nullptr );
    Options().lastSubmitTime = 0;
    window->OnSubmit();
    EXPECT_EQ( window->mySubmitButton->GetSprite()->GetAlpha(), 64 );
    // Frames of the game's 17 ms; the service's answers arrive within each.
    for( int frame = 1; frame <= 500; ++frame )
    {
        // One frame per pass: Update advances the window's countdown, then Threads(17) runs 17 ms
        // so the service's answers arrive within that frame.
        window->Update();
        Threads( 17 );
        if( frame == 5 )
            window->OnSubmit(); // ignored: the first one runs
        // The submission goes out on frame 10, so a time is recorded from then on. The button
        // stays at 64 through frame 499 and is back at 255 on frame 500, when mySubmitCountdown
        // has reached 0.
        EXPECT_EQ( Options().lastSubmitTime != 0, frame >= 10 ) << "frame " << frame;
        EXPECT_EQ( window->mySubmitButton->GetSprite()->GetAlpha(), frame < 500 ? 64 : 255 ) << "frame " << frame;
    }
    EXPECT_EQ( window->mySubmitCountdown, 0 );
    const auto* line = dynamic_cast<const ceng::CTextSprite*>( window->myLastSubmitText.Get() );
    ASSERT_NE( line, nullptr );
    EXPECT_NE( line->GetText(), " LastSubmit: " ) << "the submission recorded its time";
}

TEST_F( OptionWidget, WithoutTheServiceOnlyTheMusicItemsAndTheVersion )
{
    COptionWidget* window = Make( false );
    EXPECT_EQ( window->mySubmitButton, nullptr );
    EXPECT_EQ( window->myAutoSubmitOn.Get(), nullptr );
    EXPECT_EQ( window->myAutoSubmitOff.Get(), nullptr );
    EXPECT_EQ( window->myLastSubmitText.Get(), nullptr );
    const auto* version = dynamic_cast<const ceng::CTextSprite*>( window->myVersionText.Get() );
    ASSERT_NE( version, nullptr );
    // rfind starting at 0 can match only at position 0, so this is a starts-with check.
    EXPECT_EQ( version->GetText().rfind( "Quillo Physics Version ", 0 ), 0u );
}

TEST_F( OptionWidget, TheOptionsFileIsWrittenWhenTheWindowGoes )
{
    COptionWidget* window = Make( false );
    const std::filesystem::path file = flowtest::Documents() / "datadevgameplayoptions.xml";
    // The file is removed first, so its presence after delete comes from the window's destructor;
    // the press alone does not write it.
    std::filesystem::remove( file );
    Press( Centre( window->mySoundOff ) );
    EXPECT_FALSE( std::filesystem::exists( file ) );
    delete window;
    ASSERT_TRUE( std::filesystem::exists( file ) );
    // Setting true in memory and then reloading shows that the false read back came from the file.
    quillo::CGlobalOptions::GetSingletonPtr()->gameplay->soundPlayOnStart = true;
    quillo::CGlobalOptions::GetSingletonPtr()->Reload();
    EXPECT_FALSE( Options().soundPlayOnStart );
}

TEST_F( OptionWidget, ExitClosesOnce )
{
    COptionWidget* window = Make( false );
    window->KillMe();
    // KillMe records myDyingTime. A second call 500 ms later leaves it unchanged, and a press
    // while dying leaves soundPlayOnStart true.
    const unsigned int time = window->myDyingTime;
    Threads( 500 );
    window->KillMe();
    EXPECT_EQ( window->myDyingTime, time );
    Press( Centre( window->mySoundOff ) ); // ignored while dying
    EXPECT_TRUE( Options().soundPlayOnStart );
}

} // namespace
