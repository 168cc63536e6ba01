#include "ceng/utils/work/workmeter.h"

#include <algorithm>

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
    for( const auto& first : myFirst )
    {
        const size_t pixels = first.second->MeasureFrameFill();
        const bool fits = pixels <= myBound - myFrameFill;
        if( fits )
            myFrameFill += pixels;
        else
            Refuse();
        first.second->AdmitToFrame( fits );
    }
}

void CDrawnArea::PutFirst( IDrawnFirst* first, size_t rank )
{
    if( std::any_of( myFirst.begin(), myFirst.end(), [first]( const auto& entry ) { return entry.second == first; } ) )
        return;
    const auto after = std::upper_bound( myFirst.begin(), myFirst.end(), rank,
                                         []( size_t r, const auto& entry ) { return r < entry.first; } );
    myFirst.insert( after, std::make_pair( rank, first ) );
}

void CDrawnArea::DropFirst( IDrawnFirst* first )
{
    myFirst.erase( std::remove_if( myFirst.begin(), myFirst.end(), [first]( const auto& entry ) { return entry.second == first; } ),
                   myFirst.end() );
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

void CDrawnArea::Readmit()
{
    myReadmitDue = false;
    ++myReadmissions;
    myCovered = 0;
    myWaiting = 0;
    const auto takes = [this]( size_t pixels ) {
        if( pixels > myBound - myCovered )
            return false;
        myCovered += pixels;
        return true;
    };
    // The ranked shares come first in the order: they hold their room by rank, whatever they
    // held before.
    auto rest = myShares.begin();
    for( ; rest != myShares.end() && rest->first.first != CDrawnShare::unranked; ++rest )
    {
        CDrawnShare& share = *rest->second;
        share.myHolds = takes( share.myPixels ) ? share.myPixels : 0;
    }
    // What is held keeps what it holds, as far as it still covers it, while the room the
    // ranked left allows: the shares shown last give way.
    for( auto entry = rest; entry != myShares.end(); ++entry )
    {
        CDrawnShare& share = *entry->second;
        const size_t kept = std::min( share.myHolds, share.myPixels );
        if( share.myHolds > 0 )
            share.myHolds = takes( kept ) ? kept : 0;
    }
    // What grew takes more only from the room left; one that finds none gives its room back.
    for( auto entry = rest; entry != myShares.end(); ++entry )
    {
        CDrawnShare& share = *entry->second;
        if( share.myHolds == 0 || share.myHolds == share.myPixels )
            continue;
        if( takes( share.myPixels - share.myHolds ) )
            share.myHolds = share.myPixels;
        else
        {
            myCovered -= share.myHolds;
            share.myHolds = 0;
        }
    }
    // What waits takes what is left, in its order.
    for( auto entry = rest; entry != myShares.end(); ++entry )
    {
        CDrawnShare& share = *entry->second;
        if( share.myHolds == 0 && takes( share.myPixels ) )
            share.myHolds = share.myPixels;
    }
    for( const auto& entry : myShares )
        myWaiting += entry.second->myHolds == 0 ? 1 : 0;
    if( myWaiting > 0 )
        Refuse();
}

void CDrawnArea::Admit( CDrawnShare& share )
{
    // A look due decides for every change since the last one, in the shares' order.
    if( myReadmitDue )
        return;
    const size_t holds = share.myHolds;
    if( share.myPixels <= myBound - myCovered + holds )
    {
        myCovered = myCovered - holds + share.myPixels;
        share.myHolds = share.myPixels;
        if( holds == 0 )
            --myWaiting;
        else if( share.myPixels < holds )
            myReadmitDue = myWaiting > 0;
        return;
    }
    // A ranked share takes its room from those after it at the next look, however many ask
    // before that: one walk of the shares serves them all.
    if( share.myPlace.first != CDrawnShare::unranked )
    {
        myReadmitDue = true;
        return;
    }
    if( holds > 0 )
    {
        // It waits as a whole, and what waited may fit in the room it gives back.
        share.myHolds = 0;
        myCovered -= holds;
        myReadmitDue = myWaiting > 0;
        ++myWaiting;
    }
    Refuse();
}

void CDrawnArea::Release( CDrawnShare& share )
{
    if( share.myHolds == 0 )
        --myWaiting;
    else
    {
        myCovered -= share.myHolds;
        share.myHolds = 0;
        myReadmitDue = myReadmitDue || myWaiting > 0;
    }
}

CDrawnShare::~CDrawnShare()
{
    Leave();
}

void CDrawnShare::Cover( size_t pixels )
{
    if( pixels == 0 )
    {
        Leave();
        return;
    }
    if( myEntered && pixels == myPixels )
        return;
    Enter();
    myPixels = pixels;
    myArea.Admit( *this );
}

void CDrawnShare::Rank( size_t rank )
{
    if( myPlace.first == rank )
        return;
    if( !myEntered )
    {
        myPlace.first = rank;
        return;
    }
    auto entry = myArea.myShares.extract( myPlace );
    myPlace.first = rank;
    entry.key() = myPlace;
    myArea.myShares.insert( std::move( entry ) );
    // A share moved in the order may find room, or leave room, before what waits.
    if( myArea.myWaiting > 0 )
        myArea.myReadmitDue = true;
}

void CDrawnShare::Enter()
{
    if( myEntered )
        return;
    // The order shown is kept while it covers anything: a share hidden and shown again comes
    // after those shown meanwhile.
    myPlace.second = ++myArea.myShown;
    // Unranked shares, most of them, come last in the order: the end is tried first.
    myArea.myShares.emplace_hint( myArea.myShares.end(), myPlace, this );
    myEntered = true;
    // It waits until it is admitted.
    ++myArea.myWaiting;
}

void CDrawnShare::Leave()
{
    if( !myEntered )
        return;
    myArea.Release( *this );
    myArea.myShares.erase( myPlace );
    myEntered = false;
    myPixels = 0;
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
