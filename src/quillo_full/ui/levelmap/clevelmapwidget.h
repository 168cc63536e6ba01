#ifndef QUILLO_UI_LEVELMAP_CLEVELMAPWIDGET_H
#define QUILLO_UI_LEVELMAP_CLEVELMAPWIDGET_H

#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/ui/widget.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/timer.h"
#include "quillo_full/ui/levelmap/cballroller.h"
#include "quillo_full/ui/levelmap/ccameramanager.h"
#include "quillo_full/ui/levelmap/ccheapmousecontroller.h"
#include "quillo_full/ui/levelmap/ccheapui.h"
#include "quillo_full/ui/levelmap/csimpleanimator.h"
#include "quillo_full/ui/levelmap/cstardisplay.h"
#include "quillo_full/ui/levelmap/levelmapdata.h"

namespace ceng {
namespace ui {
class CButtonWidget;
}
} // namespace ceng

namespace quillo {

class CQuilloDrawingData;
class CQuilloDrawingDataCollection;
class CQuilloDrawingResourceManager;

/// The selected level that opens the sea map instead of a level.
constexpr const char* map_open_seamap = "?open_seamap?";

/// Node button sprites by the node's state.
constexpr const char* map_select_empty = "data/gfx/ui/map_select_empty.xml";
constexpr const char* map_select_filled = "data/gfx/ui/map_select_filled.xml";
constexpr const char* map_select_unreachable = "data/gfx/ui/map_select_unreachable.xml";
constexpr const char* map_select_seastuff = "data/gfx/ui/map_select_seastuff.xml";
/// The notice a tap on a level not yet open brings up.
constexpr const char* map_locked_notice = "data/gfx/ui/map_locked_notice.xml";
/// The notice a tap on a finished level brings up when no path of finished levels leads the
/// ball there.
constexpr const char* map_no_path_notice = "data/gfx/ui/map_no_path_notice.xml";

/// One island of the level map: a button per level node, the hand-drawn paths between the
/// nodes, the island's background and doodles and, in map-editing mode, thumbnails and
/// draggable node handles. A tap on a node selects its level and rolls the shared ball there.
/// It fades, hides and dies on request of the level map, which reads its state every frame.
/// Positions are map units; times are the widget's own timer's ms. Engine thread only.
class CLevelMapWidget : public ceng::ui::CWidget
{
public:
    typedef ceng::math::CVector2<float> Vec;

    /// "loadgame Window" under parent at (-10000, -10000, 20000, 20000), timer started, an
    /// empty cheap UI with its mouse controller, on island 0. caches must outlive the widget.
    CLevelMapWidget( ceng::ui::CWidget* parent, CQuilloDrawingResourceManager& caches );
    ~CLevelMapWidget() override;
    CLevelMapWidget( const CLevelMapWidget& ) = delete;
    CLevelMapWidget& operator=( const CLevelMapWidget& ) = delete;

