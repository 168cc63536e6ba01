#ifndef QUILLO_DRAWING_CDRAWINGINTERFACE_H
#define QUILLO_DRAWING_CDRAWINGINTERFACE_H

#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/math/color.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"
#include "ceng/utils/smartptr/smartptr.h"

/// Set by the application shell on devices it counts as slow: the live stroke is then not
/// painted and CDrawingInterface::EndDrawing gives no sprite. False unless the shell sets it.
extern bool bOptionsGamePlayLightDraw;

namespace quillo {

class CQuilloDrawingData;

/// The margin, in screen pixels, around the points of a stored drawing's sprite.
constexpr int drawing_margin_px = 5;

/// Size of a live-stroke buffer in its pixels: the 480 x 320 screen with a 16-pixel margin on
/// every side (512 x 352), times the screen scale, set whenever a stroke buffer is made.
extern int pixel_buffer_size_x;
extern int pixel_buffer_size_y;
/// While on, CreateDrawing returns an empty surface and slow drawers paint stored strokes
/// into it over slow_drawing_time ms. Off, 1000 ms at start; set with SetSlowDrawing.
extern bool slow_drawing;
extern unsigned int slow_drawing_time;
/// While off, slow drawers wait (their delays keep running). On at start; SetCanWeDrawAlready.
extern bool can_we_draw_already;

/// Paints the stroke a finger is drawing, live, with the stroke brush, and hands back a sprite
/// holding exactly the painted stroke when the finger lifts. The live stroke is painted into
/// one buffer the size of the screen plus a margin, made at the first stroke and kept for the
/// next ones, on a sprite at (-16, -16) that
/// shows only a window (the view rectangle) around the stroke; only the area the stroke
/// reached (the dirty rectangle) is copied out and cleaned at the end. Positions are screen
/// pixels. Engine thread only.
///
/// A mouse controller owns one: StartDrawing on button down, DrawTo on every move, then
/// EndDrawing (the stroke's sprite) or CancelDrawing. The drawing data of the stroke is built
/// from the points with GetDrawingColor, GetBrush and GetBrushFile.
class CDrawingInterface
{
public:
    class CDrawingInterfaceImpl;

    /// Loads the brush "data/gfx/quillo_brush.xml" and puts the (empty) stroke sprite on the
    /// screen layer at Z 100; zoomable: whether the camera's zoom applies to the live stroke.
    explicit CDrawingInterface( bool zoomable );
    /// Releases the stroke sprite.
    ~CDrawingInterface();
    CDrawingInterface( const CDrawingInterface& ) = delete;
    CDrawingInterface& operator=( const CDrawingInterface& ) = delete;

    /// Starts a stroke at p. During a stroke it only moves the point the next DrawTo
    /// continues from; the stroke's rectangles stay.
    void StartDrawing( const ceng::CPoint<int>& p );
    /// During a stroke, paints the segment from the last point to p and grows the rectangles,
    /// until the stroke has run max_drawing_length_px; in every case p becomes the last point.
    void DrawTo( const ceng::CPoint<int>& p );
    /// Ends the stroke: a new sprite (on the screen layer, at the output Z) holding the painted
    /// area, placed where it was painted; the live stroke is hidden and its buffer cleaned.
    /// Null without a stroke in progress, or in light-draw mode.
    ceng::CSmartPtr<ceng::CSprite> EndDrawing();
    /// Ends the stroke without a sprite: hides it and cleans its buffer. Nothing when idle.
    void CancelDrawing();
    /// True between StartDrawing and EndDrawing or CancelDrawing.
    bool IsDrawing() const;

    /// Z of the live stroke (100 by default), set at once.
    void SetDrawingZ( int z );
    /// Z of the sprites EndDrawing returns from now on (110 by default).
    void SetOutputDrawingZ( int z );

    /// The stroke colour (default 55, 68, 223, 0); the brush takes an alpha of 0 as 255.
    void SetDrawingColor( const ceng::CColor<unsigned char>& colour );
    /// The colour as it was set.
    ceng::CColor<unsigned char> GetDrawingColor() const;
    /// Loads the brush from a brush file ("Brush" XML) unless it is the current file.
    void LoadBrushFromFile( const std::string& file );
    /// The current brush file.
    std::string GetBrushFile() const;
    /// The brush strokes are painted with.
    const ceng::CBrush& GetBrush() const;

