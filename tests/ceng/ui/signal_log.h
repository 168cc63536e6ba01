/*
 * Turns each button signal into one log line, built from the signal name followed by its int
 * arguments, and keeps one-shot actions keyed by signal name. Listen connects either the five
 * handlers of a plain button or the ten of a modified one. Every handler funnels into Heard, which
 * appends the line first and then runs and discards any pending action for that name. Because of
 * that order, an action that deletes the button still leaves its own entry in the log.
 */
#ifndef QUILLO_TESTS_CENG_UI_SIGNAL_LOG_H
#define QUILLO_TESTS_CENG_UI_SIGNAL_LOG_H

// A receiver that writes every button signal it gets into a log ("click", "drag 45 28",
// "press 7", ...) and can run an action inside its next signal of a name.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/modifiedbuttonwidget.h"
#include "ceng/utils/signalslot/signalslot.h"

namespace testsupport {

class CSignalLog
{
public:
    void Click() { Heard( "click" ); }
    void DoubleClick() { Heard( "double" ); }
    void DragStart() { Heard( "drag_start" ); }
    void DragEnd() { Heard( "drag_end" ); }
    // A plain button's drag logs only the offsets, e.g. "drag 45 28"; ValueDrag below appends the
    // value, as in "drag 45 28 7".
    void Drag( int dx, int dy ) { Heard( "drag", { dx, dy } ); }
    // The value handlers reuse the plain names "click" and "double", so OnNext("click") fires for
    // either kind of button.
    void ValueClick( int value ) { Heard( "click", { value } ); }
    void ValueDoubleClick( int value ) { Heard( "double", { value } ); }
    void ValueDrag( int dx, int dy, int value ) { Heard( "drag", { dx, dy, value } ); }
    void Over( int value ) { Heard( "over", { value } ); }
    void Out( int value ) { Heard( "out", { value } ); }
    void Press( int value ) { Heard( "press", { value } ); }
    void Release( int value ) { Heard( "release", { value } ); }
    void ClickPosition( int x, int y ) { Heard( "click_at", { x, y } ); }

    /// Connects the five signals of a plain button.
    void Listen( ceng::ui::CButtonWidget& button )
    {
        button.myClickSignal.Connect( new ceng::CSlot( this, &CSignalLog::Click ) );
        button.myDoubleClickSignal.Connect( new ceng::CSlot( this, &CSignalLog::DoubleClick ) );
        button.myDragStartSignal.Connect( new ceng::CSlot( this, &CSignalLog::DragStart ) );
        button.myDragEndSignal.Connect( new ceng::CSlot( this, &CSignalLog::DragEnd ) );
        button.myDragSignal.Connect( new ceng::CSlot( this, &CSignalLog::Drag ) );
    }

    /// Connects the ten signals of a modified button, with the value-carrying handlers.
    void Listen( ceng::ui::CModifiedButtonWidget& button )
    {
        button.myClickSignal.Connect( new ceng::CSlot( this, &CSignalLog::ValueClick ) );
        button.myDoubleClickSignal.Connect( new ceng::CSlot( this, &CSignalLog::ValueDoubleClick ) );
        // Drag start and end carry no value on the modified button either, so the plain handlers
        // serve both kinds.
        button.myDragStartSignal.Connect( new ceng::CSlot( this, &CSignalLog::DragStart ) );
        button.myDragEndSignal.Connect( new ceng::CSlot( this, &CSignalLog::DragEnd ) );
        button.myDragSignal.Connect( new ceng::CSlot( this, &CSignalLog::ValueDrag ) );
        button.myMouseOverSignal.Connect( new ceng::CSlot( this, &CSignalLog::Over ) );
        button.myMouseOutSignal.Connect( new ceng::CSlot( this, &CSignalLog::Out ) );
        button.myPressSignal.Connect( new ceng::CSlot( this, &CSignalLog::Press ) );
        button.myReleaseSignal.Connect( new ceng::CSlot( this, &CSignalLog::Release ) );
        button.myClickPositionSignal.Connect( new ceng::CSlot( this, &CSignalLog::ClickPosition ) );
    }

    /// Runs once, inside the next signal of that name, after it is logged.
    void OnNext( const std::string& name, std::function<void()> action ) { myActions[ name ] = action; }

    // Compares whole lines, so "click" does not match "click 7".
    int Count( const std::string& line ) const
    {
        int n = 0;
        for( const std::string& entry : log )
            n += entry == line ? 1 : 0;
        return n;
    }

    std::vector<std::string> log;
    ceng::CMyIncomingSignals myIncomingSignals;

private:
    // Builds the line from the name and values, for example "drag" with {45, 28, 7} gives "drag 45
    // 28 7", then looks up the action by the bare name.
    void Heard( const std::string& name, std::initializer_list<int> values = {} )
    {
        std::string line = name;
        for( int value : values )
            line += " " + std::to_string( value );
        log.push_back( line );
        const auto action = myActions.find( name );
        if( action == myActions.end() )
            return;
        // The action is copied out and erased before it runs. It therefore fires only once, even
        // if it re-enters Heard or calls OnNext for the same name, and it stays alive while
        // running although its map slot is gone.
        const std::function<void()> run = action->second;
        myActions.erase( action );
        // Runs after the line is logged, so a handler that deletes the sender still leaves that
        // signal's entry.
        run();
    }

    // Keyed by signal name; calling OnNext again for the same name replaces the earlier action.
    std::map<std::string, std::function<void()> > myActions;
};

} // namespace testsupport

#endif
