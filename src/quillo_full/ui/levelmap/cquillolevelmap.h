#ifndef QUILLO_UI_LEVELMAP_CQUILLOLEVELMAP_H
#define QUILLO_UI_LEVELMAP_CQUILLOLEVELMAP_H

#include <memory>
#include <string>

#include "quillo_full/drawing/cquillodrawingresourcemanager.h"
#include "quillo_full/ui/levelmap/cstardisplay.h"
#include "quillo_full/ui/levelmap/ilevelmap.h"
#include "quillo_full/world/collectable.h"

namespace quillo {

/// The island map on which the player picks levels, and the receiver of every star collected
/// in a level (Collectable::mGlobalListener while it exists). Shown, it builds one island of
/// the level graph with the ball on the level it opens on, the sea map, the island cameras
/// and the player's doodles; a tapped level is handed to the level callback once, 1400 ms
/// after the screen starts fading. Its small star display and its caches live as long as the
/// map; everything else only while shown. Engine thread only.
class CQuilloLevelMap : public ICollectableListener, public ILevelMap
{
public:
    class CQuilloLevelMapImpl;

    /// Becomes the global star listener; in map-editing mode the UI camera is freed.
    CQuilloLevelMap();
    /// Hides, writes pending drawing, colour and map saves, stops listening for stars.
    ~CQuilloLevelMap() override;
    CQuilloLevelMap( const CQuilloLevelMap& ) = delete;
    CQuilloLevelMap& operator=( const CQuilloLevelMap& ) = delete;

    void SetLevelCallback( IQuilloLevelCallback* callback ) override { myCallback = callback; }
    /// A new showing (any earlier one goes) on the level last given to FinishedLevel (the
    /// first level when none), which is then forgotten; justFinished plays the big star or,
    /// at an island's star threshold, the island's opening. The level's small star display is
    /// hidden while the map is shown; the map has a panel of its own.
    void Show( bool justFinished ) override;
    /// Ends the showing; the level's small star display shows again.
    void Hide() override;
    bool IsShown() const override { return myImpl != nullptr; }
    /// The shown map, then the small star display.
    void Update() override;
    void FinishedLevel( const std::string& level ) override { myFinishedLevel = level; }
    void SetCurrentLevel( const std::string& level ) override { myPlayingLevel = level; }
    void OpenSmallDisplay() override;
    bool IsSmallDisplayOpen() const override;
    /// A pointer within (0 .. 199, 0 .. 79) opens the small star display, elsewhere closes it
    /// (only when the player opened it).
    void MouseMove( const ceng::CPoint<int>& point ) override;
    void SetMouseDrawingEnabled( bool enabled ) override;
    /// Removes the paths under the pointer (map authoring).
    void RemovePathAt();
    /// Star id of the level being played was collected at pos (screen pixels): a new one is
    /// recorded and counted and flies into the display, an old one floats away; the display
    /// opens.
    void CollectableKilled( int id, const ceng::math::CVector2<float>& pos ) override;

    /// The showing, or null.
    CQuilloLevelMapImpl* GetImpl() const { return myImpl.get(); }
    CStarDisplay& GetStarDisplay() { return myStarDisplay; }

private:
    std::unique_ptr<CQuilloLevelMapImpl> myImpl;
    CStarDisplay myStarDisplay;
    /// The XML cache and the drawing cache in one.
    CQuilloDrawingResourceManager myCaches;
    IQuilloLevelCallback* myCallback;
    std::string myFinishedLevel;
    std::string myPlayingLevel;
};

} // namespace quillo

#endif
