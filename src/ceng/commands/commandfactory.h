#ifndef CENG_COMMANDS_COMMANDFACTORY_H
#define CENG_COMMANDS_COMMANDFACTORY_H

#include <list>
#include <map>
#include <memory>
#include <string>

#include "ceng/designpatterns/singleton.h"

namespace ceng {

class CConsole;
class CConsoleCommand;

/// A named set of commands that can be loaded into any console. The library borrows its
/// command objects (they live until the process ends) and remembers the consoles it was
/// loaded into; it owns neither.
class CCmdLib
{
public:
    explicit CCmdLib( const std::string& name );
    virtual ~CCmdLib();

    CCmdLib( const CCmdLib& ) = delete;
    CCmdLib& operator=( const CCmdLib& ) = delete;

    /// Adds command under name; when the name is taken the first command stays and this one
    /// is not kept. Consoles loaded earlier do not see the addition until loaded again.
    void AddCommand( CConsoleCommand* command, const std::string& name );
    /// Registers every command in the console, in name order (unloading first when the
    /// console already holds this library).
    void LoadCommands( CConsole* console );
    /// Removes this library's command names from a console it was loaded into; does nothing
    /// for any other console.
    void UnLoadCommands( CConsole* console );

    /// The library's name.
    const std::string& GetName() const { return myName; }
    /// The commands by name.
    const std::map<std::string, CConsoleCommand*>& GetCommands() const { return myCommands; }
    /// The consoles the library is loaded into, in load order.
    const std::list<CConsole*>& GetConsoles() const { return myConsoles; }

private:
    std::string myName;
    std::map<std::string, CConsoleCommand*> myCommands;
    std::list<CConsole*> myConsoles;
};

/// The process-wide holder of command libraries, by library name.
class CCommandFactory : public CStaticSingleton<CCommandFactory>
{
public:
    CCommandFactory();
    ~CCommandFactory() override;

    /// Adds command to the library (created on first use of the name) under name; the first
    /// command registered under a name stays.
    void AddToLibrary( const std::string& library, const std::string& name, CConsoleCommand* command );
    /// Loads the library into console; a library name that has no library does nothing.
    void LoadCmdLibrary( const std::string& library, CConsole* console );

    /// The library of that name, or null.
    CCmdLib* GetLibrary( const std::string& library ) const;

private:
    std::map<std::string, std::unique_ptr<CCmdLib>> myLibraries;
};

} // namespace ceng

#endif
