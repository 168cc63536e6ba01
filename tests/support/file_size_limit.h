#ifndef QUILLO_TESTS_SUPPORT_FILE_SIZE_LIMIT_H
#define QUILLO_TESTS_SUPPORT_FILE_SIZE_LIMIT_H

#include <sys/resource.h>

namespace testsupport {

/// A file-size limit for the whole process while the object lives: no regular file can grow
/// past bytes (RLIMIT_FSIZE, as ulimit -f sets it), so a write beyond that fails part way as on
/// a disk that fills up (EFBIG rather than ENOSPC). The signal such a write raises is left as
/// the game set it: a game that does not ignore it ends there, and so does the test. Writes to
/// pipes and terminals are not limited. Gives back the old limit.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit( rlim_t bytes )
    {
        getrlimit( RLIMIT_FSIZE, &myOldLimit );
        struct rlimit limit = myOldLimit;
        limit.rlim_cur = bytes;
        setrlimit( RLIMIT_FSIZE, &limit );
    }
    ~CFileSizeLimit() { setrlimit( RLIMIT_FSIZE, &myOldLimit ); }
    CFileSizeLimit( const CFileSizeLimit& ) = delete;
    CFileSizeLimit& operator=( const CFileSizeLimit& ) = delete;

private:
    struct rlimit myOldLimit;
};

} // namespace testsupport

#endif
