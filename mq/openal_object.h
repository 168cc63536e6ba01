#ifndef MQ_OPENAL_OBJECT_H
#define MQ_OPENAL_OBJECT_H

/// The music engine's hold on OpenAL. The music plays in the device layer's one sound system
/// (MqSoundObject::beginSound): the same device and context as the sound effects, so starting
/// the music never changes the context the effects play in.
class OpenALObject
{
public:
    /// No device is used until Initialize. mixerOutputRate in Hz; the shared device keeps the
    /// rate it was opened with.
    explicit OpenALObject( float mixerOutputRate );

    /// Opens the sound system when it is not open yet. Returns 0, or 5 when it cannot be
    /// opened (the sound system logs why).
    int Initialize();
    /// Lets go of the sound system; it stays open for the effects, whose shutdown closes it.
    void Teardown();

private:
    float myMixerOutputRate;
};

#endif
