#include "platform/jpeg_structure.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

struct CComponent
{
    int id = 0;
    uint64_t h = 1; // sampling factors, 1 to 4
    uint64_t v = 1;
};

// The frame header as libjpeg takes it.
struct CFrame
{
    bool progressive = false;
    uint64_t widthPx = 0;
    uint64_t heightPx = 0;
    uint64_t hMax = 1;
    uint64_t vMax = 1;
    std::vector<CComponent> components;
};

uint64_t CeilDiv( uint64_t a, uint64_t b )
{
    return ( a + b - 1 ) / b;
}

// The blocks of a component that a scan of it alone decodes.
uint64_t ComponentBlocks( const CFrame& frame, const CComponent& c )
{
    return CeilDiv( CeilDiv( frame.widthPx * c.h, frame.hMax ), 8 )
           * CeilDiv( CeilDiv( frame.heightPx * c.v, frame.vMax ), 8 );
}

} // namespace

CJpegStructure ReadJpegStructure( const std::vector<uint8_t>& bytes )
{
    CJpegStructure jpeg;
    const size_t end = bytes.size();
    // Bytes past the end of the data read as zeros: a segment cut short claims no more.
    const auto byteAt = [&]( size_t i ) -> uint64_t { return i < end ? bytes[ i ] : 0; };
    bool frameSeen = false;
    CFrame frame;
    size_t at = 2; // past the start-of-image marker
    while( at + 1 < end )
    {
        // Scan data (and anything between segments) is passed over up to the next marker.
        const uint8_t marker = bytes[ at + 1 ];
        if( bytes[ at ] != 0xFF || marker == 0xFF )
        {
            ++at;
            continue;
        }
        // A stuffed zero, a restart marker, a standalone marker or a new start of image.
        if( marker == 0x00 || marker == 0x01 || ( marker >= 0xD0 && marker <= 0xD8 ) )
        {
            at += 2;
            continue;
        }
        if( marker == 0xD9 || at + 4 > end )
            break;
        const size_t length = static_cast<size_t>( bytes[ at + 2 ] ) << 8 | bytes[ at + 3 ];
        const size_t body = at + 4;
        if( marker == 0xC4 )
        {
            // Tables of one class/destination byte, 16 code counts and the codes themselves.
            // A table cut short counts only the counts that are there.
            const size_t segmentEnd = std::min( at + 2 + length, end );
            for( size_t table = body; table < segmentEnd; )
            {
                size_t codes = 0;
                for( size_t i = table + 1; i < std::min( table + 17, end ); ++i )
                    codes += bytes[ i ];
                if( codes > 256 )
                    jpeg.huffmanTablesFit = false;
                table += 17 + codes;
            }
        }
        else if( ( marker == 0xC0 || marker == 0xC1 || marker == 0xC2 ) && !frameSeen )
        {
            // Precision, height, width, component count, then id, sampling factors and table
            // of each component. The game's colours are made of one, three or four components,
            // each sampled 1 to 4 times a way; libjpeg decodes nothing of any other frame.
            frameSeen = true;
            frame.progressive = marker == 0xC2;
            frame.heightPx = byteAt( body + 1 ) << 8 | byteAt( body + 2 );
            frame.widthPx = byteAt( body + 3 ) << 8 | byteAt( body + 4 );
            const uint64_t count = byteAt( body + 5 );
            bool usable = count == 1 || count == 3 || count == 4;
            for( uint64_t i = 0; i < count && usable; ++i )
            {
                CComponent c;
                c.id = static_cast<int>( byteAt( body + 6 + 3 * i ) );
                c.h = byteAt( body + 7 + 3 * i ) >> 4;
                c.v = byteAt( body + 7 + 3 * i ) & 15;
                usable = c.h >= 1 && c.h <= 4 && c.v >= 1 && c.v <= 4;
                frame.hMax = std::max( frame.hMax, c.h );
                frame.vMax = std::max( frame.vMax, c.v );
                frame.components.push_back( c );
            }
            if( !usable )
                frame.components.clear();
            // The coefficients of a progressive picture are kept for all its scans, then
            // dequantised and transformed once at the end.
            if( frame.progressive )
                for( const CComponent& c : frame.components )
                    jpeg.work += ComponentBlocks( frame, c ) * 64;
        }
        else if( marker == 0xDA && frameSeen )
        {
            // Component count, then id and tables of each, first and last coefficient.
            ++jpeg.scans;
            const uint64_t count = byteAt( body );
            const uint64_t first = byteAt( body + 1 + 2 * count );
            const uint64_t last = byteAt( body + 2 + 2 * count );
            const uint64_t coefficients = !frame.progressive ? 64 : last >= first ? last - first + 1 : 0;
            uint64_t blocks = 0;
            for( uint64_t i = 0; i < count; ++i )
                for( const CComponent& c : frame.components )
                    if( c.id == static_cast<int>( byteAt( body + 1 + 2 * i ) ) )
                    {
                        // Alone, a component is decoded block by block; together with others,
                        // whole units of hMax x vMax blocks' worth are.
                        blocks += count == 1 ? ComponentBlocks( frame, c )
                                             : CeilDiv( frame.widthPx, 8 * frame.hMax )
                                                   * CeilDiv( frame.heightPx, 8 * frame.vMax ) * c.h * c.v;
                        break;
                    }
            jpeg.work += blocks * ( coefficients + jpeg_block_work );
        }
        at += 2 + std::max<size_t>( length, 2 );
    }
    return jpeg;
}

} // namespace platform
