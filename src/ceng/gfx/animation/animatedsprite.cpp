#include "ceng/gfx/animation/animatedsprite.h"

#include <limits>

#include "ceng/designpatterns/singletonfactory.h"
#include "ceng/gfx/animation/animation.h"
#include "ceng/gfx/animation/animationset.h"
#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"

namespace ceng {

namespace {

const CPlugFactoryRegisterer<CSprite, CAnimatedSprite> theRegisterer( CSprite::sprite_animated );

const unsigned int default_minimum_update_ms = 250;

CAnimationUpdator* Updator()
{
    return CAnimationUpdator::GetSingletonPtr();
}

// elapsed x multiplier in whole ms: truncated, negative (or not a number) gives 0 and a
// product beyond the unsigned range gives its largest value.
unsigned int ScaleElapsed( unsigned int elapsed, float multiplier )
{
    const float product = static_cast<float>( elapsed ) * multiplier;
    if( !( product > 0.0f ) )
        return 0;
    if( product >= 4294967296.0f )
        return std::numeric_limits<unsigned int>::max();
    return static_cast<unsigned int>( product );
}

} // namespace

CAnimatedSprite::CAnimatedSprite() :
    myCurrentAnimation( nullptr ),
    myCurrentFrame( 0 ),
    myClock( 0 ),
    myClockMark( 0 ),
    myMinimumUpdateTime( default_minimum_update_ms ),
    myPlaying( false ),
    myTimeMultiply( 1.0f ),
    myWorkMeter( OpenWorkMeter() )
{}

CAnimatedSprite::CAnimatedSprite( const CAnimatedSprite& other ) :
    CSprite( other ),
    myAnimations( other.myAnimations ),
    myCurrentAnimation( other.myCurrentAnimation ),
    myCurrentFrame( other.myCurrentFrame ),
    myClock( 0 ),
    myClockMark( 0 ),
    myMinimumUpdateTime( other.myMinimumUpdateTime ),
    myPlaying( other.myPlaying ),
    myTimeMultiply( other.myTimeMultiply ),
    myReadAnimation( other.myReadAnimation ),
    myWorkMeter( OpenWorkMeter() )
{
}

CSprite* CAnimatedSprite::Copy( const ISpriteCopier& parts ) const
{
    std::unique_ptr<CAnimatedSprite> copy( new CAnimatedSprite( *this ) );
    if( !copy->HasImagesOf( *this ) )
        return nullptr;
    if( copy->IsAllowed() && !myReadAnimation.empty() && parts.StartsCopies() )
        copy->StartAsRead( myReadAnimation );
    return copy.release();
}

CAnimatedSprite::~CAnimatedSprite()
{
    Updator()->RemoveSprite( this );
}

int CAnimatedSprite::GetType() const
{
    return sprite_animated;
}

void CAnimatedSprite::PlayAnimation( const std::string& name )
{
    Play( name );
}

void CAnimatedSprite::SetVisibility( bool visible )
{
    // Started before it shows, so that it shows its first frame, not the whole sheet.
    if( visible && IsHeld() )
        Play2( std::string( myHeldAnimation ) );
    CSprite::SetVisibility( visible );
}

void CAnimatedSprite::Play()
{
    myHeldAnimation.clear();
    // A new animation its content's meter refuses is not played: the sprite stands still.
    myPlaying = Updator()->AddSprite( this );
}

void CAnimatedSprite::Pause()
{
    myPlaying = false;
    Updator()->RemoveSprite( this );
}

bool CAnimatedSprite::SelectAnimation( const std::string& name )
{
    const CAnimation* found = myAnimations != nullptr ? myAnimations->Find( name ) : nullptr;
    if( found == nullptr )
        return false;
    if( found != myCurrentAnimation )
        myPlay = CAnimationPlay();
    myCurrentAnimation = found;
    return true;
}

void CAnimatedSprite::Play( const std::string& name )
{
    if( myCurrentAnimation != nullptr && myCurrentAnimation->GetName() == name && myPlaying )
    {
        Play();
        return;
    }
    SelectAnimation( name );
    myCurrentFrame = 0;
    // The next SetTime starts the clock again at the updater's time.
    myClock = 0;
    Play();
}

void CAnimatedSprite::Play2( const std::string& name )
{
    const bool running = myCurrentAnimation != nullptr && myCurrentAnimation->GetName() == name && myPlaying;
    if( !running )
        SelectAnimation( name );
    Start( !running );
}

void CAnimatedSprite::StartAsRead( const std::string& name )
{
    // Stopped first, so that it starts from the first frame whatever its original was doing.
    myPlaying = false;
    if( CSpriteHoldScope::IsOpen() )
        myHeldAnimation = name;
    else
        Play2( name );
}

void CAnimatedSprite::Start( bool fromItsStart )
{
    if( fromItsStart )
    {
        myCurrentFrame = 0;
        // The clock stands where the first frame is due, so it is shown by the update below.
        myClock = GetNextUpdate();
    }
    Play();
    Update();
}

void CAnimatedSprite::SetTime( const unsigned int& now )
{
    if( myClock == 0 )
    {
        myClock = now;
        myClockMark = now;
        return;
    }
    // Counted from the mark, not from the clock: with the multiplier 1 the clock then equals
    // now after every call, whatever Play2 left in it.
    myClock = myClockMark + ScaleElapsed( now - myClockMark, myTimeMultiply );
    myClockMark = myClock;
}

void CAnimatedSprite::Update()
{
    if( myCurrentAnimation == nullptr || !myPlaying )
        return;
    const CWorkScope charged( myWorkMeter );
    myCurrentFrame = myCurrentAnimation->Update( this, myPlay, myCurrentFrame, myClock );
}

unsigned int CAnimatedSprite::GetNextUpdate() const
{
    // An animation without frames has no frame to wait for: it is polled like no animation.
    if( myCurrentAnimation != nullptr && myCurrentAnimation->GetFrameCount() > 0 )
        return myCurrentAnimation->NextUpdateTime( myPlay );
    return myMinimumUpdateTime + myClockMark;
}

bool CAnimatedSprite::IsPlaying() const
{
    return myPlaying;
}

bool CAnimatedSprite::IsHeld() const
{
    return !myHeldAnimation.empty();
}

std::string CAnimatedSprite::GetCurrentAnimationName() const
{
    return myCurrentAnimation != nullptr ? myCurrentAnimation->GetName() : std::string();
}

int CAnimatedSprite::GetCurrentFrame() const
{
    return myCurrentFrame;
}

unsigned int CAnimatedSprite::GetTime() const
{
    return myClock;
}

void CAnimatedSprite::Serialize( CXmlFileSys* filesys )
{
    CSprite::Serialize( filesys );
    if( filesys == nullptr || filesys->GetCurrentNode() == nullptr )
        return;

    // Read into a name of its own: the animation is looked up once all animations are read. A
    // held sprite writes the animation it waits to start.
    std::string current = !filesys->IsWriting() ? std::string() : IsHeld() ? myHeldAnimation : GetCurrentAnimationName();
    XmlBindChild( filesys, "CurrentAnimation", current );
    XmlBindChild( filesys, "CurrentFrame", myCurrentFrame );
    XmlBindChild( filesys, "MiniumUpdateTime", myMinimumUpdateTime );
    XmlBindChild( filesys, "Play", myPlaying );
    XmlBindChild( filesys, "TimeMultiply", myTimeMultiply );

    CXmlNode* element = filesys->GetCurrentNode();
    if( filesys->IsWriting() )
    {
        for( int i = 0; myAnimations != nullptr && i < myAnimations->GetCount(); ++i )
        {
            CXmlNode* written = new CXmlNode;
            written->SetName( "Animation" );
            element->AddChild( written );
            CXmlFileSys animation( written, CXmlFileSys::writing );
            myAnimations->Get( i ).Write( &animation );
        }
        return;
    }

    std::shared_ptr<const CAnimationSet> read = CAnimationSet::Read( element, myAnimations );
    myCurrentAnimation = nullptr;
    myPlay = CAnimationPlay();
    if( read == nullptr )
    {
        // Past the bound on what content's sprite files make: the sprite is not to be made.
        RefuseMaking();
        return;
    }
    myAnimations = std::move( read );
    myReadAnimation = current;
    if( !myReadAnimation.empty() )
        StartAsRead( myReadAnimation );
}

} // namespace ceng
