#ifndef PLATFORM_AUDIO_FILE_H
#define PLATFORM_AUDIO_FILE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_types.h"

// The audio file service of the background music: opens a sound file (M4A/AAC, MP3, FLAC,
// WAV, ...) and hands out its packets as stored, with the format, sizes and decoder setup
// ("magic cookie") an audio queue needs to play them. Linear PCM is one frame per packet.

namespace platform {

/// One open audio file. Closed when the object dies.
class CAudioFile
{
public:
    /// Opens the file at an absolute path and indexes its first audio stream; the first call
    /// opens the music decoder (platform/music_codec.h). Returns 0 and sets file, or
    /// audio_err_file_not_found (missing or unreadable), audio_err_unsupported_file (no audio
    /// stream or no packets), audio_err_no_decoder (the music decoder is missing),
    /// audio_err_unsupported_format (a codec we cannot name), audio_err_bad_file (damaged
    /// past its start).
    static OSStatus Open( const std::string& path, std::unique_ptr<CAudioFile>& file );

    ~CAudioFile();
    CAudioFile( const CAudioFile& ) = delete;
    CAudioFile& operator=( const CAudioFile& ) = delete;

    /// The data format of the audio packets.
    const AudioStreamBasicDescription& GetDataFormat() const;
    /// The number of audio data bytes (all packets together).
    uint64_t GetAudioDataByteCount() const;
    /// The number of packets.
    uint64_t GetAudioDataPacketCount() const;
    /// The size of the largest packet, in bytes.
    uint32_t GetPacketSizeUpperBound() const;
    /// The decoder setup the format needs; empty when it needs none.
    const std::vector<uint8_t>& GetMagicCookie() const;
    /// The channel order; false when the file does not say.
    bool GetChannelLayout( AudioChannelLayout& layout ) const;
    /// The frames of sound, and the encoder's priming and padding around them, as the file's
    /// own data (an MPEG-4 edit list, a gapless tag) names them; all 0 when it names none.
    const AudioFilePacketTableInfo& GetPacketTableInfo() const;

    /// Copies packets startPacket .. into out: at most numPackets of them, and no more than fit
    /// in numBytes bytes. On return numPackets and numBytes say how many packets and bytes were
    /// copied (0 packets at or past the end of the file). For formats whose packets vary in
    /// size, descriptions (when not null, room for numPackets) receive one entry per packet.
    /// Returns 0, or audio_err_invalid_packet for a negative start.
    OSStatus ReadPackets( int64_t startPacket, uint32_t& numPackets, void* out, uint32_t& numBytes,
                          AudioStreamPacketDescription* descriptions ) const;

private:
    struct Impl;
    explicit CAudioFile( std::unique_ptr<Impl> impl );
    std::unique_ptr<Impl> myImpl;
};

} // namespace platform

#endif
