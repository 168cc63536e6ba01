#ifndef CENG_TESTER_SCENARIOS_MAPHELPER_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_MAPHELPER_SCENARIOS_H

// Map-helper scenarios. The templates are run on CMapHelper<int, int> and
// CMapHelperSorted<int, int, CMapHelperSorter<int> >, which must behave alike where their
// values arrive in ascending order. Each returns "" when every check held, or the first
// failed check.

#include <string>

namespace ceng {
namespace test {

/// A key lives exactly while its list holds values; removing an absent value changes nothing.
template <class Helper>
std::string MapHelperKeyLifetimeScenario();
/// Duplicates are kept and removed together; a key erased by hand, or left with an empty
/// list by hand, starts a fresh list.
template <class Helper>
std::string MapHelperDuplicatesScenario();
/// RemoveSecond erases a value under every key, and each key with its last value.
template <class Helper>
std::string MapHelperRemoveSecondScenario();

/// CMapHelper keeps values in insertion order.
std::string MapHelperInsertionOrderScenario();
/// CMapHelperSorted keeps values in ascending order, by value or by a sorter on a field of
/// pointed objects; an equal value goes before its equals.
std::string MapHelperSortedOrderScenario();

/// The self-tests "CMapHelperTest" and "CMapHelperSortedTest"; 0 when all their scenarios
/// held.
int CMapHelperTest();
int CMapHelperSortedTest();

} // namespace test
} // namespace ceng

#endif
