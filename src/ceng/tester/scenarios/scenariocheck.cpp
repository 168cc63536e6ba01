/*
 * Turns a list of scenario results into a self-test verdict reported to the tester singleton.
 */
#include "ceng/tester/scenarios/scenariocheck.h"

#include "ceng/tester/tester.h"

namespace ceng {
namespace test {

int ScenarioVerdict( std::initializer_list<std::string> results )
{
    for( const std::string& result : results )
    {
        // The first non-empty result wins; later ones are not looked at.
        if( !result.empty() )
        {
            tester::CTester::GetSingletonPtr()->SetError( result );
            return 1;
        }
    }
    return 0;
}

} // namespace test
} // namespace ceng
