/*
 * Paints the loading cover, the sliding notice strip and the yes/no prompt over the engine's
 * picture, working from a copy of the state that the main thread sets. SetState, SetLoadingAsked
 * and GetState touch the shared fields only under myLock, so painting never holds the lock while
 * it draws. PaintOverlay returns early when nothing shows, loads the font and notice image on the
 * first paint that needs them, and turns the overlay half round when reversed. It paints the
 * notice, then the loading cover, then the prompt, so the prompt ends on top. PromptButtonAt
 * hit-tests against the same button constants that PaintPrompt draws with.
 */
#include "vo/eaglview_overlay.h"

#include "mq/mq_paths.h"
#include "vo/achievementnoticeview.h"

namespace {

const char* const font_file = "data/fonts/quillo_sans.ogf";
const char* const notice_image = "data/gfx/achievement_notice.png";
// The loading text's height in points; PaintLoading puts its right and bottom edges 20 points in
// from the screen's lower right corner.
const float loading_text_height = 20;
const float notice_gap = 5;
// Space kept free at both ends of a line of text in a box.
const float text_margin = 12;
const float notice_text_height = 15;
const float prompt_text_height = 16;
// A plain notice's plate: opaque, so that it reads over any picture.
const platform::COverlayColour plain_notice_plate{ 0.12f, 0.14f, 0.24f, 1 };

const platform::COverlayColour white{ 1, 1, 1, 1 };

// Half-open box: the left and top edges count, the right and bottom ones do not, so two boxes that
// touch never both claim a point.
bool Inside( float x, float y, float left, float top, float width, float height )
{
    return x >= left && x < left + width && y >= top && y < top + height;
}

} // namespace

// myLoaded is set before loading, so a font or image that fails is not tried again on every later
// paint.
void CEAGLViewOverlay::LoadOnce()
{
    if( myLoaded )
        return;
    myLoaded = true;
    myFont.Load( font_file );
    // A null path becomes an empty string, so decoding fails instead of a std::string being built
    // from null.
    const char* image = relativePathToFullResourcePath( notice_image );
    platform::DecodeImageFile( image != nullptr ? std::string( image ) : std::string(), myNoticeImage );
}

void CEAGLViewOverlay::SetState( const CEAGLViewOverlayState& state )
{
    std::lock_guard<std::mutex> hold( myLock );
    myState = state;
}

void CEAGLViewOverlay::SetLoadingAsked( bool asked )
{
    std::lock_guard<std::mutex> hold( myLock );
    myLoadingAsked = asked;
}

CEAGLViewOverlayState CEAGLViewOverlay::GetState() const
{
    std::lock_guard<std::mutex> hold( myLock );
    return myState;
}

// Example, not reversed: (150, 200) lies in the yes box (110 to 220, 180 to 220), giving 0; (230,
// 200) falls in the gap between 220 and 260, giving -1.
int CEAGLViewOverlay::PromptButtonAt( int x, int y ) const
{
    const CEAGLViewOverlayState state = GetState();
    if( !state.promptShown )
        return -1;
    // The virtual point is unmirrored; the turned prompt lies half a turn round.
    const float px = state.reversed ? screen_width - x : static_cast<float>( x );
    const float py = state.reversed ? screen_height - y : static_cast<float>( y );
    if( Inside( px, py, prompt_yes_x, prompt_button_y, prompt_button_width, prompt_button_height ) )
        return 0;
    if( Inside( px, py, prompt_no_x, prompt_button_y, prompt_button_width, prompt_button_height ) )
        return 1;
    return -1;
}

// The loading cover is kept only while the state and the latest ask both want it, so it goes with
// the first picture after the game stops asking, before the main thread's next SetState.
void CEAGLViewOverlay::PaintOverlay()
{
    CEAGLViewOverlayState state = GetState();
    {
        std::lock_guard<std::mutex> hold( myLock );
        state.loadingShown = state.loadingShown && myLoadingAsked;
    }
    if( !state.loadingShown && !state.noticeShown && !state.promptShown )
        return;
    LoadOnce();
    platform::TurnOverlay( state.reversed );
    if( state.noticeShown )
        PaintNotice( state );
    if( state.loadingShown )
        PaintLoading( state );
    if( state.promptShown )
        PaintPrompt( state );
    // Turns the overlay back so that later drawing on this layer is not turned.
    platform::TurnOverlay( false );
}