    /// Connects every node button's click to target's PrivateSignalCaller with the node
    /// index, and in map-editing mode every handle's drag end to target's JustRedoIt.
    void Init( CLevelMapWidget* target );
    /// Copies the graph and makes a button for every node on the current island (all when
    /// -1): map_select_empty when completed, else map_select_filled when connected to a
    /// completed node, else map_select_unreachable; types 1 and 3 map_select_seastuff. A
    /// reachable node's button shows its level's small thumbnail while hovered. Then the
    /// thumbnails (map-editing mode), the island's background, Init( this ).
    void CreateButtons( const std::vector<LevelMapEntity>& nodes, const std::vector<LevelMapConnections>& edges );
    /// Copies the edges and redraws the paths.
    void CreateConnections( const std::vector<LevelMapConnections>& edges );
    /// Draws every edge of the current island (both ends valid): open paths thick and dark,
    /// denied ones thin and grey (alpha 128, Z 59); a path the finished level has just opened
    /// is drawn denied and, in the new-path drawing, open (rendered later by Update).
    void RedrawConnections();
    /// Map-editing mode only: the small thumbnail of every shown node above it (alpha 200).
    void DoLevelThumbnails();
    /// Makes island current (-1 in map-editing mode) and shows its doodles (Z 58).
    void SetIsland( int island );
    /// A new camera manager (inactive in map-editing mode) with the camera table, following
    /// the ball; on the current island (or the ball's), centred on the ball's node at once.
    void InitCamera();
    /// True when an edge joins node to a completed node that is neither type 3 nor a type 1
    /// node on island 1.
    bool IsConnectedToCompleted( int node, const std::vector<LevelMapConnections>& edges ) const;
    /// A tap on node i: selects its level ("?open_seamap?" for types 1 and 3; type 2 and an
    /// invalid index are ignored) and rolls the ball there; the enter flag is set at once on
    /// the ball's own node or an uncompleted target, on arrival otherwise. No path: the ball
    /// stays and a notice says why (ShowNotice): map_no_path_notice for an open level (one
    /// completed or connected to a completed one, IsConnectedToCompleted), map_locked_notice
    /// for any other.
    void PrivateSignalCaller( int i );
    /// The notice of that sprite file (map_locked_notice, map_no_path_notice) on a plate across
    /// the bottom of the screen (screen pixels, in front of the map), held 1800 ms and faded
    /// out over the next 600 ms; a new tap starts it again, and another notice takes the
    /// place of the one shown. The card of node (the tapped node; -1 for none) goes with it:
    /// once the notice has faded out, a finger still on that node hovers it no more.
    void ShowNotice( const std::string& file, int node = -1 );
    /// Map-editing mode: nodes move to their handles, thumbnails (and paths) are redone.
    void JustRedoIt();
    /// Adds a doodle to the island (taking data over) and marks the island drawing saved.
    void AddDrawing( const ceng::CSmartPtr<ceng::CSprite>& sprite, CQuilloDrawingData* data );
    /// Holds the buttons and the camera back while the player doodles.
    void WeAreCurrentlyDrawing( bool drawing );
    /// While a menu covers the map: no button takes the finger, and the hovered button's card
    /// goes at once (it may come back under a finger that moves once uncovered).
    void SetCovered( bool covered );
    /// Replaces the sprite's animation by a fade out (255 to 0) or in over ms, filter 1.
    void DoAlphaAnimation( const ceng::CSmartPtr<ceng::CSprite>& sprite, bool out, unsigned int ms );
    /// Once: fades every sprite of the widget out over ms.
    void Hide( unsigned int ms );
    /// Fades every sprite in over ms and clears the hidden flag.
    void ShowAgain( unsigned int ms );
    /// Once: the widget dies now (time noted); fade also fades the screen to black (1400 ms).
    void KillMe( bool fade );
    /// Goes to another island: drops its sprites and paths, SetIsland, InitCamera, a new
    /// cheap UI and mouse controller, no selected level, alive again. Buttons and paths are
    /// made again by the caller.
    void ClearForIsland( int island );
    /// Map-editing mode: a release over another handle than the pressed one adds an edge.
    void OnEvent( ceng::ui::IEvent* event ) override;

    /// Once a frame: the new paths are drawn slowly from 500 ms on, the animator steps by
    /// 16 ms, the buttons get the finger.
    void Update();

    /// The ball (shared with the level map; may be empty).
    void SetBallRoller( const ceng::CSmartPtr<CBallRoller>& roller ) { myBallRoller = roller; }
    /// The level just finished, whose newly opened paths are drawn slowly.
    void SetFinishedLevel( const std::string& level ) { myFinishedLevel = level; }
    /// Lets the cheap mouse controller go (kept until the next Update).
    void DropMouseController();

