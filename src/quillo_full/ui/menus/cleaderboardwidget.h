#ifndef QUILLO_UI_MENUS_CLEADERBOARDWIDGET_H
#define QUILLO_UI_MENUS_CLEADERBOARDWIDGET_H

#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/smartptr/smartptr.h"

#include "quillo_full/ui/menus/cmenudialog.h"

namespace quillo {

/// The title menu's leaderboard window: five group buttons ("Introduction", "Easy", "Middle",
/// "Hard", "Very Hard") that open the service's board of that group, and an exit button.
/// After a press it waits for the board to close before it takes another; without the
/// service no board opens and it keeps waiting. Closing does not fade the screen. Its title
/// plate reads "Best Times", as the title menu's button does. Screen pixels; engine thread
/// only.
class CLeaderboardWidget : public CMenuDialog
{
public:
    static constexpr int group_count = 5;

    /// The window under parent at rect (absolute) with its buttons.
    CLeaderboardWidget( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const std::string& name );
    /// Makes the shared delegate forget this window, so a board closing later reaches no one.
    ~CLeaderboardWidget() override;

    /// Ignored while dying; otherwise as any widget.
    void OnMouseEvent( ceng::ui::CMouseEvent* event ) override;

    /// Slots of the group buttons.
    void OnClickIntroduction();
    void OnClickEasy();
    void OnClickMiddle();
    void OnClickHard();
    void OnClickVeryHard();
    /// Unless dying or waiting: waits, dims the other buttons and opens the board category.
    void ShowLeaderboard( std::string category, int index );
    /// Gives every button but the one at index alpha 64.
    void SelectOneButton( int index );
    /// Gives every button alpha 255.
    void DeselectButtons();
    /// Slot of the exit button: starts closing (once).
    void KillMe();

    /// A board was asked for and has not closed yet.
    bool myIsWaiting;
    ceng::ui::CButtonWidget* myExitButton;
    /// The group buttons, in the order above.
    ceng::ui::CButtonWidget* myGroupButtons[ group_count ];
    /// The title on the window's title plate.
    ceng::CSmartPtr<ceng::CSprite> myTitle;
};

} // namespace quillo

#endif
