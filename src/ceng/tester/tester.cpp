/*
 * Keeps the list of self-tests and runs them by index. Each registering constructor appends to the
 * singleton's list, and ExecuteTest clears the stored error before calling a test, so GetError
 * afterwards reflects only that run.
 */
#include "ceng/tester/tester.h"

namespace ceng {
namespace tester {

CTester::CTester() = default;

CTester::CTester( CDelegate test, const std::string& name, const std::string& file )
{
    // Appends to the singleton, not to this object, whose own list stays empty.
    GetSingletonPtr()->myTests.push_back( CTestInfo( test, name, file ) );
}

unsigned int CTester::GetSize() const
{
    return static_cast<unsigned int>( myTests.size() );
}

std::string CTester::GetName( unsigned int i ) const
{
    return i < myTests.size() ? myTests[ i ].myName : std::string();
}

std::string CTester::GetFile( unsigned int i ) const
{
    return i < myTests.size() ? myTests[ i ].myFile : std::string();
}

int CTester::ExecuteTest( unsigned int i )
{
    if( i >= myTests.size() || myTests[ i ].myDelegate == nullptr )
        return -1;
    myError.clear();
    return myTests[ i ].myDelegate();
}

std::string CTester::GetAssertation() const
{
    return std::string();
}

std::string CTester::GetError() const
{
    return myError;
}

void CTester::SetError( const std::string& error )
{
    myError = error;
}

} // namespace tester
} // namespace ceng
