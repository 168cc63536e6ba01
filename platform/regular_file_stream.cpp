#include "platform/regular_file_stream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/regular_file.h"

namespace platform {

CRegularFileStream::CBuffer::CBuffer( const std::string& path, size_t maxBytes ) :
    myFile( OpenRegularFile( path, myProblem ) ),
    myMaxBytes( maxBytes ),
    myRead( 0 ),
    myPastBound( false ),
    myPiece( new char[ piece_bytes ] )
{
}

CRegularFileStream::CBuffer::int_type CRegularFileStream::CBuffer::underflow()
{
    if( gptr() < egptr() )
        return traits_type::to_int_type( *gptr() );
    if( !IsOpen() || myPastBound || !myProblem.empty() )
        return traits_type::eof();
    // A byte past the bound is asked for, to tell a file that ends there from one that goes on;
    // the left bytes plus that one only when fewer than a piece are left, so that a bound of
    // SIZE_MAX cannot wrap to a read of nothing.
    const size_t left = myMaxBytes - myRead;
    const size_t wanted = left < piece_bytes ? left + 1 : piece_bytes;
    ssize_t n = 0;
    do
        n = ::read( myFile.Get(), myPiece.get(), wanted );
    while( n < 0 && errno == EINTR );
    if( n < 0 )
    {
        myProblem = std::string( "it cannot be read: " ) + std::strerror( errno );
        return traits_type::eof();
    }
    size_t got = static_cast<size_t>( n );
    if( got > left )
    {
        myPastBound = true;
        got = left;
    }
    if( got == 0 )
        return traits_type::eof();
    myRead += got;
    setg( myPiece.get(), myPiece.get(), myPiece.get() + got );
    return traits_type::to_int_type( *gptr() );
}

CRegularFileStream::CRegularFileStream( const std::string& path, size_t maxBytes ) :
    std::istream( nullptr ), myBuffer( path, maxBytes )
{
    rdbuf( &myBuffer );
    if( !IsOpen() )
        setstate( std::ios::failbit );
}

} // namespace platform
