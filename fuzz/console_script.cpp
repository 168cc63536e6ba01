// A console script: every line of the input run as the start-up script runs, in a console of
// the application's kind with a few commands, bound variables and a "load" that may load the
// script itself (as "fuzz.txt") or any bundle script.
#include <string>

#include "ceng/appbridges/consolebridge.h"
#include "ceng/commands/consolecommand.h"
#include "ceng/utils/console/parameterlist.h"
#include "fuzz_support.h"

namespace {

// Answers with what it was given, so answers flow into other lines.
class CEcho : public ceng::CConsoleCommand
{
public:
    std::string Execute() override { return "echo"; }
    std::string Execute( ceng::CParameterList* params ) override
    {
        std::string answer;
        for( size_t i = 0; i < params->size(); ++i )
            answer += params->IsOfType( static_cast<int>( i ), ceng::CV_NUMBER ) ? std::to_string( params->GetNum( static_cast<int>( i ) ) )
                                                                                 : params->GetStr( static_cast<int>( i ) );
        return answer;
    }
};

// Runs a script in the console; names are bundle names (absolute paths would reach any file
// of the machine, devices that never end included).
class CLoad : public ceng::CConsoleCommand
{
public:
    explicit CLoad( ceng::CConsole& console ) : myConsole( console ) {}
    std::string Execute() override { return "Error: no file"; }
    std::string Execute( ceng::CParameterList* params ) override
    {
        if( params->size() == 0 || !params->IsOfType( 0, ceng::CV_STRING ) )
            return Execute();
        const std::string name = params->GetStr( 0 );
        return name.empty() || name[ 0 ] == '/' ? Execute() : myConsole.ExecuteFile( name );
    }

private:
    ceng::CConsole& myConsole;
};

} // namespace

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( "fuzz.txt", data, size );
    ceng::CConsoleBridge console;
    CEcho echo;
    CLoad load( console );
    console.AddCommand( "f", &echo );
    console.AddCommand( "g", &echo );
    console.AddCommand( "load", &load );
    int number = 0;
    unsigned int count = 0;
    float fraction = 0.0f;
    bool flag = false;
    console.AddVariable( "number", number );
    console.AddVariable( "count", count );
    console.AddVariable( "fraction", fraction );
    console.AddVariable( "flag", flag );
    console.ExecuteFile( "fuzz.txt" );
}
