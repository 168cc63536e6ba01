#include "ceng/gfx/sprites/spritelayer.h"

#include <algorithm>

#include "ceng/gfx/sprites/spriteorder.h"

namespace ceng {

CSpriteLayer::CSpriteLayer() : myTarget( nullptr ), myRedrawMark( 0 ) {}

CSpriteLayer::~CSpriteLayer() = default;

int CSpriteLayer::GetType() const
{
    return sprite_layer;
}

bool CSpriteLayer::IsEmpty() const
{
    return mySprites.empty();
}

void CSpriteLayer::Erase( CSprite* s )
{
    if( myTarget != nullptr )
        s->Hide( *myTarget );
}

void CSpriteLayer::RaiseMark( int z )
{
    myRedrawMark = std::max( myRedrawMark, z );
}

CSpriteLayer::Sprites::iterator CSpriteLayer::EraseUpTo( CSprite* s )
{
    // Indexes, not iterators: erasing draws, and drawing must not be able to move the list
    // under a live iterator.
    size_t i = 0;
    for( ; i < mySprites.size(); ++i )
    {
        CSprite* member = mySprites[ i ];
        Erase( member );
        if( member == s )
            break;
    }
    return mySprites.begin() + static_cast<std::ptrdiff_t>( i );
}

void CSpriteLayer::MarkBefore( Sprites::iterator position )
{
    if( position == mySprites.end() )
    {
        if( !mySprites.empty() )
            RaiseMark( mySprites.back()->GetZ() );
    }
    else if( position != mySprites.begin() )
    {
        RaiseMark( ( *( position - 1 ) )->GetZ() );
    }
}

void CSpriteLayer::InsertByZ( CSprite* s )
{
    const int z = s->GetZ();
    size_t i = 0;
    for( ; i < mySprites.size() && mySprites[ i ]->GetZ() < z; ++i )
        Erase( mySprites[ i ] );
    mySprites.insert( mySprites.begin() + static_cast<std::ptrdiff_t>( i ), s );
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
    const Sprites::iterator position = EraseUpTo( s );
    MarkBefore( position );
    if( position != mySprites.end() )
        mySprites.erase( position );
}

void CSpriteLayer::SortSprites()
{
    SortByZ( mySprites );
}

void CSpriteLayer::HideTo( CSprite* s )
{
    if( s == nullptr )
        return;
    if( myRedrawMark > s->GetZ() )
        Erase( s );
    if( EraseUpTo( s ) != mySprites.end() )
        RaiseMark( s->GetZ() );
    else if( !mySprites.empty() )
        myRedrawMark = mySprites.back()->GetZ();
}

void CSpriteLayer::HideTo( int z )
{
    for( size_t i = 0; i < mySprites.size() && mySprites[ i ]->GetZ() <= z; ++i )
        Erase( mySprites[ i ] );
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
    const Sprites::iterator position = EraseUpTo( s );
    if( position == mySprites.begin() && position != mySprites.end() )
        RaiseMark( s->GetZ() );
    else
        MarkBefore( position );
    if( position != mySprites.end() )
        mySprites.erase( position );
    myHiddenSprites.push_back( s );
}

void CSpriteLayer::ShowSprite( CSprite* s )
{
    if( std::find( myHiddenSprites.begin(), myHiddenSprites.end(), s ) == myHiddenSprites.end() )
        return;
    CheckUpdate();
    RemoveFirst( myHiddenSprites, s );
    InsertByZ( s );
    RaiseMark( s->GetZ() );
}

bool CSpriteLayer::Draw( const CSprite& target )
{
    if( mySprites.empty() )
        return false;
    for( size_t i = mySprites.size(); i-- > 0; )
    {
        CSprite* member = mySprites[ i ];
        if( member->GetZ() > myRedrawMark )
            continue;
        member->Draw( target );
        myRedrawMark = member->GetZ();
    }
    // Next time only what lies in front of the frontmost repainted member is due.
    --myRedrawMark;
    return true;
}

} // namespace ceng
