/*
 * Builds the text that names a log line's subject, quoting the file only when Text is called.
 */
#include "ceng/utils/logger/logsubject.h"

#include "ceng/utils/string/string_utils.h"

namespace ceng {

CLogSubject CLogSubject::Then( const std::string& after ) const
{
    CLogSubject part = *this;
    // The copy is extended, so the original subject keeps its text.
    part.myAfter += after;
    return part;
}

std::string CLogSubject::Text() const
{
    if( !myNamesFile )
        return myLabel + myAfter;
    return ( myLabel.empty() ? QuotedFileName( myFile ) : myLabel + " " + QuotedFileName( myFile ) ) + myAfter;
}

} // namespace ceng
