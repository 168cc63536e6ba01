#ifndef CENG_GFX_SPRITES_SPRITE_H
#define CENG_GFX_SPRITES_SPRITE_H

#include <memory>
#include <optional>
#include <string>

#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/rect.h"
#include "ceng/utils/work/workmeter.h"

namespace ceng {

class CFirstFill;
class CSprite;
class CSpriteLayer;
class CXmlFileSys;
class IPixel;

/// How CSprite::Copy makes the copies of the sprites a sprite holds (a collection's entries, a
/// slider's parts, a text's backdrop), each as its read made it, in the order it made them:
/// the sprite factory's shows each on the screen layer as it comes.
class ISpriteCopier
{
public:
    virtual ~ISpriteCopier() = default;

    /// A copy of part (part.Copy( *this ), shown as the copier shows copies); null when the
    /// open work meter refuses it or part cannot be copied.
    virtual CSprite* CopyPart( const CSprite& part ) const = 0;
    /// Whether a copy starts what its read started (an animation played): false for one kept
    /// unshown, which is to stand still.
    virtual bool StartsCopies() const = 0;
};

/// The engine's drawable object: one surface placed at a rectangle, with a depth (Z), an
/// alpha, a rotation about an optional pivot, an optional scroll rectangle outside which it
/// is not drawn, and a link to the layer that draws it. A sprite made while content's work
/// meter is open (ceng::CWorkScope: a level's load and lines) costs that content one
/// EWork::sprite and counts among its live sprites while it lives; one the meter refuses is
/// not to be made (IsAllowed). A sprite never draws on its own: its
/// layer asks it to draw into a target sprite (normally the screen layer, whose image is the
/// screen). Every visible change is reported to the layer before it is made (CheckUpdate).
///
/// Positions and sizes are in the pixels of the target the sprite is drawn into; a higher Z
/// is farther back. The sprite owns its surfaces and gives them back through Gfx::FreeImage,
/// each once, never the null surface or the screen. Engine thread only.
class CSprite
{
public:
    /// The sprite kinds, by the number GetType() answers and the name of the sprite XML.
    enum sprite_type
    {
        sprite_base = 0,
        sprite_layer = 1,
        sprite_screenlayer = 2,
        sprite_text = 3,
        sprite_animated = 4,
        sprite_slider = 5,
        sprite_collection = 6
    };

    /// The pivot of RotateTest and MoveCenterTo: made on demand by SetCenterPoint.
    class CCenterPointImpl
    {
    public:
        /// Angle 0, pivot (100, 100), position (120, 120).
        CCenterPointImpl();

        /// Radians: the angle of the last rotation about the pivot.
        float myAngle;
        /// The pivot, relative to the sprite's top-left corner, in pixels.
        float myCenterX;
        float myCenterY;
        /// The sprite's position when the pivot was last used, in pixels.
        float myX;
        float myY;
    };

    /// Called with every sprite as its destructor starts.
    using ReleaseListener = void ( * )( CSprite* sprite );

    /// The type of a sprite-XML name ("sprite_layer" gives 1); 0 for any other text.
    static sprite_type fromString( const std::string& name );
    /// The sprite-XML name of a type; "" for a number outside 0..6.
    static std::string asString( int type );

    /// Whatever drives sprites from outside (the animation updater's external animators)
    /// installs a listener here to let go of a sprite before it dies. Null uninstalls.
    static void SetReleaseListener( ReleaseListener listener );
    /// The number of sprites alive in the process (made and not yet destroyed): what a
    /// test or a long run watches to see that nothing piles up.
    static int GetLiveCount();

    /// Two null surfaces, rect (0, 0, 0, 0), Z 100, alpha 255, no layer.
    CSprite();
    /// Shows p (owned from now on): image and base image are p; with p not null the rect is
    /// p's clip rectangle. A null p makes an empty sprite.
    explicit CSprite( IPixel* p );
    /// Tells the release listener, leaves its layer (or the layer it is hidden from), and frees
    /// its surfaces.
    virtual ~CSprite();
    CSprite& operator=( const CSprite& ) = delete;

