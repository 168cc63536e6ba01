// The gzip reader of packed mixer music, and the WAV reader on what it unpacks.
#include "fuzz_support.h"
#include "mq/mq_util_archive.h"
#include "mq/mq_wav_data.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    const MqBytes bytes( data, data + size );
    const std::unique_ptr<MqBytes> unpacked = MqUtilArchive::decompressGzip( &bytes );
    if( unpacked )
        MqWavData::initWithData( unpacked.get() );
}
