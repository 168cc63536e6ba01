// A level file through the physics task: loaded, played for a second without input, and
// written back as the editor would save it. Beside it in the player's folder lie a text sprite
// file, "fuzz_tinted_text.xml", and its font, "fuzz_tinted.ogf": the game's font with its glyph
// sheet tinted, so that a level naming the text has a tinted sheet made and charged in its load.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "graphics_stand_in.h"
#include "platform/regular_file.h"
#include "quillo_full/world/cphysicstask.h"

namespace {

const char* const tinted_text =
    "<Sprite type=\"sprite_text\">\n<ImageRect x=\"150\" y=\"0\" w=\"64\" h=\"20\"/>\n"
    "<FontRect x=\"0\" y=\"0\" w=\"64\" h=\"20\"/>\n<Text>Quillo</Text>\n<FontFile>fuzz_tinted.ogf</FontFile>\n"
    "</Sprite>\n";

const char* const game_font = "data/fonts/quillo_sans.ogf";

// The game's font file, tinted.
std::string theTintedFont;

void WriteText( const std::string& name, const std::string& text )
{
    fuzz::WriteScratch( "documents/" + name, reinterpret_cast<const uint8_t*>( text.data() ), text.size() );
}

} // namespace

void fuzz::Prepare()
{
    fuzz::CGraphicsStandIn::Get();
    std::string problem;
    platform::ReadRegularFile( fuzz::ScratchFolder() + "/" + game_font, 1 << 16, theTintedFont, problem );
    const size_t tint = theTintedFont.find( ";888;" );
    if( tint == std::string::npos )
    {
        // Fuzzing on without the tinted font would leave its paths unreached, and silently so.
        std::fprintf( stderr, "quillo fuzz: %s is no untinted font file %s\n", game_font, problem.c_str() );
        std::exit( 1 );
    }
    theTintedFont.replace( tint, 5, ";846;" );
}

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    WriteText( "fuzz_tinted.ogf", theTintedFont );
    WriteText( "fuzz_tinted_text.xml", tinted_text );
    fuzz::WriteScratch( "documents/fuzz_level.xml", data, size );
    quillo::CPhysicsTask task;
    if( !task.LoadFromFile( "fuzz_level.xml", false ) )
        return;
    for( int step = 0; step < 60 && !task.IsLevelFinished(); ++step )
        task.Update( 0.017f );
    const std::unique_ptr<ceng::CXmlNode> written( task.GetAsData() );
}
