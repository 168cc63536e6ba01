/*
 * Tests the XML cache. It matches file names regardless of case, reads each file from disk once,
 * keeps saves in memory until FlushSavedFiles or its destructor, and writes them into the player's
 * folder, leaving the bundled copy as it was. CMapFolders provides the bundle and saved folders,
 * records the files written, and captures the log. CValue is a one-integer record, so each load
 * and save can be checked by its value.
 */
#include "quillo_full/drawing/cxmlresourcemanager.h"

#include <gtest/gtest.h>

#include <string>

#include "ceng/utils/xml/cxmlcast.h"
#include "quillo_full/ui/levelmap/map_fixture.h"

namespace {

using quillo::CXmlResourceManager;
using testsupport::CMapFolders;

// A record with one attribute, to save and load through the cache.
struct CValue
{
    int value = 0;
    // The same binding serves both loading and saving.
    void Serialize( ceng::CXmlFileSys* fs ) { ceng::XmlBindAttribute( fs, "value", value ); }
};

TEST( XmlResourceManager, NamesDifferingInCaseShareOneEntryReadOnce )
{
    CMapFolders folders;
    folders.WriteBundle( "data/map/shared.xml", "<Root value=\"7\" >\n</Root>\n" );
    CXmlResourceManager cache;

    // With create set, a missing entry is made. Its file name is stored in lower case.
    CXmlResourceManager::CXmlHelpStruct* entry = cache.GetXmlFile( "Data/Map/Shared.XML", true );
    ASSERT_NE( entry, nullptr );
    EXPECT_EQ( entry->file, "data/map/shared.xml" );
    EXPECT_FALSE( entry->changed );
    EXPECT_EQ( cache.GetXmlFile( "DATA/MAP/SHARED.XML", false ), entry );
    EXPECT_EQ( cache.GetXmlFile( "data/map/other.xml", false ), nullptr ) << "no entry without create";

    // Read once: a change on disk is not seen by the cache.
    folders.WriteBundle( "data/map/shared.xml", "<Root value=\"8\" >\n</Root>\n" );
    CValue loaded;
    cache.XmlLoadFromFile( loaded, "data/map/SHARED.xml", "Root" );
    EXPECT_EQ( loaded.value, 7 );
}

TEST( XmlResourceManager, SavesAreWrittenOncePerFlushIntoThePlayersFolder )
{
    CMapFolders folders;
    folders.WriteBundle( "data/map/colors.xml", "<Root value=\"1\" >\n</Root>\n" );
    {
        CXmlResourceManager cache;
        CValue value;
        value.value = 2;
        // Both saves name the same file in different case, so they share one entry. The later
        // value, 3, is the one written.
        cache.XmlSaveToFile( value, "data/map/Colors.xml", "Root" );
        value.value = 3;
        cache.XmlSaveToFile( value, "DATA/map/colors.xml", "Root" );
        EXPECT_TRUE( CMapFolders::Written().empty() ) << "nothing is written before a flush";

        cache.FlushSavedFiles();
        EXPECT_EQ( CMapFolders::Written().size(), 1u );
        EXPECT_EQ( folders.ReadSaved( "data/map/colors.xml" ), "<Root value=\"3\" >\n</Root>\n" );

        cache.FlushSavedFiles();
        EXPECT_EQ( CMapFolders::Written().size(), 1u ) << "a second flush writes nothing";
    } // the destructor has nothing left to write
    EXPECT_EQ( CMapFolders::Written().size(), 1u );

    // The bundle is never written; the next cache reads the player's copy.
    CXmlResourceManager next;
    CValue loaded;
    next.XmlLoadFromFile( loaded, "data/map/colors.xml", "Root" );
    EXPECT_EQ( loaded.value, 3 );
    CValue bundled;
    // The plain library loader skips the cache and reads the bundle, which still holds 1.
    ceng::XmlLoadFromFile( bundled, "data/map/colors.xml", "Root" );
    EXPECT_EQ( bundled.value, 1 );
}

TEST( XmlResourceManager, TheDestructorWritesWhatChanged )
{
    CMapFolders folders;
    {
        CXmlResourceManager cache;
        CValue value;
        value.value = 5;
        cache.XmlSaveToFile( value, "map_out.xml", "Root" );
    }
    EXPECT_EQ( folders.ReadSaved( "map_out.xml" ), "<Root value=\"5\" >\n</Root>\n" );
}

TEST( XmlResourceManager, AnUnreadableFileLeavesTheObjectAndIsReported )
{
    CMapFolders folders;
    // The closing tag is missing, so this file cannot be parsed.
    folders.WriteBundle( "data/map/cut.xml", "<Root value=\"9\" >\n" );
    CXmlResourceManager cache;
    CValue loaded;
    loaded.value = 4;
    // A missing file and a cut file both leave the object's 4 in place.
    cache.XmlLoadFromFile( loaded, "data/map/missing.xml", "Root" );
    cache.XmlLoadFromFile( loaded, "data/map/cut.xml", "Root" );
    EXPECT_EQ( loaded.value, 4 );
    // The failed read still leaves an entry, with a null tree.
    EXPECT_EQ( cache.GetXmlFile( "data/map/cut.xml", false )->tree.Get(), nullptr );
    EXPECT_TRUE( folders.log.Contains( "[WARNING]" ) );

    // WriteOut with a null tree writes nothing, returns false, and logs an error naming the file.
    EXPECT_FALSE( cache.WriteOut( nullptr, "empty.xml" ) );
    EXPECT_TRUE( folders.log.Contains( "[ERROR] Nothing to write to \"empty.xml\"" ) );
}

} // namespace
