#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ceng/kernel.h"
#include "ceng/taskfactory.h"
#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/tester/tester.h"
#include "support/log_capture.h"
#include "support/own_process.h"

// Nothing in this program refers to the "unittest" task's own file: these tests reach the
// task only through the task factory, so finding it shows that a registration made by a file
// of the core library survives linking.

using ceng::tester::CTester;
using Lines = std::vector<std::string>;

namespace {

const Lines theCoreSelfTests = {
    "CSingletonTest", "CStaticSingletonTest", "CFakeThreadTest", "CCalculatorTest", "CInfixToPostfixTest",
    "CPostfixTest", "CPostfixAndInfixToPostfix", "CPostfixSinCosinTest", "CColorTest", "CArray2DTest",
    "CMapHelperTest", "CMapHelperSortedTest", "CStaticArrayTester", "CWeightedVectorTest", "CAveragerTest",
    "CStatisticsHelperTest", "CVector2Test", "IsPointInsidePolygonTest", "CProfilerTest", "RandomTest", "CRectTest",
    "CRectFunctionsTest", "CRectSerializeTest", "CSSObjectTest", "CSSObjectSerializeTest", "CSmartPtrTest",
    "StringTest", "CXmlTest",
};

// Keeps a registration for the rest of the process: ending one would lose the registry.
void Keep( CTester* registration )
{
    static std::vector<CTester*>* registrations = new std::vector<CTester*>;
    registrations->push_back( registration );
}

class TesterTest : public ::testing::Test
{
protected:
    TesterTest() { unsetenv( "QUILLO_SELFTEST_VERDICTS" ); }

    // Starts a "unittest" task under the name through the task factory.
    void StartUnitTest( const std::string& name )
    {
        ASSERT_TRUE( ceng::CTaskFactory::GetSingletonPtr()->StartTask( "unittest", name, 100, nullptr ) );
    }

    // Empties the registry: the next registration makes a fresh one. The process's own
    // registry is gone for good then, so a test that calls this runs in a process of its own.
    static void ForgetRegisteredTests() { delete CTester::GetSingletonPtr(); }

    static void Register( ceng::tester::CDelegate test, const std::string& name, const std::string& file )
    {
        Keep( new CTester( test, name, file ) );
    }

    testsupport::CLogCapture log;
};

int Passes() { return 0; }
int FailsWithAReason()
{
    CTester::GetSingletonPtr()->SetError( "the reason" );
    return 1;
}
int FailsWithMinusOne() { return -1; }
int FailsInItsSecondScenario()
{
    return ceng::test::ScenarioVerdict( { "", "second scenario broke", "third scenario broke" } );
}
int RegistersAnother()
{
    static bool registered = false;
    if( !registered )
    {
        registered = true;
        Keep( new CTester( &Passes, "Late", "late.cpp" ) );
    }
    return 0;
}

TEST_F( TesterTest, UnitTestTaskTypeIsRegisteredFromTheCoreLibrary )
{
    ceng::CTask* task = ceng::CTaskFactory::GetSingletonPtr()->GetPlugFactory().GetObject( "unittest" );
    ASSERT_NE( task, nullptr );
    delete task;
}

TEST_F( TesterTest, RegistryHoldsTheCoreSelfTestsInOrder )
{
    // The media library registers self-tests of its own (the text sprite's); they come from
    // other files and are left out here.
    const CTester* tester = CTester::GetSingletonPtr();
    Lines names;
    for( unsigned int i = 0; i < tester->GetSize(); ++i )
        if( tester->GetFile( i ).rfind( "ceng/tester/scenarios/", 0 ) == 0 )
            names.push_back( tester->GetName( i ) );
    EXPECT_EQ( names, theCoreSelfTests );
}

TEST_F( TesterTest, EveryCoreSelfTestPasses )
{
    CTester* tester = CTester::GetSingletonPtr();
    for( unsigned int i = 0; i < tester->GetSize(); ++i )
        EXPECT_EQ( tester->ExecuteTest( i ), 0 ) << tester->GetName( i ) << ": " << tester->GetError();
}

TEST_F( TesterTest, VerdictsAreSilentByDefault )
{
    StartUnitTest( "unittest" );
    EXPECT_TRUE( log.lines.empty() );
}

TEST_F( TesterTest, VerdictSinkPrintsOneOkLinePerTestAndEachStartIsARun )
{
    setenv( "QUILLO_SELFTEST_VERDICTS", "1", 1 );
    // Every registered test, the media library's among them, in registry order.
    Lines expected;
    const CTester* tester = CTester::GetSingletonPtr();
    for( unsigned int i = 0; i < tester->GetSize(); ++i )
        expected.push_back( tester->GetName( i ) + " [OK]\n" );
    expected.push_back( "Self-tests: all passed\n" );

    StartUnitTest( "unittest" );
    EXPECT_EQ( log.lines, expected );
    EXPECT_FALSE( ceng::CKernel::GetSingletonPtr()->SingleLoop() ) << "the task must be parked, not live";

    log.lines.clear();
    StartUnitTest( "unittest again" );
    EXPECT_EQ( log.lines, expected );
}

TEST_F( TesterTest, FailuresAreReportedWithTheirReasonAndTheRunGoesOn )
{
    if( testsupport::RanInOwnProcess() )
        return;
    setenv( "QUILLO_SELFTEST_VERDICTS", "1", 1 );
    ForgetRegisteredTests();
    Register( &Passes, "First", "first.cpp" );
    Register( &FailsWithAReason, "Reasoned", "reasoned.cpp" );
    Register( &FailsWithMinusOne, "MinusOne", "minus.cpp" );
    Register( &FailsInItsSecondScenario, "Scenarios", "scenarios.cpp" );
    Register( &Passes, "Last", "last.cpp" );

    StartUnitTest( "unittest" );
    EXPECT_EQ( log.lines, ( Lines{ "First [OK]\n", "Reasoned [FAILED] reasoned.cpp: the reason\n",
                                   "MinusOne [FAILED] minus.cpp: \n",
                                   "Scenarios [FAILED] scenarios.cpp: second scenario broke\n", "Last [OK]\n",
                                   "Self-tests: some failed\n" } ) );
}

TEST_F( TesterTest, EmptyRegistryRunsNothingAndReportsAllPassed )
{
    if( testsupport::RanInOwnProcess() )
        return;
    setenv( "QUILLO_SELFTEST_VERDICTS", "1", 1 );
    ForgetRegisteredTests();
    StartUnitTest( "unittest" );
    EXPECT_EQ( log.lines, Lines{ "Self-tests: all passed\n" } );
}

TEST_F( TesterTest, TestRegisteredDuringTheRunIsRunInIt )
{
    if( testsupport::RanInOwnProcess() )
        return;
    setenv( "QUILLO_SELFTEST_VERDICTS", "1", 1 );
    ForgetRegisteredTests();
    Register( &RegistersAnother, "Early", "early.cpp" );
    StartUnitTest( "unittest" );
    EXPECT_EQ( log.lines, ( Lines{ "Early [OK]\n", "Late [OK]\n", "Self-tests: all passed\n" } ) );
}

TEST_F( TesterTest, IndicesOutOfRangeGiveNothing )
{
    CTester* tester = CTester::GetSingletonPtr();
    const unsigned int past = tester->GetSize();
    EXPECT_EQ( tester->GetName( past ), "" );
    EXPECT_EQ( tester->GetFile( past ), "" );
    EXPECT_EQ( tester->ExecuteTest( past ), -1 );
    EXPECT_EQ( tester->GetAssertation(), "" );
}

} // namespace
