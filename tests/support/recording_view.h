#ifndef QUILLO_TESTS_SUPPORT_RECORDING_VIEW_H
#define QUILLO_TESTS_SUPPORT_RECORDING_VIEW_H

#include <string>
#include <vector>

#include "vo/services/eaglview_hooks.h"

namespace testsupport {

/// A shell view that writes down every request the game leaves for the shell, in order: the
/// call's name, with its value ("SetBGMVolume 0.500000", "Notice <text>" for a plain notice,
/// "Achievement <text>" for an achievement's).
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
    void AddMessageToAhivementNotice( const std::string& text, bool achievement ) override
    {
        calls.push_back( ( achievement ? "Achievement " : "Notice " ) + text );
    }
};

/// Attaches view as the shell's view while it lives.
struct CAttachedView
{
    explicit CAttachedView( vo::IEAGLView& view ) { vo::AttachEAGLView( &view ); }
    ~CAttachedView() { vo::AttachEAGLView( nullptr ); }
    CAttachedView( const CAttachedView& ) = delete;
    CAttachedView& operator=( const CAttachedView& ) = delete;
};

} // namespace testsupport

#endif
