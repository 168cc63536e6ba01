#include "quillo_full/utils/levelxml.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"

namespace quillo {

namespace {

float ParseLevelFloat( const std::string& text )
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof( begin, &end );
    return end == begin ? std::numeric_limits<float>::quiet_NaN() : value;
}

} // namespace

std::vector<ceng::CXmlNode*> ChildrenNamed( const ceng::CXmlNode* node, const std::string& name )
{
    std::vector<ceng::CXmlNode*> children;
    for( int i = 0; node && i < node->GetChildCount(); ++i )
        if( node->GetChild( i )->GetName() == name )
            children.push_back( node->GetChild( i ) );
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

void WarnLevel( const std::string& source, const std::string& what )
{
    const std::string level = source.empty() ? "Level" : "Level \"" + source + "\"";
    ceng::CLog::GetSingletonPtr()->Write( "%s %s: %s.\n", ceng::warning_prefix, level.c_str(), what.c_str() );
}

} // namespace quillo
