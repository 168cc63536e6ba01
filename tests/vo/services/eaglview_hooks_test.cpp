/*
 * Checks the free EAGLView functions that forward to whichever view is attached. While a
 * CRecordingView is attached through CAttachedView, each call is recorded in the order made. After
 * the attachment's scope ends, every function does nothing and AttachedEAGLView() returns null. It
 * also checks how an achievement notice is built from localized pieces around its value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mq/mq_paths.h"
#include "support/recording_view.h"
#include "vo/services/eaglview_hooks.h"

namespace {

using testsupport::CRecordingView;
using CAttached = testsupport::CAttachedView;

// The expected list below follows this call order.
void CallEveryHook()
{
    EAGLViewStartNowLoading();
    EAGLViewStopNowLoading();
    EAGLViewStopSound();
    EAGLViewPlayCurrentSound();
    EAGLViewPlayNextSound();
    EAGLViewSetBGMVolume( 0.5f );
    EAGLViewStartAnimation();
    EAGLViewStopAnimation();
    EAGLViewCheckScreenDir();
    EAGLViewWebTo( nullptr, nullptr );
    EAGLViewAddMessageToAhivementNotice( std::string( "no such key" ) );
}

TEST( EAGLViewHooks, ReachTheAttachedViewInOrderAndNothingOnceDetached )
{
    CRecordingView view;
    {
        CAttached attached( view );
        CallEveryHook();
    }
    const std::vector<std::string> expected = {
        "StartNowLoading", "StopNowLoading", "StopSound", "PlayCurrentSound", "PlayNextSound",
        "SetBGMVolume 0.500000", "StartAnimation", "StopAnimation", "CheckScreenDir", "WebTo",
        "Notice no such key" };
    EXPECT_EQ( view.calls, expected );

    // Detached calls return without reaching the view, so the count stays at the expected size.
    CallEveryHook(); // detached: the headless game calls them too
    EXPECT_EQ( view.calls.size(), expected.size() );
    EXPECT_EQ( vo::AttachedEAGLView(), nullptr );
}

TEST( EAGLViewHooks, AchievementNoticesComposeLocalizedPiecesAroundTheValue )
{
    // Expected texts come from the same lookup, so the cases hold whatever language is loaded.
    auto text = []( const char* key ) { return getLocalizedString( key ); };
    struct Case { int type; int value; std::string expected; };
    // Types 0, 1 and 7 put the value, with its sign, between a PRE and a POST piece; types 2 and 8
    // leave it out; types outside the table, as 9 and -1, give an empty text.
    const Case cases[] = {
        { 0, 12, text( "ACHIEVEMENT-NOTICE-TYPE-ELEGANT-PRE" ) + "12" + text( "ACHIEVEMENT-NOTICE-TYPE-ELEGANT-POST" ) },
        { 1, 40, text( "ACHIEVEMENT-NOTICE-TYPE-CLEAR-PROGRESS-PRE" ) + "40" + text( "ACHIEVEMENT-NOTICE-TYPE-CLEAR-PROGRESS-POST" ) },
        { 2, 99, text( "ACHIEVEMENT-NOTICE-TYPE-CLEAR-ALL" ) },
        { 7, -3, text( "ACHIEVEMENT-NOTICE-TYPE-SPEEDY-PROGRESS-PRE" ) + "-3" + text( "ACHIEVEMENT-NOTICE-TYPE-SPEEDY-PROGRESS-POST" ) },
        { 8, 0, text( "ACHIEVEMENT-NOTICE-TYPE-SPEEDY-ALL" ) },
        { 9, 1, "" },
        { -1, 1, "" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( vo::ComposeAchievementNotice( c.type, c.value ), c.expected ) << c.type;

    CRecordingView view;
    CAttached attached( view );
    // The int form reaches the attached view as exactly one recorded call.
    EAGLViewAddMessageToAhivementNotice( 42, 1 );
    ASSERT_EQ( view.calls.size(), 1u );
    EXPECT_EQ( view.calls[ 0 ], "Achievement " );
}

} // namespace
