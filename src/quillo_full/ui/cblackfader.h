#ifndef QUILLO_UI_CBLACKFADER_H
#define QUILLO_UI_CBLACKFADER_H

namespace ceng {
class CSprite;
}

namespace quillo {

/// The screen's fade to black and back, which hides every change of screen. One process-wide
/// fader, driven every 17 ms by a cooperative thread of the kernel, steps through eight
/// black frames ("data/gfx/title_fader_00.png" to "_07.png", 00 the darkest) while their
/// alpha ramps, drawn over the whole screen in front of everything. The black cover stays
/// until 250 ms after the last requested fade has run its time; a new request while a fade
/// runs restarts the fade from its own start and pushes that end out. Engine thread only.

/// Starts a fade to black over ms milliseconds; the screen is covered once ms have passed (at
/// once for 0). The first frame is on the screen before the call returns.
void FadeToBlack( unsigned int ms );
/// Starts a fade from black over ms milliseconds, which uncovers the screen.
void FadeFromBlack( unsigned int ms );

/// Loads the eight fade frames and the seven brush images ahead of their use.
void PreloadFadeImages();
/// Lets go of the eight preloaded fade frames (the brush images stay).
void UnloadFadeImages();

/// The fade frame on the screen now, or null while nothing is drawn.
const ceng::CSprite* GetFadeSprite();
/// How much of the screen the cover lets through now, as an alpha: 255 less the fade
/// frame's alpha, 255 while nothing is drawn.
unsigned char GetUncoveredAlpha();

} // namespace quillo

#endif
