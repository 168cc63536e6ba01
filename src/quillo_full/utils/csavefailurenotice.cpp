/*
 * Turns the outcome of each automatic save into at most one notice per failure reason, shown on a
 * screen plate that the shell supplies. SetNotSavedPlate stores a function pointer at file scope,
 * and ShowNotSavedPlate forwards text to it. Each CSaveFailureNotice remembers the last reason it
 * showed, so AfterSave must be called after every save, successes included.
 */
#include "quillo_full/utils/csavefailurenotice.h"

#include "mq/mq_paths.h"
#include "platform/file_replace.h"

namespace quillo {

const char* const progress_not_saved_notice = "SAVE-FAILED-PROGRESS";
const char* const options_not_saved_notice = "SAVE-FAILED-OPTIONS";

namespace {

// Shared by every CSaveFailureNotice and null until SetNotSavedPlate, so notices raised before
// then are dropped, not queued.
void ( *not_saved_plate )( const std::string& text ) = nullptr;

// The key of why a save failed, as the player is told it.
const char* ReasonKey( platform::EWriteFailure failure )
{
    switch( failure )
    {
    case platform::EWriteFailure::diskFull:
        return "SAVE-FAILED-DISK-FULL";
    case platform::EWriteFailure::fileSizeLimit:
        return "SAVE-FAILED-FILE-SIZE-LIMIT";
    case platform::EWriteFailure::noPermission:
        return "SAVE-FAILED-NO-PERMISSION";
    case platform::EWriteFailure::folderMissing:
        return "SAVE-FAILED-NO-FOLDER";
    default:
        return "SAVE-FAILED-OTHER";
    }
}

} // namespace

void ShowNotSavedPlate( const std::string& text )
{
    if( not_saved_plate != nullptr )
        not_saved_plate( text );
}

void SetNotSavedPlate( void ( *show )( const std::string& text ) )
{
    not_saved_plate = show;
}

CSaveFailureNotice::CSaveFailureNotice( const char* whatKey ) :
    myWhatKey( whatKey ),
    myShown( platform::EWriteFailure::none )
{
}

void CSaveFailureNotice::AfterSave( platform::EWriteFailure failure )
{
    // The same reason twice in a row is shown once: diskFull then diskFull shows one notice, and
    // none after none does nothing.
    if( failure == myShown )
        return;
    // Stored before showing, so a success (none) clears it and the next failure counts as new.
    myShown = failure;
    if( failure != platform::EWriteFailure::none )
        ShowNotSavedPlate( Text( failure ) );
}

std::string CSaveFailureNotice::Text( platform::EWriteFailure failure ) const
{
    return getLocalizedString( myWhatKey ) + ": " + getLocalizedString( ReasonKey( failure ) );
}

} // namespace quillo
