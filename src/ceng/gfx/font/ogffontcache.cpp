#include "ceng/gfx/font/ogffontcache.h"

#include <fstream>

#include "mq/mq_paths.h"

namespace ceng {

bool COgfFontCache::Get( const std::string& file, COgfFontDescription& description, std::string& problem )
{
    // Kept by the full path: the same bundle name names another file under another bundle.
    // Copied at once: the resolved name lives only as long as the device layer's string pool.
    const char* resolved = relativePathToFullResourcePath( file.c_str() );
    const std::string path = resolved != nullptr ? std::string( resolved ) : std::string();

    std::lock_guard<std::mutex> lock( myMutex );
    const auto found = myDescriptions.find( path );
    if( found != myDescriptions.end() )
    {
        description = found->second;
        return true;
    }

    ++myParseCount;
    // The first line (a carriage return stays in it).
    std::string line;
    std::ifstream stream( path );
    if( !stream || !std::getline( stream, line ) || line.empty() )
    {
        problem = "it cannot be read or its first line is empty";
        return false;
    }
    COgfFontDescription parsed;
    if( !parsed.Parse( line, problem ) )
        return false;
    description = myDescriptions.emplace( path, parsed ).first->second;
    return true;
}

int COgfFontCache::GetParseCount() const
{
    std::lock_guard<std::mutex> lock( myMutex );
    return myParseCount;
}

void COgfFontCache::Clear()
{
    std::lock_guard<std::mutex> lock( myMutex );
    myDescriptions.clear();
    myParseCount = 0;
}

} // namespace ceng
