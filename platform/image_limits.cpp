/*
 * Builds the texts that say why the image decoder refuses a picture, quoting the limits themselves
 * so each text names the bound that was checked.
 */
#include "platform/image_limits.h"

namespace platform {

std::string ImageSizeProblem( uint64_t widthPx, uint64_t heightPx )
{
    // For 4000 x 3000 this gives "it is 4000 x 3000 pixels, more than 2048 a side".
    return "it is " + std::to_string( widthPx ) + " x " + std::to_string( heightPx ) + " pixels, more than " +
           std::to_string( max_image_side_px ) + " a side";
}

std::string JpegWorkProblem( const std::string& scans, uint64_t work )
{
    const std::string side = std::to_string( max_image_side_px );
    return "its " + scans + " scans need " + std::to_string( work ) + " units of decoding work, more than the " +
           std::to_string( max_jpeg_work ) + " of " + std::to_string( max_jpeg_passes ) +
           " full passes over every block of a " + side + " x " + side + " picture of four components";
}

} // namespace platform
