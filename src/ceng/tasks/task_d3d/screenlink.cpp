#include "ceng/tasks/task_d3d/screenlink.h"

#include <climits>

namespace ceng {
namespace screenlink {

namespace {

const int internal_width = 480;
const int internal_height = 320;

struct CScreenState
{
    int myExternalWidth = internal_width;
    int myExternalHeight = internal_height;
    bool myFullscreen = false;
};

// value x scale truncated, kept inside the int range.
int Scale( int value, float scale )
{
    const double scaled = static_cast<double>( value * scale );
    if( scaled >= static_cast<double>( INT_MAX ) )
        return INT_MAX;
    if( scaled <= static_cast<double>( INT_MIN ) )
        return INT_MIN;
    return static_cast<int>( scaled );
}

CScreenState& State()
{
    static CScreenState state;
    return state;
}

} // namespace

void SetExternalCoordinates( int w, int h )
{
    State().myExternalWidth = w;
    State().myExternalHeight = h;
}

CPoint<int> ConvertExternalToInternal( const CPoint<int>& p )
{
    const CScreenState& state = State();
    if( state.myExternalWidth == internal_width && state.myExternalHeight == internal_height )
        return p;
    // A window of no size has nothing to scale from.
    if( state.myExternalWidth <= 0 || state.myExternalHeight <= 0 )
        return p;
    const float scaleX = static_cast<float>( internal_width ) / static_cast<float>( state.myExternalWidth );
    const float scaleY = static_cast<float>( internal_height ) / static_cast<float>( state.myExternalHeight );
    return CPoint<int>( Scale( p.x, scaleX ), Scale( p.y, scaleY ) );
}

void SetFullscreen( bool fullscreen )
{
    State().myFullscreen = fullscreen;
}

bool IsFullscreen()
{
    return State().myFullscreen;
}

// Nothing to mark until the screen layer is linked here.
void SetDrawAll() {}

} // namespace screenlink
} // namespace ceng
