#include "ceng/gfx/animation/animationupdator.h"

#include <iterator>
#include <vector>

#include "ceng/gfx/animation/animatedsprite.h"
#include "ceng/gfx/animation/externalanimator.h"
#include "ceng/utils/work/workmeter.h"

namespace ceng {

namespace {

// A dying sprite takes its animators with it.
void ReleaseAnimatorsOf( CSprite* sprite )
{
    CAnimationUpdator::GetSingletonPtr()->RemoveExternal( sprite );
}

} // namespace

CAnimationUpdator::CAnimationUpdator() :
    myLastUpdateTime( 0 ),
    myCurrentSprite( nullptr ),
    myCurrentExternal( nullptr )
{
    CSprite::SetReleaseListener( &ReleaseAnimatorsOf );
}

CAnimationUpdator::~CAnimationUpdator()
{
    CSprite::SetReleaseListener( nullptr );
    // Unlisted first, so the animators' destructors find nothing to remove.
    const std::list<IExternalAnimator*> animators = std::move( myExternals );
    myExternals.clear();
    myExternalPlaces.clear();
    myExternalsBySprite.clear();
    for( IExternalAnimator* animator : animators )
        delete animator;
}

void CAnimationUpdator::Update( unsigned int now )
{
    myLastUpdateTime = now;
    UpdateExternals( now );
    // Sorted when the pass starts, so it meets every due sprite, whatever moved their times
    // since the last pass. Stable: sprites due at the same time keep the order in which they
    // were added.
    mySprites.sort( []( const CAnimatedSprite* a, const CAnimatedSprite* b ) {
        return a->GetNextUpdate() < b->GetNextUpdate();
    } );
    UpdateSprites( now );
}

void CAnimationUpdator::UpdateExternals( unsigned int now )
{
    // Removing other animators leaves this entry valid; removing this one clears the current
    // animator, and the pass ends without touching its entry.
    auto entry = myExternals.begin();
    while( entry != myExternals.end() )
    {
        myCurrentExternal = *entry;
        // One that came dead (refused) goes without running.
        if( !myCurrentExternal->IsDead() )
            myCurrentExternal->Update( now );
        if( myCurrentExternal == nullptr )
            return;
        if( !myCurrentExternal->IsDead() )
        {
            ++entry;
            continue;
        }
        IExternalAnimator* dead = myCurrentExternal;
        myCurrentExternal = nullptr;
        entry = EraseExternal( entry );
        delete dead;
    }
    myCurrentExternal = nullptr;
}

void CAnimationUpdator::UpdateSprites( unsigned int now )
{
    auto entry = mySprites.begin();
    while( entry != mySprites.end() && ( *entry )->GetNextUpdate() <= now )
    {
        myCurrentSprite = *entry;
        myCurrentSprite->SetTime( now );
        myCurrentSprite->Update();
        // Paused at the end of its animation, or otherwise gone: the rest wait for the next pass.
        if( myCurrentSprite == nullptr )
            return;
        ++entry;
    }
    myCurrentSprite = nullptr;
}

bool CAnimationUpdator::AddSprite( CAnimatedSprite* sprite )
{
    // A sprite listed already plays on; a new one is a new animation for its content to pay for.
    if( !IsListed( sprite ) && !WorkAllows( EWork::animator ) )
        return false;
    RemoveSprite( sprite );
    // The next pass sorts it into place.
    myEntries[ sprite ] = mySprites.insert( mySprites.end(), sprite );
    return true;
}

void CAnimationUpdator::RemoveSprite( CAnimatedSprite* sprite )
{
    if( myCurrentSprite == sprite )
        myCurrentSprite = nullptr;
    const auto entry = myEntries.find( sprite );
    if( entry == myEntries.end() )
        return;
    mySprites.erase( entry->second );
    myEntries.erase( entry );
}

void CAnimationUpdator::AddExternal( IExternalAnimator* animator, CSprite* sprite )
{
    myExternals.push_back( animator );
    myExternalPlaces[ animator ] = CExternalPlace{ std::prev( myExternals.end() ), sprite };
    myExternalsBySprite.emplace( sprite, animator );
}

std::list<IExternalAnimator*>::iterator CAnimationUpdator::EraseExternal( std::list<IExternalAnimator*>::iterator entry )
{
    const auto place = myExternalPlaces.find( *entry );
    const auto range = myExternalsBySprite.equal_range( place->second.sprite );
    for( auto bySprite = range.first; bySprite != range.second; ++bySprite )
        if( bySprite->second == *entry )
        {
            myExternalsBySprite.erase( bySprite );
            break;
        }
    myExternalPlaces.erase( place );
    return myExternals.erase( entry );
}

void CAnimationUpdator::RemoveExternal( IExternalAnimator* animator )
{
    if( myCurrentExternal == animator )
        myCurrentExternal = nullptr;
    const auto place = myExternalPlaces.find( animator );
    if( place != myExternalPlaces.end() )
        EraseExternal( place->second.entry );
}

void CAnimationUpdator::RemoveExternal( CSprite* sprite )
{
    std::vector<IExternalAnimator*> animators;
    const auto range = myExternalsBySprite.equal_range( sprite );
    for( auto bySprite = range.first; bySprite != range.second; ++bySprite )
        animators.push_back( bySprite->second );
    for( IExternalAnimator* animator : animators )
    {
        // Unlisted first, so that its destructor finds nothing to remove.
        RemoveExternal( animator );
        delete animator;
    }
}

unsigned int CAnimationUpdator::GetLastUpdateTime() const
{
    return myLastUpdateTime;
}

bool CAnimationUpdator::IsListed( const CAnimatedSprite* sprite ) const
{
    return myEntries.count( sprite ) != 0;
}

int CAnimationUpdator::GetExternalCount() const
{
    return static_cast<int>( myExternals.size() );
}

} // namespace ceng
