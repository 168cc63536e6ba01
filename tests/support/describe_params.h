#ifndef QUILLO_TESTS_SUPPORT_DESCRIBE_PARAMS_H
#define QUILLO_TESTS_SUPPORT_DESCRIBE_PARAMS_H

#include <string>

#include "ceng/utils/console/parameterlist.h"

namespace testsupport {

/// A parameter list as one short text: "(N1|Sa b)" for the number 1 and the string "a b",
/// "()" for an empty list, "null" for none.
inline std::string DescribeParams( const ceng::CParameterList* params )
{
    if( params == nullptr )
        return "null";
    std::string text = "(";
    for( size_t i = 0; i < params->size(); ++i )
    {
        const int at = static_cast<int>( i );
        text += i ? "|" : "";
        text += params->IsOfType( at, ceng::CV_NUMBER ) ? "N" : "S";
        text += params->GetStr( at );
    }
    return text + ")";
}

} // namespace testsupport

#endif
