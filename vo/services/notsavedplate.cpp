// The game's word that a save was not made (quillo::ShowNotSavedPlate) goes on the shell's
// plain notice plate. The game's files lie below the shell and cannot call it themselves: the
// shell hands its call down at start-up.
#include <string>

#include "quillo_full/utils/csavefailurenotice.h"
#include "vo/services/eaglview_hooks.h"

namespace {

const bool not_saved_plate_set =
    ( quillo::SetNotSavedPlate( []( const std::string& text ) { EAGLViewAddMessageToAhivementNotice( text ); } ), true );

} // namespace
