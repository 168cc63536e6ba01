/*
 * Implements the rectangle frame: each update sets the sprite's clip rectangle, then lets an
 * optional wrapped frame decide completion and timing, and otherwise uses its own length. The
 * file-scope registerer adds CFrameRect to the frame factory under frame_rect at static
 * initialisation, so LoadFrame can build it from XML.
 */
#include "ceng/gfx/animation/framerect.h"

#include "ceng/designpatterns/singletonfactory.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

namespace {

const CPlugFactoryRegisterer<IFrame, CFrameRect> theRegisterer( IFrame::frame_rect );

} // namespace

CFrameRect::CFrameRect() : myRect( 0, 0, 0, 0 ), myFrameLength( 0 ) {}

CFrameRect::~CFrameRect() = default;

IFrame::frame_type CFrameRect::GetType() const
{
    return frame_rect;
}

bool CFrameRect::Update( CSprite* sprite, unsigned int elapsed )
{
    sprite->SetClipRect( myRect );
    if( myWrapped )
        return myWrapped->Update( sprite, elapsed );
    // The frame is finished once the time since the animation's last update reaches its length; a
    // length of 0 finishes on the first update.
    return elapsed >= myFrameLength;
}

unsigned int CFrameRect::GetNextUpdate() const
{
    return myWrapped ? myWrapped->GetNextUpdate() : GetFrameLength();
}

unsigned int CFrameRect::GetFrameLength() const
{
    return myWrapped ? myWrapped->GetFrameLength() : myFrameLength;
}

void CFrameRect::Serialize( CXmlFileSys* filesys )
{
    if( filesys == nullptr || filesys->GetCurrentNode() == nullptr )
        return;
    if( filesys->IsWriting() )
        WriteFrameType( filesys, *this );
    XmlBindChild( filesys, "Rect", myRect );
    XmlBindChild( filesys, "FrameLength", myFrameLength );
    if( filesys->IsWriting() )
    {
        if( myWrapped )
            filesys->GetCurrentNode()->AddChild( XmlConvertFrom( *myWrapped, "Wrapped" ) );
        return;
    }
    if( !filesys->HasChildNamed( "Wrapped" ) )
        return;
    // A Wrapped element that LoadFrame rejects leaves any wrapped frame that was already there in
    // place.
    if( IFrame* wrapped = LoadFrame( filesys->FindChildByName( "Wrapped" ) ) )
        myWrapped.reset( wrapped );
}

} // namespace ceng
