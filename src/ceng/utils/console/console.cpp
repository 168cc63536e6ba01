#include "ceng/utils/console/console.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "ceng/commands/consolecommand.h"
#include "ceng/designpatterns/nestinglevel.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "mq/mq_paths.h"
#include "platform/regular_file.h"

namespace ceng {

namespace {

// Lines run lines: nested calls, assignment chains, scripts that load scripts, commands that
// run lines in other consoles. All of it shares the one stack of the engine thread, so the
// bounds below are kept for every console together.
// Console lines nested deeper than this (calls inside calls, a = b = ... chains) are refused.
const int max_line_depth = 200;
// Scripts may load scripts; a script that (indirectly) loads itself would otherwise recurse
// until the stack runs out.
const int max_file_depth = 16;
// Scripts loaded while one outermost script runs, itself included, and the bytes of the
// scripts it loads. Without them a script that loads itself a few times per line does
// exponential work within the depth bound.
const int max_script_loads = 256;
const size_t max_loaded_script_bytes = 1 << 20;
// The most bytes one script file is read of; a longer one is not run at all.
const size_t max_script_file_bytes = size_t( 16 ) << 20;

// Kinds of refused scripts, each logged once per outermost script: the loads it still tries
// would each say the same.
enum : unsigned int
{
    refused_depth = 1,
    refused_count = 2,
    refused_size = 4
};

struct CNesting
{
    int lineDepth = 0;
    // Set when a line nested too deep was refused: the line it belongs to runs no further.
    bool lineRefused = false;
    int fileDepth = 0;
    int scriptLoads = 0;
    size_t loadedScriptBytes = 0;
    unsigned int refusalsSaid = 0;
};

thread_local CNesting theNesting;

// Enters one level of Execute; refuses (once per line) a level beyond the bound.
void EnterLine( const CNestingLevel& level )
{
    if( level.IsOutermost() )
        theNesting.lineRefused = false;
    if( level.Depth() > max_line_depth && !theNesting.lineRefused )
    {
        theNesting.lineRefused = true;
        CLog::GetSingletonPtr()->Write(
            "[ERROR] Console line not run on: calls or assignments nested more than %d deep.\n", max_line_depth );
    }
}

bool LineRefused()
{
    return theNesting.lineRefused;
}

void RefuseScript( unsigned int kind, const std::string& file, const char* notRun, const std::string& why )
{
    if( theNesting.refusalsSaid & kind )
        return;
    theNesting.refusalsSaid |= kind;
    CLog::GetSingletonPtr()->Write( "[ERROR] Script %s %s: %s.\n", QuotedFileName( file ).c_str(), notRun,
                                    why.c_str() );
}

std::string TooManyBytes()
{
    return "the scripts one script loaded hold more than " + std::to_string( max_loaded_script_bytes ) + " bytes";
}

bool Occurs( const std::string& what, const std::string& text )
{
    return StringFind( what, text, 0 ) != std::string::npos;
}

// The blanks RemoveWhiteSpace trims.
const char* const blank_characters = " \t";

// True when RemoveWhiteSpace( line ) would be empty, without the copy: every line is asked.
bool IsBlank( const std::string& line )
{
    return line.find_first_not_of( blank_characters ) == std::string::npos;
}

// A line that is, but for blanks around it, a text wholly inside one pair of double quotes:
// "a, b" is one, "a" + "b" is not. Every line is asked, so the line is not copied to ask.
bool IsQuotedLiteral( const std::string& line )
{
    const size_t first = line.find_first_not_of( blank_characters );
    if( first == std::string::npos || line[ first ] != '"' )
        return false;
    const size_t last = line.find_last_not_of( blank_characters );
    return last > first && line.find( '"', first + 1 ) == last;
}

// The part of a line before its "//" comment.
std::string WithoutComment( const std::string& line )
{
    const std::vector<std::string> pieces = StringSplit( "//", line );
    return pieces.empty() ? std::string() : pieces.front();
}

} // namespace

CConsole::CConsole() : myCaseExact( false ) {}

CConsole::~CConsole()
{
    for( auto& entry : myVariables )
        delete entry.second;
}

std::string CConsole::Execute( const std::string& line, bool )
{
    const CNestingLevel level( theNesting.lineDepth );
    EnterLine( level );
    if( LineRefused() )
        return std::string();

    // Quoted text is data, never code: file and level names read from the player's files end
    // up quoted inside lines, and running them would let them call any command.
    if( IsQuotedLiteral( line ) )
        return RemoveWhiteSpace( line );

    if( FindFunnyCharacters( line ) )
        return ExecuteFunny( line );

    std::string name = GetCommandName( line );
    // Arguments are evaluated before the name is looked up, even when it is no command.
    std::unique_ptr<CParameterList> params( ParseParameters( line ) );
    if( LineRefused() )
        return std::string();
    name = RemoveWhiteSpace( name );

    CConsoleCommand* command = GetCCommand( name );
    if( command == nullptr )
        return ExecuteVariable( line, name );
    return params ? command->Execute( params.get() ) : command->Execute();
}

std::string CConsole::ExecuteFile( const std::string& file )
{
    if( theNesting.fileDepth == 0 )
    {
        theNesting.scriptLoads = 0;
        theNesting.loadedScriptBytes = 0;
        theNesting.refusalsSaid = 0;
    }
    if( theNesting.fileDepth >= max_file_depth )
    {
        RefuseScript( refused_depth, file, "not run", "scripts nested more than " + std::to_string( max_file_depth ) + " deep" );
        return std::string();
    }
    if( theNesting.scriptLoads >= max_script_loads )
    {
        RefuseScript( refused_count, file, "not run",
                      "one script loaded more than " + std::to_string( max_script_loads ) + " scripts" );
        return std::string();
    }
    if( theNesting.loadedScriptBytes > max_loaded_script_bytes )
    {
        RefuseScript( refused_size, file, "not run", TooManyBytes() );
        return std::string();
    }
    ++theNesting.scriptLoads;

    // Copied at once: the resolved name lives only as long as the device layer's string pool.
    const char* resolved = relativePathToFullResourcePath( file.c_str() );
    const std::string path = resolved ? std::string( resolved ) : std::string();
    // A folder, device or pipe is no script: reading one could block or never end.
    std::string text;
    std::string problem;
    if( !platform::ReadRegularFile( path, max_script_file_bytes, text, problem ) )
    {
        CLog::GetSingletonPtr()->Write( "[ERROR] Script %s not run: %s.\n", QuotedFileName( file ).c_str(),
                                        problem.c_str() );
        return std::string();
    }
    std::istringstream stream( text );
    const CNestingLevel level( theNesting.fileDepth );
    std::string line;
    // A carriage return before the line feed stays in the line, as the line's own text.
    while( std::getline( stream, line ) )
    {
        if( !level.IsOutermost() )
        {
            theNesting.loadedScriptBytes += line.size() + 1;
            if( theNesting.loadedScriptBytes > max_loaded_script_bytes )
            {
                RefuseScript( refused_size, file, "not run on", TooManyBytes() );
                break;
            }
        }
        Execute( line, false );
        // A refused line ends with itself; the script runs on.
        theNesting.lineRefused = false;
    }
    return std::string();
}

std::string CConsole::ExecuteVariable( const std::string& line, const std::string& )
{
    if( !Occurs( "=", line ) )
    {
        const std::string name = RemoveWhiteSpace( line );
        const CVarRefBase* variable = GetVariable( name );
        return variable ? variable->GetValue() : name;
    }

    // One cut at the first "=": "a = b = 5" sets b and then a. The right-hand side is a line
    // of its own, so it may read a variable or call a command; no arithmetic is done.
    const std::vector<std::string> parts = StringSplit( "=", line, 2 );
    const std::string varName = parts.empty() ? std::string() : RemoveWhiteSpace( parts[ 0 ] );
    const std::string value = parts.size() > 1 ? RemoveWhiteSpace( Execute( parts[ 1 ], false ) ) : std::string();
    if( LineRefused() )
        return std::string();
    SetVariableValue( varName, value );
    return GetVariableValue( varName );
}

void CConsole::AddCommand( const std::string& name, CConsoleCommand* command )
{
    RemoveCommand( name );
    myCommands[ Key( name ) ] = command;
}

void CConsole::RemoveCommand( const std::string& name )
{
    myCommands.erase( Key( name ) );
}

CConsoleCommand* CConsole::GetCCommand( std::string name )
{
    const auto found = myCommands.find( Key( name ) );
    return found == myCommands.end() ? nullptr : found->second;
}

void CConsole::SetCaseI( bool exact )
{
    myCaseExact = exact;
}

bool CConsole::GetCaseI()
{
    return myCaseExact;
}

std::map<std::string, CConsoleCommand*> CConsole::GetMap()
{
    return myCommands;
}

std::string CConsole::GetCommandName( std::string line )
{
    return line.substr( 0, line.find( '(' ) );
}

bool CConsole::FindFunnyCharacters( const std::string& line )
{
    return Occurs( "::", line ) || Occurs( ";", line ) || Occurs( "//", line ) || IsBlank( line );
}

std::string CConsole::ExecuteFunny( const std::string& line )
{
    if( IsBlank( line ) || line.compare( 0, 2, "//" ) == 0 )
        return std::string();

    // Only the text before the comment decides how the line runs, so a comment that
    // mentions "Game::x" or holds a ";" never changes what the command before it does.
    const std::string head = WithoutComment( line );
    if( Occurs( ";", head ) )
    {
        std::string result;
        for( const std::string& piece : StringSplit( ";", head ) )
        {
            result += Execute( piece, false ) + "\n";
            if( LineRefused() )
                return std::string();
        }
        return result;
    }
    if( Occurs( "::", head ) )
    {
        const std::vector<std::string> parts = StringSplit( "::", head );
        if( parts.size() < 2 )
            return std::string();
        return ExecuteNamespace( parts[ 0 ], parts[ 1 ] );
    }
    return Execute( head, false );
}

std::string CConsole::ExecuteNamespace( const std::string&, const std::string& rest )
{
    return Execute( rest, false );
}

CParameterList* CConsole::ParseParameters( const std::string& line )
{
    // A "(" inside quotes opens no call: in s = "f(quit())" the quoted text stays data.
    const size_t open = StringFind( "(", line, 0 );
    const size_t close = line.rfind( ')' );
    if( open == std::string::npos || close == std::string::npos )
        return nullptr;

    // Parentheses protect nothing: "f(g(1, 2))" cuts into "g(1" and "2)".
    const std::string inner = close > open ? line.substr( open + 1, close - open - 1 ) : line.substr( open + 1 );
    auto params = std::make_unique<CParameterList>();
    for( const std::string& raw : StringSplit( ",", inner ) )
    {
        const std::string piece = RemoveWhiteSpace( Execute( raw, false ) );
        if( LineRefused() )
            break;
        if( piece.empty() || IsNumericString( piece ) )
        {
            // The longest leading number: "1-2" reads 1; "+" alone reads 0.
            params->Add( CastFromString<double>( piece ) );
        }
        else if( piece.front() == '"' && piece.back() == '"' )
        {
            params->Add( piece.size() >= 2 ? piece.substr( 1, piece.size() - 2 ) : std::string() );
        }
        else
        {
            const std::string value = GetVariableValue( piece );
            params->Add( value.empty() ? piece : value );
        }
    }
    return params.release();
}

void CConsole::AddVariable( const std::string& name, CVarRefBase* reference )
{
    if( reference == nullptr || reference == GetVariable( name ) )
        return;
    RemoveVariable( name );
    myVariables[ Key( name ) ] = reference;
    myLongestVariableName = std::max( myLongestVariableName, name.size() );
}

void CConsole::RemoveVariable( const std::string& name )
{
    const auto found = myVariables.find( Key( name ) );
    if( found == myVariables.end() )
        return;
    delete found->second;
    myVariables.erase( found );
}

CVarRefBase* CConsole::GetVariable( const std::string& name )
{
    // Every argument of every line is looked up here: a long one is no name, unread.
    if( name.size() > myLongestVariableName )
        return nullptr;
    const auto found = myVariables.find( Key( name ) );
    return found == myVariables.end() ? nullptr : found->second;
}

std::string CConsole::GetVariableValue( const std::string& name )
{
    const CVarRefBase* variable = GetVariable( name );
    return variable ? variable->GetValue() : std::string();
}

void CConsole::SetVariableValue( const std::string& name, const std::string& value )
{
    if( GetVariable( name ) == nullptr )
        AddVariable( name, new CVarRefEmpty<std::string>( name, false ) );
    GetVariable( name )->SetValue( value );
}

std::string CConsole::Key( const std::string& name ) const
{
    return myCaseExact ? name : Uppercase( name );
}

} // namespace ceng
