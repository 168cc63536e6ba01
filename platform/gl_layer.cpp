#include "platform/gl_layer.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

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

void CGLLayer::SetReadBack( bool enabled, int every )
{
    myReadBackEvery = enabled && every > 0 ? every : 0;
    // Only this thread changes the count, so reading it here needs no lock.
    myReadBackFrom = myPresentCount;
}

bool CGLLayer::ReadsBack( int presentCount ) const
{
    return myReadBackEvery > 0 && ( presentCount - myReadBackFrom ) % myReadBackEvery == 0;
}

bool CGLLayer::PresentRenderbuffer()
{
    const int width = myStorageWidth;
    const int height = myStorageHeight;
    if( !IsCurrent() || width <= 0 || height <= 0 )
        return false;

    const bool readBack = ReadsBack( myPresentCount + 1 );
    if( IsWindow() || readBack )
    {
        if( !myTurn )
            myTurn.reset( new CLandscapeTurn );
        if( !myTurn->Take( width, height ) || !ShowTaken( readBack, true ) )
            return false;
    }
    else
    {
        // Headless without read-back the picture goes nowhere, but the frame's drawing is
        // finished here: otherwise the renderer's work piles up unseen and frame times lie.
        glFinish();
    }
    std::lock_guard<std::mutex> lock( myFrameLock );
    ++myPresentCount;
    return true;
}

bool CGLLayer::PresentAgain()
{
    if( !IsCurrent() || !IsWindow() || !myTurn || !myTurn->HasPicture() || ReadsBack( myPresentCount + 1 ) )
        return false;
    ShowFrame( *myTurn, myOverlay.load() );
    std::lock_guard<std::mutex> lock( myFrameLock );
    ++myPresentCount;
    return true;
}

bool CGLLayer::ShowTaken( bool readBack, bool justPresented )
{
    ILayerOverlay* overlay = myOverlay.load();
    if( IsWindow() )
        ShowFrame( *myTurn, overlay );
    if( readBack && myTurn->HasPicture() )
    {
        std::lock_guard<std::mutex> lock( myFrameLock );
        // With nothing to draw over it, a picture just presented is read where it was drawn and
        // turned on the CPU: the turned draw would cost the renderer a framebuffer and a
        // compiled shader of their own, megabytes kept for the rest of the run.
        const bool read = justPresented && overlay == nullptr ? myTurn->ReadTakenFromBound( myLastFrame )
                                                              : myTurn->ReadBack( myLastFrame, overlay );
        if( !read )
            return false;
    }
    return true;
}

bool CGLLayer::Redraw()
{
    if( !IsCurrent() )
        return false;
    if( !myTurn )
        myTurn.reset( new CLandscapeTurn );
    return ShowTaken( IsReadBack(), false );
}

void CGLLayer::WaitEvents( double timeoutSeconds )
{
    if( timeoutSeconds > 0 )
        std::this_thread::sleep_for( std::chrono::duration<double>( timeoutSeconds ) );
}

void CGLLayer::ReleasePresentObjects()
{
    if( myTurn && !IsCurrent() )
        myTurn->Forget();
    myTurn.reset();
}

CFrameImage CGLLayer::GetLastFrame() const
{
    std::lock_guard<std::mutex> lock( myFrameLock );
    return myLastFrame;
}

CFrameImage CGLLayer::TakeLastFrame()
{
    std::lock_guard<std::mutex> lock( myFrameLock );
    CFrameImage frame = std::move( myLastFrame );
    myLastFrame = CFrameImage();
    return frame;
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
