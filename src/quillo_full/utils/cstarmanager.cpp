/*
 * Keeps a map from star keys to collected flags and moves it to and from XML "StarData" elements.
 * Every lookup builds its key through GetAsString, so SetCollected and IsCollected agree on case.
 * Reading replaces the whole map with the file's entries, and KeepOnly can then drop keys the
 * caller does not recognise.
 */
#include "quillo_full/utils/cstarmanager.h"

#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"

namespace quillo {

namespace {

const char* const star_element = "StarData";

} // namespace

void CStarManager::SerializerHelper::Serialize( ceng::CXmlFileSys* filesys )
{
    ceng::XmlBindAttribute( filesys, "id", id );
    ceng::XmlBindAttribute( filesys, "value", value );
}

std::string CStarManager::GetAsString( const std::string& level, int n ) const
{
    // For example, level "Level05.XML" with n 3 gives "level05.xml_s3"; n is not range-checked
    // here.
    return ceng::Lowercase( level ) + "_s" + ceng::CastToString( n );
}

void CStarManager::SetCollected( const std::string& level, int n )
{
    myStars[ GetAsString( level, n ) ] = true;
}

bool CStarManager::IsCollected( const std::string& level, int n ) const
{
    const auto found = myStars.find( GetAsString( level, n ) );
    // A key loaded from a file with value false counts as not collected, the same as a missing
    // key.
    return found != myStars.end() && found->second;
}

int CStarManager::GetStarCount() const
{
    // Only true entries are counted, so false entries read from a file add nothing.
    int count = 0;
    for( const auto& star : myStars )
        if( star.second )
            ++count;
    return count;
}

void CStarManager::Clear()
{
    myStars.clear();
}

size_t CStarManager::KeepOnly( const std::set<std::string>& keys )
{
    size_t forgotten = 0;
    // The iterator advances only past kept entries; removed ones take the iterator that erase
    // returns, which points to the next entry.
    for( auto star = myStars.begin(); star != myStars.end(); )
    {
        if( keys.count( star->first ) != 0 )
        {
            ++star;
            continue;
        }
        star = myStars.erase( star );
        ++forgotten;
    }
    return forgotten;
}

void CStarManager::Serialize( ceng::CXmlFileSys* filesys )
{
    // With no file or no current element, nothing is written and the map is not cleared.
    if( filesys == nullptr || filesys->GetCurrentNode() == nullptr )
        return;
    ceng::CXmlNode* node = filesys->GetCurrentNode();

    if( filesys->IsWriting() )
    {
        for( const auto& star : myStars )
        {
            SerializerHelper entry{ star.first, star.second };
            node->AddChild( ceng::XmlConvertFrom( entry, star_element ) );
        }
        return;
    }

    // Cleared first so that stars absent from the file do not survive a load.
    myStars.clear();
    for( int i = 0; i < node->GetChildCount(); ++i )
    {
        ceng::CXmlNode* child = node->GetChild( i );
        // Children with other names are skipped without a warning.
        if( child->GetName() != star_element )
            continue;
        SerializerHelper entry;
        ceng::XmlConvertTo( child, entry );
        myStars.insert( { entry.id, entry.value } ); // an id read before keeps its value
    }
}

} // namespace quillo
