#ifndef CENG_CONFIG_KEYNAMES_H
#define CENG_CONFIG_KEYNAMES_H

#include <string>

namespace ceng {
namespace ceng_keys {

/// The SDL key number of a key name as console commands write it ("space", "a", "[5]",
/// "left_ctrl", "f1", "world_7", ...): 231 names, matched exactly (lower case). Any other
/// text, the empty text included, gives 0.
int GetId( const std::string& name );

} // namespace ceng_keys
} // namespace ceng

#endif