void CEAGLViewOverlay::PaintLoading( const CEAGLViewOverlayState& state )
{
    platform::FillOverlayRect( 0, 0, screen_width, screen_height, { 0, 0, 0, 0.75f } );
    const float width = myFont.Width( state.loadingText, loading_text_height );
    myFont.Draw( state.loadingText, screen_width - 20 - width, screen_height - 20 - loading_text_height,
                 loading_text_height, white );
}

// Example: with noticeSlide equal to slide_distance, top is notice_gap, 5 points below the edge;
// with noticeSlide 0, the strip sits slide_distance minus 5 points above it.
void CEAGLViewOverlay::PaintNotice( const CEAGLViewOverlayState& state )
{
    // Slid in fully, the strip hangs notice_gap below the top edge; slid out, above it.
    const float top = state.noticeSlide - AchievementNoticeView::slide_distance + notice_gap;
    const platform::COverlayColour label{ 1, 1, 1, state.noticeLabelAlpha };
    if( !state.noticeAchievement )
    {
        // The star says "achievement": a notice that is none has no part of the strip.
        platform::FillOverlayRect( plain_notice_x, top, plain_notice_width, notice_height, plain_notice_plate );
        DrawCentred( state.noticeLabel, plain_notice_x, top, plain_notice_width, notice_height, notice_text_height,
                     label );
        return;
    }
    // The texture is made on the first achievement notice, from the thread that paints. While the
    // decoded image is empty, the plain fill below stands in for it.
    if( !myNoticeTexture.IsReady() && !myNoticeImage.pixels.empty() )
        myNoticeTexture.Upload( myNoticeImage.widthPx, myNoticeImage.heightPx, 4, myNoticeImage.pixels.data() );
    if( myNoticeTexture.IsReady() )
        myNoticeTexture.Draw( notice_x, top, notice_width, notice_height, white );
    else
        platform::FillOverlayRect( notice_x, top, notice_width, notice_height, { 0.1f, 0.1f, 0.2f, 0.9f } );
    DrawCentred( state.noticeLabel, notice_x + notice_icon_width, top, notice_width - notice_icon_width, notice_height,
                 notice_text_height, label );
}

// The box spans 70 to 410 across and 90 to 240 down. The message takes its upper part, and both
// buttons (110 to 220 and 260 to 370, from y 180 to 220) lie inside it.
void CEAGLViewOverlay::PaintPrompt( const CEAGLViewOverlayState& state )
{
    platform::FillOverlayRect( 0, 0, screen_width, screen_height, { 0, 0, 0, 0.5f } );
    platform::FillOverlayRect( 70, 90, 340, 150, { 0.12f, 0.14f, 0.2f, 0.95f } );
    DrawCentred( state.promptMessage, 70, 100, 340, 60, prompt_text_height, white );
    const platform::COverlayColour button{ 0.3f, 0.36f, 0.5f, 1 };
    platform::FillOverlayRect( prompt_yes_x, prompt_button_y, prompt_button_width, prompt_button_height, button );
    platform::FillOverlayRect( prompt_no_x, prompt_button_y, prompt_button_width, prompt_button_height, button );
    DrawCentred( state.promptYes, prompt_yes_x, prompt_button_y, prompt_button_width, prompt_button_height,
                 prompt_text_height, white );
    DrawCentred( state.promptNo, prompt_no_x, prompt_button_y, prompt_button_width, prompt_button_height,
                 prompt_text_height, white );
}

// Example: a 110-point button leaves room 86; a label 129 wide at height 16 shrinks to height 16 ×
// 86 / 129 ≈ 10.7 and width 86, drawn 12 points in from the left.
void CEAGLViewOverlay::DrawCentred( const std::string& text, float x, float y, float w, float h, float height,
                                    platform::COverlayColour colour )
{
    const float room = w - 2 * text_margin;
    float width = myFont.Width( text, height );
    // The width > 0 test keeps the division defined when the room is negative.
    if( width > room && width > 0 )
    {
        height *= room / width;
        width = room;
    }
    myFont.Draw( text, x + ( w - width ) / 2, y + ( h - height ) / 2, height, colour );
}

// Only GL objects are freed here; the decoded notice pixels stay in myNoticeImage.
void CEAGLViewOverlay::ReleaseGL()
{
    myFont.Release();
    myNoticeTexture.Release();
}
