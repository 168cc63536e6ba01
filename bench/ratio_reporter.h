#ifndef QUILLO_BENCH_RATIO_REPORTER_H
#define QUILLO_BENCH_RATIO_REPORTER_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

/// The console table, followed by a comparison of two benchmark families run side by side:
/// for every case "<left>/<case>" whose "<right>/<case>" also ran, both times per iteration
/// in microseconds and left divided by right. With --benchmark_repetitions the medians are
/// compared, else the single runs.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    CRatioReporter( std::string left, std::string right ) : myLeft( std::move( left ) ), myRight( std::move( right ) ) {}

    void ReportRuns( const std::vector<Run>& runs ) override
    {
        ConsoleReporter::ReportRuns( runs );
        for( const Run& run : runs )
        {
            if( run.error_occurred || ( run.run_type == Run::RT_Aggregate && run.aggregate_name != "median" ) )
                continue;
            const std::string name = run.run_name.str();
            const size_t slash = name.find( '/' );
            if( slash == std::string::npos )
                continue;
            const double toUs = 1e6 / benchmark::GetTimeUnitMultiplier( run.time_unit );
            Times& times = myTimes[ name.substr( slash + 1 ) ][ name.substr( 0, slash ) ];
            if( times.median && run.run_type != Run::RT_Aggregate )
                continue;
            times = Times{ run.GetAdjustedCPUTime() * toUs, run.GetAdjustedRealTime() * toUs,
                           run.run_type == Run::RT_Aggregate };
            if( std::find( myOrder.begin(), myOrder.end(), name.substr( slash + 1 ) ) == myOrder.end() )
                myOrder.push_back( name.substr( slash + 1 ) );
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf( "\n%s / %s (microseconds per iteration)\n", myLeft.c_str(), myRight.c_str() );
        std::printf( "%-28s %10s %10s %7s %10s %10s %7s\n", "case", ( myLeft + " cpu" ).c_str(),
                     ( myRight + " cpu" ).c_str(), "ratio", ( myLeft + " real" ).c_str(),
                     ( myRight + " real" ).c_str(), "ratio" );
        for( const std::string& key : myOrder )
        {
            const std::map<std::string, Times>& families = myTimes[ key ];
            const auto left = families.find( myLeft );
            const auto right = families.find( myRight );
            if( left == families.end() || right == families.end() )
                continue;
            const Times& l = left->second;
            const Times& r = right->second;
            std::printf( "%-28s %10.1f %10.1f %7.2f %10.1f %10.1f %7.2f\n", key.c_str(), l.cpuUs, r.cpuUs,
                         l.cpuUs / r.cpuUs, l.realUs, r.realUs, l.realUs / r.realUs );
        }
        std::fflush( stdout );
    }

private:
    struct Times
    {
        double cpuUs = 0.0;
        double realUs = 0.0;
        bool median = false;
    };

    std::string myLeft;
    std::string myRight;
    // Case, then family, then its times; cases in the order they first ran.
    std::map<std::string, std::map<std::string, Times>> myTimes;
    std::vector<std::string> myOrder;
};

/// Runs the benchmarks the command line selects, comparing family left with family right.
inline int RunComparing( int argc, char** argv, const char* left, const char* right )
{
    benchmark::Initialize( &argc, argv );
    if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
        return 1;
    CRatioReporter reporter( left, right );
    benchmark::RunSpecifiedBenchmarks( &reporter );
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport

#endif
