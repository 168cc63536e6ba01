#include "quillo_full/ui/menus/moviebars.h"

#include "ceng/gfx/sprites/spritefactory.h"
#include "quillo_full/ui/menus/spriteanimations.h"

namespace quillo {

namespace {

const char* const bar_file = "data/gfx/movie_bar.xml";
const unsigned int slide_ms = 2000;
const char* const slide_formula = "sin(t*1.57)";

// Where the bars start, stand while shown and go when closed (top-left corners).
const ceng::CPoint<int> starts[] = { { -3, -37 }, { -3, 320 } };
const ceng::CPoint<int> shown[] = { { -3, -3 }, { -3, 289 } };
const ceng::CPoint<int> gone[] = { { -3, -42 }, { -3, 331 } };

} // namespace

void OpenMovieBars( MovieBars& bars )
{
    bars.clear();
    for( int i = 0; i < 2; ++i )
    {
        ceng::CSmartPtr<ceng::CSprite> bar( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( bar_file ) );
        bar->Resize( 486, 37 );
        bar->SetZoomability( false );
        bar->MoveTo( starts[ i ].x, starts[ i ].y );
        StartSlide( bar.Get(), shown[ i ], slide_ms, slide_formula );
        bars.push_back( bar );
    }
}

void CloseMovieBars( MovieBars& bars )
{
    for( size_t i = 0; i < bars.size() && i < 2; ++i )
        if( bars[ i ].Get() != nullptr )
            StartSlide( bars[ i ].Get(), gone[ i ], slide_ms, slide_formula );
}

} // namespace quillo
