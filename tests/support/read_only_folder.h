#ifndef QUILLO_TESTS_SUPPORT_READ_ONLY_FOLDER_H
#define QUILLO_TESTS_SUPPORT_READ_ONLY_FOLDER_H

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

namespace testsupport {

/// Makes folder read-only (r-x) for the calling thread while the object lives, also when the
/// tests run as root: root writes past permission bits through its file-override
/// capabilities, so those leave the thread's effective set meanwhile (a thread it starts
/// inherits that). Gives the folder its bits back, then the capabilities.
class CReadOnlyFolder
{
public:
    explicit CReadOnlyFolder( const std::filesystem::path& folder ) : myFolder( folder )
    {
        myHeader.version = _LINUX_CAPABILITY_VERSION_3;
        myHeader.pid = 0;
        myHeld = syscall( SYS_capget, &myHeader, myCaps ) == 0;
        std::filesystem::permissions( myFolder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec );
        if( !myHeld )
            return;
        __user_cap_data_struct lowered[ 2 ] = { myCaps[ 0 ], myCaps[ 1 ] };
        lowered[ 0 ].effective &= ~( ( 1u << CAP_DAC_OVERRIDE ) | ( 1u << CAP_DAC_READ_SEARCH ) );
        myHeld = syscall( SYS_capset, &myHeader, lowered ) == 0;
    }
    ~CReadOnlyFolder()
    {
        if( myHeld )
            syscall( SYS_capset, &myHeader, myCaps );
        std::filesystem::permissions( myFolder, std::filesystem::perms::owner_all );
    }
    CReadOnlyFolder( const CReadOnlyFolder& ) = delete;
    CReadOnlyFolder& operator=( const CReadOnlyFolder& ) = delete;

private:
    std::filesystem::path myFolder;
    __user_cap_header_struct myHeader;
    __user_cap_data_struct myCaps[ 2 ];
    bool myHeld;
};

} // namespace testsupport

#endif
