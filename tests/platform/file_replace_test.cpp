/*
 * Tests the platform file writers in a temporary folder. ReplaceFileContents and ReplaceFileWith
 * write a save through a temporary file beside it and then rename that file into place.
 * MoveToNewName moves a file only to a name not yet in use, AppendToFile adds to a regular file,
 * and DocumentsFolder names the player's folder. The fixture owns the folder and keeps the problem
 * text and EWriteFailure code the calls fill in. Most tests check the result, the text and code,
 * the files, and that the folder holds no leftover temporary file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include "platform/file_replace.h"
#include "platform/platform_files.h"
#include "support/file_size_limit.h"
#include "support/read_only_folder.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Reads the file as bytes, so contents compare exactly.
std::string ReadAll( const fs::path& path )
{
    std::ifstream in( path, std::ios::binary );
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts entries of any kind directly in the folder, not in subfolders. A count that matches the
// files the test made shows no temporary file remains.
long EntriesIn( const fs::path& folder )
{
    return std::distance( fs::directory_iterator( folder ), fs::directory_iterator() );
}

class FileReplace : public ::testing::Test
{
protected:
    // Passes nullptr for the hook that runs before the rename, so no hook runs. The problem text
    // and failure code land in the fixture's fields.
    bool Replace( const fs::path& path, const std::string& contents )
    {
        return platform::ReplaceFileContents( path.string(), contents, myProblem, nullptr, &myFailure );
    }

    testsupport::CTempFolder myFolder;
    std::string myProblem;
    platform::EWriteFailure myFailure = platform::EWriteFailure::none;
};

using platform::EWriteFailure;

TEST_F( FileReplace, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions )
{
    const fs::path file = myFolder.Path() / "save.xml";
    ASSERT_TRUE( Replace( file, "one" ) ) << myProblem;
    EXPECT_EQ( ReadAll( file ), "one" );

    // This owner-only mode must survive the replacement, even though the new contents arrive as a
    // new file.
    fs::permissions( file, fs::perms::owner_read | fs::perms::owner_write );
    ASSERT_TRUE( Replace( file, "two" ) ) << myProblem;
    EXPECT_EQ( ReadAll( file ), "two" );
    EXPECT_EQ( fs::status( file ).permissions(), fs::perms::owner_read | fs::perms::owner_write );
    EXPECT_EQ( EntriesIn( myFolder.Path() ), 1 ) << "no temporary file is left behind";
}

TEST_F( FileReplace, ASymbolicLinkIsReplacedNotWrittenThrough )
{
    const fs::path target = myFolder.Write( "real/save.xml", "old" );
    const fs::path readOnly = myFolder.Write( "real/readonly.xml", "keep" );
    fs::permissions( readOnly, fs::perms::owner_read );
    struct Case
    {
        const char* name;
        fs::path pointsAt;
        const char* why;
    };
    const Case cases[] = {
        { "save.xml", "real/save.xml", "a link to a file" },
        { "chain.xml", "save2.xml", "a link to a link" },
        { "later.xml", "real/later.xml", "a link to no file yet" },
        { "link.xml", "real/readonly.xml", "a link to a read-only file" },
        { "loop.xml", "loop.xml", "a link to itself" },
    };
    // Made before the loop, so the chain.xml case is a link to this link, which leads on to
    // real/save.xml.
    fs::create_symlink( "real/save.xml", myFolder.Path() / "save2.xml" );
    for( const Case& c : cases )
    {
        const fs::path link = myFolder.Path() / c.name;
        fs::create_symlink( c.pointsAt, link );
        ASSERT_TRUE( Replace( link, "new" ) ) << c.why << ": " << myProblem;
        // symlink_status looks at the name itself, not what it points to. This passes only if the
        // link was swapped for a regular file.
        EXPECT_TRUE( fs::is_regular_file( fs::symlink_status( link ) ) ) << c.why;
        EXPECT_EQ( ReadAll( link ), "new" ) << c.why;
    }
    EXPECT_EQ( ReadAll( target ), "old" ) << "what the links named is untouched";
    EXPECT_EQ( ReadAll( readOnly ), "keep" );
    EXPECT_FALSE( fs::exists( myFolder.Path() / "real" / "later.xml" ) );
}

TEST_F( FileReplace, WhateverHasTheTemporaryNameIsRemovedNotWrittenThrough )
{
    const fs::path victim = myFolder.Write( "victim.txt", "victim" );
    const fs::path file = myFolder.Write( "save.xml", "old" );
    // Three things take turns at the temporary name save.xml.tmp: a symbolic link to the victim, a
    // hard link to it, and a file left over. Writing through either link would change victim.txt.
    for( int way = 0; way < 3; ++way )
    {
        const fs::path temporary = myFolder.Path() / "save.xml.tmp";
        if( way == 0 )
            fs::create_symlink( victim, temporary );
        else if( way == 1 )
            fs::create_hard_link( victim, temporary );
        else
            myFolder.Write( "save.xml.tmp", "left by a save that was cut short" );
        ASSERT_TRUE( Replace( file, "new" ) ) << way << ": " << myProblem;
        EXPECT_EQ( ReadAll( file ), "new" ) << way;
        EXPECT_EQ( ReadAll( victim ), "victim" ) << way;
        // symlink_status also sees a dangling link, so the temporary name must be fully gone, not
        // just unreachable.
        EXPECT_FALSE( fs::exists( fs::symlink_status( temporary ) ) ) << way;
    }
}

TEST_F( FileReplace, AnythingButAWritableRegularFileIsRefusedAndLeftAsItWas )
{
    const fs::path readOnly = myFolder.Write( "readonly.xml", "keep" );
    fs::permissions( readOnly, fs::perms::owner_read | fs::perms::group_read );
    const fs::path folder = myFolder.Path() / "folder.xml";
    fs::create_directory( folder );
    const fs::path pipe = myFolder.Path() / "pipe.xml";
    // mkfifo returns 0 on success. The FIFO stands for a path that exists but is not a regular
    // file.
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    const fs::path readOnlyFolder = myFolder.Path() / "readonly";
    fs::create_directory( readOnlyFolder );
    const testsupport::CReadOnlyFolder unwritable( readOnlyFolder );

    struct Case
    {
        fs::path path;
        const char* problem;
        EWriteFailure failure;
    };
    // Among the refused existing files, only the read-only one is noPermission; the folder, the
    // FIFO and the device are other. An empty path fails as having no file name. A folder that
    // cannot be written adds the system's reason to the text. The case whose folder is missing is
    // checked only for a phrase its text contains.
    const Case cases[] = {
        { readOnly, "it is read-only", EWriteFailure::noPermission },
        { folder, "it is a folder", EWriteFailure::other },
        { pipe, "it is not a regular file", EWriteFailure::other },
        { "/dev/null", "it is not a regular file", EWriteFailure::other },
        { "", "no file name", EWriteFailure::other },
        { readOnlyFolder / "save.xml", "its folder cannot be written (Permission denied)", EWriteFailure::noPermission },
        { myFolder.Path() / "nosuch" / "save.xml", nullptr, EWriteFailure::other },
    };
    for( const Case& c : cases )
    {
        // Reset for each case, so a code left by an earlier case cannot pass for this one.
        myFailure = EWriteFailure::none;
        EXPECT_FALSE( Replace( c.path, "new" ) ) << c.path;
        EXPECT_EQ( myFailure, c.failure ) << c.path;
        if( c.problem )
            EXPECT_EQ( myProblem, c.problem ) << c.path;
        else
            EXPECT_NE( myProblem.find( "no temporary file can be made beside it" ), std::string::npos ) << myProblem;
    }
    EXPECT_EQ( ReadAll( readOnly ), "keep" );
    EXPECT_TRUE( fs::is_directory( folder ) );
    EXPECT_TRUE( fs::is_fifo( pipe ) );
    EXPECT_TRUE( fs::is_character_file( "/dev/null" ) );
    // The four entries are readonly.xml, folder.xml, pipe.xml and the readonly folder.
    EXPECT_EQ( EntriesIn( myFolder.Path() ), 4 ) << "no temporary file is left behind";
    EXPECT_EQ( EntriesIn( readOnlyFolder ), 0 );
}

// The file-size limit is met as the game meets it: the process does not ignore the signal a
// write past the limit raises unless the writer does, and a process ended by it fails the test.
TEST_F( FileReplace, AWriteThatFailsPartWayLeavesTheOldFileAndNoTemporary )
{
    const fs::path file = myFolder.Write( "save.xml", "the old save" );
    // 64 KiB, far past the 1024-byte limit used below.
    const std::string big( 64 * 1024, 'x' );
    const struct
    {
        const char* why;
        bool sizeLimit;
        std::function<bool( int )> write;
        const char* problem;
        EWriteFailure failure;
    } cases[] = {
        { "the file-size limit is passed", true,
          [ & ]( int fd ) { return platform::WriteAllTo( fd, big.data(), big.size() ); },
          "writing the temporary file failed (File too large)", EWriteFailure::fileSizeLimit },
        { "the writer gives up half way", false,
          [ & ]( int fd ) { return platform::WriteAllTo( fd, big.data(), big.size() / 2 ) && false; },
          "writing the temporary file failed", EWriteFailure::other },
        { "the writer finds the disk full", false,
          [ & ]( int ) {
              // The problem text and the diskFull code are taken from the errno the writer leaves.
              errno = ENOSPC;
              return false;
          },
          "writing the temporary file failed (No space left on device)", EWriteFailure::diskFull },
    };
    // Each case runs under both flush modes. Each run must return false, keep the old save and
    // leave only save.xml in the folder.
    for( const auto& c : cases )
        for( platform::EFlush flush : { platform::EFlush::toDisk, platform::EFlush::toSystem } )
        {
            // The limit exists only for the case that needs it. It is dropped before the checks,
            // so reading the file and later writes run without it.
            std::unique_ptr<testsupport::CFileSizeLimit> limit;
            if( c.sizeLimit )
                limit = std::make_unique<testsupport::CFileSizeLimit>( 1024 );
            myFailure = EWriteFailure::none;
            EXPECT_FALSE( platform::ReplaceFileWith( file.string(), c.write, myProblem, flush, nullptr, &myFailure ) )
                << c.why;
            limit.reset();
            EXPECT_EQ( myProblem, c.problem ) << c.why;
            EXPECT_EQ( myFailure, c.failure ) << c.why;
            EXPECT_EQ( ReadAll( file ), "the old save" ) << c.why;
            EXPECT_EQ( EntriesIn( myFolder.Path() ), 1 ) << c.why << ": no temporary file is left behind";
        }
    const auto writeNew = []( int fd ) { return platform::WriteAllTo( fd, "new", 3 ); };
    // myFailure is not reset before this call; it still holds diskFull from the last case.
    ASSERT_TRUE(
        platform::ReplaceFileWith( file.string(), writeNew, myProblem, platform::EFlush::toSystem, nullptr, &myFailure ) )
        << myProblem;
    EXPECT_EQ( myFailure, EWriteFailure::none ) << "a write that succeeds after failures says so";
    EXPECT_EQ( ReadAll( file ), "new" );

    // An append past the limit fails too, and the process goes on.
    {
        // Scoped to this block, so the limit is lifted before the text is checked.
        const testsupport::CFileSizeLimit limit( 1024 );
        EXPECT_FALSE( platform::AppendToFile( file.string(), big, myProblem ) );
    }
    EXPECT_EQ( myProblem, "writing failed (File too large)" );
}

// The last step, the rename, can fail too (here the file's place is taken by a folder while
// the temporary file is written): the complete temporary file is removed all the same.
fs::path the_renamed_file;

TEST_F( FileReplace, ARenameThatFailsLeavesNoTemporary )
{
    // The hook below is a lambda with no captures, so it reaches the path through this file-scope
    // variable.
    the_renamed_file = myFolder.Write( "save.xml", "the old save" );
    // Runs before the rename. It deletes save.xml and puts a non-empty folder in its place, so
    // renaming a file onto that name fails.
    const auto takePlace = []( const std::string& ) {
        fs::remove( the_renamed_file );
        fs::create_directories( the_renamed_file / "inside" );
    };
    EXPECT_FALSE(
        platform::ReplaceFileContents( the_renamed_file.string(), "new", myProblem, takePlace, &myFailure ) );
    // rfind from position 0 checks only that the text starts this way. The system's reason follows
    // inside the parentheses.
    EXPECT_EQ( myProblem.rfind( "the temporary file cannot replace it (", 0 ), 0u ) << myProblem;
    EXPECT_EQ( myFailure, EWriteFailure::other );
    EXPECT_TRUE( fs::is_directory( the_renamed_file / "inside" ) );
    // The one entry is the folder that took save.xml's name.
    EXPECT_EQ( EntriesIn( myFolder.Path() ), 1 ) << "no temporary file is left behind";
}

// Memory running out while the contents are made (or any other exception from the writer or
// the hook) ends the replacement there: the exception reaches the caller, the old file stays
// and no temporary file is left.
TEST_F( FileReplace, AnExceptionFromTheWriterLeavesTheOldFileAndNoTemporary )
{
    const fs::path file = myFolder.Write( "save.xml", "the old save" );
    // Writes four bytes first, so the cleanup must remove a temporary file that was partly
    // written.
    const auto halfThenThrow = []( int fd ) -> bool {
        platform::WriteAllTo( fd, "half", 4 );
        throw std::bad_alloc();
    };
    const auto writeNew = []( int fd ) { return platform::WriteAllTo( fd, "new", 3 ); };
    const struct
    {
        const char* why;
        std::function<bool( int )> write;
        void ( *beforeRename )( const std::string& );
    } cases[] = {
        { "the writer throws part way", halfThenThrow, nullptr },
        { "the hook before the rename throws", writeNew, []( const std::string& ) { throw std::bad_alloc(); } },
    };
    for( const auto& c : cases )
        for( platform::EFlush flush : { platform::EFlush::toDisk, platform::EFlush::toSystem } )
        {
            // No failure pointer is passed here. The exception, not a false return, is what ends
            // each case.
            EXPECT_THROW( platform::ReplaceFileWith( file.string(), c.write, myProblem, flush, c.beforeRename ),
                          std::bad_alloc )
                << c.why;
            EXPECT_EQ( ReadAll( file ), "the old save" ) << c.why;
            EXPECT_EQ( EntriesIn( myFolder.Path() ), 1 ) << c.why << ": no temporary file is left behind";
        }
    // Relies on the defaults for flush, hook and failure. It shows the cases that threw left
    // nothing that stops a later save.
    ASSERT_TRUE( platform::ReplaceFileWith( file.string(), writeNew, myProblem ) ) << myProblem;
    EXPECT_EQ( ReadAll( file ), "new" );
}

TEST_F( FileReplace, AMoveGoesOnlyToANewNameAndNeverThroughALink )
{
    const fs::path source = myFolder.Path() / "save.xml";
    const fs::path victim = myFolder.Write( "elsewhere/victim.txt", "victim" );
    const fs::path taken = myFolder.Write( "taken.kept", "an earlier one" );
    const fs::path linked = myFolder.Path() / "linked.kept";
    fs::create_symlink( victim, linked );
    const fs::path dangling = myFolder.Path() / "dangling.kept";
    fs::create_symlink( myFolder.Path() / "elsewhere/new.txt", dangling );
    const fs::path pipe = myFolder.Path() / "pipe";
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );

    // Only a name with nothing at it receives the file. An existing file, a link to a file and a
    // dangling link all count as taken and are refused. A FIFO source or a missing source is
    // refused without the name counting as taken.
    const struct
    {
        fs::path from;
        fs::path to;
        bool moved;
        bool nameTaken;
    } cases[] = {
        { source, myFolder.Path() / "fresh.kept", true, false },
        { source, taken, false, true },
        { source, linked, false, true },
        { source, dangling, false, true },
        { pipe, myFolder.Path() / "from_pipe.kept", false, false },
        { myFolder.Path() / "missing.xml", myFolder.Path() / "from_missing.kept", false, false },
    };
    for( const auto& c : cases )
    {
        // Written again each round, because the first case moves save.xml away.
        myFolder.Write( "save.xml", "the only record" );
        // Starts opposite to the expected value, so the check shows the call sets it either way.
        bool nameTaken = !c.nameTaken;
        std::string problem;
        EXPECT_EQ( platform::MoveToNewName( c.from.string(), c.to.string(), nameTaken, problem ), c.moved ) << c.to;
        EXPECT_EQ( nameTaken, c.nameTaken ) << c.to;
        // A problem text is given exactly when the move is refused.
        EXPECT_EQ( problem.empty(), c.moved ) << c.to << ": " << problem;
        if( c.from == source )
        {
            EXPECT_EQ( fs::exists( source ), !c.moved ) << c.to << ": a refused move leaves the file where it was";
        }
    }
    EXPECT_EQ( ReadAll( myFolder.Path() / "fresh.kept" ), "the only record" );
    EXPECT_EQ( ReadAll( taken ), "an earlier one" );
    EXPECT_EQ( ReadAll( victim ), "victim" );
    // The dangling link's target was not created by writing through the link.
    EXPECT_FALSE( fs::exists( myFolder.Path() / "elsewhere/new.txt" ) );
    EXPECT_TRUE( fs::is_fifo( pipe ) );
    EXPECT_FALSE( fs::exists( myFolder.Path() / "from_pipe.kept" ) );
    EXPECT_FALSE( fs::exists( myFolder.Path() / "from_missing.kept" ) );
}

TEST_F( FileReplace, AnAppendWritesOnlyToARegularFileAndNeverThroughALink )
{
    const fs::path file = myFolder.Path() / "running.tmp";
    std::string problem;
    // The first call creates running.tmp and the second appends to it.
    ASSERT_TRUE( platform::AppendToFile( file.string(), "one\n", problem ) ) << problem;
    ASSERT_TRUE( platform::AppendToFile( file.string(), "two\n", problem ) ) << problem;
    EXPECT_EQ( ReadAll( file ), "one\ntwo\n" );

    const fs::path victim = myFolder.Write( "elsewhere/victim.txt", "victim" );
    const fs::path linked = myFolder.Path() / "linked.tmp";
    fs::create_symlink( victim, linked );
    const fs::path pipe = myFolder.Path() / "pipe.tmp";
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    // Each refusal is checked only by how its text begins.
    const struct
    {
        fs::path path;
        const char* problem;
    } cases[] = {
        { linked, "it is a symbolic link" },
        { pipe, "it cannot be opened" }, // no reader: refused at once, not waited on
        { myFolder.Path() / "elsewhere", "it cannot be opened" },
    };
    for( const auto& c : cases )
    {
        EXPECT_FALSE( platform::AppendToFile( c.path.string(), "more", problem ) ) << c.path;
        EXPECT_EQ( problem.rfind( c.problem, 0 ), 0u ) << c.path << ": " << problem;
    }
    EXPECT_EQ( ReadAll( victim ), "victim" );
}

} // namespace

// The player's folder is found once a run: a player who removes it while the game runs (to
// empty their saves) gets it back at the next save; given as a link, where the link points,
// the place the player named. No other folder is made: none elsewhere on a guess, nor through
// a second link.
TEST_F( FileReplace, ThePlayersFolderRemovedWhileTheGameRunsIsMadeAnewAndNoOtherFolder )
{
    const fs::path root = myFolder.Path();
    // The cases show which folder a save makes again. It makes the player's own folder along with
    // any parents that are missing. It makes the target of the player's link when that target's
    // parent still exists. When the link itself was removed, it makes a plain folder at the link's
    // name. A target whose parent is gone, or one behind a second link, is not made.
    const struct
    {
        const char* why;
        const char* folder;    // the player's folder, as the player gave it
        const char* linkTo;    // what it is a link to, or null for a folder of its own
        const char* removed;   // what is removed while the game runs
        const char* madeAnew;  // the folder that holds the save, or null when none can be made
    } cases[] = {
        { "a folder of its own", "plain", nullptr, "plain", "plain" },
        { "a folder of its own, its parent gone too", "gone/plain", nullptr, "gone", "gone/plain" },
        { "a link whose target was removed", "link", "target", "target", "target" },
        { "a link by full path whose target was removed", "full", "FULL/disk/saves", "disk/saves", "disk/saves" },
        { "the link itself removed", "removed", "kept", "removed", "removed" },
        { "a link whose target's parent is gone (a disk taken away)", "mounted", "media/saves", "media", nullptr },
        { "a link to a link whose target was removed", "first", "second", "third", nullptr },
    };
    for( const auto& c : cases )
    {
        const fs::path players = root / c.folder;
        fs::create_directories( players.parent_path() );
        if( c.linkTo != nullptr )
        {
            std::string to = c.linkTo;
            // A FULL/ prefix marks a link target given as an absolute path under root, such as
            // root/disk/saves.
            if( to.rfind( "FULL/", 0 ) == 0 )
                to = ( root / to.substr( 5 ) ).string();
            // The link target is created, so the player's folder exists when the game first looks
            // it up.
            fs::create_directories( fs::path( to ).is_absolute() ? fs::path( to ) : root / to );
            fs::create_symlink( to, players );
        }
        else
            fs::create_directories( players );
        // third is never created, so removing it changes nothing. The save then has to pass
        // through second, which is a link to nothing.
        if( std::string( c.folder ) == "first" )
        {
            // first -> second -> third: only the player's own link is followed.
            fs::remove( root / "second" );
            fs::create_symlink( "third", root / "second" );
        }
        // Scoped to the case, so each case names its own player's folder.
        const testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", players.c_str() );
        // Looked up before the removal, so the save has to cope with the folder vanishing after it
        // was found.
        ASSERT_EQ( fs::path( platform::DocumentsFolder() ), players ) << c.why;
        fs::remove_all( root / c.removed );

        myFailure = EWriteFailure::none;
        const bool saved = Replace( players / "progress.xml", "saved" );
        EXPECT_EQ( saved, c.madeAnew != nullptr ) << c.why << ": " << myProblem;
        if( c.madeAnew != nullptr )
        {
            EXPECT_EQ( ReadAll( root / c.madeAnew / "progress.xml" ), "saved" ) << c.why;
            // players should stay a link only when it was one and the removal took its target
            // rather than the link itself.
            EXPECT_EQ( fs::is_symlink( fs::symlink_status( players ) ), std::string( c.removed ) != c.folder &&
                                                                            c.linkTo != nullptr )
                << c.why << ": a link the player set stays a link";
            continue;
        }
        EXPECT_EQ( myFailure, EWriteFailure::folderMissing ) << c.why;
        EXPECT_EQ( myProblem.rfind( "the player's folder \"" + players.string() + "\" is gone and cannot be made anew "
                                    "where its link points, \"",
                                    0 ),
                   0u )
            << myProblem;
        EXPECT_FALSE( fs::exists( root / c.removed ) ) << c.why << ": no folder is made but the one named";
    }

    // A save into a missing folder that is not the player's folder is refused as other, and that
    // folder is not made.
    const fs::path players = root / "plain";
    const testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", players.c_str() );
    EXPECT_FALSE( Replace( root / "elsewhere" / "progress.xml", "saved" ) );
    EXPECT_EQ( myFailure, EWriteFailure::other );
    EXPECT_FALSE( fs::exists( root / "elsewhere" ) );
}
