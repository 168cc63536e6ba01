#include "ceng/utils/xml/cplayerfile.h"

#include <filesystem>
#include <system_error>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "ceng/utils/xml/xmlparser.h"
#include "platform/file_replace.h"

namespace ceng {

CPlayerFile::CPlayerFile( const std::string& fileName, const std::string& what, size_t maxBytes ) :
    myFileName( fileName ),
    myWhat( what ),
    myMaxBytes( maxBytes ),
    myUnreadable( false ),
    myBlockedReported( false )
{
}

CPlayerFile::~CPlayerFile() = default;

bool CPlayerFile::IsBlocked()
{
    const std::string path = XmlSavePath( myFileName );
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status( path, error );
    if( !std::filesystem::exists( status ) || std::filesystem::is_regular_file( status ) )
        return false;
    if( !myBlockedReported )
    {
        myBlockedReported = true;
        CLog::GetSingletonPtr()->Write( "%s The %s cannot be saved: %s is %s, not a file. Nothing is saved "
                                        "there until it is moved away; what this session changes is kept and saved "
                                        "at the first save after that\n",
                                        error_prefix, myWhat.c_str(), QuotedFileName( path ).c_str(),
                                        std::filesystem::is_directory( status ) ? "a folder" : "something else" );
    }
    return true;
}

std::unique_ptr<CXmlNode> CPlayerFile::Load( const std::string& rootName )
{
    const std::string path = XmlSavePath( myFileName );
    std::error_code error;
    // A missing file is the normal first start, not worth a word; a folder in its place holds
    // nothing to read and is reported when a save needs the place.
    if( path.empty() || !std::filesystem::is_regular_file( path, error ) )
        return nullptr;
    // A link to a file elsewhere holds nothing of the player's: it is not read, and the first
    // save replaces the link itself.
    if( !XmlStaysInPlayerFolder( path, CLogSubject( "The " + myWhat, myFileName ), "and the next save replaces the link" ) )
        return nullptr;
    // One warning says what is wrong with the file, and what becomes of it.
    std::string problem;
    EXmlStop stop = EXmlStop::none;
    std::unique_ptr<CXmlNode> tree = XmlParseFile( path, problem, myMaxBytes, &stop );
    // Not read now is not unreadable: the meter's owner says why its work stopped.
    if( stop == EXmlStop::work )
        return nullptr;
    std::string why;
    if( !problem.empty() )
    {
        why = ": " + problem;
        tree.reset();
    }
    else if( tree != nullptr && !rootName.empty() && tree->GetName() != rootName )
    {
        why = ": it holds a <" + PrintableText( tree->GetName(), 60 ) + "> document, not <" + rootName + ">";
        tree.reset();
    }
    if( tree == nullptr )
    {
        myUnreadable = true;
        CLog::GetSingletonPtr()->Write( "%s The %s %s could not be read%s; the game goes on without it and "
                                        "keeps the file\n",
                                        warning_prefix, myWhat.c_str(), QuotedFileName( myFileName ).c_str(),
                                        why.c_str() );
    }
    return tree;
}

bool CPlayerFile::KeepIfUnreadable()
{
    std::error_code error;
    // A broken file that has since been moved away leaves nothing to keep.
    if( myUnreadable && std::filesystem::exists( XmlSavePath( myFileName ), error ) &&
        !XmlKeepUnreadableFile( myFileName ) )
        return false;
    myUnreadable = false;
    return true;
}

bool CPlayerFile::Save( CXmlNode* root, platform::EWriteFailure* failure )
{
    // Checked before anything on disk is touched: a save the next start would refuse must not
    // move aside, nor replace, what the player has.
    const std::string text = XmlWriteText( root );
    const std::string path = XmlSavePath( myFileName );
    if( !XmlTextReadsBack( text, myMaxBytes, path ) || IsBlocked() || !KeepIfUnreadable() )
    {
        if( failure != nullptr )
            *failure = platform::EWriteFailure::other;
        return false;
    }
    return XmlWriteTextFile( text, path, failure );
}

} // namespace ceng
