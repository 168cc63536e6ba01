/*
 * Checks the application factory singleton. GetConsole hands out one shared CConsoleBridge with
 * the "basic" command library loaded. GetNewConsole makes separate, empty bridges that the caller
 * owns. GetLogger returns the CLog singleton. All tests share these process-wide objects.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ceng/appbridges/consolebridge.h"
#include "ceng/applicationfactory.h"
#include "ceng/commands/commandfactory.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/logger/logger.h"

using ceng::CApplicationFactory;

namespace {

TEST( ApplicationFactory, TheSharedConsoleIsMadeOnceWithTheBasicLibrary )
{
    CApplicationFactory* factory = CApplicationFactory::GetSingletonPtr();
    ceng::CConsole* console = factory->GetConsole();
    ASSERT_NE( console, nullptr );
    // A second call returns the same pointer, so the console is built only once.
    EXPECT_EQ( factory->GetConsole(), console );
    EXPECT_NE( dynamic_cast<ceng::CConsoleBridge*>( console ), nullptr );

    const ceng::CCmdLib* basic = ceng::CCommandFactory::GetSingletonPtr()->GetLibrary( "basic" );
    ASSERT_NE( basic, nullptr );
    // The library lists one console, so repeated GetConsole calls do not load it again.
    EXPECT_EQ( basic->GetConsoles().size(), 1u ); // loaded once
    // Nine entries, one for each name checked below.
    EXPECT_EQ( console->GetMap().size(), 9u );
    for( const char* name : { "quit", "load", "taskload", "starttask", "pausetask", "resumetask", "stoptask", "not",
                              "setfocuslose" } )
        EXPECT_NE( console->GetCCommand( name ), nullptr ) << name;
}

TEST( ApplicationFactory, NewConsolesAreDistinctBridgesWithoutCommands )
{
    CApplicationFactory* factory = CApplicationFactory::GetSingletonPtr();
    // The caller owns consoles from GetNewConsole, so unique_ptr deletes them when the test ends.
    std::unique_ptr<ceng::CConsole> first( factory->GetNewConsole() );
    std::unique_ptr<ceng::CConsole> second( factory->GetNewConsole() );
    ASSERT_NE( first, nullptr );
    EXPECT_NE( first, second );
    EXPECT_NE( first.get(), factory->GetConsole() );
    EXPECT_NE( dynamic_cast<ceng::CConsoleBridge*>( first.get() ), nullptr );
    EXPECT_TRUE( first->GetMap().empty() );
    // Without a "not" command, Execute answers with the line unchanged.
    EXPECT_EQ( first->Execute( "not( 0 )", false ), "not( 0 )" ); // no basic commands here
}

TEST( ApplicationFactory, TheLoggerIsTheLog )
{
    CApplicationFactory* factory = CApplicationFactory::GetSingletonPtr();
    EXPECT_EQ( factory->GetLogger(), ceng::CLog::GetSingletonPtr() );
    EXPECT_EQ( factory->GetLogger(), factory->GetLogger() );
}

} // namespace
