#include "ceng/gfx/ipixel.h"

namespace ceng {

IPixel* IPixel::CreateNull()
{
    // Lives until the process ends; callers never delete it.
    static CPixelNull null;
    return &null;
}

CColor<unsigned char> CPixelNull::GetPixel( int, int ) const
{
    return types::global_color_key;
}

CArray2D<CColor<unsigned char> > CPixelNull::GetPixelData()
{
    return CArray2D<CColor<unsigned char> >();
}

} // namespace ceng
