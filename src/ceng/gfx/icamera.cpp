#include "ceng/gfx/icamera.h"

namespace ceng {

ICamera* ICamera::CreateNull()
{
    static CCameraNull null;
    return &null;
}

CPoint<int> ICamera::ConvertMousePosition( const CPoint<int>& point )
{
    // The pixel's square is centred on the point; its transformed centre is the answer.
    const CRect<float> pixel( static_cast<float>( point.x ) - 0.5f, static_cast<float>( point.y ) - 0.5f, 1.0f, 1.0f );
    const CTransformedRect moved = Transform( pixel, 0.0f );
    return CPoint<int>( static_cast<int>( moved.rect.x + 0.5f * moved.rect.w + 0.5f ),
                        static_cast<int>( moved.rect.y + 0.5f * moved.rect.h + 0.5f ) );
}

CTransformedRect CCameraNull::Transform( const CRect<float>& rect, float angle )
{
    return CTransformedRect( rect, angle );
}

} // namespace ceng
