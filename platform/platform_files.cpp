#include "platform/platform_files.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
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

std::string HomeFolder( const char* home )
{
    if( home != nullptr && home[ 0 ] != '\0' )
        return home;
    const passwd* user = getpwuid( getuid() );
    return user && user->pw_dir ? std::string( user->pw_dir ) : std::string( "." );
}

// The values of the environment variables a folder is found from (null for one unset).
typedef std::array<const char*, 3> CEnvironmentValues;

// A folder found from the environment, found again only when a value it was found from
// changes: every resource path asks, and a compare of strings needs no look at the file system.
class CFolderMemo
{
public:
    // The folder for the values now; find makes it when they differ from the last ones.
    template <typename Find>
    std::string Get( const CEnvironmentValues& now, Find find )
    {
        {
            const std::lock_guard<std::mutex> hold( myLock );
            if( myKnown && Holds( now ) )
                return myFolder;
        }
        // Found outside the lock: finding may log, and the log may ask for a folder.
        const std::string folder = find();
        const std::lock_guard<std::mutex> hold( myLock );
        for( size_t i = 0; i < now.size(); ++i )
        {
            mySet[ i ] = now[ i ] != nullptr;
            myValues[ i ] = now[ i ] != nullptr ? now[ i ] : "";
        }
        myFolder = folder;
        myKnown = true;
        return folder;
    }

private:
    bool Holds( const CEnvironmentValues& now ) const
    {
        for( size_t i = 0; i < now.size(); ++i )
            if( ( now[ i ] != nullptr ) != mySet[ i ] || ( now[ i ] != nullptr && myValues[ i ] != now[ i ] ) )
                return false;
        return true;
    }

    std::mutex myLock;
    bool myKnown = false;
    std::array<bool, 3> mySet{};
    std::array<std::string, 3> myValues;
    std::string myFolder;
};

bool IsSet( const char* value )
{
    return value != nullptr && value[ 0 ] != '\0';
}

// The player's folder the environment names, created when missing.
std::string FindDocumentsFolder( const char* chosen, const char* dataHome, const char* home )
{
    fs::path folder;
    if( IsSet( chosen ) )
        folder = chosen;
    else
    {
        // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
        const fs::path data = dataHome != nullptr ? dataHome : "";
        folder = data.is_absolute() ? data / "quillo" : fs::path( HomeFolder( home ) ) / ".local" / "share" / "quillo";
    }
    const std::string normalised = Normalised( folder );

    std::error_code error;
    if( !fs::is_directory( normalised, error ) )
    {
        fs::create_directories( normalised, error );
        if( error )
            ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Cannot create the player's folder %s: %s\n",
                                                  ceng::QuotedFileName( normalised ).c_str(), error.message().c_str() );
    }
    return normalised;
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
    const char* chosen = std::getenv( "QUILLO_BUNDLE" );
    if( IsSet( chosen ) )
    {
        static CFolderMemo memo;
        return memo.Get( { chosen, nullptr, nullptr }, [ chosen ]() { return Normalised( chosen ); } );
    }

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
    static const std::string source = Normalised( QUILLO_SOURCE_BUNDLE_DIR );
    return source;
#else
    return Normalised( "bundle" );
#endif
}

std::string DocumentsFolder()
{
    static CFolderMemo memo;
    const char* chosen = std::getenv( "QUILLO_DOCUMENTS" );
    // Without a folder of its own the player's folder follows the other two.
    const CEnvironmentValues now = IsSet( chosen )
                                       ? CEnvironmentValues{ chosen, nullptr, nullptr }
                                       : CEnvironmentValues{ nullptr, std::getenv( "XDG_DATA_HOME" ), std::getenv( "HOME" ) };
    return memo.Get( now, [ &now ]() { return FindDocumentsFolder( now[ 0 ], now[ 1 ], now[ 2 ] ); } );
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
            ceng::CLog::GetSingletonPtr()->Write( "[WARNING] The strings table %s is not read: %s.\n",
                                                  ceng::QuotedFileName( path ).c_str(),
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
