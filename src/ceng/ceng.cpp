/*
 * Starts the engine from the command line and passes each loop call on to the kernel singleton.
 */
#include "ceng/ceng.h"

#include <vector>

#include "ceng/applicationfactory.h"
#include "ceng/kernel.h"
#include "ceng/utils/console/console.h"

namespace ceng {

Ceng::Ceng( int argc, char** argv ) : myKernel( nullptr ), myScript( "autoexec.txt" )
{
    std::vector<std::string> args;
    // Starting at 1 skips the program name, a null argv skips the loop, and a null entry is kept
    // as an empty string. Example: argv { "app", "boot.txt", "x" } runs "boot.txt".
    for( int i = 1; argv != nullptr && i < argc; ++i )
        args.push_back( argv[ i ] ? argv[ i ] : "" );
    if( !args.empty() )
        myScript = args.front();

    myKernel = CKernel::GetSingletonPtr();
    // The script's answers are dropped: commands that fail say so in the log themselves.
    CApplicationFactory::GetSingletonPtr()->GetConsole()->ExecuteFile( myScript );
}

bool Ceng::SingleLoop()
{
    return myKernel->SingleLoop();
}

int Ceng::GetMsUntilNextPass() const
{
    return myKernel->GetMsUntilNextPass();
}

bool Ceng::SingleLoopOnlyGfx()
{
    return myKernel->SingleLoopOnlyGfx();
}

} // namespace ceng
