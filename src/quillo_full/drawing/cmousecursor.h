#ifndef QUILLO_DRAWING_CMOUSECURSOR_H
#define QUILLO_DRAWING_CMOUSECURSOR_H

#include <cstddef>
#include <string>
#include <vector>

#include "ceng/designpatterns/singleton.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/inputdevice/imouseable.h"
#include "ceng/utils/math/color.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace quillo {

/// Most saved cursor states there may be when a level's script pushes one (MousePushCursor
/// refuses more, with one warning): screens and menus stack a few, and a level's repeating
/// scripts could otherwise push one every step without end.
constexpr size_t max_script_cursor_states = 100;

/// The game's one cursor: the current cursor type, a colour, an optional sprite that follows
/// the pointer, and a stack of saved states so that a screen, a menu or a script can switch
/// the cursor and later put back what was there before. It hears every pointer event as a
/// constant target of the engine's mouse. With the gameplay option "customCursorsInUse" off
/// the type never leaves 0. Positions are screen pixels. Engine thread only.
///
/// Types: 0 "cursor_normal_arrow", 1 "cursor_draw_icon", 2 "cursor_kickball_icon" (all three
/// the platform cursor), 3 "cursor_cantkickball_icon" (the sprite
/// "data/gfx/cursor_cantkickball.xml", offset (-5, -6)), 4 "cursor_hidden_cursor" (nothing).
class CMouseCursor : public ceng::CMouseableImpl, public ceng::CStaticSingleton<CMouseCursor>
{
public:
    /// A saved state: what PopCursorState puts back.
    struct MouseCursorState
    {
        int type;
        ceng::CColor<unsigned char> colour;
    };

    enum cursor_type
    {
        cursor_normal_arrow = 0,
        cursor_draw_icon = 1,
        cursor_kickball_icon = 2,
        cursor_cantkickball_icon = 3,
        cursor_hidden_cursor = 4
    };

    /// The type of a name above; 0 for any other text.
    static int fromString( const std::string& name );

    /// Unregisters from the mouse (through the mouse target's own destructor) and lets go of
    /// its sprites.
    ~CMouseCursor() override;

    /// Switches to a cursor type. Nothing when "customCursorsInUse" is off or the type is the
    /// current one. The old sprite is hidden; types 0 to 2 show the platform cursor, 3 the
    /// cannot-kick sprite (loaded once and kept), 4 nothing; another number shows nothing new
    /// but becomes the type.
    void SetCursor( int type );
    /// Saves the current type and colour, then switches to type.
    void PushCursorState( int type );
    /// Puts the last saved type and colour back; with nothing saved, the same as Clear().
    void PopCursorState();
    /// Forgets every saved state and switches to type 0 (the colour stays).
    void Clear();
    /// Stores the cursor colour, which the saved states keep.
    void SetCursorColor( const ceng::CColor<unsigned char>& colour );
    /// Shows the sprite of a sprite or image file as the cursor, its top-left at the pointer
    /// plus offset, unaffected by the camera's zoom.
    void SetCursorImage( const std::string& file, const ceng::CPoint<int>& offset );
    /// Changes the offset of the current cursor sprite from the pointer.
    void SetCursorImage2( const ceng::CPoint<int>& offset );

    /// The current type.
    int GetCursorType() const { return myType; }
    /// The cursor colour.
    ceng::CColor<unsigned char> GetCursorColor() const { return myColor; }
    /// The pointer position of the last move.
    ceng::CPoint<int> GetPosition() const { return ceng::CPoint<int>( myX, myY ); }
    /// The sprite shown as the cursor, or null.
    ceng::CSprite* GetCursorSprite() const { return myCursorSprite.Get(); }
    /// How many states are saved.
    int GetSavedStateCount() const { return static_cast<int>( myStates.size() ); }

    /// Stores a new pointer position and moves the cursor sprite with it.
    void MouseMove( int x, int y ) override;
    /// Plays the cursor sprite's "mouse_down" animation.
    void MouseButtonDown( unsigned int button ) override;
    /// Plays the cursor sprite's "mouse_up" animation.
    void MouseButtonUp( unsigned int button ) override;

private:
    friend class ceng::CStaticSingleton<CMouseCursor>;
    /// Type 0, white, no sprite, no saved state; registers with the engine's mouse.
    CMouseCursor();

    // Not zoomed by the camera, and placed at the pointer plus the offset.
    void PlaceCursorSprite();

    int myType;
    int myX;
    int myY;
    ceng::CSmartPtr<ceng::CSprite> myCursorSprite;
    ceng::CSmartPtr<ceng::CSprite> myCantKickSprite;
    ceng::CPoint<int> myImageOffset;
    ceng::CColor<unsigned char> myColor;
    /// Most recent last.
    std::vector<MouseCursorState> myStates;
};

} // namespace quillo

#endif
