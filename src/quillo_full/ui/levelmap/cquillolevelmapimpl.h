#ifndef QUILLO_UI_LEVELMAP_CQUILLOLEVELMAPIMPL_H
#define QUILLO_UI_LEVELMAP_CQUILLOLEVELMAPIMPL_H

#include <memory>
#include <string>
#include <vector>

#include "ceng/inputdevice/imouseable.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/ui/levelmap/cballroller.h"
#include "quillo_full/ui/levelmap/ccolorcollection.h"
#include "quillo_full/ui/levelmap/cislandselector.h"
#include "quillo_full/ui/levelmap/clevelmapwidget.h"
#include "quillo_full/ui/levelmap/cmousedrawer.h"
#include "quillo_full/ui/levelmap/cquillolevelmap.h"
#include "quillo_full/ui/levelmap/cstardisplay.h"
#include "quillo_full/ui/levelmap/levelmapdata.h"
#include "quillo_full/ui/menus/cownedwidget.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// The level name a map opens on when no level was finished.
constexpr const char* map_default_level = "data/levels/level01.xml";
/// The development aid's camera notes, and the map-editing copy of the level graph.
constexpr const char* map_camera_notes_file = "temp/map_camerastuff.txt";
constexpr const char* map_editing_suffix = "_out";

/// One showing of the level map: the island widget, the sea map, the ball, the island
/// cameras, its own star display, and the doodling pen and eraser. A constant mouse target
/// while it exists. Its destructor saves the palette and, in map-editing mode, the graph.
class CQuilloLevelMap::CQuilloLevelMapImpl : public ceng::CMouseableImpl
{
public:
    typedef ceng::math::CVector2<float> Vec;

    /// callback: told of the chosen level (may be null); caches outlive the showing.
    CQuilloLevelMapImpl( IQuilloLevelCallback* callback, CQuilloDrawingResourceManager& caches );
    ~CQuilloLevelMapImpl() override;
    CQuilloLevelMapImpl( const CQuilloLevelMapImpl& ) = delete;
    CQuilloLevelMapImpl& operator=( const CQuilloLevelMapImpl& ) = delete;

    /// The level the map opens on (the finished one; "" for the first level).
    void SetLevelName( const std::string& level ) { myLevelName = level; }
    /// Reads the graph from mapFile (root "MapData") and builds the map (InitStuff).
    void Init( const std::string& mapFile, bool justFinished );
    /// Builds the map on the node of the level name: backgrounds, widget, sea map, ball (with
    /// the big star after a level, unless an island opens), camera, island opening.
    void InitStuff( const std::vector<LevelMapEntity>& nodes, const std::vector<LevelMapConnections>& edges,
                    bool justFinished );
    /// One frame: star display, sea map, island change, widget, camera, ball, entering and
    /// the hand-over of the chosen level (SelectedLevel at most once, more than 1400 ms after
    /// the widget died).
    void Update();
    /// The level graph as the widget holds it (root "MapData").
    void Serialize( ceng::CXmlFileSys* fs );

    // Doodling: button 1 draws, 4 erases; 8 and 2 the next colour, 16 the previous.
    void MouseButtonDown( unsigned int button ) override;
    void MouseButtonUp( unsigned int button ) override;
    void MouseMove( int x, int y ) override;
    void SetDrawingColor( const ceng::CColor<unsigned char>& colour );
    void PrevDrawingColor();
    void NextDrawingColor();
    /// Lets the player doodle (true) or not, while a menu covers the map; covered, the island's
    /// buttons take no finger and show no card either (CLevelMapWidget::SetCovered).
    void SetMouseDrawingEnabled( bool enabled );

    /// Removes every edge whose segment passes within 500 squared units of the pointer.
    void RemoveConnectionsAtPos();
    /// The node's GfxPosition; (0, 0) for an invalid id.
    Vec GetPositionForId( int id ) const;
    /// Writes the camera and background bounds of islands 0 .. 8 to map_camera_notes_file.
    void CalculateCameraPositions();
    /// p as a camera offset of the 1024 x 768 map view: (512 - p.x, 384 - p.y).
    static Vec ReverseEngineerCameraPos( const Vec& p );
    /// Shows the sea map at once, the island's lock opening; 1750 ms later back to island.
    void DoIslandLockOpenAnimation( int island );
    /// The chosen level once it is due: callback and level, and true, exactly once.
    bool TakeHandOver( IQuilloLevelCallback*& callback, std::string& level );

    CLevelMapWidget* GetWidget() const { return myWidget.Get(); }
    CIslandSelector* GetIslandSelector() const { return mySelector.get(); }
    const ceng::CSmartPtr<CBallRoller>& GetBallRoller() const { return myBallRoller; }
    CStarDisplay& GetStarDisplay() { return myStarDisplay; }
    const ceng::CSmartPtr<ceng::CSprite>& GetBigStar() const { return myBigStar; }
    const std::string& GetLevelName() const { return myLevelName; }

private:
    void ChangeIsland( int island );
    void Enter();
    void HandOver();
    bool PointerOnButton() const;
    void EndStroke();
    void EndErase();
    Vec WorldPointer() const;

    COwnedWidget<CLevelMapWidget> myWidget;
    std::unique_ptr<CIslandSelector> mySelector;
    CStarDisplay myStarDisplay;
    ceng::CSmartPtr<CBallRoller> myBallRoller;
    IQuilloLevelCallback* myCallback;
    IQuilloLevelCallback* myHandOverTo;
    std::string myHandOverLevel;
    std::string myLevelName;
    ceng::CSmartPtr<ceng::CSprite> myBackground;
    ceng::CSmartPtr<ceng::CSprite> myBlackHole;
    ceng::CSmartPtr<ceng::CSprite> myBigStar;
    std::string myMapFile;
    std::vector<LevelMapEntity> myNodes;
    std::vector<LevelMapConnections> myEdges;
    CMouseDrawer myDrawer;
    bool myDrawing;
    bool myErasing;
    bool myDrawingEnabled;
    ceng::CPoint<int> myPointer;
    Vec myPointerF;
    CColorCollection myColors;
    CQuilloDrawingResourceManager& myCaches;
};

} // namespace quillo

#endif
