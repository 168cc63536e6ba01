// A music file opened through FFmpeg as the background music opens one, and every packet
// read out in the buffer sizes the music queue uses.
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "platform/audio_file.h"

namespace {

const uint32_t packets_per_read = 64;
const uint32_t bytes_per_read = 64 * 1024;
// Enough reads for any file within the input size limit; a bound on a reader gone wrong.
const int max_reads = 4096;

} // namespace

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    const std::string path = fuzz::WriteScratch( "fuzz_music.m4a", data, size );
    std::unique_ptr<platform::CAudioFile> file;
    if( platform::CAudioFile::Open( path, file ) != 0 || !file )
        return;
    file->GetDataFormat();
    fuzz::Touch( file->GetMagicCookie().data(), file->GetMagicCookie().size() );
    platform::AudioChannelLayout layout;
    file->GetChannelLayout( layout );
    std::vector<unsigned char> buffer( bytes_per_read );
    std::vector<platform::AudioStreamPacketDescription> descriptions( packets_per_read );
    int64_t next = 0;
    for( int read = 0; read < max_reads; ++read )
    {
        uint32_t packets = packets_per_read;
        uint32_t bytes = bytes_per_read;
        if( file->ReadPackets( next, packets, buffer.data(), bytes, descriptions.data() ) != 0 || packets == 0 )
            break;
        fuzz::Touch( buffer.data(), bytes );
        next += packets;
    }
}
