// The engine core's self-tests, registered in one place so that they run in a fixed order.
// Each runs scenarios that the unit tests run as well.
#include "ceng/tester/scenarios/calculator_scenarios.h"
#include "ceng/tester/scenarios/color_scenarios.h"
#include "ceng/tester/scenarios/containers_scenarios.h"
#include "ceng/tester/scenarios/cssobject_scenarios.h"
#include "ceng/tester/scenarios/fakethread_scenarios.h"
#include "ceng/tester/scenarios/geometry_scenarios.h"
#include "ceng/tester/scenarios/maphelper_scenarios.h"
#include "ceng/tester/scenarios/math_scenarios.h"
#include "ceng/tester/scenarios/random_profiler_scenarios.h"
#include "ceng/tester/scenarios/rect_scenarios.h"
#include "ceng/tester/scenarios/singleton_scenarios.h"
#include "ceng/tester/scenarios/smartptr_scenarios.h"
#include "ceng/tester/scenarios/string_scenarios.h"
#include "ceng/tester/scenarios/xml_scenarios.h"
#include "ceng/tester/tester.h"

namespace ceng {
namespace test {

namespace {

using tester::CTester;

// Directory prefix for the scenario source files. It ends in a slash, so In() can append a bare
// file name with no separator of its own. As a pointer to a string literal it is
// constant-initialized, so it already holds its value when theRegistrations below is built during
// dynamic initialization.
const char* const theScenarios = "ceng/tester/scenarios/";

// Builds the path passed as the third argument of each registration: In( "color_scenarios.cpp" )
// gives "ceng/tester/scenarios/color_scenarios.cpp". The five calculator self-tests all pass the
// same calculator_scenarios.cpp path.
std::string In( const char* file )
{
    // The file name is made a std::string first because adding two const char* pointers does not
    // compile. With one std::string operand, operator+ concatenates the prefix and name into a new
    // string, which is returned by value.
    return theScenarios + std::string( file );
}

// Registrations live for the whole run: the end of any CTester would empty the registry's
// singleton slot.
const CTester* const theRegistrations[] = {
    new CTester( &SingletonSelfTest, "CSingletonTest", In( "singleton_scenarios.cpp" ) ),
    new CTester( &StaticSingletonSelfTest, "CStaticSingletonTest", In( "singleton_scenarios.cpp" ) ),
    new CTester( &CFakeThreadTest, "CFakeThreadTest", In( "fakethread_scenarios.cpp" ) ),
    new CTester( &CCalculatorTest, "CCalculatorTest", In( "calculator_scenarios.cpp" ) ),
    new CTester( &CInfixToPostfixTest, "CInfixToPostfixTest", In( "calculator_scenarios.cpp" ) ),
    new CTester( &CPostfixTest, "CPostfixTest", In( "calculator_scenarios.cpp" ) ),
    new CTester( &CPostfixAndInfixToPostfix, "CPostfixAndInfixToPostfix", In( "calculator_scenarios.cpp" ) ),
    new CTester( &CPostfixSinCosinTest, "CPostfixSinCosinTest", In( "calculator_scenarios.cpp" ) ),
    new CTester( &CColorTest, "CColorTest", In( "color_scenarios.cpp" ) ),
    new CTester( &CArray2DTest, "CArray2DTest", In( "containers_scenarios.cpp" ) ),
    new CTester( &CMapHelperTest, "CMapHelperTest", In( "maphelper_scenarios.cpp" ) ),
    new CTester( &CMapHelperSortedTest, "CMapHelperSortedTest", In( "maphelper_scenarios.cpp" ) ),
    new CTester( &CStaticArrayTester, "CStaticArrayTester", In( "containers_scenarios.cpp" ) ),
    new CTester( &CWeightedVectorTest, "CWeightedVectorTest", In( "containers_scenarios.cpp" ) ),
    new CTester( &CAveragerTest, "CAveragerTest", In( "math_scenarios.cpp" ) ),
    new CTester( &CStatisticsHelperTest, "CStatisticsHelperTest", In( "math_scenarios.cpp" ) ),
    new CTester( &CVector2Test, "CVector2Test", In( "math_scenarios.cpp" ) ),
    new CTester( &IsPointInsidePolygonTest, "IsPointInsidePolygonTest", In( "geometry_scenarios.cpp" ) ),
    new CTester( &CProfilerTest, "CProfilerTest", In( "random_profiler_scenarios.cpp" ) ),
    new CTester( &RandomTest, "RandomTest", In( "random_profiler_scenarios.cpp" ) ),
    new CTester( &CRectTest, "CRectTest", In( "rect_scenarios.cpp" ) ),
    new CTester( &CRectFunctionsTest, "CRectFunctionsTest", In( "geometry_scenarios.cpp" ) ),
    new CTester( &CRectSerializeTest, "CRectSerializeTest", In( "xml_scenarios.cpp" ) ),
    new CTester( &CSSObjectTest, "CSSObjectTest", In( "cssobject_scenarios.cpp" ) ),
    new CTester( &CSSObjectSerializeTest, "CSSObjectSerializeTest", In( "cssobject_scenarios.cpp" ) ),
    new CTester( &CSmartPtrTest, "CSmartPtrTest", In( "smartptr_scenarios.cpp" ) ),
    new CTester( &StringTest, "StringTest", In( "string_scenarios.cpp" ) ),
    new CTester( &CXmlTest, "CXmlTest", In( "xml_scenarios.cpp" ) ),
};

} // namespace

} // namespace test
} // namespace ceng
