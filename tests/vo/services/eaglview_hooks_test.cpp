#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mq/mq_paths.h"
#include "vo/services/eaglview_hooks.h"

namespace {

// Writes down every request the game leaves for the shell.
class CRecordingView : public vo::IEAGLView
{
public:
    std::vector<std::string> calls;

    void StartNowLoading() override { calls.push_back( "StartNowLoading" ); }
    void StopNowLoading() override { calls.push_back( "StopNowLoading" ); }
    void StopSound() override { calls.push_back( "StopSound" ); }
    void PlayCurrentSound() override { calls.push_back( "PlayCurrentSound" ); }
    void PlayNextSound() override { calls.push_back( "PlayNextSound" ); }
    void SetBGMVolume( float volume ) override { calls.push_back( "SetBGMVolume " + std::to_string( volume ) ); }
    void StartAnimation() override { calls.push_back( "StartAnimation" ); }
    void StopAnimation() override { calls.push_back( "StopAnimation" ); }
    void CheckScreenDir() override { calls.push_back( "CheckScreenDir" ); }
    void WebTo( void ( * )( void* ), void* ) override { calls.push_back( "WebTo" ); }
    void AddMessageToAhivementNotice( const std::string& text ) override { calls.push_back( "Notice " + text ); }
};

struct CAttached
{
    explicit CAttached( vo::IEAGLView& view ) { vo::AttachEAGLView( &view ); }
    ~CAttached() { vo::AttachEAGLView( nullptr ); }
};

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

    CallEveryHook(); // detached: the headless game calls them too
    EXPECT_EQ( view.calls.size(), expected.size() );
    EXPECT_EQ( vo::AttachedEAGLView(), nullptr );
}

TEST( EAGLViewHooks, AchievementNoticesComposeLocalizedPiecesAroundTheValue )
{
    auto text = []( const char* key ) { return getLocalizedString( key ); };
    struct Case { int type; int value; std::string expected; };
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
    EAGLViewAddMessageToAhivementNotice( 42, 1 );
    ASSERT_EQ( view.calls.size(), 1u );
    EXPECT_EQ( view.calls[ 0 ], "Notice " );
}

} // namespace
