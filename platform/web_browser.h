#ifndef PLATFORM_WEB_BROWSER_H
#define PLATFORM_WEB_BROWSER_H

#include <string>

namespace platform {

/// True for an address the game may hand to the browser: "https://" followed by a host and
/// path of printable characters without blanks, quotes, backslashes or angle brackets.
bool IsSafeWebAddress( const std::string& url );

/// Opens url in the desktop's browser: runs "xdg-open" with the address as its one argument
/// (no shell reads it) and does not wait for it. False, with a "[WARNING]" in the log, for an
/// address that is not safe or when xdg-open cannot be started.
bool OpenInBrowser( const std::string& url );

} // namespace platform

#endif
