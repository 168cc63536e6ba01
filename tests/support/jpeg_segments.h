#ifndef QUILLO_TESTS_SUPPORT_JPEG_SEGMENTS_H
#define QUILLO_TESTS_SUPPORT_JPEG_SEGMENTS_H

#include <cstdint>
#include <vector>

namespace testsupport {

/// Appends a JPEG segment: marker, big-endian length and body.
inline void AppendJpegSegment( std::vector<uint8_t>& jpeg, uint8_t marker, const std::vector<uint8_t>& body )
{
    const size_t length = body.size() + 2;
    jpeg.insert( jpeg.end(), { 0xFF, marker, static_cast<uint8_t>( length >> 8 ), static_cast<uint8_t>( length ) } );
    jpeg.insert( jpeg.end(), body.begin(), body.end() );
}

/// The start of a JPEG of widthPx x heightPx pixels, sequential or progressive, with one
/// component (ids 1, 2, ...) per sampling byte given (0x11: once each way, 0x22: twice):
/// start-of-image, a quantisation table of ones, the frame header, and Huffman tables 0 in
/// which the one-bit code 0 means a DC difference of size 0 and an AC coefficient of size 1.
/// Scans without data then decode every coefficient from the zeros read past the data.
inline std::vector<uint8_t> JpegStart( int widthPx, int heightPx, bool progressive, const std::vector<uint8_t>& sampling )
{
    std::vector<uint8_t> jpeg = { 0xFF, 0xD8 };
    std::vector<uint8_t> quantisation( 65, 1 );
    quantisation[ 0 ] = 0; // 8-bit table 0
    AppendJpegSegment( jpeg, 0xDB, quantisation );
    std::vector<uint8_t> frame = { 8,
                                   static_cast<uint8_t>( heightPx >> 8 ),
                                   static_cast<uint8_t>( heightPx ),
                                   static_cast<uint8_t>( widthPx >> 8 ),
                                   static_cast<uint8_t>( widthPx ),
                                   static_cast<uint8_t>( sampling.size() ) };
    for( size_t i = 0; i < sampling.size(); ++i )
        frame.insert( frame.end(), { static_cast<uint8_t>( i + 1 ), sampling[ i ], 0 } );
    AppendJpegSegment( jpeg, progressive ? 0xC2 : 0xC0, frame );
    for( uint8_t table : { 0x00, 0x10 } )
    {
        std::vector<uint8_t> dht( 18, 0 );
        dht[ 0 ] = table;
        dht[ 1 ] = 1;                          // one code of one bit
        dht[ 17 ] = table == 0x00 ? 0x00 : 0x01; // its symbol
        AppendJpegSegment( jpeg, 0xC4, dht );
    }
    return jpeg;
}

/// Appends a scan without data of the components ids, coefficients first to last, with the
/// successive approximation byte approximation (high nibble: bits done before).
inline void AppendJpegScan( std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& ids, uint8_t first, uint8_t last,
                            uint8_t approximation )
{
    std::vector<uint8_t> scan = { static_cast<uint8_t>( ids.size() ) };
    for( uint8_t id : ids )
        scan.insert( scan.end(), { id, 0 } );
    scan.insert( scan.end(), { first, last, approximation } );
    AppendJpegSegment( jpeg, 0xDA, scan );
}

/// Appends the end-of-image marker.
inline void AppendJpegEnd( std::vector<uint8_t>& jpeg )
{
    jpeg.insert( jpeg.end(), { 0xFF, 0xD9 } );
}

} // namespace testsupport

#endif
