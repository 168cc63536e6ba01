#ifndef MQ_MQ_WAV_DATA_H
#define MQ_MQ_WAV_DATA_H

#include <memory>

#include "mq/mq_bytes.h"

/// The PCM samples of one RIFF/WAVE file, ready for an OpenAL buffer. Made by an init call
/// that always returns the object; a file it cannot use leaves an error code and no samples.
///
/// The reader is strict about layout: the "fmt " chunk must follow the RIFF header and the
/// "data" chunk must follow the "fmt " chunk directly (a format chunk longer than 16 bytes
/// moves the data chunk back by the difference). Any chunk or field that would run past the
/// end of the bytes is refused.
class MqWavData
{
public:
    /// OpenAL buffer formats (the values of AL_FORMAT_MONO8 .. AL_FORMAT_STEREO16).
    static constexpr int format_mono8 = 0x1100;
    static constexpr int format_mono16 = 0x1101;
    static constexpr int format_stereo8 = 0x1102;
    static constexpr int format_stereo16 = 0x1103;

    /// Error codes of getError.
    enum : int
    {
        error_none = 0,
        error_cannot_open = 1,   ///< initWithFilePath only: the file cannot be read
        error_no_data = 3,       ///< no bytes were given
        error_not_pcm = 4,       ///< the format chunk's audio format is not 1 (PCM)
        error_layout = 5,        ///< not RIFF/WAVE, a chunk missing or out of place, a size past the end
        error_sample_format = 6  ///< PCM with other than 1 or 2 channels or 8 or 16 bits
    };

    /// Parses the bytes (null gives error_no_data); the samples are copied. Never null.
    static std::unique_ptr<MqWavData> initWithData( const MqBytes* data );

    /// Reads and parses the whole file at the absolute path; error_cannot_open when it cannot
    /// be read (null path included). Logs nothing: the caller names what failed. Never null.
    static std::unique_ptr<MqWavData> initWithFilePath( const char* path );

    /// The OpenAL buffer format (one of format_...), 0 when in error.
    int getFormat() const { return mFormat; }
    /// The samples exactly as stored in the file; null when in error or empty. Owned here.
    const unsigned char* getData() const { return mData.empty() ? nullptr : mData.data(); }
    /// Byte length of getData().
    unsigned int getSize() const { return mSize; }
    /// Sample rate in Hz.
    unsigned int getFrequency() const { return mFrequency; }
    /// The first problem found, error_none (0) when the samples are usable.
    int getError() const { return mError; }
    /// True when getError() is not error_none.
    bool isError() const { return mError != error_none; }

private:
    MqWavData() = default;
    void Parse( const MqBytes* data );

    int mFormat = 0;
    MqBytes mData;
    unsigned int mSize = 0;
    unsigned int mFrequency = 0;
    int mError = error_none;
};

/// A short text for an MqWavData error code, for log lines ("the samples are not PCM", ...).
const char* MqWavErrorText( int error );

#endif
