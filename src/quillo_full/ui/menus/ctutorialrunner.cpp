/*
 * Steps through the lesson texts on a pausable timer. Update shows each text once the timer passes
 * its delay, and moves on either when an advance is waiting or when the text times out. SwapNext
 * retires the text, restarts the timer and moves to the next state, and mouse releases answer the
 * first two lessons. While the note is shown, the current text is hidden and Update does nothing
 * until the note goes. EndLessons and SetFinished stop any further text.
 */
#include "quillo_full/ui/menus/ctutorialrunner.h"

#include "ceng/gameutils/killspriteslowly.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/menus/spriteanimations.h"

namespace quillo {

const char* const CTutorialRunner::text_files[ 4 ] = { "data/gfx/text_draw_a_box.xml", "data/gfx/text_use_right_click.xml",
                                                        "data/gfx/text_use_spacebar_to.xml", "data/gfx/text_use_esc_to.xml" };
const char* const CTutorialRunner::note_file = "data/gfx/text_cant_draw_anymore.xml";

namespace {

const int text_count = 4;
const unsigned int show_after_ms = 2000;
const unsigned int earliest_advance_ms = 3500;
const unsigned int give_up_after_ms = 15000;
const unsigned int text_fade_ms = 1400;
const unsigned int note_fade_ms = 500;
// A text that fades out is kept alive until its fade is over.
const unsigned int retire_ms = 1500;

const unsigned int left_button = 1;
const unsigned int right_button = 4;

} // namespace

CTutorialRunner::CTutorialRunner() :
    myState( 0 ),
    myNoteShown( false ),
    myFinished( false ),
    myAdvancedByPlayer( false ),
    myAdvanceWhenDue( false )
{
}

CTutorialRunner::~CTutorialRunner() = default;

void CTutorialRunner::Update()
{
    // The timer keeps running while the note is up, so the first Update after the note goes may
    // show a text at once or swap one that has timed out.
    if( myNoteShown || myFinished )
        return;
    if( myState >= text_count )
    {
        myFinished = true;
        return;
    }
    const unsigned int elapsed = myTimer.GetTime();
    // Each state makes its text once: myText stays set until SwapNext or EndLessons clears it.
    if( myText.Get() == nullptr && elapsed > show_after_ms )
    {
        myText = ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( text_files[ myState ] );
        myText->SetZoomability( false );
        StartFadeIn( myText.Get(), text_fade_ms );
    }
    // Example: a left release at 1000 ms finds no text yet and does nothing. A release at 3000 ms
    // sets myAdvanceWhenDue, and the first Update after 3500 ms swaps the text.
    if( myAdvanceWhenDue && elapsed > earliest_advance_ms )
        SwapNext();
    else if( myText.Get() != nullptr && elapsed > give_up_after_ms )
        SwapNext();
}

void CTutorialRunner::SwapNext()
{
    myAdvanceWhenDue = false;
    if( myText.Get() == nullptr )
        return;
    // The timer counts from the last change, not from the fade-in, so at 3500 ms the text has been
    // up for about 1500 ms.
    if( myTimer.GetTime() <= earliest_advance_ms )
    {
        myAdvanceWhenDue = true;
        return;
    }
    StartAlphaFade( myText.Get(), 0, text_fade_ms );
    // The sprite is kept alive for retire_ms, which is longer than the 1400 ms fade, so clearing
    // myText does not cut the fade short.
    ceng::KillSpriteSlowly( myText, retire_ms );
    myText = nullptr;
    myTimer.Reset();
    ++myState;
    if( myState >= text_count )
        myFinished = true;
}

void CTutorialRunner::EndLessons()
{
    myFinished = true;
    myAdvanceWhenDue = false;
    if( myText.Get() == nullptr )
        return;
    // The level it taught is left under the cover: its text goes at once, never beside the next
    // level's lesson as that one fades in.
    myText->SetAlpha( 0 );
    myText = nullptr;
}

void CTutorialRunner::SetPaused( bool paused )
{
    if( paused )
        myTimer.Pause();
    else
        myTimer.Resume();
}

void CTutorialRunner::OnMouseReleased( unsigned int button, unsigned int nowMs, unsigned int previousMs )
{
    if( myState == 0 && button == left_button )
    {
        SwapNext();
        return;
    }
    if( myState != 1 )
        return;
    const options::COptionsGameplay& gameplay = Gameplay();
    // The subtraction is unsigned: a previousMs later than nowMs wraps to a large value, and no
    // double release is seen.
    const bool doubleRelease = gameplay.touchpadControlsInUse && nowMs - previousMs < gameplay.touchpadDoubleClickTime;
    if( button == right_button || doubleRelease )
    {
        myAdvancedByPlayer = true;
        SwapNext();
    }
}

void CTutorialRunner::OnShowCantCreateAnymore()
{
    // Only the visibility changes, so the text keeps its alpha and comes back as it was when the
    // note goes.
    if( myText.Get() != nullptr )
        myText->SetVisibility( false );
    if( myNote.Get() == nullptr )
    {
        myNote = ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( note_file );
        myNote->SetZoomability( false );
        StartFadeIn( myNote.Get(), note_fade_ms );
    }
    myNoteShown = true;
}

void CTutorialRunner::OnHideCantCreateAnymore()
{
    if( !myNoteShown )
        return;
    // Clearing the pointer means the next show makes and fades in a new note.
    myNote = nullptr;
    if( myText.Get() != nullptr )
        myText->SetVisibility( true );
    myNoteShown = false;
}

} // namespace quillo
