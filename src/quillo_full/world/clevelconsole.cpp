#include "quillo_full/world/clevelconsole.h"

#include <memory>

#include "ceng/commands/commandargs.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/task_sdl_mixer/task_audio_sdlmixer.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/levelbudget.h"

namespace quillo {

namespace {

// The task that a level's "Game::" lines name: the game's own commands.
const char* const game_namespace = "Game";
// The sound task, of which a level may only play an effect of the game's data.
const char* const audio_namespace = "Audio";
const char* const play_effect = "PlayEffect";

bool HasOutsideQuotes( const std::string& what, const std::string& line )
{
    return ceng::StringFind( what, line, 0 ) != std::string::npos;
}

} // namespace

// What the work of a line is charged to, opened together and closed together. A level's line:
// what it loads (a background element, a camera animation) is the level's, a file it names
// again is the one the level has read already, and its work is charged to the level. The
// game's own work inside a line: nothing of these is open.
class CLevelConsole::CScopes
{
public:
    CScopes( ceng::CLoadBudget* budget, const std::shared_ptr<ceng::CXmlLoad>& files, ceng::IWorkMeter* meter ) :
        charged( budget ), files( files ), work( meter )
    {
    }

    const ceng::CLoadBudgetScope charged;
    const ceng::CXmlLoadScope files;
    const ceng::CWorkScope work;
};

// The level console's depth one line deeper while it lives; the depth it found is put back
// however the line ends, so that an exception leaves no line running.
class CLevelConsole::CLineDepth
{
public:
    explicit CLineDepth( int& depth ) : myDepth( depth ), myOuter( depth ) { ++myDepth; }
    ~CLineDepth() { myDepth = myOuter; }
    CLineDepth( const CLineDepth& ) = delete;
    CLineDepth& operator=( const CLineDepth& ) = delete;

private:
    int& myDepth;
    const int myOuter;
};

CLevelConsole::CLinesScope::CLinesScope()
{
    CLevelConsole* console = CLevelConsole::GetSingletonPtr();
    if( console->myLinesOpen )
        return;
    myScopes.reset( new CScopes( &LevelBudget(), LevelXmlFiles(), CLevelWork::GetSingletonPtr() ) );
    console->myLinesOpen = true;
}

CLevelConsole::CLinesScope::~CLinesScope()
{
    if( myScopes )
        CLevelConsole::GetSingletonPtr()->myLinesOpen = false;
}

CLevelConsole::CGameScope::CGameScope() :
    myScopes( new CScopes( nullptr, std::shared_ptr<ceng::CXmlLoad>(), nullptr ) ),
    myLinesWereOpen( CLevelConsole::GetSingletonPtr()->myLinesOpen )
{
    CLevelConsole::GetSingletonPtr()->myLinesOpen = false;
}

CLevelConsole::CGameScope::~CGameScope()
{
    CLevelConsole::GetSingletonPtr()->myLinesOpen = myLinesWereOpen;
}

void CLevelConsole::Run( const std::string& line )
{
    myStepCalls += line.size() / line_chars_per_call;
    const CLinesScope lines;
    Execute( line, false );
}

void CLevelConsole::StartLevel()
{
    myRefusedNames.clear();
    myStepCalls = 0;
    myStepRecords = 0;
    myStopped = false;
    // Held by scopes, which put them back however a line ends; set anew all the same.
    myDepth = 0;
    myLinesOpen = false;
    CLevelWork::GetSingletonPtr()->StartLevel();
}

bool CLevelConsole::ChargeRecords( size_t records, size_t idChars )
{
    return ChargeCalls( records * ( 1 + idChars / id_chars_per_record ) / records_per_call );
}

bool CLevelConsole::ChargeStepRecords( size_t records )
{
    myStepRecords += records;
    const size_t calls = myStepRecords / records_per_call;
    myStepRecords %= records_per_call;
    return ChargeStepCalls( calls );
}

bool CLevelConsole::ChargeShapes( size_t shapes )
{
    return ChargeCalls( shapes / shapes_per_call );
}

bool CLevelConsole::ChargeCalls( size_t calls )
{
    if( myDepth == 0 )
        return true;
    return ChargeStepCalls( calls );
}

bool CLevelConsole::ChargeStepCalls( size_t calls )
{
    myStepCalls += calls;
    if( myStepCalls > max_script_calls_per_step )
        myStopped = true;
    return !myStopped;
}

std::string CLevelConsole::Execute( const std::string& line, bool echo )
{
    // Counted at every depth: the inner calls of a line are where its work is.
    if( !myStopped && ++myStepCalls > max_script_calls_per_step )
        myStopped = true;
    if( myStopped )
        return std::string();
    const CLineDepth depth( myDepth );
    return CConsole::Execute( line, echo );
}

std::string CLevelConsole::ExecuteVariable( const std::string& line, const std::string& name )
{
    if( HasOutsideQuotes( "(", line ) )
        return Refuse( ceng::RemoveWhiteSpace( name ), "the command " + ceng::QuotedText( ceng::RemoveWhiteSpace( name ) ) );
    if( HasOutsideQuotes( "=", line ) )
    {
        const std::string variable = ceng::RemoveWhiteSpace( line.substr( 0, ceng::StringFind( "=", line, 0 ) ) );
        return Refuse( variable + " =", "setting " + ceng::QuotedText( variable ) );
    }
    return CConsole::ExecuteVariable( line, name );
}

std::string CLevelConsole::ExecuteNamespace( const std::string& ns, const std::string& rest )
{
    const std::string task = ceng::RemoveWhiteSpace( ns );
    if( task == game_namespace )
        return Execute( rest, false );
    if( task == audio_namespace && ceng::RemoveWhiteSpace( GetCommandName( rest ) ) == play_effect )
        return PlayEffect( rest );
    return Refuse( task + "::", "a line for " + ceng::QuotedText( task ) );
}

std::string CLevelConsole::PlayEffect( const std::string& call )
{
    // The name is evaluated here, so nothing of the line runs on the sound task's console.
    const std::unique_ptr<ceng::CParameterList> params( ParseParameters( call ) );
    if( !ceng::ArgIs( params.get(), 0, ceng::CV_STRING ) )
        return Refuse( std::string( audio_namespace ) + "::" + play_effect + " without a file name",
                       "a sound without a file name" );
    const std::string file = params->GetStr( 0 );
    if( IsContainedFileName( "A level's sound", file ) && ceng::IsUsableSoundName( file ) )
        ceng::CTaskFactory::GetSingletonPtr()->ExecuteCommand( audio_namespace,
                                                              std::string( play_effect ) + "(\"" + file + "\")" );
    return std::string();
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
