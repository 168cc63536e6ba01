#ifndef PLATFORM_VOSYSTEM_H
#define PLATFORM_VOSYSTEM_H

#include "ceng/designpatterns/singleton.h"

/// The device-information object the shell offers (process-wide, made on first use).
/// Only the query the device layer needs lives here so far.
class VoSystem
{
public:
    /// The one object, created on first use.
    static VoSystem* getInstance();
    /// Deletes the object; the next getInstance() makes a new one.
    static void releaseInstance();

    /// True when the operating system's major version is below 4, which swaps the red and blue
    /// bytes of decoded images. Never on this platform.
    bool checkUnderSDK3() const;

private:
    friend class ceng::CSingletonPtr<VoSystem>;
    VoSystem() = default;
};

#endif
