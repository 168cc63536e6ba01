#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image_decoder.h"
#include "platform/platform_files.h"

namespace {

// What stb_image, the decoder the game had before, made of a file: RGB for a JPEG, RGBA
// premultiplied (rounded to nearest) for a PNG.
std::vector<uint8_t> DecodedBefore( const std::string& path, bool jpeg )
{
    const int channels = jpeg ? 3 : 4;
    int width = 0, height = 0, fileChannels = 0;
    stbi_uc* decoded = stbi_load( path.c_str(), &width, &height, &fileChannels, channels );
    if( decoded == nullptr )
        return {};
    std::vector<uint8_t> pixels( decoded, decoded + static_cast<size_t>( width ) * height * channels );
    stbi_image_free( decoded );
    for( size_t i = 0; !jpeg && i < pixels.size(); i += 4 )
        for( size_t c = 0; c < 3; ++c )
            pixels[ i + c ] = static_cast<uint8_t>( ( pixels[ i + c ] * pixels[ i + 3 ] + 127u ) / 255u );
    return pixels;
}

// A JPEG's samples differ from what stb_image made of it by at most 2, in under percent of
// its samples: the two decoders round their inverse transform, upsampling and colour
// conversion otherwise (most often at the edges of the colour blocks).
void ExpectCloseToBefore( const std::vector<uint8_t>& pixels, const std::vector<uint8_t>& before, const std::string& path,
                          size_t percent )
{
    ASSERT_EQ( pixels.size(), before.size() ) << path;
    size_t differing = 0;
    int most = 0;
    for( size_t i = 0; i < before.size(); ++i )
    {
        const int difference = std::abs( int( pixels[ i ] ) - int( before[ i ] ) );
        differing += difference != 0;
        most = std::max( most, difference );
    }
    EXPECT_LE( most, 2 ) << path;
    EXPECT_LT( differing * 100, before.size() * percent ) << path;
}

TEST( ShippedPictures, DecodeAsTheyDidBefore )
{
    // Every PNG the game ships decodes to the very bytes it did, its JPEGs (the help pages)
    // invisibly close.
    int pngs = 0;
    int jpegs = 0;
    for( const auto& entry : std::filesystem::recursive_directory_iterator( platform::BundleFolder() ) )
    {
        const std::string path = entry.path().string();
        const std::string extension = entry.path().extension().string();
        if( extension != ".png" && extension != ".jpg" )
            continue;
        const bool jpeg = extension == ".jpg";
        ( jpeg ? jpegs : pngs ) += 1;
        platform::CDecodedImage image;
        ASSERT_TRUE( platform::DecodeImageFile( path, image ) ) << path;
        const std::vector<uint8_t> before = DecodedBefore( path, jpeg );
        ASSERT_EQ( image.pixels.size(), before.size() ) << path;
        if( !jpeg )
        {
            EXPECT_TRUE( image.pixels == before ) << path;
            continue;
        }
        ExpectCloseToBefore( image.pixels, before, path, 1 );
    }
    EXPECT_GT( pngs, 0 );
    EXPECT_GT( jpegs, 0 );
}

TEST( FuzzSeedPictures, EachColourModelAndScanKindDecodesAsTheReferenceDoes )
{
    // The image fuzz target starts from these: between them they reach every colour
    // conversion and kind of scan of both decoders, so each must stay a whole, valid picture
    // (or, for a finding kept as a seed, stay refused).
    struct CSeed
    {
        const char* file;
        int width;
        int height;
        // Every pixel's red, green and blue are equal.
        bool grey;
        // The file stb_image decodes to the reference (it takes a CMYK picture without an
        // Adobe marker for another colour model); null for a file refused.
        const char* reference;
    };
    const CSeed seeds[] = {
        { "bits.png", 9, 2, true, "bits.png" },           // 1 bit grey
        { "cgbi.png", 4, 4, false, nullptr },             // an iPhone PNG: no standard zlib stream
        { "deep.png", 2, 2, false, "deep.png" },          // 16 bits a sample
        { "grey.png", 5, 3, true, "grey.png" },
        { "greyalpha.png", 3, 2, true, "greyalpha.png" },
        { "palette.png", 4, 2, false, "palette.png" },
        { "rgb.png", 4, 3, false, "rgb.png" },
        { "t6_d16_i1_13x7.png", 13, 7, false, "t6_d16_i1_13x7.png" }, // interlaced, 16 bits
        { "window64k.png", 4, 4, false, nullptr },       // a zlib window past the picture's need
        { "colour.jpg", 8, 6, false, "colour.jpg" },
        { "grey.jpg", 5, 3, true, "grey.jpg" },            // three components
        { "gray_p1.jpg", 37, 29, true, "gray_p1.jpg" },    // one component, progressive
        { "progressive.jpg", 16, 16, true, nullptr },        // DC scans only, its data cut short
        { "ycc_p1.jpg", 37, 29, false, "ycc_p1.jpg" },     // progressive with AC scans
        { "cmyk_p0.jpg", 37, 29, false, "cmyk_p0.jpg" },   // CMYK, Adobe marker
        { "cmyk_p0_noadobe.jpg", 37, 29, false, "cmyk_p0.jpg" },
        { "ycck_p1.jpg", 37, 29, false, "ycck_p1.jpg" },   // YCCK, progressive
        { "jpeg_huffman_out_of_bounds.jpg", 0, 0, false, nullptr },
    };
    const std::filesystem::path folder = std::filesystem::path( platform::BundleFolder() ) / ".." / "fuzz" / "seeds" / "image_decoder";
    size_t files = 0;
    for( const auto& entry : std::filesystem::directory_iterator( folder ) )
    {
        ++files;
        const std::string name = entry.path().filename().string();
        const CSeed* seed = std::find_if( std::begin( seeds ), std::end( seeds ),
                                          [&name]( const CSeed& s ) { return name == s.file; } );
        EXPECT_NE( seed, std::end( seeds ) ) << name << " is not described here";
    }
    EXPECT_EQ( files, std::size( seeds ) );

    for( const CSeed& seed : seeds )
    {
        const std::string path = ( folder / seed.file ).string();
        const bool jpeg = path.size() > 4 && path.compare( path.size() - 4, 4, ".jpg" ) == 0;
        platform::CDecodedImage image;
        if( seed.reference == nullptr )
        {
            EXPECT_FALSE( platform::DecodeImageFile( path, image ) ) << seed.file;
            continue;
        }
        if( !platform::DecodeImageFile( path, image ) )
        {
            ADD_FAILURE() << seed.file << " is not decoded";
            continue;
        }
        EXPECT_EQ( image.widthPx, seed.width ) << seed.file;
        EXPECT_EQ( image.heightPx, seed.height ) << seed.file;
        EXPECT_EQ( image.bitsPerPixel, jpeg ? 24 : 32 ) << seed.file;
        const size_t step = jpeg ? 3 : 4;
        bool grey = true;
        for( size_t i = 0; i + 2 < image.pixels.size(); i += step )
            grey = grey && image.pixels[ i ] == image.pixels[ i + 1 ] && image.pixels[ i ] == image.pixels[ i + 2 ];
        EXPECT_EQ( grey, seed.grey ) << seed.file;
        const std::vector<uint8_t> before = DecodedBefore( ( folder / seed.reference ).string(), jpeg );
        if( jpeg )
            // Pictures of a few blocks are mostly block edges.
            ExpectCloseToBefore( image.pixels, before, seed.file, 20 );
        else
            EXPECT_TRUE( image.pixels == before ) << seed.file;
    }
}

} // namespace
