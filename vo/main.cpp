// The quillo program. For now it prints its version; the shell grows around it.
#include <cstdio>

#include "ceng/utils/logger/loglistenerforfile.h"

int main( int, char** )
{
    ceng::CLogListenerForFile console;
    ceng::CLog::GetSingletonPtr()->Write( "Quillo %s\n", QUILLO_VERSION );
    return 0;
}
