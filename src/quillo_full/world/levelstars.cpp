#include "quillo_full/world/levelstars.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlattributes.h"
#include "ceng/utils/xml/xmlhandler.h"
#include "ceng/utils/xml/xmlnode.h"
#include "ceng/utils/xml/xmlparser.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/utils/cstarmanager.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/collectable.h"

namespace quillo {

namespace {

// A level file's stars as last counted, and the file as it was then.
struct CCountedStars
{
    CLevelFileIdentity identity;
    int stars;
};

// Every screen that shows the star total counts the game's levels: a file is read again only
// once it has changed (an edited level).
std::map<std::string, CCountedStars>& Counted()
{
    static std::map<std::string, CCountedStars> counted;
    return counted;
}

int Counting( size_t keptStars )
{
    return static_cast<int>( std::min( keptStars, static_cast<size_t>( stars_per_level ) ) );
}

// Builds a level's list of stars alone as its file is read: the root's first "Collectables",
// or the root's own "Collectable" children in the edition that keeps them there, into a tree
// of their own, and wants nothing more once that list has closed (or the root, when it has
// none). The rest of the file is passed over unbuilt.
class CStarListReader : public ceng::CXmlHandlerInterface
{
public:
    CStarListReader() { Reset(); }
    ~CStarListReader() override { delete myList.GetRootElement(); }

    void StartDocument() override
    {
        delete myList.GetRootElement();
        Reset();
        myList.StartDocument();
    }
    void EndDocument() override {}

    void Characters( std::string_view text ) override
    {
        if( myCopying )
            myList.Characters( text );
    }

    void StartElement( std::string_view name, ceng::CXmlAttributes& attributes ) override
    {
        ++myDepth;
        if( myDepth == 1 )
        {
            myIsLevel = name == "Level";
            myStarsUnderRoot = myIsLevel && Version( attributes ) == stars_under_root_edition;
            myFinished = !myIsLevel;
            if( myStarsUnderRoot )
            {
                ceng::CXmlAttributes none;
                myList.StartElement( name, none );
            }
            return;
        }
        if( !myCopying && myDepth == 2 &&
            ( myStarsUnderRoot ? name == "Collectable" : !myListSeen && name == "Collectables" ) )
        {
            myCopying = true;
            myListSeen = true;
        }
        if( myCopying )
            myList.StartElement( name, attributes );
    }

    void EndElement( std::string_view name ) override
    {
        if( myCopying )
        {
            myList.EndElement( name );
            if( myDepth == 2 )
            {
                myCopying = false;
                myFinished = !myStarsUnderRoot;
            }
        }
        else if( myDepth == 1 )
        {
            if( myStarsUnderRoot )
                myList.EndElement( name );
            myFinished = true;
        }
        myDepth = std::max( myDepth - 1, 0 );
    }

    bool IsDone() const override { return myFinished || myList.IsDone(); }

    /// True once what the stars are is known: their list has closed, or the root.
    bool IsFinished() const { return myFinished; }
    /// The stars a load keeps; 0 for a file of another root.
    size_t KeptStars() const { return myIsLevel ? CountKeptStars( myList.GetRootElement() ) : 0; }

private:
    static std::string Version( const ceng::CXmlAttributes& attributes )
    {
        for( size_t i = 0; i < attributes.Size(); ++i )
            if( attributes[ i ].name == "version" )
                return attributes[ i ].value;
        return std::string();
    }

    void Reset()
    {
        myDepth = 0;
        myIsLevel = false;
        myStarsUnderRoot = false;
        myListSeen = false;
        myCopying = false;
        myFinished = false;
    }