    bool IsHidden() const { return myHidden; }
    bool IsDying() const { return myDying; }
    /// Ms of the widget's timer since it died.
    unsigned int GetTimeSinceDeath() const { return myTimer.GetTime() - myTimeOfDeath; }
    unsigned int GetTime() const { return myTimer.GetTime(); }
    const std::string& GetSelectedLevel() const { return mySelectedLevel; }
    int GetIsland() const { return myIsland; }
    const std::vector<LevelMapEntity>& GetNodes() const { return myNodes; }
    const std::vector<LevelMapConnections>& GetEdges() const { return myEdges; }
    CCheapUi& GetCheapUi() { return myUi; }
    CCheapMouseController* GetMouseController() const { return myMouseController.get(); }
    const ceng::CSmartPtr<CCameraManager>& GetCameraManager() const { return myCameraManager; }
    const ceng::CSmartPtr<ceng::CSprite>& GetPathSprite() const { return myPathSprite; }
    const ceng::CSmartPtr<ceng::CSprite>& GetNewPathSprite() const { return myNewPathSprite; }
    const ceng::CSmartPtr<CQuilloDrawingDataCollection>& GetPathDrawing() const { return myPathDrawing; }
    const ceng::CSmartPtr<CQuilloDrawingDataCollection>& GetNewPathDrawing() const { return myNewPathDrawing; }
    const std::vector<ceng::CSmartPtr<ceng::CSprite> >& GetIslandBackgrounds() const { return myBackgrounds; }
    const std::vector<ceng::CSmartPtr<ceng::CSprite> >& GetIslandDrawingSprites() const { return myDrawingSprites; }
    const ceng::CSmartPtr<CQuilloDrawingDataCollection>& GetIslandDrawing() const { return myIslandDrawing; }
    CSimpleAnimator& GetAnimator() { return myAnimator; }
    /// The notice last shown; empty until one is.
    const ceng::CSmartPtr<ceng::CSprite>& GetNotice() const { return myNotice; }

private:
    bool OnIsland( const LevelMapEntity& node ) const;
    bool ValidNode( int i ) const;
    void CreateButton( int index );
    ceng::CSmartPtr<ceng::CSprite> AltSprite( const LevelMapEntity& node ) const;
    void CreateHandle( int index );
    void HandlePressed( int value );
    void HandleOver( int value );
    void HandleOut( int value );
    void HandleDragged( int dx, int dy, int value );
    void FadeAll( bool out, unsigned int ms );

    bool myHidden;
    bool myDying;
    unsigned int myTimeOfDeath;
    ceng::CTimer myTimer;
    std::string mySelectedLevel;
    int myFirstPressedHandle;
    int myCurrentHandle;
    int myIsland;
    unsigned int myLastAnimatorStepMs;
    std::vector<ceng::CSmartPtr<ceng::CSprite> > myBackgrounds;
    std::vector<ceng::CSmartPtr<ceng::CSprite> > myDrawingSprites;
    std::vector<LevelMapEntity> myNodes;
    std::vector<LevelMapConnections> myEdges;
    /// Map-editing handles by node index (null for nodes not shown); the widget tree owns them.
    std::vector<ceng::ui::CButtonWidget*> myHandles;
    ceng::CSmartPtr<ceng::CSprite> myPathSprite;
    ceng::CSmartPtr<ceng::CSprite> myNewPathSprite;
    ceng::CSmartPtr<CQuilloDrawingDataCollection> myIslandDrawing;
    ceng::CSmartPtr<CQuilloDrawingDataCollection> myPathDrawing;
    ceng::CSmartPtr<CQuilloDrawingDataCollection> myNewPathDrawing;
    std::string myFinishedLevel;
    ceng::CSmartPtr<CBallRoller> myBallRoller;
    CQuilloDrawingResourceManager& myCaches;
    CCheapUi myUi;
    std::unique_ptr<CCheapMouseController> myMouseController;
    std::unique_ptr<CCheapMouseController> myRetiredMouseController;
    ceng::CSmartPtr<CCameraManager> myCameraManager;
    CSimpleAnimator myAnimator;
    ceng::CSmartPtr<ceng::CSprite> myNotice;
    std::string myNoticeFile;
    // Keeps the notice opaque for the first part of its time.
    CFilterWaitTill myNoticeHold;
    // The node whose card goes with the notice (-1: none).
    int myNoticeNode;
    // The buttons are held back while either holds.
    bool myDoodling;
    bool myCovered;
};

} // namespace quillo

#endif
