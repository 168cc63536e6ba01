// PNG and JPEG decoding, and the size readers of the texture loader on the same bytes.
#include <cstdint>

#include "Direct3D/d3d_texture_impl.h"
#include "fuzz_support.h"
#include "platform/image_decoder.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    platform::CDecodedImage image;
    if( platform::DecodeImageBytes( fuzz::Bytes( data, size ), "fuzz.png", image ) )
    {
        // The rows the decoder promises are all there.
        if( image.pixels.size() != static_cast<size_t>( image.bytesPerRow ) * static_cast<size_t>( image.heightPx ) )
            __builtin_trap();
    }
    const std::string path = fuzz::WriteScratch( "fuzz.png", data, size );
    uint32_t width = 0;
    uint32_t height = 0;
    d3dimpl::ReadPngSize( path, width, height );
    d3dimpl::ReadJpegSize( path, width, height );
}
