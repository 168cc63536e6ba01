/*
 * Tests the file-containment helpers. ContainedFilePath resolves a name to a path in the game's
 * bundle or in the player's folder, never in the working folder, and refuses with one warning any
 * name whose place, after links are followed, lies outside both. ContainedFileName does the same
 * but hands bundle names on unchanged. ReadContainedFile reads only a regular file within a byte
 * bound, and IsGameDataPath tells whether a path is the bundle's own. Inside a CXmlLoadScope each
 * name is resolved once, its file lookups are charged to the work meter, and a refusal is logged
 * once.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "support/fake_work_meter.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using testsupport::CScopedEnv;
using testsupport::CTempFolder;

namespace {

// A bundle, a player's folder and a folder of the rest of the machine.
class ContainedFiles : public ::testing::Test
{
protected:
    // The environment settings are built from folders declared as earlier members, and members are
    // built in declaration order, so the CTempFolder members must stay ahead of the CScopedEnv
    // ones.
    ContainedFiles()
        : myDocumentsEnv( "QUILLO_DOCUMENTS", myDocuments.Path().c_str() ),
          myBundleEnv( "QUILLO_BUNDLE", myBundle.Path().c_str() )
    {
        myBundle.Write( "data/gfx/ball.png", "bundle picture" );
        myDocuments.Write( "mine.png", "player's picture" );
        // The secret file lies outside both folders; a link to it and a link to its folder are
        // planted in the player's folder so that both get refused.
        mySecret = myElsewhere.Write( "secret.txt", "not the game's" );
        fs::create_symlink( mySecret, myDocuments.Path() / "link.png" );
        fs::create_symlink( myElsewhere.Path(), myDocuments.Path() / "away" );
    }

    CTempFolder myDocuments;
    CTempFolder myBundle;
    CTempFolder myElsewhere;
    CScopedEnv myDocumentsEnv;
    CScopedEnv myBundleEnv;
    fs::path mySecret;
};

TEST_F( ContainedFiles, NamesResolveToTheGamesDataOrThePlayersFolderAndNothingElse )
{
    const std::string bundle = myBundle.Path().string();
    const std::string documents = myDocuments.Path().string();
    // The cases reach both folders by relative and by absolute names, and try outside paths, ".."
    // escapes and links that lead out; every one of those must be refused with "".
    const struct
    {
        std::string name;
        std::string path; // "" for a refused name
    } cases[] = {
        { "data/gfx/ball.png", bundle + "/data/gfx/ball.png" },
        { "data/gfx/missing.png", bundle + "/data/gfx/missing.png" }, // not the working folder's
        { "data/gfx/here.png", bundle + "/data/gfx/here.png" },       // though the working folder holds it
        { "mine.png", documents + "/mine.png" },                       // not the working folder's
        { documents + "/mine.png", documents + "/mine.png" },
        { bundle + "/data/gfx/ball.png", bundle + "/data/gfx/ball.png" },
        { mySecret.string(), "" },
        { "/etc/passwd", "" },
        { "data/../../secret.txt", "" },
        { "link.png", "" },
        { documents + "/link.png", "" },
        { documents + "/away/secret.txt", "" },
        { "away", "" },
        { "inner.png", documents + "/inner.png" }, // a link that stays in the folder
    };
    // inner.png links to a file inside the player's folder, so following it stays within the
    // folder and the name resolves.
    fs::create_symlink( myDocuments.Path() / "mine.png", myDocuments.Path() / "inner.png" );
    // The working folder is given its own copy of data/gfx/here.png and made current, so any
    // resolution through the working folder would show in the results.
    myElsewhere.Write( "data/gfx/here.png", "the working folder's" );
    fs::current_path( myElsewhere.Path() ); // put back after the test
    // Alone, and in a load, which follows the player's folder's links once for all its names.
    for( const bool inLoad : { false, true } )
    {
        std::unique_ptr<ceng::CXmlLoadScope> load( inLoad ? new ceng::CXmlLoadScope( "Level" ) : nullptr );
        for( const auto& c : cases )
        {
            testsupport::CLogCapture log;
            EXPECT_EQ( ceng::ContainedFilePath( "Sprite", c.name ), c.path ) << c.name << ( inLoad ? " in a load" : "" );
            // Each refused name must log exactly one warning that starts with the caller's label,
            // the quoted name and "is refused: "; an accepted name logs nothing.
            if( c.path.empty() )
            {
                ASSERT_EQ( log.lines.size(), 1u ) << c.name;
                EXPECT_EQ( log.lines[ 0 ].rfind( "[WARNING] Sprite: the file \"" + c.name + "\" is refused: ", 0 ), 0u )
                    << log.lines[ 0 ];
            }
            else
                EXPECT_TRUE( log.lines.empty() ) << c.name;
        }
    }
    // An empty name resolves to "".
    EXPECT_EQ( ceng::ContainedFilePath( "Sprite", "" ), "" );
    EXPECT_EQ( ceng::ContainedFileName( "Sprite", "data/gfx/ball.png" ), "data/gfx/ball.png" )
        << "a bundle name is handed on as it is, for the caches that know it by that name";
    // A player's name is handed on as its full path, unlike a bundle name; a refused name gives
    // "".
    EXPECT_EQ( ceng::ContainedFileName( "Sprite", "mine.png" ), documents + "/mine.png" );
    EXPECT_EQ( ceng::ContainedFileName( "Sprite", "/etc/passwd" ), "" );
}

TEST_F( ContainedFiles, OnlyARegularFileWithinItsBoundIsReadAndEveryRefusalNamesTheFile )
{
    // Each read refusal is tried in turn: a named pipe, a file one byte over the bound, a sparse
    // file of 5 GiB (5 shifted left by 30), a link to /dev/zero and a name that does not exist.
    const fs::path pipe = myDocuments.Path() / "pipe.ogf";
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    // 101 bytes is one more than the bound of 100 passed to each read below.
    myDocuments.Write( "big.ogf", std::string( 101, 'x' ) );
    const fs::path huge = myDocuments.Write( "huge.ogf" );
    fs::resize_file( huge, std::uintmax_t( 5 ) << 30 );
    // This link leads outside both folders, so it is refused for where it lies rather than read as
    // a device.
    fs::create_symlink( "/dev/zero", myDocuments.Path() / "zero.ogf" );
    const struct
    {
        std::string name;
        const char* why; // "" when read
    } cases[] = {
        { "mine.png", "" },
        { "data/gfx/ball.png", "" },
        { "pipe.ogf", "is not read: it is not a regular file" },
        { "big.ogf", "is not read: it is more than 100 bytes" },
        { "huge.ogf", "is not read: it is more than 100 bytes" },
        { "zero.ogf", "is refused: it lies outside" },
        { "/dev/zero", "is refused: it lies outside" },
        { "absent.ogf", "is not read: it cannot be opened" },
    };
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        std::string contents = "left over";
        // Each failure must reset contents from "left over" to "" and log one warning naming the
        // file and the reason. "is refused" marks a place outside, and "is not read" a file that
        // is in place but unfit.
        const bool read = ceng::ReadContainedFile( "Font", c.name, 100, contents );
        EXPECT_EQ( read, std::string( c.why ).empty() ) << c.name;
        if( read )
            continue;
        EXPECT_EQ( contents, "" ) << c.name;
        ASSERT_EQ( log.lines.size(), 1u ) << c.name;
        EXPECT_NE( log.lines[ 0 ].find( "[WARNING] Font: the file \"" + c.name + "\" " + c.why ), std::string::npos )
            << log.lines[ 0 ];
    }
    std::string contents;
    ASSERT_TRUE( ceng::ReadContainedFile( "Font", "mine.png", 100, contents ) );
    EXPECT_EQ( contents, "player's picture" );
}

TEST_F( ContainedFiles, InALoadEachNameIsLookedUpOnceItsLooksChargedAndItsRefusalSaidOnce )
{
    const std::string documents = myDocuments.Path().string();
    const std::string names[] = { "mine.png", "link.png", "data/gfx/ball.png", "data/gfx/missing.png", "absent.png" };
    testsupport::CLogCapture log;
    const ceng::CXmlLoadScope load( "Level" );
    {
        // A meter that refuses every look: a name that needs one gives nothing, said or
        // remembered.
        testsupport::CFakeWorkMeter spent( 0, testsupport::CFakeWorkMeter::unbounded, { ceng::EWork::file_call } );
        // The meter refuses every file call, so both names give "" and log no warning; nothing is
        // remembered either, so the passes below still resolve them.
        for( const char* name : { "mine.png", "link.png" } )
            EXPECT_EQ( ceng::ContainedFilePath( "Sprite", name ), "" ) << name;
        EXPECT_TRUE( log.lines.empty() );
    }
    testsupport::CFakeWorkMeter meter;
    std::vector<std::string> first;
    for( const std::string& name : names )
        first.push_back( ceng::ContainedFilePath( "Sprite", name ) );
    EXPECT_EQ( first[ 0 ], documents + "/mine.png" );
    EXPECT_EQ( first[ 1 ], "" );
    EXPECT_GT( meter.charged[ ceng::EWork::file_call ], 4u ) << "each name's looks, links followed in the player's folder";
    // The charge after one pass over the five names is the baseline that a hundred further passes
    // must not raise.
    const size_t looked = meter.charged[ ceng::EWork::file_call ];
    for( int i = 0; i < 100; ++i )
        for( size_t n = 0; n < std::size( names ); ++n )
            ASSERT_EQ( ceng::ContainedFilePath( "Sprite", names[ n ] ), first[ n ] ) << names[ n ];
    EXPECT_EQ( meter.charged[ ceng::EWork::file_call ], looked ) << "a name known is not looked up again";
    // ContainedFileName in the same load also uses the remembered answers, adding no charge.
    EXPECT_EQ( ceng::ContainedFileName( "Sprite", "data/gfx/ball.png" ), "data/gfx/ball.png" );
    EXPECT_EQ( ceng::ContainedFileName( "Sprite", "mine.png" ), documents + "/mine.png" );
    EXPECT_EQ( meter.charged[ ceng::EWork::file_call ], looked );
    // link.png is refused in the first pass and in every repeat, yet only one warning is logged.
    ASSERT_EQ( log.lines.size(), 1u ) << "the link's refusal, once";
    EXPECT_EQ( log.lines[ 0 ].rfind( "[WARNING] Sprite: the file \"link.png\" is refused: ", 0 ), 0u ) << log.lines[ 0 ];
}

TEST_F( ContainedFiles, TheGamesDataIsWhatLiesInTheBundleOnceLinksAreFollowed )
{
    const std::string bundle = myBundle.Path().string();
    // out.png is a bundle link leading to the secret file, inner.png a link within the bundle, and
    // ball.png a player's link into the bundle.
    fs::create_symlink( mySecret, myBundle.Path() / "data/out.png" );
    fs::create_symlink( myBundle.Path() / "data/gfx/ball.png", myBundle.Path() / "data/inner.png" );
    fs::create_symlink( myBundle.Path() / "data/gfx/ball.png", myDocuments.Path() / "ball.png" );
    // Paths are judged after ".." and doubled slashes are resolved. bundle//cache/../data/x.xml
    // lies in the bundle, bundle/../elsewhere.png does not, and a sibling folder whose name merely
    // starts with the bundle's path is outside.
    const struct
    {
        std::string path;
        bool game;
    } cases[] = {
        { "data/gfx/ball.png", true },
        { bundle + "/data/gfx/ball.png", true },
        { bundle + "//cache/../data/x.xml", true },
        { "data/gfx/missing.png", true }, // its place is the bundle's: nothing is read
        { "data/inner.png", true },
        { "data/out.png", false },        // a link in the bundle leading out of it
        { bundle + "/data/out.png", false },
        { "data/../../secret.txt", false },
        { bundle + "/../elsewhere.png", false },
        { bundle + "-other/data/x.png", false },
        { myDocuments.Path().string() + "/mine.png", false },
        { myDocuments.Path().string() + "/ball.png", false }, // the player's, wherever it leads
        { "mine.png", false },
        { "", false },
    };
    for( int pass = 0; pass < 2; ++pass ) // the second from what was found before
        for( const auto& c : cases )
            EXPECT_EQ( ceng::IsGameDataPath( c.path ), c.game ) << c.path << ", pass " << pass;
}

TEST_F( ContainedFiles, APlayersFolderInsideTheBundleIsNotTheBundle )
{
    const std::string bundle = myBundle.Path().string();
    // The player's folder is set to data/saves inside the bundle, so names under it must count as
    // the player's and not the game's.
    const std::string saves = bundle + "/data/saves";
    const CScopedEnv documents( "QUILLO_DOCUMENTS", saves.c_str() );
    fs::create_directories( saves );
    myBundle.Write( "data/saves/mine.png", "player's picture" );
    // One link in saves leads to the secret file and one leads into the bundle; both leave the
    // player's folder and so are refused.
    fs::create_symlink( mySecret, saves + "/planted.png" );
    fs::create_symlink( bundle + "/data/gfx/ball.png", saves + "/ball.png" );
    const struct
    {
        std::string name;
        bool game;
        std::string path; // "" for a refused name
    } cases[] = {
        { "data/gfx/ball.png", true, bundle + "/data/gfx/ball.png" },
        { "data/saves/mine.png", false, saves + "/mine.png" },
        { saves + "/mine.png", false, saves + "/mine.png" },
        { "mine.png", false, saves + "/mine.png" },
        { "data/saves/ball.png", false, "" }, // the player's link, leading out of the player's folder
        { "data/saves/planted.png", false, "" },
        { "planted.png", false, "" },
    };
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        EXPECT_EQ( ceng::IsGameDataPath( c.name ), c.game ) << c.name;
        EXPECT_EQ( ceng::ContainedFilePath( "Picture", c.name ), c.path ) << c.name;
        // A refused name logs exactly one line, and an accepted one none.
        EXPECT_EQ( log.lines.size(), c.path.empty() ? 1u : 0u ) << c.name;
    }
}

// However the bundle and the player's folder lie, a file the bundle ships is the game's (never
// charged to a level) and one the game writes for the player (directly in the player's folder)
// is the player's, whose own links into the bundle stay the player's.
TEST( ContainedFileLayouts, TheShippedFilesAreTheGamesAndThePlayersThePlayersInEveryLayout )
{
    // The layouts put the two folders apart, make them one folder, join them through a link, and
    // nest each inside the other; each layout runs in a fresh root.
    const struct
    {
        const char* layout;
        std::string bundle;    // below a fresh folder
        std::string documents; // below it too; "linked": a link to the bundle
    } layouts[] = {
        { "apart", "share/quillo", "home/quillo" },
        // A program in ~/.local/bin finds its bundle in the default player's folder.
        { "one folder", ".local/share/quillo", ".local/share/quillo" },
        { "one folder through a link", "share/quillo", "linked" },
        { "the player's folder inside the bundle", "quillo", "quillo/saves" },
        { "the bundle inside the player's folder", "quillo/game", "quillo" },
    };
    for( const auto& l : layouts )
    {
        const CTempFolder root;
        const fs::path bundle = root.Path() / l.bundle;
        const fs::path documents = root.Path() / l.documents;
        const fs::path shipped = root.Write( l.bundle + "/data/gfx/ball.png", "shipped" );
        // In the "linked" layout the player's folder is a symbolic link to the bundle.
        if( l.documents == "linked" )
            fs::create_symlink( bundle, documents );
        const CScopedEnv bundleEnv( "QUILLO_BUNDLE", bundle.c_str() );
        const CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.c_str() );
        // Written through the player's folder path, so in the linked layout the file lands inside
        // the bundle.
        const fs::path mine = root.Write( l.documents + "/mine.png", "the player's" );
        const fs::path link = documents / "link.png";
        // This link into the shipped file sits in the player's folder, so it must still count as
        // the player's.
        fs::create_symlink( shipped, link );

        testsupport::CLogCapture log;
        EXPECT_TRUE( ceng::IsGameDataPath( "data/gfx/ball.png" ) ) << l.layout;
        EXPECT_TRUE( ceng::IsGameDataPath( shipped.string() ) ) << l.layout;
        EXPECT_FALSE( ceng::IsGameDataPath( mine.string() ) ) << l.layout;
        EXPECT_FALSE( ceng::IsGameDataPath( link.string() ) ) << l.layout << ": the player's, wherever it leads";
        EXPECT_EQ( ceng::ContainedFilePath( "Picture", "data/gfx/ball.png" ), shipped.string() ) << l.layout;
        // Through a link the bundle's own name for the player's file may come back: the same
        // file. A loader reads a relative name it is handed from the bundle.
        std::error_code error;
        const std::string path = ceng::ContainedFilePath( "Picture", "mine.png" );
        // The files are compared, not the strings, because through a link another path to the same
        // file may come back; the error_code form keeps equivalent from throwing when a path is
        // missing.
        EXPECT_TRUE( fs::equivalent( path, mine, error ) ) << l.layout << ": " << path;
        const std::string handed = ceng::ContainedFileName( "Picture", "mine.png" );
        // A relative handed name is joined to the bundle, as a loader would do; an absolute one is
        // used as it is.
        EXPECT_TRUE( fs::equivalent( handed[ 0 ] == '/' ? fs::path( handed ) : bundle / handed, mine, error ) )
            << l.layout << ": " << handed;
        // A budget of 1000 bytes is reset for a level. Inside its scope, allowing 100 bytes of the
        // shipped file charges nothing, while the player's file charges the full 100.
        ceng::CLoadBudget budget( 1000 );
        budget.Reset( "Level" );
        {
            const ceng::CLoadBudgetScope scope( &budget );
            EXPECT_TRUE( ceng::LoadBudgetAllows( shipped.string(), 100 ) );
            EXPECT_EQ( budget.GetChargedBytes(), 0u ) << l.layout << ": the game's own is not charged";
            EXPECT_TRUE( ceng::LoadBudgetAllows( mine.string(), 100 ) );
            EXPECT_EQ( budget.GetChargedBytes(), 100u ) << l.layout;
        }
        // No warning may be logged in any layout.
        EXPECT_EQ( log.lines, std::vector<std::string>() ) << l.layout;
    }
}

} // namespace
