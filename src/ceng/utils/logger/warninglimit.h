#ifndef CENG_UTILS_LOGGER_WARNINGLIMIT_H
#define CENG_UTILS_LOGGER_WARNINGLIMIT_H

#include <string>

#include "ceng/utils/logger/logsubject.h"

namespace ceng {

/// Bounds the warnings of one kind that reading one file prints: a hostile file with a
/// million bad lines must not flood the log. Make one per file (and kind) being read; the
/// first warnings are written as "[WARNING] owner: what.", the rest only counted, and the
/// destructor writes one line saying how many were left out. Engine thread only.
class CWarningLimit
{
public:
    /// owner names the file in every line ("Events file \"x.txt\""); maxShown warnings are
    /// written in full (at least 1).
    explicit CWarningLimit( const CLogSubject& owner, int maxShown = 10 );
    /// Writes "[WARNING] owner: N more warnings were not shown." when any were held back.
    ~CWarningLimit();
    CWarningLimit( const CWarningLimit& ) = delete;
    CWarningLimit& operator=( const CWarningLimit& ) = delete;

    /// Writes the warning, or only counts it once maxShown have been written.
    void Warn( const std::string& what );
    /// Warnings given so far, written or not.
    int GetCount() const { return myCount; }

private:
    CLogSubject myOwner;
    int myMaxShown;
    int myCount = 0;
};

} // namespace ceng

#endif
