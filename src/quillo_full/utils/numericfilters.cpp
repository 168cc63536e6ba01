/*
 * Implements the two easing curves and the lookup from type number to one shared instance of each.
 * Both compute their curve and then pass it through Limit, which clamps to 0 .. 1 only when asked.
 */
#include "quillo_full/utils/numericfilters.h"

#include <cmath>

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/math/math_utils.h"

namespace quillo {

namespace {

// Pi as a float, widened: the curve is computed in double around this value.
const float pi_single = 3.1415925f;

float Limit( float value, bool clamp )
{
    return clamp ? ceng::math::Clamp( value, 0.0f, 1.0f ) : value;
}

} // namespace

float CFilterSinSmooth::Filter( float t, bool clamp )
{
    // At t = 0.25 the value is sin(-pi/4) / 2 + 1/2, about 0.146. Past 1 the sine turns back down
    // (t = 1.5 gives 0.5), and clamping does not stop that.
    const double value = std::sin( ( t - 0.5 ) * static_cast<double>( pi_single ) ) * 0.5 + 0.5;
    return Limit( static_cast<float>( value ), clamp );
}

float CFilterUpNDown::Filter( float t, bool clamp )
{
    const float x = 2.0f * t - 1.0f;
    // At t = 0.25, x is -0.5 and the result is 0.75. Outside 0 .. 1 the result goes negative (t =
    // 1.5 gives -3), and clamp raises it to 0.
    return Limit( 1.0f - x * x, clamp );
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
        // Callers must check for null when the type number comes from data.
        return nullptr;
    }
}

} // namespace quillo
