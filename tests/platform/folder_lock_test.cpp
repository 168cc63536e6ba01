/*
 * Checks CFolderLock, which is taken by constructing it on a folder path and held while the object
 * lives. A second lock on the same folder, even in this process, sees another holder, and
 * destroying or killing the holder frees the folder. A missing folder, a read-only folder and a
 * non-regular entry at the lock file's name each fail with their own problem text, and none of
 * them counts as another holder.
 */
#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/read_only_folder.h"
#include "support/temp_folder.h"

namespace {

using platform::CFolderLock;

TEST( FolderLock, OneHolderAtATimeAndTheNextOnceItIsGone )
{
    testsupport::CTempFolder folder;
    auto first = std::make_unique<CFolderLock>( folder.Path().string() );
    ASSERT_TRUE( first->IsHeld() ) << first->GetProblem();
    EXPECT_TRUE( first->GetProblem().empty() );

    // Taken while first still lives, in the same process: the lock must refuse it and report
    // another holder, not a problem of its own.
    const CFolderLock second( folder.Path().string() );
    EXPECT_FALSE( second.IsHeld() );
    EXPECT_TRUE( second.IsHeldElsewhere() );
    EXPECT_NE( second.GetProblem().find( "quillo.lock" ), std::string::npos ) << second.GetProblem();

    testsupport::CTempFolder other;
    EXPECT_TRUE( CFolderLock( other.Path().string() ).IsHeld() ) << "another folder is another lock";

    // Destroying the holder must release the lock, and the fresh lock on the next line shows that
    // it did.
    first.reset();
    EXPECT_TRUE( CFolderLock( folder.Path().string() ).IsHeld() );
}

TEST( FolderLock, AKilledHolderLeavesNoLockBehind )
{
    testsupport::CTempFolder folder;
    int ready[ 2 ];
    // The child writes one byte once it has tried the lock, so the parent never checks before the
    // child holds it.
    ASSERT_EQ( pipe( ready ), 0 );
    const pid_t child = fork();
    if( child == 0 )
    {
        const CFolderLock held( folder.Path().string() );
        const char taken = held.IsHeld() ? 'y' : 'n';
        if( write( ready[ 1 ], &taken, 1 ) != 1 )
            _exit( 1 );
        for( ;; )
            pause(); // killed below, as a crash would end it
    }
    ASSERT_GT( child, 0 );
    char taken = 0;
    ASSERT_EQ( read( ready[ 0 ], &taken, 1 ), 1 );
    EXPECT_EQ( taken, 'y' );
    EXPECT_TRUE( CFolderLock( folder.Path().string() ).IsHeldElsewhere() ) << "the child holds it";

    // SIGKILL gives the child no chance to run CFolderLock's destructor, so the lock taken after
    // waitpid shows that release does not depend on it.
    kill( child, SIGKILL );
    int status = 0;
    ASSERT_EQ( waitpid( child, &status, 0 ), child );
    EXPECT_TRUE( WIFSIGNALED( status ) );
    EXPECT_TRUE( CFolderLock( folder.Path().string() ).IsHeld() ) << "nothing stale is left";
    close( ready[ 0 ] );
    close( ready[ 1 ] );
}

TEST( FolderLock, AFolderThatCannotHoldTheLockFileIsAProblemNotAnotherHolder )
{
    testsupport::CTempFolder folder;
    // The folder "missing" does not exist, so the lock file cannot be made; the problem names its
    // path, and this is not reported as a read-only folder.
    const CFolderLock lock( ( folder.Path() / "missing" ).string() );
    EXPECT_FALSE( lock.IsHeld() );
    EXPECT_FALSE( lock.IsHeldElsewhere() );
    EXPECT_NE( lock.GetProblem().find( "missing/quillo.lock" ), std::string::npos ) << lock.GetProblem();
    EXPECT_FALSE( lock.IsFolderUnwritable() );
}

// A read-only folder is told apart from what stands in the lock file's way: it is the folder
// that must change. A lock file left there by an earlier run still takes the lock.
TEST( FolderLock, AFolderThatCannotBeWrittenSaysSo )
{
    testsupport::CTempFolder folder;
    testsupport::CTempFolder used;
    // An empty lock file is made before used turns read-only, as one left by an earlier run would
    // be.
    used.Write( CFolderLock::lock_file );
    {
        const testsupport::CReadOnlyFolder unwritable( folder.Path() );
        const testsupport::CReadOnlyFolder earlier( used.Path() );
        const CFolderLock lock( folder.Path().string() );
        EXPECT_FALSE( lock.IsHeld() );
        EXPECT_FALSE( lock.IsHeldElsewhere() );
        EXPECT_TRUE( lock.IsFolderUnwritable() );
        EXPECT_NE( lock.GetProblem().find( "quillo.lock\": Permission denied" ), std::string::npos ) << lock.GetProblem();
        EXPECT_TRUE( CFolderLock( used.Path().string() ).IsHeld() );
    }
    testsupport::CTempFolder other;
    std::filesystem::create_directory( other.Path() / CFolderLock::lock_file );
    const CFolderLock blocked( other.Path().string() );
    EXPECT_FALSE( blocked.IsHeld() );
    EXPECT_FALSE( blocked.IsFolderUnwritable() ) << "a folder in the lock file's place is no read-only folder";
}

// Whatever stands at the lock file's name that is no regular file is refused by its kind and
// never opened; it is left as it was.
TEST( FolderLock, AnythingButARegularFileAtTheLockFilesNameIsRefusedUnopened )
{
    testsupport::CTempFolder folder;
    const std::filesystem::path lock = folder.Path() / CFolderLock::lock_file;
    // Each row makes one kind of entry at the lock file's name; make returns false when it cannot,
    // and the row is then skipped.
    const struct
    {
        const char* kind;
        std::function<bool()> make;
    } cases[] = {
        { "a named pipe", [ & ] { return mkfifo( lock.c_str(), 0644 ) == 0; } },
        // Only a privileged process can make a device; elsewhere the row is passed over.
        { "a device", [ & ] { return mknod( lock.c_str(), S_IFCHR | 0644, makedev( 1, 3 ) ) == 0; } },
        { "a folder", [ & ] { return std::filesystem::create_directory( lock ); } },
        { "a symbolic link", [ & ] { return symlink( ( folder.Path() / "real.lock" ).c_str(), lock.c_str() ) == 0; } },
    };
    // The symbolic link's target; it must stay empty, which shows nothing was written through the
    // link.
    folder.Write( "real.lock" );
    for( const auto& c : cases )
    {
        // Clears the previous row's entry, which may be a folder, so the next make finds the name
        // free.
        std::filesystem::remove_all( lock );
        if( !c.make() )
            continue;
        // symlink_status does not follow links, so a link is recorded as a link, not as its
        // target's type.
        const std::filesystem::file_type before = std::filesystem::symlink_status( lock ).type();
        const CFolderLock refused( folder.Path().string() );
        EXPECT_FALSE( refused.IsHeld() ) << c.kind;
        EXPECT_FALSE( refused.IsHeldElsewhere() ) << c.kind;
        EXPECT_FALSE( refused.IsFolderUnwritable() ) << c.kind;
        EXPECT_EQ( refused.GetProblem(), "\"" + lock.string() + "\": it is " + c.kind + ", not a regular file" );
        EXPECT_EQ( std::filesystem::symlink_status( lock ).type(), before ) << c.kind << " is left as it was";
        if( before == std::filesystem::file_type::fifo )
        {
            // A writer finds no reader: the pipe was not opened (and is not held open).
            const int writer = open( lock.c_str(), O_WRONLY | O_NONBLOCK );
            // POSIX gives ENXIO for a non-blocking write-only open of a FIFO that no process has
            // open for reading.
            EXPECT_EQ( writer, -1 ) << c.kind;
            EXPECT_EQ( errno, ENXIO ) << c.kind;
            if( writer >= 0 )
                close( writer );
        }
    }
    EXPECT_TRUE( testsupport::ReadText( folder.Path() / "real.lock" ).empty() );
}

} // namespace
