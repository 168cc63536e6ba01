// A level file through the physics task: loaded, played for a second without input, and
// written back as the editor would save it.
#include <memory>

#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "graphics_stand_in.h"
#include "quillo_full/world/cphysicstask.h"

void fuzz::Prepare()
{
    fuzz::CGraphicsStandIn::Get();
}

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( "documents/fuzz_level.xml", data, size );
    quillo::CPhysicsTask task;
    if( !task.LoadFromFile( "fuzz_level.xml", false ) )
        return;
    for( int step = 0; step < 60 && !task.IsLevelFinished(); ++step )
        task.Update( 0.017f );
    const std::unique_ptr<ceng::CXmlNode> written( task.GetAsData() );
}
