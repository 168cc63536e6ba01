/*
 * Keeps the shell's view in one atomic pointer and turns each C-style hook into a call on it
 * through WithView. WithView loads the pointer once and calls nothing when it is null. Achievement
 * notices are built from a table indexed by type: a localized prefix, then, for the types that
 * carry a value, the number and a localized suffix.
 */
#include "vo/services/eaglview_hooks.h"

#include <atomic>

#include "mq/mq_paths.h"

namespace vo {
namespace {

// Atomic so that the engine thread can read it while the main thread attaches or detaches. It owns
// nothing.
std::atomic<IEAGLView*> attachedView{ nullptr };

template< class Call >
void WithView( Call call )
{
    // The pointer is loaded once, so a detach after the check does not change which view this call
    // reaches.
    if( IEAGLView* view = attachedView.load() )
        call( *view );
}

// The localized pieces of each achievement type's notice; the value goes between them.
struct NoticeKeys
{
    const char* before;
    const char* after;
    bool withValue;
};

// The row index is the type number. Rows 2, 4, 6 and 8 take no value and have a null after.
const NoticeKeys noticeKeys[] = {
    { "ACHIEVEMENT-NOTICE-TYPE-ELEGANT-PRE", "ACHIEVEMENT-NOTICE-TYPE-ELEGANT-POST", true },
    { "ACHIEVEMENT-NOTICE-TYPE-CLEAR-PROGRESS-PRE", "ACHIEVEMENT-NOTICE-TYPE-CLEAR-PROGRESS-POST", true },
    { "ACHIEVEMENT-NOTICE-TYPE-CLEAR-ALL", nullptr, false },
    { "ACHIEVEMENT-NOTICE-TYPE-ELEGANT-PROGRESS-PRE", "ACHIEVEMENT-NOTICE-TYPE-ELEGANT-PROGRESS-POST", true },
    { "ACHIEVEMENT-NOTICE-TYPE-ELEGANT-ALL", nullptr, false },
    { "ACHIEVEMENT-NOTICE-TYPE-DONTTOUCH-PROGRESS-PRE", "ACHIEVEMENT-NOTICE-TYPE-DONTTOUCH-PROGRESS-POST", true },
    { "ACHIEVEMENT-NOTICE-TYPE-DONTTOUCH-ALL", nullptr, false },
    { "ACHIEVEMENT-NOTICE-TYPE-SPEEDY-PROGRESS-PRE", "ACHIEVEMENT-NOTICE-TYPE-SPEEDY-PROGRESS-POST", true },
    { "ACHIEVEMENT-NOTICE-TYPE-SPEEDY-ALL", nullptr, false },
};

} // namespace

void AttachEAGLView( IEAGLView* view )
{
    attachedView.store( view );
}

IEAGLView* AttachedEAGLView()
{
    return attachedView.load();
}

std::string ComposeAchievementNotice( int type, int value )
{
    // The bound comes from the table's size, so -1 or 9 yields "". For example, type 1 with value
    // 40 gives the clear-progress prefix, then "40", then its suffix.
    if( type < 0 || type >= int( sizeof( noticeKeys ) / sizeof( noticeKeys[ 0 ] ) ) )
        return std::string();

    const NoticeKeys& keys = noticeKeys[ type ];
    std::string text = getLocalizedString( keys.before );
    // after is read only for rows with a value, because the other rows leave it null.
    if( keys.withValue )
        text += std::to_string( value ) + getLocalizedString( keys.after );
    return text;
}

} // namespace vo

void EAGLViewStartNowLoading()
{
    vo::WithView( []( vo::IEAGLView& view ) { view.StartNowLoading(); } );
}

void EAGLViewStopNowLoading()
{
    vo::WithView( []( vo::IEAGLView& view ) { view.StopNowLoading(); } );
}

void EAGLViewStopSound()
{
    vo::WithView( []( vo::IEAGLView& view ) { view.StopSound(); } );
}

void EAGLViewPlayCurrentSound()
{
    vo::WithView( []( vo::IEAGLView& view ) { view.PlayCurrentSound(); } );
}

void EAGLViewPlayNextSound()
{
    vo::WithView( []( vo::IEAGLView& view ) { view.PlayNextSound(); } );
}

void EAGLViewSetBGMVolume( float volume )
{
    vo::WithView( [ volume ]( vo::IEAGLView& view ) { view.SetBGMVolume( volume ); } );
}

void EAGLViewStartAnimation()
{
    vo::WithView( []( vo::IEAGLView& view ) { view.StartAnimation(); } );
}

void EAGLViewStopAnimation()
{
    vo::WithView( []( vo::IEAGLView& view ) { view.StopAnimation(); } );
}

void EAGLViewCheckScreenDir()
{
    vo::WithView( []( vo::IEAGLView& view ) { view.CheckScreenDir(); } );
}

void EAGLViewWebTo( void ( *callback )( void* ), void* userdata )
{
    vo::WithView( [ callback, userdata ]( vo::IEAGLView& view ) { view.WebTo( callback, userdata ); } );
}

void EAGLViewAddMessageToAhivementNotice( const std::string& key )
{
    // Capturing key by reference holds because the lambda runs within this call.
    vo::WithView( [ &key ]( vo::IEAGLView& view ) { view.AddMessageToAhivementNotice( getLocalizedString( key ), false ); } );
}

void EAGLViewAddMessageToAhivementNotice( int type, int value )
{
    // The text is composed before the view check, so the localized lookup happens even with no
    // view attached. An out-of-range type passes an empty line on with the star flag set.
    const std::string text = vo::ComposeAchievementNotice( type, value );
    vo::WithView( [ &text ]( vo::IEAGLView& view ) { view.AddMessageToAhivementNotice( text, true ); } );
}
