#include "quillo_full/world/scripting_utils.h"

#include "quillo_full/options/cglobaloptions.h"

namespace quillo {

namespace {

const std::string uid_open = "[UID]";
const std::string uid_close = "[/UID]";

} // namespace

std::string ConvertUniqueId( const std::string& text, const std::string& uid )
{
    std::string result = text;
    size_t start = 0;
    for( ;; )
    {
        const size_t open = result.find( uid_open, start );
        if( open == std::string::npos )
            break;
        // A closing marker before its opening one would repeat the text between them; the
        // pair is the opening marker and the first closing marker after it.
        const size_t inside = open + uid_open.size();
        const size_t close = result.find( uid_close, inside );
        if( close == std::string::npos )
            break;
        result = result.substr( 0, inside ) + uid + result.substr( close );
        start = inside + uid.size() + uid_close.size();
    }
    return result;
}

ceng::CAnyContainer GetScriptVarValue( const std::string& name )
{
    if( name == "rocketImpactThreshold" )
        return ceng::CAnyContainer( CGlobalOptions::GetSingletonPtr()->gameplay->rocketImpactThreshold );
    return ceng::CAnyContainer( 0 );
}

} // namespace quillo
