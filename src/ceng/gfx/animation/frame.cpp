#include "ceng/gfx/animation/frame.h"

#include "ceng/designpatterns/nestinglevel.h"
#include "ceng/designpatterns/singletonfactory.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

namespace {

// A frame may wrap a frame, which may wrap another: the chain is read, drawn and freed by
// recursion, so a file may not make it deeper than this.
const int max_wrapped_frames = 32;

int theFrameDepth = 0;

} // namespace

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
    const CNestingLevel level( theFrameDepth );
    if( level.Depth() > max_wrapped_frames )
    {
        CLog::GetSingletonPtr()->Write( "[ERROR] Frame not read: frames wrapped more than %d deep\n",
                                        max_wrapped_frames );
        return nullptr;
    }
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
