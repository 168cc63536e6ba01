// A brush file read as a drawing's "BrushFile" is (its masks may name the bundle's pictures),
// then a short stroke painted with it into a buffer, and the brush written back.
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "graphics_stand_in.h"
#include "quillo_full/drawing/cdrawinginterface.h"

void fuzz::Prepare()
{
    fuzz::CGraphicsStandIn::Get();
}

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( "documents/fuzz_brush.xml", data, size );
    const std::unique_ptr<ceng::CBrush> brush( ceng::CBrush::LoadFromFile( "fuzz_brush.xml" ) );
    const std::vector<ceng::math::CVector2<float> > stroke = { { 10.0f, 10.0f }, { 60.0f, 25.0f }, { 30.0f, 70.0f } };
    const std::unique_ptr<ceng::CSprite> painted(
        ceng::CreateSurfaceFromPoints( stroke, {}, brush.get(), ceng::CColor<unsigned char>( 20, 40, 60, 255 ), 4, 1.0f ) );
    std::string written;
    ceng::XmlSaveToMemory( *brush, written, "Brush" );
}
