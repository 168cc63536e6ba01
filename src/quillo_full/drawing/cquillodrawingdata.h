#ifndef QUILLO_DRAWING_CQUILLODRAWINGDATA_H
#define QUILLO_DRAWING_CQUILLODRAWINGDATA_H

#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/utils/math/color.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// The stroke brush every drawing starts with.
constexpr const char* default_brush_file = "data/gfx/quillo_brush.xml";
/// The version a single drawing writes. Versions are compared as text, byte by byte.
constexpr const char* drawing_data_version = "1.3.1";

/// Most points one drawing keeps: far above any drawing of the game (the longest of its
/// levels has 61), low enough that a broken file or a runaway stroke paints in moments.
constexpr size_t max_drawing_points = 5000;
/// Longest stroke one drawing keeps, in screen pixels along its points (the longest of the
/// game's levels is about 1,400). Painting costs a brush stamp every few pixels of it.
constexpr float max_drawing_length_px = 20000.0f;
/// Most stamps one drawing keeps: one a pixel of the longest stroke.
constexpr size_t max_drawing_stamps = 20000;
/// Farthest a stored point or centre of a drawing may lie from the screen's origin, in
/// pixels on each axis: far outside any level, and far from where pixel sums overflow.
constexpr float max_drawing_coordinate_px = 1000000.0f;

/// Side of the widest brush whose stroke a level's stroke bound counts by its length alone, in
/// pixels (the game's widest brush is 15): every stamp mixes its mask's area, so a stroke of a
/// brush whose largest image covers more than this side squared counts that many times more.
constexpr int stroke_brush_side_px = 32;

/// The stroke along points (screen pixels, in drawing order), in pixels: what painting it
/// costs, a brush stamp every few of them.
double DrawingStrokeLengthPx( const std::vector<ceng::math::CVector2<float> >& points );
/// What painting a drawing of the stroke along points and of stamps stored stamps with brush
/// costs, in pixels of stroke of a brush of at most stroke_brush_side_px a side: the larger of
/// the stroke's length and the stamps (a pixel each, the closest a brush spaces them: stamps
/// are painted in place of the stroke), times the brush's largest image area over
/// stroke_brush_side_px squared when that is above 1.
double DrawingStrokeCostPx( const std::vector<ceng::math::CVector2<float> >& points, size_t stamps, const ceng::CBrush& brush );
/// How many of points (screen pixels, in drawing order) one drawing keeps: the first ones,
/// at most max_drawing_points, up to the point where the stroke along them would pass
/// max_drawing_length_px.
size_t DrawingPointsWithinBounds( const std::vector<ceng::math::CVector2<float> >& points );
/// Cuts points to DrawingPointsWithinBounds. When that leaves points out, logs one
/// "[WARNING]" saying where (what, e.g. "Drawing \"Points\"") and how many; returns true then.
/// A point that is not a finite number among those kept is named as the cause instead, and the
/// stroke ends before it.
bool BoundDrawingPoints( std::vector<ceng::math::CVector2<float> >& points, const std::string& what );

/// What the player drew, in the form that is stored: the stroke's points in screen pixels,
/// its colour, the brush that paints it and the point its sprite turns about. A polymorphic
/// value: GetType() tells a single drawing (1) from a collection (2). Destroying a drawing
/// first finishes every slow drawer still replaying it.
///
/// XML (element name chosen by the caller; "DrawData" inside a collection): attributes
/// "version" and "is_erasable"; children "Color" (r, g, b, a), "BrushFile" (text), "CenterPoint"
/// (x, y), "Points" (one "DrawData" text of "x,y;" pairs in file units: 1024 across and 768
/// down for the 480 x 320 screen) and "UncompressedPoints" ("Vertices" text in pixels).
/// Versions below "1.1.0" stored centre and points 112, 84 file units off; below "1.2.0" had
/// no brush file.
class CQuilloDrawingData
{
public:
    /// GetType() of a single drawing and of a collection.
    static constexpr int type_single = 1;
    static constexpr int type_collection = 2;

