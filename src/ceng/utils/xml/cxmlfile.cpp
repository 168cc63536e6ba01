#include "ceng/utils/xml/cxmlfile.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/xmlhandler.h"
#include "ceng/utils/xml/xmlmissingfilescope.h"
#include "ceng/utils/xml/xmlparser.h"
#include "ceng/utils/xml/xmlstreamhandler.h"
#include "mq/mq_paths.h"
#include "platform/file_replace.h"
#include "platform/platform_files.h"
#include "platform/regular_file.h"

namespace ceng {

// Notes a missing file in a scope (its one writer).
class CXmlMissingFileNote
{
public:
    static void Note( CXmlMissingFileScope& scope ) { scope.myMissed = true; }
};

namespace {

// The tree a handler builds, deleted with this unless it was taken: the handler hands its tree
// out and never deletes it, so a parse left by an exception (memory running out) would leak
// what it had built.
class CBuiltTree
{
public:
    explicit CBuiltTree( const CXmlHandler& handler ) : myHandler( handler ), myTaken( false ) {}
    ~CBuiltTree()
    {
        if( !myTaken )
            delete myHandler.GetRootElement();
    }
    CBuiltTree( const CBuiltTree& ) = delete;
    CBuiltTree& operator=( const CBuiltTree& ) = delete;

