#include "ceng/gfx/animation/animation.h"

#include "ceng/gfx/animation/animatedsprite.h"
#include "ceng/gfx/animation/frame.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

CAnimation::CAnimation() : myCurrentIndex( 0 ), myFrameStart( 0 ), myLastUpdate( 0 ), myLoop( true ) {}

CAnimation::~CAnimation() = default;

std::string CAnimation::GetName() const
{
    return myName;
}

int CAnimation::GetFrameCount() const
{
    return static_cast<int>( myFrames.size() );
}

unsigned int CAnimation::NextUpdateTime() const
{
    if( myFrames.empty() )
        return myLastUpdate;
    return myFrames[ myCurrentIndex ]->GetNextUpdate() + myLastUpdate;
}

int CAnimation::Update( CSprite* sprite, int frame, unsigned int now )
{
    if( myFrames.empty() )
        return frame;
    if( frame != myCurrentIndex )
    {
        myFrameStart = now;
        myCurrentIndex = frame;
    }

    const bool finished = myFrames[ frame ]->Update( sprite, now - myLastUpdate );
    if( !finished && now - myFrameStart < myFrames[ myCurrentIndex ]->GetFrameLength() )
    {
        myLastUpdate = now;
        return myCurrentIndex;
    }

    // The frame advanced to is applied at the sprite's next update, not in this one.
    if( myCurrentIndex + 1 < GetFrameCount() )
        ++myCurrentIndex;
    else if( myLoop )
        myCurrentIndex = 0;
    else if( CAnimatedSprite* animated = dynamic_cast<CAnimatedSprite*>( sprite ) )
        animated->Pause();
    myFrameStart = now;
    myLastUpdate = now;
    return myCurrentIndex;
}

void CAnimation::Serialize( CXmlFileSys* filesys )
{
    if( filesys == nullptr || filesys->GetCurrentNode() == nullptr )
        return;
    XmlBindAttribute( filesys, "name", myName );
    XmlBindAttribute( filesys, "loop", myLoop );
    CXmlNode* element = filesys->GetCurrentNode();
    if( filesys->IsWriting() )
    {
        for( const std::unique_ptr<IFrame>& frame : myFrames )
            element->AddChild( XmlConvertFrom( *frame, "Frame" ) );
        return;
    }

    for( int i = 0; i < element->GetChildCount(); ++i )
    {
        CXmlNode* child = element->GetChild( i );
        if( child->GetName() != "Frame" )
            continue;
        if( IFrame* frame = LoadFrame( child ) )
            myFrames.emplace_back( frame );
    }
    if( myFrames.empty() )
        CLog::GetSingletonPtr()->Write( "[WARNING] The animation \"%s\" has no frames; it shows nothing\n",
                                        myName.c_str() );
}

} // namespace ceng
