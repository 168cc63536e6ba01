#include "ceng/tasks/task_debug/loglistenerforconsole.h"

#include <algorithm>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/ipixel.h"

namespace ceng {

namespace {

// The height of the box a line is measured and drawn in, pixels.
const int line_box_height = 200;
// Lines kept after trimming; the store is trimmed when it holds twice as many, so that a log
// that never stops (a script failing every frame) cannot use up the memory.
const int kept_lines = 5000;

// The on-screen log of the whole run: it hears the log from static initialisation on and
// leaves it at exit.
class CConsoleLogRegistration
{
public:
    CConsoleLogRegistration() { CLog::GetSingletonPtr()->AddListener( &myListener ); }
    ~CConsoleLogRegistration() { CLog::GetSingletonPtr()->RemoveListener( &myListener ); }

    CLogListenerForConsole myListener;
};

CConsoleLogRegistration theConsoleLog;

} // namespace

CLogListenerForConsole* GetConsoleLog()
{
    return &theConsoleLog.myListener;
}

CLogListenerForConsole::CLogListenerForConsole() :
    myMinimumType( 0 ),
    myDirty( true ),
    myView( 0, 0, 0, 0 ),
    myDefaultFont( nullptr )
{
}

CLogListenerForConsole::~CLogListenerForConsole() = default;

void CLogListenerForConsole::WriteLine( const std::string& line, int type )
{
    if( type < myMinimumType )
        return;
    const ConsoleHelper helper{ type, line };
    const int total = myLines.GetTotalWeight();
    if( myView.y <= total && total <= myView.y + myView.h )
        myDirty = true;
    myLines.PushBack( helper, Measure( helper ) );
    if( myLines.size() > 2 * kept_lines )
    {
        // The view stays on the lines it showed, which move up by the height dropped.
        const int before = myLines.GetTotalWeight();
        myLines.EraseFront( myLines.size() - kept_lines );
        myView.y = std::max( 0, myView.y - ( before - myLines.GetTotalWeight() ) );
        myDirty = true;
    }
}

int CLogListenerForConsole::GetHeight() const
{
    return myLines.GetTotalWeight();
}

void CLogListenerForConsole::RegisterFont( CFont*, int ) {}

void CLogListenerForConsole::SetDefaultFont( CFont* font )
{
    myDefaultFont = font;
    SortTheLines();
}

CFont* CLogListenerForConsole::GetFont( int ) const
{
    return myDefaultFont;
}

int CLogListenerForConsole::Measure( const ConsoleHelper& line ) const
{
    CFont* font = GetFont( line.myType );
    if( font == nullptr )
        return 1;
    return font->WriteTo( nullptr, line.myLine, CRect<int>( 0, 0, myView.w, line_box_height ) ).y;
}

void CLogListenerForConsole::SortTheLines()
{
    for( CWeightedVector<ConsoleHelper>::Element& line : myLines )
        line.first.weight = Measure( line.second );
    myLines.Sort();
    myDirty = true;
}

bool CLogListenerForConsole::DrawTo( IPixel* surface, const CRect<int>& view, bool force )
{
    if( view.w != myView.w )
    {
        myView.w = view.w;
        SortTheLines();
    }
    if( !myDirty && view == myView && !force )
        return false;
    if( surface != nullptr )
        surface->Clean( CRect<int>( 0, 0, surface->GetWidth(), surface->GetHeight() ) );
    myView = view;

    bool heightsChanged = false;
    const int bottom = myView.y + myView.h;
    for( auto line = myLines.find( myView.y ); line != myLines.end(); ++line )
    {
        const int top = line->first.position;
        if( top >= bottom )
            break;
        CFont* font = GetFont( line->second.myType );
        if( font == nullptr )
            continue;
        // The first line may start above the surface, so the text scrolls pixel by pixel.
        const CRect<int> box( myView.x, top - myView.y, myView.w, line_box_height );
        const int taken = font->WriteTo( surface, line->second.myLine, box ).y - box.y;
        if( taken != line->first.weight )
        {
            line->first.weight = taken;
            heightsChanged = true;
        }
    }

    myDirty = false;
    if( heightsChanged )
        SortTheLines();
    return true;
}

} // namespace ceng
