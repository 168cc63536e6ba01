#ifndef VO_SERVICES_GAMECENTERSCREEN_H
#define VO_SERVICES_GAMECENTERSCREEN_H

#include <functional>
#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/ui/widget.h"
#include "ceng/utils/smartptr/smartptr.h"

/// The leaderboard or achievement screen of the service: a full-screen board (480 x 320 pixels
/// at the top-left corner of the desktop) in front of every sprite of the game, fader included.
/// The text's first line is the board's title, centred on the plate at the top; the other
/// lines are its rows, in the panel below; a Back button sits at the top left. A click
/// anywhere on it, the Back button included (left button pressed and released), runs its close
/// action, which may delete the screen. Engine thread only.
class CGameCenterScreen : public ceng::ui::CWidget
{
public:
    /// Depth of the backdrop; the text lies one step in front (lower is nearer).
    static constexpr int backdrop_z = -40;

    /// A screen on the desktop showing text (lines separated by "\n", the first the title);
    /// onClose runs at a click.
    CGameCenterScreen( const std::string& text, std::function<void()> onClose );

    /// A left press followed by a left release on the screen runs the close action.
    void OnMouseEvent( ceng::ui::CMouseEvent* event ) override;
    /// Runs the close action now (Esc), which may delete the screen.
    void Close();
    /// Keeps the board, its texts and its Back button at their own depth, whatever the
    /// widget's place.
    void ZChanged() override;
    /// The board covers the rectangle; the title, the rows and the Back button keep their
    /// places on it (pixels from its top-left corner).
    void RectChanged() override;

    /// The text shown, title line included.
    const std::string& GetText() const { return myTextLines; }

private:
    std::string myTextLines;
    ceng::CSmartPtr<ceng::CSprite> myTitle;
    ceng::CSmartPtr<ceng::CSprite> myText;
    ceng::CSmartPtr<ceng::CSprite> myBack;
    std::function<void()> myOnClose;
    bool myPressed;
};

#endif
