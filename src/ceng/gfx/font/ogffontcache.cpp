#include "ceng/gfx/font/ogffontcache.h"

#include "ceng/utils/files/containedfile.h"
#include "platform/regular_file.h"

namespace ceng {

bool COgfFontCache::Get( const std::string& file, COgfFontDescription& description, std::string& problem )
{
    // Kept by the full path: the same bundle name names another file under another bundle.
    // Text sprites name their font: only the game's data and the player's folder are read.
    const std::string path = ContainedFilePath( "Font", file );
    if( path.empty() )
    {
        problem = "it is no file of the game's data or the player's folder";
        return false;
    }

    std::lock_guard<std::mutex> lock( myMutex );
    const auto found = myDescriptions.find( path );
    if( found != myDescriptions.end() )
    {
        description = found->second;
        return true;
    }

    ++myParseCount;
    std::string text;
    if( !platform::ReadRegularFile( path, max_font_file_bytes, text, problem ) )
        return false;
    // The first line (a carriage return stays in it).
    const std::string line = text.substr( 0, text.find( '\n' ) );
    if( line.empty() )
    {
        problem = "its first line is empty";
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