    /// A new sprite like this one as it stands on no layer: the same kind, image (a second
    /// surface on each picture, Gfx::CloneImage), rect, Z, alpha, scale and what its kind reads
    /// (a text and font, a collection's entries, a slider's value and parts, made by parts),
    /// made as any sprite is: charged to the open work meter (IsAllowed), on no layer, what it
    /// holds on whatever layer parts puts them. Null for a kind that makes no copies (a layer).
    /// The sprite factory keeps the sprite a file makes and gives each later naming of that
    /// file in one load a copy of it: a copy is what reading the file again would make.
    virtual CSprite* Copy( const ISpriteCopier& parts ) const;

    /// False when the open work meter refused the sprite: its content's step has spent its
    /// work (ceng::WorkAllows( EWork::sprite )) or the content keeps as many live sprites as it
    /// may (ceng::CLiveSprite). Whoever made it then deletes it at once and makes nothing
    /// (AllowedOrNull). Always true outside a meter.
    bool IsAllowed() const { return myAllowed; }
    /// False while the sprite would pass its content's drawn area (ceng::CDrawnArea): it is
    /// then not drawn, until a change to it, or room given back, finds room. Always true for
    /// the game's own. A sprite within it still draws in a frame only what fits in the frame's
    /// fill as the camera shows it (ceng::CFillScope).
    bool IsWithinDrawnArea() const { return !myDrawnShare || myDrawnShare->IsHeld(); }
    /// Makes the sprite one its content draws first in each frame (what the player plays
    /// with), after those of a lower rank: its fill, in each frame and as it is shown, is
    /// counted before the rest of the content's, and past the bound the rest is left out. A
    /// sprite put again takes the new rank. Nothing for the game's own sprites.
    virtual void DrawFirst( size_t rank );

    /// The kind (sprite_type); 0 here.
    virtual int GetType() const;
    /// True when there is no image at all (a null surface is an image that draws nothing).
    virtual bool IsEmpty() const;
    /// Reads or writes the sprite XML ("ImageFilename", "ScrollRect", "ImageRect", "Z",
    /// "Alpha"; "ContentsScale" is read for an image loaded from its "_retina" file, and one
    /// below 0.01 or no number gives the screen's scale, with a warning).
    virtual void Serialize( CXmlFileSys* filesys );

    /// The file the sprite was made from ("" when made in code).
    virtual std::string GetFilename() const;
    /// Records the file the sprite was made from; changes nothing else.
    virtual void SetFilename( const std::string& file );

    /// MoveTo with y unchanged (pixels).
    virtual void SetX( int x );
    /// MoveTo with x unchanged (pixels).
    virtual void SetY( int y );
    /// Changes the depth and re-sorts the layer; nothing when z is the current Z.
    virtual void SetZ( int z );
    /// Position and size in pixels; nothing when rect is the current one.
    virtual void SetRect( const CRect<int>& rect );
    /// The same as SetRect here.
    virtual void SetImageRect( const CRect<int>& rect );
    /// Does nothing here.
    virtual void SetImageSize( int w, int h );

    /// Left edge, in pixels.
    virtual int GetX() const;
    /// Top edge, in pixels.
    virtual int GetY() const;
    /// Depth: a higher Z is farther back (100 by default).
    virtual int GetZ() const;
    /// Position and size, in pixels.
    virtual CRect<int> GetRect() const;

    /// Shows only that part of the image; the rect's size becomes the image's new size.
    /// Nothing when it is the current clip rectangle or the sprite is empty.
    virtual void SetClipRect( const CRect<int>& rect );
    /// The image's clip rectangle; (0, 0, 0, 0) for an empty sprite.
    virtual CRect<int> GetClipRect() const;
    /// The window, in the target's pixels, outside which the sprite is not drawn.
    virtual void SetScrollRect( const CRect<int>& rect );
    /// The scroll rect, or (0, 0, 0, 0) when none was set.
    virtual CRect<int> GetScrollRect() const;

