#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vo/achievementnoticeview.h"

namespace {

using EStep = AchievementNoticeView::EStep;

// The strip's state at a moment: "<step> slide <points> label <text> alpha <a> queue <n>".
std::string Look( AchievementNoticeView& view, double now )
{
    view.Update( now );
    const char* steps[] = { "hidden", "sliding_in", "showing", "fading_out", "fading_in", "sliding_out" };
    return std::string( steps[ static_cast<int>( view.GetStep() ) ] ) + " slide " +
           std::to_string( std::lround( view.GetSlide() ) ) + " label " + view.GetLabel() + " alpha " +
           std::to_string( std::lround( view.GetLabelAlpha() * 10 ) ) + " queue " +
           std::to_string( view.GetMessages().size() );
}

TEST( AchievementNoticeView, TwoMessagesShowOneAfterTheOtherWithOneSlideInAndOut )
{
    AchievementNoticeView view;
    EXPECT_TRUE( view.IsHidden() );
    EXPECT_EQ( view.GetLabel(), "Someting message." );
    view.addMessage( "first", 10.0 );
    view.addMessage( "second", 10.0 );

    struct Case { double at; const char* expected; };
    const Case timeline[] = {
        { 10.1, "sliding_in slide 0 label first alpha 10 queue 2" },  // the 0.2 s delay
        { 10.45, "sliding_in slide 30 label first alpha 10 queue 2" }, // half way in
        { 10.7, "showing slide 60 label first alpha 10 queue 1" },     // in: the first leaves the queue
        { 13.69, "showing slide 60 label first alpha 10 queue 1" },
        { 14.2, "fading_out slide 60 label first alpha 5 queue 1" },   // 3 s later the label fades
        { 15.2, "fading_in slide 60 label second alpha 5 queue 1" },   // and the second fades in
        { 15.7, "showing slide 60 label second alpha 10 queue 0" },
        { 19.2, "sliding_out slide 30 label second alpha 10 queue 0" },
        { 19.7, "hidden slide 0 label second alpha 10 queue 0" },
    };
    for( const Case& c : timeline )
        EXPECT_EQ( Look( view, c.at ), c.expected ) << c.at;
    EXPECT_EQ( view.GetSlideInCount(), 1 );
    EXPECT_EQ( view.GetSlideOutCount(), 1 );
}

// The overlay draws the star only for an achievement's message: the kind travels with the
// label, also across a cross-fade to a message of the other kind.
TEST( AchievementNoticeView, TheLabelTellsWhetherItsMessageIsAnAchievements )
{
    AchievementNoticeView view;
    view.addMessage( "Not saved!", 0.0, false );
    view.addMessage( "Level 3 done", 0.0, true );
    EXPECT_FALSE( view.IsLabelAchievement() ) << "the plain notice comes first";
    EXPECT_EQ( Look( view, 4.2 ), "fading_out slide 60 label Not saved! alpha 5 queue 1" );
    EXPECT_FALSE( view.IsLabelAchievement() );
    EXPECT_EQ( Look( view, 5.2 ), "fading_in slide 60 label Level 3 done alpha 5 queue 1" );
    EXPECT_TRUE( view.IsLabelAchievement() ) << "the achievement's label comes with its kind";
}

TEST( AchievementNoticeView, AMessageAfterHidingStartsANewCycle )
{
    AchievementNoticeView view;
    view.addMessage( "one", 0.0 );
    Look( view, 10.0 );
    ASSERT_TRUE( view.IsHidden() );
    view.addMessage( "two", 20.0 );
    EXPECT_EQ( Look( view, 20.7 ), "showing slide 60 label two alpha 10 queue 0" );
    EXPECT_EQ( view.GetSlideInCount(), 2 );
}

TEST( AchievementNoticeView, AMessageWhileOnShowReplacesTheLabelAndIsShownInFull )
{
    AchievementNoticeView view;
    view.addMessage( "one", 0.0 );
    Look( view, 1.0 ); // "one" on show, the queue empty
    view.addMessage( "two", 2.0 );
    EXPECT_EQ( Look( view, 2.0 ), "showing slide 60 label two alpha 10 queue 1" );
    // At the end of the wait "two" is still queued: it is faded in again and held 3 s.
    EXPECT_EQ( Look( view, 4.2 ), "fading_out slide 60 label two alpha 5 queue 1" );
    EXPECT_EQ( Look( view, 6.7 ), "showing slide 60 label two alpha 10 queue 0" );
    EXPECT_EQ( Look( view, 10.7 ), "hidden slide 0 label two alpha 10 queue 0" );
    EXPECT_EQ( view.GetSlideOutCount(), 1 );
}

TEST( AchievementNoticeView, AMessageWhileSlidingOutComesBackInAfterwards )
{
    AchievementNoticeView view;
    view.addMessage( "one", 0.0 );
    Look( view, 4.0 ); // sliding out
    view.addMessage( "late", 4.0 );
    EXPECT_EQ( Look( view, 5.025 ), "sliding_in slide 15 label late alpha 10 queue 1" );
    EXPECT_EQ( view.GetSlideInCount(), 2 );
}

TEST( AchievementNoticeView, KnownKeysAreLocalizedAndALateUpdateCatchesUp )
{
    AchievementNoticeView view;
    view.addMessage( "WEBTO-YES", 0.0 );
    EXPECT_EQ( view.GetLabel(), "Yes" );
    EXPECT_EQ( Look( view, 100.0 ), "hidden slide 0 label Yes alpha 10 queue 0" );
}

} // namespace
