#ifndef CENG_GFX_SPRITES_SLIDERSPRITE_H
#define CENG_GFX_SPRITES_SLIDERSPRITE_H

#include <memory>
#include <string>

#include "ceng/gfx/sprites/sprite.h"

namespace ceng {

/// A value between 0 and 1 shown as a bar: a bottom sprite (the track) and, in front of it,
/// a top sprite (the fill) as wide as the top rect's width times the value, so the fill image
/// is revealed from its left edge. The slider draws nothing itself; it owns its two sprites,
/// which the factory puts on the screen layer. Operations skip a sprite that is absent.
class CSliderSprite : public CSprite
{
public:
    /// No sprites, both rects (0, 0, 0, 0), value 1.
    CSliderSprite();
    /// Deletes both sprites, which leave the screen layer.
    ~CSliderSprite() override;

    /// 5 (sprite_slider).
    int GetType() const override;
    /// The slider's copy: its rects and value, the fill and then the track made by parts (one
    /// parts refuses stays absent, as at its read) and placed.
    CSprite* Copy( const ISpriteCopier& parts ) const override;
    /// Reads or writes "BottomRect", "TopRect", "TopSprite", "BottomSprite" and "Value".
    /// Reading makes both sprites anew with the factory (a missing name gives a sprite that
    /// draws nothing); the value is used as read, unclamped, unless it is not a number or
    /// makes the fill wider than the file pixel bound: then it is clamped to 0..1 (0 for not a
    /// number), with a warning.
    void Serialize( CXmlFileSys* filesys ) override;
    /// The track goes to depth z and the fill to z - 1, in front of it; the slider's own Z
    /// stays.
    void SetZ( int z ) override;
    /// Does nothing.
    void Resize( int w, int h ) override;
    /// Sets the slider's alpha, then fades both sprites.
    void SetAlpha( unsigned char alpha ) override;
    /// Puts the track's top-left corner at (x, y) pixels; the fill keeps its offset from it.
    /// The slider's own rect stays.
    void MoveTo( int x, int y ) override;
    /// The same call on the track, then on the fill.
    void PlayAnimation( const std::string& name ) override;
    void SetZoomability( bool zoomable ) override;
    /// Hides or shows the slider and both sprites.
    void SetVisibility( bool visible ) override;

    /// Places both sprites: the fill at the top rect, cut to the value's share of its width.
    void UpdateSprite();
    /// The value clamped to 0..1; the sprites change only when it differs from the current one.
    void SetValue( float value );
    /// The current value.
    float GetValue() const { return myValue; }
    /// The fill and the track, or null before they are read.
    CSprite* GetTopSprite() const { return myTopSprite.get(); }
    CSprite* GetBottomSprite() const { return myBottomSprite.get(); }

private:
    // Copy's: the slider's own fields, no sprites yet.
    CSliderSprite( const CSliderSprite& other );

    std::unique_ptr<CSprite> myTopSprite;
    std::unique_ptr<CSprite> myBottomSprite;
    CRect<int> myTopRect;
    CRect<int> myBottomRect;
    float myValue;
};

} // namespace ceng

#endif
