/*
 * Tests the music decoder module that sits beside the program. MusicCodec() opens it once from
 * ProgramFolder() and hands back the same object on every call. OpenMusicCodec(folder) returns
 * null and logs exactly one error line for each way a folder can lack a usable decoder. The last
 * test writes a sine tone to an m4a file, reads its packets back through ReadFile, and builds a
 * decoder from the file's format, layout and cookie. It then decodes every packet twice, with a
 * Flush in between, and expects the same result both times.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/music_codec.h"
#include "platform/platform_files.h"
#include "support/log_capture.h"
#include "support/music_files.h"
#include "support/temp_folder.h"

using namespace platform;
using testsupport::CTempFolder;

namespace {

// The file of a shared library this program has loaded that is no music decoder.
std::string SomeOtherLibrary()
{
    // dladdr maps zlibVersion's address to the file zlib was loaded from. The result is an empty
    // string when it cannot tell, and the second test asserts against that.
    Dl_info info{};
    return dladdr( reinterpret_cast<void*>( &zlibVersion ), &info ) && info.dli_fname ? info.dli_fname : "";
}

TEST( MusicCodec, TheProgramFindsTheDecoderBesideItAndKeepsOne )
{
    IMusicCodec* codec = MusicCodec();
    ASSERT_NE( codec, nullptr ) << "the build puts " << MusicCodecModuleName() << " beside the program";
    // A second call must give the very same pointer, so the codec is opened once and kept.
    EXPECT_EQ( MusicCodec(), codec );
    EXPECT_TRUE( std::filesystem::exists( ProgramFolder() + "/" + MusicCodecModuleName() ) );

    AudioStreamBasicDescription aac;
    aac.mFormatID = audio_format_aac;
    aac.mSampleRate = 44100.0;
    aac.mChannelsPerFrame = 2;
    EXPECT_TRUE( codec->CanDecode( aac ) );
    AudioStreamBasicDescription unknown = aac;
    // No decoder knows this format ID, so CanDecode is false and NewDecoder must give null as
    // well.
    unknown.mFormatID = FourCC( "zzzz" );
    EXPECT_FALSE( codec->CanDecode( unknown ) );
    EXPECT_EQ( codec->NewDecoder( unknown, AudioChannelLayout(), {} ), nullptr );
}

TEST( MusicCodec, AFolderWithoutAUsableDecoderGivesNoneAndSaysWhy )
{
    CTempFolder empty;
    CTempFolder notALibrary;
    notALibrary.Write( MusicCodecModuleName(), "not a shared library" );
    CTempFolder otherLibrary;
    const std::string other = SomeOtherLibrary();
    ASSERT_FALSE( other.empty() );
    // This is a real shared library copied under the module's name. It loads, but it is no music
    // decoder, which keeps this case apart from the file that is no library at all.
    std::filesystem::copy_file( other, otherLibrary.Path() / MusicCodecModuleName() );

    struct Case { const char* why; std::string folder; std::string said; };
    // Each case's said is text that its single log line must contain. For the file that is no
    // library, it is the opening quote and folder of the module's path.
    const Case cases[] = {
        { "no module there", empty.Path().string(), "cannot open shared object file" },
        { "a file that is no library", notALibrary.Path().string(), "\"" + notALibrary.Path().string() + "/" },
        { "a library without our codec", otherLibrary.Path().string(), "it is no music decoder of ours" },
        { "no folder", "", "the program's folder is unknown" },
    };
    for( const Case& c : cases )
    {
        testsupport::CLogCapture log;
        EXPECT_EQ( OpenMusicCodec( c.folder ), nullptr ) << c.why;
        // Exactly one line per failure. It must begin with the fixed error prefix and say that the
        // music stays silent.
        ASSERT_EQ( log.lines.size(), 1u ) << c.why;
        EXPECT_EQ( log.lines[ 0 ].rfind( "[ERROR] The music decoder \"", 0 ), 0u ) << log.lines[ 0 ];
        EXPECT_NE( log.lines[ 0 ].find( c.said ), std::string::npos ) << c.why << ": " << log.lines[ 0 ];
        EXPECT_NE( log.lines[ 0 ].find( "the music stays silent" ), std::string::npos ) << log.lines[ 0 ];
    }
}

// A decoder turns a file's packets back into its samples, and decodes them all again after a
// flush.
TEST( MusicCodec, DecodesAFilesPacketsToItsSamplesAgainAfterAFlush )
{
    IMusicCodec* codec = MusicCodec();
    ASSERT_NE( codec, nullptr );
    CTempFolder temp;
    const std::string path = ( temp.Path() / "tone.m4a" ).string();
    ASSERT_TRUE( testsupport::WriteSineM4a( path, 440.0, 1.0 ) );
    SMusicFileContents contents;
    ASSERT_EQ( codec->ReadFile( path, contents ), 0 );
    ASSERT_FALSE( contents.packets.empty() );
    // The decoder is built from what ReadFile found in the file: its format, channel layout and
    // cookie.
    std::unique_ptr<IMusicDecoder> decoder = codec->NewDecoder( contents.format, contents.layout, contents.cookie );
    ASSERT_NE( decoder, nullptr );

    auto decodeAll = [ & ]() {
        std::vector<int16_t> samples;
        // Each span is an offset and size into contents.data. The callback may run any number of
        // times per packet, and each run adds frames × channels samples.
        for( const SMusicPacketSpan& span : contents.packets )
            decoder->Decode( contents.data.data() + span.offset, span.size,
                             [ & ]( const int16_t* decoded, size_t frames, int channels, int rate ) {
                                 EXPECT_EQ( channels, 1 );
                                 EXPECT_EQ( rate, testsupport::music_rate_hz );
                                 samples.insert( samples.end(), decoded, decoded + frames * size_t( channels ) );
                             } );
        return samples;
    };
    const std::vector<int16_t> first = decodeAll();
    // One second, give or take the encoder's priming and the last packet's padding.
    ASSERT_NEAR( double( first.size() ), double( testsupport::music_rate_hz ), 2048.0 );
    // A half-scale tone peaks near 16383, so a maximum above 8000 rules out silence or a much
    // quieter signal.
    EXPECT_GT( *std::max_element( first.begin(), first.end() ), 8000 ) << "a tone at half of full scale, not silence";

    // A flushed decoder starts over (as the queue's immediate stop and replay need): the same
    // packets give as many samples, and a tone again.
    decoder->Flush();
    const std::vector<int16_t> again = decodeAll();
    // The count must match exactly, so a flushed decoder trims and pads its second pass just as it
    // did its first.
    ASSERT_EQ( again.size(), first.size() );
    EXPECT_GT( *std::max_element( again.begin(), again.end() ), 8000 );
}

} // namespace
