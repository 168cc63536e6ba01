#include "ceng/utils/work/workmeter.h"

#include <algorithm>
#include <utility>

#include "ceng/utils/logger/logger.h"

namespace ceng {

namespace {

// Meters are opened on the thread whose work they charge: the engine's, or a tool's own.
thread_local IWorkMeter* theMeter = nullptr;

} // namespace

void CDrawnArea::CountFrame( double zoom )
{
    if( myFrame == theFrame )
        return;
    Settle();
    // Marked begun first: measuring draws through the same path, which asks again.
    myFrame = theFrame;
    myFrameFill = 0;
    myFrameZoom = zoom;
    // A frame fills at most what the shares hold, grown by the zoom (setups and all): one
    // that stays within the bound so has room for everything, in any order. A zoom that is
    // not a number measures.
    myFirstMeasured = !( static_cast<double>( myCovered ) * std::max( zoom, 1.0 ) <= static_cast<double>( myBound ) );
    if( !myFirstMeasured )
        return;
    // The ranked lead the held shares' order; one that waits is not drawn at all. Measuring
    // draws, which changes no share.
    for( auto entry = myHeld.begin(); entry != myHeld.end() && entry->first.first != CDrawnShare::unranked; ++entry )
    {
        IDrawnFirst& first = *entry->second->myFirst;
        const size_t pixels = first.MeasureFrameFill();
        const bool fits = pixels <= myBound - myFrameFill;
        if( fits )
            myFrameFill += pixels;
        else
            Refuse();
        first.AdmitToFrame( fits );
    }
}

bool CDrawnArea::Refuse()
{
    if( !myBoundSaid )
        CLog::GetSingletonPtr()->Write( "%s %s: its sprites would cover more than %zu pixels of the screen at once, the "
                                        "most it may draw; those past it are not shown.\n",
                                        warning_prefix, myOwner.Text().c_str(), myBound );
    myBoundSaid = true;
    return false;
}

void CDrawnArea::Change( CDrawnShare& share, size_t pixels )
{
    if( !share.myEntered )
    {
        // Shown: last of its group in the order. Unranked shares, most of them, come last of
        // all: the end is tried first.
        share.myPlace.second = ++myShown;
        share.myEntered = true;
        myWaiting.emplace_hint( myWaiting.end(), share.myPlace, &share );
    }
    if( share.myHeld && !share.myChanged && pixels < share.myPixels )
    {
        myCovered -= share.myPixels - pixels;
        share.myPixels = pixels;
        share.myHolds = pixels;
        myOfferDue = myOfferDue || !myWaiting.empty();
        return;
    }
    share.myPixels = pixels;
    if( !share.myChanged )
    {
        share.myChanged = true;
        myChanged.emplace( share.myPlace, &share );
    }
}

void CDrawnArea::Release( CDrawnShare& share )
{
    if( !share.myEntered )
        return;
    if( share.myChanged )
        myChanged.erase( share.myPlace );
    if( share.myHeld )
    {
        myCovered -= share.myHolds;
        myHeld.erase( share.myPlace );
        myOfferDue = myOfferDue || !myWaiting.empty();
    }
    else
        myWaiting.erase( share.myPlace );
    share.myEntered = false;
    share.myHeld = false;
    share.myChanged = false;
    share.myPixels = 0;
    share.myHolds = 0;
}

void CDrawnArea::Readmit()
{
    ++myReadmissions;
    while( !myChanged.empty() )
    {
        CDrawnShare& share = *myChanged.begin()->second;
        myChanged.erase( myChanged.begin() );
        share.myChanged = false;
        Decide( share );
    }
    if( !myOfferDue )
        return;
    myOfferDue = false;
    for( auto entry = myWaiting.begin(); entry != myWaiting.end() && myCovered < myBound; )
    {
        CDrawnShare& share = *entry->second;
        ++entry;
        if( share.myPixels > myBound - myCovered )
            continue;
        myCovered += share.myPixels;
        share.myHolds = share.myPixels;
        Hold( share );
    }
    if( !myWaiting.empty() )
        Refuse();
}

void CDrawnArea::Decide( CDrawnShare& share )
{
    size_t room = myBound - myCovered + share.myHolds;
    // What it held and covers no more (it shrank back since it grew) is room given back too.
    bool givenBack = share.myPixels < share.myHolds;
    // A claim: the held shares after it give way, the last first, as far as it needs.
    if( std::exchange( share.myClaims, false ) )
        while( share.myPixels > room && !myHeld.empty() && share.myPlace < myHeld.rbegin()->first )
        {
            CDrawnShare& last = *myHeld.rbegin()->second;
            room += last.myHolds;
            last.myHolds = 0;
            Wait( last );
            givenBack = true;
        }
    if( share.myPixels <= room )
    {
        share.myHolds = share.myPixels;
        if( !share.myHeld )
            Hold( share );
    }
    else
    {
        givenBack = givenBack || share.myHolds > 0;
        share.myHolds = 0;
        if( share.myHeld )
            Wait( share );
        Refuse();
    }
    myCovered = myBound - room + share.myHolds;
    myOfferDue = myOfferDue || givenBack;
}

void CDrawnArea::Hold( CDrawnShare& share )
{
    myHeld.insert( myWaiting.extract( share.myPlace ) );
    share.myHeld = true;
}

void CDrawnArea::Wait( CDrawnShare& share )
{
    myWaiting.insert( myHeld.extract( share.myPlace ) );
    share.myHeld = false;
}

CDrawnShare::~CDrawnShare()
{
    myArea.Release( *this );
}

void CDrawnShare::Cover( size_t pixels )
{
    if( pixels == 0 )
        myArea.Release( *this );
    else if( !myEntered || pixels != myPixels )
        myArea.Change( *this, pixels );
}

void CDrawnShare::Rank( size_t rank, IDrawnFirst& first )
{
    myFirst = &first;
    if( myPlace.first == rank )
        return;
    // One that holds has its room; the rest claim theirs at the next decision they are shown in.
    myClaims = !myHeld;
    if( !myEntered )
    {
        myPlace.first = rank;
        return;
    }
    const auto move = [this, rank]( CDrawnArea::CShares& shares ) {
        auto entry = shares.extract( myPlace );
        entry.key() = CDrawnArea::CPlace( rank, myPlace.second );
        shares.insert( std::move( entry ) );
    };
    move( myHeld ? myArea.myHeld : myArea.myWaiting );
    if( myChanged )
        move( myArea.myChanged );
    myPlace.first = rank;
    if( myClaims && !myChanged )
    {
        myChanged = true;
        myArea.myChanged.emplace( myPlace, this );
    }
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
