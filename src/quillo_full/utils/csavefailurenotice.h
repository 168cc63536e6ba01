#ifndef QUILLO_UTILS_CSAVEFAILURENOTICE_H
#define QUILLO_UTILS_CSAVEFAILURENOTICE_H

#include <string>

namespace platform {
enum class EWriteFailure;
}

namespace quillo {

/// Keys of the localized strings naming what the game saves of the player's on its own, as a
/// failed save's notice begins: "SAVE-FAILED-PROGRESS" (the level list: progress, results,
/// stars), "SAVE-FAILED-OPTIONS" (the player's gameplay options).
extern const char* const progress_not_saved_notice;
extern const char* const options_not_saved_notice;

/// Shows text (a key of the localized strings, or a text shown as it is) on the plain notice
/// plate at the top of the screen, the one place a player learns that a save of theirs was not
/// made: the editor's "Not saved!" and the notices of the game's own saves below. Nothing
/// before the shell has said how (SetNotSavedPlate).
void ShowNotSavedPlate( const std::string& text );
/// How ShowNotSavedPlate reaches the screen: show is called with the text. The game's files
/// lie below the shell, so the shell hands its notice call down, once, at start-up.
void SetNotSavedPlate( void ( *show )( const std::string& text ) );

/// What the player is told when a save the game makes of their files on its own fails: the
/// log has an "[ERROR]" for every failure, but the player reads no log and would play on
/// believing their progress kept. The notice goes on the plain notice plate at the top of the
/// screen (as the editor's "Not saved!") and says what was not saved and why, "Progress not
/// saved: the disk is full". It is shown once for a reason: a later failure for the same
/// reason shows nothing more, one for another reason is shown; a save that succeeds forgets
/// the reason, so that a failure after it is news again. Engine thread.
class CSaveFailureNotice
{
public:
    /// whatKey: the key of what is saved (progress_not_saved_notice, options_not_saved_notice).
    explicit CSaveFailureNotice( const char* whatKey );

    /// Takes a save's outcome: platform::EWriteFailure::none for a save that was made, else why
    /// it was not; shows the notice when the reason is not the one last shown.
    void AfterSave( platform::EWriteFailure failure );

private:
    // The notice's text for a failure, from the localized strings: "<what>: <why>".
    std::string Text( platform::EWriteFailure failure ) const;

    const char* myWhatKey;
    platform::EWriteFailure myShown;
};

} // namespace quillo

#endif
