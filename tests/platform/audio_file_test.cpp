/*
 * Exercises CAudioFile::Open and the readers of an opened file, using sound files the tests write
 * themselves: an AAC track in an M4A container and a 16-bit mono WAV. Open returns an OSStatus and
 * fills its unique_ptr only on success. The format, packet counts, magic cookie and packet table
 * then describe the data. ReadPackets copies packets from a start index into the caller's buffer,
 * cuts the request down to what exists and what fits, and writes back how many packets and bytes
 * it delivered. Files that are not music are refused with an error status and a null pointer.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <vector>

#include "platform/audio_file.h"
#include "support/music_files.h"
#include "support/temp_folder.h"

using namespace platform;
using testsupport::CTempFolder;

namespace {

TEST( AudioFile, AnM4aTrackReportsAacPacketsAndItsDecoderSetup )
{
    CTempFolder temp;
    const std::string path = ( temp.Path() / "tone.m4a" ).string();
    ASSERT_TRUE( testsupport::WriteSineM4a( path, 440.0, 1.0 ) );
    std::unique_ptr<CAudioFile> file;
    ASSERT_EQ( CAudioFile::Open( path, file ), 0 );

    const AudioStreamBasicDescription& format = file->GetDataFormat();
    EXPECT_EQ( format.mFormatID, audio_format_aac );
    EXPECT_EQ( format.mSampleRate, 44100.0 );
    EXPECT_EQ( format.mFramesPerPacket, 1024u );
    EXPECT_EQ( format.mBytesPerPacket, 0u ) << "AAC packets vary in size";
    EXPECT_EQ( format.mChannelsPerFrame, 1u );
    // AAC needs decoder setup bytes, so the cookie must not be empty.
    EXPECT_FALSE( file->GetMagicCookie().empty() );

    // One second needs at least 43 packets of 1024 frames.
    const uint64_t packets = file->GetAudioDataPacketCount();
    EXPECT_GE( packets, 43u );
    // The buffer holds all of the audio data and the description array has one slot per packet, so
    // a single read can take everything.
    std::vector<uint8_t> data( file->GetAudioDataByteCount() );
    std::vector<AudioStreamPacketDescription> descriptions( packets );
    uint32_t read = static_cast<uint32_t>( packets );
    uint32_t bytes = static_cast<uint32_t>( data.size() );
    // read and bytes go in as capacities and come back as the amounts delivered.
    ASSERT_EQ( file->ReadPackets( 0, read, data.data(), bytes, descriptions.data() ), 0 );
    EXPECT_EQ( read, packets );
    EXPECT_EQ( bytes, data.size() ) << "the data size is the sum of the packets";
    uint32_t largest = 0;
    for( uint32_t i = 0; i < read; ++i )
    {
        largest = std::max( largest, descriptions[ i ].mDataByteSize );
        if( i > 0 )
        {
            // Packets lie end to end: each one starts where the one before it ended.
            EXPECT_EQ( descriptions[ i ].mStartOffset,
                       descriptions[ i - 1 ].mStartOffset + descriptions[ i - 1 ].mDataByteSize );
        }
    }
    // The reported upper bound equals the largest packet actually read.
    EXPECT_EQ( file->GetPacketSizeUpperBound(), largest );
}

// The M4A writer's edit list names the encoder's priming and the padding of the last packet;
// the frames in between are exactly the samples written. A WAV file names none.
TEST( AudioFile, AnM4aTrackNamesItsPrimingAndPaddingAndAWavFileNone )
{
    CTempFolder temp;
    struct Case { const char* why; double seconds; };
    // For 0.37 s the writer gets 16317 frames, which is 15 x 1024 + 957, so the last packet is
    // only partly filled.
    const Case cases[] = {
        { "a whole number of packets and some", 1.0 },  // 44100 = 43 x 1024 + 68
        { "a length the packets do not split", 0.37 },
    };
    for( const Case& c : cases )
    {
        const std::string path = ( temp.Path() / "tone.m4a" ).string();
        ASSERT_TRUE( testsupport::WriteSineM4a( path, 440.0, c.seconds ) );
        std::unique_ptr<CAudioFile> file;
        ASSERT_EQ( CAudioFile::Open( path, file ), 0 );
        const AudioFilePacketTableInfo& frames = file->GetPacketTableInfo();
        // The frames written are seconds times the rate, cut to a whole number.
        const int64_t written = int64_t( c.seconds * testsupport::music_rate_hz );
        EXPECT_EQ( frames.mNumberValidFrames, written ) << c.why;
        EXPECT_EQ( frames.mPrimingFrames, 1024 ) << c.why;
        // For 1 s, 1024 priming frames plus 44100 valid frames make 45124. 45 packets hold 46080
        // frames, so the padding is 956, which is below 1024 as required.
        EXPECT_EQ( frames.mPrimingFrames + frames.mNumberValidFrames + frames.mRemainderFrames,
                   int64_t( file->GetAudioDataPacketCount() ) * 1024 )
            << c.why << ": the padding fills the last packet";
        EXPECT_LT( frames.mRemainderFrames, 1024 ) << c.why;
    }

    const std::string wav = ( temp.Path() / "tone.wav" ).string();
    testsupport::WriteSineWav( wav, 440.0, 0.5 );
    std::unique_ptr<CAudioFile> file;
    ASSERT_EQ( CAudioFile::Open( wav, file ), 0 );
    // A WAV's packet table has no priming and no padding.
    EXPECT_EQ( file->GetPacketTableInfo().mPrimingFrames, 0 );
    EXPECT_EQ( file->GetPacketTableInfo().mRemainderFrames, 0 );
}

TEST( AudioFile, ReadsStopAtTheEndAndAtTheBufferSize )
{
    CTempFolder temp;
    const std::string path = ( temp.Path() / "tone.wav" ).string();
    testsupport::WriteSineWav( path, 440.0, 0.5 );
    std::unique_ptr<CAudioFile> file;
    ASSERT_EQ( CAudioFile::Open( path, file ), 0 );
    const AudioStreamBasicDescription& format = file->GetDataFormat();
    EXPECT_EQ( format.mFormatID, audio_format_linear_pcm );
    EXPECT_EQ( format.mFormatFlags, audio_flag_is_signed_integer | audio_flag_is_packed );
    // Mono 16-bit gives two bytes per packet, so 0.5 s gives 22050 packets and 44100 bytes.
    EXPECT_EQ( format.mBytesPerPacket, 2u );
    EXPECT_EQ( file->GetAudioDataPacketCount(), 22050u );
    EXPECT_EQ( file->GetAudioDataByteCount(), 44100u );

    struct Case { const char* why; int64_t start; uint32_t packets; uint32_t capacity; uint32_t read; OSStatus status; };
    // 101 bytes hold only 50 whole two-byte packets, and from 22000 only 50 of the 22050 packets
    // remain. A start at the end succeeds with nothing read.
    const Case cases[] = {
        { "a plain read", 0, 100, 1000, 100, 0 },
        { "no more than fits", 0, 100, 101, 50, 0 },
        { "the last packets", 22000, 100, 1000, 50, 0 },
        { "past the end: nothing", 22050, 100, 1000, 0, 0 },
        { "a negative start is refused", -1, 100, 1000, 0, audio_err_invalid_packet },
    };
    std::vector<uint8_t> buffer( 1000 );
    for( const Case& c : cases )
    {
        uint32_t packets = c.packets;
        uint32_t bytes = c.capacity;
        // No packet descriptions are asked for here.
        EXPECT_EQ( file->ReadPackets( c.start, packets, buffer.data(), bytes, nullptr ), c.status ) << c.why;
        EXPECT_EQ( packets, c.read ) << c.why;
        // The bytes written back are always the packets times two; the refused negative start
        // reports zero of both.
        EXPECT_EQ( bytes, c.read * 2 ) << c.why;
    }
}

TEST( AudioFile, FilesThatAreNoMusicAreRefused )
{
    CTempFolder temp;
    const std::string pipe = ( temp.Path() / "pipe.m4a" ).string();
    // Opening a named pipe can block until a writer appears, and Open must refuse it without
    // waiting.
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    const std::string huge = temp.Write( "huge.m4a" ).string();
    // The empty file is extended to 65 MiB (65 << 20 bytes) of zeros, so only its size marks it
    // out.
    std::filesystem::resize_file( huge, std::uintmax_t( 65 ) << 20 );
    // 256 MiB of zeros packed by gzip: none of the containers of music, so never unpacked.
    std::string zeros( size_t( 256 ) << 20, '\0' );
    const std::string packed = temp.Write( "zeros.m4a" ).string();
    gzFile gz = gzopen( packed.c_str(), "wb9" );
    ASSERT_NE( gz, nullptr );
    gzwrite( gz, zeros.data(), static_cast<unsigned>( zeros.size() ) );
    gzclose( gz );
    // Releases the 256 MiB string before the cases run.
    zeros = std::string();
    struct Case { const char* why; std::string path; OSStatus status; };
    const Case cases[] = {
        { "missing", ( temp.Path() / "missing.m4a" ).string(), audio_err_file_not_found },
        { "a folder", temp.Path().string(), audio_err_file_not_found },
        { "not a sound", temp.Write( "text.m4a", std::string( 3000, 'q' ) ).string(), audio_err_unsupported_file },
        { "empty", temp.Write( "empty.wav", "" ).string(), audio_err_unsupported_file },
        { "a pipe: not waited on", pipe, audio_err_unsupported_file },
        { "a device", "/dev/zero", audio_err_unsupported_file },
        { "larger than any music of ours", huge, audio_err_unsupported_file },
        { "gzip of zeros", packed, audio_err_unsupported_file },
    };
    for( const Case& c : cases )
    {
        std::unique_ptr<CAudioFile> file;
        EXPECT_EQ( CAudioFile::Open( c.path, file ), c.status ) << c.why;
        // On any failure the out pointer stays empty.
        EXPECT_EQ( file, nullptr ) << c.why;
    }
}

} // namespace
