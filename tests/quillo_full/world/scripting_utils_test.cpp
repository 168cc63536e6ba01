/*
 * Checks two scripting helpers by their results. ConvertUniqueId writes the id between each [UID]
 * and the [/UID] after it, keeping both markers. GetScriptVarValue gives the rocket impact
 * threshold from the global options as a float for that exact name, and the int 0 for any other
 * name.
 */
#include "quillo_full/world/scripting_utils.h"

#include <gtest/gtest.h>

#include "quillo_full/options/cglobaloptions.h"

using quillo::ConvertUniqueId;

TEST( ScriptingUtils, ConvertUniqueIdFillsEveryMarkedPlaceAndKeepsTheMarkers )
{
    struct Case
    {
        const char* text;
        const char* uid;
        const char* expected;
        const char* why;
    };
    // Each case gives the text, the id, and the text expected. A marker with no partner is left as
    // it is, and a [/UID] met before any [UID] closes nothing.
    const Case cases[] = {
        { "[UID][/UID]", "12", "[UID]12[/UID]", "an empty place gets the id" },
        { "a[UID]7[/UID]b", "8", "a[UID]8[/UID]b", "an id already there is replaced" },
        { "x[UID]1[/UID]y[UID][/UID]z", "5", "x[UID]5[/UID]y[UID]5[/UID]z", "every place gets it" },
        { "no markers", "3", "no markers", "nothing to fill" },
        { "[UID] open only", "3", "[UID] open only", "no closing marker" },
        { "close only [/UID]", "3", "close only [/UID]", "no opening marker" },
        { "a[/UID]b[UID]c[/UID]d", "9", "a[/UID]b[UID]9[/UID]d", "a closing marker before its opening one is skipped" },
        { "[/UID][UID]", "9", "[/UID][UID]", "a reversed pair alone stays as it is" },
        { "Game::PhysicsRenameObject(\"id[UID]x[/UID]\", \"b\")", "42", "Game::PhysicsRenameObject(\"id[UID]42[/UID]\", \"b\")",
          "inside a script line" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( ConvertUniqueId( c.text, c.uid ), c.expected ) << c.why;
}

TEST( ScriptingUtils, ScriptVariablesAreTheRocketThresholdOrZero )
{
    // The threshold is changed through a reference into the singleton's options, so the test
    // writes a known value and puts the kept one back before the other names are tried.
    float& threshold = quillo::CGlobalOptions::GetSingletonPtr()->gameplay->rocketImpactThreshold;
    const float kept = threshold;
    threshold = 12.5f;
    const ceng::CAnyContainer rocket = quillo::GetScriptVarValue( "rocketImpactThreshold" );
    ASSERT_NE( ceng::CAnyContainerCasto<float>( &rocket ), nullptr );
    EXPECT_FLOAT_EQ( *ceng::CAnyContainerCasto<float>( &rocket ), 12.5f );
    threshold = kept;

    // The lower-case spelling also gets 0, because the name is matched with its case.
    for( const char* name : { "", "rocketimpactthreshold", "anything" } )
    {
        const ceng::CAnyContainer other = quillo::GetScriptVarValue( name );
        ASSERT_NE( ceng::CAnyContainerCasto<int>( &other ), nullptr ) << name;
        EXPECT_EQ( *ceng::CAnyContainerCasto<int>( &other ), 0 ) << name;
    }
}
