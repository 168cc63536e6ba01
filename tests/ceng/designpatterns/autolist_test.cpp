/*
 * Checks that CAutoList keeps a static list of live CListed pointers in construction order,
 * removes each instance when it is destroyed, frees the list once it is empty, and creates a new
 * empty list the next time GetList is called.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "ceng/designpatterns/autolist.h"

namespace {

class CSomeBase
{
public:
    virtual ~CSomeBase() = default;
    int someField = 0;
};

// The list base is not the first base, so a listed pointer differs from the base's address.
class CListed : public CSomeBase, public ceng::CAutoList<CListed> {};

using List = std::list<CListed*>;

TEST( AutoList, ListsLiveInstancesInOrderOfConstruction )
{
    // The static list pointer is still null here, which holds only while no other test has created
    // a CListed first.
    EXPECT_EQ( ceng::CAutoList<CListed>::myAutoListPointerList, nullptr );
    auto first = std::make_unique<CListed>();
    auto second = std::make_unique<CListed>();
    auto third = std::make_unique<CListed>();
    EXPECT_EQ( ceng::CAutoList<CListed>::GetList(), ( List{ first.get(), second.get(), third.get() } ) );

    second.reset();
    EXPECT_EQ( ceng::CAutoList<CListed>::GetList(), ( List{ first.get(), third.get() } ) );

    first.reset();
    third.reset();
    EXPECT_EQ( ceng::CAutoList<CListed>::myAutoListPointerList, nullptr ) << "an empty list is freed";
    EXPECT_TRUE( ceng::CAutoList<CListed>::GetList().empty() );
    // Calling GetList after the list was freed allocates it again.
    EXPECT_NE( ceng::CAutoList<CListed>::myAutoListPointerList, nullptr );
}

} // namespace