    /// Draws the whole sprite (cut to its scroll rect) into target's image, counted against its
    /// content's drawn area (ceng::CFillScope). False when nothing was drawn: an empty sprite, a
    /// missing image, nothing left inside the scroll rect or on the screen, a frame its
    /// content's drawn area has no room left in (IsWithinDrawnArea).
    virtual bool DrawTo( const CSprite& target );
    /// Draws the part of the sprite inside area (target pixels), unscaled, counted alike. False
    /// when nothing was drawn.
    virtual bool DrawTo( const CSprite& target, const CRect<int>& area );
    /// Puts the background saved by CaptureBackground back where the sprite last was.
    virtual bool DrawBackground( const CSprite& target );
    /// Saves target's pixels under the sprite, when background use is on. False otherwise.
    virtual bool CaptureBackground( const CSprite& target );
    /// Erases the sprite from target (its background put back); true when already hidden.
    virtual bool Hide( const CSprite& target );
    /// Draws the sprite when a change asked for it (capturing its background first); false
    /// when nothing was due.
    virtual bool Draw( const CSprite& target );
    /// Takes the sprite out of its layer (false) or puts it back (true).
    virtual void SetVisibility( bool visible );

    /// Draws at w x h pixels from now on; nothing when that is the current size.
    virtual void Resize( int w, int h );
    /// Does nothing here.
    virtual void SetScale( float x, float y );
    /// The factors of the last Resize (drawn size / image size); 1 until then.
    float GetScaleX() const { return myScaleX; }
    float GetScaleY() const { return myScaleY; }
    /// Turns the image to degrees; a change of less than a whole degree is ignored.
    virtual void Rotate( float degrees );
    /// Turns the sprite to radians about its centre point (made at half its size when
    /// missing); a change of at most 0.0075 radians is ignored.
    virtual void RotateTest( float radians );
    /// Opacity 0 (transparent) to 255 (opaque); nothing when it is the current one.
    virtual void SetAlpha( unsigned char alpha );
    /// The opacity, 0..255.
    virtual unsigned char GetAlpha() const;
    /// Moves the top-left corner to (x, y) pixels; nothing when it is there already.
    virtual void MoveTo( int x, int y );
    /// MoveCenterTo with the point as floats.
    virtual void MoveCenterTo( int x, int y );
    /// Puts the centre point (or, without one, the middle of the rect) at position (pixels).
    virtual void MoveCenterTo( const math::CVector2<float>& position );
    /// Sets the pivot, relative to the top-left corner (pixels); makes it when missing.
    virtual void SetCenterPoint( int cx, int cy );
    /// The centre point, or null when none was made.
    virtual CCenterPointImpl* GetCenterPointImpl() const;

    /// Plays the named animation of an animated sprite; nothing here.
    virtual void PlayAnimation( const std::string& name );
    /// Sets the text of a text sprite; nothing here.
    virtual void SetText( const std::string& text );
    /// Makes a text sprite as wide as its text; nothing here.
    virtual void SetWidthByOwnTextWidth();
    /// Lets a text sprite scale unevenly; nothing here.
    virtual void SetNonProportional( bool value );

    /// False: drawn unaffected by the camera's zoom (the image's zoomable state).
    virtual void SetZoomability( bool zoomable );
    /// Leaves the current layer (unless layer is null) and joins layer; null only forgets
    /// the link. The sprite is due to be drawn afterwards.
    virtual void SetSpriteLayer( CSpriteLayer* layer );
    /// Joins layer hidden, as SetSpriteLayer( layer ) and SetVisibility( false ) leave it,
    /// without showing it in between: it takes no place in the layer's order and no drawn area
    /// until it is first shown.
    void SetSpriteLayerHidden( CSpriteLayer* layer );
    /// Turns background capture on or off.
    virtual void SetUseBackground( bool use );
    /// Tells the layer, once until the next Draw, that the sprite is about to change.
    virtual void CheckUpdate();
    /// Shows p from now on (owned); the old surfaces are freed unless p is one of them.
    virtual void SetPixelData( IPixel* p );
    /// 0 when no change is pending; 1 when pending at the same rect as the last capture; 2
    /// when pending and the rect moved.
    virtual int IsUpdated() const;
    /// which = 1: the rect at the last background capture; otherwise GetRect().
    virtual CRect<int> GetUpdateRect( int which ) const;
    /// The image of sprite (not of this one); null for a null sprite.
    virtual IPixel* GetPixelData( const CSprite* sprite ) const;
    /// Called with the alpha before each draw and with 255 after it; nothing here.
    virtual void CheckAlpha( unsigned char alpha );

