#include "platform/platform_files.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/cast.h"
#include "platform/regular_file.h"
#include "platform/strings_file.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

const char* const localized_strings_file = "data/localizable.strings";
// The most bytes the strings table is read of: a few hundred short lines.
const size_t max_localized_strings_bytes = size_t( 1 ) << 20;

std::string Environment( const char* name )
{
    const char* value = std::getenv( name );
    return value ? std::string( value ) : std::string();
}

// Absolute, without "." segments or a trailing slash, so that callers can append "/name".
std::string Normalised( const fs::path& folder )
{
    std::error_code error;
    fs::path full = fs::absolute( folder, error );
    if( error )
        full = folder;
    std::string text = full.lexically_normal().string();
    while( text.size() > 1 && text.back() == '/' )
        text.pop_back();
    return text;
}

std::string HomeFolder()
{
    const std::string home = Environment( "HOME" );
    if( !home.empty() )
        return home;
    const passwd* user = getpwuid( getuid() );
    return user && user->pw_dir ? std::string( user->pw_dir ) : std::string( "." );
}

} // namespace

std::string ProgramFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink( "/proc/self/exe", error );
    return error ? std::string() : program.parent_path().string();
}

std::string BundleFolder()
{
    const std::string chosen = Environment( "QUILLO_BUNDLE" );
    if( !chosen.empty() )
        return Normalised( chosen );

    // An installed program finds its bundle beside it. Every resource path asks, so the file
    // system is asked once: the program does not move while it runs.
    static const std::string installed = []() {
        const fs::path program = ProgramFolder();
        std::error_code error;
        const fs::path beside = program / ".." / "share" / "quillo";
        return !program.empty() && fs::is_directory( beside, error ) ? Normalised( beside ) : std::string();
    }();
    if( !installed.empty() )
        return installed;
#ifdef QUILLO_SOURCE_BUNDLE_DIR
    return Normalised( QUILLO_SOURCE_BUNDLE_DIR );
#else
    return Normalised( "bundle" );
#endif
}

std::string DocumentsFolder()
{
    fs::path folder = Environment( "QUILLO_DOCUMENTS" );
    if( folder.empty() )
    {
        // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
        const fs::path dataHome = Environment( "XDG_DATA_HOME" );
        folder = dataHome.is_absolute() ? dataHome / "quillo"
                                        : fs::path( HomeFolder() ) / ".local" / "share" / "quillo";
    }
    const std::string normalised = Normalised( folder );

    std::error_code error;
    if( !fs::is_directory( normalised, error ) )
    {
        fs::create_directories( normalised, error );
        if( error )
            ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Cannot create the player's folder %s: %s\n",
                                                  normalised.c_str(), error.message().c_str() );
    }
    return normalised;
}

std::string MachineName()
{
    utsname names{};
    if( uname( &names ) != 0 )
        return std::string();
    return names.machine;
}

unsigned long long AvailableMemoryBytes()
{
    std::ifstream meminfo( "/proc/meminfo" );
    std::string line;
    while( std::getline( meminfo, line ) )
    {
        // "MemAvailable:   12345 kB": what can be allocated without swapping, caches included.
        const std::string key = "MemAvailable:";
        unsigned long long kilobytes = 0;
        if( line.compare( 0, key.size(), key ) == 0 &&
            ceng::TryCastFromString( line.substr( key.size() ), kilobytes ) )
            return kilobytes * 1024;
    }
    const long pages = sysconf( _SC_AVPHYS_PAGES );
    const long pageSize = sysconf( _SC_PAGESIZE );
    if( pages <= 0 || pageSize <= 0 )
        return 0;
    return static_cast<unsigned long long>( pages ) * static_cast<unsigned long long>( pageSize );
}

float ScreenScale()
{
    float scale = 0;
    if( !ceng::TryCastFromString( Environment( "QUILLO_SCREEN_SCALE" ), scale ) || !( scale > 0 ) )
        return 0;
    return scale;
}

std::string BundleVersion()
{
#ifdef QUILLO_BUNDLE_VERSION
    return QUILLO_BUNDLE_VERSION;
#else
    return std::string();
#endif
}

bool LocalizedString( const std::string& key, std::string& text )
{
    const std::string path = BundleFolder() + "/" + localized_strings_file;
    // Read on each call: look-ups are rare (achievement notices) and the bundle may move.
    std::string contents;
    std::string problem;
    if( !ReadRegularFile( path, max_localized_strings_bytes, contents, problem ) )
    {
        // A bundle without the table is a game without translations; anything else is broken.
        std::error_code error;
        if( std::filesystem::exists( std::filesystem::symlink_status( path, error ) ) )
            ceng::CLog::GetSingletonPtr()->Write( "[WARNING] The strings table %s is not read: %s.\n", path.c_str(),
                                                  problem.c_str() );
        return false;
    }
    const std::map<std::string, std::string> entries = ParseStringsText( contents, path );
    const auto found = entries.find( key );
    if( found == entries.end() )
        return false;
    text = found->second;
    return true;
}

} // namespace platform
