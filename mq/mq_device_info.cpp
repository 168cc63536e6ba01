#include <chrono>
#include <limits>
#include <mutex>
#include <thread>

#include "mq/mq_paths.h"
#include "platform/platform_files.h"

namespace {

float ComputeScreenScale()
{
    // On a tablet the game runs at the phone's resolution, whatever the tablet's density.
    if( platform::MachineName().find( "iPad" ) != std::string::npos )
        return 1.0f;
    const float scale = platform::ScreenScale();
    return scale > 0 ? scale : 1.0f;
}

} // namespace

float getMainScreenScale()
{
    static const float scale = ComputeScreenScale();
    return scale;
}

bool isRetina()
{
    return getMainScreenScale() == 2.0f;
}

unsigned int getFreeMemorySize()
{
    // A stroke asks several times as it becomes a body, and each reading makes the kernel write
    // out the whole memory table: a reading younger than this serves them all.
    constexpr std::chrono::milliseconds reading_lifetime( 250 );
    static std::mutex lock;
    static std::chrono::steady_clock::time_point readAt;
    static unsigned long long bytes = 0;
    std::lock_guard<std::mutex> guard( lock );
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    if( bytes == 0 || now - readAt >= reading_lifetime )
    {
        bytes = platform::AvailableMemoryBytes();
        readAt = now;
    }
    // Callers compare against a few MiB; a machine with 4 GiB or more free must not wrap to a
    // small number and look full.
    const unsigned long long most = std::numeric_limits<unsigned int>::max();
    return static_cast<unsigned int>( bytes < most ? bytes : most );
}

const char* getBundleVersionString()
{
    static const std::string version = platform::BundleVersion();
    return version.c_str();
}

std::string getLocalizedString( const std::string& key )
{
    std::string text;
    return platform::LocalizedString( key, text ) ? text : key;
}

int mq_sleep( int ms )
{
    if( ms > 0 )
        std::this_thread::sleep_for( std::chrono::duration<double, std::milli>( ms ) );
    return ms;
}
