#ifndef CENG_UTILS_PROFILER_PROFILEHANDLER_H
#define CENG_UTILS_PROFILER_PROFILEHANDLER_H

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "ceng/utils/timer/timer.h"

namespace ceng {

/// The records a profiling handler keeps per profiled place.
class CProfileHandler
{
public:
    /// Where a profiled place is: function, file and line; empty and 0 when made.
    class CFunctionId
    {
    public:
        CFunctionId();
        CFunctionId( const std::string& function, const std::string& file, int line );

        std::string myFunction;
        std::string myFile;
        int myLine;
    };

    /// The measurements of one place. All times in ms. Copies take the measurements and
    /// the timer's reading; every record's timer runs on the global clock.
    class CProfileData
    {
    public:
        /// A timer on the global clock whose copies take its reading but not itself as
        /// their source, so a copied record never depends on the record it came from.
        class CRecordTimer : public CTimer
        {
        public:
            CRecordTimer() = default;
            CRecordTimer( const CRecordTimer& other );
            CRecordTimer& operator=( const CRecordTimer& other ) = default;
        };

        CProfileData();

        CFunctionId myId;

        std::uint32_t myCalls;
        std::uint32_t myDepth;          // how deep the place is entered right now
        std::uint32_t myTotalTime;
        std::uint32_t myOwnTime;        // total time less the time in child places
        std::uint32_t myChildTime;
        std::uint32_t myLastTime;

        // Minima start at the largest value so that the first measurement replaces them.
        std::uint32_t myMinTime;
        std::uint32_t myMinOwnTime;
        std::uint32_t myMinChildTime;

        std::uint32_t myMaxTime;
        std::uint32_t myMaxOwnTime;
        std::uint32_t myMaxChildTime;
        std::uint32_t myMaxDepth;

        /// Runs on the global clock; a handler measures the place with it.
        CRecordTimer myTimer;

        std::uint32_t myStartTime;      // myTimer's reading when the place was entered last
        std::uint32_t myStopTime;       // ... and left last

        /// The records of places entered while this one was running (not owned).
        std::list<CProfileData*> myChildren;
    };

    /// A pool of 200 fresh records for a handler to hand out.
    static std::vector<CProfileData> myRecordPool;
};

} // namespace ceng

#endif
