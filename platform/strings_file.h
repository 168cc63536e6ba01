#ifndef PLATFORM_STRINGS_FILE_H
#define PLATFORM_STRINGS_FILE_H

#include <map>
#include <string>

namespace platform {

/// The entries of a key/value strings text: lines of "key" = "value"; with /* */ and //
/// comments and the escapes \" \\ \n \t \r in both texts. A later entry of the same key wins.
/// A malformed entry is logged as "[WARNING] \"<source>\" line <line>: ..." and skipped with the
/// rest of the line it begins on; the entries around it are kept.
std::map<std::string, std::string> ParseStringsText( const std::string& text, const std::string& source );

} // namespace platform

#endif
