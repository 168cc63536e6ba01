/*
 * Groups console commands into named libraries that a process-wide factory owns, and loads or
 * unloads a library's commands into consoles. AddToLibrary makes a library on first use of its
 * name. Loading registers each command by name and records the console, so UnLoadCommands can
 * later remove those names; commands and consoles are never owned.
 */
#include "ceng/commands/commandfactory.h"

#include <algorithm>

#include "ceng/utils/console/console.h"

namespace ceng {

CCmdLib::CCmdLib( const std::string& name ) : myName( name ) {}

// Consoles that loaded the library keep its command pointers; the commands outlive us.
CCmdLib::~CCmdLib() = default;

void CCmdLib::AddCommand( CConsoleCommand* command, const std::string& name )
{
    myCommands.emplace( name, command );
}

void CCmdLib::LoadCommands( CConsole* console )
{
    if( console == nullptr )
        return;
    // Unloading first keeps the console in myConsoles only once, so one later UnLoadCommands call
    // unlists it fully.
    UnLoadCommands( console );
    myConsoles.push_back( console );
    for( const auto& entry : myCommands )
        console->AddCommand( entry.first, entry.second );
}

void CCmdLib::UnLoadCommands( CConsole* console )
{
    const auto found = std::find( myConsoles.begin(), myConsoles.end(), console );
    if( found == myConsoles.end() )
        return;
    for( const auto& entry : myCommands )
        console->RemoveCommand( entry.first );
    myConsoles.erase( found );
}

CCommandFactory::CCommandFactory() = default;

CCommandFactory::~CCommandFactory() = default;

void CCommandFactory::AddToLibrary( const std::string& library, const std::string& name, CConsoleCommand* command )
{
    // operator[] inserts an empty slot for a new name, which the next line fills; an existing
    // library is reused.
    std::unique_ptr<CCmdLib>& lib = myLibraries[ library ];
    if( !lib )
        lib = std::make_unique<CCmdLib>( library );
    lib->AddCommand( command, name );
}

void CCommandFactory::LoadCmdLibrary( const std::string& library, CConsole* console )
{
    if( CCmdLib* lib = GetLibrary( library ) )
        lib->LoadCommands( console );
}

CCmdLib* CCommandFactory::GetLibrary( const std::string& library ) const
{
    const auto found = myLibraries.find( library );
    return found == myLibraries.end() ? nullptr : found->second.get();
}

} // namespace ceng
