#ifndef PLATFORM_REGULAR_FILE_STREAM_H
#define PLATFORM_REGULAR_FILE_STREAM_H

#include <cstddef>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

#include "platform/file_descriptor.h"

namespace platform {

/// The start of a regular file that came from outside the program, read as a stream: opened
/// as OpenRegularFile opens it (never waiting on a pipe, refusing a folder or device), then
/// read a piece at a time, at most maxBytes of it, so that a reader that stops once it has
/// what it needs reads no further than that.
class CRegularFileStream : public std::istream
{
public:
    CRegularFileStream( const std::string& path, size_t maxBytes );
    CRegularFileStream( const CRegularFileStream& ) = delete;
    CRegularFileStream& operator=( const CRegularFileStream& ) = delete;

    /// True when the file was opened.
    bool IsOpen() const { return myBuffer.IsOpen(); }
    /// Why the file was not opened or could not be read on ("it cannot be opened: ...", "it is
    /// not a regular file (a folder, device or pipe)", "it cannot be read: ..."); "" while
    /// nothing went wrong.
    const std::string& GetProblem() const { return myBuffer.GetProblem(); }
    /// True once the stream ended at maxBytes with more of the file after them.
    bool IsPastBound() const { return myBuffer.IsPastBound(); }

private:
    class CBuffer : public std::streambuf
    {
    public:
        CBuffer( const std::string& path, size_t maxBytes );

        bool IsOpen() const { return myFile.Get() >= 0; }
        const std::string& GetProblem() const { return myProblem; }
        bool IsPastBound() const { return myPastBound; }

    protected:
        int_type underflow() override;

    private:
        static constexpr size_t piece_bytes = size_t( 64 ) << 10;

        std::string myProblem;
        CFileDescriptor myFile;
        size_t myMaxBytes;
        size_t myRead;
        bool myPastBound;
        // On the heap: a stream is mostly a local of a thread whose stack may be small. Left
        // unset: a read fills what is used of it, and most files are far smaller than a piece.
        std::unique_ptr<char[]> myPiece;
    };

    CBuffer myBuffer;
};

} // namespace platform

#endif
