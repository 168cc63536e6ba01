#ifndef QUILLO_TESTS_CENG_GFX_SPRITES_DEPTH_MODEL_H
#define QUILLO_TESTS_CENG_GFX_SPRITES_DEPTH_MODEL_H

// The depth order a layer keeps, kept the plain way beside it: a list searched and shifted at
// every change, slow but plainly right. A fixed-seed mix of joins, hides, shows, removals and
// depth changes over thousands of sprites is played on a layer and on the model alike, and
// the layer must draw what the model lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "ceng/gfx/sprites/spritelayer.h"

namespace testsupport {

class CDepthModel
{
public:
    /// In front of the sprites of its Z and behind those of a lower Z.
    void Add( ceng::CSprite* s )
    {
        const auto place = std::find_if( sprites.begin(), sprites.end(),
                                         [s]( const ceng::CSprite* o ) { return o->GetZ() >= s->GetZ(); } );
        sprites.insert( place, s );
    }
    void Remove( const ceng::CSprite* s )
    {
        const auto found = std::find( sprites.begin(), sprites.end(), s );
        if( found != sprites.end() )
            sprites.erase( found );
    }
    void Hide( ceng::CSprite* s )
    {
        Remove( s );
        hidden.push_back( s );
    }
    void Show( ceng::CSprite* s )
    {
        const auto found = std::find( hidden.begin(), hidden.end(), s );
        if( found == hidden.end() )
            return;
        hidden.erase( found );
        Add( s );
    }
    void Sort()
    {
        std::stable_sort( sprites.begin(), sprites.end(),
                          []( const ceng::CSprite* a, const ceng::CSprite* b ) { return a->GetZ() < b->GetZ(); } );
    }
    /// Back to front, as a layer draws.
    std::vector<const ceng::CSprite*> Drawn() const { return { sprites.rbegin(), sprites.rend() }; }

    /// Front to back.
    std::vector<ceng::CSprite*> sprites;
    std::vector<ceng::CSprite*> hidden;
};

/// Plays steps changes on layer and on a model alike, over sprites made by make (at the Z
/// given, not yet in a layer), with Zs among a few values so that many are equal; after every
/// checkEvery changes drawn() (the layer's sprites, back to front) must be the model's.
inline void PlayDepthChanges( ceng::CSpriteLayer& layer, const std::function<std::unique_ptr<ceng::CSprite>( int z )>& make,
                              const std::function<std::vector<const ceng::CSprite*>()>& drawn, int steps, int checkEvery )
{
    std::mt19937 random( 20240611u );
    const auto pick = [&random]( int n ) { return static_cast<int>( random() % static_cast<unsigned int>( n ) ); };
    std::vector<std::unique_ptr<ceng::CSprite> > sprites;
    std::vector<bool> shown;
    CDepthModel model;
    for( int step = 1; step <= steps; ++step )
    {
        const int what = sprites.empty() ? 0 : pick( 10 );
        const int which = sprites.empty() ? 0 : pick( static_cast<int>( sprites.size() ) );
        if( what < 5 )
        {
            sprites.push_back( make( 10 * pick( 8 ) ) );
            shown.push_back( true );
            sprites.back()->SetSpriteLayer( &layer );
            model.Add( sprites.back().get() );
        }
        else if( what < 7 )
        {
            ceng::CSprite* s = sprites[ which ].get();
            s->SetVisibility( !shown[ which ] );
            if( shown[ which ] )
                model.Hide( s );
            else
                model.Show( s );
            shown[ which ] = !shown[ which ];
        }
        else if( what < 8 )
        {
            model.Remove( sprites[ which ].get() );
            sprites.erase( sprites.begin() + which );
            shown.erase( shown.begin() + which );
        }
        else
        {
            // A hidden sprite's new depth counts once it is shown again.
            sprites[ which ]->SetZ( 10 * pick( 8 ) );
            model.Sort();
        }
        if( step % checkEvery == 0 )
        {
            ASSERT_EQ( drawn(), model.Drawn() ) << "after " << step << " changes";
        }
    }
    ASSERT_EQ( drawn(), model.Drawn() );
    // Hidden sprites die in the hidden lists, which are only searched.
    sprites.clear();
    EXPECT_TRUE( layer.IsEmpty() );
}

} // namespace testsupport

#endif
