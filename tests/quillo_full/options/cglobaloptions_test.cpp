/*
 * Tests how the options singleton loads, layers and saves the gameplay options of two files in a
 * Documents folder that QUILLO_DOCUMENTS points at. The defaults file is read first and the
 * player's file is laid over it key by key. Broken or foreign files are reported and left on disk,
 * and they are kept aside before a save writes over them. Links are followed only within the
 * folder, and each failed save logs an error and shows one notice per reason. The singleton is
 * deleted before and after every test, and the first Options() call in a test reads whatever files
 * the test wrote before it.
 */
#include "quillo_full/options/cglobaloptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ceng/utils/xml/cxmlfile.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/recording_view.h"
#include "support/temp_folder.h"

namespace {

using quillo::CGlobalOptions;
using quillo::options::COptionsGameplay;

// Gives an empty text when the path cannot be opened, since nothing is streamed from a failed
// file.
std::string ReadText( const std::filesystem::path& path )
{
    std::ifstream in( path );
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets an empty Documents folder and a fresh options object.
class GlobalOptionsTest : public ::testing::Test
{
protected:
    // Options made by an earlier test in the same process read another Documents folder.
    void SetUp() override { ceng::CSingleton<CGlobalOptions>::Delete(); }
    // Deleting again here means no options object outlives this test's temporary folder and
    // environment setting.
    void TearDown() override { ceng::CSingleton<CGlobalOptions>::Delete(); }

    // The first call after a Delete builds a new object, and that object reads the option files at
    // that moment.
    CGlobalOptions* Options() { return ceng::CSingleton<CGlobalOptions>::GetSingletonPtr(); }
    std::filesystem::path DocumentsFile( const char* name ) const { return myDocuments.Path() / name; }

    testsupport::CTempFolder myDocuments;
    // Declared after myDocuments because members are built in declaration order, so the folder's
    // path exists when the variable is set.
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
};

// With no files at all, the first start writes only the defaults file. The element names are
// compared in order, so adding, removing or reordering an option's key also means changing this
// list.
TEST_F( GlobalOptionsTest, FirstStartWritesTheDefaultsFileWithEveryKeyInFileOrder )
{
    Options();
    EXPECT_FALSE( std::filesystem::exists( DocumentsFile( CGlobalOptions::player_file ) ) );

    std::string problem;
    std::unique_ptr<ceng::CXmlNode> root = ceng::XmlParseFile( DocumentsFile( CGlobalOptions::defaults_file ).string(), problem );
    ASSERT_NE( root, nullptr ) << problem;
    EXPECT_EQ( root->GetName(), "GameplayOptions" );
    const std::vector<std::string> expected = {
        "screenWidth", "screenHeight", "userPinMaxWidths", "userPinsCanBeAttachedToTheBall", "userPinInGameRadius",
        "userPinsAttachToMultipleBodies", "showUserPinsAtSinglePointWallpins", "wallPinInGameRadius",
        "touchpadControlsInUse", "useTheRightMouseButton", "touchpadDoubleClickTime", "mouseOnlyMenu",
        "physicsLineBoxThickness", "physicsDefaultDensity", "physicsDefaultRestitution", "physicsWorldWidth",
        "physicsWorldHeight", "showMapAfterLevelFinish", "showOnlySinglePointWallpins", "useOnlyLineMethod",
        "highDetailPixelPlot", "highDetailPixelChange", "lowDetailPixelPlot", "lowDetailPixelChange",
        "quilloBallRadius", "quilloBallRestitution", "ropeInUse", "ropeExtents", "ropeFriction", "ropeDensity",
        "ropeOverlap", "ropeUserPinExtraRadius", "ropeOnePinRopesInUse", "ropeAllowRopeFixing",
        "rocketImpactThreshold", "ballClickForceInUse", "ballClickForceLinear", "ballClickForceAngular",
        "ballClickTimeout", "customCursorsInUse", "editorMouseWheelRotationStep", "mapCanWeDrawOnZoomOut",
        "soundPlayOnStart", "soundVolume", "soundNo", "autoSubmit", "lastSubmitTime" };
    // Checking the count first keeps the loop below from asking for a child past the end of a
    // shorter file.
    ASSERT_EQ( root->GetChildCount(), static_cast<int>( expected.size() ) );
    for( size_t i = 0; i < expected.size(); ++i )
        EXPECT_EQ( root->GetChild( static_cast<int>( i ) )->GetName(), expected[ i ] ) << "element " << i;

    // The pin size is 40 px each way, held in metres.
    EXPECT_NEAR( Options()->gameplay->userPinMaxWidths.x, 40.0f / 15.0f, 1e-5f );
    EXPECT_NEAR( Options()->gameplay->userPinMaxWidths.y, 3.0f, 1e-5f );
}

// Both layers are written before the first Options() call. ropeFriction comes only from the
// defaults, soundVolume only from the player's file, soundNo from both (the player's value wins),
// and ropeDensity from neither.
TEST_F( GlobalOptionsTest, PlayerFileOverlaysTheDefaultsFileKeyByKey )
{
    std::ofstream( DocumentsFile( CGlobalOptions::defaults_file ) )
        << "<GameplayOptions>\n<ropeFriction>0.5</ropeFriction>\n<soundNo>1</soundNo>\n</GameplayOptions>\n";
    std::ofstream( DocumentsFile( CGlobalOptions::player_file ) )
        << "<GameplayOptions>\n<soundVolume>0.25</soundVolume>\n<soundNo>0</soundNo>\n<mouseOnlyMenu>0</mouseOnlyMenu>\n</GameplayOptions>\n";

    const COptionsGameplay& gameplay = *Options()->gameplay;
    EXPECT_FLOAT_EQ( gameplay.ropeFriction, 0.5f ) << "from the defaults layer";
    EXPECT_FLOAT_EQ( gameplay.soundVolume, 0.25f ) << "from the player's file";
    EXPECT_EQ( gameplay.soundNo, 0 ) << "the player's file wins";
    EXPECT_EQ( gameplay.mouseOnlyMenu, 1 ) << "the menu tab always comes back";
    EXPECT_FLOAT_EQ( gameplay.ropeDensity, 0.5f ) << "a key in neither file keeps its default";

    // A change made in memory does not survive Reload for mouseOnlyMenu: reading puts it back to 1
    // again.
    Options()->gameplay->mouseOnlyMenu = 0;
    Options()->Reload();
    EXPECT_EQ( Options()->gameplay->mouseOnlyMenu, 1 );
}

// After the save, Delete drops the object, so the next Options() call builds a new one that can
// only learn these values from the saved player's file.
TEST_F( GlobalOptionsTest, SavedOptionsComeBackAtTheNextStart )
{
    Options()->gameplay->soundVolume = 0.75f;
    Options()->gameplay->autoSubmit = false;
    ASSERT_TRUE( Options()->SaveGamePlayOptions() );
    ceng::CSingleton<CGlobalOptions>::Delete();

    EXPECT_FLOAT_EQ( Options()->gameplay->soundVolume, 0.75f );
    EXPECT_FALSE( Options()->gameplay->autoSubmit );
}

// Both files are cut off mid-tag. Loading keeps the built-in soundVolume of 0.5, logs a warning
// and rewrites neither file.
TEST_F( GlobalOptionsTest, BrokenFilesAreReportedLeftOnDiskAndChangeNothing )
{
    const std::string broken = "<GameplayOptions>\n<soundVolume>0.1</soundVol";
    std::ofstream( DocumentsFile( CGlobalOptions::defaults_file ) ) << broken;
    std::ofstream( DocumentsFile( CGlobalOptions::player_file ) ) << broken;
    testsupport::CLogCapture log;

    EXPECT_FLOAT_EQ( Options()->gameplay->soundVolume, 0.5f );
    EXPECT_TRUE( log.Contains( "[WARNING]" ) );
    EXPECT_EQ( ReadText( DocumentsFile( CGlobalOptions::defaults_file ) ), broken );
    EXPECT_EQ( ReadText( DocumentsFile( CGlobalOptions::player_file ) ), broken );

    // Saving over the broken player's file keeps its bytes aside first.
    ASSERT_TRUE( Options()->SaveGamePlayOptions() );
    // The save first copies the broken bytes to the file with ".unreadable" added and then writes
    // new content under the player's file name.
    EXPECT_EQ( ReadText( DocumentsFile( "datadevgameplayoptions.xml.unreadable" ) ), broken );
    EXPECT_NE( ReadText( DocumentsFile( CGlobalOptions::player_file ) ), broken );
}

// The root element is checked as well as the syntax. The soundVolume child inside a LevelList root
// is ignored, and the foreign document is still kept aside before the save.
TEST_F( GlobalOptionsTest, AnotherKindOfDocumentInPlaceOfThePlayersFileIsKeptBeforeItIsSavedOver )
{
    // The progress file's document under the options file's name holds no options.
    const std::string progress = "<LevelList>\n<soundVolume>0.1</soundVolume>\n</LevelList>\n";
    std::ofstream( DocumentsFile( CGlobalOptions::player_file ) ) << progress;
    testsupport::CLogCapture log;
    EXPECT_FLOAT_EQ( Options()->gameplay->soundVolume, 0.5f ) << "nothing of it is read";
    EXPECT_TRUE( log.Contains( "could not be read: it holds a <LevelList> document, not <GameplayOptions>" ) );
    ASSERT_TRUE( Options()->SaveGamePlayOptions() );
    EXPECT_EQ( ReadText( DocumentsFile( "datadevgameplayoptions.xml.unreadable" ) ), progress );
}

// A link at either option file is read when it stays within the player's folder. One leading
// out of it is not read, with a warning naming the file; the defaults file is then written in
// its place as on a first start. The linked file is left as it was.
TEST_F( GlobalOptionsTest, OptionFilesAreReadThroughLinksOnlyWithinThePlayersFolder )
{
    const std::string linked = "<GameplayOptions>\n<ropeFriction>0.5</ropeFriction>\n</GameplayOptions>\n";
    // A fresh COptionsGameplay holds the built-in value, which is what a refused link leaves in
    // force.
    const float built_in_friction = COptionsGameplay().ropeFriction;
    struct Case
    {
        const char* file;
        bool leadsOut;
    };
    const Case cases[] = {
        { CGlobalOptions::defaults_file, false },
        { CGlobalOptions::defaults_file, true },
        { CGlobalOptions::player_file, false },
        { CGlobalOptions::player_file, true },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( std::string( c.file ) + ( c.leadsOut ? " leading out" : " within" ) );
        // Each case starts from a new object and removes both names. std::filesystem::remove
        // deletes a link itself rather than its target, so an earlier case's target survives.
        ceng::CSingleton<CGlobalOptions>::Delete();
        for( const char* name : { CGlobalOptions::defaults_file, CGlobalOptions::player_file } )
            std::filesystem::remove( DocumentsFile( name ) );
        // This temporary folder lies outside Documents, so a link to a file in it leads out of the
        // player's folder.
        testsupport::CTempFolder elsewhere;
        const std::filesystem::path target = c.leadsOut ? elsewhere.Write( "options.xml", linked )
                                                        : myDocuments.Write( "my_options.xml", linked );
        // The option file's name becomes a link to the target. Only its place, inside or outside
        // Documents, differs between cases.
        std::filesystem::create_symlink( target, DocumentsFile( c.file ) );
        testsupport::CLogCapture log;

        EXPECT_FLOAT_EQ( Options()->gameplay->ropeFriction, c.leadsOut ? built_in_friction : 0.5f );
        EXPECT_EQ( log.Contains( "\"" + std::string( c.file ) +
                                 "\" is a link to a file outside the player's folder; it is not read" ),
                   c.leadsOut );
        // In every case the file behind the link is left as it was written, whether it was read or
        // not.
        EXPECT_EQ( ReadText( target ), linked );
        // The names are compared as pointers. This holds because the case table stores
        // CGlobalOptions::defaults_file itself.
        if( c.file == CGlobalOptions::defaults_file && c.leadsOut )
        {
            // A refused defaults link is replaced by a real file holding every default key, as on
            // a first start.
            EXPECT_FALSE( std::filesystem::is_symlink( DocumentsFile( c.file ) ) );
            EXPECT_NE( ReadText( DocumentsFile( c.file ) ).find( "<quilloBallRadius>" ), std::string::npos );
        }
    }
}

// Each save of the options that fails keeps the player's file and says so in the log; the
// player is shown what was not saved and why, once a reason.
TEST_F( GlobalOptionsTest, AFailedSaveKeepsThePlayersFileAndIsShownOnceAReason )
{
    const std::filesystem::path file = DocumentsFile( CGlobalOptions::player_file );
    ASSERT_TRUE( Options()->SaveGamePlayOptions() );
    const std::string saved = ReadText( file );
    // The second sizeLimit step repeats the first step's reason and so expects no notice: a reason
    // is shown only once to the same options object.
    enum class EFault { sizeLimit, readOnly, folder };
    const struct
    {
        EFault fault;
        const char* notice;
        const char* why;
    } steps[] = {
        { EFault::sizeLimit, "Notice Options not saved: the file-size limit is reached", "the file-size limit" },
        { EFault::sizeLimit, nullptr, "the same reason is shown once" },
        { EFault::readOnly, "Notice Options not saved: no permission to write", "a read-only file" },
        { EFault::folder, "Notice Options not saved: the file cannot be written", "a folder in the file's place" },
    };
    for( const auto& step : steps )
    {
        // A new view is attached for each step, so view.calls holds only the notices of that
        // step's save.
        testsupport::CRecordingView view;
        const testsupport::CAttachedView attached( view );
        testsupport::CLogCapture log;
        // The read-only permission is not undone here. The folder step that follows removes the
        // file and creates a directory in its place.
        if( step.fault == EFault::readOnly )
            std::filesystem::permissions( file, std::filesystem::perms::owner_read );
        if( step.fault == EFault::folder )
        {
            std::filesystem::remove( file );
            std::filesystem::create_directory( file );
        }
        // Each save gets a changed value to write, so an unchanged file proves the failed save
        // wrote nothing into it.
        Options()->gameplay->soundVolume = 0.125f;
        {
            // The size limit lives in this inner block, so it covers only the save call and not
            // the reads and checks after it.
            std::unique_ptr<testsupport::CFileSizeLimit> limit;
            if( step.fault == EFault::sizeLimit )
                limit = std::make_unique<testsupport::CFileSizeLimit>( 1024 );
            EXPECT_FALSE( Options()->SaveGamePlayOptions() ) << step.why;
        }
        EXPECT_TRUE( log.Contains( "[ERROR]" ) ) << step.why;
        EXPECT_EQ( view.calls, step.notice ? std::vector<std::string>{ step.notice } : std::vector<std::string>() )
            << step.why;
        // With a directory at the file's path there is no text to compare, so that step checks
        // only the log, the notice and the missing .tmp file.
        if( step.fault != EFault::folder )
        {
            EXPECT_EQ( ReadText( file ), saved ) << step.why << ": the player's file is kept";
        }
        // Whatever the fault, no temporary ".tmp" file is left beside the player's file.
        EXPECT_FALSE( std::filesystem::exists( file.string() + ".tmp" ) ) << step.why;
    }
}

// A Documents folder with nothing read into it gives ResetGameplay nothing to restore, so the
// change made in memory stays.
TEST_F( GlobalOptionsTest, ResetGameplayWithoutACachedTreeChangesNothing )
{
    Options()->gameplay->ropeOverlap = 0.5f;
    Options()->ResetGameplay();
    EXPECT_FLOAT_EQ( Options()->gameplay->ropeOverlap, 0.5f );
}

// Reading into a value that already holds data changes only the keys the text contains. The empty
// document afterwards leaves soundVolume at 0.9.
TEST( GameplayOptions, ReadingLaysOnlyTheFilesKeysOverTheValuesHeld )
{
    COptionsGameplay gameplay;
    gameplay.ropeOverlap = 0.4f;
    ceng::XmlLoadFromMemory( gameplay, std::string( "<GameplayOptions>\n<soundVolume>0.9</soundVolume>\n</GameplayOptions>\n" ), "GameplayOptions" );
    EXPECT_FLOAT_EQ( gameplay.soundVolume, 0.9f );
    EXPECT_FLOAT_EQ( gameplay.ropeOverlap, 0.4f );

    ceng::XmlLoadFromMemory( gameplay, std::string( "<GameplayOptions>\n</GameplayOptions>\n" ), "GameplayOptions" );
    EXPECT_FLOAT_EQ( gameplay.soundVolume, 0.9f );
}

// TZ is set to UTC and tzset applies it, so the formatted text does not depend on the machine's
// time zone. The default value formats as an empty string.
TEST( GameplayOptions, LastSubmitTimeTextIsEmptyForNeverAndBlankPaddedOtherwise )
{
    testsupport::CScopedEnv utc( "TZ", "UTC" );
    tzset();
    COptionsGameplay gameplay;
    EXPECT_EQ( gameplay.GetLastSubmitTimeAsString(), "" );
    gameplay.lastSubmitTime = 1709254800;  // 1 March 2024, 01:00:00 UTC
    EXPECT_EQ( gameplay.GetLastSubmitTimeAsString(), "2024/ 3/ 1 01:00:00" );
    // The current time's text cannot be predicted, so only its fixed width of 19 characters is
    // checked.
    gameplay.UpdateLastSubmitTime();
    EXPECT_EQ( gameplay.GetLastSubmitTimeAsString().size(), 19u );
}

} // namespace
