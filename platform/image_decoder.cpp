#include "platform/image_decoder.h"

#include <fstream>
#include <iterator>

#include <stb_image.h>

#include "ceng/utils/logger/logger.h"

namespace platform {

namespace {

/// stb's pixel memory, freed on destruction.
struct CStbPixels
{
    explicit CStbPixels( stbi_uc* data ) : myData( data ) {}
    ~CStbPixels() { stbi_image_free( myData ); }
    CStbPixels( const CStbPixels& ) = delete;
    CStbPixels& operator=( const CStbPixels& ) = delete;
    stbi_uc* myData;
};

bool ReadWholeFile( const std::string& path, std::vector<uint8_t>& bytes )
{
    std::ifstream file( path, std::ios::binary );
    if( !file )
        return false;
    bytes.assign( std::istreambuf_iterator<char>( file ), std::istreambuf_iterator<char>() );
    return !file.bad();
}

bool IsJpeg( const std::vector<uint8_t>& bytes )
{
    return bytes.size() >= 3 && bytes[ 0 ] == 0xFF && bytes[ 1 ] == 0xD8 && bytes[ 2 ] == 0xFF;
}

// The platform's decoder hands out colour premultiplied by alpha, rounded to nearest.
void Premultiply( std::vector<uint8_t>& rgba )
{
    for( size_t i = 0; i + 3 < rgba.size(); i += 4 )
    {
        const unsigned a = rgba[ i + 3 ];
        for( size_t c = 0; c < 3; ++c )
            rgba[ i + c ] = static_cast<uint8_t>( ( rgba[ i + c ] * a + 127 ) / 255 );
    }
}

} // namespace

bool DecodeImageFile( const std::string& path, CDecodedImage& image )
{
    std::vector<uint8_t> bytes;
    if( !ReadWholeFile( path, bytes ) || bytes.empty() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Cannot read the image file \"%s\"\n", path.c_str() );
        return false;
    }
    if( bytes.size() > static_cast<size_t>( INT32_MAX ) )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] The image file \"%s\" is too large\n", path.c_str() );
        return false;
    }
    const int channels = IsJpeg( bytes ) ? 3 : 4;
    int width = 0;
    int height = 0;
    int fileChannels = 0;
    CStbPixels decoded( stbi_load_from_memory( bytes.data(), static_cast<int>( bytes.size() ), &width, &height,
                                               &fileChannels, channels ) );
    if( decoded.myData == nullptr || width <= 0 || height <= 0 )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Cannot decode the image file \"%s\": %s\n", path.c_str(),
                                              stbi_failure_reason() ? stbi_failure_reason() : "unknown" );
        return false;
    }
    image.widthPx = width;
    image.heightPx = height;
    image.bitsPerPixel = channels * 8;
    image.bytesPerRow = width * channels;
    image.pixels.assign( decoded.myData, decoded.myData + static_cast<size_t>( image.bytesPerRow ) * height );
    if( channels == 4 )
        Premultiply( image.pixels );
    return true;
}

} // namespace platform
