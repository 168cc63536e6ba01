#include "ceng/gfx/sprites/fillscope.h"

#include <cmath>
#include <cstdint>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/icamera.h"
#include "ceng/gfx/sprites/sprite.h"

namespace ceng {

void CFillScope::Open( const CSprite& sprite, const CSprite& target, EDrawn drawn )
{
    myOuter = theOpen;
    if( myOuter != nullptr && myOuter->myArea != nullptr )
        return;
    myArea = sprite.myDrawnArea.get();
    myTarget = &target;
    myMode = EMode::counted;
    myMeasured = 0;
    // The content's frame count begins here, before any quad of the sprite is drawn: what it
    // draws first is measured on the frame's target under a scope of its own, never from
    // inside a quad's draw. That scope is whole before anything can throw, so an exception out
    // of the measure leaves no scope open.
    if( !myArea->IsFrameBegun() )
    {
        const CFillScope counting( myArea, &target, EMode::counted );
        myArea->CountFrame( CameraZoom() );
    }
    if( sprite.myFirst && myArea->IsFirstMeasured() )
        myMode = sprite.myFirst->IsAdmitted() ? EMode::paid : EMode::refused;
    else if( drawn == EDrawn::text && myArea->IsFrameUnzoomed() && sprite.myDrawnShare &&
             target.myImage == Gfx::myScreen )
        // A text draws a quad a glyph onto the screen: unzoomed they fill at most what its
        // share holds, taken at once.
        myMode = myArea->FillFrame( sprite.myDrawnShare->GetPixels() ) ? EMode::paid : EMode::refused;
    // Open only once complete: nothing after this can leave it open.
    myGoverns = true;
    theOpen = this;
}

CFillScope::CFillScope( CDrawnArea* area, const CSprite* target, EMode mode )
    : myGoverns( true ), myMode( mode ), myOuter( theOpen ), myArea( area ), myTarget( target ), myMeasured( 0 )
{
    theOpen = this;
}

double CFillScope::CameraZoom()
{
    const CTransformedRect unit = Gfx::GetCamera()->Transform( CRect<float>( 0.0f, 0.0f, 1.0f, 1.0f ), 0.0f );
    return std::fabs( static_cast<double>( unit.rect.w ) * static_cast<double>( unit.rect.h ) );
}

bool CFillScope::AdmitOtherwise( size_t pixels )
{
    if( theOpen->myMode == EMode::measured )
        theOpen->myMeasured = pixels > SIZE_MAX - theOpen->myMeasured ? SIZE_MAX : theOpen->myMeasured + pixels;
    return false;
}

size_t CFillScope::Measure( CSprite& sprite )
{
    // A hidden sprite is on no layer and draws nothing.
    if( theOpen == nullptr || !sprite.myDrawnArea || sprite.myLayer == nullptr )
        return 0;
    const CFillScope measuring( sprite.myDrawnArea.get(), theOpen->myTarget, EMode::measured );
    sprite.DrawTo( *measuring.myTarget );
    return measuring.myMeasured;
}

size_t CFirstFill::MeasureFrameFill()
{
    return CFillScope::Measure( mySprite );
}

} // namespace ceng
