#ifndef PLATFORM_VOSYSTEM_H
#define PLATFORM_VOSYSTEM_H

#include "ceng/designpatterns/singleton.h"

/// The device-information object of the shell (process-wide, made on first use): the operating
/// system's major version and the machine's model name, and what they decide: light drawing on
/// slow models, the leaderboard service, and the red/blue order of decoded images.
class VoSystem
{
public:
    /// The size of the zero-filled machine-name buffer, terminator included.
    static constexpr int machine_name_size = 128;
    /// The operating-system version this platform reports: a fixed modern one.
    static const char* const os_version_text;

    /// The one object, created on first use; it prints nothing (the version is no news to a
    /// player at the terminal).
    static VoSystem* getInstance();
    /// Deletes the object; the next getInstance() makes a new one.
    static void releaseInstance();

    /// The major version in a version text: its leading decimal number ("4.1" gives 4, "10.0"
    /// gives 10); 0 for null or a text that does not begin with a digit.
    static int ParseMajorVersion( const char* text );
    /// True for the slow models that keep light drawing on.
    static bool IsLowQualityMachine( const char* machine );
    /// True for the models without the leaderboard service.
    static bool IsMachineWithoutGameCenter( const char* machine );

    /// The operating system's major version.
    int getOSMajorVersion() const { return myMajorVersion; }
    /// The machine's model name as uname reports it ("x86_64"); "" when unknown.
    const char* getMachineName() const { return myMachineName; }

    /// True when the machine is one of the slow models (prints "quority changed." when it is).
    bool checkDeviceLowQuority() const;
    /// True when the machine is one of the models without the leaderboard service (prints
    /// "quority changed." when it is).
    bool checkDeviceGameCenter() const;
    /// True when the major version is below 4, which swaps the red and blue bytes of decoded
    /// images. Never on this platform.
    bool checkUnderSDK3() const;

private:
    friend class ceng::CSingletonPtr<VoSystem>;
    VoSystem();

    int myMajorVersion;
    char myMachineName[ machine_name_size ];
};

#endif
