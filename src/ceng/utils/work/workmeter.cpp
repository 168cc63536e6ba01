#include "ceng/utils/work/workmeter.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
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
    if( share.myPixels == 0 )
    {
        // Shown: last of its group in the order. Unranked shares, most of them, come last of
        // all: the end is tried first.
        share.myPlace.second = ++myShown;
        CShares& group = GroupOf( share );
        group.emplace_hint( group.end(), share.myPlace, &share );
    }
    share.myPixels = pixels;
    myDue = true;
}

void CDrawnArea::Rerank( CDrawnShare& share, size_t rank )
{
    // One that holds has its room; the rest claim theirs at the next decision they are shown in.
    const bool claims = share.myHolds == 0;
    if( share.myPixels == 0 )
    {
        share.myPlace.first = rank;
        share.myClaims = claims;
        return;
    }
    auto entry = GroupOf( share ).extract( share.myPlace );
    share.myPlace.first = rank;
    share.myClaims = claims;
    entry.key() = share.myPlace;
    GroupOf( share ).insert( std::move( entry ) );
    myDue = myDue || claims;
}

void CDrawnArea::Release( CDrawnShare& share )
{
    if( share.myPixels == 0 )
        return;
    GroupOf( share ).erase( share.myPlace );
    share.myPixels = 0;
    share.myHolds = 0;
    myDue = true;
}

void CDrawnArea::Decide()
{
    ++myReadmissions;
    myDue = false;
    // 1. What went left the order as it went; what shrank holds its new size, what grew what
    // it held until its turn.
    size_t room = myBound;
    myTurns.clear();
    for( const auto& entry : myHeld )
    {
        CDrawnShare& share = *entry.second;
        if( share.myPixels > share.myHolds )
            myTurns.push_back( &share );
        else
            share.myHolds = share.myPixels;
        room -= share.myHolds;
    }
    // 2. The grown and the claims in order, each its whole size from the room left, what it
    // held counted, or nothing.
    const size_t grown = myTurns.size();
    for( const auto& entry : myClaims )
        myTurns.push_back( entry.second );
    std::inplace_merge( myTurns.begin(), myTurns.begin() + static_cast<std::ptrdiff_t>( grown ), myTurns.end(),
                        []( const CDrawnShare* a, const CDrawnShare* b ) { return a->myPlace < b->myPlace; } );
    for( CDrawnShare* share : myTurns )
    {
        room += share->myHolds;
        if( share->myClaims && share->myPixels > room )
            room += GiveWay( share->myPlace, share->myPixels - room );
        const size_t holds = share->myPixels <= room ? share->myPixels : 0;
        room -= holds;
        Decided( *share, holds );
    }
    // 3. What waits, in order, where it fits (each covers something: none fits in no room).
    for( auto entry = myWaiting.begin(); entry != myWaiting.end() && room > 0; )
    {
        CDrawnShare& share = *entry->second;
        ++entry;
        if( share.myPixels <= room )
        {
            room -= share.myPixels;
            Decided( share, share.myPixels );
        }
    }
    myCovered = myBound - room;
    if( !myWaiting.empty() )
        Refuse();
}

size_t CDrawnArea::GiveWay( const CPlace& place, size_t needed )
{
    size_t given = 0;
    auto first = myHeld.end();
    while( given < needed && first != myHeld.begin() && place < std::prev( first )->first )
        given += ( --first )->second->myHolds;
    if( given < needed )
        return 0;
    while( first != myHeld.end() )
        Decided( *( first++ )->second, 0 );
    return given;
}

CDrawnArea::CShares& CDrawnArea::GroupOf( const CDrawnShare& share )
{
    return share.myHolds > 0 ? myHeld : share.myClaims ? myClaims : myWaiting;
}

void CDrawnArea::Decided( CDrawnShare& share, size_t holds )
{
    CShares& from = GroupOf( share );
    share.myHolds = holds;
    share.myClaims = false;
    CShares& to = GroupOf( share );
    if( &to != &from )
        to.insert( from.extract( share.myPlace ) );
}

CDrawnShare::~CDrawnShare()
{
    myArea.Release( *this );
}

void CDrawnShare::Cover( size_t pixels )
{
    if( pixels == 0 )
        myArea.Release( *this );
    else if( pixels != myPixels )
        myArea.Change( *this, pixels );
}

void CDrawnShare::Rank( size_t rank, IDrawnFirst& first )
{
    myFirst = &first;
    if( myPlace.first != rank )
        myArea.Rerank( *this, rank );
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
