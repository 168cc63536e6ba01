// The play recorder's text file ("name.tmp": the level, then "action|step|x|y|stroke file"
// lines) read as the replay reads one. A stroke file that the lines may name lies beside it.
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "quillo_full/gameplay/cplaybackplayer.h"

namespace {

const char stroke[] = "<MousePath>\n<PathPoints>\n<PData>\n10,10;60,10;60,40;\n</PData>\n</PathPoints>\n"
                      "<SimplifiedPathPoints>\n<PData>\n10,10;60,40;\n</PData>\n</SimplifiedPathPoints>\n</MousePath>\n";

} // namespace

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    // The player's folder is emptied before each input.
    fuzz::WriteScratch( "documents/fuzz_stroke_1.xml", reinterpret_cast<const uint8_t*>( stroke ), sizeof( stroke ) - 1 );
    fuzz::WriteScratch( "documents/fuzz_recording.tmp", data, size );
    quillo::CPlaybackPlayer player;
    player.LoadFromFile( "fuzz_recording.tmp" );
    std::string written;
    ceng::XmlSaveToMemory( player, written, "Playback" );
    for( int step = 0; step < 8; ++step )
        player.Update();
}
