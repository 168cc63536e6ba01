#ifndef QUILLO_TESTS_SUPPORT_WAVE_CAPTURE_H
#define QUILLO_TESTS_SUPPORT_WAVE_CAPTURE_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace testsupport {

/// While it lives, OpenAL's device is its wave writer: the mix goes, mono 16-bit, into a WAV
/// file in a temporary folder, in real time. OpenAL reads its driver settings once per
/// process, at its first call, so a test that captures needs a process of its own (as CTest
/// runs them) and makes this before any sound call.
class CWaveCapture
{
public:
    /// frequencyHz sets the writer's rate; 0 leaves OpenAL's default.
    explicit CWaveCapture( int frequencyHz = 0 ) :
        myPath( ( myFolder.Path() / "mix.wav" ).string() ),
        myConfig( myFolder.Write( "alsoft.conf", ConfigText( myPath, frequencyHz ) ).string() ),
        myNoDriverOverride( "ALSOFT_DRIVERS", nullptr ),
        myConfigEnv( "ALSOFT_CONF", myConfig.c_str() )
    {
    }

    /// The WAV file the writer fills; it is complete once the device is closed.
    const std::string& Path() const { return myPath; }
    /// The temporary folder, for the test's own files.
    const CTempFolder& Folder() const { return myFolder; }

private:
    static std::string ConfigText( const std::string& wavPath, int frequencyHz )
    {
        const std::string frequency = frequencyHz > 0 ? "frequency=" + std::to_string( frequencyHz ) + "\n" : "";
        return "[general]\ndrivers=wave\n" + frequency + "channels=mono\nsample-type=int16\n[wave]\nfile=" + wavPath + "\n";
    }

    CTempFolder myFolder;
    std::string myPath;
    std::string myConfig;
    CScopedEnv myNoDriverOverride;
    CScopedEnv myConfigEnv;
};

/// The first channel of a 16-bit PCM WAV file (plain or extensible format chunk).
struct SCapturedSound
{
    int rateHz = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

/// Reads a 16-bit WAV file such as OpenAL's wave writer makes; false when it is not one.
/// soFar: the file is still being written, its sound runs to the file's end whatever its
/// header says (the writer gives the size only when the device closes).
inline bool ReadCapturedWav( const std::string& path, SCapturedSound& sound, bool soFar = false )
{
    std::ifstream in( path, std::ios::binary );
    const std::vector<char> bytes( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
    auto u32 = [ &bytes ]( size_t at ) {
        uint32_t v = 0;
        std::memcpy( &v, bytes.data() + at, 4 );
        return v;
    };
    auto u16 = [ &bytes ]( size_t at ) {
        uint16_t v = 0;
        std::memcpy( &v, bytes.data() + at, 2 );
        return v;
    };
    if( bytes.size() < 12 || std::memcmp( bytes.data(), "RIFF", 4 ) != 0 || std::memcmp( bytes.data() + 8, "WAVE", 4 ) != 0 )
        return false;
    int bits = 0;
    for( size_t at = 12; at + 8 <= bytes.size(); )
    {
        const uint32_t size = u32( at + 4 );
        const size_t body = at + 8;
        if( std::memcmp( bytes.data() + at, "fmt ", 4 ) == 0 && body + 16 <= bytes.size() )
        {
            sound.channels = u16( body + 2 );
            sound.rateHz = static_cast<int>( u32( body + 4 ) );
            bits = u16( body + 14 );
        }
        else if( std::memcmp( bytes.data() + at, "data", 4 ) == 0 )
        {
            if( bits != 16 || sound.channels <= 0 )
                return false;
            const size_t end = soFar ? bytes.size() : std::min<size_t>( bytes.size(), body + size );
            const size_t frameBytes = 2 * static_cast<size_t>( sound.channels );
            for( size_t frame = body; frame + frameBytes <= end; frame += frameBytes )
            {
                int16_t sample = 0;
                std::memcpy( &sample, bytes.data() + frame, 2 );
                sound.samples.push_back( sample );
            }
            return true;
        }
        at = body + size + ( size & 1 );
    }
    return false;
}

/// The writer's rate in Hz and the samples (of one channel) it has put into its file so far,
/// from the file's header and size alone; both 0 before the file has its header. The writer
/// mixes before it writes, so each of those samples was mixed before this call.
struct SCaptureProgress
{
    int rateHz = 0;
    size_t samples = 0;
};

/// The progress of the writer filling the file at path.
inline SCaptureProgress CaptureProgressSoFar( const std::string& path )
{
    SCaptureProgress progress;
    std::ifstream in( path, std::ios::binary );
    std::vector<char> head( 256 );
    in.read( head.data(), std::streamsize( head.size() ) );
    head.resize( size_t( in.gcount() ) );
    in.clear();
    in.seekg( 0, std::ios::end );
    const std::streamoff size = in.tellg();
    int channels = 0;
    for( size_t at = 12; at + 8 <= head.size(); )
    {
        uint32_t chunk = 0;
        std::memcpy( &chunk, head.data() + at + 4, 4 );
        const size_t body = at + 8;
        if( std::memcmp( head.data() + at, "fmt ", 4 ) == 0 && body + 8 <= head.size() )
        {
            uint16_t count = 0;
            uint32_t rate = 0;
            std::memcpy( &count, head.data() + body + 2, 2 );
            std::memcpy( &rate, head.data() + body + 4, 4 );
            channels = count;
            progress.rateHz = int( rate );
        }
        else if( std::memcmp( head.data() + at, "data", 4 ) == 0 )
        {
            if( channels > 0 && size >= std::streamoff( body ) )
                progress.samples = size_t( size - std::streamoff( body ) ) / ( 2 * size_t( channels ) );
            return progress;
        }
        at = body + chunk + ( chunk & 1 );
    }
    return SCaptureProgress();
}

} // namespace testsupport

#endif
