#ifndef VO_EAGLVIEW_OVERLAY_H
#define VO_EAGLVIEW_OVERLAY_H

#include <mutex>
#include <string>

#include "platform/layer_overlay.h"
#include "platform/overlay_gl.h"
#include "vo/overlay_font.h"

/// What the game view shows over the engine's picture, as the main thread last set it.
struct CEAGLViewOverlayState
{
    /// The screen is turned (status-bar orientation 4): everything is drawn half a turn round.
    bool reversed = false;

    bool loadingShown = false;
    std::string loadingText;

    bool noticeShown = false;
    /// How far the notice strip has slid in (0 to 60 points) and its label's opacity.
    float noticeSlide = 0;
    float noticeLabelAlpha = 1;
    std::string noticeLabel;
    /// The label is an achievement's (the strip with the achievement star), not a plain notice.
    bool noticeAchievement = true;

    bool promptShown = false;
    std::string promptMessage;
    std::string promptYes;
    std::string promptNo;
};

/// Paints the game view's own views over the engine's picture: the loading overlay (a dark
/// cover with its text at the lower right), the notice strip sliding down from the top edge
/// (an achievement's with its star, a plain notice on a plate of its own), and the web prompt
/// (a box with its message and two buttons). The main thread sets
/// the state; whichever thread shows a picture paints it.
class CEAGLViewOverlay : public platform::ILayerOverlay
{
public:
    /// The prompt's buttons on the landscape screen, in points (before any half turn).
    static constexpr float prompt_yes_x = 110, prompt_no_x = 260, prompt_button_y = 180;
    static constexpr float prompt_button_width = 110, prompt_button_height = 40;
    /// The notice strip: its size and its place when fully slid in, in points: right of the
    /// star count ("x 64 / 64", every star taken, ends by x 116) and the level's name, record
    /// and time in the top-left corner, left of the menu tab (from x 416), and above the
    /// lesson plate (from y 42), so that it hides none of them.
    static constexpr float notice_x = 120, notice_width = 290, notice_height = 34;
    /// The achievement star's part of the strip, from its left end (points): the label is
    /// centred in the rest, so that the star hides none of it.
    static constexpr float notice_icon_width = 58;
    /// A plain notice's plate when fully slid in, in points: right of the editor's colour
    /// button (which ends by x 131), left of its menu tab (from x 414), far above its toolbar.
    static constexpr float plain_notice_x = 140, plain_notice_width = 266;

    /// The font and the notice's background image are read when first needed (failures are
    /// logged once; the overlay then leaves out what it lacks).
    CEAGLViewOverlay() = default;

    void SetState( const CEAGLViewOverlayState& state );
    CEAGLViewOverlayState GetState() const;
    /// Whether the game still asks for the loading overlay. The state set by the main thread
    /// follows the game's ask only at the main thread's next tick; the overlay is painted only
    /// while both say so, so that it is gone from the first picture drawn after the game has
    /// stopped asking. Any thread.
    void SetLoadingAsked( bool asked );

    /// The prompt button at the virtual screen point (x, y), as the player sees it: 0 for the
    /// yes button, 1 for no, -1 for neither.
    int PromptButtonAt( int x, int y ) const;

    void PaintOverlay() override;
    /// Deletes the GL textures (the context must be current).
    void ReleaseGL();

private:
    void PaintLoading( const CEAGLViewOverlayState& state );
    void PaintNotice( const CEAGLViewOverlayState& state );
    void PaintPrompt( const CEAGLViewOverlayState& state );
    // Draws text centred in the box (x, y, w, h), smaller than height when it would not fit.
    void DrawCentred( const std::string& text, float x, float y, float w, float h, float height,
                      platform::COverlayColour colour );
    // Reads the font and the notice image the first time anything is shown.
    void LoadOnce();

    mutable std::mutex myLock;
    CEAGLViewOverlayState myState;
    bool myLoadingAsked = false;
    bool myLoaded = false;
    COverlayFont myFont;
    platform::CDecodedImage myNoticeImage;
    platform::COverlayTexture myNoticeTexture;
};

#endif
