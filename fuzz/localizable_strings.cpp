// The bundle's strings table ("key" = "text"; lines with comments) parsed, and the keys the
// shell asks for looked up.
#include <map>
#include <string>

#include "fuzz_support.h"
#include "platform/strings_file.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    const std::map<std::string, std::string> entries = platform::ParseStringsText( fuzz::Text( data, size ), "fuzz" );
    for( const char* key : { "WEBTO-MESSAGE", "WEBTO-YES", "Now Loading", "" } )
        entries.find( key );
}
