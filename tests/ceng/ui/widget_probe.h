#ifndef QUILLO_TESTS_CENG_UI_WIDGET_PROBE_H
#define QUILLO_TESTS_CENG_UI_WIDGET_PROBE_H

// A widget that writes every event it handles into a shared log ("A over 15 12", "B focus",
// "A key_down 97 a") and can run an action inside its next event of a kind, plus helpers to
// send pointer and key events the way the UI task does.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/uievent.h"
#include "ceng/ui/widget.h"

namespace testsupport {

typedef std::vector<std::string> Log;

class CProbeWidget : public ceng::ui::CWidget
{
public:
    /// An absolute rectangle under parent; focusable widgets take focus events.
    CProbeWidget( Log& log, ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const std::string& name,
                  bool focusable = false ) :
        CWidget( parent, rect, false, name, "" ),
        myLog( log )
    {
        if( focusable )
        {
            SetEventIgnore( ceng::ui::types::focus_gained, false );
            SetEventIgnore( ceng::ui::types::focus_lost, false );
        }
    }

    void OnMouseEvent( ceng::ui::CMouseEvent* event ) override
    {
        static const char* const kinds[] = { "", "move", "out", "over", "down", "up", "", "", "", "", "end" };
        const ceng::CPoint<int> p = event->GetPosition();
        Heard( kinds[ event->GetType() ], " " + std::to_string( p.x ) + " " + std::to_string( p.y ) );
    }
    void OnFocusEvent( ceng::ui::CFocusEvent* event ) override
    {
        Heard( event->GetType() == ceng::ui::types::focus_gained ? "focus" : "blur", "" );
    }
    void OnKeyboardEvent( ceng::ui::CKeyboardEvent* event ) override
    {
        Heard( event->GetType() == ceng::ui::types::key_down ? "key_down" : "key_up",
               " " + std::to_string( event->GetKey() ) + " " + std::string( 1, static_cast<char>( event->GetCharacter() ) ) );
    }

    /// Runs once, inside the next event of that kind ("over", "down", "focus", ...), after it
    /// is logged. The action may destroy this widget.
    void OnNext( const std::string& kind, std::function<void()> action ) { myActions[ kind ] = action; }

private:
    void Heard( const std::string& kind, const std::string& detail )
    {
        myLog.push_back( GetName() + " " + kind + detail );
        const auto action = myActions.find( kind );
        if( action == myActions.end() )
            return;
        const std::function<void()> run = action->second;
        myActions.erase( action );
        run();
    }

    Log& myLog;
    std::map<std::string, std::function<void()> > myActions;
};

/// Pointer and key events for the desktop, as the UI task builds them.
inline void SendMouse( ceng::ui::types::event type, int x, int y, unsigned int buttons = 0 )
{
    ceng::ui::CMouseEvent event( type, x, y, buttons, nullptr );
    ceng::ui::CDesktopWidget::GetSingletonPtr()->OnEvent( &event );
}

inline void Move( int x, int y )
{
    SendMouse( ceng::ui::types::mouse_move, x, y );
}

/// A button press and release at (x, y) (button as its bit).
inline void Click( int x, int y, unsigned int button = 1 )
{
    SendMouse( ceng::ui::types::mouse_button_down, x, y, button );
    SendMouse( ceng::ui::types::mouse_button_up, x, y, button );
}

inline void SendKey( ceng::ui::types::event type, int key, char character = 0 )
{
    ceng::ui::CKeyboardEvent event( type, key, static_cast<signed char>( character ) );
    ceng::ui::CDesktopWidget::GetSingletonPtr()->OnEvent( &event );
}

/// The desktop, sized as the UI task sizes it.
inline ceng::ui::CDesktopWidget* Desktop()
{
    ceng::ui::CDesktopWidget* desktop = ceng::ui::CDesktopWidget::GetSingletonPtr();
    desktop->Resize( 1024, 768 );
    return desktop;
}

} // namespace testsupport

#endif
