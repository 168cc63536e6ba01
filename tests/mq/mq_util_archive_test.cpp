/*
 * Feeds MqUtilArchive::decompressGzip with gzip members built by GzipMember. First it sends every
 * tested mix of optional header fields, each of which must unpack to the original bytes. Then it
 * sends malformed headers, bodies and trailers, each of which must give nullptr and an "[ERROR]
 * Gzip-packed data refused" log line. A last test unpacks a packed WAV from the bundle folder by
 * path and checks that a missing path is named in the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "mq/mq_util_archive.h"
#include "mq/mq_wav_data.h"
#include "platform/platform_files.h"
#include "support/log_capture.h"
#include "support/sound_bytes.h"

using testsupport::Bytes;
using testsupport::CGzipLayout;
using testsupport::GzipMember;

namespace {

Bytes Payload()
{
    Bytes out;
    for( int i = 0; i < 5000; ++i )
        out.push_back( static_cast<unsigned char>( ( i * 7 ) % 251 ) );
    return out;
}

TEST( MqUtilArchive, UnpacksMembersWithAnyOptionalHeaderFields )
{
    const Bytes payload = Payload();
    struct Case { const char* why; CGzipLayout layout; };
    CGzipLayout name;
    name.name = "music.wav";   // what gzip writes by default
    CGzipLayout all;
    // FEXTRA holds a two-byte subfield ID, a little-endian length of 2, then those two data bytes.
    all.extra = { 'A', 'B', 2, 0, 9, 9 };
    all.name = "music.wav";
    all.comment = "made for a test";
    // FHCRC adds a two-byte header checksum after the other optional fields.
    all.headerCrc = true;
    CGzipLayout text;
    text.moreFlags = 0x01;   // FTEXT means nothing to us
    const Case cases[] = {
        { "no optional fields", CGzipLayout() },
        { "FNAME", name },
        { "FEXTRA, FNAME, FCOMMENT and FHCRC", all },
        { "FTEXT", text },
    };
    for( const Case& c : cases )
    {
        const Bytes member = GzipMember( payload, c.layout );
        const auto unpacked = MqUtilArchive::decompressGzip( &member );
        ASSERT_NE( unpacked, nullptr ) << c.why;
        EXPECT_EQ( *unpacked, payload ) << c.why;
    }
    // An empty payload must unpack to an empty vector; nullptr is kept for failures.
    const Bytes empty = GzipMember( Bytes() );
    const auto unpacked = MqUtilArchive::decompressGzip( &empty );
    ASSERT_NE( unpacked, nullptr );
    EXPECT_TRUE( unpacked->empty() );
}

TEST( MqUtilArchive, RefusesBrokenDataWithALogLineAndGoesOn )
{
    const Bytes payload = Payload();
    const Bytes good = GzipMember( payload );
    struct Case { const char* why; Bytes data; };

    CGzipLayout reserved;
    reserved.moreFlags = 0x20;
    CGzipLayout smallIsize;
    smallIsize.isizeField = int64_t( payload.size() ) - 1;   // the stream holds more than declared
    CGzipLayout largeIsize;
    largeIsize.isizeField = int64_t( payload.size() ) + 1;   // the stream ends early
    CGzipLayout forgedIsize;
    forgedIsize.isizeField = 0xFFFFFFF0;                      // would ask for 4 GiB
    CGzipLayout longExtra;
    longExtra.extra = Bytes( 3, 'x' );
    // 20 bytes of deflate cannot unpack to 1 MiB, so the first allocation is never that large.
    Bytes impossibleIsize = { 0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3 };
    // Fixed header: magic 1f 8b, method 8 (deflate), no flags, zero time and extra flags, OS 3;
    // then 20 zero bytes of body.
    impossibleIsize.insert( impossibleIsize.end(), 20, 0 );
    // Trailer: a CRC32 of 0, then ISIZE bytes 00 00 10 00, little-endian 0x00100000 = 1048576,
    // that is 1 MiB.
    impossibleIsize.insert( impossibleIsize.end(), { 0, 0, 0, 0, 0, 0, 0x10, 0 } );

    Bytes corrupt = good;
    corrupt[ 10 ] = 0xFF;   // first deflate byte: block type 3 does not exist
    // Keeps the first 40 bytes, the header plus part of the deflate stream, and puts the real
    // 8-byte trailer back on.
    Bytes truncated( good.begin(), good.begin() + 40 );
    truncated.insert( truncated.end(), good.end() - 8, good.end() );
    // XLEN sits right after the 10-byte fixed header; 65535 claims far more extra bytes than the
    // member holds.
    Bytes extraPastEnd = GzipMember( payload, longExtra );
    extraPastEnd[ 10 ] = 0xFF;   // XLEN of 65535
    extraPastEnd[ 11 ] = 0xFF;
    // Flag 0x08 is FNAME; the name runs to the end of the input without its zero terminator.
    Bytes unterminatedName = { 0x1f, 0x8b, 8, 0x08, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i' };
    Bytes notGzip = good;
    // 0x8c in place of the second magic byte 0x8b.
    notGzip[ 1 ] = 0x8c;
    Bytes notDeflate = good;
    // CM 7 in place of 8, which is deflate.
    notDeflate[ 2 ] = 7;

    // 9 bytes is one short of the 10-byte fixed header; 17 bytes is one short of that header plus
    // the 8-byte trailer.
    const Case cases[] = {
        { "9 bytes", Bytes( good.begin(), good.begin() + 9 ) },
        { "a header without trailer", Bytes( good.begin(), good.begin() + 17 ) },
        { "reserved flag 0x20", GzipMember( payload, reserved ) },
        { "wrong ID2", notGzip },
        { "method other than deflate", notDeflate },
        { "corrupt deflate stream", corrupt },
        { "deflate stream cut short", truncated },
        { "ISIZE smaller than the data", GzipMember( payload, smallIsize ) },
        { "ISIZE larger than the data", GzipMember( payload, largeIsize ) },
        { "forged ISIZE of 4 GiB", GzipMember( payload, forgedIsize ) },
        { "ISIZE of 1 MiB from 20 packed bytes", impossibleIsize },
        { "FEXTRA running past the end", extraPastEnd },
        { "FNAME without its zero", unterminatedName },
    };
    for( const Case& c : cases )
    {
        testsupport::CLogCapture log;
        EXPECT_EQ( MqUtilArchive::decompressGzip( &c.data ), nullptr ) << c.why;
        EXPECT_TRUE( log.Contains( "[ERROR] Gzip-packed data refused" ) ) << c.why;
    }
    // A null input is refused as well; only its nullptr result is checked.
    EXPECT_EQ( MqUtilArchive::decompressGzip( nullptr ), nullptr );
}

TEST( MqUtilArchive, UnpacksFilesByPath )
{
    // Our own music loop, packed by a common gzip writer (with FNAME).
    const std::string path = platform::BundleFolder() + "/data/sfx/loop.wav.gz";
    const auto unpacked = MqUtilArchive::decompressGzipFromPath( path.c_str() );
    ASSERT_NE( unpacked, nullptr );
    // The unpacked bytes must parse as WAV, so the chain from packed file to samples is checked
    // end to end.
    EXPECT_FALSE( MqWavData::initWithData( unpacked.get() )->isError() );

    testsupport::CLogCapture log;
    EXPECT_EQ( MqUtilArchive::decompressGzipFromPath( "/nonexistent/loop.wav.gz" ), nullptr );
    // The failure's log line names the path that could not be read.
    EXPECT_TRUE( log.Contains( "/nonexistent/loop.wav.gz" ) );
}

} // namespace
