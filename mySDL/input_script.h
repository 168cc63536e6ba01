#ifndef MYSDL_INPUT_SCRIPT_H
#define MYSDL_INPUT_SCRIPT_H

#include <cstddef>
#include <string>
#include <vector>

#include "mySDL/sdl_events.h"

namespace platform {

/// Largest input script read, in bytes: far above any scripted run (a record a line of a
/// few dozen bytes), and a bound on what a file can cost.
constexpr size_t max_input_script_bytes = 16 * 1024 * 1024;

/// Scripted input for headless runs: a text file of timed records that the host pushes into
/// the SDL-style queue when their time comes, the way the handheld shell pushes touches.
///
/// One record a line; blanks separate the fields; "#" starts a comment; blank lines are
/// skipped. Fields: WHEN TYPE X Y CODE, where missing trailing numbers are 0.
///   WHEN   "p<N>": before engine pass N (the first pass is p1);
///          "<N>ms": once N milliseconds have passed since the run began.
///   TYPE   "motion" X Y            the finger at (X, Y) on the 480 x 320 screen
///          "down" X Y BUTTON       a button (1 to 7) goes down; 1 is a finger, 3 a double tap
///          "up" X Y BUTTON         the button goes up
///          "key_down" X Y KEY      an SDL key number goes down (32 is space); X, Y unused
///          "key_up" X Y KEY        the key goes up
///          "scroll" DX DY          a two-finger pan by (DX, DY) screen pixels
///          "zoom" X Y RATIO        a pinch centred on (X, Y), RATIO = new distance x 100 / old
///          "shake", "quit", "reversed", "normal"   a shake, the end, turn the screen
/// Example: "p30 key_down 0 0 32" presses space before the 30th pass.
class CInputScript
{
public:
    /// Reads the script file. False, with an "[ERROR]" line in the log, when it does not open,
    /// is not a regular file (a folder, device or pipe) or holds more than
    /// max_input_script_bytes; each malformed line is skipped with a "[WARNING]" naming the
    /// file and line.
    bool Load( const std::string& path );
    /// Reads a script from text; name stands for the file in warnings. Records add to those
    /// already read.
    void Parse( const std::string& text, const std::string& name );

    /// Pushes, in script order, every record not yet pushed whose time has come: its pass is
    /// at most `pass`, or its time at most `elapsedMs`. Returns the number pushed.
    int PushDue( long pass, unsigned long elapsedMs );
    /// True when every record has been pushed.
    bool IsDone() const;
    /// Number of records read.
    int GetCount() const { return static_cast<int>( myRecords.size() ); }

private:
    struct CRecord
    {
        bool myByPass;
        unsigned long myWhen;
        std::vector<SDL_Event> myEvents;
        int myWhere;
        bool myPushed;
    };

    bool ParseLine( const std::string& line, CRecord& record, std::string& problem ) const;

    std::vector<CRecord> myRecords;
};

} // namespace platform

#endif
