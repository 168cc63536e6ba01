/*
 * Animates the dimming cover behind the in-level menus: four frame sprites ease towards alpha
 * targets that are redrawn every 65 steps, and a background's alpha climbs while open and falls
 * while closing. Animate() is the only stepping point and is paced by its own timer.
 * StartClosing() sets the one flag that pins the targets at 0, stops redrawing them and turns the
 * background around. It also starts the clock that GetClosingTime() reads.
 */
#include "quillo_full/ui/menus/cmenuoverlay.h"

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/random/random.h"

namespace quillo {

namespace {

const char* const frame_files[ CMenuOverlay::frame_count ] = {
    "data/gfx/title_fader_02.png", "data/gfx/title_fader_03.png", "data/gfx/title_fader_04.png",
    "data/gfx/title_fader_05.png" };
const char* const background_file = "data/gfx/title_fader_00.png";

const int cover_w = 510;
const int cover_h = 340;
const int frame_z = 26;
const int background_z = 27;
const int first_target_alpha = 64;
const int max_random_alpha = 96;
const int background_max_alpha = 175;
const int last_step = 64;

// A cover sprite: 510 x 340 centred on the 480 x 320 screen like the fader's frames, so that
// their ragged edges stay outside; transparent and unaffected by the camera's zoom.
ceng::CSmartPtr<ceng::CSprite> CoverSprite( const char* file, int z )
{
    ceng::CSmartPtr<ceng::CSprite> sprite( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
    // None when a level's line opened the menu past what its work meter allows.
    if( sprite.Get() == nullptr )
        return sprite;
    sprite->Resize( cover_w, cover_h );
    // 240 - 255 = -15 and 160 - 170 = -10, so the sprite spans x -15 to 495 and y -10 to 330 and
    // overhangs every screen edge.
    sprite->MoveTo( 240 - cover_w / 2, 160 - cover_h / 2 );
    sprite->SetZ( z );
    sprite->SetAlpha( 0 );
    sprite->SetZoomability( false );
    return sprite;
}

} // namespace

CMenuOverlay::CMenuOverlay() :
    myAnimationPeriodMs( 17 ),
    myAnimationStep( 0 ),
    myClosing( false ),
    myClosingBeganMs( 0 )
{
    for( int i = 0; i < frame_count; ++i )
    {
        myFrames[ i ] = CoverSprite( frame_files[ i ], frame_z );
        myTargetAlphas[ i ] = first_target_alpha;
    }
    myBackground = CoverSprite( background_file, background_z );
    // This draws the first random targets; the closing flag is still false here, so the draw
    // always takes effect.
    CreateRandomAlphaValues();
}

void CMenuOverlay::CreateRandomAlphaValues()
{
    // Once closing, the targets stay at the zeros StartClosing set, even when Animate begins a new
    // cycle.
    if( myClosing )
        return;
    for( int& target : myTargetAlphas )
        target = ceng::Random( 0, max_random_alpha );
}

void CMenuOverlay::StartClosing()
{
    if( myClosing )
        return;
    myClosing = true;
    myClosingBeganMs = myClosingTimer.GetTime();
    for( int& target : myTargetAlphas )
        target = 0;
}

unsigned int CMenuOverlay::GetClosingTime() const
{
    return myClosing ? myClosingTimer.GetTime() - myClosingBeganMs : 0;
}

void CMenuOverlay::Animate()
{
    // A step needs strictly more than 17 ms, and there is at most one step per call however long
    // it has been since the last.
    if( myAnimationTimer.GetTime() <= myAnimationPeriodMs )
        return;
    myAnimationTimer.Reset();

    for( int i = 0; i < frame_count; ++i )
    {
        if( myFrames[ i ].Get() == nullptr )
            continue;
        const int alpha = myFrames[ i ]->GetAlpha();
        // The divisor runs from 65 at step 0 down to 1 at step 64, so each cycle ends with every
        // alpha exactly on its target. Integer division truncates: alpha 0 with target 64 gives 0
        // + 64/65 = 0 at step 0 but 0 + 64/1 = 64 at step 64.
        myFrames[ i ]->SetAlpha( static_cast<unsigned char>( alpha + ( myTargetAlphas[ i ] - alpha ) / ( 65 - myAnimationStep ) ) );
    }
    if( myBackground.Get() != nullptr )
    {
        const int background = myBackground->GetAlpha();
        // While closing, the background drops 2 per step: from 175 it takes 88 steps, and the last
        // step goes from 1 straight to 0 rather than wrapping the unsigned char.
        if( myClosing && background > 0 )
            myBackground->SetAlpha( static_cast<unsigned char>( background > 2 ? background - 2 : 0 ) );
        else if( !myClosing && background < background_max_alpha )
            myBackground->SetAlpha( static_cast<unsigned char>( background + 1 ) );
    }

    // Steps 0 to 64 make a cycle of 65; the step after 64 resets to 0 and draws new targets.
    if( ++myAnimationStep > last_step )
    {
        myAnimationStep = 0;
        CreateRandomAlphaValues();
    }
}

} // namespace quillo
