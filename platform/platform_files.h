#ifndef PLATFORM_PLATFORM_FILES_H
#define PLATFORM_PLATFORM_FILES_H

#include <string>

// What the device layer's file and device queries need from the host: where the bundle and
// the player's folder are, and a few facts about the machine. Only mq/ (and the music codec's
// loader, for the program's folder) calls these.

namespace platform {

/// The read-only application bundle (autoexec.txt, data/), as an absolute path without a
/// trailing slash: $QUILLO_BUNDLE when set, else share/quillo beside an installed program,
/// else the source tree's bundle/. $QUILLO_BUNDLE is read on every call, so tests can move
/// it, and made absolute once for each value it takes (a relative one against the working
/// folder of that time); the installed bundle is looked for once. No call looks at the file
/// system but the first.
std::string BundleFolder();

/// The player's writable folder, as an absolute path without a trailing slash:
/// $QUILLO_DOCUMENTS when set, else $XDG_DATA_HOME/quillo, else ~/.local/share/quillo. The
/// variables are read on every call; the folder is found, and created when missing (a failure
/// is logged as a warning), only when their values differ from the last call's, so a call
/// that finds them unchanged makes no look at the file system.
std::string DocumentsFolder();

/// The folder of the running program, as an absolute path; "" when it cannot be found.
std::string ProgramFolder();

/// The machine's hardware name from uname ("x86_64"); "" when unknown.
std::string MachineName();

/// Memory available to new allocations, in bytes: MemAvailable of /proc/meminfo, else the
/// free pages times the page size.
unsigned long long AvailableMemoryBytes();

/// The screen scale asked for with $QUILLO_SCREEN_SCALE (a positive number), or 0 when none
/// is asked for: a desktop screen has no fixed pixel density of its own.
float ScreenScale();

/// The version of this build ("0.1.0"); "" when the build carries none.
std::string BundleVersion();

/// Looks key up in the bundle's "data/localizable.strings" (lines of "key" = "value";).
/// Returns false, leaving text unchanged, when the file or the key is missing, or when the file
/// is no regular file (never waited on) or holds over 1 MiB (with a "[WARNING]").
bool LocalizedString( const std::string& key, std::string& text );

} // namespace platform

#endif
