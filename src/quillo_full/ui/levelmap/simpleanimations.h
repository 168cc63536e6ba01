#ifndef QUILLO_UI_LEVELMAP_SIMPLEANIMATIONS_H
#define QUILLO_UI_LEVELMAP_SIMPLEANIMATIONS_H

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace quillo {

class INumericFilter;

/// One property change of a sprite over an animation's progress, applied by the simple
/// animator (CSimpleAnimator). The optional easing filter is shared, not owned: the
/// progress f applied is filter->Filter(t, true), or t itself without a filter. Positions
/// and sizes are pixels of the sprite's layer.
class ISimpleAnimation
{
public:
    virtual ~ISimpleAnimation() = default;
    /// Applies the state at progress t (0 .. 1) to sprite.
    virtual void Update( float t, const ceng::CSmartPtr<ceng::CSprite>& sprite ) = 0;
};

namespace animations {

typedef ceng::math::CVector2<float> Vec;

/// Moves a sprite from one point to another: p = (1 - f) from + f to, truncated. Not centred:
/// the sprite's centre point (or middle) goes to p. Centred: the middle of its drawn size
/// (size times scale) goes to p.
class CMover : public ISimpleAnimation
{
public:
    CMover( const Vec& from, const Vec& to, INumericFilter* filter, bool centred );
    void Update( float t, const ceng::CSmartPtr<ceng::CSprite>& sprite ) override;

private:
    Vec myFrom;
    Vec myTo;
    INumericFilter* myFilter;
    bool myCentred;
};

/// What the two resizers share: a size from + (to - from) f, truncated to whole pixels, and
/// no change at all while f is exactly 0, so a filter that holds back the start leaves the
/// size alone.
class CSizeChange : public ISimpleAnimation
{
protected:
    CSizeChange( const Vec& from, const Vec& to, INumericFilter* filter );
    /// The size at progress t; false while the filtered progress is 0.
    bool SizeAt( float t, ceng::CPoint<int>& size ) const;

private:
    Vec myFrom;
    Vec myTo;
    INumericFilter* myFilter;
};

/// Resizes a sprite from one size to another, keeping its corner and so its centre point
/// where they were.
class CResizer : public CSizeChange
{
public:
    CResizer( const Vec& from, const Vec& to, INumericFilter* filter );
    void Update( float t, const ceng::CSmartPtr<ceng::CSprite>& sprite ) override;
};

/// As CResizer, for a sprite drawn scaled: the centre point is taken at the sprite's scale,
/// and the new size is laid around it.
class CResizerWithScale : public CSizeChange
{
public:
    CResizerWithScale( const Vec& from, const Vec& to, INumericFilter* filter );
    void Update( float t, const ceng::CSmartPtr<ceng::CSprite>& sprite ) override;
};

/// Fades a sprite from one alpha to another: from (1 - f) + to f, truncated, limited to
/// 0 .. 255 (255 to 0 at f = 0.5 gives 127).
class CAlphaSetter : public ISimpleAnimation
{
public:
    CAlphaSetter( int from, int to, INumericFilter* filter );
    void Update( float t, const ceng::CSmartPtr<ceng::CSprite>& sprite ) override;

private:
    int myFrom;
    int myTo;
    INumericFilter* myFilter;
};

} // namespace animations
} // namespace quillo

#endif
