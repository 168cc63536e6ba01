/*
 * Checks how BackgroundTrackMgr sizes its read buffers, compares audio formats, and what loading
 * real files leaves behind. Table tests call the static SizeBuffers and FormatIsEqual directly.
 * The fixture tests open the sound system, write sine files into a temporary folder, then read the
 * manager's file list, buffer size, packets per read, queue and volume after LoadTrack. The last
 * test reruns the test program from a folder without the music decoder module and checks that the
 * shipped tracks are refused with one log line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mq/background_track_mgr.h"
#include "mq/mq_sound_object.h"
#include "platform/music_codec.h"
#include "platform/platform_files.h"
#include "support/log_capture.h"
#include "support/music_files.h"
#include "support/own_process.h"
#include "support/temp_folder.h"

using platform::AudioStreamBasicDescription;
using testsupport::CLogCapture;
using testsupport::CTempFolder;

namespace {

// Builds a mono description with only rate, format id and frames per packet set; AAC is the
// default id, and 0 frames per packet is how the sizing cases give a format with no fixed frame
// count.
AudioStreamBasicDescription Format( double rate, uint32_t framesPerPacket, uint32_t id = platform::audio_format_aac )
{
    AudioStreamBasicDescription format;
    format.mSampleRate = rate;
    format.mFormatID = id;
    format.mFramesPerPacket = framesPerPacket;
    format.mChannelsPerFrame = 1;
    return format;
}

// Builds 44.1 kHz linear PCM with one frame per packet; a frame holds every channel, so 16-bit
// stereo gives 2 * 2 = 4 bytes per frame and per packet.
AudioStreamBasicDescription Pcm( uint32_t flags, uint32_t bits = 16, uint32_t channels = 2 )
{
    AudioStreamBasicDescription format;
    format.mSampleRate = 44100.0;
    format.mFormatID = platform::audio_format_linear_pcm;
    format.mFormatFlags = flags;
    format.mFramesPerPacket = 1;
    format.mChannelsPerFrame = channels;
    format.mBitsPerChannel = bits;
    format.mBytesPerFrame = bits / 8 * channels;
    format.mBytesPerPacket = format.mBytesPerFrame;
    return format;
}

TEST( BackgroundTrackMgr, BuffersHoldHalfASecondWithinTheirLimits )
{
    struct Case { const char* why; AudioStreamBasicDescription format; uint32_t maxPacket; uint32_t size; uint32_t packets; };
    const Case cases[] = {
        { "AAC at 44.1 kHz: 21.53 packets of 1536 bytes", Format( 44100, 1024 ), 1536, 33075, 21 },
        { "16-bit stereo PCM: 88200 bytes clamped", Format( 44100, 1, platform::audio_format_linear_pcm ), 4, 65536, 16384 },
        { "8-bit mono PCM at 22.05 kHz: raised to the minimum", Format( 22050, 1, platform::audio_format_linear_pcm ), 1, 16384, 16384 },
        { "AAC at 48 kHz with 6144-byte packets: clamped", Format( 48000, 1024 ), 6144, 65536, 10 },
        { "no fixed frame count: at least 65536 bytes", Format( 44100, 0 ), 1000, 65536, 65 },
        { "no fixed frame count and a packet larger than the limit", Format( 44100, 0 ), 100000, 100000, 1 },
        { "a packet larger than the limit still fits one buffer", Format( 8000, 1024 ), 70000, 70000, 1 },
        { "no packets at all: nothing to read", Format( 44100, 1024 ), 0, 16384, 0 },
    };
    for( const Case& c : cases )
    {
        uint32_t size = 0;
        uint32_t packets = 0;
        BackgroundTrackMgr::SizeBuffers( c.format, c.maxPacket, size, packets );
        EXPECT_EQ( size, c.size ) << c.why;
        EXPECT_EQ( packets, c.packets ) << c.why;
    }
}

TEST( BackgroundTrackMgr, FormatsCompareOnWhatChangesPlaying )
{
    using namespace platform;
    const uint32_t packedSigned = audio_flag_is_packed | audio_flag_is_signed_integer;
    AudioStreamBasicDescription unknownRate = Pcm( packedSigned );
    unknownRate.mSampleRate = 0.0;
    AudioStreamBasicDescription otherRate = Pcm( packedSigned );
    otherRate.mSampleRate = 22050.0;
    AudioStreamBasicDescription aacFlagged = Format( 44100, 1024 );
    aacFlagged.mFormatFlags = 2;
    AudioStreamBasicDescription aacOtherFlags = Format( 44100, 1024 );
    aacOtherFlags.mFormatFlags = 1;

    struct Case { const char* why; AudioStreamBasicDescription a; AudioStreamBasicDescription b; bool equal; };
    const Case cases[] = {
        { "the same format", Pcm( packedSigned ), Pcm( packedSigned ), true },
        { "a field of 0 matches anything", Pcm( packedSigned ), unknownRate, true },
        { "another sample rate", Pcm( packedSigned ), otherRate, false },
        { "another format id", Format( 44100, 1024 ), Format( 44100, 1024, audio_format_mp3 ), false },
        { "another channel count", Pcm( packedSigned, 16, 1 ), Pcm( packedSigned, 16, 2 ), false },
        { "the all-clear bit is ignored", Pcm( packedSigned ), Pcm( packedSigned | audio_flag_are_all_clear ), true },
        { "alignment means nothing to packed samples", Pcm( packedSigned ), Pcm( packedSigned | audio_flag_is_aligned_high ), true },
        { "alignment matters to unpacked samples", Pcm( audio_flag_is_signed_integer ),
          Pcm( audio_flag_is_signed_integer | audio_flag_is_aligned_high ), false },
        { "floats need no signed flag", Pcm( audio_flag_is_float | audio_flag_is_packed, 32 ),
          Pcm( audio_flag_is_float | audio_flag_is_packed | audio_flag_is_signed_integer, 32 ), true },
        { "byte order means nothing to 8-bit samples", Pcm( audio_flag_is_packed, 8 ),
          Pcm( audio_flag_is_packed | audio_flag_is_big_endian, 8 ), true },
        { "byte order matters to 16-bit samples", Pcm( packedSigned ), Pcm( packedSigned | audio_flag_is_big_endian ), false },
        { "interleaving means nothing to mono", Pcm( packedSigned, 16, 1 ),
          Pcm( packedSigned | audio_flag_is_non_interleaved, 16, 1 ), true },
        { "interleaving matters to stereo", Pcm( packedSigned ), Pcm( packedSigned | audio_flag_is_non_interleaved ), false },
        { "flags of 0 on one side are not compared", Pcm( 0 ), Pcm( packedSigned ), true },
        { "other formats compare their flags as they are", aacFlagged, aacOtherFlags, false },
    };
    // Each pair is checked in both orders, so a rule that holds only one way round, such as a 0
    // field matching anything, fails here.
    for( const Case& c : cases )
    {
        EXPECT_EQ( BackgroundTrackMgr::FormatIsEqual( c.a, c.b ), c.equal ) << c.why;
        EXPECT_EQ( BackgroundTrackMgr::FormatIsEqual( c.b, c.a ), c.equal ) << c.why << " (swapped)";
    }
}

// The device layer's sound system, open while it lives.
struct CSoundSystemOpen
{
    CSoundSystemOpen() { MqSoundObject::beginSound(); }
    ~CSoundSystemOpen() { MqSoundObject::endSound(); }
};

// Real files on OpenAL's silent driver: what loading decides, before anything plays.
class BackgroundTrackMgrFiles : public ::testing::Test
{
protected:
    // Writes a 440 Hz sine of the given length and returns its path; the byte counts below (88200
    // for one second) show 44.1 kHz, 2-byte mono frames.
    std::string Wav( const char* name, double seconds )
    {
        const std::string path = ( myTemp.Path() / name ).string();
        testsupport::WriteSineWav( path, 440.0, seconds );
        return path;
    }

    // Declared first, so the sound system opens before the folder and the manager and, with
    // members destroyed in reverse order, closes after the manager is gone.
    CSoundSystemOpen mySound;
    CTempFolder myTemp;
    BackgroundTrackMgr myManager{ 1.0f };
};

TEST_F( BackgroundTrackMgrFiles, ASmallFileIsLoadedAtOnceAndALargeOneStreamed )
{
    // One second is 88200 bytes, less than three half-second buffers (3 * 44100 = 132300), so it
    // is read whole: the buffer is the file and one read takes all 44100 packets. Three seconds
    // make 264600 bytes, so the second manager streams.
    ASSERT_EQ( myManager.LoadTrack( Wav( "small.wav", 1.0 ), true, false ), 0 );
    EXPECT_TRUE( myManager.GetFiles()[ 0 ].loadAtOnce ) << "88200 bytes are less than three buffers";
    EXPECT_EQ( myManager.GetBufferSize(), 88200u );
    EXPECT_EQ( myManager.GetPacketsPerRead(), 44100u );

    BackgroundTrackMgr streamed( 1.0f );
    ASSERT_EQ( streamed.LoadTrack( Wav( "large.wav", 3.0 ), true, false ), 0 );
    EXPECT_FALSE( streamed.GetFiles()[ 0 ].loadAtOnce );
    EXPECT_EQ( streamed.GetBufferSize(), 44100u ) << "half a second of 2-byte mono frames";
    EXPECT_EQ( streamed.GetPacketsPerRead(), 22050u );
}

TEST_F( BackgroundTrackMgrFiles, AnM4aTrackLoadedAtOnceGoesWholeIntoOneBuffer )
{
    const std::string path = ( myTemp.Path() / "tone.m4a" ).string();
    ASSERT_TRUE( testsupport::WriteSineM4a( path, 440.0, 2.0 ) );
    // Loaded at once, the compressed file fills one buffer of its whole data size, one read takes
    // every packet, and the file is already marked finished.
    ASSERT_EQ( myManager.LoadTrack( path, true, true ), 0 );
    const BackgroundTrackMgr::BG_FileInfo& file = myManager.GetFiles()[ 0 ];
    EXPECT_EQ( file.format.mFormatID, platform::audio_format_aac );
    EXPECT_TRUE( file.finished );
    EXPECT_EQ( myManager.GetBufferSize(), file.dataSize );
    EXPECT_EQ( myManager.GetPacketsPerRead(), file.file->GetAudioDataPacketCount() );
}

TEST_F( BackgroundTrackMgrFiles, AFreshQueueStartsQuietUntilAVolumeIsSet )
{
    EXPECT_FLOAT_EQ( myManager.GetVolume(), 1.0f );
    // Loading makes the queue, and both report 0.1 whatever the 1.0 given at construction; only
    // SetVolume raises it.
    ASSERT_EQ( myManager.LoadTrack( Wav( "a.wav", 1.0 ), true, true ), 0 );
    ASSERT_NE( myManager.GetQueue(), nullptr );
    EXPECT_FLOAT_EQ( myManager.GetVolume(), 0.1f );
    EXPECT_FLOAT_EQ( myManager.GetQueue()->GetVolume(), 0.1f );

    EXPECT_EQ( myManager.SetVolume( 0.8f ), 0 );
    EXPECT_FLOAT_EQ( myManager.GetQueue()->GetVolume(), 0.8f );
}

TEST_F( BackgroundTrackMgrFiles, LaterFilesWaitClosedUntilTheListReachesThem )
{
    // Only the file being played is opened; the second entry has a null file until playing reaches
    // it.
    ASSERT_EQ( myManager.LoadTrack( Wav( "a.wav", 1.0 ), true, true ), 0 );
    ASSERT_EQ( myManager.LoadTrack( Wav( "b.wav", 1.0 ), true, true ), 0 );
    ASSERT_EQ( myManager.GetFiles().size(), 2u );
    EXPECT_NE( myManager.GetFiles()[ 0 ].file, nullptr );
    EXPECT_EQ( myManager.GetFiles()[ 1 ].file, nullptr );

    // With false as the second argument the list is started over rather than added to, as the size
    // of 1 shows.
    ASSERT_EQ( myManager.LoadTrack( Wav( "c.wav", 1.0 ), false, true ), 0 );
    ASSERT_EQ( myManager.GetFiles().size(), 1u ) << "a new list";
    EXPECT_NE( myManager.GetFiles()[ 0 ].path.find( "c.wav" ), std::string::npos );
}

TEST_F( BackgroundTrackMgrFiles, AFileThatCannotBeReadLeavesNoQueue )
{
    CLogCapture log;
    const std::string garbage = myTemp.Write( "noise.m4a", std::string( 4000, 'x' ) ).string();
    struct Case { std::string path; platform::OSStatus status; std::string why; };
    const Case cases[] = {
        { ( myTemp.Path() / "missing.m4a" ).string(), platform::audio_err_file_not_found,
          "the file is missing or may not be read" },
        { garbage, platform::audio_err_unsupported_file, "it holds no sound the music decoder reads" },
    };
    for( const Case& c : cases )
    {
        // A failed load returns the open error, keeps no entry and makes no queue; the log names
        // the path and the reason given in the case.
        EXPECT_EQ( myManager.LoadTrack( c.path, true, true ), c.status ) << c.path;
        EXPECT_TRUE( myManager.GetFiles().empty() );
        EXPECT_EQ( myManager.GetQueue(), nullptr );
        EXPECT_TRUE( log.Contains( "[ERROR] Error opening file \"" + c.path + "\": " + c.why + "\n" ) ) << c.path;
    }
    EXPECT_TRUE( log.Contains( "[ERROR] Error getting file data info" ) );

    // With no queue every control call returns the invalid-queue status, yet SetVolume still
    // stores the level.
    EXPECT_EQ( myManager.Start(), platform::audio_err_invalid_queue );
    EXPECT_EQ( myManager.Pause(), platform::audio_err_invalid_queue );
    EXPECT_EQ( myManager.Stop( false ), platform::audio_err_invalid_queue );
    EXPECT_EQ( myManager.SetVolume( 0.5f ), platform::audio_err_invalid_queue );
    EXPECT_FLOAT_EQ( myManager.GetVolume(), 0.5f ) << "the volume is kept all the same";
}

// A program without the music decoder beside it: the log says so once, and nothing of the
// shipped tracks, which are whole.
TEST( BackgroundTrackMgrWithoutDecoder, SaysOnceThatTheDecoderIsMissingAndNothingOfTheTracks )
{
    namespace fs = std::filesystem;
    CTempFolder elsewhere;
    const fs::path program = elsewhere.Path() / "without_decoder";
    std::error_code linked;
    // Links the running program into a fresh temporary folder, away from the decoder module; where
    // a hard link fails, such as across file systems, the program is copied instead.
    fs::create_hard_link( fs::read_symlink( "/proc/self/exe" ), program, linked );
    if( linked )
        fs::copy_file( fs::read_symlink( "/proc/self/exe" ), program );
    // When RanInOwnProcess reports true this call returns at once; the checks below run only where
    // it reports false.
    if( testsupport::RanInOwnProcess( program.string() ) )
        return;
    // The test means something only if the relocated program really has no decoder module beside
    // it.
    ASSERT_FALSE( fs::exists( platform::ProgramFolder() + "/" + platform::MusicCodecModuleName() ) );

    CLogCapture log;
    CSoundSystemOpen sound;
    BackgroundTrackMgr manager( 1.0f );
    for( const char* track : { "quillo_BGM1.m4a", "quillo_BGM2.m4a" } )
        EXPECT_EQ( manager.LoadTrack( platform::BundleFolder() + "/data/sfx/" + track, true, true ),
                   platform::audio_err_no_decoder );
    EXPECT_EQ( manager.GetQueue(), nullptr );
    std::string said;
    for( const std::string& line : log.lines )
        said += line;
    // The lines are joined so a failure shows them all; both loads together must log exactly one
    // line, the decoder message, and no track name.
    ASSERT_EQ( log.lines.size(), 1u ) << said;
    EXPECT_EQ( log.lines[ 0 ].rfind( "[ERROR] The music decoder \"", 0 ), 0u ) << said;
    EXPECT_EQ( said.find( "quillo_BGM" ), std::string::npos ) << said;
}

} // namespace

