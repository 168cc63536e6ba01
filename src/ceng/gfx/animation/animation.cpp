/*
 * Plays and stores one animation. NextUpdateTime and Update read and move the caller's
 * CAnimationPlay but leave the frame list unchanged, so many sprites can share one animation.
 * Update runs the given frame and moves the index on once the frame reports it is finished or its
 * length has passed. Serialize reads the name, the loop flag and the "Frame" children, or hands
 * writing to Write.
 */
#include "ceng/gfx/animation/animation.h"

#include "ceng/gfx/animation/animatedsprite.h"
#include "ceng/gfx/animation/frame.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

CAnimation::CAnimation() : myLoop( true ) {}

CAnimation::~CAnimation() = default;

unsigned int CAnimation::NextUpdateTime( const CAnimationPlay& play ) const
{
    if( myFrames.empty() )
        return play.lastUpdate;
    return myFrames[ play.currentIndex ]->GetNextUpdate() + play.lastUpdate;
}

int CAnimation::Update( CSprite* sprite, CAnimationPlay& play, int frame, unsigned int now ) const
{
    if( myFrames.empty() )
        return frame;
    if( frame != play.currentIndex )
    {
        // Switching frames restarts the length count, so a frame's length is measured from the
        // update that first ran it.
        play.frameStart = now;
        play.currentIndex = frame;
    }

    // The frame gets the time since the last update, not the absolute clock.
    const bool finished = myFrames[ frame ]->Update( sprite, now - play.lastUpdate );
    // The frame stays while it is unfinished and within its length; for example, frameStart 100,
    // now 350 and length 300 give 250 < 300, so the same index comes back.
    if( !finished && now - play.frameStart < myFrames[ play.currentIndex ]->GetFrameLength() )
    {
        play.lastUpdate = now;
        return play.currentIndex;
    }

    // The frame advanced to is applied at the sprite's next update, not in this one.
    if( play.currentIndex + 1 < GetFrameCount() )
        ++play.currentIndex;
    else if( myLoop )
        play.currentIndex = 0;
    else if( CAnimatedSprite* animated = dynamic_cast<CAnimatedSprite*>( sprite ) )
        animated->Pause();
    // Both times are reset so the next frame's length and elapsed time count from this update.
    play.frameStart = now;
    play.lastUpdate = now;
    return play.currentIndex;
}

void CAnimation::Serialize( CXmlFileSys* filesys )
{
    if( filesys == nullptr || filesys->GetCurrentNode() == nullptr )
        return;
    if( filesys->IsWriting() )
    {
        Write( filesys );
        return;
    }
    XmlBindAttribute( filesys, "name", myName );
    XmlBindAttribute( filesys, "loop", myLoop );
    CXmlNode* element = filesys->GetCurrentNode();
    for( int i = 0; i < element->GetChildCount(); ++i )
    {
        CXmlNode* child = element->GetChild( i );
        if( child->GetName() != "Frame" )
            continue;
        // Null frames are left out, so GetFrameCount can be lower than the number of "Frame"
        // children.
        if( IFrame* frame = LoadFrame( child ) )
            myFrames.emplace_back( frame );
    }
    if( myFrames.empty() )
        CLog::GetSingletonPtr()->Write( "[WARNING] The animation %s has no frames; it shows nothing\n",
                                        QuotedText( myName ).c_str() );
}

void CAnimation::Write( CXmlFileSys* filesys ) const
{
    if( filesys == nullptr || filesys->GetCurrentNode() == nullptr || !filesys->IsWriting() )
        return;
    // Bound through copies: binding takes what it writes by reference.
    std::string name = myName;
    bool loop = myLoop;
    XmlBindAttribute( filesys, "name", name );
    XmlBindAttribute( filesys, "loop", loop );
    for( const std::unique_ptr<IFrame>& frame : myFrames )
        filesys->GetCurrentNode()->AddChild( XmlConvertFrom( *frame, "Frame" ) );
}

} // namespace ceng