    /// The screen area the current or last stroke painted (screen pixels).
    ceng::CRect<int> GetDirtyRect() const;
    /// The window of the live stroke that is shown (screen pixels).
    ceng::CRect<int> GetViewRect() const;
    /// The live stroke's sprite, for tools and tests that inspect it; it has no surface before
    /// the first stroke.
    ceng::CSprite* GetStrokeSprite() const;

private:
    std::unique_ptr<CDrawingInterfaceImpl> myImpl;
};

/// Loads brush from a "Brush" XML file (ceng::CBrush::ReadFile: a name of the game's data or
/// the player's folder, at most 1 MiB). A file refused or unreadable leaves the brush as it
/// was, with a "[WARNING]" naming it.
void InitBrush( ceng::CBrush& brush, const std::string& file );

/// A new sprite (on the screen layer, Z 110) of a drawing or a collection, painted with each
/// drawing's brush and colour, placed where the drawing lies on the screen and turning about
/// its centre point; a collection is painted moved by its offset (the stored children stay
/// as they are). With slow drawing on, the sprite starts empty and slow drawers paint it.
/// divisor: the surface has 1/divisor of the screen's resolution (1.0 for full). Null for
/// null data, a drawing or collection without points, or any other type.
ceng::CSmartPtr<ceng::CSprite> CreateDrawing( CQuilloDrawingData* data, bool unused, float divisor );

/// A sprite of the size and place CreateDrawing gives the single drawing data, at painted's
/// Z, holding the pixels of painted (a stroke's sprite, unturned, placed where it was
/// painted) instead of painting data again: a stroke's body then shows and is written as it
/// will be once read back. Pixels of painted outside it are left out; no turning point is
/// set. painted itself when data is no single drawing or gives no surface, or painted has no
/// image.
ceng::CSmartPtr<ceng::CSprite> FitToDrawing( const ceng::CSmartPtr<ceng::CSprite>& painted,
                                             const CQuilloDrawingData& data );

/// The sprite FitToDrawing( CreateDrawing( &plain, false, 1.0f ), stored ) gives, painted
/// once, straight into the fitted surface: plain is a single drawing of a stroke's points as
/// drawn, stored the same stroke as it is kept. Same pixels, size, place and Z, without the
/// plain surface; null where that gives null. Loads plain's brush when it has none.
ceng::CSmartPtr<ceng::CSprite> CreateFittedDrawing( CQuilloDrawingData& plain, const CQuilloDrawingData& stored );

/// Switches slow drawing on or off; timeMs: how long one stroke takes to replay.
void SetSlowDrawing( bool on, unsigned int timeMs );
/// Lets slow drawers paint (true) or holds them back (false).
void SetCanWeDrawAlready( bool can );

} // namespace quillo

namespace ceng {

/// A new sprite (owned by the caller; null when the points give no area or the open work
/// meter refuses the sprite, CSprite::IsAllowed) on a cleared
/// surface covering the points plus margin pixels on every side, at the screen scale divided
/// by divisor, placed at the bounds' top-left less the margin, Z 110, on the screen layer.
/// Sets brush's drawing colour to colour. Refused (null, "[WARNING]") when the points plus
/// margin span more than 1024 screen pixels a side (twice the live stroke buffer), and when
/// the open load budget refuses the surface's bytes, 4 a pixel (ceng::LoadBudgetAllowsSurface).
CSprite* CreateEmptySurfaceFromPoints( const std::vector<math::CVector2<float> >& points, CBrush* brush,
                                       const CColor<unsigned char>& colour, int margin, float divisor );
/// Paints a stroke into sprite with brush (its colour as set): along the points, or, once the
/// eraser has made stamps, one stamp at each remaining stamp centre. colour and the int are
/// not used. Points are screen pixels.
void DrawToASprite( const std::vector<math::CVector2<float> >& points,
                    const std::vector<math::CVector2<float> >& stamps, CBrush* brush, const CColor<unsigned char>& colour,
                    int unused, CSprite* sprite );
/// CreateEmptySurfaceFromPoints, then DrawToASprite into the new sprite; null as the former.
CSprite* CreateSurfaceFromPoints( const std::vector<math::CVector2<float> >& points,
                                  const std::vector<math::CVector2<float> >& stamps, CBrush* brush,
                                  const CColor<unsigned char>& colour, int margin, float divisor );

} // namespace ceng

#endif
