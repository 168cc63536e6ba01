/*
 * Hands web addresses to the desktop's browser. OpenInBrowser passes on only addresses that
 * IsSafeWebAddress accepts, starts xdg-open directly through posix_spawnp, which searches PATH,
 * and leaves the child to be waited for on a detached thread.
 */
#include "platform/web_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"

extern char** environ;

namespace platform {

bool IsSafeWebAddress( const std::string& url )
{
    const std::string scheme = "https://";
    if( url.compare( 0, scheme.size(), scheme ) != 0 || url.size() == scheme.size() || url.size() > 2000 )
        return false;
    for( unsigned char c : url )
        if( c <= ' ' || c >= 127 || std::strchr( "\"'\\<>`", c ) != nullptr )
            return false;
    return true;
}

bool OpenInBrowser( const std::string& url )
{
    ceng::CLog* log = ceng::CLog::GetSingletonPtr();
    if( !IsSafeWebAddress( url ) )
    {
        log->Write( "[WARNING] Not opening %s in the browser: only plain https addresses are opened\n",
                    ceng::QuotedFileName( url ).c_str() );
        return false;
    }
    std::string program = "xdg-open";
    std::string address = url;
    // argv needs non-const char pointers, so it points into local copies whose data() is writable.
    char* argv[] = { program.data(), address.data(), nullptr };
    pid_t child = 0;
    // posix_spawnp returns its error number rather than setting errno, hence strerror( error )
    // below.
    const int error = posix_spawnp( &child, program.c_str(), nullptr, nullptr, argv, environ );
    if( error != 0 )
    {
        log->Write( "[WARNING] Could not start xdg-open to open %s: %s\n", ceng::QuotedFileName( url ).c_str(), std::strerror( error ) );
        return false;
    }
    // Reaped in the background, so the browser's start never holds the game up.
    std::thread( [ child ] { waitpid( child, nullptr, 0 ); } ).detach();
    return true;
}

} // namespace platform
