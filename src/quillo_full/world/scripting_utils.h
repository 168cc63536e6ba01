#ifndef QUILLO_WORLD_SCRIPTING_UTILS_H
#define QUILLO_WORLD_SCRIPTING_UTILS_H

#include <string>

#include "ceng/utils/containers/anycontainer.h"

namespace quillo {

/// The text with uid written between every "[UID]" and the first "[/UID]" after it, the
/// markers kept, so the place can be filled again later ("a[UID]7[/UID]" with "8" gives
/// "a[UID]8[/UID]"). A "[/UID]" with no "[UID]" before it is skipped; a text without a
/// complete pair comes back unchanged.
std::string ConvertUniqueId( const std::string& text, const std::string& uid );

/// The value of a script variable that level files may name: "rocketImpactThreshold" is the
/// gameplay option of that name (a float); any other name is the int 0.
ceng::CAnyContainer GetScriptVarValue( const std::string& name );

} // namespace quillo

#endif
