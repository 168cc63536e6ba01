#include "ceng/gfx/animation/frame.h"

#include "ceng/designpatterns/singletonfactory.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

IFrame::frame_type IFrame::fromString( const std::string& name )
{
    return name == "frame_sound" ? frame_sound : frame_rect;
}

std::string IFrame::asString( int type )
{
    switch( type )
    {
    case frame_rect:
        return "frame_rect";
    case frame_sound:
        return "frame_sound";
    }
    return std::string();
}

IFrame* LoadFrame( CXmlNode* element )
{
    if( element == nullptr || !element->HasAttribute( "type" ) )
        return nullptr;
    const std::string name = CAnyContainerCast<std::string>( element->GetAttributeValue( "type" ) );
    IFrame* frame = CSingletonFactory<IFrame::frame_type, IFrame>::GetSingletonPtr()->GetObject( IFrame::fromString( name ) );
    if( frame != nullptr )
        XmlConvertTo( element, *frame );
    return frame;
}

void WriteFrameType( CXmlFileSys* filesys, const IFrame& frame )
{
    std::string type = IFrame::asString( frame.GetType() );
    XmlBindAttribute( filesys, "type", type );
}

} // namespace ceng
