/*
 * Keeps the game's one cursor. SetCursor hides the platform cursor or the current sprite, then
 * shows what the new type calls for. PushCursorState and PopCursorState save and restore the type
 * and colour around it, and the mouse callbacks move and animate whatever sprite is current. The
 * constructor registers with the engine's mouse, so pointer positions reach myX and myY from then
 * on. The cannot-kick sprite is loaded on first use and kept in myCantKickSprite, so later
 * switches reuse it.
 */
#include "quillo_full/drawing/cmousecursor.h"

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/inputdevice/mouse.h"
#include "quillo_full/options/cglobaloptions.h"

namespace quillo {

namespace {

const char* const type_names[] = { "cursor_normal_arrow", "cursor_draw_icon", "cursor_kickball_icon",
                                   "cursor_cantkickball_icon", "cursor_hidden_cursor" };

const char* const cant_kick_sprite_file = "data/gfx/cursor_cantkickball.xml";
const ceng::CPoint<int> cant_kick_offset( -5, -6 );

bool CustomCursorsInUse()
{
    return ceng::CSingleton<CGlobalOptions>::GetSingletonPtr()->gameplay->customCursorsInUse;
}

} // namespace

int CMouseCursor::fromString( const std::string& name )
{
    // The scan relies on type_names being in the enum's order, with each index equal to its value.
    for( int type = cursor_normal_arrow; type <= cursor_hidden_cursor; ++type )
        if( name == type_names[ type ] )
            return type;
    return cursor_normal_arrow;
}

CMouseCursor::CMouseCursor() :
    myType( cursor_normal_arrow ),
    myX( 0 ),
    myY( 0 ),
    myImageOffset( 0, 0 ),
    myColor( 255, 255, 255, 255 )
{
    ceng::CMouse::GetSingletonPtr()->AddConstantMouseable( this );
}

CMouseCursor::~CMouseCursor() = default;

void CMouseCursor::SetCursor( int type )
{
    // With custom cursors off the type never changes, so a push and pop only save and restore the
    // colour.
    if( !CustomCursorsInUse() || type == myType )
        return;
    ceng::CMouse* mouse = ceng::CMouse::GetSingletonPtr();
    // The platform cursor is hidden only when leaving type 0. Types 1 and 2 also use it, and the
    // switch below shows it again for types 0 to 2.
    if( myType == cursor_normal_arrow )
        mouse->MouseCursorHide();
    if( myCursorSprite.Get() != nullptr )
        myCursorSprite->SetVisibility( false );

    switch( type )
    {
    case cursor_normal_arrow:
    case cursor_draw_icon:
    case cursor_kickball_icon:
        mouse->MouseCursorShow();
        myCursorSprite = nullptr;
        break;
    case cursor_cantkickball_icon:
        if( myCantKickSprite.Get() == nullptr )
        {
            // SetCursorImage sets the offset and places the new sprite at the pointer. Keeping the
            // same pointer lets later switches to this type skip the load.
            SetCursorImage( cant_kick_sprite_file, cant_kick_offset );
            myCantKickSprite = myCursorSprite;
        }
        else
        {
            // The kept sprite stood still while another cursor showed: it comes back at the
            // pointer, not where it was last shown.
            myCursorSprite = myCantKickSprite;
            myImageOffset = cant_kick_offset;
            PlaceCursorSprite();
        }
        break;
    case cursor_hidden_cursor:
        myCursorSprite = nullptr;
        break;
    default:
        break;
    }

    if( myCursorSprite.Get() != nullptr )
        myCursorSprite->SetVisibility( true );
    myType = type;
}

void CMouseCursor::PushCursorState( int type )
{
    myStates.push_back( MouseCursorState{ myType, myColor } );
    SetCursor( type );
}

void CMouseCursor::PopCursorState()
{
    if( myStates.empty() )
    {
        Clear();
        return;
    }
    // Copied before pop_back so the state outlives its removal from the vector.
    const MouseCursorState state = myStates.back();
    myStates.pop_back();
    SetCursor( state.type );
    SetCursorColor( state.colour );
}

void CMouseCursor::Clear()
{
    myStates.clear();
    SetCursor( cursor_normal_arrow );
}

void CMouseCursor::SetCursorColor( const ceng::CColor<unsigned char>& colour )
{
    myColor = colour;
}

void CMouseCursor::SetCursorImage( const std::string& file, const ceng::CPoint<int>& offset )
{
    myImageOffset = offset;
    myCursorSprite = ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( file );
    PlaceCursorSprite();
}

void CMouseCursor::SetCursorImage2( const ceng::CPoint<int>& offset )
{
    myImageOffset = offset;
    PlaceCursorSprite();
}

void CMouseCursor::PlaceCursorSprite()
{
    if( myCursorSprite.Get() == nullptr )
        return;
    // Switched off on every placement, so a sprite given through SetCursorImage stays screen-sized
    // whatever the camera's zoom.
    myCursorSprite->SetZoomability( false );
    myCursorSprite->MoveTo( myX + myImageOffset.x, myY + myImageOffset.y );
}

void CMouseCursor::MouseMove( int x, int y )
{
    if( x == myX && y == myY )
        return;
    myX = x;
    myY = y;
    if( myCursorSprite.Get() != nullptr )
        myCursorSprite->MoveTo( myX + myImageOffset.x, myY + myImageOffset.y );
}

// The button number is ignored, so every button plays the same animation.
void CMouseCursor::MouseButtonDown( unsigned int /*button*/ )
{
    if( myCursorSprite.Get() != nullptr )
        myCursorSprite->PlayAnimation( "mouse_down" );
}

void CMouseCursor::MouseButtonUp( unsigned int /*button*/ )
{
    if( myCursorSprite.Get() != nullptr )
        myCursorSprite->PlayAnimation( "mouse_up" );
}

} // namespace quillo
