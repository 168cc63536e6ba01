#include "ceng/tester/scenarios/singleton_scenarios.h"

#include "ceng/tester/scenarios/scenariocheck.h"

namespace ceng {
namespace test {

std::string SingletonScenario()
{
    CScenarioCheck check;
    CSingletonTest::Delete(); // whatever an earlier run left
    CSingletonTest* first = CSingletonTest::GetSingletonPtr();
    check.Expect( first == CSingletonTest::GetSingletonPtr(), "two uses gave two objects" );
    first->myCounter++;
    check.ExpectEqual( CSingletonTest::GetSingletonPtr()->myCounter, 2, "counter after one increment" );

    CSingletonTest::Delete();
    CSingletonTest::Delete();
    check.ExpectEqual( CSingletonTest::GetSingletonPtr()->myCounter, 1, "counter of the object made after Delete" );
    CSingletonTest::Delete();
    return check.Result();
}

std::string StaticSingletonScenario()
{
    CScenarioCheck check;
    delete CStaticSingletonTest::GetSingletonPtr(); // whatever an earlier run left
    const int constructions = CStaticSingletonTest::myConstructions;
    CStaticSingletonTest* first = CStaticSingletonTest::GetSingletonPtr();
    check.Expect( first == CStaticSingletonTest::GetSingletonPtr(), "two uses gave two objects" );
    check.ExpectEqual( CStaticSingletonTest::myConstructions - constructions, 1, "constructions for two uses" );

    first->myCounter++;
    check.ExpectEqual( CStaticSingletonTest::GetSingletonPtr()->myCounter, 2, "counter after one increment" );
    delete first;
    check.ExpectEqual( CStaticSingletonTest::GetSingletonPtr()->myCounter, 1, "counter of the object made after deletion" );

    CStaticSingletonTest* shared = CStaticSingletonTest::GetSingletonPtr();
    shared->myCounter = 7;
    {
        CStaticSingletonTest local;
    }
    // The local object's end cleared the instance, so the next use makes a fresh one.
    CStaticSingletonTest* fresh = CStaticSingletonTest::GetSingletonPtr();
    check.Expect( fresh != shared, "a directly made object's end left the instance in place" );
    check.ExpectEqual( fresh->myCounter, 1, "counter of the object made after a direct one ended" );
    // Any object's end clears the instance: end the fresh one first, so neither is lost.
    delete fresh;
    delete shared;
    return check.Result();
}

int SingletonSelfTest()
{
    return ScenarioVerdict( { SingletonScenario() } );
}

int StaticSingletonSelfTest()
{
    return ScenarioVerdict( { StaticSingletonScenario() } );
}

} // namespace test
} // namespace ceng