    ceng::CXmlHandler myList;
    int myDepth;
    bool myIsLevel;
    bool myStarsUnderRoot;
    bool myListSeen;
    bool myCopying;
    bool myFinished;
};

// The stars of the level file at path that count, read from its start.
int ReadLevelFileStars( const std::string& file, const std::string& path, const CLevelFileIdentity& identity )
{
    if( !identity.known || !std::filesystem::is_regular_file( path ) )
    {
        WarnLevel( file, "the file cannot be read; it counts no stars" );
        return 0;
    }
    if( identity.bytes > max_level_file_bytes )
    {
        WarnLevel( file, "the file is " + std::to_string( identity.bytes ) + " bytes, more than the " +
                             std::to_string( max_level_file_bytes ) + " a level file may hold; it counts no stars" );
        return 0;
    }
    std::ifstream in( path, std::ios::binary );
    if( !in )
    {
        WarnLevel( file, "the file cannot be read; it counts no stars" );
        return 0;
    }
    std::string start( static_cast<size_t>( std::min<std::uintmax_t>( identity.bytes, level_star_scan_bytes ) ), '\0' );
    in.read( start.data(), static_cast<std::streamsize>( start.size() ) );
    start.resize( static_cast<size_t>( in.gcount() ) );

    CStarListReader reader;
    ceng::CXmlParser parser;
    parser.SetHandler( &reader );
    parser.ParseText( start );
    // Past a bound of the reader the file gives no level: a load reads nothing of it.
    const ceng::EXmlStop stop = parser.GetStop();
    if( stop != ceng::EXmlStop::none && stop != ceng::EXmlStop::work )
        return 0;
    if( reader.IsFinished() )
        return Counting( reader.KeptStars() );
    if( start.size() < identity.bytes || stop == ceng::EXmlStop::work )
        WarnLevel( file, "its stars lie past the first " + std::to_string( level_star_scan_bytes ) +
                             " bytes the star total reads; it counts none until the level is loaded or saved" );
    else
        WarnLevel( file, "the file ends before its stars do; it counts no stars" );
    return 0;
}

} // namespace

CLevelFileIdentity LevelFileIdentity( const std::string& path )
{
    CLevelFileIdentity identity;
    std::error_code error;
    identity.bytes = std::filesystem::file_size( path, error );
    if( !error )
        identity.written = std::filesystem::last_write_time( path, error );
    identity.known = !error;
    return identity;
}

int CountLevelFileStars( const std::string& file )
{
    const std::string path = ceng::XmlLoadPath( ceng::XmlSavedCopyOrName( file ) );
    const CLevelFileIdentity identity = LevelFileIdentity( path );
    const auto known = Counted().find( path );
    if( known != Counted().end() && known->second.identity == identity )
        return known->second.stars;
    const int stars = ReadLevelFileStars( file, path, identity );
    if( identity.known )
        Counted()[ path ] = CCountedStars{ identity, stars };
    return stars;
}

void KnowLevelFileStars( const std::string& path, const CLevelFileIdentity& identity, size_t keptStars )
{
    if( identity.known && !path.empty() )
        Counted()[ path ] = CCountedStars{ identity, Counting( keptStars ) };
}

void KnowSavedLevelStars( const std::string& fileName, const ceng::CXmlNode* level )
{
    if( level == nullptr || level->GetName() != "Level" )
        return;
    // The game writes the current edition: the stars are in the root's first "Collectables".
    const std::vector<ceng::CXmlNode*> lists = ChildrenNamed( level, "Collectables" );
    const ceng::CXmlNode* list = lists.empty() ? nullptr : lists.front();
    const std::string path = ceng::XmlSavePath( fileName );
    KnowLevelFileStars( path, LevelFileIdentity( path ), CountKeptStars( list ) );
}

int CountStarTotal( const CQuilloLevelList& levels )
{
    int total = 0;
    // Record 0 is the list's placeholder and names no file.
    for( int level = 1; level < levels.GetNumberOfLevels(); ++level )
    {
        const std::string file = levels.GetLevelFile( level );
        if( !file.empty() )
            total += CountLevelFileStars( file );
    }
    return total;
}

} // namespace quillo
