#include "quillo_full/utils/scripting_utils.h"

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
        // The closing marker is looked for after its opening one: a stray "[/UID]" before it
        // must not make the text repeat itself.
        const size_t inside = open + uid_open.size();
        const size_t close = result.find( uid_close, inside );
        if( close == std::string::npos )
            break;
        result = result.substr( 0, inside ) + uid + result.substr( close );
        start = inside + uid.size() + uid_close.size();
    }
    return result;
}

} // namespace quillo
