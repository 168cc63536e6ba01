#ifndef QUILLO_UI_MENUS_CMENUDIALOG_H
#define QUILLO_UI_MENUS_CMENUDIALOG_H

#include <string>

#include "ceng/ui/widget.h"
#include "ceng/utils/timer/timer.h"

namespace ceng {
namespace ui {
class CButtonWidget;
}
} // namespace ceng

namespace quillo {

/// The full-screen windows the title menu opens over itself (level select, help, options,
/// leaderboards): a widget with a clock and a one-shot close. The owner sees the dying flag,
/// waits for the fade, then deletes the window. Engine thread only.
class CMenuDialog : public ceng::ui::CWidget
{
public:
    /// How long a closing window stays before its owner deletes it, in ms (a longer wait).
    static constexpr unsigned int close_wait_ms = 1450;

    /// A window under parent at rect (absolute) with the sprite of sprite_file.
    CMenuDialog( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const std::string& name,
                 const std::string& sprite_file );
    ~CMenuDialog() override;

    /// True once the window is dying and more than close_wait_ms have passed on its clock since.
    bool IsClosed() const;

    /// Set once, when the window starts closing.
    bool myIsDying;
    /// The window's clock (ms) when it started closing.
    unsigned int myDyingTime;
    /// The window's clock, running from construction.
    ceng::CTimer myTimer;

protected:
    /// Marks the window dying (once) and, with fade, fades the screen to black over 1400 ms.
    void StartClosing( bool fade );
};

/// Moves an arrow button to its place (x = homeX) or 480 pixels to the left of it, off the
/// screen; an arrow already where it should be stays. Nothing for a null button.
void SetArrowShown( ceng::ui::CButtonWidget* arrow, int homeX, bool shown );

/// A button of a window (absolute rect, select type 1) whose sprite gets Z 0.
ceng::ui::CButtonWidget* NewDialogButton( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect,
                                          const std::string& name, const std::string& sprite_file );

/// The exit button of a window, at (9, 35, 67, 55) and moved down by drop pixels.
ceng::ui::CButtonWidget* NewExitButton( ceng::ui::CWidget* parent, int drop );

/// A text button on "data/gfx/ui/option_text.xml": its sprite shows caption at its own text
/// width, centred at (x, y), Z 0, and the button covers exactly the sprite.
ceng::ui::CButtonWidget* NewTextButton( ceng::ui::CWidget* parent, const std::string& name,
                                        const std::string& caption, int x, int y );

} // namespace quillo

#endif
