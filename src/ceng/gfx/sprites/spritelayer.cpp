#include "ceng/gfx/sprites/spritelayer.h"

#include <algorithm>
#include <limits>

namespace ceng {

namespace {

using CPlace = CSpriteOrder::CPlace;

const int64_t lowest_rank = std::numeric_limits<int64_t>::min();
const int64_t highest_rank = std::numeric_limits<int64_t>::max();

// Behind every place a layer can hold, and in front of them.
const CPlace behind_all{ std::numeric_limits<int>::max(), highest_rank };
const CPlace in_front_of_all{ std::numeric_limits<int>::min(), lowest_rank };

// Just behind place: nothing can stand between the two.
CPlace JustBehind( const CPlace& place )
{
    return CPlace{ place.z, place.rank + 1 };
}

} // namespace

CSpriteLayer::CSpriteLayer() :
    myErasedTo( in_front_of_all ), myFirstDue( mySprites.end() ), myTarget( nullptr ), myRedrawMark( 0 )
{
}

CSpriteLayer::~CSpriteLayer() = default;

int CSpriteLayer::GetType() const
{
    return sprite_layer;
}

bool CSpriteLayer::IsEmpty() const
{
    return mySprites.IsEmpty();
}

void CSpriteLayer::RaiseMark( int z )
{
    myRedrawMark = std::max( myRedrawMark, z );
}

void CSpriteLayer::EraseBefore( const CPlace& bound )
{
    if( myTarget == nullptr )
        return;
    // Erasing draws into the target, never into this layer's lists. The members that joined
    // the part already erased lie in front of all the rest.
    while( !myDueInFront.empty() && myDueInFront.begin()->first < bound )
    {
        const CSpriteOrder::const_iterator place = myDueInFront.begin()->second;
        myDueInFront.erase( myDueInFront.begin() );
        if( TakeDue( place ) )
            place->second->Hide( *myTarget );
    }
    if( !( myErasedTo < bound ) )
        return;
    for( ; myFirstDue != mySprites.end() && myFirstDue->first < bound; ++myFirstDue )
        if( TakeDue( myFirstDue ) )
            myFirstDue->second->Hide( *myTarget );
    myErasedTo = bound;
}

void CSpriteLayer::EraseUpTo( CSpriteOrder::const_iterator place )
{
    EraseBefore( place == mySprites.end() ? behind_all : JustBehind( place->first ) );
}

void CSpriteLayer::MarkBefore( CSpriteOrder::const_iterator place )
{
    if( place == mySprites.end() )
    {
        if( !mySprites.IsEmpty() )
            RaiseMark( std::prev( mySprites.end() )->first.z );
    }
    else if( place != mySprites.begin() )
    {
        RaiseMark( std::prev( place )->first.z );
    }
}

void CSpriteLayer::InsertByZ( CSprite* s )
{
    EraseBefore( CPlace{ s->GetZ(), lowest_rank } );
    const CSpriteOrder::const_iterator place = mySprites.Insert( s );
    mySprites.SetMark( place, true );
    if( place->first < myErasedTo )
        myDueInFront.emplace( place->first, place );
    else if( myFirstDue == mySprites.end() || place->first < myFirstDue->first )
        myFirstDue = place;
}

void CSpriteLayer::Leave( CSpriteOrder::const_iterator place )
{
    // Erasing lists a member here only to reach it before it leaves, unless the layer has lost
    // its target meanwhile.
    myDueInFront.erase( place->first );
    const CSpriteOrder::const_iterator next = mySprites.Erase( place );
    if( myFirstDue == place )
        myFirstDue = next;
}

bool CSpriteLayer::TakeDue( CSpriteOrder::const_iterator place )
{
    const bool due = mySprites.IsMarked( place );
    mySprites.SetMark( place, false );
    return due;
}

void CSpriteLayer::DueFromFront()
{
    myErasedTo = in_front_of_all;
    myDueInFront.clear();
    myFirstDue = mySprites.begin();
}

void CSpriteLayer::AddSprite( CSprite* s )
{
    if( s == nullptr )
        return;
    CheckUpdate();
    InsertByZ( s );
    RaiseMark( s->GetZ() );
}

void CSpriteLayer::RemoveSprite( CSprite* s )
{
    CheckUpdate();
    const CSpriteOrder::const_iterator place = mySprites.Find( s );
    MarkBefore( place );
    EraseUpTo( place );
    // Found again: erasing draws, and nothing is kept across it.
    const CSpriteOrder::const_iterator member = mySprites.Find( s );
    if( member != mySprites.end() )
        Leave( member );
}

void CSpriteLayer::SortSprites()
{
    // A moved member keeps its mark, but may now stand anywhere.
    if( mySprites.Resort() )
        DueFromFront();
}

void CSpriteLayer::HideTo( CSprite* s )
{
    if( s == nullptr )
        return;
    const CSpriteOrder::const_iterator place = mySprites.Find( s );
    const bool member = place != mySprites.end();
    // A member is erased once until it is drawn again; a sprite of no place here is told all
    // the same.
    if( myRedrawMark > s->GetZ() && myTarget != nullptr && ( !member || TakeDue( place ) ) )
        s->Hide( *myTarget );
    EraseUpTo( mySprites.Find( s ) );
    if( member )
        RaiseMark( s->GetZ() );
    else if( !mySprites.IsEmpty() )
        myRedrawMark = std::prev( mySprites.end() )->first.z;
}

void CSpriteLayer::HideTo( int z )
{
    EraseBefore( CPlace{ z, highest_rank } );
    RaiseMark( z );
}

void CSpriteLayer::SetTarget( CSprite* target )
{
    myTarget = target;
}

CSprite* CSpriteLayer::GetTarget()
{
    return myTarget;
}

void CSpriteLayer::HideSprite( CSprite* s )
{
    CheckUpdate();
    const CSpriteOrder::const_iterator place = mySprites.Find( s );
    if( place == mySprites.begin() && place != mySprites.end() )
        RaiseMark( s->GetZ() );
    else
        MarkBefore( place );
    EraseUpTo( place );
    const CSpriteOrder::const_iterator member = mySprites.Find( s );
    if( member != mySprites.end() )
        Leave( member );
    myHiddenSprites.insert( s );
}

void CSpriteLayer::ShowSprite( CSprite* s )
{
    if( myHiddenSprites.count( s ) == 0 )
        return;
    CheckUpdate();
    const auto hidden = myHiddenSprites.find( s );
    if( hidden != myHiddenSprites.end() )
        myHiddenSprites.erase( hidden );
    InsertByZ( s );
    RaiseMark( s->GetZ() );
}

void CSpriteLayer::ForgetHidden( const CSprite* s )
{
    const auto hidden = myHiddenSprites.find( s );
    if( hidden != myHiddenSprites.end() )
        myHiddenSprites.erase( hidden );
}

bool CSpriteLayer::Draw( const CSprite& target )
{
    if( mySprites.IsEmpty() )
        return false;
    // From the deepest member at or in front of the mark to the front (drawing a member
    // changes no layer); each drawn is due to be erased.
    const std::vector<CSprite*>& walk = mySprites.Walk();
    for( size_t i = mySprites.WalkAfter( myRedrawMark ); i-- > 0; )
    {
        walk[ i ]->Draw( target );
        myRedrawMark = mySprites.WalkZ( i );
        mySprites.MarkWalked( i );
    }
    DueFromFront();
    // Next time only what lies in front of the frontmost repainted member is due.
    --myRedrawMark;
    return true;
}

} // namespace ceng