    /// The tree, the caller's from now on.
    std::unique_ptr<CXmlNode> Take()
    {
        myTaken = true;
        return std::unique_ptr<CXmlNode>( myHandler.GetRootElement() );
    }

private:
    const CXmlHandler& myHandler;
    bool myTaken;
};

// Runs one document through a fresh parser and the tree-building handler, the tree holding at
// most maxHeldBytes (see CXmlParser::GetHeldBytes), its parse drawing first on prepaidWork;
// heldBytes receives what it holds, past maxHeldBytes when the parse stopped there; stop where
// the reader stopped.
std::unique_ptr<CXmlNode> ParseText( std::string_view text, std::string& problem, size_t maxHeldBytes,
                                     size_t prepaidWork, size_t& heldBytes, EXmlStop& stop )
{
    CXmlParser parser;
    CXmlHandler handler;
    CBuiltTree tree( handler );
    parser.SetHandler( &handler );
    parser.SetMaxHeldBytes( maxHeldBytes );
    parser.PrepayWork( prepaidWork );
    parser.ParseText( text );
    heldBytes = parser.GetHeldBytes();
    stop = parser.GetStop();
    problem = XmlDocumentProblem( parser, handler );
    return tree.Take();
}

std::unique_ptr<CXmlNode> Accepted( std::unique_ptr<CXmlNode> tree, const std::string& problem, const CLogSubject& source )
{
    if( problem.empty() )
        return tree;
    CLog::GetSingletonPtr()->Write( "%s Nothing loaded from %s: %s\n", warning_prefix, source.Text().c_str(),
                                    problem.c_str() );
    return nullptr;
}

void ( *before_rename_hook )( const std::string& ) = nullptr;

std::atomic<size_t> files_read( 0 );

const char* const missing_file_problem = "the file cannot be opened (it is missing or may not be read)";

// The innermost missing-file scope of the thread.
thread_local CXmlMissingFileScope* theMissingFileScope = nullptr;

std::string NotNull( const char* text )
{
    return text != nullptr ? std::string( text ) : std::string();
}

// The bundle resource a full path names (appPathToFullResourcePath), or "".
std::string ResourceNamedBy( const std::string& path )
{
    const CAutoreleasePoolScope pool;
    return NotNull( appPathToFullResourcePath( path.c_str() ) );
}

bool IsBundleName( const std::string& fileName )
{
    return fileName.compare( 0, 5, "data/" ) == 0;
}

// True for a name the path rules place in the player's folder.
bool IsPlayerFolderName( const std::string& fileName )
{
    return !fileName.empty() && fileName[ 0 ] != '/' && !IsBundleName( fileName );
}

// XmlParseFile, its tree holding at most maxHeldBytes (see ParseText).
std::unique_ptr<CXmlNode> ParseFile( const std::string& path, std::string& problem, size_t maxBytes,
                                     size_t maxHeldBytes, size_t prepaidWork, size_t& heldBytes, EXmlStop& stop )
{
    heldBytes = 0;
    stop = EXmlStop::none;
    // Read whole first, within a bound: names come from levels and scripts too, and a device,
    // a pipe or a file of gigabytes must not be read for ever or fill the memory.
    std::string text;
    std::string readProblem;
    bool read = platform::ReadRegularFile( path, maxBytes, text, readProblem );
    const bool opened = readProblem.compare( 0, 18, "it cannot be opene" ) != 0;
    if( !read && !opened )
    {
        // A full path into another copy of the application's folder names a bundle resource.
        const std::string resource = ResourceNamedBy( path );
        read = !resource.empty() && platform::ReadRegularFile( resource, maxBytes, text, readProblem );
    }
    if( !read )
    {
        // "it is ..." reads "the file is ..." in the caller's sentence.
        problem = opened ? "the file " + readProblem.substr( 3 ) : missing_file_problem;
        return nullptr;
    }
    ++files_read;
    return ParseText( text, problem, maxHeldBytes, prepaidWork, heldBytes, stop );
}

// XmlLoadTree, its tree holding at most maxHeldBytes, its parse drawing first on prepaidWork:
// a file that would hold more, or whose parse the work meter refused, gives null without a log
// line.
std::unique_ptr<CXmlNode> LoadTree( const std::string& fileName, size_t maxBytes, size_t maxHeldBytes,
                                    size_t prepaidWork, size_t& heldBytes )
{
    heldBytes = 0;
    const std::string path = XmlLoadPath( fileName );
    if( !XmlLoadMayRead( fileName, path, "and nothing is loaded from it" ) )
        return nullptr;
    std::string problem;
    EXmlStop stop = EXmlStop::none;
    std::unique_ptr<CXmlNode> tree = ParseFile( path, problem, maxBytes, maxHeldBytes, prepaidWork, heldBytes, stop );
    if( stop == EXmlStop::held_bytes || stop == EXmlStop::work )
        return nullptr;
    if( theMissingFileScope != nullptr && problem == missing_file_problem )
    {
        CXmlMissingFileNote::Note( *theMissingFileScope );
        return nullptr;
    }
    return Accepted( std::move( tree ), problem, CLogSubject( "", fileName ) );
}

} // namespace

CXmlMissingFileScope::CXmlMissingFileScope() : myOuter( theMissingFileScope )
{
    theMissingFileScope = this;
}

CXmlMissingFileScope::~CXmlMissingFileScope()
{
    theMissingFileScope = myOuter;
}

std::string XmlDocumentProblem( const CXmlParser& parser, const CXmlShapeHandler& handler )
{
    return parser.GetStop() != EXmlStop::none ? parser.GetStopReason() : handler.GetProblem();
}

std::unique_ptr<CXmlNode> XmlParseFile( const std::string& path, std::string& problem, size_t maxBytes,
                                       EXmlStop* stop )
{
    size_t held = 0;
    EXmlStop stopped = EXmlStop::none;
    std::unique_ptr<CXmlNode> tree = ParseFile( path, problem, maxBytes, SIZE_MAX, 0, held, stopped );
    if( stop != nullptr )
        *stop = stopped;
    return tree;
}

size_t XmlFilesRead()
{
    return files_read;
}

std::unique_ptr<CXmlNode> XmlParseText( const std::string& text, std::string& problem )
{
    size_t held = 0;
    EXmlStop stop = EXmlStop::none;
    return ParseText( text, problem, SIZE_MAX, 0, held, stop );
}

std::string XmlReadBackProblem( const std::string& text, size_t maxBytes )
{
    if( text.size() > maxBytes )
        return "it would take " + std::to_string( text.size() ) + " bytes, more than the " + std::to_string( maxBytes ) +
               " its reader reads";
    // Read back by the reader itself: its parse and its handler's rules of a whole document,
    // with every bound of either, so that no bound can hold for the one and not for the other.
    // The tree itself is not built: a save would pay for memory taken and given back to the
    // system each time. Unmetered: the game checks what it writes itself.
    const CWorkScope unmetered( nullptr );
    CXmlParser parser;
    CXmlShapeHandler shape;
    parser.SetHandler( &shape );
    parser.ParseText( text );
    return XmlDocumentProblem( parser, shape );
}

bool XmlTextReadsBack( const std::string& text, size_t maxBytes, const std::string& path )
{
    const std::string problem = XmlReadBackProblem( text, maxBytes );
    if( problem.empty() )
        return true;
    CLog::GetSingletonPtr()->Write( "%s Not saved %s: the game could not read it back (%s); the file there is "
                                    "kept as it was\n",
                                    error_prefix, QuotedFileName( path ).c_str(), problem.c_str() );
    return false;
}

bool XmlWriteFile( CXmlNode* root, const std::string& path, size_t maxBytes )
{
    const std::string text = XmlWriteText( root );
    return XmlTextReadsBack( text, maxBytes, path ) && XmlWriteTextFile( text, path );
}

bool XmlWriteTextFile( const std::string& text, const std::string& path, platform::EWriteFailure* failure )
{
    if( path.empty() )
    {
        if( failure != nullptr )
            *failure = platform::EWriteFailure::other;
        CLog::GetSingletonPtr()->Write( "%s No file to write the XML to\n", error_prefix );
        return false;
    }
    std::string problem;
    if( platform::ReplaceFileContents( path, text, problem, before_rename_hook, failure ) )
        return true;
    CLog::GetSingletonPtr()->Write( "%s Could not write the XML file %s: %s\n", error_prefix,
                                    QuotedFileName( path ).c_str(), problem.c_str() );
    return false;
}

void XmlSetBeforeRenameHook( void ( *hook )( const std::string& temporaryPath ) )
{
    before_rename_hook = hook;
}

std::string XmlWriteText( CXmlNode* root )
{
    std::ostringstream out;
    CXmlStreamHandler writer;
    writer.ParseOpen( root, out );
    return out.str();
}

std::string XmlLoadPath( const std::string& fileName )
{
    // Placing a name in the player's folder looks at the folder: a file-system call, charged
    // to the content that names it.
    if( IsPlayerFolderName( fileName ) && !WorkAllows( EWork::file_call ) )
        return std::string();
    // The returned C strings live until the pool ends, so they are copied first.
    const CAutoreleasePoolScope pool;
    std::string path;
    if( !fileName.empty() && fileName[ 0 ] == '/' )
        path = fileName;
    else if( IsBundleName( fileName ) )
    {
        path = NotNull( relativePathToFullResourcePath( fileName.c_str() ) );
        // A name the bundle lacks comes back as it is: it is read from the bundle all the
        // same, and found missing there, never in the folder the game was started from.
        if( !path.empty() && path[ 0 ] != '/' )
            path = platform::BundleFolder() + "/" + fileName;
    }
    else
        path = NotNull( getDataDirectoryPassOfiPhone( fileName.c_str() ) );
    return path;
}

std::string XmlSavePath( const std::string& fileName )
{
    const CAutoreleasePoolScope pool;
    return NotNull( getDataDirectoryPassOfiPhone( fileName.c_str() ) );
}

std::string XmlSavedCopyOrName( const std::string& fileName )
{
    if( !IsBundleName( fileName ) || !isExistFile( fileName.c_str(), 1 ) )
        return fileName;
    const std::string copy = XmlSavePath( fileName );
    const std::string copyName = std::filesystem::path( copy ).filename().string();
    const std::string subject =
        "The player's copy " + QuotedFileName( copyName ) + " of " + QuotedFileName( fileName );
    return XmlStaysInPlayerFolder( copy, subject, "and the game's own file is read instead" ) ? copy : fileName;
}

bool XmlStaysInPlayerFolder( const std::string& path, const CLogSubject& subject, const std::string& instead )
{
    std::error_code error;
    if( !std::filesystem::exists( std::filesystem::symlink_status( path, error ) ) ||
        LiesInPlayerFolder( path ) )
        return true;
    CLog::GetSingletonPtr()->Write( "%s %s is a link to a file outside the player's folder; it is not read, %s.\n",
                                    warning_prefix, subject.Text().c_str(), instead.c_str() );
    return false;
}

bool XmlLoadMayRead( const std::string& fileName, const std::string& path, const std::string& instead )
{
    // A name of the player's folder may be a link planted there, leading anywhere.
    return !IsPlayerFolderName( fileName ) || XmlStaysInPlayerFolder( path, CLogSubject( "The file", fileName ), instead );
}

std::unique_ptr<CXmlNode> XmlLoadTree( const std::string& fileName, size_t maxBytes )
{
    size_t held = 0;
    return LoadTree( fileName, maxBytes, SIZE_MAX, 0, held );
}

std::unique_ptr<CXmlNode> XmlLoadTreeHoldingAtMost( const std::string& fileName, size_t maxHeldBytes,
                                                    size_t prepaidWork, size_t& heldBytes )
{
    return LoadTree( fileName, xml_max_file_bytes, maxHeldBytes, prepaidWork, heldBytes );
}

bool XmlKeepUnreadableFile( const std::string& fileName )
{
    const std::string path = XmlSavePath( fileName );
    // Every copy gets a name of its own: an earlier copy may hold the player's only record.
    const int most_copies = 1000;
    std::string kept = path + ".unreadable";
    std::string problem = "no file name";
    bool made = false;
    bool taken = !path.empty();
    for( int number = 2; !made && taken && number <= most_copies + 1; ++number )
    {
        // Renamed, not copied: a file of any size is kept whole at once, with no second copy
        // of it to fill the disk.
        made = platform::MoveToNewName( path, kept, taken, problem );
        if( !made && taken )
            kept = path + ".unreadable." + std::to_string( number );
    }
    if( !made )
    {
        CLog::GetSingletonPtr()->Write( "%s Could not keep a copy of the unreadable file %s: %s\n", error_prefix,
                                        QuotedFileName( fileName ).c_str(),
                                        taken ? "all its copy names are in use" : problem.c_str() );
        return false;
    }
    CLog::GetSingletonPtr()->Write( "%s The unreadable file %s is kept as %s\n", warning_prefix,
                                    QuotedFileName( fileName ).c_str(), QuotedFileName( kept ).c_str() );
    return true;
}

std::unique_ptr<CXmlNode> XmlLoadTreeFromText( const std::string& text )
{
    std::string problem;
    size_t held = 0;
    EXmlStop stop = EXmlStop::none;
    std::unique_ptr<CXmlNode> tree = ParseText( text, problem, SIZE_MAX, 0, held, stop );
    if( stop == EXmlStop::work )
        return nullptr;
    return Accepted( std::move( tree ), problem, "XML text" );
}

} // namespace ceng
