/*
 * Checks KillSpriteSlowly, which holds a sprite's smart pointer for a delay so the sprite outlives
 * its owner until a CFakeThread::RunThreads pass at or after that delay on CFakeClock.
 * CWatchedSprite writes whether it is alive into a flag owned by the caller, so a test sees
 * exactly when the last reference goes. The last test adds a work meter and checks that the wait
 * is charged as animator work.
 */
#include <gtest/gtest.h>

#include "ceng/gameutils/killspriteslowly.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/tasks/fakethread.h"
#include "support/fake_clock.h"
#include "support/fake_work_meter.h"

namespace {

// A sprite that tells when it dies.
class CWatchedSprite : public ceng::CSprite
{
public:
    // The flag is a reference to the test's local, so the sprite must be gone before that local
    // is.
    explicit CWatchedSprite( bool& alive ) : myAlive( alive ) { myAlive = true; }
    ~CWatchedSprite() override { myAlive = false; }

private:
    bool& myAlive;
};

TEST( KillSpriteSlowly, TheSpriteLivesOnForTheGivenTimeAfterItsOwnerLetItGo )
{
    // Each case sets the clock to three offsets from the start and runs the threads. The sprite
    // dies on the first pass at or after the delay: with 100 ms it survives at 99 and dies at 100,
    // and with 0 it dies on the pass at offset 0.
    const struct
    {
        unsigned int delayMs;
        unsigned int passesAtMs[ 3 ];
        bool aliveAfter[ 3 ];
    } cases[] = {
        { 100, { 0, 99, 100 }, { true, true, false } },
        { 100, { 50, 150, 200 }, { true, false, false } },
        { 0, { 0, 1, 2 }, { false, false, false } },
    };
    for( const auto& c : cases )
    {
        testsupport::CFakeClock clock( 5000 );
        bool alive = false;
        {
            ceng::CSmartPtr<ceng::CSprite> owner( new CWatchedSprite( alive ) );
            ceng::KillSpriteSlowly( owner, c.delayMs );
        }
        ASSERT_TRUE( alive ) << c.delayMs << " ms: the owner let go, the delay holds it";
        for( int i = 0; i < 3; ++i )
        {
            clock.Set( 5000 + c.passesAtMs[ i ] );
            ceng::CFakeThread::RunThreads( 0 );
            EXPECT_EQ( alive, c.aliveAfter[ i ] ) << c.delayMs << " ms, pass at " << c.passesAtMs[ i ];
        }
    }
}

TEST( KillSpriteSlowly, ASpriteStillHeldElsewhereOutlivesTheDelay )
{
    testsupport::CFakeClock clock( 1000 );
    bool alive = false;
    ceng::CSmartPtr<ceng::CSprite> owner( new CWatchedSprite( alive ) );
    ceng::KillSpriteSlowly( owner, 10 );
    clock.Set( 2000 );
    ceng::CFakeThread::RunThreads( 0 );
    // Past the delay the wait has dropped its reference, but owner still holds one.
    EXPECT_TRUE( alive );
    owner = ceng::CSmartPtr<ceng::CSprite>();
    // Releasing the last reference destroys the sprite at once.
    EXPECT_FALSE( alive );
}

} // namespace

namespace {

// Started while content's work meter is open, the wait is the content's work: one animator,
// and none kept when the meter refuses it (the sprite goes with its owner).
TEST( KillSpriteSlowly, TheWaitIsItsContentsWorkAndNoneIsKeptWhereRefused )
{
    for( const bool refused : { false, true } )
    {
        testsupport::CFakeClock clock( 1000 );
        // The sprite's own unit first, then the wait's.
        testsupport::CFakeWorkMeter meter( refused ? 1 : 2 );
        bool alive = false;
        {
            ceng::CSmartPtr<ceng::CSprite> owner( new CWatchedSprite( alive ) );
            ceng::KillSpriteSlowly( owner, 100 );
        }
        // One animator unit is charged in both runs. When the wait is refused, nothing holds the
        // sprite past the block, so it has already died with its owner.
        EXPECT_EQ( meter.charged[ ceng::EWork::animator ], 1u ) << refused;
        EXPECT_EQ( alive, !refused ) << refused;
        clock.Set( 1200 );
        ceng::CFakeThread::RunThreads( 0 );
        // Either way, nothing is left alive once the delay has passed.
        EXPECT_FALSE( alive ) << refused;
    }
}

} // namespace
