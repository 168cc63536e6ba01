#ifndef QUILLO_UTILS_SCRIPTING_UTILS_H
#define QUILLO_UTILS_SCRIPTING_UTILS_H

#include <string>

namespace quillo {

/// The text with uid written between every "[UID]" and the first "[/UID]" after it, the
/// markers kept, so the place can be filled again later ("a[UID]7[/UID]" with "8" gives
/// "a[UID]8[/UID]"). A text without a complete pair comes back unchanged.
std::string ConvertUniqueId( const std::string& text, const std::string& uid );

} // namespace quillo

#endif
