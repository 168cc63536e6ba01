#ifndef QUILLO_BENCH_PEAK_MEMORY_H
#define QUILLO_BENCH_PEAK_MEMORY_H

#include <malloc.h>

#include <fstream>
#include <functional>
#include <string>

namespace benchsupport {

/// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); 0 when it is missing.
inline long StatusKib( const std::string& field )
{
    std::ifstream status( "/proc/self/status" );
    std::string line;
    while( std::getline( status, line ) )
        if( line.compare( 0, field.size(), field ) == 0 )
            return std::stol( line.substr( field.size() ) );
    return 0;
}

/// The peak resident memory of the process while work runs, in MiB: whole, and above what the
/// process held just before. Freed heap is given back first, so that memory kept from earlier
/// work is not counted. Both are -1 when the kernel does not let the high-water mark be reset.
struct CPeakMemory
{
    double wholeMib = -1.0;
    double growthMib = -1.0;
};

inline CPeakMemory MeasurePeakMemory( const std::function<void()>& work )
{
    malloc_trim( 0 );
    const long before = StatusKib( "VmRSS:" );
    std::ofstream reset( "/proc/self/clear_refs" );
    reset << "5";
    reset.close();
    if( !reset || StatusKib( "VmHWM:" ) > StatusKib( "VmRSS:" ) + 1024 )
        return CPeakMemory();
    work();
    const long peak = StatusKib( "VmHWM:" );
    return CPeakMemory{ static_cast<double>( peak ) / 1024.0, static_cast<double>( peak - before ) / 1024.0 };
}

/// The peak resident memory work adds (MeasurePeakMemory's growthMib).
inline double PeakGrowthMib( const std::function<void()>& work )
{
    return MeasurePeakMemory( work ).growthMib;
}

} // namespace benchsupport

#endif
