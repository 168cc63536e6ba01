#ifndef QUILLO_UI_MENUS_CRESTARTLEVELMENU_H
#define QUILLO_UI_MENUS_CRESTARTLEVELMENU_H

#include "ceng/utils/signalslot/signalslot.h"
#include "quillo_full/ui/menus/cmenuoverlay.h"
#include "quillo_full/ui/menus/cownedwidget.h"

namespace ceng {
namespace ui {
class CButtonWidget;
}
} // namespace ceng

namespace quillo {

/// The restart overlay that "Reset()" (the space key) opens over a running level: the dimming
/// overlay and, over the whole 480 x 320 screen, a tap target captioned "Tap to start the
/// level again" ("restart Window", "data/gfx/ui/restartmenu_tap.xml"). A tap chooses the
/// restart: the screen fades to black over 1400 ms and the overlay closes; the level task
/// restarts the level 1400 ms into the closing and deletes the overlay after 1500 ms. The
/// offer can be declined instead: the overlay closes without the fade and without a restart.
/// Engine thread only.
class CRestartLevelMenu
{
public:
    /// The overlay and the tap target.
    CRestartLevelMenu();
    /// Deletes the tap target.
    ~CRestartLevelMenu();

    CRestartLevelMenu( const CRestartLevelMenu& ) = delete;
    CRestartLevelMenu& operator=( const CRestartLevelMenu& ) = delete;

    /// Animates the overlay.
    void Update();
    /// New random targets for the overlay; nothing once closing.
    void CreateRandomAlphaValues();
    /// The tap: restart chosen, a fade to black over 1400 ms, closing. Nothing once closing.
    void Command_Restart();
    /// Declines the offer: the overlay and its caption fade out, no restart is chosen.
    /// Nothing once closing.
    void Command_Decline();

    /// True once closing.
    bool IsClosing() const { return myOverlay.IsClosing(); }
    /// Milliseconds since closing began; 0 while open.
    unsigned int GetClosingTime() const { return myOverlay.GetClosingTime(); }
    /// The tap target, or null once the widget tree has deleted it.
    ceng::ui::CButtonWidget* GetTapTarget() const { return myTapTarget.Get(); }
    /// The overlay, for tests.
    const CMenuOverlay& GetOverlay() const { return myOverlay; }

    /// Set by the tap; the level task clears it as it restarts the level.
    bool myRestartChosen;

    /// Cuts the tap target's connection to this overlay when it dies.
    ceng::CMyIncomingSignals myIncomingSignals;

private:
    // The overlay and the caption fade out.
    void Close();

    CMenuOverlay myOverlay;
    COwnedWidget<ceng::ui::CButtonWidget> myTapTarget;
};

} // namespace quillo

#endif
