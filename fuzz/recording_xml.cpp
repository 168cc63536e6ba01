// A "Playback" recording read as the replay reads one, every recorded stroke walked, and the
// recording written back.
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "quillo_full/gameplay/cplaybackplayer.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( "documents/fuzz_recording.xml", data, size );
    quillo::CPlaybackPlayer player;
    player.LoadFromFile( "fuzz_recording.xml" );
    for( const quillo::CPlaybackPlayer::PlaybackData& record : player.GetQueue() )
        if( record.stroke )
            record.stroke->GetSimplifiedPathPoints();
    std::string written;
    ceng::XmlSaveToMemory( player, written, "Playback" );
    // Without a mouse controller the due actions are taken off the queue and do nothing.
    for( int step = 0; step < 8; ++step )
        player.Update();
}
