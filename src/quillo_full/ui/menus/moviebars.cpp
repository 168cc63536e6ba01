#include "quillo_full/ui/menus/moviebars.h"

#include <memory>

#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/ui/menus/spriteanimations.h"
#include "quillo_full/world/clevelconsole.h"

namespace quillo {

namespace {

const char* const bar_file = "data/gfx/movie_bar.xml";
const unsigned int slide_ms = 2000;
const char* const slide_formula = "sin(t*1.57)";

// Where the bars start, stand while shown and go when closed (top-left corners).
const ceng::CPoint<int> starts[] = { { -3, -37 }, { -3, 320 } };
const ceng::CPoint<int> shown[] = { { -3, -3 }, { -3, 289 } };
const ceng::CPoint<int> gone[] = { { -3, -42 }, { -3, 331 } };

// The bar's sprite file is the game's own: read once a run, outside any level's load, so that
// a level opening the bars at every step neither reads it again nor has it counted against its
// files. Null (said once by the reader) when it cannot be read: the bars then draw nothing.
ceng::CXmlNode* BarDescription()
{
    static const std::unique_ptr<ceng::CXmlNode> description = [] {
        const CLevelConsole::CGameScope game;
        return ceng::XmlLoadTree( bar_file );
    }();
    return description.get();
}

// A new slide replaces the one still running on the bar: a script that opens and closes the
// bars over and over keeps one slide a bar, not one for each call.
void SlideTo( ceng::CSprite* bar, const ceng::CPoint<int>& target )
{
    ceng::CAnimationUpdator::GetSingletonPtr()->RemoveExternal( bar );
    StartSlide( bar, target, slide_ms, slide_formula );
}

} // namespace

void OpenMovieBars( MovieBars& bars )
{
    bars.clear();
    // Their picture is the game's too, never counted against a level's files; what the bars
    // make (two sprites, two slides) is the work of whoever opens them.
    const ceng::CLoadBudgetScope uncharged( nullptr );
    for( int i = 0; i < 2; ++i )
    {
        ceng::CSmartPtr<ceng::CSprite> bar( ceng::CSpriteFactory::GetSingletonPtr()->LoadSpriteFromXmlNode( BarDescription() ) );
        bars.push_back( bar );
        if( bar.Get() == nullptr )
            continue;
        bar->Resize( 486, 37 );
        bar->SetZoomability( false );
        bar->MoveTo( starts[ i ].x, starts[ i ].y );
        SlideTo( bar.Get(), shown[ i ] );
    }
}

void CloseMovieBars( MovieBars& bars )
{
    for( size_t i = 0; i < bars.size() && i < 2; ++i )
        if( bars[ i ].Get() != nullptr )
            SlideTo( bars[ i ].Get(), gone[ i ] );
}

} // namespace quillo
