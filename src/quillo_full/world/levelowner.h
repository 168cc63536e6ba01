#ifndef QUILLO_WORLD_LEVELOWNER_H
#define QUILLO_WORLD_LEVELOWNER_H

#include <optional>
#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/xmlloadscope.h"

namespace quillo {

class CQuilloDrawingData;

/// Whom what an object of a level makes is charged to: the content whose work meter was open
/// when the object was made or read (the level's during its load and its lines, none, the
/// game's, otherwise). The level's objects (the background and its elements, the bodies'
/// bridges, stars, wall pins and pins) keep it and make every sprite through it, so what they
/// make later, at a user pin, a step, a timer or a collision, costs the level's work meter,
/// live sprites, drawn area and picture memory (LevelBudget, LevelXmlFiles) exactly as what
/// they made at its load, whatever scope happens to be open then. Engine thread only.
class CLevelOwner
{
public:
    /// The owner of what is made now: the work meter open on this thread (null: the game's).
    CLevelOwner() : myMeter( ceng::OpenWorkMeter() ) {}

    /// The work meter charged; null for the game's.
    ceng::IWorkMeter* GetMeter() const { return myMeter; }

    /// A sprite of the file (named as the sprite factory takes it) charged to the owner; empty
    /// when the file gives none or the owner's bounds refuse it.
    ceng::CSmartPtr<ceng::CSprite> Sprite( const std::string& file ) const;
    /// The drawings' sprite (CreateDrawing at full size) charged to the owner.
    ceng::CSmartPtr<ceng::CSprite> Drawing( CQuilloDrawingData* data ) const;
    /// Runs make with the owner's charges open and gives back what it gives: for what an
    /// object makes besides its sprites (a fade's animator, a sprite of its own kind).
    template <class Make>
    auto Charged( Make make ) const
    {
        const CScope open( myMeter );
        return make();
    }

private:
    // The owner's charges while it lives: its meter and, for the level's, the level's picture
    // memory and read files. Nothing new while that meter is open already: inside the level's
    // load or line, the load's own budget and files are the ones that count.
    class CScope
    {
    public:
        explicit CScope( ceng::IWorkMeter* meter );
        CScope( const CScope& ) = delete;
        CScope& operator=( const CScope& ) = delete;

    private:
        std::optional<ceng::CLoadBudgetScope> myBudget;
        std::optional<ceng::CXmlLoadScope> myFiles;
        std::optional<ceng::CWorkScope> myWork;
    };

    ceng::IWorkMeter* myMeter;
};

} // namespace quillo

#endif
