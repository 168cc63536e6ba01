// The animations of a sprite's element are made once and shared; a sprite finds the one it
// plays by name among however many there are.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "animation_fixture.h"
#include "ceng/gfx/animation/animation.h"
#include "ceng/gfx/animation/animationset.h"
#include "ceng/utils/xml/cxmlfile.h"

namespace {

using testsupport::AnimatedXml;
using testsupport::AnimationXml;
using testsupport::CAnimationBed;
using testsupport::LoadAnimated;
using testsupport::RectFrame;

TEST( AnimationSet, TheFirstAnimationOfANameIsFoundAmongManyInAnyOrder )
{
    // The bed supplies a fresh updater and the fake 64 x 32 sheet that every RectFrame cell points
    // into.
    CAnimationBed bed;
    // 3,000 names in a shuffled order, every tenth given twice: the first of the two has one
    // frame, the second two, so that which one is found shows.
    std::vector<std::string> names;
    for( int i = 0; i < 3000; ++i )
        names.push_back( "a" + std::to_string( i ) );
    std::mt19937 random( 125 );
    std::shuffle( names.begin(), names.end(), random );
    std::string animations;
    for( size_t i = 0; i < names.size(); ++i )
        animations += AnimationXml( names[ i ], true, RectFrame( 0, 10 ) );
    // Every tenth shuffled name (indices 0, 10, …, 2990, so 300 names) gets a two-frame animation
    // added after all 3,000 one-frame ones.
    for( size_t i = 0; i < names.size(); i += 10 )
        animations += AnimationXml( names[ i ], true, RectFrame( 0, 10 ) + RectFrame( 32, 10 ) );
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlLoadTreeFromText( "<Sprite>" + animations + "</Sprite>" ) );
    // Read with no earlier set, so every animation and frame in the text is made here.
    const std::shared_ptr<const ceng::CAnimationSet> set = ceng::CAnimationSet::Read( tree.get(), nullptr );
    ASSERT_NE( set, nullptr );
    ASSERT_EQ( set->GetCount(), 3300 );
    // 3,300 animations, 3,000 frames from the one-frame animations and 300 × 2 = 600 frames from
    // the duplicates.
    EXPECT_EQ( set->GetMadeParts(), 3300u + 3000u + 600u ) << "each animation and each frame made";
    for( const std::string& name : names )
    {
        const ceng::CAnimation* found = set->Find( name );
        ASSERT_NE( found, nullptr ) << name;
        EXPECT_EQ( found->GetName(), name );
        // Duplicated names still find the one-frame animation read first.
        EXPECT_EQ( found->GetFrameCount(), 1 ) << name << ": the first of its name";
    }
    // Names close to real ones but not in the set: "a3000" is just past a0 to a2999, and "a00"
    // differs from "a0" only in its text.
    for( const char* absent : { "", "a", "a3000", "b0", "a00" } )
        EXPECT_EQ( set->Find( absent ), nullptr ) << absent;

    // A sprite plays the one found.
    const auto sprite = LoadAnimated( AnimatedXml( names[ 1234 ], animations ) );
    ASSERT_NE( sprite, nullptr );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), names[ 1234 ] );
    sprite->Play( names[ 20 ] );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), names[ 20 ] );
    // An unknown name leaves the current animation unchanged.
    sprite->Play( "none of them" );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), names[ 20 ] ) << "an unknown name keeps the current animation";
}

TEST( AnimationSet, ReadingIntoASpriteAgainMakesOnlyTheNewAnimationsAndKeepsTheFirstOfEachName )
{
    CAnimationBed bed;
    std::unique_ptr<ceng::CXmlNode> first(
        ceng::XmlLoadTreeFromText( "<Sprite>" + AnimationXml( "walk", true, RectFrame( 0, 10 ) ) + "</Sprite>" ) );
    std::unique_ptr<ceng::CXmlNode> second( ceng::XmlLoadTreeFromText(
        "<Sprite>" + AnimationXml( "walk", true, RectFrame( 0, 10 ) + RectFrame( 32, 10 ) ) +
        AnimationXml( "jump", false, RectFrame( 32, 10 ) ) + "</Sprite>" ) );
    const auto before = ceng::CAnimationSet::Read( first.get(), nullptr );
    // Given the earlier set, the reader shares the "walk" that set already holds instead of making
    // it again.
    const auto after = ceng::CAnimationSet::Read( second.get(), before );
    ASSERT_EQ( after->GetCount(), 3 );
    EXPECT_EQ( &after->Get( 0 ), &before->Get( 0 ) ) << "shared, not made again";
    // 5 parts: the second "walk" (one animation and two frames) plus "jump" (one animation and one
    // frame); the shared "walk" is not counted.
    EXPECT_EQ( after->GetMadeParts(), 5u );
    // The second "walk" sits at index 1, yet Find returns the shared one read first.
    EXPECT_EQ( after->Find( "walk" ), &before->Get( 0 ) );
    EXPECT_EQ( after->Find( "jump" ), &after->Get( 2 ) );
    EXPECT_EQ( before->GetCount(), 1 ) << "what was read before does not change";
}

TEST( AnimationSet, ASpriteStartsAnAnimationMadeCurrentAgainFromItsBeginning )
{
    CAnimationBed bed;
    const auto sprite = LoadAnimated( AnimatedXml(
        "walk", AnimationXml( "walk", true, RectFrame( 0, 100 ) + RectFrame( 32, 100 ) + RectFrame( 0, 100 ) ) +
                    AnimationXml( "jump", true, RectFrame( 32, 100 ) ) ) );
    ceng::CAnimationUpdator* updator = ceng::CAnimationUpdator::GetSingletonPtr();
    // Passes every 10 ms through 250 ms cross the frame boundaries at 100 and 200 ms.
    for( unsigned int now = 0; now <= 250; now += 10 )
        updator->Update( now );
    ASSERT_EQ( sprite->GetCurrentFrame(), 2 );
    sprite->Play2( "jump" );
    // Making "walk" current again after "jump" starts it over instead of resuming where it was.
    sprite->Play2( "walk" );
    EXPECT_EQ( sprite->GetCurrentFrame(), 1 ) << "its first frame shown at once, as when it was first played";
    EXPECT_EQ( sprite->GetClipRect(), ceng::CRect<int>( 0, 0, 32, 32 ) );
}

} // namespace
