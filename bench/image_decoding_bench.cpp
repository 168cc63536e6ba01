// Pictures decoded by the game's decoder (libpng and libjpeg-turbo behind the checks of
// platform/image_decoder.cpp) next to the decoder it replaced: the same checks, then
// stb_image, the colour premultiplied the same way. Cases: the largest picture the game ships
// (by pixels), its largest JPEG, and a level's budget of pictures (the worst-levels
// benchmark's most_pictures case: random opaque pixels of the largest side of which more than
// one fits the budget, one picture past it). The files are read into memory first; a time is
// one decode of the case's pictures.
// Run build-bench/bench/quillo_image_decoding_bench.
#include <benchmark/benchmark.h>

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image_decoder.h"
#include "platform/jpeg_structure.h"
#include "platform/png_structure.h"
#include "platform/regular_file.h"
#include "ratio_reporter.h"
#include "support/temp_folder.h"
#include "worst_levels.h"

namespace {

enum Case
{
    largest_picture,
    largest_jpeg,
    level_budget
};

std::vector<std::vector<uint8_t> > theFiles[ 3 ];

std::vector<uint8_t> Read( const std::string& path )
{
    std::vector<uint8_t> bytes;
    std::string problem;
    if( !platform::ReadRegularFile( path, platform::max_image_file_bytes, bytes, problem ) )
    {
        std::fprintf( stderr, "Cannot read %s: %s\n", path.c_str(), problem.c_str() );
        std::exit( 1 );
    }
    return bytes;
}

// The decoder the game had: its checks, stb_image, and the colour premultiplied.
bool DecodeAsBefore( const std::vector<uint8_t>& bytes )
{
    const int length = static_cast<int>( bytes.size() );
    int width = 0;
    int height = 0;
    int channels = 0;
    const bool jpeg = bytes[ 0 ] == 0xFF;
    const platform::CJpegStructure jpegFile = jpeg ? platform::ReadJpegStructure( bytes ) : platform::CJpegStructure();
    const platform::CPngStructure pngFile = jpeg ? platform::CPngStructure() : platform::ReadPngStructure( bytes );
    if( !jpegFile.huffmanTablesFit || !pngFile.chunksFit
        || !stbi_info_from_memory( bytes.data(), length, &width, &height, &channels ) )
        return false;
    if( !jpeg
        && platform::UnpackPngData( pngFile, platform::PngUnpackedBytes( pngFile.header ) ) != platform::EPngUnpacking::within )
        return false;
    const int wanted = jpeg ? 3 : 4;
    stbi_uc* pixels = stbi_load_from_memory( bytes.data(), length, &width, &height, &channels, wanted );
    if( pixels == nullptr )
        return false;
    std::vector<uint8_t> image( pixels, pixels + static_cast<size_t>( width ) * height * wanted );
    stbi_image_free( pixels );
    for( size_t i = 0; !jpeg && i + 3 < image.size(); i += 4 )
        if( image[ i + 3 ] != 255 )
            for( size_t c = 0; c < 3; ++c )
                image[ i + c ] = static_cast<uint8_t>( ( image[ i + c ] * image[ i + 3 ] + 127u ) / 255u );
    benchmark::DoNotOptimize( image.data() );
    return true;
}

bool DecodeNow( const std::vector<uint8_t>& bytes )
{
    platform::CDecodedImage image;
    const bool decoded = platform::DecodeImageBytes( bytes, "bench", image );
    benchmark::DoNotOptimize( image.pixels.data() );
    return decoded;
}

template <bool ( *decode )( const std::vector<uint8_t>& )>
void Decode( benchmark::State& state )
{
    const std::vector<std::vector<uint8_t> >& files = theFiles[ state.range( 0 ) ];
    for( auto _ : state )
        for( const std::vector<uint8_t>& bytes : files )
            if( !decode( bytes ) )
                state.SkipWithError( "a picture was not decoded" );
}

void Register( const char* family, void ( *run )( benchmark::State& ) )
{
    const char* names[] = { "largest_picture", "largest_jpeg", "level_budget" };
    for( int c : { largest_picture, largest_jpeg, level_budget } )
        benchmark::RegisterBenchmark( ( std::string( family ) + "/" + names[ c ] ).c_str(), run )
            ->Arg( c )
            ->Unit( benchmark::kMillisecond );
}

} // namespace

int main( int argc, char** argv )
{
    const std::string bundle = QUILLO_BENCH_BUNDLE_DIR;
    theFiles[ largest_picture ].push_back( Read( bundle + "/data/gfx/ui/quillo_map_background.png" ) );
    theFiles[ largest_jpeg ].push_back( Read( bundle + "/data/gfx/ui/help1.jpg" ) );
    const testsupport::CTempFolder folder;
    for( int i = 0; i < benchsupport::worst_picture_count; ++i )
    {
        const std::string path = ( folder.Path() / ( std::to_string( i ) + ".png" ) ).string();
        if( !benchsupport::WriteNoisePicture( path, benchsupport::worst_picture_side_px ) )
            return 1;
        theFiles[ level_budget ].push_back( Read( path ) );
    }
    Register( "Game", Decode<DecodeNow> );
    Register( "Before", Decode<DecodeAsBefore> );
    return benchsupport::RunComparing( argc, argv, "Game", "Before" );
}
