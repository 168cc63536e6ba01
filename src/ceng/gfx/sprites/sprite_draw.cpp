// Drawing a sprite into its target, and the background capture a repainting layer uses.
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/fillscope.h"
#include "ceng/gfx/sprites/rectfunctions.h"
#include "ceng/gfx/sprites/sprite.h"

namespace ceng {

namespace {

bool HasArea( const CRect<int>& rect )
{
    return rect.w > 0 && rect.h > 0;
}

// Cuts dest (target pixels) and source (image pixels), which are the same size, to the
// scroll window; the source moves by what is cut off the left and the top.
void CutToScroll( CRect<int>& dest, CRect<int>& source, const CRect<int>& scroll )
{
    int w = dest.w;
    int h = dest.h;
    if( dest.x < scroll.x )
    {
        const int cut = scroll.x - dest.x;
        source.x += cut;
        dest.x = scroll.x;
        w -= cut;
    }
    if( dest.y < scroll.y )
    {
        const int cut = scroll.y - dest.y;
        source.y += cut;
        dest.y = scroll.y;
        h -= cut;
    }
    if( dest.x + w > scroll.x + scroll.w )
        w = scroll.x + scroll.w - dest.x;
    if( dest.y + h > scroll.y + scroll.h )
        h = scroll.y + scroll.h - dest.y;
    dest.w = source.w = w;
    dest.h = source.h = h;
}

// Where the sprite rect s lands in the target rect t, cut to the scroll window when given.
void Place( const CRect<int>& s, const CRect<int>& t, const CRect<int>* scroll, CRect<int>& dest,
            CRect<int>& source )
{
    dest = CRect<int>( s.x - t.x, s.y - t.y, s.w, s.h );
    source = CRect<int>( 0, 0, s.w, s.h );
    if( scroll == nullptr )
        return;
    if( !RectHit( s, *scroll ) )
    {
        dest.w = 0;
        dest.h = 0;
        RectMakeEmpty( source );
        return;
    }
    CutToScroll( dest, source, *scroll );
}

} // namespace

void CSprite::DoTheRectStuff( CRect<int>& dest, CRect<int>& source, const CSprite& target, bool useScroll ) const
{
    Place( myRect, target.GetRect(), useScroll ? myScrollRect.get() : nullptr, dest, source );
}

bool CSprite::DrawTo( const CSprite& target )
{
    if( IsEmpty() || !IsWithinDrawnArea() )
        return false;
    CRect<int> dest;
    CRect<int> source;
    DoTheRectStuff( dest, source, target, true );
    if( !HasArea( dest ) || target.myImage == nullptr )
        return false;
    const CFillScope fill( *this, target );
    if( !fill.MayDraw() )
        return false;
    CheckAlpha( myAlpha );
    const bool drawn = myImage->BlitTo( target.myImage, source, dest, myContentsScale );
    CheckAlpha( 255 );
    return drawn;
}

bool CSprite::DrawTo( const CSprite& target, const CRect<int>& area )
{
    if( IsEmpty() || !IsWithinDrawnArea() )
        return false;
    const CFillScope fill( *this, target );
    if( !fill.MayDraw() )
        return false;
    CheckAlpha( myAlpha );
    CRect<int> part = area;
    RectKeepInside( part, myRect );
    const CRect<int> t = target.GetRect();
    CRect<int> dest( part.x - t.x, part.y - t.y, part.w, part.h );
    CRect<int> source( part.x - myRect.x, part.y - myRect.y, part.w, part.h );
    if( myScrollRect )
        CutToScroll( dest, source, *myScrollRect );
    // An area outside the scroll window leaves no width or height: nothing to draw.
    bool drawn = false;
    if( HasArea( dest ) && target.myImage != nullptr )
        drawn = myImage->BlitTo( target.myImage, source, dest );
    CheckAlpha( 255 );
    return drawn;
}

bool CSprite::CaptureBackground( const CSprite& target )
{
    if( IsEmpty() || !myUseBackground )
        return false;
    myLastRect = myRect;
    if( !RectHit( myRect, target.GetRect() ) )
        return false;
    CRect<int> dest;
    CRect<int> source;
    DoTheRectStuff( dest, source, target, true );
    // A background a little too large is kept, so a sprite that changes size by a few
    // pixels does not make a new surface each frame.
    const int slack = 20;
    const bool fits = myBackground != nullptr && myBackground->GetWidth() >= myLastRect.w &&
                      myBackground->GetWidth() <= myLastRect.w + slack &&
                      myBackground->GetHeight() >= myLastRect.h &&
                      myBackground->GetHeight() <= myLastRect.h + slack;
    if( !fits )
        ReplaceBackground( myLastRect.w, myLastRect.h );
    if( target.myImage == nullptr || myBackground == nullptr || !HasArea( dest ) )
        return false;
    myGlobalBackgroundCaptureInUse = true;
    return target.myImage->BlitTo( myBackground, dest, source );
}

bool CSprite::DrawBackground( const CSprite& target )
{
    if( IsEmpty() || myBackground == nullptr )
        return false;
    CRect<int> dest;
    CRect<int> source;
    Place( myLastRect, target.GetRect(), myScrollRect.get(), dest, source );
    if( target.myImage == nullptr || !HasArea( dest ) )
        return false;
    return myBackground->BlitTo( target.myImage, source, dest );
}

bool CSprite::Draw( const CSprite& target )
{
    if( IsEmpty() || ( myUpdateState != 1 && myUpdateState != 2 ) )
        return false;
    CaptureBackground( target );
    DrawTo( target );
    myUpdateState = 0;
    myMarked = false;
    return true;
}

bool CSprite::Hide( const CSprite& target )
{
    if( myUpdateState == 2 )
        return true;
    if( IsEmpty() )
        return false;
    myUpdateState = 2;
    return DrawBackground( target );
}

} // namespace ceng
