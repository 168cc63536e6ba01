/*
 * Draws the screen layer by redrawing every drawn sprite into a sprite that wraps the current
 * screen surface, from the highest Z to the lowest. Every change (add, remove, sort, hide, show,
 * HideTo) only sets myDrawAll. Update is called once a frame: it first makes the target follow
 * Gfx::myScreen, then runs DrawAll when a redraw has been asked for. Hidden sprites are kept in a
 * separate multiset and return to the drawn order only through ShowSprite.
 */
#include "ceng/gfx/sprites/screenlayerimmediate.h"

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/utils/work/workmeter.h"

namespace ceng {

namespace {

// The screen as a sprite to draw into. The screen surface belongs to the graphics task, so
// this sprite never frees it, not even a screen that has since been replaced.
class CScreenTarget : public CSprite
{
public:
    explicit CScreenTarget( IPixel* screen ) : CSprite( screen ) {}

    ~CScreenTarget() override
    {
        myImage = nullptr;
        myBaseImage = nullptr;
    }

    void SetPixelData( IPixel* p ) override
    {
        myImage = p;
        myBaseImage = p;
        // A null surface gives a 0 by 0 rect.
        myRect.w = p ? p->GetWidth() : 0;
        myRect.h = p ? p->GetHeight() : 0;
    }
};

} // namespace

CScreenLayerImmediateMode::CScreenLayerImmediateMode()
    : myDrawAll( false ), myScreen( Gfx::myScreen ), myTarget( std::make_unique<CScreenTarget>( Gfx::myScreen ) )
{
}

CScreenLayerImmediateMode::~CScreenLayerImmediateMode() = default;

int CScreenLayerImmediateMode::GetType() const
{
    return CSprite::sprite_screenlayer;
}

bool CScreenLayerImmediateMode::IsEmpty() const
{
    return mySprites.IsEmpty();
}

void CScreenLayerImmediateMode::AddSprite( CSprite* s )
{
    if( s == nullptr )
        return;
    CheckUpdate();
    mySprites.Insert( s );
}

void CScreenLayerImmediateMode::RemoveSprite( CSprite* s )
{
    CheckUpdate();
    // A redraw is asked for even when s is not in the order, since CheckUpdate runs first.
    const CSpriteOrder::const_iterator place = mySprites.Find( s );
    if( place != mySprites.end() )
        mySprites.Erase( place );
}

void CScreenLayerImmediateMode::SortSprites()
{
    CheckUpdate();
    mySprites.Resort();
}

void CScreenLayerImmediateMode::HideSprite( CSprite* s )
{
    RemoveSprite( s );
    // Recorded even when s was not being drawn. The multiset keeps one entry for each call, and
    // ShowSprite or ForgetHidden removes only one of them.
    myHiddenSprites.insert( s );
}

void CScreenLayerImmediateMode::ShowSprite( CSprite* s )
{
    CheckUpdate();
    const auto hidden = myHiddenSprites.find( s );
    if( hidden == myHiddenSprites.end() )
        return;
    myHiddenSprites.erase( hidden );
    AddSprite( s );
}

void CScreenLayerImmediateMode::ForgetHidden( const CSprite* s )
{
    const auto hidden = myHiddenSprites.find( s );
    if( hidden != myHiddenSprites.end() )
        myHiddenSprites.erase( hidden );
}

void CScreenLayerImmediateMode::CheckUpdate()
{
    myDrawAll = true;
}

void CScreenLayerImmediateMode::SetDrawAll()
{
    myDrawAll = true;
}

void CScreenLayerImmediateMode::HideTo( CSprite* )
{
    myDrawAll = true;
}

void CScreenLayerImmediateMode::HideTo( int )
{
    myDrawAll = true;
}

void CScreenLayerImmediateMode::SetTarget( CSprite* ) {}

CSprite* CScreenLayerImmediateMode::GetTarget()
{
    return myTarget.get();
}

void CScreenLayerImmediateMode::Update()
{
    myScreen = Gfx::myScreen;
    // The clip rect becomes the target's rect, so a resized screen differs from the target here
    // and forces a full redraw.
    const CRect<int> screenRect = myScreen->GetClipRect();
    // A replaced screen of the same size is followed too: the old one may be gone.
    if( myTarget->GetPixelData( myTarget.get() ) != myScreen || myTarget->GetRect() != screenRect )
    {
        myTarget->SetPixelData( myScreen );
        myTarget->SetRect( screenRect );
        myDrawAll = true;
    }
    if( myDrawAll )
        DrawAll( *myTarget );
}

bool CScreenLayerImmediateMode::Draw( const CSprite& target )
{
    return DrawAll( target );
}

bool CScreenLayerImmediateMode::DrawAll( const CSprite& target )
{
    // The drawn-area frame starts before the empty test, so each call begins a new frame of
    // content fill even when nothing is drawn.
    CDrawnArea::StartFrame();
    if( mySprites.IsEmpty() )
        return false;
    // Back to front: drawing a sprite changes no layer.
    const std::vector<CSprite*>& walk = mySprites.Walk();
    // Walk is in ascending Z. Walking it in reverse draws, for example, Z 9, then 5, then 1, so
    // the Z 1 sprite is drawn last and ends on top.
    for( auto sprite = walk.rbegin(); sprite != walk.rend(); ++sprite )
        ( *sprite )->DrawTo( target );
    myScreen->AddRect( myScreen->GetClipRect() );
    return true;
}

} // namespace ceng
