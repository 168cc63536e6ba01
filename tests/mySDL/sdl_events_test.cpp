/*
 * Tests for the process-wide SDL event queue. Records are pushed at the front or back with
 * mySDL_PushEventAt, polled with SDL_PollEvent, cleared, and reached through the numbered
 * operations of SyncDequeOfSDLEvent::Call. The fixture empties the queue around each test and
 * reads it back through op_size and a polling loop. The last test pushes from a second thread
 * while the main thread polls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "mySDL/sdl_events.h"

namespace {

SDL_Event Motion( int x, int y )
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    // The coordinates are cast to Uint16, so values outside 0..65535 wrap.
    event.motion.x = static_cast<Uint16>( x );
    event.motion.y = static_cast<Uint16>( y );
    return event;
}

SDL_Event Quit()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    return event;
}

// The queue is process-wide: every test starts from an empty one.
class SdlEvents : public ::testing::Test
{
protected:
    SdlEvents() { mySDL_ClearAllEvent(); }
    ~SdlEvents() override { mySDL_ClearAllEvent(); }

    // Reads the count through op_size, so no record is taken.
    static int Count() { return SyncDequeOfSDLEvent::GetInstance().Call( SyncDequeOfSDLEvent::op_size, nullptr ); }

    // The x of every motion record polled until the queue is empty; -1 for other records.
    static std::vector<int> Drain()
    {
        std::vector<int> xs;
        SDL_Event event;
        // SDL_PollEvent returns 1 while it takes a record and 0 once the queue is empty, which
        // ends the loop.
        while( SDL_PollEvent( &event ) == 1 )
            xs.push_back( event.type == SDL_MOUSEMOTION ? event.motion.x : -1 );
        return xs;
    }
};

TEST_F( SdlEvents, RecordFieldsSitAtTheirByteOffsets )
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = 1;
    event.key.keysym.scancode = 1;
    event.key.keysym.sym = 32;
    event.key.keysym.mod = 0x1000;
    event.key.keysym.unicode = 27;
    // In the key record the type sits at byte 0, the state at 2, the scancode at 4, the sym at 8,
    // the mod from 12 and the unicode at 16. Reading single bytes makes these checks hold only on
    // a little-endian machine.
    EXPECT_EQ( event.bytes[ 0 ], 2 );
    EXPECT_EQ( event.bytes[ 2 ], 1 );
    EXPECT_EQ( event.bytes[ 4 ], 1 );
    EXPECT_EQ( event.bytes[ 8 ], 32 );
    EXPECT_EQ( event.bytes[ 13 ], 0x10 ); // 0x1000 little-endian: 00 10 00 00
    EXPECT_EQ( event.bytes[ 16 ], 27 );

    event = {};
    event.user.type = SDL_USEREVENT;
    event.user.code = 1;
    event.user.data1 = 240 * 65536 + 160;
    event.user.data2 = -3;
    // In the user record the code sits at byte 4, data1 at 8 and data2 at 12. 240 * 65536 + 160
    // stores 160 at byte 8 and 240 at byte 10, and -3 is 0xFFFFFFFD, so byte 12 is 0xFD and byte
    // 15 is 0xFF.
    EXPECT_EQ( event.bytes[ 4 ], 1 );
    EXPECT_EQ( event.bytes[ 8 ], 160 );
    EXPECT_EQ( event.bytes[ 10 ], 240 );
    EXPECT_EQ( event.bytes[ 12 ], 0xFD );
    EXPECT_EQ( event.bytes[ 15 ], 0xFF );
}

TEST_F( SdlEvents, PushesGoToTheFrontOrTheBackOnly )
{
    mySDL_PushEventAt( Motion( 1, 0 ), 1 );
    mySDL_PushEventAt( Motion( 2, 0 ), 1 );
    mySDL_PushEventAt( Motion( 3, 0 ), 0 );
    mySDL_PushEventAt( Motion( 4, 0 ), 2 );  // neither end: ignored
    mySDL_PushEventAt( Motion( 5, 0 ), -1 );
    EXPECT_EQ( Count(), 3 );
    // Position 1 appends and position 0 prepends, so 1 and 2 at the back, then 3 at the front,
    // give 3, 1, 2.
    EXPECT_EQ( Drain(), ( std::vector<int>{ 3, 1, 2 } ) );
}

TEST_F( SdlEvents, QuitPushedAtTheFrontIsPolledFirst )
{
    mySDL_PushEventAt( Motion( 10, 0 ), 1 );
    mySDL_PushEventAt( Motion( 11, 0 ), 1 );
    mySDL_PushEventAt( Quit(), 0 );
    EXPECT_EQ( Drain(), ( std::vector<int>{ -1, 10, 11 } ) );
}

TEST_F( SdlEvents, PollingAnEmptyQueueLeavesTheRecordAlone )
{
    SDL_Event event = Motion( 77, 88 );
    EXPECT_EQ( SDL_PollEvent( &event ), 0 );
    EXPECT_EQ( event.type, SDL_MOUSEMOTION );
    EXPECT_EQ( event.motion.x, 77 );
    EXPECT_EQ( event.motion.y, 88 );
}

TEST_F( SdlEvents, ClearingBetweenPollsDropsTheRest )
{
    for( int x = 0; x < 4; ++x )
        mySDL_PushEventAt( Motion( x, 0 ), 1 );
    SDL_Event event;
    ASSERT_EQ( SDL_PollEvent( &event ), 1 );
    mySDL_ClearAllEvent();
    EXPECT_EQ( SDL_PollEvent( &event ), 0 );
    // The record still holds x 0 from the one poll that took a record before the clear.
    EXPECT_EQ( event.motion.x, 0 );
}

// Dropping the queue at a level's restart must not lose whether the player still holds the
// button: a release among the dropped records ends the hold, a press among them starts one.
TEST_F( SdlEvents, ClearingTellsWhetherAButtonIsHeldOnceTheDroppedRecordsAreCounted )
{
    const auto button = []( Uint8 type, int number ) {
        SDL_Event event = {};
        event.type = type;
        event.button.button = static_cast<Uint8>( number );
        return event;
    };
    const SDL_Event down1 = button( SDL_MOUSEBUTTONDOWN, 1 );
    const SDL_Event up1 = button( SDL_MOUSEBUTTONUP, 1 );
    const SDL_Event down3 = button( SDL_MOUSEBUTTONDOWN, 3 );
    struct
    {
        std::vector<SDL_Event> queued;
        bool heldBefore;
        bool heldAfter;
        const char* why;
    } cases[] = {
        { {}, true, true, "nothing queued: held stays held" },
        { { Motion( 3, 4 ) }, false, false, "a move changes nothing" },
        { { up1 }, true, false, "the release of the held button" },
        { { down1, Motion( 1, 1 ) }, false, true, "a press then a move" },
        { { down1, up1 }, false, false, "a whole tap: the last record decides" },
        { { up1, down1 }, true, true, "let go and pressed again" },
        { { down3 }, false, false, "another button's press" },
    };
    for( const auto& c : cases )
    {
        for( const SDL_Event& event : c.queued )
            mySDL_PushEventAt( event, 1 );
        // Starts from heldBefore, and each press or release of button 1 among the dropped records
        // sets the result, so the last one wins. Motions and other buttons' records leave it
        // unchanged, and the queue is emptied either way.
        EXPECT_EQ( mySDL_ClearAllEventButtonHeld( 1, c.heldBefore ), c.heldAfter ) << c.why;
        EXPECT_EQ( Count(), 0 ) << c.why << ": every record is dropped";
    }
}

TEST_F( SdlEvents, NumberedOperations )
{
    SyncDequeOfSDLEvent& queue = SyncDequeOfSDLEvent::GetInstance();
    SDL_Event event = Motion( 5, 6 );
    // Call returns 1 or 0 for op_empty, the count for op_size, and 1 when op_front copied a
    // record. Unknown numbers and a null record do nothing and return 0.
    EXPECT_EQ( queue.Call( SyncDequeOfSDLEvent::op_empty, nullptr ), 1 );
    EXPECT_EQ( queue.Call( SyncDequeOfSDLEvent::op_front, &event ), 0 ); // nothing to copy
    EXPECT_EQ( event.motion.x, 5 );
    queue.Call( SyncDequeOfSDLEvent::op_pop_front, nullptr );           // harmless when empty
    queue.Call( SyncDequeOfSDLEvent::op_push_back, &event );
    event = Motion( 7, 8 );
    queue.Call( SyncDequeOfSDLEvent::op_push_front, &event );
    queue.Call( SyncDequeOfSDLEvent::op_push_back, nullptr );           // no record: nothing
    EXPECT_EQ( queue.Call( SyncDequeOfSDLEvent::op_size, nullptr ), 2 );
    EXPECT_EQ( queue.Call( SyncDequeOfSDLEvent::op_empty, nullptr ), 0 );
    EXPECT_EQ( queue.Call( 7, &event ), 0 );                            // unknown: nothing
    EXPECT_EQ( queue.Call( -1, &event ), 0 );
    SDL_Event front = {};
    EXPECT_EQ( queue.Call( SyncDequeOfSDLEvent::op_front, &front ), 1 );
    EXPECT_EQ( front.motion.x, 7 );
    EXPECT_EQ( queue.Call( SyncDequeOfSDLEvent::op_size, nullptr ), 2 ); // a copy, not a take
    queue.Call( SyncDequeOfSDLEvent::op_pop_front, nullptr );
    // After the pop, only the record pushed first, with x 5, is left.
    EXPECT_EQ( Drain(), std::vector<int>{ 5 } );
    queue.Call( SyncDequeOfSDLEvent::op_push_back, &event );
    queue.Call( SyncDequeOfSDLEvent::op_clear, nullptr );
    EXPECT_EQ( queue.Call( SyncDequeOfSDLEvent::op_empty, nullptr ), 1 );
}

TEST_F( SdlEvents, RecordsPushedFromAnotherThreadArriveWholeAndInOrder )
{
    // x runs modulo 60000 and xrel modulo 30000, so each fits Uint16 and Sint16 without wrapping.
    // A torn or reordered record would then fail to match the received count.
    const int count = 20000;
    std::thread producer( [] {
        for( int x = 0; x < count; ++x )
        {
            SDL_Event event = Motion( x % 60000, 0 );
            event.motion.xrel = static_cast<Sint16>( x % 30000 );
            mySDL_PushEventAt( event, 1 );
        }
    } );
    int received = 0;
    bool intact = true;
    while( received < count )
    {
        SDL_Event event;
        // An empty poll means the producer is behind; it is retried, not counted.
        if( SDL_PollEvent( &event ) == 0 )
            continue;
        intact = intact && event.motion.x == received % 60000 && event.motion.xrel == received % 30000;
        ++received;
    }
    // Joining first ensures every push has finished, so the queue must be empty after all 20000
    // records are taken.
    producer.join();
    EXPECT_TRUE( intact );
    EXPECT_EQ( Count(), 0 );
}

} // namespace
