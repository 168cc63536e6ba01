#include "ceng/gfx/animation/animation.h"

#include "ceng/gfx/animation/animatedsprite.h"
#include "ceng/gfx/animation/frame.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

CAnimation::CAnimation() : mySteps( std::make_shared<CSteps>() ), myCurrentIndex( 0 ), myFrameStart( 0 ), myLastUpdate( 0 ) {}

CAnimation::CAnimation( const CAnimation& other )
    : mySteps( other.mySteps ), myCurrentIndex( 0 ), myFrameStart( 0 ), myLastUpdate( 0 )
{
}

CAnimation::~CAnimation() = default;

std::string CAnimation::GetName() const
{
    return mySteps->name;
}

int CAnimation::GetFrameCount() const
{
    return static_cast<int>( mySteps->frames.size() );
}

unsigned int CAnimation::NextUpdateTime() const
{
    if( mySteps->frames.empty() )
        return myLastUpdate;
    return mySteps->frames[ myCurrentIndex ]->GetNextUpdate() + myLastUpdate;
}

int CAnimation::Update( CSprite* sprite, int frame, unsigned int now )
{
    const std::vector<std::shared_ptr<IFrame> >& frames = mySteps->frames;
    if( frames.empty() )
        return frame;
    if( frame != myCurrentIndex )
    {
        myFrameStart = now;
        myCurrentIndex = frame;
    }

    const bool finished = frames[ frame ]->Update( sprite, now - myLastUpdate );
    if( !finished && now - myFrameStart < frames[ myCurrentIndex ]->GetFrameLength() )
    {
        myLastUpdate = now;
        return myCurrentIndex;
    }

    // The frame advanced to is applied at the sprite's next update, not in this one.
    if( myCurrentIndex + 1 < GetFrameCount() )
        ++myCurrentIndex;
    else if( mySteps->loop )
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
    if( filesys->IsReading() && mySteps.use_count() > 1 )
        mySteps = std::make_shared<CSteps>( *mySteps );
    CSteps& steps = *mySteps;
    XmlBindAttribute( filesys, "name", steps.name );
    XmlBindAttribute( filesys, "loop", steps.loop );
    CXmlNode* element = filesys->GetCurrentNode();
    if( filesys->IsWriting() )
    {
        for( const std::shared_ptr<IFrame>& frame : steps.frames )
            element->AddChild( XmlConvertFrom( *frame, "Frame" ) );
        return;
    }

    for( int i = 0; i < element->GetChildCount(); ++i )
    {
        CXmlNode* child = element->GetChild( i );
        if( child->GetName() != "Frame" )
            continue;
        if( IFrame* frame = LoadFrame( child ) )
            steps.frames.emplace_back( frame );
    }
    if( steps.frames.empty() )
        CLog::GetSingletonPtr()->Write( "[WARNING] The animation %s has no frames; it shows nothing\n",
                                        QuotedText( steps.name ).c_str() );
}

} // namespace ceng
