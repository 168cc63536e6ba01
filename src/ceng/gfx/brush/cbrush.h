#ifndef CENG_GFX_BRUSH_CBRUSH_H
#define CENG_GFX_BRUSH_CBRUSH_H

#include <string>
#include <vector>

#include "ceng/utils/math/color.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"

namespace ceng {

/// The widest scatter a brush may ask for, in pixels each way.
constexpr float max_brush_scatter = 100.0f;
/// The widest and highest brush image, in pixels (twice that for a double-resolution
/// variant): every stamp costs its mask's area, and the game's largest is 15.
constexpr int max_brush_image_side = 64;

class CBrushImage;
class CSprite;
class CXmlFileSys;

/// A stroke brush: paints strokes into a sprite's image by stamping small alpha masks (brush
/// images) along line segments, each stamp scattered and turned at random. A plain value:
/// copies share the brush images, which the brush image cache owns. Sizes in pixels.
/// Read from a "Brush" XML file:
///   <Brush type="brush_quillo|brush_normal_alpha|brush_eraser">
///   <BrushImage image_file="..."> (repeated)   <ScatterVector x="" y="">
///   <AngleJitter> fraction of a turn   <Repeat> pixels between stamps
class CBrush
{
public:
    /// The mixer a brush's stamps use (see GetColorMixer).
    enum brush_type { brush_quillo = 0, brush_normal_alpha = 1, brush_eraser = 2 };

    /// The XML name of a type: "brush_quillo", "brush_normal_alpha", "brush_eraser"; "" for
    /// any other value.
    static std::string asString( int type );
    /// The type of an XML name; brush_quillo for any name but the other two.
    static int fromString( const std::string& name );

    /// No images, no scatter or jitter, spacing 0 (a file sets it), largest stamp 20 x 20,
    /// white.
    CBrush();

    /// Sets the drawing colour; an alpha of 0 is taken as 255. The alpha caps how opaque
    /// the mixers make a stroke.
    void SetDrawingColor( const CColor<unsigned char>& colour );
    /// True when the brush has no images (nothing loaded): it then draws nothing.
    bool IsEmpty() const;
    /// The area of its largest image in pixels, unturned (0 without images): what the widest
    /// stamp costs, the same whichever turn the images last took.
    int GetLargestImageArea() const;
    /// The largest extent of a stamp, scatter included, rounded to whole pixels.
    CPoint<int> GetMaxSize() const;
    /// Half of it, rounded: the margin a stroke buffer keeps around the stroke.
    CPoint<int> GetBufferSize() const;

    /// Reads or writes the brush (XML above). Reading replaces the images (a mask file that
    /// cannot be loaded is skipped with a "[WARNING]", one wider or higher than
    /// max_brush_image_side with one "[WARNING]" a file until ForgetSharedImages, before it is
    /// decoded where the graphics factory can read its size; inside a load budget's scope each
    /// mask is charged its bytes, and one the budget refuses is skipped), sets every image's mixer from the
    /// type, and keeps scatter, jitter and spacing where the file has none. Each setting
    /// out of its range afterwards is logged as a "[WARNING]" naming the brush file, the
    /// setting and the reason, and falls back: a spacing that is not a finite number above 0
    /// becomes min_brush_spacing, a jitter beyond -1 .. 1 turns 0, a scatter beyond
    /// 0 .. max_brush_scatter 0.
    void Serialize( CXmlFileSys* fs );

    /// Names the file the brush is read from in the warnings a read gives ("" for none).
    void SetSourceName( const std::string& name ) { mySourceName = name; }

    /// Reads the brush (Serialize) from the file, a name of the game's data or the player's
    /// folder (ceng::ContainedFilePath, as for pictures and fonts; so are the pictures it
    /// names). A refused name, or a file that is no regular file of at most 1 MiB or cannot be
    /// read, is reported with a "[WARNING]" naming it and leaves the brush as it was. A file is
    /// parsed once while it is unchanged: the latest files read, up to 1 MiB of them in all,
    /// are kept by the file a name leads to (found by its version), so every spelling of one
    /// file shares them. In an open load (ceng::CXmlLoadScope) a name is looked up once: what
    /// it gave, a tree or nothing, comes back at its later namings with no look at the file
    /// system, and a missing file is told in the line every missing brush file of the load
    /// shares ("[WARNING] Brush files not found (the first ...)", ceng::XmlTellMissingFile).
    /// Inside a load budget's scope the file is charged its bytes, and one the budget refuses
    /// leaves the brush as it was.
    void ReadFile( const std::string& file );
    /// A new brush (owned by the caller) read from the file by ReadFile: defaults and no
    /// images when that reads nothing.
    static CBrush* LoadFromFile( const std::string& file );
    /// Deletes the mask images every brush shares and the brush files kept parsed, so the
    /// next brush read loads its files again. A brush read before must not draw or be written
    /// after it.
    static void ForgetSharedImages();

    /// One stamp centred at p (the target sprite's coordinates) into the target's image,
    /// then turns the current image at random for the next stamp when there is angle
    /// jitter. Nothing when an argument or the brush's current image is null.
    static void DrawOnce( const CPoint<int>& p, CBrush* brush, CSprite* target );
    /// Stamps along the segment p0 -> p1 at the brush's spacing, carrying the distance left
    /// over into the next call, and picks a random image after the first stamp.
    static void DrawLine( const CPoint<int>& p0, const CPoint<int>& p1, CBrush* brush, CSprite* target );
    /// Appends to out the stamp centres DrawLine would paint for the segment, unrounded;
    /// draws nothing, but changes the brush and draws random numbers exactly as DrawLine
    /// does, so the same seed gives the same centres.
    static void UncompressLine( const CPoint<int>& p0, const CPoint<int>& p1, CBrush* brush,
                                std::vector<math::CVector2<float> >& out );

private:
    // Reads or writes "ScatterVector", "AngleJitter" and "Repeat".
    void SerializeSettings( CXmlFileSys* fs );
    // Replaces, with a warning each, the settings a read left out of their ranges.
    void CheckSettings();
    // The current image becomes a random one of the images (none: unchanged).
    void PickImage();
    // The random turn that follows a stamp when there is angle jitter (the jitter's degrees
    // are handed on as radians, as the brush files were tuned for).
    float RandomTurn() const;

    CBrushImage* myCurrentImage;
    std::vector<CBrushImage*> myImages;
    float myScatterX;
    float myScatterY;
    /// Fraction of a turn: each stamp turns the next one by up to jitter x 360.
    float myAngleJitter;
    float mySpacing;
    /// Distance from the last stamp to the end of the last segment stepped.
    float myCarried;
    int myType;
    float myMaxSizeX;
    float myMaxSizeY;
    CColor<unsigned char> myColor;
    /// The file the brush was read from, for warnings ("" when read from a tree).
    std::string mySourceName;
};

} // namespace ceng

#endif
