#ifndef MQ_QUILLO_SOUND_H
#define MQ_QUILLO_SOUND_H

#include <string>
#include <vector>

/// The music-engine calls the playlist makes. The one in use unless a test installs another
/// forwards to the SoundEngine_ entry points (mq/sound_engine.h) and asks the sound objects
/// whether other audio is playing (MqSoundObject::isPlayingOtherSound).
class IQuilloSoundEngine
{
public:
    virtual ~IQuilloSoundEngine() = default;
    /// True while another application's audio is playing.
    virtual bool IsPlayingOtherSound() = 0;
    /// SoundEngine_Initialize: mixer output rate in Hz; returns the status (0 success).
    virtual int Initialize( float mixerOutputRate ) = 0;
    /// SoundEngine_Teardown.
    virtual int Teardown() = 0;
    /// SoundEngine_LoadBackgroundMusicTrack.
    virtual int LoadTrack( const char* path, bool addToQueue, bool loadAtOnce ) = 0;
    /// SoundEngine_UnloadBackgroundMusicTrack.
    virtual int UnloadTrack() = 0;
    /// SoundEngine_StartBackgroundMusic.
    virtual int Start() = 0;
    /// SoundEngine_StopBackgroundMusic.
    virtual int Stop( bool stopAtEnd ) = 0;
    /// SoundEngine_PauseBackgroundMusic.
    virtual int Pause() = 0;
    /// SoundEngine_SetBackgroundMusicVolume: 0.0 silent, 1.0 full.
    virtual int SetVolume( float volume ) = 0;
};

/// The background-music playlist the shell drives: the music files in play order and the
/// current one. Tracks are loaded whole and loop until stopped; switching track reloads.
/// Main thread. Every operation but the constructor, addFile, soundCount and the volume pair
/// does nothing while the music engine is not initialised (beginSound).
class QuilloSound
{
public:
    /// Starts the music engine (at 44100 Hz) once. True when it is running afterwards; false,
    /// starting nothing, while another application's audio plays or when the engine fails.
    static bool beginSound();
    /// Tears the music engine down. The engine still counts as initialised afterwards.
    static void endSound();
    /// True once beginSound has succeeded.
    static bool initializedSoundEngine();

    /// Makes engine the music engine from now on (not owned); null restores the entry points.
    static void setEngine( IQuilloSoundEngine* engine );
    /// Sets the music engine's volume (0.0 .. 1.0) without keeping it in any playlist: the
    /// shell silences the music this way while the application is inactive.
    static void setEngineVolume( float volume );
    /// Installs the reader of the gameplay option "soundPlayOnStart" (music on); until one is
    /// installed, or with null, the option reads as on, its default.
    static void setPlayOnStartOption( bool ( *isOn )() );

    /// An empty playlist at track 0, volume 0.5, nothing loaded.
    QuilloSound();

    /// Appends a music file (absolute path).
    void addFile( const std::string& path );
    /// The number of files.
    int soundCount() const;
    /// The current track's index; 0 while the engine is not initialised.
    int currentSoundNo() const;

    /// Plays track index: a track other than the loaded one is loaded first (the music stops
    /// at once) and, while the music is on, given the kept volume before it starts; the loaded
    /// one resumes. An index outside 0 .. soundCount() - 1 is ignored.
    void playForIdx( int index );
    /// Makes track index the current one without loading it (its file is first read when it
    /// plays). An index outside 0 .. soundCount() - 1 is ignored.
    void selectForIdx( int index );
    /// Plays the current track.
    void play();
    /// With two or more files, plays the next one (after the last, the first).
    void playNext();
    /// Pauses the music; play resumes it.
    void pause();
    /// Stops the music at once; the next play loads its track again.
    void stop();

    /// Keeps the music volume (0.0 .. 1.0) and gives it to the engine while the option
    /// "soundPlayOnStart" is on.
    void setBGMVolume( float volume );
    /// The music volume last kept.
    float getBGMVolume() const;

private:
    std::vector<std::string> mFilenames;
    int mCurrentSoundNo;
    int mLastPlaySoundNo;
    float mBGMVolume;
};

#endif
