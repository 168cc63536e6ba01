/*
 * Warns of a missing file in one line for each kind: inside an open load, the line names the first
 * path of that kind the load met, so later misses repeat the same line; outside a load, it names
 * the given path.
 */
#include "ceng/utils/xml/xmlmissingfilescope.h"

#include <map>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/xmlloadscope.h"

namespace ceng {

namespace {

// The first missing file of each kind an open load found.
class CFirstMissingFiles : public CXmlLoadKeeping
{
public:
    std::map<std::string, std::string> byKind;
};

} // namespace

void XmlTellMissingFile( const std::string& kind, const std::string& outcome, const std::string& path )
{
    CFirstMissingFiles* kept = XmlLoadKeepingOf<CFirstMissingFiles>();
    // emplace never replaces a kind's first path, so every later path of the kind still names the
    // first.
    const std::string& first = kept != nullptr ? kept->byKind.emplace( kind, path ).first->second : path;
    CLog::GetSingletonPtr()->Write( "%s %s not found (the first %s); %s.\n", warning_prefix, kind.c_str(),
                                    QuotedFileName( first ).c_str(), outcome.c_str() );
}

} // namespace ceng