    /// No points, erasable, opaque black, centre (0, 0), the default brush file (the brush
    /// itself not loaded), cached rectangle all 0.
    CQuilloDrawingData();
    /// A stroke: the points (screen pixels, cut to the drawing bounds with a "[WARNING]") and
    /// colour copied, centre (screen pixels) about which its sprite turns; the rectangle is
    /// computed at once.
    CQuilloDrawingData( const std::vector<ceng::math::CVector2<float> >& points, const ceng::CColor<unsigned char>& colour,
                        const ceng::CPoint<int>& centre );
    /// Member-wise; the brush copy shares its brush images.
    CQuilloDrawingData( const CQuilloDrawingData& other ) = default;
    CQuilloDrawingData& operator=( const CQuilloDrawingData& ) = delete;
    /// Finishes the slow drawers replaying this drawing, then frees it.
    virtual ~CQuilloDrawingData();

    /// 1 (type_single).
    virtual int GetType() const;
    /// True when there are no points.
    virtual bool IsEmpty() const;
    /// Reads or writes the element (see the class comment). A drawing the open load budget does
    /// not count in (ceng::LoadBudgetAllowsDrawing) is read as empty, its element and brush
    /// unread. Otherwise reading loads the brush named by
    /// the file and empties the stamp list before the stored one is read; points and stamps
    /// beyond the drawing bounds, and points that are not numbers or lie beyond
    /// max_drawing_coordinate_px, are left out with a "[WARNING]", the rest is kept. A drawing
    /// whose stroke or stamps the open load budget refuses (ceng::LoadBudgetAllowsStroke, charged
    /// DrawingStrokeCostPx) is left empty, stroke and stamps. A centre
    /// beyond max_drawing_coordinate_px becomes (0, 0) with a "[WARNING]".
    virtual void Serialize( ceng::CXmlFileSys* fs );
    /// Moves points, stamps and the cached rectangle by d pixels; the centre by d truncated.
    virtual void MoveBy( const ceng::math::CVector2<float>& d );
    /// Gives the points the form a save and a load give them: whole file units, and each
    /// point less than a pixel from the last one kept left out. A stroke that is stored so
    /// from the start paints and is written as it will be once read back. The cached
    /// rectangle is recomputed; the stamps stay.
    void KeepPointsAsStored();
    /// Recomputes the cached rectangle from the points; without points it stays at
    /// (1000000, 1000000) .. (-1000000, -1000000).
    virtual void FindRect();
    /// The smallest x and smallest y of the points; (100000000, 10000000) without points.
    virtual ceng::math::CVector2<float> FindLowestCorner() const;
    /// Scales points and stamps about pivot: p becomes (p - pivot) * scale + pivot, per axis.
    /// The centre scales about the whole pivot and is rounded; the cached rectangle is kept.
    virtual void Resize( const ceng::math::CVector2<float>& scale, const ceng::math::CVector2<float>& pivot );
    /// Rubs out the stamps closer than radius (pixels) to point; the first rub makes the stamp
    /// list from the points and the brush. Nothing unless erasable and point lies within the
    /// cached rectangle grown by radius. When nothing survives, the drawing becomes empty.
    virtual void EraseMe( const ceng::math::CVector2<float>& point, float radius );

    /// A new copy of a single drawing or a collection (children copied too), owned by the
    /// caller; null for null or any other type.
    static CQuilloDrawingData* CreateClone( const CQuilloDrawingData* data );
    /// A new invisible drawing (owned by the caller) of the one point p (screen pixels) in the
    /// colour (0, 0, 0, 0): it only widens the bounds of the collection it joins.
    static CQuilloDrawingData* CreateEmptyPlaceHolder( const ceng::CPoint<int>& p );

