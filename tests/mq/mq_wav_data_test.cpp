/*
 * Builds WAV files in memory with WavFile, changing one CWavLayout field or patching bytes, and
 * checks what MqWavData makes of them. Accepted PCM files must report their format, frequency and
 * exact sample bytes. Refused ones must report an error code and keep no samples. The last test
 * reads by path and expects error_cannot_open for a missing file, a folder, a null path, a named
 * pipe and /dev/zero.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "mq/mq_wav_data.h"
#include "support/sound_bytes.h"
#include "support/temp_folder.h"

using testsupport::Bytes;
using testsupport::CWavLayout;
using testsupport::WavFile;

namespace {

// Eight bytes divide evenly into frames of every accepted format: 1, 2 or 4 bytes for 8 or 16 bit,
// mono or stereo.
const Bytes samples = { 1, 2, 3, 4, 5, 6, 7, 8 };

CWavLayout Layout( unsigned channels, unsigned bits )
{
    CWavLayout layout;
    layout.channels = channels;
    layout.bits = bits;
    // 44100 Hz is what every accepted case expects getFrequency to report.
    layout.frequency = 44100;
    return layout;
}

TEST( MqWavData, ReadsPcmFormatsAndFindsTheDataChunk )
{
    struct Case { const char* why; CWavLayout layout; int format; };
    CWavLayout fmt18 = Layout( 2, 16 );
    fmt18.fmtBytes = 18;   // a WAVEFORMATEX with cbSize: data at 38
    CWavLayout fmt40 = Layout( 1, 16 );
    // A 40-byte format chunk has to be skipped by its declared size to reach the data chunk.
    fmt40.fmtBytes = 40;
    const Case cases[] = {
        { "16-bit stereo, plain 16-byte format chunk", Layout( 2, 16 ), MqWavData::format_stereo16 },
        { "18-byte format chunk", fmt18, MqWavData::format_stereo16 },
        { "40-byte format chunk", fmt40, MqWavData::format_mono16 },
        { "8-bit mono", Layout( 1, 8 ), MqWavData::format_mono8 },
        { "16-bit mono", Layout( 1, 16 ), MqWavData::format_mono16 },
        { "8-bit stereo", Layout( 2, 8 ), MqWavData::format_stereo8 },
    };
    for( const Case& c : cases )
    {
        const Bytes file = WavFile( samples, c.layout );
        const auto wav = MqWavData::initWithData( &file );
        // ASSERT ends the case before getData is read when parsing failed.
        ASSERT_EQ( wav->getError(), MqWavData::error_none ) << c.why;
        EXPECT_EQ( wav->getFormat(), c.format ) << c.why;
        EXPECT_EQ( wav->getFrequency(), 44100u ) << c.why;
        ASSERT_EQ( wav->getSize(), samples.size() ) << c.why;
        EXPECT_EQ( Bytes( wav->getData(), wav->getData() + wav->getSize() ), samples ) << c.why;
    }
}

TEST( MqWavData, RefusesWhatItCannotPlayWithTheRightCode )
{
    struct Case { const char* why; Bytes file; int error; };
    CWavLayout list = Layout( 1, 16 );
    list.chunkBetween = "LIST";
    CWavLayout fact = Layout( 1, 16 );
    fact.chunkBetween = "fact";
    CWavLayout float32 = Layout( 1, 32 );
    float32.audioFormat = 3;
    CWavLayout extensible = Layout( 1, 16 );
    extensible.audioFormat = 0xFFFE;
    CWavLayout pastTheEnd = Layout( 1, 16 );
    // The data chunk declares one byte more than the file holds.
    pastTheEnd.dataSizeField = samples.size() + 1;
    CWavLayout hugeSize = Layout( 1, 16 );
    hugeSize.dataSizeField = 0xFFFFFFFF;
    CWavLayout hugeFmt = Layout( 1, 16 );
    // A format chunk size near 2^32 must be refused; the offset of the next chunk must not wrap
    // around.
    hugeFmt.fmtBytes = 0xFFFFFFF0;
    hugeFmt.fmtPadding = 0;

    // Byte 0 starts "RIFF", byte 8 "WAVE" and byte 12 the "fmt " chunk ID; each patch below breaks
    // one of them.
    Bytes notRiff = WavFile( samples );
    notRiff[ 0 ] = 'X';
    Bytes notWave = WavFile( samples );
    notWave[ 8 ] = 'X';
    Bytes noFmt = WavFile( samples );
    noFmt[ 12 ] = 'X';
    const Bytes whole = WavFile( samples );
    // A plain file has a 12-byte RIFF header and a 24-byte format chunk with its header, so 36
    // bytes end just before the data chunk, and 11 bytes end inside the RIFF header.
    const Bytes headerOnly( whole.begin(), whole.begin() + 36 );
    const Bytes cutInRiff( whole.begin(), whole.begin() + 11 );

    const Case cases[] = {
        { "LIST chunk between fmt and data", WavFile( samples, list ), MqWavData::error_layout },
        { "fact chunk between fmt and data", WavFile( samples, fact ), MqWavData::error_layout },
        { "24-bit PCM", WavFile( samples, Layout( 1, 24 ) ), MqWavData::error_sample_format },
        { "three channels", WavFile( samples, Layout( 3, 16 ) ), MqWavData::error_sample_format },
        { "float samples (format 3)", WavFile( samples, float32 ), MqWavData::error_not_pcm },
        { "extensible format", WavFile( samples, extensible ), MqWavData::error_not_pcm },
        { "data size one past the end", WavFile( samples, pastTheEnd ), MqWavData::error_layout },
        { "data size of 4 GiB", WavFile( samples, hugeSize ), MqWavData::error_layout },
        { "format chunk size of 4 GiB", WavFile( samples, hugeFmt ), MqWavData::error_layout },
        { "no RIFF", notRiff, MqWavData::error_layout },
        { "no WAVE", notWave, MqWavData::error_layout },
        { "no fmt chunk", noFmt, MqWavData::error_layout },
        { "cut before the data chunk", headerOnly, MqWavData::error_layout },
        { "cut inside the RIFF header", cutInRiff, MqWavData::error_layout },
        { "empty", Bytes(), MqWavData::error_layout },
    };
    for( const Case& c : cases )
    {
        const auto wav = MqWavData::initWithData( &c.file );
        EXPECT_EQ( wav->getError(), c.error ) << c.why;
        EXPECT_TRUE( wav->isError() ) << c.why;
        EXPECT_EQ( wav->getData(), nullptr ) << c.why;   // no samples are kept
        EXPECT_EQ( wav->getSize(), 0u ) << c.why;
    }
    // A null pointer gets its own code, error_no_data, not error_layout.
    EXPECT_EQ( MqWavData::initWithData( nullptr )->getError(), MqWavData::error_no_data );
}

TEST( MqWavData, ReadsFilesByPath )
{
    testsupport::CTempFolder folder;
    // Writing an empty file first only obtains its path; the next Write fills it.
    const std::string good = folder.Write( "good.wav", "" ).string();
    const Bytes file = WavFile( samples );
    folder.Write( "good.wav", std::string( file.begin(), file.end() ) );

    const auto wav = MqWavData::initWithFilePath( good.c_str() );
    EXPECT_FALSE( wav->isError() );
    EXPECT_EQ( wav->getSize(), samples.size() );

    EXPECT_EQ( MqWavData::initWithFilePath( ( folder.Path() / "missing.wav" ).c_str() )->getError(),
               MqWavData::error_cannot_open );
    EXPECT_EQ( MqWavData::initWithFilePath( folder.Path().c_str() )->getError(), MqWavData::error_cannot_open );
    // A null path is refused with the same code as a missing file.
    EXPECT_EQ( MqWavData::initWithFilePath( nullptr )->getError(), MqWavData::error_cannot_open );
    // A pipe is refused at once, not waited on; a device is not read for ever.
    const std::string pipe = ( folder.Path() / "pipe.wav" ).string();
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    EXPECT_EQ( MqWavData::initWithFilePath( pipe.c_str() )->getError(), MqWavData::error_cannot_open );
    EXPECT_EQ( MqWavData::initWithFilePath( "/dev/zero" )->getError(), MqWavData::error_cannot_open );
}

} // namespace
