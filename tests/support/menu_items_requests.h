#ifndef QUILLO_TESTS_SUPPORT_MENU_ITEMS_REQUESTS_H
#define QUILLO_TESTS_SUPPORT_MENU_ITEMS_REQUESTS_H

#include <functional>

#include "vo/services/cquilloutil.h"

namespace testsupport {

/// Counts the requests for a rebuild of the title menu's leaderboard items while it lives, in
/// place of the hook the game registers, which comes back when it goes.
class CMenuItemsRequests
{
public:
    CMenuItemsRequests() : myPrevious( CQuilloUtil::SetMainMenuItemsHook( [this] { ++count; } ) ) {}
    ~CMenuItemsRequests() { CQuilloUtil::SetMainMenuItemsHook( myPrevious ); }
    CMenuItemsRequests( const CMenuItemsRequests& ) = delete;
    CMenuItemsRequests& operator=( const CMenuItemsRequests& ) = delete;

    /// The hook that was registered before (the game's).
    const std::function<void()>& Previous() const { return myPrevious; }

    int count = 0;

private:
    std::function<void()> myPrevious;
};

} // namespace testsupport

#endif
