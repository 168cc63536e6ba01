#ifndef MQ_MQ_SOUND_OBJECT_H
#define MQ_MQ_SOUND_OBJECT_H

#include <memory>
#include <string>
#include <vector>

class MqWavData;

/// A fixed number of numbered sound slots on OpenAL, each one source playing one buffer.
/// Slots are loaded with sound data, then played, paused, resumed, stopped, looped and given
/// a volume. Made by an init call that always returns the object; an OpenAL failure latches
/// the object in error, after which it plays and reports nothing (only reloads still run)
/// until it is destroyed. Used by one thread at a time, with the sound system's context
/// current (see beginSound).
class MqSoundObject
{
public:
    /// What a slot's source is doing (getStateForIdx).
    enum : unsigned int
    {
        state_initial = 0,
        state_playing = 1,
        state_paused = 2,
        state_stopped = 3,
        state_none = 4   ///< any other source state, and every refused query
    };

    /// Kinds of sound file (the type argument of the loading calls).
    enum : unsigned int
    {
        data_wav = 0,        ///< a RIFF/WAVE PCM file
        data_gzip_wav = 1    ///< a gzip-packed RIFF/WAVE PCM file
    };

    /// Opens the process-wide sound system: the default OpenAL device with one context made
    /// current. True when it is open afterwards (at once when it already was). False, opening
    /// nothing, while another application plays audio or when no device or context can be
    /// had; the first such failure says in the log that sound is off. A device that failed to
    /// open is not tried again for the rest of the process: every later call returns false.
    /// Waits first for an open that beginSoundInBackground began.
    static bool beginSound();

    /// Begins opening the sound system on a worker thread and returns at once (nothing when
    /// it is open or opening, after a failed open, or while another application plays audio,
    /// which the log says as beginSound does). The next beginSound or endSound waits for the worker and takes
    /// what it made; a failure is logged then.
    static void beginSoundInBackground();

    /// Lets the background music fall silent (platform::AudioQueuesEndSound), waits for a
    /// background open, then closes the sound system when it is open: no context current,
    /// context destroyed, device closed. A later beginSound opens it again (unless
    /// an open has failed).
    static void endSound();

    /// True when another application's audio is playing (the host's audio session).
    static bool isPlayingOtherSound();

    /// An object with n empty slots (n = 0: none). Generating the buffers or sources may fail:
    /// the object is then in error.
    static std::unique_ptr<MqSoundObject> initWithSoundNum( unsigned int n );

    /// An object with one slot per file name, slot i loaded from names[i] (type data_wav or
    /// data_gzip_wav; path rules of relativePathToFullResourcePath). The first failure puts
    /// the object in error and stops the loading.
    static std::unique_ptr<MqSoundObject> initWithResNames( const std::vector<std::string>& names, unsigned int type );

    /// As initWithResNames, slot i loaded from the bundle's WAV file names[i] + "." + exts[i]
    /// (the shorter list decides the count).
    static std::unique_ptr<MqSoundObject> initWithResNames( const std::vector<std::string>& names,
                                                            const std::vector<std::string>& exts );

    /// Stops, detaches and deletes the slots' sources and buffers.
    ~MqSoundObject();
    MqSoundObject( const MqSoundObject& ) = delete;
    MqSoundObject& operator=( const MqSoundObject& ) = delete;

    /// Reloads slot idx from a sound file (see createSoundData); the slot is stopped first.
    /// A file that cannot be used puts the object in error. Does nothing when idx is not a slot.
    void updataWithResName( const char* name, unsigned int type, unsigned int idx );

    /// Reloads slot idx from ready sound data (not kept: OpenAL copies the samples), as
    /// updataWithResName does.
    void updataWithSoundData( const MqWavData& data, unsigned int idx );

    /// Uploads the data's samples into slot idx's buffer. False (logged) when the data is in
    /// error, idx is not a slot or OpenAL refuses the samples.
    bool setBufferData( const MqWavData& data, unsigned int idx );

    /// Reads the sound file name (resolved by relativePathToFullResourcePath) as type data_wav
    /// or data_gzip_wav. Never null: a file that cannot be read or unpacked, or holds no sound
    /// the game plays, gives data in error, with one "[ERROR]" naming the file and why (a file
    /// past mq_max_sound_bytes says so with its size).
    static std::unique_ptr<MqWavData> createSoundData( const char* name, unsigned int type );

    /// Starts slot idx: a paused slot goes on, any other starts from the beginning.
    void playForIdx( unsigned int idx );
    /// Stops slot idx.
    void stopForIdx( unsigned int idx );
    /// Pauses slot idx when it is playing.
    void pauseForIdx( unsigned int idx );
    /// Plays slot idx when it is paused (goes on) or stopped (from the beginning).
    void resumeForIdx( unsigned int idx );
    /// Makes slot idx loop (flag non-zero) or play once.
    void setLoop( int flag, unsigned int idx );
    /// Sets slot idx's gain (1.0 = the level of the samples; linear).
    void setVolume( float gain, unsigned int idx );
    /// The slot's state (state_...); state_none when idx is not a slot or the object is in error.
    unsigned int getStateForIdx( unsigned int idx ) const;

    /// True once an OpenAL call failed; never cleared.
    bool isError() const { return mbError; }
    /// The OpenAL error code read after the last tested OpenAL call (0 = none).
    unsigned int getLastALError() const { return mLastALError; }

    class CSlots;

private:
    MqSoundObject();
    bool GenerateBuffers( unsigned int n );
    bool GenerateSources( unsigned int n );
    bool AttachBuffers();
    void LoadFromNames( const std::vector<std::string>& files, unsigned int type );
    bool SlotIsUsable( unsigned int idx ) const;
    void Reload( const MqWavData& data, unsigned int idx );

    std::unique_ptr<CSlots> mSlots;   // the OpenAL buffers and sources, one of each per slot
    unsigned int mBufferNum = 0;
    unsigned int mSourceNum = 0;
    unsigned int mLastALError = 0;
    bool mbError = false;
};

/// Logs an OpenAL failure as an "[ERROR]" line: the label, then "[code][hex code]".
void DisplayALError( const char* label, int code );

#endif
