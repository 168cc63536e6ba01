/*
 * Checks that a vertex list is written as "x,y;" text under one Vertices child and parsed back.
 * Writing drops a point equal to the one before it and prints six significant digits; reading
 * keeps only pieces with two finite numbers, warns on bad ones and replaces the list it is given.
 */
#include "quillo_full/utils/cvertexserializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/math/vector2.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "support/log_capture.h"

namespace {

typedef ceng::math::CVector2<float> Vec;
using quillo::CVertexSerializer;

std::vector<Vec> ReadVertices( const std::string& text )
{
    // The list starts with a point no case expects, so each case also shows that reading replaces
    // the old contents.
    std::vector<Vec> points = { Vec( 9.0f, 9.0f ) };
    CVertexSerializer<Vec> serializer( &points );
    ceng::XmlLoadFromMemory( serializer, "<RopeData><Vertices>" + text + "</Vertices></RopeData>", "RopeData" );
    return points;
}

TEST( VertexSerializer, WritesEachPointOnceInPixelsAndReadsItBack )
{
    // Only the second point repeats its predecessor; the fourth equals the first but follows a
    // different point, so it stays.
    std::vector<Vec> points = { Vec( 1.5f, -2.25f ), Vec( 1.5f, -2.25f ), Vec( 1234567.0f, 0.1f ), Vec( 1.5f, -2.25f ) };
    CVertexSerializer<Vec> serializer( &points );
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlConvertFrom( serializer, "UncompressedPoints" ) );
    ASSERT_EQ( tree->GetChildCount(), 1 );
    EXPECT_EQ( tree->GetChild( 0 )->GetName(), "Vertices" );
    EXPECT_EQ( tree->GetChild( 0 )->GetContent(), "1.5,-2.25;1.23457e+06,0.1;1.5,-2.25;" )
        << "a repeat of the previous point is left out, six significant digits";

    std::vector<Vec> back;
    CVertexSerializer<Vec> reader( &back );
    ceng::XmlLoadFromMemory( reader, ceng::XmlWriteText( tree.get() ), "UncompressedPoints" );
    // 1234567 comes back as 1234570 because only 1.23457e+06 was written.
    EXPECT_EQ( back, ( std::vector<Vec>{ Vec( 1.5f, -2.25f ), Vec( 1234570.0f, 0.1f ), Vec( 1.5f, -2.25f ) } ) );
}

TEST( VertexSerializer, ReadsPiecesOfTwoNumbersAndSkipsTheRest )
{
    struct Case
    {
        const char* text;
        std::vector<Vec> points;
        bool warns;
        const char* why;
    };
    const Case cases[] = {
        { "1,2;3,4;", { { 1, 2 }, { 3, 4 } }, false, "plain pairs" },
        { "1,2,7;;3,4", { { 1, 2 }, { 3, 4 } }, false, "extra parts and empty pieces are dropped; no final ';' needed" },
        { "5;6,7;", { { 6, 7 } }, true, "a piece of one part is no point" },
        { "a,2;3,b;8,9;", { { 8, 9 } }, true, "parts that are not numbers" },
        { "nan,1;2,inf;", {}, true, "numbers that are not finite" },
        { "", {}, false, "no text: an empty list" },
    };
    for( const Case& c : cases )
    {
        // A fresh capture per case keeps one case's warning from counting for the next.
        testsupport::CLogCapture log;
        EXPECT_EQ( ReadVertices( c.text ), c.points ) << c.why;
        EXPECT_EQ( log.Contains( "[WARNING] \"Vertices\"" ), c.warns ) << c.why;
    }
}

} // namespace
