#include "quillo_full/world/levelstars.h"

#include <map>
#include <optional>
#include <string_view>

#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlattributes.h"
#include "ceng/utils/xml/xmlhandler.h"
#include "ceng/utils/xml/xmlnode.h"
#include "ceng/utils/xml/xmlparser.h"
#include "platform/regular_file_stream.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/collectable.h"
#include "quillo_full/world/levelstarplace.h"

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

// Follows a level file as its load reads it, under the same rules of a whole document
// (ceng::CXmlShapeHandler: one root, every element closed, at most ceng::max_xml_elements), and
// builds its list of stars alone, from where the level keeps them (StarsUnderRoot: the root's
// own "Collectable" children, or its first "Collectables"), into a tree of their own; the rest
// of the file is passed over unbuilt. A file of the game's own (stopsAtStars) is trusted whole,
// as its load trusts it, and read only until its stars are known: their list has closed, or
// the root, when it has none.
class CStarListReader : public ceng::CXmlShapeHandler
{
public:
    explicit CStarListReader( bool stopsAtStars ) : myStopsAtStars( stopsAtStars ) { Reset(); }
    ~CStarListReader() override { delete myList.GetRootElement(); }

    void StartDocument() override
    {
        CXmlShapeHandler::StartDocument();
        delete myList.GetRootElement();
        Reset();
        myList.StartDocument();
    }

    void Characters( std::string_view text ) override
    {
        if( myCopying )
            myList.Characters( text );
    }

    void StartElement( std::string_view name, ceng::CXmlAttributes& attributes ) override
    {
        if( !OpenElement( name ) )
            return;
        ++myDepth;
        if( myDepth == 1 )
        {
            myIsLevel = name == "Level";
            myStarsUnderRoot = myIsLevel && StarsUnderRoot( Version( attributes ) );
            myFinished = !myIsLevel;
            if( myStarsUnderRoot )
            {
                ceng::CXmlAttributes none;
                myList.StartElement( name, none );
            }
            return;
        }
        if( !myCopying && myDepth == 2 &&
            ( myStarsUnderRoot ? name == star_element : !myListSeen && name == star_list_element ) )
        {
            myCopying = true;
            myListSeen = true;
        }
        if( myCopying )
            myList.StartElement( name, attributes );
    }

    void EndElement( std::string_view name ) override
    {
        if( !CloseElement( name ) )
            return;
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
        --myDepth;
    }

    bool IsDone() const override { return CXmlShapeHandler::IsDone() || ( myStopsAtStars && myFinished ); }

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

    const bool myStopsAtStars;
    ceng::CXmlHandler myList;
    int myDepth;
    bool myIsLevel;
    bool myStarsUnderRoot;
    bool myListSeen;
    bool myCopying;
    bool myFinished;
};

// The stars of the level file at path that count: none for a file its load would refuse; none
// known (nullopt) when the open work meter refused the read.
std::optional<int> ReadLevelFileStars( const std::string& file, const std::string& path,
                                       const CLevelFileIdentity& identity )
{
    if( !identity.known )
    {
        WarnLevel( file, "the file cannot be read; it counts no stars" );
        return 0;
    }
    if( identity.version.size > max_level_file_bytes )
    {
        WarnLevel( file, "the file is " + std::to_string( identity.version.size ) + " bytes, more than the " +
                             std::to_string( max_level_file_bytes ) + " a level file may hold; it counts no stars" );
        return 0;
    }
    platform::CRegularFileStream in( path, max_level_file_bytes );
    if( !in.IsOpen() )
    {
        WarnLevel( file, "the file cannot be read (" + in.GetProblem() + "); it counts no stars" );
        return 0;
    }
    CStarListReader reader( ceng::IsGameDataPath( path ) );
    ceng::CXmlParser parser;
    parser.SetHandler( &reader );
    parser.ParseStream( in );
    // Not read now is not unreadable: the meter's owner says why its work stopped.
    if( parser.GetStop() == ceng::EXmlStop::work )
        return std::nullopt;
    if( in.IsPastBound() )
    {
        WarnLevel( file, "the file grew past the " + std::to_string( max_level_file_bytes ) +
                             " bytes a level file may hold while it was read; it counts no stars" );
        return 0;
    }
    if( !in.GetProblem().empty() )
    {
        WarnLevel( file, "the file cannot be read (" + in.GetProblem() + "); it counts no stars" );
        return 0;
    }
    // Judged as its load judges it: a file the load refuses gives no level, and no stars.
    const std::string problem = ceng::XmlDocumentProblem( parser, reader );
    if( !problem.empty() )
    {
        WarnLevel( file, "a load reads no level from it (" + problem + "); it counts no stars" );
        return 0;
    }
    return static_cast<int>( reader.KeptStars() );
}

} // namespace

CLevelFileIdentity LevelFileIdentity( const std::string& path )
{
    CLevelFileIdentity identity;
    identity.known = platform::FileVersionOf( path, identity.version );
    return identity;
}

int CountLevelFileStars( const std::string& file )
{
    const std::string name = ceng::XmlSavedCopyOrName( file );
    const std::string path = ceng::XmlLoadPath( name );
    // A file the load does not read counts nothing, whatever was counted of it before.
    if( !ceng::XmlLoadMayRead( name, path, "and it counts no stars" ) )
        return 0;
    // Looked at before the read: a file changed while it is read is read again at the next
    // count, never kept as it was.
    const CLevelFileIdentity identity = LevelFileIdentity( path );
    const auto known = Counted().find( path );
    if( known != Counted().end() && known->second.identity == identity )
        return known->second.stars;
    const std::optional<int> stars = ReadLevelFileStars( file, path, identity );
    if( !stars )
        return 0;
    if( identity.known )
        Counted()[ path ] = CCountedStars{ identity, *stars };
    return *stars;
}

void KnowLevelFileStars( const std::string& path, const CLevelFileIdentity& identity, size_t keptStars )
{
    if( identity.known && !path.empty() )
        Counted()[ path ] = CCountedStars{ identity, static_cast<int>( keptStars ) };
}

void KnowSavedLevelStars( const std::string& fileName, const ceng::CXmlNode* level )
{
    if( level == nullptr || level->GetName() != "Level" )
        return;
    const std::string path = ceng::XmlSavePath( fileName );
    KnowLevelFileStars( path, LevelFileIdentity( path ), CountKeptStars( LevelStarList( level ) ) );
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
