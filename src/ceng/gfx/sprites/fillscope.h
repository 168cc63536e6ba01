#ifndef CENG_GFX_SPRITES_FILLSCOPE_H
#define CENG_GFX_SPRITES_FILLSCOPE_H

#include <cstddef>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/work/workmeter.h"

namespace ceng {

/// Counts what a sprite's draw fills of the screen against the drawn area of the content that
/// placed the sprite (ceng::CDrawnArea), whatever its picture or font: every quad drawn onto the
/// screen while the scope is open asks AdmitQuad, so no kind of drawable passes uncounted.
/// Each sprite's draw opens one; the game's own sprites count nothing, so theirs opens nothing
/// and costs a test. A scope opened inside one that counts for content counts as that one
/// does: whatever a content's sprite draws is the content's. Engine thread only.
class CFillScope
{
public:
    /// What the sprite draws: a text draws a quad a glyph.
    enum class EDrawn
    {
        picture,
        text,
    };

    /// Opens the count of sprite's drawing into target: against its content's drawn area, or
    /// nothing for the game's own sprites. Begins the content's count of the frame once a
    /// frame (CDrawnArea::CountFrame), which measures and admits what it draws first where the
    /// frame could pass the bound. A text drawn onto the screen in a frame that shows nothing
    /// larger than it is takes the share it holds at once, in place of a count a glyph.
    CFillScope( const CSprite& sprite, const CSprite& target, EDrawn drawn = EDrawn::picture )
        : myGoverns( false ), myMode( EMode::game )
    {
        if( sprite.myDrawnArea )
            Open( sprite, target, drawn );
    }
    ~CFillScope()
    {
        if( myGoverns )
            theOpen = myOuter;
    }
    CFillScope( const CFillScope& ) = delete;
    CFillScope& operator=( const CFillScope& ) = delete;

    /// False when the sprite is not to be drawn in this frame: one its content draws first
    /// whose fill did not fit, or a text whose share did not.
    bool MayDraw() const { return myMode != EMode::refused; }

    /// Whether the quads drawn now are counted (AdmitQuad may answer false): false outside a
    /// scope, for the game's own sprites and for one admitted first or taken whole in this
    /// frame, whose quads are then drawn without their fill computed.
    static bool Counts() { return theOpen != nullptr && theOpen->myMode >= EMode::counted; }

    /// What the screen's quad draw asks before it draws a quad filling pixels of the screen
    /// (its setup included): true to draw it. False past the content's bound in this frame
    /// (CDrawnArea::FillFrame), and while measuring (counted, not drawn). True outside a
    /// scope, for the game's own sprites, and for a sprite admitted first or taken whole in
    /// this frame (its fill counted as it was measured or by its share).
    static bool AdmitQuad( size_t pixels )
    {
        // Every quad drawn asks: the plain count stays here, in the caller.
        if( theOpen == nullptr || theOpen->myMode < EMode::counted )
            return true;
        if( theOpen->myMode == EMode::counted )
            return theOpen->myArea->FillFrame( pixels );
        return AdmitOtherwise( pixels );
    }

    /// The pixels drawing sprite into the open scope's target would fill in this frame: its
    /// draw run with each quad computed and counted here, none drawn. 0 outside a scope.
    static size_t Measure( CSprite& sprite );

private:
    // Those from counted on count their quads.
    enum class EMode
    {
        game,     // changes nothing: the game's own, or inside a content's count
        paid,     // counted when the frame's count began, or whole as the draw began
        counted,  // each quad against the area
        measured, // summed, not drawn
        refused,  // not drawn in this frame
    };

    // The count of a content's sprite: governs unless an outer scope counts for content.
    void Open( const CSprite& sprite, const CSprite& target, EDrawn drawn );
    // AdmitQuad while measuring or refused.
    static bool AdmitOtherwise( size_t pixels );
    // What the frame's camera multiplies a quad's area by.
    static double CameraZoom();

    // The scope open on the engine thread: the innermost that governs, or null.
    static inline CFillScope* theOpen = nullptr;

    CFillScope( CDrawnArea* area, const CSprite* target, EMode mode );

    // False for the game's own sprites and when an outer scope counts for content: this one
    // then changes nothing, and the members below myMode are not set.
    bool myGoverns;
    EMode myMode;
    CFillScope* myOuter;
    CDrawnArea* myArea;
    const CSprite* myTarget;
    size_t myMeasured;
};

/// What a sprite its content draws first (CSprite::DrawFirst) fills of a frame: measured through
/// the sprite's own draw (CFillScope::Measure) when the content's frame count begins.
class CFirstFill : public IDrawnFirst
{
public:
    /// Measures sprite, which outlives it.
    explicit CFirstFill( CSprite& sprite ) : mySprite( sprite ), myAdmitted( false ) {}
    CFirstFill( const CFirstFill& ) = delete;
    CFirstFill& operator=( const CFirstFill& ) = delete;

    size_t MeasureFrameFill() override;
    void AdmitToFrame( bool admitted ) override { myAdmitted = admitted; }
    /// Whether its fill was counted in the frame being drawn.
    bool IsAdmitted() const { return myAdmitted; }

private:
    CSprite& mySprite;
    bool myAdmitted;
};

} // namespace ceng

#endif
