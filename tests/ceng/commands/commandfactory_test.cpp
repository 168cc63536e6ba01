/*
 * Checks how the command factory's named libraries fill a console with commands. Each test
 * registers CLabel objects under a library name through the factory singleton, loads that library
 * into a CConsole, and learns which object a name reached from the label it returns. The factory
 * singleton outlives each test, so every test uses library names of its own to keep registrations
 * apart. The CCmdLib tests work on a library directly and check that unloading touches only the
 * consoles the library recorded as loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/commands/commandfactory.h"
#include "ceng/commands/consolecommand.h"
#include "ceng/utils/console/console.h"

using ceng::CCmdLib;
using ceng::CCommandFactory;
using ceng::CConsole;

namespace {

// A command that answers its own label, so a test can tell which object a name reached.
class CLabel : public ceng::CConsoleCommand
{
public:
    explicit CLabel( const std::string& label ) : myLabel( label ) {}
    std::string Execute() override { return myLabel; }

private:
    std::string myLabel;
};

// These live at namespace scope, so they outlive every console and library the tests build around
// their addresses.
CLabel one( "one" ), two( "two" ), other( "other" ), late( "late" );

TEST( CommandFactory, LoadingALibraryTwiceRegistersEachNameOnce )
{
    CCommandFactory* factory = CCommandFactory::GetSingletonPtr();
    factory->AddToLibrary( "twice", "one", &one );
    factory->AddToLibrary( "twice", "two", &two );

    CConsole console;
    factory->LoadCmdLibrary( "twice", &console );
    // The second load must not add another entry for a name, and must not record the same console
    // twice in the library's console list.
    factory->LoadCmdLibrary( "twice", &console );

    EXPECT_EQ( console.GetMap().size(), 2u );
    EXPECT_EQ( console.Execute( "one", false ), "one" );
    EXPECT_EQ( factory->GetLibrary( "twice" )->GetConsoles().size(), 1u );
}

TEST( CommandFactory, FirstRegistrationOfANameInALibraryStays )
{
    CCommandFactory* factory = CCommandFactory::GetSingletonPtr();
    factory->AddToLibrary( "dup", "cmd", &one );
    // A second registration of an existing name in the same library is ignored, so "cmd" still
    // reaches one.
    factory->AddToLibrary( "dup", "cmd", &two );

    CConsole console;
    factory->LoadCmdLibrary( "dup", &console );
    EXPECT_EQ( console.Execute( "cmd", false ), "one" );
}

TEST( CommandFactory, TheLibraryLoadedLastWinsASharedName )
{
    CCommandFactory* factory = CCommandFactory::GetSingletonPtr();
    factory->AddToLibrary( "first", "shared", &one );
    factory->AddToLibrary( "second", "shared", &other );

    CConsole console;
    factory->LoadCmdLibrary( "first", &console );
    // When two libraries share a name, the library loaded later overwrites the console's entry for
    // it.
    factory->LoadCmdLibrary( "second", &console );
    EXPECT_EQ( console.Execute( "shared", false ), "other" );
}

TEST( CommandFactory, LaterAdditionsNeedAReload )
{
    CCommandFactory* factory = CCommandFactory::GetSingletonPtr();
    factory->AddToLibrary( "growing", "one", &one );
    CConsole console;
    factory->LoadCmdLibrary( "growing", &console );

    factory->AddToLibrary( "growing", "late", &late );
    // Adding to a library does not reach consoles that already loaded it; only the second load
    // copies "late" in.
    EXPECT_EQ( console.GetCCommand( "late" ), nullptr );
    factory->LoadCmdLibrary( "growing", &console );
    EXPECT_EQ( console.Execute( "late", false ), "late" );
}

TEST( CommandFactory, UnknownLibraryChangesNothing )
{
    CConsole console;
    console.AddCommand( "mine", &one );
    // An unknown library name changes nothing, and it does not create an empty library along the
    // way, as the null GetLibrary result shows.
    CCommandFactory::GetSingletonPtr()->LoadCmdLibrary( "nosuch", &console );
    EXPECT_EQ( console.GetMap().size(), 1u );
    EXPECT_EQ( CCommandFactory::GetSingletonPtr()->GetLibrary( "nosuch" ), nullptr );
}

TEST( CmdLib, UnloadRemovesItsNamesOnlyFromConsolesItWasLoadedInto )
{
    CCmdLib lib( "lib" );
    lib.AddCommand( &one, "one" );
    CConsole loaded, stranger;
    stranger.AddCommand( "one", &two );

    lib.LoadCommands( &loaded );
    // stranger holds its own "one" (the object two); that entry must survive because the library
    // never loaded into stranger.
    lib.UnLoadCommands( &stranger ); // never loaded there: untouched
    EXPECT_EQ( stranger.Execute( "one", false ), "two" );

    lib.UnLoadCommands( &loaded );
    EXPECT_EQ( loaded.GetCCommand( "one" ), nullptr );
    // Unloading also removes the console from the library's record of loaded consoles.
    EXPECT_TRUE( lib.GetConsoles().empty() );
}

TEST( CmdLib, ConsolesKeepTheCommandsAfterTheLibraryIsGone )
{
    CConsole console;
    {
        CCmdLib lib( "short-lived" );
        lib.AddCommand( &one, "one" );
        // lib is destroyed at the end of this block without unloading, yet the console's entry
        // still works afterwards.
        lib.LoadCommands( &console );
    }
    EXPECT_EQ( console.Execute( "one", false ), "one" );
}

} // namespace
