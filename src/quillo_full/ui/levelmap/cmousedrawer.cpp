/*
 * Tracks one doodle stroke and one erase at a time for the level map. A press starts a stroke,
 * moves paint it live and record its world points, and lifting the finger returns the painted
 * sprite. Eraser calls go to the owned CMouseEraser, and every entry point does nothing while the
 * drawer is disabled.
 */
#include "quillo_full/ui/levelmap/cmousedrawer.h"

#include "quillo_full/drawing/cdrawinginterface.h"

namespace quillo {

CMouseDrawer::CMouseDrawer() :
    myDrawingInterface( new CDrawingInterface( false ) ),
    myDrawing( false ),
    myErasing( false ),
    myEnabled( false )
{
}

CMouseDrawer::~CMouseDrawer() = default;

void CMouseDrawer::OnMouseDown( const ceng::CPoint<int>& screen, const Vec& world )
{
    if( !myEnabled || myDrawing )
        return;
    myDrawing = true;
    myPath.AddPoint( world );
    myDrawingInterface->StartDrawing( screen );
}

void CMouseDrawer::OnMouseMove( const ceng::CPoint<int>& screen, const Vec& world )
{
    if( !myEnabled || !myDrawing )
        return;
    myDrawingInterface->DrawTo( screen );
    myPath.AddPoint( world );
}

ceng::CSmartPtr<ceng::CSprite> CMouseDrawer::OnMouseUp()
{
    if( !myEnabled || !myDrawing )
        return ceng::CSmartPtr<ceng::CSprite>();
    myDrawing = false;
    // The path is cleared before the sprite is returned, so callers must copy GetPath() before
    // calling OnMouseUp.
    myPath.Clear();
    return myDrawingInterface->EndDrawing();
}

void CMouseDrawer::EraserDown( const Vec& world )
{
    if( !myEnabled || myErasing )
        return;
    myErasing = true;
    myEraser.ClearPoints();
    myEraser.EraseTo( world );
}

void CMouseDrawer::EraserMove( const Vec& world )
{
    if( myEnabled && myErasing )
        myEraser.EraseTo( world );
}

void CMouseDrawer::EraserUp()
{
    if( !myEnabled || !myErasing )
        return;
    myErasing = false;
    myEraser.EndErasing();
}

} // namespace quillo
