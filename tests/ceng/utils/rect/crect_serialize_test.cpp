#include <gtest/gtest.h>

#include "ceng/tester/scenarios/xml_scenarios.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/xml/cxmlfile.h"

using ceng::CPoint;
using ceng::CRect;

TEST( RectSerialize, RectanglesAndPointsAreAttributesAndMissingOnesKeepTheirFields )
{
    EXPECT_EQ( ceng::test::RectSerializeScenario(), "" );
}

TEST( RectSerialize, NullCursorChangesNothing )
{
    CRect<int> rect( 1, 20, 30, 4 );
    CPoint<int> point( 8, 20 );
    ceng::XmlSerializeTo( static_cast<ceng::CXmlFileSys*>( nullptr ), rect );
    ceng::XmlSerializeFrom( static_cast<ceng::CXmlFileSys*>( nullptr ), point );
    EXPECT_EQ( rect, CRect<int>( 1, 20, 30, 4 ) );
    EXPECT_EQ( point, CPoint<int>( 8, 20 ) );
}
