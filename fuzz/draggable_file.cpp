// A "Draggable" file through the physics task, as the editor uses one: the object is placed,
// dragged, turned and dropped, saved again, and the level played for a moment.
#include "fuzz_support.h"
#include "graphics_stand_in.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/idraggableinterface.h"

void fuzz::Prepare()
{
    fuzz::CGraphicsStandIn::Get();
}

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( "documents/fuzz_object.tmp", data, size );
    quillo::CPhysicsTask task;
    quillo::IDraggableInterface* object = task.LoadDraggableObject( "fuzz_object.tmp", ceng::math::CVector2<float>( 1.0f, -2.0f ) );
    if( !object )
        return;
    object->DragTo( ceng::CPoint<int>( 200, 100 ) );
    object->RotateAround( ceng::CPoint<int>( 240, 160 ), 0.5f );
    object->EndDragging();
    task.SaveDraggableToFile( object, "fuzz_object_copy.tmp" );
    task.ReleaseDraggableObject( object );
    for( int step = 0; step < 10; ++step )
        task.Update( 0.017f );
}
