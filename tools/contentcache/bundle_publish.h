#ifndef QUILLO_TOOLS_CONTENTCACHE_BUNDLE_PUBLISH_H
#define QUILLO_TOOLS_CONTENTCACHE_BUNDLE_PUBLISH_H

#include <string>

namespace contentcache {

/// True for a name that stays inside any folder it is joined to: relative, made of non-empty
/// components other than "." and "..", without backslashes or control characters.
bool IsSafeBundleName( const std::string& name );

/// Copies the file at from over bundle/name, replacing it all at once (its folders are made).
/// Refused, with the reason in problem, for an unsafe name, a bundle folder that does not
/// exist, a destination that is a symbolic link or whose folder leads outside the bundle
/// (through a link), or a file that cannot be read or written.
bool PublishIntoBundle( const std::string& bundle, const std::string& name, const std::string& from,
                        std::string& problem );

} // namespace contentcache

#endif
