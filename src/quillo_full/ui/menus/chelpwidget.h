#ifndef QUILLO_UI_MENUS_CHELPWIDGET_H
#define QUILLO_UI_MENUS_CHELPWIDGET_H

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/ui/menus/cmenudialog.h"

namespace quillo {

/// The "How to play" window of the title menu: four full-screen picture pages side by side
/// ("data/gfx/ui/help1.jpg" to "help4.jpg"), arrows that step between them at once, and an
/// exit button that fades the screen to black. Screen pixels; engine thread only.
class CHelpWidget : public CMenuDialog
{
public:
    /// The window under parent at rect (absolute), on its first page.
    CHelpWidget( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const std::string& name );
    ~CHelpWidget() override;

    /// Slot of the previous arrow: one page back; nothing on the first page.
    void OnPrev();
    /// Slot of the next arrow: one page on; nothing on the last page.
    void OnNext();
    /// Slot of the exit button: starts closing (once) with a 1400 ms fade to black.
    void KillMe();
    /// Hides the previous arrow on the first page and the next arrow on the last.
    void SetButtonVisibility();

    static constexpr int page_count = 4;

    /// The pages, in order.
    ceng::CSmartPtr<ceng::CSprite> myPages[ page_count ];
    /// 0 shows the first page, -1 the second, down to -3 for the fourth.
    int myPageOffset;
    ceng::ui::CButtonWidget* myPrevButton;
    ceng::ui::CButtonWidget* myNextButton;
    ceng::ui::CButtonWidget* myExitButton;
    /// The arrows' x where they are shown.
    int myPrevHomeX;
    int myNextHomeX;
    /// The title text "How to play".
    ceng::CSmartPtr<ceng::CSprite> myTitle;

private:
    // Page i centred at (240 + 480 (i + offset), 160).
    void LayoutPages();
};

} // namespace quillo

#endif
