// A level's drawings ("DrawingData": a collection of strokes, each naming its brush) read as a
// body's or the background's are, painted, rubbed by the eraser, scaled, jittered and written
// back. Beside them in the player's folder lies a normal-alpha brush,
// "fuzz_normal_alpha_brush.xml" (the game ships none), so that strokes reach each of the three
// mixers: the game's eraser brush, that brush and the pencil brushes.
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "graphics_stand_in.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"

namespace {

const char* const normal_alpha_brush = "<Brush type=\"brush_normal_alpha\">\n"
                                       "<BrushImage image_file=\"data/gfx/draggable_collectable.png\"/>\n"
                                       "<Repeat>3</Repeat>\n</Brush>\n";

} // namespace

void fuzz::Prepare()
{
    fuzz::CGraphicsStandIn::Get();
}

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( "documents/fuzz_normal_alpha_brush.xml", reinterpret_cast<const uint8_t*>( normal_alpha_brush ),
                        std::char_traits<char>::length( normal_alpha_brush ) );
    fuzz::WriteScratch( "documents/fuzz_drawing.xml", data, size );
    quillo::CQuilloDrawingDataCollection drawings;
    ceng::XmlLoadFromFile( drawings, "fuzz_drawing.xml", "DrawingData" );
    drawings.FindRect();
    quillo::CreateDrawing( &drawings, false, 1.0f );
    quillo::CreateDrawing( &drawings, false, 2.0f );
    drawings.EraseMe( { 240.0f, 160.0f }, 30.0f );
    drawings.Resize( { 0.5f, 2.0f }, { 100.0f, 100.0f } );
    quillo::DrawingDataAddRandomness( &drawings, 3.0f );
    quillo::CreateDrawing( &drawings, false, 1.0f );
    std::string written;
    ceng::XmlSaveToMemory( drawings, written, "DrawingData" );
}
