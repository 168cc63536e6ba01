#ifndef PLATFORM_MUSIC_CODEC_H
#define PLATFORM_MUSIC_CODEC_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_types.h"

// Inside the platform layer only: the music decoder. Its libraries are many and only the music
// needs them, so it lives in a module of its own next to the game's program, opened the first
// time a music file is read or a music queue is made. The module is built with the game, from
// the same sources, so the calls below cross it as ordinary C++ calls.

namespace platform {

/// The version of the calls below; a module of another version is not used.
constexpr int music_codec_version = 2;

/// The name of the function the module exports: `IMusicCodec* NAME( int version )`, null when
/// the version is not the module's.
constexpr const char* music_codec_entry = "QuilloMusicCodec";

/// Where one packet of varying size lies in SMusicFileContents::data.
struct SMusicPacketSpan
{
    uint64_t offset = 0; ///< bytes from the start of data
    uint32_t size = 0;   ///< bytes
};

/// What a music file holds, read whole: the first audio stream's packets as stored.
struct SMusicFileContents
{
    AudioStreamBasicDescription format;
    std::vector<uint8_t> data;              ///< every packet, back to back
    std::vector<SMusicPacketSpan> packets;  ///< packets of varying size; empty for linear PCM
    std::vector<uint8_t> cookie;            ///< the decoder setup; empty when none
    AudioChannelLayout layout;
    bool hasLayout = false;                 ///< false when the file does not name its channel order
    AudioFilePacketTableInfo frames;        ///< the priming and padding the file itself names
};

/// Receives decoded samples: frames frames of 16-bit signed samples, channels (1 or 2)
/// interleaved, at rate frames per second.
using MusicSampleSink = std::function<void( const int16_t* samples, size_t frames, int channels, int rate )>;

/// Decodes the packets of one stream in order.
class IMusicDecoder
{
public:
    virtual ~IMusicDecoder() = default;
    /// Decodes one packet of size bytes and hands what it yields to sink, possibly in several
    /// pieces (or none, while the decoder fills up). A damaged packet yields nothing.
    virtual void Decode( const uint8_t* packet, uint32_t size, const MusicSampleSink& sink ) = 0;
    /// Forgets the packets decoded so far, as before the first.
    virtual void Flush() = 0;
};

/// Reads music files and makes decoders for their formats.
class IMusicCodec
{
public:
    /// Reads the file at an absolute path whole. Returns 0 and fills contents, or
    /// audio_err_file_not_found (missing or unreadable), audio_err_unsupported_file (no audio
    /// stream, not a sound, not a regular file, more than 64 MiB, or in a container other
    /// than MPEG-4, WAVE, CAF, AIFF, MP3, AAC or FLAC), audio_err_unsupported_format (a codec
    /// we cannot name), audio_err_bad_file (damaged past its start, or more than 64 MiB of
    /// packets).
    virtual OSStatus ReadFile( const std::string& path, SMusicFileContents& contents ) = 0;
    /// True when a decoder can be made for format.
    virtual bool CanDecode( const AudioStreamBasicDescription& format ) = 0;
    /// A decoder for packets of format with the channel order layout (a layout that does not
    /// match the format's channel count is ignored) and the decoder setup cookie; null when
    /// none can be made.
    virtual std::unique_ptr<IMusicDecoder> NewDecoder( const AudioStreamBasicDescription& format,
                                                       const AudioChannelLayout& layout,
                                                       const std::vector<uint8_t>& cookie ) = 0;

protected:
    ~IMusicCodec() = default;
};

/// The module's file name in the program's folder.
const char* MusicCodecModuleName();

/// Opens the module MusicCodecModuleName() in folder and keeps it loaded for the process. Null,
/// with an [ERROR] line in the log naming the file and why, when it is missing, is no module
/// of ours or is of another version.
IMusicCodec* OpenMusicCodec( const std::string& folder );

/// The process's music codec: OpenMusicCodec on the folder of the running program, on the
/// first call only (never a folder of outside input). Null when that failed (logged once).
IMusicCodec* MusicCodec();

} // namespace platform

#endif
