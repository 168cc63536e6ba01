#ifndef CENG_COMMANDS_COMMANDARGS_H
#define CENG_COMMANDS_COMMANDARGS_H

#include <climits>
#include <cmath>

#include "ceng/utils/console/parameterlist.h"

namespace ceng {

// How the engine's commands read their arguments.

/// True when the list exists, has an element i and that element is of the kind: a call
/// "name()" gives an empty list, which holds no first argument.
inline bool ArgIs( const CParameterList* params, int i, CV_TYPE type )
{
    return params != nullptr && i >= 0 && static_cast<size_t>( i ) < params->size() && params->IsOfType( i, type );
}

/// number truncated toward zero to an int; out-of-range numbers are clamped, NaN gives 0.
inline int TruncateToInt( double number )
{
    if( std::isnan( number ) )
        return 0;
    if( number >= static_cast<double>( INT_MAX ) )
        return INT_MAX;
    if( number <= static_cast<double>( INT_MIN ) )
        return INT_MIN;
    return static_cast<int>( number );
}

} // namespace ceng

#endif
