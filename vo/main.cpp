// The quillo program: hosts the engine on its start-up script.
#include "vo/vo_enginehost.h"

int main( int argc, char** argv )
{
    return VoRunEngineHost( argc, argv );
}
