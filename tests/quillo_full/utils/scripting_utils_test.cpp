/*
 * Checks ConvertUniqueId against a table in which each case holds a text, the uid to put in, the
 * text expected back and the reason for the case, so a failing case names itself.
 */
#include "quillo_full/utils/scripting_utils.h"

#include <gtest/gtest.h>

TEST( ConvertUniqueId, FillsEveryMarkedPlaceAndKeepsTheMarkers )
{
    const struct
    {
        const char* text;
        const char* uid;
        const char* expected;
        const char* why;
    } cases[] = {
        { "[UID][/UID]", "12", "[UID]12[/UID]", "an empty place" },
        { "a[UID]7[/UID]b", "8", "a[UID]8[/UID]b", "a filled place is filled again" },
        { "x[UID][/UID]y[UID]3[/UID]", "45", "x[UID]45[/UID]y[UID]45[/UID]", "every place" },
        { "no place", "1", "no place", "no markers" },
        { "[UID]open", "1", "[UID]open", "no closing marker" },
        { "a[/UID]b[UID]c[/UID]", "9", "a[/UID]b[UID]9[/UID]", "a stray closing marker before its opening one" },
        { "[UID]1[/UID]", "[UID]", "[UID][UID][/UID]", "a uid that looks like a marker is not searched again" },
    };
    // As the expected texts show, each marker pair stays where it was and only what lies between
    // the two markers is replaced; a closing marker counts only when it comes after an opening
    // one.
    for( const auto& c : cases )
        EXPECT_EQ( quillo::ConvertUniqueId( c.text, c.uid ), c.expected ) << c.why;
}
