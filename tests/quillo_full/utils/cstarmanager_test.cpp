/*
 * Checks a star record that keys each star by the lower-cased level file name plus "_s" and the
 * star number. Marking, querying and counting all go through that key, so case variants of one
 * file name mean one star. The record is written to and read from XML as one StarData element per
 * key, and reading replaces what was marked before.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/utils/cstarmanager.h"

using quillo::CStarManager;

namespace {

TEST( StarManager, KeyIsTheLowerCaseFileNameThenTheStarNumber )
{
    // Each case traces one key: "Level05.xml" with star 3 lowers to "level05.xml" and gains "_s3";
    // an empty name still gets the suffix.
    struct Case { const char* level; int n; const char* key; };
    const Case cases[] = {
        { "Level05.xml", 3, "level05.xml_s3" },
        { "data/levels/Tutorial_Box.XML", 0, "data/levels/tutorial_box.xml_s0" }, // folders stay
        { "", 12, "_s12" },
    };
    const CStarManager stars;
    for( const Case& c : cases )
        EXPECT_EQ( stars.GetAsString( c.level, c.n ), c.key ) << c.level;
}

TEST( StarManager, CollectingCountsEachStarOnceAcrossCaseVariantsOfTheFileName )
{
    CStarManager stars;
    EXPECT_FALSE( stars.IsCollected( "a.xml", 0 ) );
    EXPECT_EQ( stars.GetStarCount(), 0 );

    // Three marks of star 0, two identical and one upper-case, fold into one key, so with star 4
    // the count is 2, not 4.
    stars.SetCollected( "a.xml", 0 );
    stars.SetCollected( "a.xml", 0 );
    stars.SetCollected( "A.XML", 0 ); // the same star
    stars.SetCollected( "a.xml", 4 );
    EXPECT_EQ( stars.GetStarCount(), 2 );
    EXPECT_TRUE( stars.IsCollected( "A.xml", 4 ) );
    EXPECT_FALSE( stars.IsCollected( "a.xml", 1 ) );
    EXPECT_FALSE( stars.IsCollected( "b.xml", 0 ) );

    stars.Clear();
    EXPECT_EQ( stars.GetStarCount(), 0 );
    EXPECT_FALSE( stars.IsCollected( "a.xml", 0 ) );
}

TEST( StarManager, WritesOneStarDataPerKeyInByteOrder )
{
    CStarManager stars;
    // Marks go in out of order and one as "B.xml"; the text lists a.xml_s2, b.xml_s0, b.xml_s1,
    // sorted by the bytes of the lower-cased key.
    stars.SetCollected( "b.xml", 1 );
    stars.SetCollected( "B.xml", 0 );
    stars.SetCollected( "a.xml", 2 );

    std::string text;
    ceng::XmlSaveToMemory( stars, text, "StarManager" );
    EXPECT_EQ( text, "<StarManager>\n"
                     "<StarData id=\"a.xml_s2\" value=\"1\" >\n</StarData>\n"
                     "<StarData id=\"b.xml_s0\" value=\"1\" >\n</StarData>\n"
                     "<StarData id=\"b.xml_s1\" value=\"1\" >\n</StarData>\n"
                     "</StarManager>\n" );

    CStarManager loaded;
    ceng::XmlLoadFromMemory( loaded, text, "StarManager" );
    EXPECT_EQ( loaded.GetStarCount(), 3 );
    EXPECT_TRUE( loaded.IsCollected( "b.xml", 0 ) );
}

TEST( StarManager, ReadingReplacesTheStarsAndTheFirstOfTwoEqualIdsWins )
{
    CStarManager stars;
    stars.SetCollected( "old.xml", 0 ); // gone after reading
    // The two a.xml_s0 entries disagree; only the first stays, so star 0 reads as not collected
    // though a later line says 1.
    ceng::XmlLoadFromMemory( stars,
                             "<StarManager>\n"
                             "<StarData id=\"a.xml_s0\" value=\"0\" >\n</StarData>\n"
                             "<StarData id=\"a.xml_s0\" value=\"1\" >\n</StarData>\n" // the first one read stays
                             "<StarData id=\"a.xml_s1\" value=\"1\" >\n</StarData>\n"
                             "<StarData value=\"1\" >\n</StarData>\n"                 // stored under the empty key
                             "<Other id=\"a.xml_s2\" value=\"1\" >\n</Other>\n"       // not a star
                             "</StarManager>\n",
                             "StarManager" );

    EXPECT_FALSE( stars.IsCollected( "old.xml", 0 ) );
    EXPECT_FALSE( stars.IsCollected( "a.xml", 0 ) ) << "an entry saved false counts as not collected";
    EXPECT_TRUE( stars.IsCollected( "a.xml", 1 ) );
    // The Other element has a star id but is skipped because only StarData elements are read.
    EXPECT_FALSE( stars.IsCollected( "a.xml", 2 ) );
    EXPECT_EQ( stars.GetStarCount(), 2 ); // a.xml_s1 and the empty key

    stars.SetCollected( "a.xml", 0 ); // a false entry turns true
    EXPECT_EQ( stars.GetStarCount(), 3 );
}

} // namespace
