/*
 * Checks collectables in three ways. Killing one marks it collected once, drops its sprite and
 * tells the global listener its index and screen point. The physics task finds a star only
 * strictly inside its circle, skips collected ones and renumbers after a deletion. A level saves
 * the star picture by its bundle name and, on load, refuses names outside the bundle with a logged
 * warning.
 */
#include "quillo_full/world/collectable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "platform/platform_files.h"
#include "quillo_full/level_fixture.h"
#include "support/log_capture.h"

using ceng::math::CVector2;
using quillo::Collectable;

namespace {

// Records every notification in call order, so a test can tell how often Kill reached the listener
// and with which index and screen point.
class CListener : public quillo::ICollectableListener
{
public:
    void CollectableKilled( int index, const CVector2<float>& screen ) override
    {
        told.push_back( index );
        points.push_back( screen );
    }

    std::vector<int> told;
    std::vector<CVector2<float> > points;
};

} // namespace

TEST( Collectable, AStarIsCollectedOnceAndTheListenerHearsItsIndexAndScreenPoint )
{
    Collectable star;
    star.index = 4;
    star.position = CVector2<float>( -1.0f, 0.0f );
    star.sprite = new ceng::CSprite();
    // With no listener set, Kill must still mark the star collected and release its sprite.
    star.Kill();
    EXPECT_TRUE( star.collected ) << "no listener: still collected";
    EXPECT_EQ( star.sprite.Get(), nullptr );

    CListener listener;
    Collectable::mGlobalListener = &listener;
    Collectable other;
    other.index = 2;
    other.position = CVector2<float>( -1.0f, 0.0f );
    other.Kill();
    // Two Kills of other and a second Kill of star must notify once in all: only other's first
    // Kill reaches the listener, so told ends as {2}.
    other.Kill();
    star.Kill();
    // Clears the static listener so later tests do not call into this stack object after it goes
    // out of scope.
    Collectable::mGlobalListener = nullptr;
    EXPECT_EQ( listener.told, std::vector<int>{ 2 } );
    // Fixed expected screen point for position (-1, 0); it changes whenever the physics-to-screen
    // conversion changes.
    EXPECT_EQ( listener.points[ 0 ], CVector2<float>( 226.0f, 243.0f ) );
}

TEST( Collectable, StarsAreFoundStrictlyInsideAndRenumberedWhenOneIsDeleted )
{
    quillo::CPhysicsTask task;
    quillo::CPhysicsTaskImpl* impl = task.GetImpl();
    impl->AddCollectable( CVector2<float>( 0.0f, 0.0f ) );
    impl->AddCollectable( CVector2<float>( 5.0f, 0.0f ) );
    impl->AddCollectable( CVector2<float>( 10.0f, 0.0f ) );
    // (5.5, 0.5) lies about 0.71 from the star at (5, 0) and is found; (6, 0) lies exactly 1 away,
    // on the circle, and is not.
    EXPECT_EQ( impl->FindCollectableAtPosition( CVector2<float>( 5.5f, 0.5f ) ), 1 );
    EXPECT_EQ( impl->FindCollectableAtPosition( CVector2<float>( 6.0f, 0.0f ) ), -1 ) << "on the circle is outside";
    EXPECT_EQ( impl->FindCollectableAtPosition( CVector2<float>( 2.5f, 0.0f ) ), -1 );

    // Removing with false marks the star collected but keeps its slot, so the size stays 3.
    impl->RemoveCollectable( 1, false );
    EXPECT_EQ( impl->FindCollectableAtPosition( CVector2<float>( 5.0f, 0.0f ) ), -1 ) << "collected stars are skipped";
    EXPECT_EQ( impl->GetCollectables().size(), 3u );

    // Deleting the star at index 0 moves the last one, at (10, 0), into the freed slot and
    // renumbers the indices to match the new order.
    EXPECT_TRUE( impl->RemoveCollectableAtPosition( CVector2<float>( 0.1f, 0.0f ) ) );
    ASSERT_EQ( impl->GetCollectables().size(), 2u );
    EXPECT_EQ( impl->GetCollectables()[ 0 ].position, CVector2<float>( 10.0f, 0.0f ) );
    EXPECT_EQ( impl->GetCollectables()[ 0 ].index, 0 );
    EXPECT_EQ( impl->GetCollectables()[ 1 ].position, CVector2<float>( 5.0f, 0.0f ) );
    EXPECT_EQ( impl->GetCollectables()[ 1 ].index, 1 );
    EXPECT_FALSE( impl->RemoveCollectableAtPosition( CVector2<float>( 0.1f, 0.0f ) ) );

    // Indices out of range, whether high or negative, are ignored and leave the list unchanged.
    impl->RemoveCollectable( 7, true );
    impl->RemoveCollectable( -1, false );
    EXPECT_EQ( impl->GetCollectables().size(), 2u );
}

TEST( Collectable, ALevelStoresTheStarPictureByItsBundleNameAndRefusesOutsideNames )
{
    quillo::CPhysicsTask task;
    task.GetImpl()->AddCollectable( CVector2<float>( 1.0f, 2.0f ) );
    // The saved gfx_file must be the bundle-relative name, not the full path the sprite was loaded
    // from.
    std::unique_ptr<ceng::CXmlNode> saved = leveltest::Save( task );
    const ceng::CXmlNode* star = leveltest::Child( leveltest::Child( saved.get(), "Collectables" ), "Collectable" );
    ASSERT_NE( star, nullptr );
    EXPECT_EQ( star->GetAttributeValue( "gfx_file" ).GetValue(), "data/gfx/collectable.xml" )
        << "no path of the saver's machine";

    struct Case
    {
        std::string stored;
        std::string read;
        bool warned;
        const char* why;
    };
    const Case cases[] = {
        { "data/gfx/collectable.xml", "data/gfx/collectable.xml", false, "a bundle name" },
        { platform::BundleFolder() + "/data/gfx/collectable.xml", "data/gfx/collectable.xml", false,
          "a full path into the game's data, as earlier builds saved it" },
        { "/etc/hostname", "", true, "a full path elsewhere" },
        { "data/../../secret.xml", "", true, "a name that climbs out" },
    };
    // Each case loads a fresh level holding one star. A refused name leaves spriteFile empty and
    // logs "is refused". A full path into the bundle folder is cut back to its bundle name.
    for( const Case& c : cases )
    {
        testsupport::CLogCapture log;
        leveltest::Load( task, leveltest::Level( "<Collectables><Collectable gfx_file=\"" + c.stored +
                                                 "\"><Position x=\"1\" y=\"1\"/></Collectable></Collectables>" ) );
        ASSERT_EQ( task.GetImpl()->GetCollectables().size(), 1u ) << c.why;
        EXPECT_EQ( task.GetImpl()->GetCollectables()[ 0 ].spriteFile, c.read ) << c.why;
        EXPECT_EQ( log.Contains( "is refused" ), c.warned ) << c.why;
    }
}
