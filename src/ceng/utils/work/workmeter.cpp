#include "ceng/utils/work/workmeter.h"

namespace ceng {

namespace {

// Meters are opened on the thread whose work they charge: the engine's, or a tool's own.
thread_local IWorkMeter* theMeter = nullptr;

} // namespace

CWorkScope::CWorkScope( IWorkMeter* meter ) : myOuter( theMeter )
{
    theMeter = meter;
}

CWorkScope::~CWorkScope()
{
    theMeter = myOuter;
}

IWorkMeter* OpenWorkMeter()
{
    return theMeter;
}

bool WorkAllows( EWork work, size_t count )
{
    return theMeter == nullptr || theMeter->ChargeWork( work, count );
}

bool WorkRefused()
{
    return theMeter != nullptr && theMeter->HasRefused();
}

CLiveSprite::CLiveSprite() : myCounter( theMeter ? theMeter->TakeLiveSprite() : nullptr ), myTaken( theMeter == nullptr || myCounter != nullptr )
{
    if( myCounter )
        ++*myCounter;
}

CLiveSprite::~CLiveSprite()
{
    if( myCounter )
        --*myCounter;
}

} // namespace ceng
