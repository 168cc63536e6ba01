#ifndef CENG_TESTER_TESTER_H
#define CENG_TESTER_TESTER_H

#include <string>
#include <vector>

#include "ceng/designpatterns/singleton.h"

namespace ceng {
namespace tester {

/// A self-test: returns 0 when it passed, anything else when it failed.
typedef int ( *CDelegate )();

/// One registered self-test.
class CTestInfo
{
public:
    CTestInfo( CDelegate delegate, const std::string& name, const std::string& file ) :
        myDelegate( delegate ), myName( name ), myFile( file )
    {}

    CDelegate myDelegate;
    std::string myName;
    /// The source file that holds the test.
    std::string myFile;
};

/// The engine's self-tests. The object GetSingletonPtr() gives is the registry; every other
/// object is a registration, made before the program starts:
/// `new ceng::tester::CTester( &CSmartPtrTest, "CSmartPtrTest", "ceng/tester/scenarios/..." )`.
/// Keep registrations for the whole run: destroying any CTester empties the singleton slot
/// and loses the registry.
class CTester : public CStaticSingleton<CTester>
{
public:
    /// The registry (empty).
    CTester();
    /// A registration: appends the test to the registry, making the registry on first use.
    CTester( CDelegate test, const std::string& name, const std::string& file );
    ~CTester() override = default;

    /// The number of registered tests.
    unsigned int GetSize() const;
    /// The name of test i ("" when i is out of range).
    std::string GetName( unsigned int i ) const;
    /// The source file of test i ("" when i is out of range).
    std::string GetFile( unsigned int i ) const;
    /// Runs test i and returns its result (0 passed); -1 when i is out of range.
    int ExecuteTest( unsigned int i );

    /// The failed assertion's text: always "", the tests assert nothing.
    std::string GetAssertation() const;
    /// Why the last test run failed, as the test reported it with SetError(); "" when it
    /// passed or gave no reason.
    std::string GetError() const;
    /// Called by a failing test before it returns: the reason GetError() gives.
    void SetError( const std::string& error );

private:
    std::vector<CTestInfo> myTests;
    std::string myError;
};

} // namespace tester
} // namespace ceng

#endif
