#ifndef QUILLO_UI_MENUS_CTUTORIALRUNNER_H
#define QUILLO_UI_MENUS_CTUTORIALRUNNER_H

#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/timer.h"

namespace quillo {

/// The first level's lessons: four texts shown one after the other near the top of the
/// screen ("draw a box, or tap the ball to kick it", "double-click to remove", "space to restart",
/// "Esc for the menu").
/// Each text fades in 2000 ms after the previous one went (timed by the engine clock from the
/// runner's start or the last change); the player's matching action moves on, but never
/// before the text has been up until 3500 ms on that clock (an earlier action waits for it);
/// an unanswered text goes after 15000 ms. It also shows the note that no more drawings fit,
/// in place of the lesson. Engine thread only.
class CTutorialRunner
{
public:
    /// The lesson texts, in order.
    static const char* const text_files[ 4 ];
    /// The note shown while no more objects can be made.
    static const char* const note_file;

    /// State 0, no text yet, the timer running from now.
    CTutorialRunner();
    /// Lets go of the text and the note (a text that is fading keeps its own reference).
    ~CTutorialRunner();

    CTutorialRunner( const CTutorialRunner& ) = delete;
    CTutorialRunner& operator=( const CTutorialRunner& ) = delete;

    /// Shows the current text once the timer has passed 2000 ms (fading in over 1400 ms), and
    /// moves on when an advance waits and 3500 ms have passed, or after 15000 ms. Nothing while
    /// the note is shown or once finished.
    void Update();
    /// Moves to the next text: with no text up nothing happens; a text up for at most 3500 ms
    /// stays, and the move waits until then; otherwise the text fades out over 1400 ms, the
    /// timer restarts and the next state begins (finished after the last).
    void SwapNext();
    /// The player released a button (1 left, 4 right) at nowMs, the previous release having
    /// been at previousMs (application clock): a left release answers state 0; a right
    /// release, or with the touchpad controls two releases less than the double-click time
    /// apart, answers state 1.
    void OnMouseReleased( unsigned int button, unsigned int nowMs, unsigned int previousMs );
    /// Shows the note in place of the current text (fading in over 500 ms).
    void OnShowCantCreateAnymore();
    /// Takes the note away and shows the current text again; nothing without the note.
    void OnHideCantCreateAnymore();

    /// Ends the lessons: from now on only the note is ever shown.
    void SetFinished() { myFinished = true; }
    /// Ends the lessons of a level that is left: the text up goes at once (the next level's
    /// lesson may stand in its place) and no other follows; the note may still show.
    void EndLessons();
    /// Holds (true) or lets run the lesson clock, so that a lesson waits while the level is
    /// paused.
    void SetPaused( bool paused );
    /// True once the lessons are over.
    bool IsFinished() const { return myFinished; }
    /// The index of the current text (0 to 3; 4 after the last).
    int GetState() const { return myState; }
    /// True when the player answered a lesson by a right release or a double release.
    bool WasAdvancedByPlayer() const { return myAdvancedByPlayer; }
    /// The text on the screen, or null.
    const ceng::CSmartPtr<ceng::CSprite>& GetText() const { return myText; }
    /// The note, or null.
    const ceng::CSmartPtr<ceng::CSprite>& GetNote() const { return myNote; }

private:
    ceng::CTimer myTimer;
    int myState;
    ceng::CSmartPtr<ceng::CSprite> myText;
    ceng::CSmartPtr<ceng::CSprite> myNote;
    bool myNoteShown;
    bool myFinished;
    bool myAdvancedByPlayer;
    bool myAdvanceWhenDue;
};

} // namespace quillo

#endif
