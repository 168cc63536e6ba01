#include "platform/gl_layer.h"

#include <atomic>
#include <cstdlib>
#include <vector>

#include "ceng/utils/logger/logger.h"
#include "platform/gl_oes.h"

namespace platform {

namespace {

std::atomic<int> theContextCount{ 0 };

bool IsSet( const char* name )
{
    const char* value = std::getenv( name );
    return value != nullptr && value[ 0 ] != '\0';
}

} // namespace

void CGLLayer::SetDrawableProperties( bool retainedBacking, EColorFormat format )
{
    if( retainedBacking || format != EColorFormat::rgba8 )
        ceng::CLog::GetSingletonPtr()->Write(
            "[WARNING] The GL layer draws RGBA 8 without retained backing; other properties are ignored\n" );
}

void CGLLayer::SetContentsScale( float scale )
{
    myScale = scale >= 1.0f ? scale : 1.0f;
}

int CGLLayer::GetPixelWidth() const
{
    return static_cast<int>( width_points * myScale );
}

int CGLLayer::GetPixelHeight() const
{
    return static_cast<int>( height_points * myScale );
}

bool CGLLayer::RenderbufferStorage()
{
    const COesFramebufferFunctions& oes = OesFramebuffer();
    if( !oes.IsComplete() || !IsCurrent() )
        return false;
    while( glGetError() != GL_NO_ERROR )
    {
    }
    oes.renderbufferStorage( GL_RENDERBUFFER_OES, GL_RGBA8_OES, GetPixelWidth(), GetPixelHeight() );
    if( glGetError() != GL_NO_ERROR )
        return false;
    // Remembered so that a later scale change cannot make the read-back overrun its buffer.
    myStorageWidth = GetPixelWidth();
    myStorageHeight = GetPixelHeight();
    return true;
}

bool CGLLayer::PresentRenderbuffer()
{
    const int width = myStorageWidth;
    const int height = myStorageHeight;
    if( !IsCurrent() || width <= 0 || height <= 0 )
        return false;

    std::vector<uint8_t> portrait( static_cast<size_t>( width ) * height * 4 );
    glPixelStorei( GL_PACK_ALIGNMENT, 1 );
    glReadPixels( 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, portrait.data() );
    if( glGetError() != GL_NO_ERROR )
        return false;

    // Turn the portrait drawable once to landscape: its top right corner becomes the top left.
    // GL rows run bottom-up, so landscape (x, y) is GL pixel (width - 1 - y, height - 1 - x).
    CFrameImage landscape( height, width );
    std::vector<uint8_t>& out = landscape.GetBytes();
    for( int y = 0; y < width; ++y )
    {
        for( int x = 0; x < height; ++x )
        {
            const uint8_t* src = &portrait[ ( static_cast<size_t>( height - 1 - x ) * width + ( width - 1 - y ) ) * 4 ];
            uint8_t* dst = &out[ ( static_cast<size_t>( y ) * height + x ) * 4 ];
            dst[ 0 ] = src[ 0 ];
            dst[ 1 ] = src[ 1 ];
            dst[ 2 ] = src[ 2 ];
            dst[ 3 ] = src[ 3 ];
        }
    }
    ShowFrame( landscape );

    std::lock_guard<std::mutex> lock( myFrameLock );
    myLastFrame = std::move( landscape );
    ++myPresentCount;
    return true;
}

CFrameImage CGLLayer::GetLastFrame() const
{
    std::lock_guard<std::mutex> lock( myFrameLock );
    return myLastFrame;
}

int CGLLayer::GetPresentCount() const
{
    std::lock_guard<std::mutex> lock( myFrameLock );
    return myPresentCount;
}

void CGLLayer::CountContext()
{
    ++theContextCount;
}

int GetCreatedContextCount()
{
    return theContextCount.load();
}

bool HasDisplay()
{
    return IsSet( "DISPLAY" ) || IsSet( "WAYLAND_DISPLAY" );
}

} // namespace platform
