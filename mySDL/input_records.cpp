/*
 * Builds fixed SDL_Event records for the shell and the input script. Each builder starts from
 * Blank, which zeroes all 20 bytes and sets the type, then fills only the member that the type
 * selects. The push helpers copy a key press or a shake to the back of the process-wide queue
 * (where 1), down before up.
 */
#include "mySDL/input_records.h"

namespace platform {

namespace {

SDL_Event Blank( Uint8 type )
{
    SDL_Event event;
    // Every byte of the union is zeroed, so fields this builder does not set, and padding, are 0
    // rather than indeterminate.
    for( Uint8& byte : event.bytes )
        byte = 0;
    event.type = type;
    return event;
}

} // namespace

SDL_Event MotionRecord( int x, int y )
{
    SDL_Event event = Blank( SDL_MOUSEMOTION );
    // The casts keep only the low 16 bits, so x = 70000 is stored as 4464.
    event.motion.x = static_cast<Uint16>( x );
    event.motion.y = static_cast<Uint16>( y );
    // Integer division truncates toward zero: x = 250 gives xrel 2, and x = -150 gives -1.
    event.motion.xrel = static_cast<Sint16>( x / 100 );
    event.motion.yrel = static_cast<Sint16>( y / 100 );
    return event;
}

SDL_Event ButtonRecord( bool down, int button, int x )
{
    SDL_Event event = Blank( down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP );
    event.button.button = static_cast<Uint8>( button );
    event.button.x = static_cast<Uint16>( x );
    event.button.y = static_cast<Uint16>( x );
    return event;
}

SDL_Event UserRecord( int code, int data1, int data2 )
{
    SDL_Event event = Blank( SDL_USEREVENT );
    event.user.code = code;
    event.user.data1 = data1;
    event.user.data2 = data2;
    return event;
}

SDL_Event KeyRecord( bool down, int key, int scancode, unsigned int modifiers, int character )
{
    SDL_Event event = Blank( down ? SDL_KEYDOWN : SDL_KEYUP );
    // state follows down: 1 for the down record, 0 for the up record.
    event.key.state = down ? 1 : 0;
    event.key.keysym.scancode = static_cast<Uint8>( scancode );
    event.key.keysym.sym = static_cast<Uint32>( key );
    event.key.keysym.mod = modifiers;
    event.key.keysym.unicode = static_cast<Uint16>( character );
    return event;
}

SDL_Event QuitRecord()
{
    return Blank( SDL_QUIT );
}

int ZoomCentre( int x, int y )
{
    // Each coordinate is cut to 16 bits before packing, so (100, 200) packs as 100 << 16 | 200 =
    // 6553800.
    const Uint32 packed = static_cast<Uint32>( static_cast<Uint16>( x ) ) << 16 | static_cast<Uint16>( y );
    return static_cast<Sint32>( packed );
}

std::vector<SDL_Event> KeyPressRecords( int key )
{
    // Only keys 1 to 127 carry a character, and only on the down record; the up record always has
    // 0.
    const int character = key >= 1 && key <= 127 ? key : 0;
    return { KeyRecord( true, key, 0, 0, character ), KeyRecord( false, key, 0, 0, 0 ) };
}

void PushKeyPress( int key )
{
    // Both records go to the back in down, up order, behind anything already queued.
    for( const SDL_Event& event : KeyPressRecords( key ) )
        mySDL_PushEventAt( event, 1 );
}

std::vector<SDL_Event> ShakeRecords()
{
    return { KeyRecord( true, 32, 1, 0x1000, 27 ), KeyRecord( false, 32, 0, 0x1000, 0 ) };
}

void PushShake()
{
    for( const SDL_Event& event : ShakeRecords() )
        mySDL_PushEventAt( event, 1 );
}

} // namespace platform
