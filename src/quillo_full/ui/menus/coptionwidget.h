#ifndef QUILLO_UI_MENUS_COPTIONWIDGET_H
#define QUILLO_UI_MENUS_COPTIONWIDGET_H

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/ui/menus/cmenudialog.h"

namespace quillo {

/// The title menu's "Option" window: music on or off, the music volume slider, and, while the
/// platform has the leaderboard service, automatic score submission on or off, the time of the
/// last submission and (while the service can be used) a "Score Submit" button; the version
/// line at the bottom. Every change goes at once into the gameplay options ("soundPlayOnStart",
/// "soundVolume", "autoSubmit") and to the shell's music hooks; the options file is written
/// when the window is destroyed. Screen pixels; engine thread only.
class COptionWidget : public CMenuDialog
{
public:
    /// The slider track: x of volume 0.0 and its length in pixels (volume 1.0 at 412).
    static constexpr int track_left = 136;
    static constexpr int track_length = 276;
    /// How long the submit button stays dimmed after a tap, and when the submission starts, in
    /// frames (calls of Update).
    static constexpr int submit_dimmed_frames = 500;
    static constexpr int submit_delay_frames = 10;

    /// The window under parent at rect (absolute), showing the current options.
    COptionWidget( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const std::string& name );
    /// Writes the gameplay options file.
    ~COptionWidget() override;

    /// Called by the owner once per frame: paces a score submission, which starts on the tenth
    /// frame after the tap; the button is undimmed and the last-submit line renewed on the
    /// 500th.
    void Update();
    /// Presses on the switches and the marker, the marker drag; nothing while dying.
    void OnMouseEvent( ceng::ui::CMouseEvent* event ) override;

    /// Slot of "Score Submit": unless a submission is under way, dims the button and starts one.
    void OnSubmit();
    /// Slot of the exit button: starts closing (once) with a 1400 ms fade to black.
    void KillMe();
    /// Shows the music switch: the chosen side at alpha 255, the other at 64.
    void SetSoundOnOff( bool on );
    /// Shows the auto-submit switch the same way.
    void SetAutoSubmitOnOff( bool on );
    /// Puts the marker at volume v (0 to 1), stores it and passes it to the music hook.
    void SetSoundVolumeSlider( float v );
    /// The volume of marker x, clamped to the track; nothing when the marker is there already.
    void SetSoundVolumeFromX( int x );
    /// Writes " LastSubmit: " and the last submission's time, and undims the submit button.
    void UpdateLastSubmitTime();

    ceng::ui::CButtonWidget* myExitButton;
    ceng::CSmartPtr<ceng::CSprite> myTitle;
    ceng::CSmartPtr<ceng::CSprite> mySoundLabel;
    ceng::CSmartPtr<ceng::CSprite> myVolumeLabel;
    ceng::CSmartPtr<ceng::CSprite> myAutoSubmitLabel;
    ceng::CSmartPtr<ceng::CSprite> mySlider;
    ceng::CSmartPtr<ceng::CSprite> mySliderMarker;
    ceng::CSmartPtr<ceng::CSprite> mySoundOn;
    ceng::CSmartPtr<ceng::CSprite> mySoundOff;
    /// Empty without the leaderboard service.
    ceng::CSmartPtr<ceng::CSprite> myAutoSubmitOn;
    ceng::CSmartPtr<ceng::CSprite> myAutoSubmitOff;
    /// Null unless the service can be used.
    ceng::ui::CButtonWidget* mySubmitButton;
    /// Empty without the service.
    ceng::CSmartPtr<ceng::CSprite> myLastSubmitText;
    /// Frames left of the submission under way; 0 for none.
    int mySubmitCountdown;
    ceng::CSmartPtr<ceng::CSprite> myVersionText;
    /// The marker's centre x.
    int myMarkerX;
    bool myIsDragging;
    /// The pointer at the press or the last drag step.
    ceng::CPoint<int> myDragStart;
};

} // namespace quillo

#endif
