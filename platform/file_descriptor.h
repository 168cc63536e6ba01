#ifndef PLATFORM_FILE_DESCRIPTOR_H
#define PLATFORM_FILE_DESCRIPTOR_H

#include <unistd.h>

namespace platform {

/// An open file descriptor, closed once: by Close or on destruction. A negative one holds
/// nothing.
class CFileDescriptor
{
public:
    explicit CFileDescriptor( int fd ) : myFd( fd ) {}
    ~CFileDescriptor() { Close(); }
    CFileDescriptor( const CFileDescriptor& ) = delete;
    CFileDescriptor& operator=( const CFileDescriptor& ) = delete;
    /// Takes over other's descriptor, leaving other holding nothing.
    CFileDescriptor( CFileDescriptor&& other ) noexcept : myFd( other.myFd ) { other.myFd = -1; }

    /// The descriptor; negative when none is held.
    int Get() const { return myFd; }
    /// Closes the descriptor; false when closing reported an error (a failed write back).
    bool Close()
    {
        const int fd = myFd;
        myFd = -1;
        return fd < 0 || ::close( fd ) == 0;
    }

private:
    int myFd;
};

} // namespace platform

#endif
