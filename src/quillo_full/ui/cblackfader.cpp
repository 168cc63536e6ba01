#include "quillo_full/ui/cblackfader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/tasks/fakethread.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/timer.h"

namespace quillo {

namespace {

const int frame_count = 8;
const int brush_image_count = 7;
// The cover stays this long after the last requested fade has run its time (ms).
const unsigned int hold_ms = 250;
const unsigned int run_period_ms = 17;
// A frame is drawn a little larger than the screen, so its ragged edges stay outside.
const int frame_w = 510;
const int frame_h = 340;
const int screen_centre_x = 240;
const int screen_centre_y = 160;
// In front of every screen element (a lower Z is nearer).
const int frame_z = -15;
// The alpha ramp overshoots 255, so full black is reached at 91 % of a fade.
const float alpha_ramp = 280.0f;

std::string FrameFile( int index )
{
    return "data/gfx/title_fader_0" + std::to_string( index ) + ".png";
}

std::string BrushFile( int index )
{
    return "data/gfx/quillo_brush_0" + std::to_string( index ) + ".png";
}

// One fade: which frame is up and how opaque, by the time since the fade began.
class CBlackFader
{
public:
    enum Mode
    {
        idle = 0,
        to_black = 1,
        from_black = 2
    };

    void Begin( Mode mode, unsigned int ms )
    {
        myDurationMs = ms;
        myMode = mode;
        myTimer.Reset();
        myShownFrame = -1;
        if( myFrameFiles.empty() )
            for( int i = 0; i < frame_count; ++i )
                myFrameFiles.push_back( FrameFile( i ) );
        Update();
    }

    void Update()
    {
        if( myMode == idle )
            return;
        const unsigned int elapsed = myTimer.GetTime();
        const float t = ( elapsed < myDurationMs && myDurationMs != 0 )
                            ? static_cast<float>( elapsed ) / static_cast<float>( myDurationMs )
                            : 1.0f;
        if( myMode == from_black && t >= 1.0f )
        {
            mySprite = ceng::CSmartPtr<ceng::CSprite>();
            myMode = idle;
            return;
        }
        if( myMode == to_black && 1.0f - t <= 0.0f )
        {
            // The darkest frame stays up, also when the fade had no time to show any frame.
            Show( 0.0f );
            myMode = idle;
            return;
        }
        Show( myMode == to_black ? 1.0f - t : t );
    }

    const ceng::CSprite* GetSprite() const { return mySprite.Get(); }

private:
    // Shows the frame of progress p (0 black .. 1 clear) at its alpha.
    void Show( float p )
    {
        const int count = static_cast<int>( myFrameFiles.size() );
        const int index = std::clamp( static_cast<int>( p * static_cast<float>( count ) ), 0, count - 1 );
        const float alpha = std::clamp( ( 1.0f - p ) * alpha_ramp, 0.0f, 255.0f );
        if( !mySprite.Get() || index != myShownFrame )
        {
            myShownFrame = index;
            mySprite = ceng::CSmartPtr<ceng::CSprite>(
                ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( myFrameFiles[ index ] ) );
            // Drawn at frame size from its top-left corner, whatever the image's own size.
            mySprite->Resize( frame_w, frame_h );
            mySprite->MoveTo( screen_centre_x - frame_w / 2, screen_centre_y - frame_h / 2 );
            mySprite->SetZ( frame_z );
            mySprite->SetZoomability( false );
        }
        mySprite->SetAlpha( static_cast<unsigned char>( alpha ) );
    }

    Mode myMode = idle;
    int myShownFrame = -1;
    ceng::CSmartPtr<ceng::CSprite> mySprite;
    ceng::CTimer myTimer;
    unsigned int myDurationMs = 0;
    std::vector<std::string> myFrameFiles;
};

// Runs the fader every 17 ms until its end time on its own clock, then stops; the kernel
// deletes it, which takes the cover away.
class CBlackFaderUpdator : public ceng::CFakeThread
{
public:
    explicit CBlackFaderUpdator( unsigned int lifetimeMs ) : myEndMs( lifetimeMs ), myFader( new CBlackFader )
    {
        SetFrequency( run_period_ms );
        Start();
        myCurrent = this;
    }

    ~CBlackFaderUpdator() override { Detach(); }

    // The cover goes as the driver stops; a fade asked for before the kernel deletes it goes
    // to a new driver.
    void Stop() override
    {
        Detach();
        myFader.reset();
        ceng::CFakeThread::Stop();
    }

    void Run() override
    {
        myFader->Update();
        if( GetTime() >= myEndMs )
            Stop();
    }

    void ExtendLife( unsigned int ms ) { myEndMs = GetTime() + ms; }
    CBlackFader& Fader() { return *myFader; }

    static inline CBlackFaderUpdator* myCurrent = nullptr;

private:
    void Detach()
    {
        if( myCurrent == this )
            myCurrent = nullptr;
    }

    unsigned int myEndMs;
    std::unique_ptr<CBlackFader> myFader;
};

void Fade( CBlackFader::Mode mode, unsigned int ms )
{
    if( CBlackFaderUpdator::myCurrent )
        CBlackFaderUpdator::myCurrent->ExtendLife( ms + hold_ms );
    else
        new CBlackFaderUpdator( ms + hold_ms );
    CBlackFaderUpdator::myCurrent->Fader().Begin( mode, ms );
}

} // namespace

void FadeToBlack( unsigned int ms )
{
    Fade( CBlackFader::to_black, ms );
}

void FadeFromBlack( unsigned int ms )
{
    Fade( CBlackFader::from_black, ms );
}

void PreloadFadeImages()
{
    for( int i = 0; i < frame_count; ++i )
        ceng::Gfx::PreloadImage( FrameFile( i ) );
    for( int i = 0; i < brush_image_count; ++i )
        ceng::Gfx::PreloadImage( BrushFile( i ) );
}

void UnloadFadeImages()
{
    for( int i = 0; i < frame_count; ++i )
        ceng::Gfx::UnloadImage( FrameFile( i ) );
}

const ceng::CSprite* GetFadeSprite()
{
    return CBlackFaderUpdator::myCurrent ? CBlackFaderUpdator::myCurrent->Fader().GetSprite() : nullptr;
}

unsigned char GetUncoveredAlpha()
{
    const ceng::CSprite* cover = GetFadeSprite();
    return static_cast<unsigned char>( 255 - ( cover ? cover->GetAlpha() : 0 ) );
}

} // namespace quillo
