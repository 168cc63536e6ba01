#include "ceng/gameutils/killspriteslowly.h"

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/tasks/fakethread.h"
#include "ceng/utils/work/workmeter.h"

namespace ceng {

namespace {

class CKillSpriteSlowlyThread : public CFakeThread
{
public:
    CKillSpriteSlowlyThread( const CSmartPtr<CSprite>& sprite, unsigned int ms ) : mySprite( sprite ), myDelayMs( ms ) {}

    void Run() override
    {
        if( GetTime() >= myDelayMs )
            Stop();
    }

private:
    CSmartPtr<CSprite> mySprite;
    unsigned int myDelayMs;
};

} // namespace

void KillSpriteSlowly( const CSmartPtr<CSprite>& sprite, unsigned int ms )
{
    // Content's meter may refuse the wait: the sprite then goes with its owner's reference.
    if( !WorkAllows( EWork::animator ) )
        return;
    CKillSpriteSlowlyThread* thread = new CKillSpriteSlowlyThread( sprite, ms );
    thread->SetFrequency( ms );
    thread->Start();
}

} // namespace ceng
