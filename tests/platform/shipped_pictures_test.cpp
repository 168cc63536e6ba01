#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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

TEST( ShippedPictures, DecodeAsTheyDidBefore )
{
    // Every PNG the game ships decodes to the very bytes it did. Its JPEGs (the help pages)
    // differ by at most 2 in under one sample of a hundred: the two decoders round their
    // inverse transform and colour conversion differently, invisibly.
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
        size_t differing = 0;
        int most = 0;
        for( size_t i = 0; i < before.size(); ++i )
        {
            const int difference = std::abs( int( image.pixels[ i ] ) - int( before[ i ] ) );
            differing += difference != 0;
            most = std::max( most, difference );
        }
        EXPECT_LE( most, 2 ) << path;
        EXPECT_LT( differing * 100, before.size() ) << path;
    }
    EXPECT_GT( pngs, 0 );
    EXPECT_GT( jpegs, 0 );
}

} // namespace
