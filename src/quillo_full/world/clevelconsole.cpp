#include "quillo_full/world/clevelconsole.h"

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"

namespace quillo {

namespace {

// The task that a level's "Game::" lines name: the game's own commands.
const char* const game_namespace = "Game";

bool HasOutsideQuotes( const std::string& what, const std::string& line )
{
    return ceng::StringFind( what, line, 0 ) != std::string::npos;
}

} // namespace

void CLevelConsole::Run( const std::string& line )
{
    Execute( line, false );
}

void CLevelConsole::ForgetRefusals()
{
    myRefusedNames.clear();
}

std::string CLevelConsole::ExecuteVariable( const std::string& line, const std::string& name )
{
    if( HasOutsideQuotes( "(", line ) )
        return Refuse( ceng::RemoveWhiteSpace( name ), "the command \"" + ceng::RemoveWhiteSpace( name ) + "\"" );
    if( HasOutsideQuotes( "=", line ) )
    {
        const std::string variable = ceng::RemoveWhiteSpace( line.substr( 0, ceng::StringFind( "=", line, 0 ) ) );
        return Refuse( variable + " =", "setting \"" + variable + "\"" );
    }
    return CConsole::ExecuteVariable( line, name );
}

std::string CLevelConsole::ExecuteNamespace( const std::string& ns, const std::string& rest )
{
    const std::string task = ceng::RemoveWhiteSpace( ns );
    if( task == game_namespace )
        return Execute( rest, false );
    return Refuse( task + "::", "a line for \"" + task + "\"" );
}

std::string CLevelConsole::Refuse( const std::string& name, const std::string& what )
{
    // A collision script may ask again at every contact: one report a name is enough.
    if( myRefusedNames.insert( name ).second )
        ceng::CLog::GetSingletonPtr()->Write( "%s A level's script asked for %s, which levels may not use; refused\n",
                                              ceng::warning_prefix, what.c_str() );
    return std::string();
}

} // namespace quillo
