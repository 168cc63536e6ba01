#ifndef QUILLO_UI_LEVELMAP_CISLANDSELECTOR_H
#define QUILLO_UI_LEVELMAP_CISLANDSELECTOR_H

#include <memory>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/timer.h"
#include "quillo_full/ui/levelmap/ccheapui.h"
#include "quillo_full/ui/levelmap/csimpleanimator.h"
#include "quillo_full/ui/levelmap/islanddata.h"

namespace quillo {

class CCameraManager;
class CCheapMouseController;
class CQuilloDrawingData;
class CQuilloDrawingDataCollection;
class CQuilloDrawingResourceManager;

/// Sprites of the sea map.
constexpr const char* map_lock_sprite = "data/gfx/ui/map_icon_locked.xml";
constexpr const char* map_lock_text_sprite = "data/gfx/ui/map_icon_text.xml";
/// How long the pending island waits on the sea map before the map goes there, in ms from
/// the selector's building.
constexpr unsigned int pending_island_delay_ms = 1750;

/// The sea map: one button per island, drawn from the island's drawing, with a lock and the
/// island's star threshold on every island the player's stars do not open yet. Taps on an
/// open island choose it; the level map then goes there. When the star count has just
/// reached a threshold, that island's lock opens: it fades, grows and rises over 1500 ms
/// while taps are held back. Starts hidden (everything at alpha 0). Positions are map units.
/// Engine thread only.
class CIslandSelector
{
public:
    /// The sprites of one island on the sea map; lock and text are empty when it is open.
    struct CIslandButton
    {
        ceng::CSmartPtr<ceng::CSprite> button;
        ceng::CSmartPtr<ceng::CSprite> lock;
        ceng::CSmartPtr<ceng::CSprite> text;
        /// The lock opens now: it plays its opening and stays gone.
        bool opening = false;
    };

    /// Builds the hidden sea map: the islands of "data/map/island_data.xml" and the camera
    /// scale of the sea from "data/map/islands_and_cameras.xml" (both through the cache), the
    /// sea drawing "data/map/sea_drawing.xml" (from the drawing cache, which must outlive the
    /// selector), and for each island in list order its button, lock and text, and a cheap
    /// widget whose id is the island's index; then Init(this).
    explicit CIslandSelector( CQuilloDrawingResourceManager& caches );
    ~CIslandSelector();
    CIslandSelector( const CIslandSelector& ) = delete;
    CIslandSelector& operator=( const CIslandSelector& ) = delete;

    /// Connects each island's click to target's PrivateSignalCaller with the island's index.
    void Init( CIslandSelector* target );

    /// Once a frame: steps the animator by 16 ms whenever more than 16 ms passed since its
    /// last step, hands the finger to the buttons while shown, and, once the timer has passed
    /// pending_island_delay_ms with a pending island, makes it the chosen one and hides.
    void Update();

    /// When hidden: shows the sea map, fading every sprite in over ms, with a new mouse
    /// controller for the buttons (held back while a lock opens or the player draws).
    void Show( unsigned int ms );
    /// When shown: hides it, fading every sprite out over 1500 ms, and lets the mouse
    /// controller go (at the next Update, as a tap may be what hides it).
    void Hide();

    /// A tap on island index: an island the star count opens becomes the chosen island (its
    /// island_id) and the sea map hides. A locked island or an index outside the list is
    /// ignored.
    void PrivateSignalCaller( int index );
    /// True when the star count, not 0, equals some island's threshold (an island has just
    /// opened); false in map-editing mode.
    bool HasSpecialStarAmount() const;

    /// Adds a doodle of the player (taking data over) to the sea drawing and its sprite to
    /// the sea map's sprites, and marks the sea drawing saved in the drawing cache.
    void AddDrawing( const ceng::CSmartPtr<ceng::CSprite>& sprite, CQuilloDrawingData* data );
    /// Holds the buttons and the camera back while the player draws (true), lets them go after.
    void WeAreCurrentlyDrawing( bool drawing );
    /// Replaces the sprite's animation by a fade out (255 to 0) or in (0 to 255) over ms,
    /// eased by numeric filter 1.
    void DoAlphaAnimation( const ceng::CSmartPtr<ceng::CSprite>& sprite, bool out, unsigned int ms );
    /// The factor by which sea-map sprites are scaled: 1 / the zoom of the sea's camera file
    /// (island 0), so they show at their own size; 1 without a usable camera file.
    float GetInvCameraScale() const { return myInvCameraScale; }

    /// The camera manager (shared with the map's widget) held back while the player draws.
    void SetCameraManager( const ceng::CSmartPtr<CCameraManager>& manager ) { myCameraManager = manager; }

    bool IsHidden() const { return myHidden; }
    /// The island_id chosen by a tap or by the pending island; -1 none.
    int GetChosenIsland() const { return myChosenIsland; }
    /// The chosen island, cleared.
    int TakeChosenIsland();
    /// The island the map returns to after a lock opened (-1 none).
    void SetPendingIsland( int island ) { myPendingIsland = island; }
    int GetPendingIsland() const { return myPendingIsland; }
    /// True while a lock opens (from the building until EndLockAnimation).
    bool IsLockAnimation() const { return myLockAnimation; }
    /// The map has gone back to the island: taps are let through again.
    void EndLockAnimation();

    const std::vector<IslandData>& GetIslands() const { return myIslands.islands; }
    const std::vector<CIslandButton>& GetIslandButtons() const { return myButtons; }
    const std::vector<ceng::CSmartPtr<ceng::CSprite> >& GetSeaSprites() const { return mySeaSprites; }
    CCheapUi& GetCheapUi() { return myUi; }
    /// The buttons' mouse controller; null while hidden.
    CCheapMouseController* GetMouseController() const { return myMouseController.get(); }
    CSimpleAnimator& GetAnimator() { return myAnimator; }

    ceng::CMyIncomingSignals myIncomingSignals;

private:
    void BuildSea();
    void BuildIsland( int index, int starCount );
    ceng::CSmartPtr<ceng::CSprite> ButtonSprite( const IslandData& island );
    void OpenLock( const CIslandButton& sprites );
    void NewMouseController();
    bool ButtonsHeldBack() const;
    void FadeAll( bool out, unsigned int ms );

    bool myHidden;
    CIslandList myIslands;
    std::vector<ceng::CSmartPtr<ceng::CSprite> > mySeaSprites;
    std::vector<CIslandButton> myButtons;
    int myChosenIsland;
    int myPendingIsland;
    CQuilloDrawingResourceManager& myCaches;
    ceng::CSmartPtr<CQuilloDrawingDataCollection> mySeaDrawing;
    bool myLockAnimation;
    bool myDrawing;
    ceng::CTimer myTimer;
    unsigned int myLastAnimatorStepMs;
    float myInvCameraScale;
    CCheapUi myUi;
    std::unique_ptr<CCheapMouseController> myMouseController;
    std::unique_ptr<CCheapMouseController> myRetiredMouseController;
    ceng::CSmartPtr<CCameraManager> myCameraManager;
    CSimpleAnimator myAnimator;
};

} // namespace quillo

#endif
