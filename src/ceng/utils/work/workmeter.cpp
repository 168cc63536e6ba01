#include "ceng/utils/work/workmeter.h"

#include "ceng/utils/logger/logger.h"

namespace ceng {

namespace {

// Meters are opened on the thread whose work they charge: the engine's, or a tool's own.
thread_local IWorkMeter* theMeter = nullptr;

} // namespace

bool CDrawnArea::Take( size_t pixels )
{
    if( pixels > myBound - myCovered )
        return Refuse();
    myCovered += pixels;
    return true;
}

bool CDrawnArea::FillFrame( size_t pixels )
{
    if( myFrame != theFrame )
    {
        myFrame = theFrame;
        myFrameFill = 0;
    }
    if( pixels > myBound - myFrameFill )
        return Refuse();
    myFrameFill += pixels;
    return true;
}

bool CDrawnArea::Refuse()
{
    if( !myBoundSaid )
        CLog::GetSingletonPtr()->Write( "%s %s: its sprites would cover more than %zu pixels of the screen at once, the "
                                        "most it may draw; those past it are not shown.\n",
                                        warning_prefix, myOwner.c_str(), myBound );
    myBoundSaid = true;
    return false;
}

void CDrawnArea::Give( size_t pixels )
{
    myCovered -= pixels < myCovered ? pixels : myCovered;
}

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
