#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/jpeg_structure.h"
#include "support/jpeg_segments.h"

using testsupport::AppendJpegEnd;
using testsupport::AppendJpegScan;
using testsupport::JpegStart;

namespace {

TEST( JpegStructure, ScansAreWeighedByTheBlocksAndCoefficientsTheyDecode )
{
    // 100 x 60 pixels: 13 x 8 blocks at full sampling; with luma sampled 2 x 2, 7 x 4 units of
    // 16 x 16 pixels, and chroma of 50 x 30 samples (7 x 4 blocks). A block costs 4 in every
    // scan beyond its coefficients, and 64 in the final pass of a progressive picture.
    const std::vector<uint8_t> full = { 0x11, 0x11, 0x11 };
    const std::vector<uint8_t> halved = { 0x22, 0x11, 0x11 };
    const uint64_t finalPass = 3 * 104 * 64;
    const struct
    {
        const char* what;
        bool progressive;
        std::vector<uint8_t> sampling;
        std::vector<std::vector<uint8_t> > scans; // component ids, first, last coefficient
        uint64_t work;
    } cases[] = {
        { "one sequential scan of three components", false, full, { { 1, 2, 3, 0, 63 } }, 3 * 104 * 68 },
        { "sequential scans ignore the coefficient range", false, full, { { 1, 0, 0 } }, 104 * 68 },
        { "interleaved units of a halved frame", false, halved, { { 1, 2, 3, 0, 63 } }, 7 * 4 * 6 * 68 },
        { "a component alone in a halved frame", false, halved, { { 2, 0, 63 }, { 1, 0, 63 } },
          ( 7 * 4 + 13 * 8 ) * 68 },
        { "progressive DC and one band", true, full, { { 1, 2, 3, 0, 0 }, { 1, 1, 5 } },
          finalPass + 3 * 104 * 5 + 104 * 9 },
        { "a band running backwards decodes no coefficient", true, full, { { 1, 9, 5 } }, finalPass + 104 * 4 },
        { "a scan of an unknown component", true, full, { { 7, 0, 0 } }, finalPass },
        { "the final pass over a halved progressive frame", true, halved, {}, ( 13 * 8 + 2 * 7 * 4 ) * 64 },
        { "one component", false, { 0x11 }, { { 1, 0, 63 }, { 1, 0, 63 } }, 2 * 104 * 68 },
        { "a frame of two components is refused", false, { 0x11, 0x11 }, { { 1, 0, 63 } }, 0 },
        { "a sampling factor of 5 is refused", true, { 0x51, 0x11, 0x11 }, { { 1, 0, 63 } }, 0 },
    };
    for( const auto& c : cases )
    {
        std::vector<uint8_t> jpeg = JpegStart( 100, 60, c.progressive, c.sampling );
        for( const std::vector<uint8_t>& scan : c.scans )
        {
            const std::vector<uint8_t> ids( scan.begin(), scan.end() - 2 );
            AppendJpegScan( jpeg, ids, scan[ scan.size() - 2 ], scan.back(), 0 );
        }
        AppendJpegEnd( jpeg );
        const platform::CJpegStructure structure = platform::ReadJpegStructure( jpeg );
        EXPECT_EQ( structure.work, c.work ) << c.what;
        EXPECT_EQ( structure.scans, static_cast<int>( c.scans.size() ) ) << c.what;
        EXPECT_TRUE( structure.huffmanTablesFit ) << c.what;
    }
}

TEST( JpegStructure, OnlyScansAfterTheFrameAndBeforeTheEndCount )
{
    // The decoder refuses a scan before the frame header and reads nothing after the end.
    std::vector<uint8_t> jpeg = { 0xFF, 0xD8 };
    AppendJpegScan( jpeg, { 1 }, 0, 63, 0 );
    const std::vector<uint8_t> start = JpegStart( 8, 8, false, { 0x11 } );
    jpeg.insert( jpeg.end(), start.begin() + 2, start.end() );
    AppendJpegScan( jpeg, { 1 }, 0, 63, 0 );
    // Scan data holding a stuffed 0xFF and fill bytes before the next marker.
    jpeg.insert( jpeg.end(), { 0x12, 0xFF, 0x00, 0x34, 0xFF, 0xFF } );
    AppendJpegScan( jpeg, { 1 }, 0, 63, 0 );
    AppendJpegEnd( jpeg );
    AppendJpegScan( jpeg, { 1 }, 0, 63, 0 );
    const platform::CJpegStructure structure = platform::ReadJpegStructure( jpeg );
    EXPECT_EQ( structure.scans, 2 );
    EXPECT_EQ( structure.work, 2u * 68 );
}

} // namespace
