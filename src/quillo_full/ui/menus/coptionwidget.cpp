/*
 * Builds and runs the options window. The constructor lays out text sprites, switches and the
 * volume slider from the current gameplay options. OnMouseEvent then turns presses and drags into
 * option changes, each applied at once to the options and to the sound hooks. A score submission
 * is a countdown that OnSubmit starts and the per-frame Update() runs down, submitting part way
 * and refreshing the last-submit line at the end. Hit tests and switch displays check for empty
 * sprites, since the leaderboard ones may be absent; the destructor saves the options.
 */
#include "quillo_full/ui/menus/coptionwidget.h"

#include <algorithm>
#include <string>

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/uievent.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "mq/mq_paths.h"
#include "mq/sound_engine.h"
#include "quillo_full/options/cglobaloptions.h"
#include "vo/services/cquilloutil.h"
#include "vo/services/eaglview_hooks.h"
#include "vo/services/quillogamecentermanager.h"

namespace quillo {

namespace {

const char* const text_sprite = "data/gfx/ui/option_text.xml";
const char* const switch_sprite = "data/gfx/ui/option_text_onoff.xml";
const char* const small_text_sprite = "data/gfx/ui/option_text_version.xml";
// This alpha is used for the unchosen side of a switch and for the submit button while a
// submission runs.
const unsigned char dimmed_alpha = 64;
// This is the marker's centre y, 7 px above the top of the slider, which is placed at y 180.
const int marker_y = 173;
// Presses this close around the marker still grab it (pixels).
const int marker_grab_margin = 10;

options::COptionsGameplay& Options()
{
    return *CGlobalOptions::GetSingletonPtr()->gameplay;
}

ceng::CSmartPtr<ceng::CSprite> Load( const std::string& file )
{
    ceng::CSmartPtr<ceng::CSprite> sprite( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
    sprite->SetZ( 0 );
    return sprite;
}

// A text sprite showing text, centred at (x, y).
ceng::CSmartPtr<ceng::CSprite> CentredText( const std::string& file, const std::string& text, int x, int y )
{
    ceng::CSmartPtr<ceng::CSprite> sprite = Load( file );
    sprite->SetText( text );
    sprite->MoveCenterTo( x, y );
    return sprite;
}

// A text sprite showing text with its top-left corner at (x, y).
ceng::CSmartPtr<ceng::CSprite> PlacedText( const std::string& file, const std::string& text, int x, int y )
{
    ceng::CSmartPtr<ceng::CSprite> sprite = Load( file );
    sprite->MoveTo( x, y );
    sprite->SetText( text );
    return sprite;
}

// True when p lies in the sprite's rectangle grown by margin on every side, edges included;
// false for an empty sprite.
bool Hits( const ceng::CSmartPtr<ceng::CSprite>& sprite, const ceng::CPoint<int>& p, int margin = 0 )
{
    if( sprite.Get() == nullptr )
        return false;
    const ceng::CRect<int> r = sprite->GetRect();
    // For example, a rectangle (100, 50, 20, 10) with margin 10 accepts x from 90 to 130 and y
    // from 40 to 70.
    return p.x >= r.x - margin && p.x <= r.x + r.w + margin && p.y >= r.y - margin && p.y <= r.y + r.h + margin;
}

void ShowSwitch( const ceng::CSmartPtr<ceng::CSprite>& on, const ceng::CSmartPtr<ceng::CSprite>& off, bool value )
{
    if( on.Get() != nullptr )
        on->SetAlpha( value ? 255 : dimmed_alpha );
    if( off.Get() != nullptr )
        off->SetAlpha( value ? dimmed_alpha : 255 );
}

std::string LastSubmitLine()
{
    return " LastSubmit: " + CQuilloUtil::GetLastSubmitTimeToGameCenterAsString();
}

} // namespace

COptionWidget::COptionWidget( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const std::string& name ) :
    CMenuDialog( parent, rect, name, "data/gfx/ui/helpmenu_background.xml" ),
    myExitButton( NewExitButton( this, 200 ) ),
    mySubmitButton( nullptr ),
    mySubmitCountdown( 0 ),
    myMarkerX( track_left ),
    myIsDragging( false )
{
    // The button exists only where the service can be used. Otherwise mySubmitButton stays null
    // and nothing connects OnSubmit.
    if( CQuilloUtil::CanUseGameCenter() )
    {
        mySubmitButton = NewTextButton( this, "submit_button", "Score Submit", 240, 255 );
        mySubmitButton->myClickSignal.Connect( new ceng::CSlot( this, &COptionWidget::OnSubmit ) );
    }

    myTitle = Load( "data/gfx/ui/option_title.xml" );
    myTitle->SetText( "Option" );
    myTitle->SetWidthByOwnTextWidth();
    myTitle->MoveCenterTo( 240, 20 );

    const options::COptionsGameplay& options = Options();
    mySoundLabel = CentredText( text_sprite, "Sound ON/OFF", 100, 100 );
    mySoundOn = CentredText( switch_sprite, "ON", 300, 100 );
    mySoundOff = CentredText( switch_sprite, "OFF", 400, 100 );
    // The switch sprites are made before SetSoundOnOff so that it has something to dim.
    SetSoundOnOff( options.soundPlayOnStart );

    myVolumeLabel = CentredText( text_sprite, "Sound Volume", 100, 130 );
    mySlider = Load( "data/gfx/ui/option_slider.png" );
    mySlider->MoveTo( 100, 180 );
    mySliderMarker = Load( "data/gfx/ui/option_slider_marker.png" );
    // The marker is loaded first because this call moves it. The stored volume is written back and
    // sent to the music hook, so opening the window reapplies it; a volume of 0.25 puts the marker
    // at x 205.
    SetSoundVolumeSlider( options.soundVolume );

    // Without the service these sprites stay empty, and Hits and ShowSwitch treat them as absent.
    if( CQuilloGameCenterManager::GetSingletonPtr()->IsGameCenterAvailable() )
    {
        myAutoSubmitLabel = CentredText( text_sprite, "Auto Submit", 100, 220 );
        myAutoSubmitOn = CentredText( switch_sprite, "ON", 300, 220 );
        myAutoSubmitOff = CentredText( switch_sprite, "OFF", 400, 220 );
        SetAutoSubmitOnOff( options.autoSubmit );
        myLastSubmitText = PlacedText( small_text_sprite, LastSubmitLine(), 30, 280 );
    }

    myVersionText =
        PlacedText( small_text_sprite, std::string( "Quillo Physics Version " ) + getBundleVersionString(), 30, 300 );

    myExitButton->myClickSignal.Connect( new ceng::CSlot( this, &COptionWidget::KillMe ) );
}

COptionWidget::~COptionWidget()
{
    // Changes made in the window reach the options file only here, when the window is destroyed.
    CGlobalOptions::GetSingletonPtr()->SaveGamePlayOptions();
}

void COptionWidget::SetSoundOnOff( bool on )
{
    ShowSwitch( mySoundOn, mySoundOff, on );
}

void COptionWidget::SetAutoSubmitOnOff( bool on )
{
    ShowSwitch( myAutoSubmitOn, myAutoSubmitOff, on );
}

void COptionWidget::SetSoundVolumeSlider( float v )
{
    // The value is truncated: v 0.25 gives 0.25 * 276 + 136 = 205.
    myMarkerX = static_cast<int>( v * track_length + track_left );
    mySliderMarker->MoveCenterTo( myMarkerX, marker_y );
    Options().soundVolume = v;
    EAGLViewSetBGMVolume( v );
}

void COptionWidget::SetSoundVolumeFromX( int x )
{
    // x is clamped to 136..412, so a drag past either end pins the volume at 0 or 1.
    x = std::min( std::max( x, track_left ), track_left + track_length );
    if( x != myMarkerX )
        SetSoundVolumeSlider( static_cast<float>( x - track_left ) / track_length );
}

void COptionWidget::OnMouseEvent( ceng::ui::CMouseEvent* event )
{
    // Once closing, presses and drags are ignored, so a dying window changes no options.
    if( myIsDying )
        return;
    const ceng::CPoint<int> p = event->GetPosition();
    options::COptionsGameplay& options = Options();
    switch( event->GetType() )
    {
    case ceng::ui::types::mouse_button_down:
        if( myIsDragging )
            return;
        // The targets are checked in this order and the first hit wins; pressing the side already
        // chosen does nothing.
        if( Hits( mySoundOn, p ) )
        {
            if( !options.soundPlayOnStart )
            {
                options.soundPlayOnStart = true;
                EAGLViewPlayCurrentSound();
                // Turning music on restarts it and sends the stored volume to the sound engine
                // again.
                SoundEngine_SetBackgroundMusicVolume( options.soundVolume );
                SetSoundOnOff( true );
            }
        }
        else if( Hits( mySoundOff, p ) )
        {
            if( options.soundPlayOnStart )
            {
                options.soundPlayOnStart = false;
                EAGLViewStopSound();
                SetSoundOnOff( false );
            }
        }
        else if( Hits( myAutoSubmitOn, p ) )
        {
            if( !options.autoSubmit )
            {
                options.autoSubmit = true;
                SetAutoSubmitOnOff( true );
            }
        }
        else if( Hits( myAutoSubmitOff, p ) )
        {
            if( options.autoSubmit )
            {
                options.autoSubmit = false;
                SetAutoSubmitOnOff( false );
            }
        }
        else if( Hits( mySliderMarker, p, marker_grab_margin ) )
        {
            // A drag starts only from the marker grown by 10 px on each side; a press on the bare
            // track does not move the marker.
            myIsDragging = true;
            myDragStart = p;
        }
        return;
    case ceng::ui::types::mouse_move:
        if( !myIsDragging )
            return;
        // The drag is relative: the marker moves by the pointer's step. With the marker at 136, a
        // press at 140 and a move to 209 give x 205, volume 69 / 276 = 0.25 and the marker at 205.
        SetSoundVolumeFromX( myMarkerX + p.x - myDragStart.x );
        // The drag start is updated even when the clamp held the marker. So after dragging past an
        // end, the marker moves back as soon as the pointer does.
        myDragStart = p;
        return;
    case ceng::ui::types::mouse_out:
    case ceng::ui::types::mouse_button_up:
        // Leaving the window ends a drag, just as releasing does.
        myIsDragging = false;
        return;
    default:
        return;
    }
}

void COptionWidget::OnSubmit()
{
    // Taps during the 500-frame countdown are ignored.
    if( mySubmitCountdown > 0 )
        return;
    if( mySubmitButton != nullptr && mySubmitButton->GetSprite().Get() != nullptr )
        mySubmitButton->GetSprite()->SetAlpha( dimmed_alpha );
    mySubmitCountdown = submit_dimmed_frames;
}

void COptionWidget::Update()
{
    if( mySubmitCountdown <= 0 )
        return;
    --mySubmitCountdown;
    // The submission starts when the count reaches 490, which is the 10th Update after the tap.
    if( mySubmitCountdown == submit_dimmed_frames - submit_delay_frames )
        CQuilloGameCenterManager::GetSingletonPtr()->SubmitAndReportWithDialog();
    // At 0, after 500 Updates, the button is undimmed and the line refreshed; Update then stays
    // idle until the next tap.
    if( mySubmitCountdown == 0 )
        UpdateLastSubmitTime();
}

void COptionWidget::UpdateLastSubmitTime()
{
    // A new sprite replaces the old line and reads the submission time afresh.
    myLastSubmitText = PlacedText( "data/gfx/ui/option_text_version.xml", LastSubmitLine(), 30, 280 );
    if( mySubmitButton != nullptr && mySubmitButton->GetSprite().Get() != nullptr )
        mySubmitButton->GetSprite()->SetAlpha( 255 );
}

void COptionWidget::KillMe()
{
    // With fade on, the window fades to black over 1400 ms, and IsClosed turns true more than 1450
    // ms after this call.
    StartClosing( true );
}

} // namespace quillo
