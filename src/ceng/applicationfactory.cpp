/*
 * Hands out consoles and the log for the whole application. The shared console is built on first
 * request with the basic library; other consoles come bare from the same maker.
 */
#include "ceng/applicationfactory.h"

#include "ceng/appbridges/consolebridge.h"
#include "ceng/commands/basiccommands.h"
#include "ceng/commands/commandfactory.h"
#include "ceng/utils/logger/logger.h"

namespace ceng {

CApplicationFactory::CApplicationFactory() : myConsoleMaker( new CConsoleMaker<CConsoleBridge> ) {}

CApplicationFactory::~CApplicationFactory()
{
    myConsoleMaker.reset();
    myConsole.reset();
    delete CLog::GetSingletonPtr();
}

CConsole* CApplicationFactory::GetConsole()
{
    if( !myConsole )
    {
        // The "basic" library is filled before it is loaded into the new console, which is why
        // these three calls come in this order.
        myConsole.reset( myConsoleMaker->GetObject() );
        LoadTheBasicCommands();
        CCommandFactory::GetSingletonPtr()->LoadCmdLibrary( "basic", myConsole.get() );
    }
    return myConsole.get();
}

CConsole* CApplicationFactory::GetNewConsole()
{
    return myConsoleMaker->GetObject();
}

CLog* CApplicationFactory::GetLogger()
{
    return CLog::GetSingletonPtr();
}

} // namespace ceng
