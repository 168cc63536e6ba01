// An island's camera file ("MouseMoveCamera"): loaded over the defaults, then scrolled with
// the finger in a corner, aimed at a few points, and written back.
#include <string>

#include "ceng/inputdevice/mouse.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/ui/levelmap/cmousemovecamera.h"
#include "support/fake_clock.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    testsupport::CFakeClock clock( 1000 );
    // The camera made anew, so that no earlier input's view is scrolled from.
    ceng::CSingletonPtr<quillo::CCamera>::Delete();
    fuzz::WriteScratch( "documents/fuzz_camera.xml", data, size );
    quillo::CMouseMoveCamera camera;
    camera.LoadFromFile( "fuzz_camera.xml" );
    ceng::CMouse::GetSingletonPtr()->MouseMove( 1, 318 );
    for( int step = 0; step < 8; ++step )
    {
        clock.Advance( 16 );
        camera.Update();
    }
    camera.CenterCameraTo( ceng::math::CVector2<float>( 512.0f, 384.0f ) );
    camera.CenterCameraTo( ceng::math::CVector2<float>( -1e9f, 1e9f ) );
    camera.GetCameraTarget();
    std::string written;
    ceng::XmlSaveToMemory( camera, written, quillo::mouse_move_camera_root );
}
