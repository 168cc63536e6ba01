#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/regular_file_stream.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A file is streamed up to the bound, in pieces larger and smaller than the stream's own;
// whatever is not a regular file is refused at once, a pipe without waiting for a writer.
TEST( RegularFileStream, StreamsARegularFileUpToItsBoundAndNeverWaitsOnAPipe )
{
    testsupport::CTempFolder folder;
    // Past the stream's 64 KiB piece, so that the bound falls inside a later piece.
    std::string text;
    for( int i = 0; text.size() < 200000; ++i )
        text += std::to_string( i ) + "\n";
    const fs::path file = folder.Write( "file.txt", text );
    const std::string small = "hello world";
    const fs::path smallFile = folder.Write( "small.txt", small );
    const size_t piece = size_t( 64 ) << 10;
    const fs::path pipe = folder.Path() / "pipe";
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    const struct
    {
        fs::path path;
        size_t bound;
        size_t read;         // bytes the stream gives
        bool pastBound;      // more of the file lay after them
        const char* problem; // "" for a file that opens
    } cases[] = {
        // No bound at all: the bound plus the byte asked past it must not wrap to nothing.
        { file, SIZE_MAX, text.size(), false, "" },
        { smallFile, SIZE_MAX, small.size(), false, "" },
        { smallFile, SIZE_MAX - 1, small.size(), false, "" },
        { smallFile, small.size() + 1, small.size(), false, "" },
        { smallFile, small.size(), small.size(), false, "" },
        { smallFile, small.size() - 1, small.size() - 1, true, "" },
        { file, text.size() + 1, text.size(), false, "" },
        { file, text.size(), text.size(), false, "" },
        { file, text.size() - 1, text.size() - 1, true, "" },
        { file, 70000, 70000, true, "" },
        { file, piece + 1, piece + 1, true, "" },
        { file, piece, piece, true, "" },
        { file, piece - 1, piece - 1, true, "" },
        { file, 100, 100, true, "" },
        { file, 0, 0, true, "" },
        { pipe, 100, 0, false, "it is not a regular file" },
        { "/dev/zero", 100, 0, false, "it is not a regular file" },
        { folder.Path(), 100, 0, false, "it is not a regular file" },
        { folder.Path() / "missing", 100, 0, false, "it cannot be opened" },
    };
    for( const auto& c : cases )
    {
        platform::CRegularFileStream in( c.path.string(), c.bound );
        const std::string read( std::istreambuf_iterator<char>( in.rdbuf() ), std::istreambuf_iterator<char>() );
        const std::string what = c.path.filename().string() + " bounded at " + std::to_string( c.bound );
        EXPECT_EQ( read, ( c.path == smallFile ? small : text ).substr( 0, c.read ) ) << what;
        EXPECT_EQ( in.IsOpen(), std::string( c.problem ).empty() ) << what;
        EXPECT_EQ( in.GetProblem().rfind( c.problem, 0 ), 0u ) << what << ": " << in.GetProblem();
        EXPECT_EQ( in.IsPastBound(), c.pastBound ) << what;
    }
}

} // namespace
