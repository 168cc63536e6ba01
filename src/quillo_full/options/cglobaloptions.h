#ifndef QUILLO_OPTIONS_CGLOBALOPTIONS_H
#define QUILLO_OPTIONS_CGLOBALOPTIONS_H

#include <cstddef>
#include <memory>

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/xml/cplayerfile.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/options/coptionsdebug.h"
#include "quillo_full/options/coptionsgameplay.h"
#include "quillo_full/utils/csavefailurenotice.h"

namespace ceng {
class CXmlNode;
}

namespace quillo {

/// The largest option file read (the defaults layer and the player's), in bytes (64 KiB): the
/// game writes its 47 options in under 3 KB. A larger one is not read; the player's is kept
/// aside whole before the first save replaces it.
constexpr size_t options_file_max_bytes = size_t( 64 ) << 10;

/// The process-wide options: debug switches and gameplay options. Created on first use; the
/// gameplay options are then the built-in defaults, overlaid by the defaults file (written on
/// the first start) and then by the player's file, both in the player's Documents folder.
class CGlobalOptions : public ceng::CSingleton<CGlobalOptions>
{
public:
    ~CGlobalOptions() override;

    /// Reads the player's option file over the current gameplay options (a missing or broken
    /// file changes nothing), then turns the in-level menu tab back on.
    void Reload();
    /// Writes the gameplay options to the player's option file; false (logged) on failure,
    /// which the player is also shown (quillo::CSaveFailureNotice). A player's file that could
    /// not be read is first kept as "<name>.unreadable"; a folder in its place is reported once
    /// and the save is refused (see ceng::CPlayerFile).
    bool SaveGamePlayOptions();
    /// Restores the gameplay options from the cached options tree, when one was cached.
    void ResetGameplay();

    std::unique_ptr<options::COptionsDebug> debug;
    std::unique_ptr<options::COptionsGameplay> gameplay;

    /// The defaults layer, read at every start and written when missing.
    static const char* const defaults_file;   // "datadevdefault_gameplayoptions.xml"
    /// The player's own options.
    static const char* const player_file;     // "datadevgameplayoptions.xml"

private:
    friend class ceng::CSingletonPtr<CGlobalOptions>;
    CGlobalOptions();

    ceng::CSmartPtr<ceng::CXmlNode> myCachedOptions;
    ceng::CPlayerFile myPlayerFile;
    CSaveFailureNotice myNotSaved;
};

/// The gameplay options, read-only, for code that only tunes itself by them.
inline const options::COptionsGameplay& Gameplay()
{
    return *CGlobalOptions::GetSingletonPtr()->gameplay;
}

} // namespace quillo

#endif
