#ifndef CENG_GFX_CTEXTSPRITE_H
#define CENG_GFX_CTEXTSPRITE_H

#include <cstddef>
#include <optional>
#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"

namespace ceng {

class CFont;
class IPixel;

/// How a text sprite puts its text on the screen.
class ITextSpriteStrategy
{
public:
    virtual ~ITextSpriteStrategy() = default;
    /// The surface the sprite draws its text into, w x h pixels (the null surface when the
    /// text goes straight onto the target).
    virtual IPixel* NewBuffer( int w, int h ) const = 0;
    /// True when the text is drawn into a surface of the sprite's own.
    virtual bool UsingABuffer() const = 0;
};

/// The strategy of every text sprite here: text is drawn straight onto the target surface
/// each time the sprite is drawn (immediate mode). One object, shared: it keeps nothing.
const ITextSpriteStrategy& GetTextSpriteStrategy();

/// A sprite that shows a text in a font (owned), optionally over a backdrop sprite (owned)
/// that follows its position, size, alpha and zoomability. With an aligned font the text is
/// wrapped into the font rectangle; without an alignment (the built-in font) it runs from
/// the start position and breaks only at newlines. Both are relative to the sprite's
/// position, in pixels. Sprite type "sprite_text" (3); its XML adds "FontStartPosition",
/// "FontRect", "Text", "BackdropFile", "FontFile" ("nothing": the built-in font) and
/// "FontAlignment" ("left", "center", "right", "justify").
///
/// A text sprite made for content (while its work meter is open: a level's) holds at most
/// max_text_bytes of text: a longer one, from its XML or any call that sets or adds to it, is
/// cut to its first max_text_bytes (less the bytes of a UTF-8 character the bound would split),
/// with one "[WARNING]" a sprite naming it. The game's own
/// take the game's texts whole (the level menu's strip of numbers grows with the game's list).
/// Shown, it covers what its glyphs cover as its font lays them out (CoveredArea), taken from
/// its content's drawn area as it is shown and as its text, font or size changes.
class CTextSprite : public CSprite
{
public:
    /// The longest text a content's text sprite holds, in bytes: about four times the longest
    /// the game shows in a level (a lesson's 67), room for its translations; at the game's font
    /// that many glyphs take about a third of what a level may draw.
    static constexpr size_t max_text_bytes = 256;

    /// No font (so empty), no text, no backdrop; the sprite factory fills it from XML.
    CTextSprite();
    /// Takes font and backdrop (either may be null); font rectangle (0, 0, w, h).
    CTextSprite( CFont* font, int w, int h, CSprite* backdrop );
    /// Deletes the font and the backdrop.
    ~CTextSprite() override;

    /// sprite_text.
    int GetType() const override;
    /// The text sprite's copy: its text, rectangles and a font of its own on a second surface
    /// of the same glyph sheet (the glyph table shared), the backdrop made by parts; none when
    /// its sheet cannot be shown twice (the built-in font's is drawn into a buffer of its own).
    CSprite* Copy( const ISpriteCopier& parts ) const override;
    /// True without a font.
    bool IsEmpty() const override;
    /// The sprite XML, then the text sprite's own elements (above). Reading replaces the font
    /// and the backdrop, and leaves the width one pixel short, so that the factory's size
    /// element always takes effect. A font without an alignment is saved as "left".
    void Serialize( CXmlFileSys* filesys ) override;