    /// The middle of the rect, or the centre point when there is one, in pixels.
    math::CVector2<float> GetCenterPos() const;
    /// Puts the middle of the rect at (x, y) pixels, whatever the centre point.
    void MoveCenterTo_WithoutCenterPointImpl( float x, float y );
    /// Where the sprite lands in target: dest in the target's pixels, source in the image's,
    /// both the same size; with useScroll, cut to the scroll rect (both empty when the
    /// sprite lies wholly outside it).
    void DoTheRectStuff( CRect<int>& dest, CRect<int>& source, const CSprite& target, bool useScroll ) const;

    /// Pixels of the image per screen unit (2.0 for an image from its "_retina" file).
    float myContentsScale;
    /// True when the image was loaded from its "_retina" file.
    bool myRetinaImage;

    /// True once any sprite has saved the pixels under it (CaptureBackground) since the
    /// graphics task last started; the task's start clears it, since a new screen holds
    /// nothing any earlier capture could put back.
    static bool myGlobalBackgroundCaptureInUse;

protected:
    /// Copy's copy of what a sprite is (see Copy): its own surfaces, no layer, no background
    /// saved, charged anew to the open meter.
    CSprite( const CSprite& other );
    /// Whether a copy made by the constructor above shows every image other does (a surface
    /// that cannot be shown twice leaves it without): Copy gives no copy otherwise.
    bool HasImagesOf( const CSprite& other ) const;

    /// For a read that finds the sprite may not be made after all (what it would make is past
    /// its content's bound): IsAllowed is false from now on, and whoever made it deletes it.
    void RefuseMaking() { myAllowed = false; }
    /// For a sprite of the game's own that content may happen to bring about first (the one
    /// screen layer): it leaves the content's live sprites and is allowed whatever the meter said.
    void BelongToTheGame();
    /// Gives a surface back to Gfx unless it is null, the null surface or the screen.
    static void FreeSurface( IPixel* surface );
    /// Frees the image when it is not the base image.
    void FreeDerivedImage();
    /// A new background surface of w x h pixels in the colour key, the old one freed.
    void ReplaceBackground( int w, int h );

    CSpriteLayer* myLayer;
    CSpriteLayer* myHiddenLayer;
    IPixel* myImage;
    IPixel* myBaseImage;
    IPixel* myBackground;
    bool myUseBackground;
    CRect<int> myRect;
    std::unique_ptr<CRect<int> > myScrollRect;
    int myZ;
    float myScaleX;
    float myScaleY;
    unsigned char myAlpha;
    /// Degrees: the angle last passed to Rotate.
    float myRotation;
    /// 0 drawn and current; 1 or 2 due to be drawn; 2 also hidden.
    int myUpdateState;
    CRect<int> myLastRect;
    /// The layer has been told of a pending change.
    bool myMarked;
    std::string myFilename;
    std::unique_ptr<CCenterPointImpl> myCenterPoint;

    /// The screen pixels the sprite covers while it is shown (in a layer): its rect at the
    /// image's contents scale, and CDrawnArea::pixels_per_sprite; nothing without an image.
    /// A kind that draws otherwise than its image says what it covers.
    virtual size_t CoveredArea() const;
    /// Holds of its content's drawn area, or gives back, what the sprite covers now: called
    /// by each change to what CoveredArea answers.
    void ChargeDrawnArea();

private:
    friend class CFillScope;

    std::optional<CLiveSprite> myLiveSprite;
    bool myAllowed;
    std::shared_ptr<CDrawnArea> myDrawnArea;
    /// What measures it for its content's frames as one drawn first (DrawFirst), or null.
    /// Declared before myDrawnShare, which measures through it, so that it outlives the share.
    std::unique_ptr<CFirstFill> myFirst;
    /// What it covers of myDrawnArea while shown; made as it is first needed.
    std::optional<CDrawnShare> myDrawnShare;
};

/// sprite as made, or null when its content's meter refused it (CSprite::IsAllowed false; it is
/// deleted). Whatever makes sprites for content hands each through this.
CSprite* AllowedOrNull( CSprite* sprite );

} // namespace ceng

#endif
