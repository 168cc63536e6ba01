// Background elements: the input as a "BackgroundData" file added under an id, shown, hidden,
// told of user pins and shown again; then as a level's "Background" element, read and written
// back.
#include <string>

#include "ceng/tasks/fakethread.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "graphics_stand_in.h"
#include "quillo_full/world/cbackgroundhandler.h"

void fuzz::Prepare()
{
    fuzz::CGraphicsStandIn::Get();
}

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    // Sprites kept for their fades by earlier inputs go once their time is up.
    ceng::CFakeThread::RunThreads( 0 );
    {
        quillo::CBackgroundHandler handler;
        handler.AddABackgroundElement( fuzz::WriteScratch( "fuzz.xml", data, size ), "fuzz" );
        handler.ShowBackgroundElement( "fuzz" );
        handler.OnDrawAUserPin();
        handler.HideBackgroundElement( "fuzz" );
        handler.ShowBackgroundElement( "fuzz" );
        std::string written;
        ceng::XmlSaveToMemory( handler, written, "Background" );
    }
    quillo::CBackgroundHandler level;
    ceng::XmlLoadFromMemory( level, fuzz::Text( data, size ), "Background" );
    level.OnDrawAUserPin();
    std::string written;
    ceng::XmlSaveToMemory( level, written, "Background" );
}
