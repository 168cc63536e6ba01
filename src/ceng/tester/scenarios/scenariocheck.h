#ifndef CENG_TESTER_SCENARIOS_SCENARIOCHECK_H
#define CENG_TESTER_SCENARIOS_SCENARIOCHECK_H

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>

namespace ceng {
namespace test {

/// Keeps the first failed check of a scenario. A scenario is a function returning "" when
/// every check held, or the first failure; the unit tests and the self-tests share them.
class CScenarioCheck
{
public:
    /// Notes what when holds is false (and no earlier check failed).
    void Expect( bool holds, const std::string& what )
    {
        if( !holds && myFailure.empty() )
            myFailure = what;
    }

    /// Expects actual == expected; the failure shows both (types need operator<<).
    template <class A, class E>
    void ExpectEqual( const A& actual, const E& expected, const std::string& what )
    {
        if( actual == expected || !myFailure.empty() )
            return;
        std::ostringstream text;
        text << what << ": got " << actual << ", expected " << expected;
        myFailure = text.str();
    }

    /// Expects |actual - expected| <= tolerance.
    void ExpectNear( double actual, double expected, double tolerance, const std::string& what )
    {
        if( std::fabs( actual - expected ) <= tolerance || !myFailure.empty() )
            return;
        std::ostringstream text;
        text << what << ": got " << actual << ", expected " << expected;
        myFailure = text.str();
    }

    /// "" when every check held, otherwise the first failure.
    const std::string& Result() const { return myFailure; }

private:
    std::string myFailure;
};

/// The verdict of a self-test made of scenarios: 0 when every result is "", otherwise 1,
/// after handing the first failure to the self-test registry as the error text.
int ScenarioVerdict( std::initializer_list<std::string> results );

} // namespace test
} // namespace ceng

#endif
