#ifndef CENG_TESTER_SCENARIOS_CSSOBJECT_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_CSSOBJECT_SCENARIOS_H

// Scenarios of the named-object registry, over a test class registered as
// "CCSSObjectTester" with the one handler "TestSlot". Each returns "" when every check held,
// or the first failed check.

#include <string>

namespace ceng {
namespace test {

/// With objects "test1" and "test2" alive, slots fetched by id and handler name call only
/// their own object and name it back; unknown ids and handlers give no slot; deleting the
/// unconnected slots empties the objects' records.
std::string CssSlotsByIdScenario();

/// A signal connected to the handler of object "test1" is saved as
/// "temp/signal_test.xml" under the root "rootelement" (exactly four lines); the object and
/// the signal are destroyed; loading the file into a fresh signal connects it to a new
/// object "test1", and firing it reaches that object.
std::string CssSerializeScenario();

/// The self-tests "CSSObjectTest" and "CSSObjectSerializeTest"; 0 when the scenario held.
int CSSObjectTest();
int CSSObjectSerializeTest();

} // namespace test
} // namespace ceng

#endif