    /// Draws the text onto target's surface at the sprite's alpha; true. The backdrop is a
    /// sprite of its own, drawn by its layer.
    bool DrawTo( const CSprite& target ) override;
    /// The same (area is not used); the glyph sheet's alpha is set back to opaque after.
    bool DrawTo( const CSprite& target, const CRect<int>& area ) override;
    /// New size in pixels: the backdrop follows, and the font rectangle follows in each
    /// dimension it had in common with the old size. Nothing when the size is unchanged.
    void Resize( int w, int h ) override;
    /// Scales the sprite's current size by (x, y) and the font by x.
    void SetScale( float x, float y ) override;
    /// Also the backdrop's alpha.
    void SetAlpha( unsigned char alpha ) override;
    /// Also moves the backdrop to (x, y).
    void MoveTo( int x, int y ) override;
    /// Also shows or hides the backdrop.
    void SetVisibility( bool visible ) override;
    /// Played by the backdrop, when there is one.
    void PlayAnimation( const std::string& name ) override;
    /// Shows text (content's cut to max_text_bytes) from the next draw; nothing when it is the
    /// current text.
    void SetText( const std::string& text ) override;
    /// Makes the sprite, its image size and its font rectangle as wide as the text and one
    /// line high. Needs a font: nothing without one.
    void SetWidthByOwnTextWidth() override;
    /// Every glyph in a cell of the same width (value true), or proportional. Needs a font.
    void SetNonProportional( bool value ) override;
    /// Also the glyph sheet's and the backdrop's zoomability.
    void SetZoomability( bool zoomable ) override;

    /// The text shown.
    virtual std::string GetText() const;
    /// Width and height of the font rectangle, pixels (no redraw; its area is taken anew).
    virtual void SetFontRectSize( int w, int h );
    /// Length of the text in bytes.
    virtual int StrLenght() const;
    /// The text's characters, valid until the text changes.
    virtual const char* StrCStr() const;
    /// Inserts text at byte pos; refused unless 0 <= pos <= length. What passes content's
    /// max_text_bytes is cut off the end.
    virtual void StrInsert( int pos, const std::string& text );
    /// Appends text (content's as much as max_text_bytes leaves room for); nothing for an
    /// empty one.
    virtual void StrAppend( const std::string& text );
    /// Erases count bytes from pos (fewer at the end); refused unless 0 <= pos <= length and
    /// count >= 1.
    virtual void StrErase( int pos, int count );
    /// Removes the last byte, if any.
    virtual void StrBackspace();
    /// The font (owned by the sprite), or null.
    virtual CFont* GetFont() const;
    /// Takes the font (owned from now on), deleting the old one.
    virtual void SetFont( CFont* font );
    /// The backdrop (owned by the sprite), or null.
    virtual CSprite* GetBackdrop() const;
    /// Takes the backdrop (owned from now on; not null), deleting the old one, and gives it
    /// the sprite's size.
    virtual void SetBackdrop( CSprite* backdrop );
    /// Takes anew the area its text covers (CoveredArea), laid out again; with a surface of its
    /// own it would also redraw the text into it (nothing is drawn ahead in immediate mode).
    /// Every change to its text, font, font rectangle or start position ends in it.
    virtual void Redraw();

protected:
    /// The screen pixels its text covers as the font lays it out (CFont::LayOut): each glyph's
    /// rectangle and CDrawnArea::pixels_per_sprite, since each glyph is a draw, besides the
    /// sprite's own; aligned text only as far as its lines reach into the font rectangle (a
    /// line begun in it drawn whole). Nothing without a font or glyph sheet.
    size_t CoveredArea() const override;

private:
    // Copy's: the sprite's own fields and a copy of its font; no backdrop yet. A content's
    // sprite as it is made now (its text bound, nothing said).
    CTextSprite( const CTextSprite& other );

    // text, or for content its first max_text_bytes when it is longer (ending in a whole UTF-8
    // character), said once a sprite.
    std::string WithinBound( const std::string& text );

    // Draws the text onto target with the glyph sheet at the sprite's alpha. Returns the
    // sheet, or null when there is no font or sheet to draw with.
    IPixel* DrawText( const CSprite& target );

    const ITextSpriteStrategy* myStrategy;
    CPoint<int> myFontStartPosition;
    /// The pen position after the text last drawn, in the target's pixels.
    CPoint<int> myEndPoint;
    CRect<int> myFontRect;
    CSprite* myBackdrop;
    CFont* myFont;
    std::string myText;
    // What its text covers as last laid out, until the next Redraw: a copy covers what its
    // original does without a layout of its own.
    mutable std::optional<size_t> myCoveredArea;
    // Made while content's work meter was open: its texts are bounded.
    const bool myForContent;
    bool myTextCutSaid = false;
};

} // namespace ceng

#endif
