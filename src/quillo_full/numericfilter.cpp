/*
 * Holds two easing curves, each with a kind number, and a lookup that hands out one shared
 * instance per kind. Clamping is done after the curve by Limited.
 */
#include "quillo_full/numericfilter.h"

#include <cmath>

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/math/math_utils.h"

namespace quillo {

namespace {

// The single-precision pi the curve was tuned with, widened for the double arithmetic.
const double filter_pi = static_cast<double>( 3.1415925f );

float Limited( float value, bool clamp )
{
    return clamp ? ceng::math::Clamp( value, 0.0f, 1.0f ) : value;
}

} // namespace

float CFilterSinSmooth::Filter( float t, bool clamp )
{
    // Worked in double and narrowed once. For example, t = 0.25 gives sin(-pi/4)/2 + 1/2 ≈ 0.146.
    const double eased = std::sin( ( static_cast<double>( t ) - 0.5 ) * filter_pi ) * 0.5 + 0.5;
    return Limited( static_cast<float>( eased ), clamp );
}

int CFilterSinSmooth::GetType() const
{
    return 1;
}

float CFilterUpNDown::Filter( float t, bool clamp )
{
    // s runs from -1 to 1 as t goes from 0 to 1, so t = 0.25 gives s = -0.5 and a result of 0.75.
    // For t = 1.5 the result is -3, which clamp turns into 0.
    const float s = 2.0f * t - 1.0f;
    return Limited( 1.0f - s * s, clamp );
}

int CFilterUpNDown::GetType() const
{
    return 2;
}

INumericFilter* GetNumericFilter( int type )
{
    switch( type )
    {
    case 1:
        return ceng::CSingletonPtr<CFilterSinSmooth>::GetSingletonPtr();
    case 2:
        return ceng::CSingletonPtr<CFilterUpNDown>::GetSingletonPtr();
    default:
        return nullptr;
    }
}

} // namespace quillo
