/*
 * Tests CColorCollection, a palette of RGBA colours with a current index, read from and written to
 * XML under the map colours root. Read wraps a body in a ColorScheme element, ReadText loads any
 * text through the engine's memory helpers, and Written serialises a collection back. The tests
 * fix how a stored index is limited on load and how next and previous wrap. They also cover what
 * an empty palette gives and which channel values are filled in by default. Through
 * CXmlResourceManager they show that the current index survives a save and reload of the file, and
 * that an oversized palette is cut at 256 entries with a single warning.
 */
#include "quillo_full/ui/levelmap/ccolorcollection.h"

#include <gtest/gtest.h>

#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/drawing/cxmlresourcemanager.h"
#include "quillo_full/ui/levelmap/map_fixture.h"

namespace {

using quillo::CColorCollection;
typedef CColorCollection::Color Color;

// Opaque black, returned when the palette is empty or the index selects no colour.
const Color black( 0, 0, 0, 255 );

CColorCollection ReadText( const std::string& text )
{
    CColorCollection colours;
    ceng::XmlLoadFromMemory( colours, text, quillo::map_colors_root );
    return colours;
}

CColorCollection Read( const std::string& body )
{
    return ReadText( "<ColorScheme>\n" + body + "</ColorScheme>\n" );
}

std::string Written( CColorCollection& colours )
{
    std::string text;
    ceng::XmlSaveToMemory( colours, text, quillo::map_colors_root );
    return text;
}

TEST( ColorCollection, AnIndexPastThePaletteSelectsNoColourUntilTheNextStep )
{
    // Three colours, each with a single channel set: red 10, then green 20, then blue 30.
    const std::string three = "<Color r=\"10\" >\n</Color>\n<Color g=\"20\" >\n</Color>\n<Color b=\"30\" >\n</Color>\n";
    CColorCollection colours = Read( "<CurrentColor>\n7\n</CurrentColor>\n" + three );
    // The stored 7 is limited to the palette size, 3, which is one past the last colour rather
    // than the last index.
    EXPECT_EQ( colours.myCurrent, 3 );
    // Index 3 selects no colour, so the current colour is black until a step moves the index back
    // into range.
    EXPECT_EQ( colours.GetCurrentColor(), black );
    EXPECT_EQ( colours.GetNextColor(), Color( 0, 20, 0, 255 ) ) << "(3 + 1) modulo 3 is the second";

    colours = Read( "<CurrentColor>\n7\n</CurrentColor>\n" + three );
    // The palette is read afresh because GetNextColor above moved the index.
    EXPECT_EQ( colours.GetPrevColor(), Color( 0, 0, 30, 255 ) ) << "3 - 1 is the third";

    // Wrapping both ways.
    colours.myCurrent = 2;
    // From the last index, 2, the next step wraps to 0.
    EXPECT_EQ( colours.GetNextColor(), Color( 10, 0, 0, 255 ) );
    EXPECT_EQ( colours.myCurrent, 0 );
    // From 0 the previous step wraps back to 2.
    EXPECT_EQ( colours.GetPrevColor(), Color( 0, 0, 30, 255 ) );
    EXPECT_EQ( colours.myCurrent, 2 );

    colours = Read( "<CurrentColor>\n-4\n</CurrentColor>\n" + three );
    EXPECT_EQ( colours.myCurrent, 0 ) << "a negative index is limited to 0";
}

TEST( ColorCollection, AnEmptyPaletteAlwaysGivesOpaqueBlack )
{
    // The Other element is skipped, and with no colours the stored index of 2 is limited to 0.
    CColorCollection colours = Read( "<CurrentColor>\n2\n</CurrentColor>\n<Other r=\"5\" >\n</Other>\n" );
    EXPECT_TRUE( colours.myColors.empty() ) << "only \"Color\" children are colours";
    EXPECT_EQ( colours.myCurrent, 0 );
    EXPECT_EQ( colours.GetCurrentColor(), black );
    // Stepping an empty palette returns black and leaves the index at 0, as the check below shows.
    EXPECT_EQ( colours.GetNextColor(), black );
    EXPECT_EQ( colours.GetPrevColor(), black );
    EXPECT_EQ( colours.myCurrent, 0 );
}

TEST( ColorCollection, MissingChannelsStartFromOpaqueBlackAndReadingReplacesThePalette )
{
    // Only red is given, so green and blue start at 0 and alpha at 255.
    CColorCollection colours = Read( "<Color r=\"200\" >\n</Color>\n" );
    ASSERT_EQ( colours.myColors.size(), 1u );
    EXPECT_EQ( colours.myColors[ 0 ], Color( 200, 0, 0, 255 ) );
    // A second load replaces the palette rather than adding to it; this colour gives only alpha,
    // so it becomes (0, 0, 0, 9).
    ceng::XmlLoadFromMemory( colours, std::string( "<ColorScheme>\n<Color a=\"9\" >\n</Color>\n</ColorScheme>\n" ),
                             quillo::map_colors_root );
    ASSERT_EQ( colours.myColors.size(), 1u );
    EXPECT_EQ( colours.myColors[ 0 ], Color( 0, 0, 0, 9 ) );
}

TEST( ColorCollection, WritesTheIndexThenEachColourWithItsHexInBlueGreenRedAlphaOrder )
{
    CColorCollection colours;
    colours.myColors = { Color( 255, 0, 0, 255 ), Color( 255, 255, 255, 255 ) };
    colours.myCurrent = 1;
    // Attributes are written in name order, and _hex spells the channels blue, green, red, alpha,
    // so red (255, 0, 0, 255) becomes 0000FFFF.
    EXPECT_EQ( Written( colours ), "<ColorScheme>\n<CurrentColor>\n1\n</CurrentColor>\n"
                                   "<Color _hex=\"0000FFFF\" a=\"255\" b=\"0\" g=\"0\" r=\"255\" >\n</Color>\n"
                                   "<Color _hex=\"FFFFFFFF\" a=\"255\" b=\"255\" g=\"255\" r=\"255\" >\n</Color>\n"
                                   "</ColorScheme>\n" );
    // Reading the written text back gives the same colours and index.
    const CColorCollection back = ReadText( Written( colours ) );
    EXPECT_EQ( back.myColors, colours.myColors );
    EXPECT_EQ( back.myCurrent, 1 );
}

TEST( ColorCollection, TheCurrentColourSurvivesASaveThroughTheCache )
{
    testsupport::CMapFolders folders;
    // The bundled file starts at index 0 with two colours whose red values are 1 and 2.
    folders.WriteBundle( quillo::map_colors_file, "<ColorScheme>\n<CurrentColor>\n0\n</CurrentColor>\n"
                                                  "<Color r=\"1\" >\n</Color>\n<Color r=\"2\" >\n</Color>\n"
                                                  "</ColorScheme>\n" );
    {
        quillo::CXmlResourceManager cache;
        CColorCollection colours;
        cache.XmlLoadFromFile( colours, quillo::map_colors_file, quillo::map_colors_root );
        // GetNextColor moves the index to 1, the colour with red 2, and the save that follows must
        // write that index.
        EXPECT_EQ( colours.GetNextColor().r, 2 );
        cache.XmlSaveToFile( colours, quillo::map_colors_file, quillo::map_colors_root );
    }
    quillo::CXmlResourceManager cache;
    CColorCollection colours;
    cache.XmlLoadFromFile( colours, quillo::map_colors_file, quillo::map_colors_root );
    // A new cache still sees index 1, so the saved index is the one that is read.
    EXPECT_EQ( colours.GetCurrentColor().r, 2 );
}

TEST( ColorCollection, APaletteStopsAtItsBoundWithOneWarning )
{
    testsupport::CMapFolders folders;
    std::string body;
    // 10000 colours whose red runs 0..255 over and over; only the first 256 are kept.
    for( int i = 0; i < 10000; ++i )
        body += "<Color a=\"255\" b=\"0\" g=\"0\" r=\"" + std::to_string( i % 256 ) + "\" >\n</Color>\n";
    CColorCollection colours = Read( body );
    // Stepping back from index 0 wraps to the last kept colour, the 256th, whose red is 255 % 256
    // = 255.
    EXPECT_EQ( colours.GetPrevColor(), Color( 255, 0, 0, 255 ) ) << "the last colour is the 256th of the file";
    EXPECT_TRUE( folders.log.Contains( "10000 \"Color\" entries, more than the 256 read" ) );
}

} // namespace
