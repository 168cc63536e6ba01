#ifndef QUILLO_TESTS_SUPPORT_FILE_SIZE_LIMIT_H
#define QUILLO_TESTS_SUPPORT_FILE_SIZE_LIMIT_H

#include <signal.h>
#include <sys/resource.h>

namespace testsupport {

/// A full disk for the whole process while the object lives: no regular file can grow past
/// bytes (RLIMIT_FSIZE), so a write beyond that fails part way as on a disk that fills up
/// (EFBIG rather than ENOSPC; the signal such a write raises is ignored meanwhile). Writes to
/// pipes and terminals are not limited. Gives back the old limit and signal action.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit( rlim_t bytes )
    {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigaction( SIGXFSZ, &ignore, &myOldAction );
        getrlimit( RLIMIT_FSIZE, &myOldLimit );
        struct rlimit limit = myOldLimit;
        limit.rlim_cur = bytes;
        setrlimit( RLIMIT_FSIZE, &limit );
    }
    ~CFileSizeLimit()
    {
        setrlimit( RLIMIT_FSIZE, &myOldLimit );
        sigaction( SIGXFSZ, &myOldAction, nullptr );
    }
    CFileSizeLimit( const CFileSizeLimit& ) = delete;
    CFileSizeLimit& operator=( const CFileSizeLimit& ) = delete;

private:
    struct rlimit myOldLimit;
    struct sigaction myOldAction;
};

} // namespace testsupport

#endif
