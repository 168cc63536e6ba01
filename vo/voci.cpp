/*
 * Runs the intro splash from one static record that holds the window, the VoCI controller, its
 * loop timer and its delegate. VoCIStart fills the record and adds a 1/30 s timer. On each tick
 * OnSplashTimer advances the splash one frame; once the splash has ended, it releases everything
 * through VoCIRelease and then tells the delegate. VoCI registers itself as a window overlay and
 * paints black, the centred logo texture and a black veil whose opacity falls and rises with its
 * alpha. VoCISetWindow must come before VoCIStart, or the splash ends at once.
 */
#include "vo/voci.h"

#include <cmath>
#include <memory>

#include "vo/mywindow.h"
#include "vo/vo_runloop.h"


namespace {

const double frame_interval = 1.0 / 30.0;

// The running splash: its controller, its timer and whom to tell when it ends.
struct CRunningSplash
{
    MyWindow* window = nullptr;
    std::unique_ptr<VoCI> splash;
    CRunLoop* loop = nullptr;
    CRunLoop::TimerId timer = 0;
    IVoCIDelegate* delegate = nullptr;
};

// A function-local static, so the record exists on first use and only one splash runs at a time.
CRunningSplash& Running()
{
    static CRunningSplash running;
    return running;
}

void StopTimer()
{
    CRunningSplash& running = Running();
    if( running.loop != nullptr )
        running.loop->Invalidate( running.timer );
    running.loop = nullptr;
    running.timer = 0;
}

void OnSplashTimer()
{
    CRunningSplash& running = Running();
    if( !running.splash )
        return;
    running.splash->updateFrame();
    if( !running.splash->IsEnded() )
        return;
    // Copied first because VoCIRelease clears running.delegate; the splash is gone before the
    // call, so the delegate may start a new one.
    IVoCIDelegate* delegate = running.delegate;
    // Destroys the splash and invalidates this very timer while it fires, which CRunLoop allows.
    VoCIRelease();
    if( delegate != nullptr )
        delegate->didFinishVoCI();
}

} // namespace

VoCI::VoCI( MyWindow& window ) : myWindow( window )
{
    myWindow.Overlays().Add( this );
    myWindow.Redraw();
}

VoCI::~VoCI()
{
    myWindow.Overlays().Remove( this );
    myWindow.RunWithContext( [ this ] { myLogo.Release(); } );
}

void VoCI::updateFrame()
{
    if( IsEnded() )
        return;
    // IsEnded has kept mSeq below 3 here, so the index stays within step_frames.
    const int n = step_frames[ mSeq ];
    ++mFrames;
    const float t = n > 0 ? static_cast<float>( mFrames ) / n : 0.0f;
    // Example: the fifth frame of the fade-out gives t = 5/15 and alpha 2/3; the hold always gives
    // 1.
    mAlpha = mSeq == 0 ? t : ( mSeq == 1 ? 1.0f : 1.0f - t );
    myWindow.Redraw();
    // After the 15th frame of step 2, mSeq becomes 3 and IsEnded turns true.
    if( mFrames >= n )
    {
        ++mSeq;
        mFrames = 0;
    }
}

void VoCI::PaintOverlay()
{
    const float width = static_cast<float>( screen_width );
    const float height = static_cast<float>( screen_height );
    platform::FillOverlayRect( 0, 0, width, height, { 0, 0, 0, 1 } );
    // The logo is built and uploaded on the first paint, then reused until the destructor releases
    // it.
    if( !myLogo.IsReady() )
    {
        const std::vector<uint8_t> logo = MakeVoCILogo();
        myLogo.Upload( logo_size, logo_size, 3, logo.data() );
    }
    const float x = ( width - logo_size ) / 2;
    const float y = ( height - logo_size ) / 2;
    myLogo.Draw( x, y, logo_size, logo_size, { 1, 1, 1, 1 } );
    // At alpha 1 the veil would be fully clear, so it is skipped.
    if( mAlpha < 1.0f )
        platform::FillOverlayRect( 0, 0, width, height, { 0, 0, 0, 1.0f - mAlpha } );
}

std::vector<uint8_t> MakeVoCILogo()
{
    // A ball resting on a drawn stroke, on a deep blue ground that lightens towards the top.
    std::vector<uint8_t> pixels( static_cast<size_t>( VoCI::logo_size ) * VoCI::logo_size * 3 );
    const double ballX = 150;
    const double ballRadius = 38;
    for( int y = 0; y < VoCI::logo_size; ++y )
        for( int x = 0; x < VoCI::logo_size; ++x )
        {
            // Row 0 gets 40, 74, 170; the bottom rows approach 20, 34, 90.
            double r = 20 + 20.0 * ( VoCI::logo_size - y ) / VoCI::logo_size;
            double g = 34 + 40.0 * ( VoCI::logo_size - y ) / VoCI::logo_size;
            double b = 90 + 80.0 * ( VoCI::logo_size - y ) / VoCI::logo_size;
            // The stroke: a gentle slope from the lower left to the ball's foot.
            const double strokeY = 200 - 0.35 * x;
            if( x > 24 && x < 232 && std::fabs( y - strokeY ) < 5 )
                r = g = b = 235;
            const double ball = std::hypot( x - ballX, y - ( strokeY - ballRadius - 5 ) );
            if( ball < ballRadius )
            {
                // Shade runs from 1 at the ball's centre to 0.6 at its rim.
                const double shade = 1.0 - 0.4 * ball / ballRadius;
                r = 250 * shade;
                g = 190 * shade;
                b = 60 * shade;
            }
            // Rows are laid out one after another, three bytes per pixel.
            uint8_t* pixel = pixels.data() + ( static_cast<size_t>( y ) * VoCI::logo_size + x ) * 3;
            pixel[ 0 ] = static_cast<uint8_t>( r );
            pixel[ 1 ] = static_cast<uint8_t>( g );
            pixel[ 2 ] = static_cast<uint8_t>( b );
        }
    return pixels;
}

void VoCISetWindow( MyWindow* window )
{
    Running().window = window;
}

void VoCIStart( IVoCIDelegate* delegate, CRunLoop& loop )
{
    // Any earlier splash ends without its delegate being told.
    VoCIRelease();
    CRunningSplash& running = Running();
    running.delegate = delegate;
    if( running.window == nullptr || !running.window->IsWindow() )
    {
        // Nothing to show it on: the game starts at once.
        running.delegate = nullptr;
        if( delegate != nullptr )
            delegate->didFinishVoCI();
        return;
    }
    running.loop = &loop;
    // The first tick comes one interval later, so the splash below already exists by then.
    running.timer = loop.AddTimer( frame_interval, OnSplashTimer );
    running.splash.reset( new VoCI( *running.window ) );
}

void VoCIRelease()
{
    StopTimer();
    CRunningSplash& running = Running();
    running.splash.reset();
    running.delegate = nullptr;
}
