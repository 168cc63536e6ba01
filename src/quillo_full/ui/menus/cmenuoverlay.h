#ifndef QUILLO_UI_MENUS_CMENUOVERLAY_H
#define QUILLO_UI_MENUS_CMENUOVERLAY_H

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/timer.h"

namespace quillo {

/// The dimming cover of the in-level menus: four hand-drawn dark frames over the whole screen
/// whose alphas drift towards random targets, and a black background that darkens slowly
/// while the menu is open and lightens again as it closes. The frames lie at Z 26 and the
/// background at Z 27, behind the menu's widgets. The owner calls Animate() every update;
/// the cover steps every 17 ms of the engine clock. It also keeps the time since its menu
/// began closing, which decides when the menu's command acts and when the menu goes.
/// Engine thread only.
class CMenuOverlay
{
public:
    /// The four frames ("data/gfx/title_fader_02.png" to "_05.png") and the background
    /// ("data/gfx/title_fader_00.png"), each 510 x 340 centred on the screen, transparent, not
    /// zoomed by the camera; then random targets.
    CMenuOverlay();

    CMenuOverlay( const CMenuOverlay& ) = delete;
    CMenuOverlay& operator=( const CMenuOverlay& ) = delete;

    /// New random target alphas (0 to 96) for the frames; nothing once closing.
    void CreateRandomAlphaValues();
    /// From now on the frames head for alpha 0 and the background fades out; the closing
    /// clock starts. Nothing when closing already.
    void StartClosing();
    /// True once closing.
    bool IsClosing() const { return myClosing; }
    /// Milliseconds since closing began (engine clock); 0 while not closing.
    unsigned int GetClosingTime() const;
    /// One step when more than 17 ms have passed since the last: each frame's alpha moves by
    /// (target - alpha) / (65 - step), truncated; the background loses 2 (closing, down to 0)
    /// or gains 1 (up to 175); after 64 steps new targets are drawn.
    void Animate();

    /// The frame sprites, for tests.
    const ceng::CSmartPtr<ceng::CSprite>& GetFrame( int i ) const { return myFrames[ i ]; }
    /// The frames' target alphas, for tests.
    int GetTargetAlpha( int i ) const { return myTargetAlphas[ i ]; }
    /// The background sprite, for tests.
    const ceng::CSmartPtr<ceng::CSprite>& GetBackground() const { return myBackground; }

    static const int frame_count = 4;

private:
    ceng::CSmartPtr<ceng::CSprite> myFrames[ frame_count ];
    int myTargetAlphas[ frame_count ];
    ceng::CSmartPtr<ceng::CSprite> myBackground;
    ceng::CTimer myAnimationTimer;
    unsigned int myAnimationPeriodMs;
    int myAnimationStep;                    ///< 0 to 64
    bool myClosing;
    ceng::CTimer myClosingTimer;
    unsigned int myClosingBeganMs;          ///< reading of the closing timer
};

} // namespace quillo

#endif
