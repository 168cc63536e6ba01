#include "ceng/gfx/font/ogffontcache.h"

#include "ceng/utils/files/containedfile.h"
#include "platform/file_version.h"
#include "platform/regular_file.h"

namespace ceng {

namespace {

// The font file at path read and parsed; null, with the reason in problem, when it cannot be.
std::shared_ptr<const COgfFontFile> ReadFontFile( const std::string& path, std::string& problem )
{
    std::string text;
    if( !platform::ReadRegularFile( path, COgfFontCache::max_font_file_bytes, text, problem ) )
        return nullptr;
    // The first line (a carriage return stays in it).
    const std::string line = text.substr( 0, text.find( '\n' ) );
    if( line.empty() )
    {
        problem = "its first line is empty";
        return nullptr;
    }
    COgfFontDescription parsed;
    if( !parsed.Parse( line, problem ) )
        return nullptr;
    return std::make_shared<const COgfFontFile>( parsed );
}

} // namespace

COgfFontFile::COgfFontFile( const COgfFontDescription& description ) : myDescription( description ) {}

CGlyphRects COgfFontFile::GetGlyphRects( int pitchX, int pitchY ) const
{
    std::lock_guard<std::mutex> lock( myMutex );
    const auto found = myGlyphRects.find( { pitchX, pitchY } );
    if( found != myGlyphRects.end() )
        return found->second;
    CGlyphRects rects;
    myDescription.SetGlyphRects( pitchX, pitchY, rects );
    return myGlyphRects.emplace( std::make_pair( pitchX, pitchY ), rects ).first->second;
}

std::shared_ptr<const COgfFontFile> COgfFontCache::Get( const std::string& file, std::string& problem )
{
    // Kept by the full path: the same bundle name names another file under another bundle.
    // Text sprites name their font: only the game's data and the player's folder are read.
    const std::string path = ContainedFilePath( "Font", file );
    if( path.empty() )
    {
        problem = "it is no file of the game's data or the player's folder";
        return nullptr;
    }

    // Only the game's own files are kept: the player's folder may hold any number of them.
    if( !IsGameDataPath( path ) )
    {
        ++myParseCount;
        return ReadFontFile( path, problem );
    }

    // An edited file is read again (the game's data may be a developer's working copy).
    platform::CFileVersion version;
    const bool present = platform::FileVersionOf( path, version );
    std::lock_guard<std::mutex> lock( myMutex );
    const auto found = myFiles.find( path );
    if( found != myFiles.end() && present && found->second.version == version )
        return found->second.file;
    if( found != myFiles.end() )
        myFiles.erase( found );
    ++myParseCount;
    std::shared_ptr<const COgfFontFile> read = ReadFontFile( path, problem );
    if( read != nullptr )
        myFiles.emplace( path, CKept{ version, read } );
    return read;
}

int COgfFontCache::GetParseCount() const
{
    return myParseCount;
}

void COgfFontCache::Clear()
{
    std::lock_guard<std::mutex> lock( myMutex );
    myFiles.clear();
    myParseCount = 0;
}

} // namespace ceng
