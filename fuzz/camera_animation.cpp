// Camera animations: the input as a "CameraAnimation" file loaded by the animator, and read
// into an animation that, when its targets are sound, is run on the camera and written back.
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/camera/ccameraanimator.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    // The camera made anew: an animation starts from where the game's camera starts.
    ceng::CSingletonPtr<quillo::CCamera>::Delete();
    quillo::CCameraAnimator animator;
    animator.LoadAnimation( fuzz::WriteScratch( "fuzz.xml", data, size ) );
    animator.Update();

    quillo::CCameraAnimation animation;
    ceng::XmlLoadFromMemory( animation, fuzz::Text( data, size ), "CameraAnimation" );
    if( animation.HasSaneTargets() )
        // Steps of any length: a bounded number of the longest updates the animator makes.
        for( int update = 0; update < 64 && !animation.IsEmpty(); ++update )
            animation.Update( 350, quillo::CCamera::GetSingletonPtr() );
    std::string written;
    ceng::XmlSaveToMemory( animation, written, "CameraAnimation" );
}
