#include "quillo_full/editor/groundmodeview.h"

#include <box2d/b2_body.h>

#include "ceng/gfx/sprites/spritefactory.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cquillographicsbridge.h"

namespace quillo {

namespace {

// The toolbar's pin button: the editor's picture of what stays put.
const char* const mark_file = "data/gfx/ui/toolbar_but_add_pin_06.xml";
// The mark's centre in screen pixels: right of the colour button, clear of the menu tab.
const int mark_x = 170;
const int mark_y = 24;
const unsigned char opaque = 255;

// Sets the alpha of every stroke of fixed ground in the task's world. Level pictures (bodies
// drawn from a sprite file) are left as the level made them.
void SetGroundStrokeAlpha( const CPhysicsTask& task, unsigned char alpha )
{
    const physics::CPhysicsWorld* world = task.GetImpl()->GetWorld();
    for( b2Body* body = world->GetFirstBody(); body; body = world->GetNextBody( body ) )
    {
        const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
        if( body->GetType() == b2_staticBody && bridge && bridge->HasDrawingData() && bridge->GetSprite().Get() )
            bridge->GetSprite()->SetAlpha( alpha );
    }
}

} // namespace

CGroundModeView::CGroundModeView() : myMark( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( mark_file ) )
{
    if( !myMark.Get() )
        return;
    myMark->SetZoomability( false );
    myMark->MoveCenterTo( mark_x, mark_y );
    myMark->SetVisibility( false );
}

void CGroundModeView::ShowEditing( bool groundMode, const CPhysicsTask& task )
{
    if( myMark.Get() )
        myMark->SetVisibility( groundMode );
    SetGroundStrokeAlpha( task, ground_stroke_alpha );
}

void CGroundModeView::ShowTesting( const CPhysicsTask& task )
{
    if( myMark.Get() )
        myMark->SetVisibility( false );
    SetGroundStrokeAlpha( task, opaque );
}

} // namespace quillo
