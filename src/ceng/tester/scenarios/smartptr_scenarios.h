#ifndef CENG_TESTER_SCENARIOS_SMARTPTR_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_SMARTPTR_SCENARIOS_H

// Smart-pointer scenarios over objects that count their live instances, and over plain ints.
// Each returns "" when every check held, or the first failed check.

#include <string>

namespace ceng {
namespace test {

/// An object that counts its live instances in `i`.
class PointerTest
{
public:
    explicit PointerTest( int value ) : myValue( value ) { ++i; }
    PointerTest( const PointerTest& ) = delete;
    PointerTest& operator=( const PointerTest& ) = delete;
    ~PointerTest() { --i; }

    int myValue;
    static inline int i = 0;
};

/// Two smart pointers made independently from one raw int share it: releasing the first
/// leaves it to the second, releasing the second deletes it.
std::string IndependentWrapsScenario();

/// Replaces the object held by one smart pointer `passes` times, each time through a temporary
/// holder: every replaced object must die at the assignment that drops its last holder.
std::string ReplaceHeldObjectScenario( int passes );

/// A copied list of smart pointers holds its own records: emptying the original deletes
/// nothing, emptying the copy then deletes each object as it goes.
std::string CopiedListScenario( int size );

/// A two-dimensional array of smart pointers: overwriting a cell deletes its sole-held object;
/// copied, resized and cropped arrays give every cell a holder of its own, so an object lives
/// while any cell of any array holds it; nulling every cell deletes what only it held.
std::string GridScenario();

/// The self-test "CSmartPtrTest": every scenario above; 0 when all held.
int CSmartPtrTest();

} // namespace test
} // namespace ceng

#endif
