#ifndef QUILLO_UI_MENUS_MOVIEBARS_H
#define QUILLO_UI_MENUS_MOVIEBARS_H

#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace quillo {

/// The cinematic bars a level script slides over the top and bottom edges of the screen.
typedef std::vector<ceng::CSmartPtr<ceng::CSprite> > MovieBars;

/// Replaces bars with two new black bars ("data/gfx/movie_bar.xml", 486 x 37, not zoomed)
/// that slide in over 2000 ms, easing out: the top one from (-3, -37) to (-3, -3), the bottom
/// one from (-3, 320) to (-3, 289) (top-left corners, screen pixels). The file is the game's,
/// read once a run and never charged to a level; the sprites and slides are the work of
/// whoever opens the bars (a level's line pays for them), and a bar the open work meter
/// refuses stays null in bars.
void OpenMovieBars( MovieBars& bars );
/// Slides the bars out again over 2000 ms, to (-3, -42) and (-3, 331); nothing without bars.
/// They stay in bars until their owner lets them go.
void CloseMovieBars( MovieBars& bars );

} // namespace quillo

#endif
