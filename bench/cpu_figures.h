#ifndef QUILLO_BENCH_CPU_FIGURES_H
#define QUILLO_BENCH_CPU_FIGURES_H

#include <ctime>

#include <algorithm>
#include <vector>

namespace benchsupport {

/// The CPU time of the clock (CLOCK_PROCESS_CPUTIME_ID, CLOCK_THREAD_CPUTIME_ID) in ms.
inline double CpuMs( clockid_t clock )
{
    timespec now{};
    clock_gettime( clock, &now );
    return static_cast<double>( now.tv_sec ) * 1e3 + static_cast<double>( now.tv_nsec ) * 1e-6;
}

/// The median of values (the upper one of an even count); 0 for none.
inline double Median( std::vector<double> values )
{
    if( values.empty() )
        return 0.0;
    std::nth_element( values.begin(), values.begin() + values.size() / 2, values.end() );
    return values[ values.size() / 2 ];
}

} // namespace benchsupport

#endif
