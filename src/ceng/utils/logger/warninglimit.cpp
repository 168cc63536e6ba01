/*
 * Writes a file's warnings up to a limit, counts the rest, and reports how many were left out on
 * destruction.
 */
#include "ceng/utils/logger/warninglimit.h"

#include "ceng/utils/logger/logger.h"

namespace ceng {

CWarningLimit::CWarningLimit( const CLogSubject& owner, int maxShown ) : myOwner( owner ), myMaxShown( maxShown < 1 ? 1 : maxShown )
{
}

CWarningLimit::~CWarningLimit()
{
    if( myCount > myMaxShown )
        CLog::GetSingletonPtr()->Write( "%s %s: %d more warnings like these were not shown.\n", warning_prefix,
                                        myOwner.Text().c_str(), myCount - myMaxShown );
}

void CWarningLimit::Warn( const std::string& what )
{
    // Counted before the test: with maxShown 10, the eleventh call only counts, and the destructor
    // later reports 1.
    if( ++myCount <= myMaxShown )
        CLog::GetSingletonPtr()->Write( "%s %s: %s.\n", warning_prefix, myOwner.Text().c_str(), what.c_str() );
}

} // namespace ceng
