#ifndef CENG_TASKS_TASK_DEBUG_LOGLISTENERFORCONSOLE_H
#define CENG_TASKS_TASK_DEBUG_LOGLISTENERFORCONSOLE_H

#include <string>

#include "ceng/gfx/ilotsatextdrawer.h"
#include "ceng/utils/containers/weightedvector.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/rect/rect.h"

namespace ceng {

class CFont;

/// The on-screen log: keeps the log lines it receives (the latest 10,000 at most: beyond that
/// the oldest are dropped down to 5,000), each with its height in pixels as its font measures
/// it, and draws the lines of a scrolled view onto a surface. One instance is registered with the log from static
/// initialisation to program exit. Heights are measured in a box of the view's width and 200
/// pixels, so no line is taller than 200; a line without a font is 1 pixel high and is not
/// drawn. Engine thread only.
class CLogListenerForConsole : public ILogListener, public ILotsATextDrawer
{
public:
    /// One stored line: its log type and its text as received (with its line end).
    struct ConsoleHelper
    {
        int myType;
        std::string myLine;
    };

    /// No lines, no font, an empty view; due for drawing.
    CLogListenerForConsole();
    ~CLogListenerForConsole() override;
    CLogListenerForConsole( const CLogListenerForConsole& ) = delete;
    CLogListenerForConsole& operator=( const CLogListenerForConsole& ) = delete;

    /// Stores the line with its measured height, unless its type is below the minimum type
    /// (0). Marks the view for drawing when the end of the text lies within it.
    void WriteLine( const std::string& line, int type ) override;
    /// The sum of every line's height, pixels.
    int GetHeight() const override;
    /// Draws the lines of view onto surface (cleared first; null only measures): a new view
    /// width re-measures every line first. Returns false, drawing nothing, when nothing changed
    /// since the last drawing, the view is the same and force is false. A line that draws
    /// taller or shorter than measured gets its new height, and the next call draws again.
    bool DrawTo( IPixel* surface, const CRect<int>& view, bool force ) override;
    /// Accepted and ignored: every type uses the default font.
    virtual void RegisterFont( CFont* font, int type );
    /// The font (not owned; null for none) of every line; re-measures every line.
    virtual void SetDefaultFont( CFont* font );

    /// The font of a line type: the default font (null for none).
    CFont* GetFont( int type ) const;
    /// Re-measures every line at the view's width, recomputes their positions and marks the
    /// view for drawing.
    void SortTheLines();
    /// The stored lines, oldest first, each with its position and height in pixels.
    const CWeightedVector<ConsoleHelper>& GetLines() const { return myLines; }

private:
    int Measure( const ConsoleHelper& line ) const;

    int myMinimumType;
    bool myDirty;
    /// x: the left edge of drawn lines on the surface; y: the text row shown at the surface's
    /// top; w: the width lines wrap into; h: the visible height. Pixels.
    CRect<int> myView;
    CFont* myDefaultFont;
    CWeightedVector<ConsoleHelper> myLines;
};

/// The on-screen log of the run: the one instance registered with the log from static
/// initialisation to program exit.
CLogListenerForConsole* GetConsoleLog();

} // namespace ceng

#endif
