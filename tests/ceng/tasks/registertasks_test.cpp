#include <gtest/gtest.h>

#include "ceng/tasks/registertasks.h"

namespace {

int first_runs = 0;
int second_runs = 0;

void First() { ++first_runs; }
void Second() { ++second_runs; }

// Sets are added during static initialisation, as the code defining the task types does it.
const bool added_at_start = ceng::AddTaskSet( "probe_set", &First );

TEST( RegisterTasks, RunsTheRegistrarOfTheNamedSetOnly )
{
    ASSERT_TRUE( added_at_start );
    ceng::RegisterTasks( "probe_set" );
    ceng::RegisterTasks( "nosuch" );
    ceng::RegisterTasks( "PROBE_SET" ); // set names are exact
    EXPECT_EQ( first_runs, 1 );

    EXPECT_FALSE( ceng::AddTaskSet( "probe_set", &Second ) ); // the first registrar stays
    EXPECT_FALSE( ceng::AddTaskSet( "empty", nullptr ) );
    ceng::RegisterTasks( "probe_set" );
    ceng::RegisterTasks( "empty" );
    EXPECT_EQ( first_runs, 2 );
    EXPECT_EQ( second_runs, 0 );
}

} // namespace
