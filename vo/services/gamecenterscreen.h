#ifndef VO_SERVICES_GAMECENTERSCREEN_H
#define VO_SERVICES_GAMECENTERSCREEN_H

#include <functional>
#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/ui/widget.h"
#include "ceng/utils/smartptr/smartptr.h"

/// The leaderboard or achievement screen of the service: a full-screen overlay (480 x 320
/// pixels at the top-left corner of the desktop) showing its text over a dark backdrop, in
/// front of every sprite of the game, fader included. A click on it (left button pressed and
/// released) runs its close action, which may delete the screen. Engine thread only.
class CGameCenterScreen : public ceng::ui::CWidget
{
public:
    /// Depth of the backdrop; the text lies one step in front (lower is nearer).
    static constexpr int backdrop_z = -40;

    /// A screen on the desktop showing text (lines separated by "\n"); onClose runs at a click.
    CGameCenterScreen( const std::string& text, std::function<void()> onClose );

    /// A left press followed by a left release on the screen runs the close action.
    void OnMouseEvent( ceng::ui::CMouseEvent* event ) override;
    /// Runs the close action now (Esc), which may delete the screen.
    void Close();
    /// Keeps the backdrop and the text at their own depth, whatever the widget's place.
    void ZChanged() override;
    /// The backdrop covers the rectangle; the text keeps a 20-pixel margin inside it.
    void RectChanged() override;

    /// The text shown.
    const std::string& GetText() const { return myTextLines; }

private:
    std::string myTextLines;
    ceng::CSmartPtr<ceng::CSprite> myText;
    std::function<void()> myOnClose;
    bool myPressed;
};

#endif