    /// The stroke, in screen pixels, in drawing order.
    std::vector<ceng::math::CVector2<float> > myPoints;
    /// Centres of the brush stamps along the stroke (screen pixels); made by the first rub of
    /// the eraser, empty before. Moved, scaled and jittered with the points.
    std::vector<ceng::math::CVector2<float> > myUncompressedPoints;
    /// Only erasable drawings react to the eraser and to DrawingDataRemoveAll.
    bool myIsErasable;
    ceng::CColor<unsigned char> myColor;
    /// The point the rendered sprite turns about, in screen pixels.
    ceng::CPoint<int> myCenterPoint;
    /// Empty until loaded from myBrushFile (only the file name is stored).
    ceng::CBrush myBrush;
    std::string myBrushFile;
    /// The points' bounds (screen pixels) as last computed by FindRect.
    float myRectMinX;
    float myRectMinY;
    float myRectMaxX;
    float myRectMaxY;
};

/// Several drawings stored and painted as one: the level's background strokes, a map
/// island's doodles, a whole level for its thumbnail. It owns its children and keeps them in
/// insertion order; filled through AddDrawing it never holds a collection. Its own drawing
/// fields are neither used nor stored, but its brush file names the brush that sizes its
/// sprite.
///
/// XML: child "MoveBy" (x, y in file units), then one "DrawData" element per non-empty child.
class CQuilloDrawingDataCollection : public CQuilloDrawingData
{
public:
    /// No children, offset (0, 0).
    CQuilloDrawingDataCollection();
    /// The base fields and offset copied, each child replaced by its clone.
    CQuilloDrawingDataCollection( const CQuilloDrawingDataCollection& other );
    /// Deletes the children.
    ~CQuilloDrawingDataCollection() override;

    /// Takes data over. A single drawing is appended; a collection is flattened (its
    /// children, and theirs, cloned and added one by one) and then deleted. Null is ignored.
    void AddDrawing( CQuilloDrawingData* data );

    /// 2 (type_collection).
    int GetType() const override;
    /// True without children.
    bool IsEmpty() const override;
    /// Reads or writes "MoveBy" and the children. The offset is written truncated to file
    /// units and read back rounded to pixels, so saving and loading keeps it.
    void Serialize( ceng::CXmlFileSys* fs ) override;
    /// Each child in order.
    void MoveBy( const ceng::math::CVector2<float>& d ) override;
    /// Recomputes each child's rectangle; this one's becomes the bounds of theirs.
    void FindRect() override;
    /// The smallest x and y of the children's lowest corners; (1000000, 100000) without any.
    ceng::math::CVector2<float> FindLowestCorner() const override;
    /// Each child in order.
    void Resize( const ceng::math::CVector2<float>& scale, const ceng::math::CVector2<float>& pivot ) override;
    /// Each child in order.
    void EraseMe( const ceng::math::CVector2<float>& point, float radius ) override;

    /// The children, owned, in insertion order.
    std::vector<std::unique_ptr<CQuilloDrawingData> > myDrawings;
    /// Screen pixels by which the children are painted off their stored points (rendering
    /// only; the children themselves never move by it).
    ceng::CPoint<int> myMoveBy;
};

/// Jitters a drawing (each child of a collection): every point moves by a random amount in
/// [-amount, amount] per axis, x drawn first; the stamps move as a random walk of steps up to
/// a tenth of the amount, kept within [-amount, amount], so neighbouring stamps stay close.
void DrawingDataAddRandomness( CQuilloDrawingData* data, float amount );

/// Deletes every erasable child and keeps the others in their order; null is ignored.
void DrawingDataRemoveAll( CQuilloDrawingDataCollection* collection );

/// Runs the eraser (EraseMe with radius, in pixels) along a path: at the start of every
/// segment shorter than step, otherwise at every step pixels along it. A step of 0 or less
/// erases nothing and logs a "[WARNING]"; null is ignored.
void EraseMousePath( CQuilloDrawingDataCollection* collection, std::vector<ceng::math::CVector2<float> > path,
                     float radius, float step );

} // namespace quillo

#endif
