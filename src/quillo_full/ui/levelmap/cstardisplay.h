#ifndef QUILLO_UI_LEVELMAP_CSTARDISPLAY_H
#define QUILLO_UI_LEVELMAP_CSTARDISPLAY_H

#include <cstddef>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/timer.h"
#include "quillo_full/ui/levelmap/csimpleanimator.h"
#include "quillo_full/utils/numericfilters.h"

namespace quillo {

/// Holds an animation back until the fraction w of its time has passed, then runs it over
/// the rest: 0 while t < w, (t - w) / (1 - w) from there (limited to 0 .. 1 with clamp).
class CFilterWaitTill : public INumericFilter
{
public:
    /// w: the fraction of the time waited, 0 .. 1.
    explicit CFilterWaitTill( float w ) : myWait( w ) {}

    float Filter( float t, bool clamp ) override;
    /// -1.
    int GetType() const override;

    void SetWait( float w ) { myWait = w; }
    float GetWait() const { return myWait; }

private:
    float myWait;
};

/// The small panel in the level map's top-left corner: the star icon with "x N / T" (N stars
/// collected of the T the game's levels hold), the level's number, its record time and the
/// time of the run. It fades in when opened, closes 5 s after the last opening unless opened
/// permanently, and plays the star effects: a new star flies into the icon, which flashes; a
/// star collected before floats up and fades. However many stars a level gives at once, at
/// most most_flights of them fly at a time and one flash plays at a time: the others are
/// counted without an effect. The texts come from the level list, the star count from its
/// star manager. Times are the application timer's milliseconds; positions are pixels of the
/// screen layer. Engine thread only.
class CStarDisplay
{
public:
    typedef ceng::math::CVector2<float> Vec;

    /// Who opened the panel.
    enum { state_closed = 0, state_open = 1, state_open_by_player = 2 };

    /// The most stars flying at once, new and old ones together.
    static constexpr size_t most_flights = 3;

    /// Closed, no sprites yet, the star count read from the star manager and the stars it is
    /// out of counted in the level list's level files, timed from now.
    CStarDisplay();
    ~CStarDisplay();
    CStarDisplay( const CStarDisplay& ) = delete;
    CStarDisplay& operator=( const CStarDisplay& ) = delete;

    /// Makes the missing sprites and, unless a refresh is held back (IncreaseStarCount), sets
    /// the texts: "x " + the star count + " / " + the levels' stars, "level " + the current
    /// level, the record and the run's time.
    void Refresh();
    /// Refreshes and keeps the panel open until 5 s from now; a closed panel fades in. The
    /// panel counts as opened by the game from then on.
    void OpenDisplay();
    /// An open panel fades out and closes.
    void CloseDisplay();
    /// Opens the panel for good (it never closes by time) and brings its sprites to Z 1: the
    /// map's own panel, which shows the star count and its icon only, as no level is played
    /// on the map (the level's number, record and clock stay hidden).
    void OpenPermanently();
    /// Hides every piece of the panel (a level's panel while the map lies over the level), or
    /// shows again what it showed.
    void SetHidden( bool hidden );
    /// The player opens a closed panel (hovering its corner); nothing when it is open.
    void MouseOpenDisplay();
    /// Closes the panel only when the player opened it.
    void MouseCloseDisplay();
    /// One more star; the count text shows it 1000 ms from now, when the flying star lands.
    void IncreaseStarCount();
    /// A new star taken at p: it flies into the icon (1500 ms) and the icon flashes, unless
    /// most_flights stars fly already (no flight) or a flash plays (no second flash).
    void CollectedAStar( const Vec& p );
    /// A star taken again at p: it floats 150 pixels up, shrinks and fades (1500 ms), unless
    /// most_flights stars fly already.
    void CollectedAnOldStar( const Vec& p );

    /// Call every frame: steps the fades and effects (after more than 16 ms), applies a held
    /// back text refresh and the closing time once they have passed, and shows the run's time.
    void Update();

    /// True while a star effect plays.
    bool IsShowingAnimation() const;
    /// True while the panel is open (by the game or the player).
    bool IsOpen() const { return myOpenState != state_closed; }
    int GetOpenState() const { return myOpenState; }
    int GetStarCount() const { return myStarCount; }
    /// The stars the count is out of: those the level list's levels held at construction.
    int GetStarTotal() const { return myStarTotal; }
    /// The stars flying now, new and old ones.
    size_t GetFlightCount() const;
    /// True while the icon's flash plays.
    bool IsFlashing() const { return Now() < myFlashEnd; }
    /// The fades and effects, for tools and tests that follow them.
    const CSimpleAnimator& GetAnimator() const { return myAnimator; }
    /// The panel's sprites (empty until the first refresh).
    const ceng::CSmartPtr<ceng::CSprite>& GetCountText() const { return myCountText; }
    const ceng::CSmartPtr<ceng::CSprite>& GetStarIcon() const { return myStarIcon; }
    const ceng::CSmartPtr<ceng::CSprite>& GetStageText() const { return myStageText; }
    const ceng::CSmartPtr<ceng::CSprite>& GetRecordText() const { return myRecordText; }
    const ceng::CSmartPtr<ceng::CSprite>& GetTimeText() const { return myTimeText; }

private:
    unsigned int Now() const;
    void CreateSprites();
    // Shows or hides the sprites as the two flags above say.
    void ApplyVisibility();
    // Fades the count text and the star icon in or out, turning a running fade back.
    void Fade( bool in );
    // A big star sprite with its centre point, at 66 x 63, centred at (p.x, p.y + 24.5).
    ceng::CSmartPtr<ceng::CSprite> BigStarAt( const Vec& p, Vec& centre );
    void Animate( const ceng::CSmartPtr<ceng::CSprite>& sprite, ISimpleAnimation* animation, unsigned int ms );
    // Whether one more star may fly now; when it may, its landing is noted.
    bool TakeFlight();
    // The icon's flash for a new star's flight.
    void Flash();

    ceng::CTimer myTimer;
    unsigned int myLastUpdate;
    unsigned int myAnimationEnd;
    unsigned int myTextRefreshTime;
    unsigned int myCloseTime;
    // When each star flying lands (those past are dropped as flights are taken); when the
    // flash ends.
    std::vector<unsigned int> myFlightEnds;
    unsigned int myFlashEnd;
    int myStarCount;
    int myStarTotal;
    int myOpenState;
    CSimpleAnimator myAnimator;
    CFilterWaitTill myWaitFilterA;
    CFilterWaitTill myWaitFilterB;
    ceng::CSmartPtr<ceng::CSprite> myCountText;
    ceng::CSmartPtr<ceng::CSprite> myStarIcon;
    ceng::CSmartPtr<ceng::CSprite> myStageText;
    ceng::CSmartPtr<ceng::CSprite> myRecordLabel;
    ceng::CSmartPtr<ceng::CSprite> myRecordText;
    ceng::CSmartPtr<ceng::CSprite> myTimeText;
    // The whole panel hidden (SetHidden); the level's lines left out (OpenPermanently).
    bool myHidden;
    bool myStarCountOnly;
};

} // namespace quillo

#endif
