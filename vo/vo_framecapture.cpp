#include "vo/vo_framecapture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "platform/frame_image.h"
#include "platform/gl_layer.h"

VoFrameCapture::VoFrameCapture( platform::CGLLayer& layer, const std::string& folder, long every ) :
    myLayer( layer ),
    myFolder( folder ),
    myEvery( every > 0 ? every : 1 ),
    myPresentsBefore( layer.GetPresentCount() ),
    myFrames( 0 ),
    mySaved( 0 ),
    myNotSaved( 0 )
{
    // Only the frames saved are read back: a read-back costs a whole extra draw and a wait
    // for the renderer, every frame.
    if( !myFolder.empty() )
        layer.SetReadBack( true, static_cast<int>( std::min<long>( myEvery, std::numeric_limits<int>::max() ) ) );
}

bool VoFrameCapture::Prepare() const
{
    if( myFolder.empty() )
        return true;
    std::error_code error;
    std::filesystem::create_directories( myFolder, error );
    if( std::filesystem::is_directory( myFolder, error ) )
        return true;
    ceng::CLog::GetSingletonPtr()->Write( "[ERROR] The capture folder %s cannot be made.\n",
                                          ceng::QuotedFileName( myFolder ).c_str() );
    return false;
}

long VoFrameCapture::AfterPass( long pass )
{
    const long presented = myLayer.GetPresentCount() - myPresentsBefore;
    if( presented == myFrames )
        return myFrames;
    // At most one frame is drawn per pass; should more come, the latest is the one kept.
    myFrames = presented;
    if( myFolder.empty() || myFrames % myEvery != 0 )
        return myFrames;
    char name[ 32 ];
    std::snprintf( name, sizeof( name ), "frame_%04ld.png", myFrames );
    // Taken, not copied: a frame's copy would add to the run's peak memory as it is encoded.
    platform::CFrameImage frame = myLayer.TakeLastFrame();
    // The view is opaque: what it shows does not depend on the frame's alpha.
    std::vector<uint8_t>& bytes = frame.GetBytes();
    for( size_t alpha = 3; alpha < bytes.size(); alpha += 4 )
        bytes[ alpha ] = 255;
    const std::string path = ( std::filesystem::path( myFolder ) / name ).string();
    // A capture is a run's record for a reviewer or a test, written every few passes: it is
    // written quickly rather than small.
    if( platform::SaveRgbaAsPng( path, frame.GetWidth(), frame.GetHeight(), frame.GetBytes().data(),
                                 frame.GetBytes().size(), "pass " + std::to_string( pass ),
                                 platform::EPngEncoding::fastest ) )
        ++mySaved;
    else
        ++myNotSaved;
    return myFrames;
}

bool VoFrameCapture::PrintSummary() const
{
    if( myFolder.empty() )
        return true;
    std::printf( "%ld frames captured into %s\n", mySaved, myFolder.c_str() );
    if( myNotSaved == 0 )
        return true;
    ceng::CLog::GetSingletonPtr()->Write( "%s %ld frames could not be saved into %s\n", ceng::error_prefix, myNotSaved,
                                          ceng::QuotedFileName( myFolder ).c_str() );
    return false;
}
