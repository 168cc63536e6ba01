/*
 * Supplies the helpers that level loading uses to read XML defensively. They cap record lists,
 * turn non-numeric floats into NaN, and refuse file names that leave the bundle or the player's
 * folder. They also map picture paths between full paths, stored names and load paths. A name goes
 * through StoredFileName when saved, LevelFileName when read and LevelFilePath to locate the file.
 * Warnings go to the log singleton, naming a CLogSubject.
 */
#include "quillo_full/utils/levelxml.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"
#include "mq/mq_paths.h"
#include "platform/platform_files.h"

namespace quillo {

namespace {

float ParseLevelFloat( const std::string& text )
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof( begin, &end );
    // strtof leaves end at begin when the text starts with no number: "abc" and "" give NaN, and
    // "2.5m" gives 2.5.
    return end == begin ? std::numeric_limits<float>::quiet_NaN() : value;
}

} // namespace

std::vector<ceng::CXmlNode*> ChildrenNamed( const ceng::CXmlNode* node, const std::string& name )
{
    std::vector<ceng::CXmlNode*> children;
    // A null node gives an empty list.
    for( int i = 0; node && i < node->GetChildCount(); ++i )
        if( node->GetChild( i )->GetName() == name )
            children.push_back( node->GetChild( i ) );
    return children;
}

std::vector<ceng::CXmlNode*> ChildrenNamedUpTo( const ceng::CXmlNode* node, const std::string& name, size_t maxCount,
                                                const ceng::CLogSubject& owner )
{
    std::vector<ceng::CXmlNode*> children = ChildrenNamed( node, name );
    if( children.size() <= maxCount )
        return children;
    ceng::CLog::GetSingletonPtr()->Write( "%s %s: %zu %s entries, more than the %zu read; the rest are left out.\n",
                                          ceng::warning_prefix, owner.Text().c_str(), children.size(),
                                          ceng::QuotedText( name ).c_str(),
                                          maxCount );
    // The first maxCount entries are kept in document order: 600 pins with a bound of 500 keep 500
    // and log one warning.
    children.resize( maxCount );
    return children;
}

void BindLevelFloat( ceng::CXmlFileSys* fs, const std::string& name, float& value )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    if( fs->IsWriting() )
        ceng::XmlBindChild( fs, name, value );
    else if( fs->HasChildNamed( name ) )
        value = ParseLevelFloat( fs->FindChildByName( name )->GetContent() );
}

void BindLevelFloatAttribute( ceng::CXmlFileSys* fs, const std::string& name, float& value )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    ceng::CXmlNode* node = fs->GetCurrentNode();
    if( fs->IsWriting() )
        ceng::XmlBindAttribute( fs, name, value );
    else if( node->HasAttribute( name ) )
    {
        // A tree made in memory holds the float itself; a parsed file holds its text.
        const ceng::CAnyContainer& attribute = node->GetAttributeValue( name );
        const float* held = ceng::CAnyContainerCasto<float>( &attribute );
        value = held ? *held : ParseLevelFloat( attribute.GetValue() );
    }
}

void CLevelPointSerializer::Serialize( ceng::CXmlFileSys* fs )
{
    BindLevelFloatAttribute( fs, "x", myPoint.x );
    BindLevelFloatAttribute( fs, "y", myPoint.y );
}

bool IsFinitePoint( const ceng::math::CVector2<float>& point )
{
    return std::isfinite( point.x ) && std::isfinite( point.y );
}

ceng::CLogSubject LevelOwner( const std::string& source )
{
    return source.empty() ? ceng::CLogSubject( "Level" ) : ceng::CLogSubject( "Level", source );
}

void WarnLevel( const std::string& source, const std::string& what )
{
    ceng::CLog::GetSingletonPtr()->Write( "%s %s: %s.\n", ceng::warning_prefix, LevelOwner( source ).Text().c_str(),
                                          what.c_str() );
}

bool IsContainedFileName( const ceng::CLogSubject& owner, const std::string& name )
{
    bool parent = false;
    // Every component is checked, so "a/../../x" is caught even though it starts inside.
    for( const std::string& component : ceng::Split( "/", name ) )
        parent = parent || component == "..";
    // An empty name passes; a leading "/" or any ".." component refuses the name.
    if( !parent && ( name.empty() || name[ 0 ] != '/' ) )
        return true;
    ceng::CLog::GetSingletonPtr()->Write( "%s %s: the file name %s is refused; names here must stay inside the "
                                          "game's data or the player's folder (no \"/\" at the start, no \"..\").\n",
                                          ceng::warning_prefix, owner.Text().c_str(), ceng::QuotedFileName( name ).c_str() );
    return false;
}

namespace {

// The rest of path after folder + "/", or "" when path does not lie in folder.
std::string InsideFolder( const std::string& path, const std::string& folder )
{
    // lexically_normal collapses "a/./b" and "a/x/../b" without touching the disk, so both sides
    // are compared in the same spelling. The added "/" keeps "/g/data2/f" from matching the folder
    // "/g/data".
    const std::string plain = std::filesystem::path( path ).lexically_normal().string();
    const std::string prefix = std::filesystem::path( folder ).lexically_normal().string() + "/";
    // An empty folder would make the prefix a lone "/" that matches every absolute path, so it
    // matches nothing instead.
    if( folder.empty() || plain.compare( 0, prefix.size(), prefix ) != 0 )
        return std::string();
    return plain.substr( prefix.size() );
}

} // namespace

std::string StoredFileName( const std::string& path )
{
    // Relative names are already in stored form and are returned unchanged.
    if( path.empty() || path[ 0 ] != '/' )
        return path;
    // Either folder may lie in the other: whose the file is decides which name it keeps.
    const std::string bundle = InsideFolder( path, platform::BundleFolder() );
    const std::string player = InsideFolder( path, platform::DocumentsFolder() );
    // When the path lies in both folders because one is nested in the other, IsGameDataPath
    // decides that it keeps its bundle name.
    if( !bundle.empty() && ( player.empty() || ceng::IsGameDataPath( path ) ) )
        return bundle;
    // A path in neither folder stays absolute, and LevelFileName then refuses it.
    return player.empty() ? path : player;
}

std::string LevelFileName( const std::string& owner, const std::string& name )
{
    const std::string stored = StoredFileName( name );
    // Links are followed as well: one in the player's folder may lead anywhere.
    return IsContainedFileName( owner, stored ) && !ceng::ContainedFilePath( owner, stored ).empty() ? stored
                                                                                                  : std::string();
}

std::string LevelFilePath( const std::string& levelFileName )
{
    // An empty name would give the player's folder itself.
    if( levelFileName.empty() )
        return std::string();
    // A "data/" name the bundle lacks is handed on as it is, as the sprite factory and every
    // other user of the name know it: each loader reads it from the bundle, and finds it
    // missing there.
    const std::string path = ceng::XmlLoadPath( levelFileName );
    // The first test is a prefix check for "data/". When isExistFile reports such a name absent,
    // the name itself is returned in place of XmlLoadPath's result.
    return levelFileName.compare( 0, 5, "data/" ) == 0 && !isExistFile( levelFileName.c_str(), 0 ) ? levelFileName
                                                                                                   : path;
}

} // namespace quillo
