#ifndef PLATFORM_AUDIO_DEVICE_H
#define PLATFORM_AUDIO_DEVICE_H

#include <memory>

// The process's one OpenAL device and context. Sound effects and background music both play
// through it: OpenAL's current context is process-wide, so a second context made current by
// one of them would leave the other's sources and buffers in a context nobody uses.

namespace platform {

/// Which step of opening the device failed.
enum class EAudioDeviceStep
{
    none,
    open_device,    ///< the default device could not be opened
    create_context, ///< the device refused a context
    make_current    ///< the context could not be made current
};

/// Why Acquire gave no share.
struct SAudioDeviceError
{
    EAudioDeviceStep step = EAudioDeviceStep::none;
    unsigned int alcError = 0; ///< the ALC error code read after the failing call (0 when none)
};

/// The shared OpenAL device and context. Whoever plays sound holds a Share; the first share
/// opens the default device, creates the context and makes it current for the whole process;
/// the context stays current while any share lives; dropping the last share makes no context
/// current, destroys the context and closes the device. Nothing else changes the current
/// context. Shares may be taken and dropped on any thread.
class CAudioDevice
{
public:
    /// A share of the device; the device lives while one does.
    using Share = std::shared_ptr<CAudioDevice>;

    /// Takes a share, opening the device when none is open. mixRateHz asks for the mixing
    /// rate in Hz (0 for the device's own) and counts only when this call opens the device.
    /// Returns null on failure, with the failing step and ALC error in *error (when given).
    static Share Acquire( int mixRateHz, SAudioDeviceError* error = nullptr );

    ~CAudioDevice();
    CAudioDevice( const CAudioDevice& ) = delete;
    CAudioDevice& operator=( const CAudioDevice& ) = delete;

private:
    struct Impl;
    explicit CAudioDevice( std::unique_ptr<Impl> impl );
    std::unique_ptr<Impl> myImpl;
};

} // namespace platform

#endif
