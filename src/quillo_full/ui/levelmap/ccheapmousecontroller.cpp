/*
 * Buffers mouse input between the device callbacks and the map's frame update. The callbacks only
 * store the latest pixel position and set press and release flags. Update replays them into the
 * CCheapUi in a fixed order: move, then press, then release. Positions are converted through the
 * camera singleton unless that is turned off. Registration with the mouse singleton lasts exactly
 * as long as the object, from constructor to destructor.
 */
#include "quillo_full/ui/levelmap/ccheapmousecontroller.h"

#include "ceng/inputdevice/mouse.h"
#include "ceng/utils/rect/point.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/ui/levelmap/ccheapui.h"

namespace quillo {

namespace {

// Compared with the device's button argument; any other button value is dropped by both button
// handlers.
const unsigned int first_button = 1;

} // namespace

CCheapMouseController::CCheapMouseController( CCheapUi& ui ) :
    myEnabled( true ),
    myUi( ui ),
    myConvertThroughCamera( true ),
    myButtonDownPending( false ),
    myButtonUpPending( false ),
    myMousePos( 0.0f, 0.0f ),
    myLastHandledPos( 0.0f, 0.0f )
{
    ceng::CMouse::GetSingletonPtr()->AddConstantMouseable( this );
}

CCheapMouseController::~CCheapMouseController()
{
    ceng::CMouse::GetSingletonPtr()->RemoveConstantMouseable( this );
}

void CCheapMouseController::MouseMove( int x, int y )
{
    if( myEnabled )
        myMousePos = Vec( static_cast<float>( x ), static_cast<float>( y ) );
}

void CCheapMouseController::MouseButtonDown( unsigned int button )
{
    if( myEnabled && button == first_button )
        myButtonDownPending = true;
}

void CCheapMouseController::MouseButtonUp( unsigned int button )
{
    if( myEnabled && button == first_button )
        myButtonUpPending = true;
}

void CCheapMouseController::Update()
{
    // Comparing with the last handed position rather than keeping a moved flag means a finger that
    // goes from (10, 20) to (11, 20) and back to (10, 20) between two updates sends no move at
    // all.
    if( myMousePos.x != myLastHandledPos.x || myMousePos.y != myLastHandledPos.y )
    {
        myLastHandledPos = myMousePos;
        myUi.MouseMoved( Converted( myMousePos ) );
    }
    if( myButtonDownPending )
    {
        myButtonDownPending = false;
        myUi.MouseDown();
    }
    if( myButtonUpPending )
    {
        myButtonUpPending = false;
        myUi.MouseUp();
    }
}

CCheapMouseController::Vec CCheapMouseController::GetMousePos() const
{
    return Converted( myMousePos );
}

CCheapMouseController::Vec CCheapMouseController::Converted( const Vec& screen ) const
{
    if( !myConvertThroughCamera )
        return screen;
    // Truncates toward zero: (12.9, 7.4) reaches the camera as pixel (12, 7).
    const ceng::CPoint<int> pixel( static_cast<int>( screen.x ), static_cast<int>( screen.y ) );
    return CCamera::GetSingletonPtr()->ConvertMousePosition( pixel );
}

} // namespace quillo
