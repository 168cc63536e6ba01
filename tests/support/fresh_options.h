#ifndef QUILLO_TESTS_SUPPORT_FRESH_OPTIONS_H
#define QUILLO_TESTS_SUPPORT_FRESH_OPTIONS_H

#include "quillo_full/options/cglobaloptions.h"
#include "support/temp_folder.h"

namespace testsupport {

/// While it lives, the player's folder is a fresh throwaway folder, so the global options made
/// on first use (which write their defaults file there) start from the built-in defaults and
/// touch no real or shared folder. The options object is deleted at the end.
class CFreshOptions
{
public:
    CFreshOptions() = default;
    ~CFreshOptions() { ceng::CSingleton<quillo::CGlobalOptions>::Delete(); }
    CFreshOptions( const CFreshOptions& ) = delete;
    CFreshOptions& operator=( const CFreshOptions& ) = delete;

private:
    CTempFolder myDocuments;
    CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
};

} // namespace testsupport

#endif
