#ifndef CENG_TESTER_SCENARIOS_SINGLETON_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_SINGLETON_SCENARIOS_H

// Singleton scenarios. Each returns "" when every check held, or the first failed check.

#include <string>

#include "ceng/designpatterns/singleton.h"

namespace ceng {
namespace test {

/// A singleton with a counter that starts at 1.
class CSingletonTest : public CSingleton<CSingletonTest>
{
public:
    int myCounter = 1;
};

/// A static singleton with a counter that starts at 1; counts its constructions.
class CStaticSingletonTest : public CStaticSingleton<CStaticSingletonTest>
{
public:
    CStaticSingletonTest() { ++myConstructions; }
    int myCounter = 1;
    static inline int myConstructions = 0;
};

/// GetSingletonPtr() makes the object once; after Delete() (twice in a row is harmless) the
/// next use makes a fresh one.
std::string SingletonScenario();

/// GetSingletonPtr() makes the object once; deleting it, or destroying any object of the
/// class made directly, lets the next use make a fresh one.
std::string StaticSingletonScenario();

/// The self-tests "CSingletonTest" and "CStaticSingletonTest"; 0 when the scenario held.
int SingletonSelfTest();
int StaticSingletonSelfTest();

} // namespace test
} // namespace ceng

#endif
