// The RIFF/WAVE reader of sound effects.
#include "fuzz_support.h"
#include "mq/mq_wav_data.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    const MqBytes bytes( data, data + size );
    const std::unique_ptr<MqWavData> wav = MqWavData::initWithData( &bytes );
    // Every sample the reader hands out lies within what it kept.
    if( !wav->isError() && wav->getSize() > 0 )
        fuzz::Touch( wav->getData(), wav->getSize() );
}
