/*
 * Keeps the star panel's timing as absolute times on the application timer, which Update and the
 * queries compare against Now: the closing time, a held-back text refresh, each flight's landing,
 * the flash's end and the end of all effects; a 0 closing or refresh time means none. Sprites are
 * made lazily from the sprite factory, and the texts are read from the level list singleton. Fades
 * and star effects are entries in the panel's own CSimpleAnimator, one per property, stepped by
 * Update; the wait filters are members whose addresses those entries share.
 */
#include "quillo_full/ui/levelmap/cstardisplay.h"

#include <algorithm>

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/math/math_utils.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "quillo_full/ui/levelmap/simpleanimations.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/levelstars.h"

namespace quillo {

namespace {

const char* const count_text_file = "data/gfx/ui/small_display_text.xml";
const char* const star_icon_file = "data/gfx/ui/small_display_star.xml";
const char* const stage_text_file = "data/gfx/ui/display_stage_text.xml";
const char* const record_label_file = "data/gfx/ui/display_record_label_text.xml";
const char* const record_text_file = "data/gfx/ui/display_record_text.xml";
const char* const time_text_file = "data/gfx/ui/display_time_text.xml";
const char* const big_star_file = "data/gfx/big_star.xml";

const unsigned int open_time_ms = 5000;
const unsigned int fade_ms = 1000;
const unsigned int text_delay_ms = 1000;
const unsigned int step_gap_ms = 16;
const unsigned int star_flight_ms = 1500;
const unsigned int flash_grow_ms = 1925;
const unsigned int flash_fade_out_ms = 1825;
const unsigned int flash_fade_in_ms = 1425;
const unsigned int new_star_effect_ms = 2075;
// With this wait, filter A returns 0 until 90% of a run: a 1500 ms flight stays opaque for 1350 ms
// and fades over the last 150 ms.
const float wait_fraction = 0.9f;
const int panel_z = 1;

typedef ceng::math::CVector2<float> Vec;

CQuilloLevelList* LevelList()
{
    return ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr();
}

ceng::CSmartPtr<ceng::CSprite> NewSprite( const char* file )
{
    return ceng::CSmartPtr<ceng::CSprite>( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
}

// How MakeSprite sets up a panel sprite.
enum { sprite_hidden = 1, sprite_unzoomed = 2, sprite_fixed_width = 4 };

// Makes the sprite from the file unless it exists.
void MakeSprite( ceng::CSmartPtr<ceng::CSprite>& sprite, const char* file, int settings )
{
    if( sprite.Get() != nullptr )
        return;
    sprite = NewSprite( file );
    if( settings & sprite_hidden )
        sprite->SetAlpha( 0 );
    if( settings & sprite_unzoomed )
        sprite->SetZoomability( false );
    if( settings & sprite_fixed_width )
        sprite->SetNonProportional( true );
}

} // namespace

float CFilterWaitTill::Filter( float t, bool clamp )
{
    // Example with w = 0.9: t = 0.5 gives 0, t = 0.95 gives 0.05 / 0.1 = 0.5, t = 1 gives 1.
    if( myWait > t )
        return 0.0f;
    // A wait of the whole time leaves nothing to run over: the end comes at once.
    const float eased = myWait < 1.0f ? ( t - myWait ) / ( 1.0f - myWait ) : 1.0f;
    return clamp ? ceng::math::Clamp( eased, 0.0f, 1.0f ) : eased;
}

int CFilterWaitTill::GetType() const
{
    return -1;
}

CStarDisplay::CStarDisplay() :
    myTimer( *ceng::CGlobalAppTimer::GetSingletonPtr() ),
    myLastUpdate( 0 ),
    myAnimationEnd( 0 ),
    myTextRefreshTime( 0 ),
    myCloseTime( 0 ),
    myFlashEnd( 0 ),
    myStarCount( LevelList()->stars.GetStarCount() ),
    myStarTotal( CountStarTotal( *LevelList() ) ),
    myOpenState( state_closed ),
    myWaitFilterA( wait_fraction ),
    myWaitFilterB( wait_fraction ),
    myHidden( false ),
    myStarCountOnly( false )
{
}

CStarDisplay::~CStarDisplay() = default;

unsigned int CStarDisplay::Now() const
{
    return myTimer.GetTime();
}

void CStarDisplay::CreateSprites()
{
    // The count and the icon start hidden and fade in with the panel. Every piece is placed
    // in screen pixels: the map's camera zooms and pans the islands, never the panel.
    MakeSprite( myCountText, count_text_file, sprite_hidden | sprite_unzoomed );
    MakeSprite( myStarIcon, star_icon_file, sprite_hidden | sprite_unzoomed );
    MakeSprite( myStageText, stage_text_file, sprite_unzoomed );
    MakeSprite( myRecordLabel, record_label_file, sprite_unzoomed );
    MakeSprite( myRecordText, record_text_file, sprite_unzoomed | sprite_fixed_width );
    MakeSprite( myTimeText, time_text_file, sprite_unzoomed | sprite_fixed_width );
    ApplyVisibility();
}

void CStarDisplay::ApplyVisibility()
{
    // The count and the icon obey only the hidden flag; the level's four lines are also hidden in
    // star-count-only mode.
    for( ceng::CSmartPtr<ceng::CSprite>* sprite : { &myCountText, &myStarIcon } )
        if( sprite->Get() != nullptr )
            ( *sprite )->SetVisibility( !myHidden );
    for( ceng::CSmartPtr<ceng::CSprite>* sprite : { &myStageText, &myRecordLabel, &myRecordText, &myTimeText } )
        if( sprite->Get() != nullptr )
            ( *sprite )->SetVisibility( !myHidden && !myStarCountOnly );
}

void CStarDisplay::SetHidden( bool hidden )
{
    myHidden = hidden;
    ApplyVisibility();
}

void CStarDisplay::Refresh()
{
    CreateSprites();
    // While a delayed refresh is pending and not yet due, only the sprites are made; Update calls
    // Refresh again once that time has passed.
    if( myTextRefreshTime != 0 && Now() <= myTextRefreshTime )
        return;
    CQuilloLevelList* list = LevelList();
    // E.g. 12 stars of 60 reads "x 12 / 60"; the sprites dereferenced here exist because
    // CreateSprites ran first.
    myCountText->SetText( "x " + ceng::CastToString( myStarCount ) + " / " + ceng::CastToString( myStarTotal ) );
    myStageText->SetText( "level " + ceng::CastToString( list->GetCurrentLevel() ) );
    myRecordText->SetText( list->GetCurrentLevelRecordString() );
    myTimeText->SetText( list->GetGameplayTimeString() );
}

void CStarDisplay::Fade( bool in )
{
    for( const ceng::CSmartPtr<ceng::CSprite>* sprite : { &myCountText, &myStarIcon } )
    {
        CSimpleUpdatable* fade = myAnimator.GetAnimationForSprite( *sprite );
        // Only the first entry for the sprite is found. A fade still running is turned round, so
        // alpha returns from where it stands instead of jumping; an idle entry, or one finished
        // but not yet dropped, gets a fresh 1000 ms ramp.
        if( fade->HasAnimation() && !fade->IsFinished() )
            fade->SetReversed( !fade->IsReversed() );
        else
            fade->ResetAnimation( new animations::CAlphaSetter( in ? 0 : 255, in ? 255 : 0, GetNumericFilter( 1 ) ),
                                  fade_ms );
    }
}

void CStarDisplay::OpenDisplay()
{
    Refresh();
    myCloseTime = Now() + open_time_ms;
    // Only a closed panel fades in; reopening an open panel just pushes the closing time 5 s on.
    if( myOpenState == state_closed )
        Fade( true );
    // Set after the fade, even when the player opened the panel, so a game opening takes over and
    // MouseCloseDisplay then leaves the panel open.
    myOpenState = state_open;
}

void CStarDisplay::CloseDisplay()
{
    if( myOpenState == state_closed )
        return;
    myCloseTime = 0;
    myOpenState = state_closed;
    Fade( false );
}

void CStarDisplay::OpenPermanently()
{
    // Set before OpenDisplay so the visibility applied in its Refresh already leaves the level's
    // lines hidden.
    myStarCountOnly = true;
    OpenDisplay();
    // Zeroed after OpenDisplay set it, so the closing check in Update never fires.
    myCloseTime = 0;
    for( ceng::CSmartPtr<ceng::CSprite>* sprite :
         { &myCountText, &myStarIcon, &myStageText, &myRecordLabel, &myRecordText, &myTimeText } )
        ( *sprite )->SetZ( panel_z );
}

void CStarDisplay::MouseOpenDisplay()
{
    if( myOpenState != state_closed )
        return;
    OpenDisplay();
    // Overrides the state_open that OpenDisplay just set, marking the panel as the player's to
    // close.
    myOpenState = state_open_by_player;
}

void CStarDisplay::MouseCloseDisplay()
{
    if( myOpenState == state_open_by_player )
        CloseDisplay();
}

void CStarDisplay::IncreaseStarCount()
{
    ++myStarCount;
    // Set before Refresh so this call makes sprites only, and the count text changes when Update
    // reaches that time.
    myTextRefreshTime = Now() + text_delay_ms;
    Refresh();
}

ceng::CSmartPtr<ceng::CSprite> CStarDisplay::BigStarAt( const Vec& p, Vec& centre )
{
    ceng::CSmartPtr<ceng::CSprite> star = NewSprite( big_star_file );
    star->SetCenterPoint( 33, 56 );
    star->Resize( 66, 63 );
    centre = Vec( p.x, p.y + 24.5f );
    star->MoveCenterTo( centre );
    return star;
}

void CStarDisplay::Animate( const ceng::CSmartPtr<ceng::CSprite>& sprite, ISimpleAnimation* animation, unsigned int ms )
{
    // Each effect is its own entry on the same sprite, so position, size and alpha run side by
    // side; the entries hold the sprite until they are dropped.
    myAnimator.CreateNewAnimation( sprite, ms )->ResetAnimation( animation, ms );
}

size_t CStarDisplay::GetFlightCount() const
{
    const unsigned int now = Now();
    // Landings still ahead are counted; past ones stay in the vector until TakeFlight prunes them.
    return static_cast<size_t>(
        std::count_if( myFlightEnds.begin(), myFlightEnds.end(), [now]( unsigned int end ) { return now < end; } ) );
}

bool CStarDisplay::TakeFlight()
{
    const unsigned int now = Now();
    myFlightEnds.erase( std::remove_if( myFlightEnds.begin(), myFlightEnds.end(),
                                        [now]( unsigned int end ) { return end <= now; } ),
                        myFlightEnds.end() );
    // E.g. landings at 2000, 2100 and 2200 with now at 2050: the first is pruned, two remain, and
    // the new flight lands at 3550.
    if( myFlightEnds.size() >= most_flights )
        return false;
    myFlightEnds.push_back( now + star_flight_ms );
    // The effect end only moves later, so IsShowingAnimation stays true until the latest flight or
    // flash is over.
    myAnimationEnd = std::max( myAnimationEnd, now + star_flight_ms );
    return true;
}

void CStarDisplay::CollectedAnOldStar( const Vec& p )
{
    // A level may give hundreds of stars in one step: each costs the frame a sprite.
    if( !TakeFlight() )
        return;
    Vec start;
    const ceng::CSmartPtr<ceng::CSprite> star = BigStarAt( p, start );
    INumericFilter* smooth = GetNumericFilter( 1 );
    // The start is 24.5 pixels below p and the end 150 above it, so the star rises 174.5 pixels
    // while it shrinks and fades.
    Animate( star, new animations::CMover( start, Vec( p.x, p.y - 150.0f ), smooth, false ), star_flight_ms );
    Animate( star, new animations::CResizer( Vec( 66.0f, 63.0f ), Vec( 45.0f, 42.0f ), smooth ), star_flight_ms );
    Animate( star, new animations::CAlphaSetter( 255, 0, smooth ), star_flight_ms );
}

void CStarDisplay::CollectedAStar( const Vec& p )
{
    // Flash reads the star icon's rectangle, so the sprites must exist first.
    CreateSprites();
    // Each flight grows to 330 x 315 pixels as it lands: a few at a time, whatever the level.
    if( !TakeFlight() )
        return;
    Vec start;
    const ceng::CSmartPtr<ceng::CSprite> star = BigStarAt( p, start );
    Animate( star, new animations::CMover( start, Vec( 30.0f, 30.0f ), GetNumericFilter( 1 ), false ), star_flight_ms );
    Animate( star, new animations::CResizer( Vec( 66.0f, 63.0f ), Vec( 330.0f, 315.0f ), GetNumericFilter( 2 ) ),
             star_flight_ms );
    // Opaque for most of the flight, gone as it lands.
    Animate( star, new animations::CAlphaSetter( 255, 0, &myWaitFilterA ), star_flight_ms );
    // Stars landing close together share the flash that plays.
    if( !IsFlashing() )
        Flash();
}

void CStarDisplay::Flash()
{
    // The flash over the icon: invisible until the star is nearly there, in until it lands,
    // then growing five times while it fades.
    const ceng::CRect<int> icon = myStarIcon->GetRect();
    // The icon's drawn size, each side truncated to whole pixels: e.g. a width of 40 pixels at
    // scale 1.5 gives 60.
    const Vec size( static_cast<float>( static_cast<int>( static_cast<float>( icon.w ) * myStarIcon->GetScaleX() ) ),
                    static_cast<float>( static_cast<int>( static_cast<float>( icon.h ) * myStarIcon->GetScaleY() ) ) );
    const ceng::CSmartPtr<ceng::CSprite> flash = NewSprite( big_star_file );
    flash->Resize( static_cast<int>( size.x ), static_cast<int>( size.y ) );
    flash->MoveTo( icon.x, icon.y );
    flash->SetAlpha( 0 );
    // 1425 / 1925 is about 0.74, so the growth holds until about 1425 ms, and the 1825 ms
    // fade-out, which shares this filter, until about 1351 ms.
    myWaitFilterB.SetWait( static_cast<float>( flash_fade_in_ms ) / static_cast<float>( flash_grow_ms ) );
    Animate( flash, new animations::CResizerWithScale( size, size * 5.0f, &myWaitFilterB ), flash_grow_ms );
    Animate( flash, new animations::CAlphaSetter( 255, 0, &myWaitFilterB ), flash_fade_out_ms );
    // Filter A's 0.9 wait keeps the flash invisible until about 1282 ms, then brings it in by 1425
    // ms.
    Animate( flash, new animations::CAlphaSetter( 0, 255, &myWaitFilterA ), flash_fade_in_ms );
    // The flash counts as playing for its full 1925 ms growth, and the effect as a whole for 2075
    // ms.
    myFlashEnd = Now() + flash_grow_ms;
    myAnimationEnd = std::max( myAnimationEnd, Now() + new_star_effect_ms );
}

void CStarDisplay::Update()
{
    const unsigned int now = Now();
    // An unsigned time difference; the animator gets the whole gap since its last step, not a
    // fixed 16 ms.
    if( now - myLastUpdate > step_gap_ms )
    {
        myAnimator.Update( now - myLastUpdate );
        myLastUpdate = now;
        if( myTextRefreshTime != 0 && now > myTextRefreshTime )
        {
            Refresh();
            myTextRefreshTime = 0;
        }
        if( myCloseTime != 0 && now > myCloseTime )
            CloseDisplay();
    }
    // Outside the step gap: the clock text is set on every call once the sprite exists.
    if( myTimeText.Get() != nullptr )
        myTimeText->SetText( LevelList()->GetGameplayTimeString() );
}

bool CStarDisplay::IsShowingAnimation() const
{
    // An unsigned comparison against the latest end recorded by TakeFlight or Flash; false before
    // any effect, as the end starts at 0.
    return Now() < myAnimationEnd;
}

} // namespace quillo
