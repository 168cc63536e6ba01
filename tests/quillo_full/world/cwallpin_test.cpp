/*
 * Checks wall pins, which are placed in the world and joint what lies under them once CheckForPins
 * runs: one moving body to the ground or a static ledge, or two moving bodies to each other. A pin
 * that holds one body to the scenery shows a single-axis picture and hands that body a user pin
 * that the player cannot remove. The tests also cover a body held alone by two pins becoming
 * static and pins saved and read back with their pictures. They also check the bound on records a
 * level reads, removal of pins and joints, released bodies and dragging.
 */
#include "quillo_full/world/cwallpin.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/pin_fixture.h"
#include "quillo_full/utils/cstarmanager.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/cuserpin.h"
#include "support/log_capture.h"

namespace {

using pintest::Joined;
using pintest::Options;
using pintest::Vec;
using quillo::CWallPin;

// Compares only the suffix, since sprite file names may carry a prefix; the size check keeps the
// unsigned subtraction from wrapping.
bool EndsWith( const std::string& text, const std::string& end )
{
    return text.size() >= end.size() && text.compare( text.size() - end.size(), end.size(), end ) == 0;
}

// Gives an empty name for a pin with no sprite, so the tests can compare names without checking
// for null.
std::string SpriteFile( const CWallPin* pin )
{
    return pin->GetSprite().Get() ? pin->GetSprite()->GetFilename() : "";
}

class WallPins : public pintest::PinTest
{
protected:
    // The position is set before the pin is handed to the task; nothing is joined until
    // CheckForPins runs.
    CWallPin* AddWallPin( const Vec& at )
    {
        CWallPin* pin = new CWallPin;
        pin->SetPhysicsPosition( at );
        task.AddWallPin( pin, false );
        return pin;
    }
};

TEST_F( WallPins, OneMovingBodyTurnsAboutItsWallPinWhichCarriesAPinThePlayerCannotRemove )
{
    // A 4 m plank centred at x 1 spans -1 to 3, so the pin at -0.5 sits 0.5 m inside its left end.
    b2Body* plank = Drawn( 1.0f, -5.0f, 4.0f, 0.4f );
    CWallPin* wallPin = AddWallPin( Vec( -0.5f, -5.0f ) );
    task.CheckForPins();

    ASSERT_NE( wallPin->GetJoint(), nullptr );
    EXPECT_TRUE( Joined( plank, World()->GetGroundBody() ) );
    EXPECT_TRUE( wallPin->IsSingleRotationPoint() );
    EXPECT_TRUE( EndsWith( SpriteFile( wallPin ), "data/gfx/single_axis_pin_01.xml" ) ) << SpriteFile( wallPin );
    ASSERT_EQ( Pins()->GetPins().size(), 1u );
    const quillo::CUserPin* pin = Pins()->GetPins()[ 0 ];
    EXPECT_EQ( pin->GetBaseBody(), plank );
    EXPECT_FALSE( pin->IsRemoveable() );
    EXPECT_TRUE( EndsWith( pin->GetSprite()->GetFilename(), "data/gfx/game_pin_01.xml" ) );

    // Records the plank's point under the pin; after 120 steps that point must still be at the pin
    // while the plank has turned by more than 0.5 in either direction.
    const b2Vec2 local = plank->GetLocalPoint( b2Vec2( -0.5f, -5.0f ) );
    Steps( 120 );
    const b2Vec2 held = plank->GetWorldPoint( local );
    EXPECT_NEAR( held.x, -0.5f, 0.05f ) << "the plank turns about the pin";
    EXPECT_NEAR( held.y, -5.0f, 0.05f );
    EXPECT_GT( std::abs( plank->GetAngle() ), 0.5f );
    EXPECT_NEAR( wallPin->GetPhysicsPosition().x, held.x, 1e-4f ) << "the pin follows its joint's anchor";
    // The pin's screen position is expected to be kept in step with its physics position through
    // the camera.
    const ceng::CPoint<int> screen = quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( wallPin->GetPhysicsPosition() );
    EXPECT_EQ( wallPin->GetScreenPosition(), screen );
}

TEST_F( WallPins, WhatAWallPinJoinsDependsOnWhatLiesUnderIt )
{
    struct Case
    {
        const char* what;
        bool first;       // a moving box under the pin
        bool second;      // a second moving box under it
        bool ledge;       // a static ledge under it
        bool showOnlySingle;
        const char* partner; // "ground", "ledge", "second" or "" for no joint
        const char* picture; // what the pin shows: "single", "none" or "random"
    };
    // The partner is the ground for one moving body alone, a ledge below it when there is one, and
    // the second body when there are two. Only a single-body pin shows the single-axis picture,
    // and only while showOnlySinglePointWallpins is set.
    const Case cases[] = {
        { "one body", true, false, false, true, "ground", "single" },
        { "one body over a ledge", true, false, true, true, "ledge", "single" },
        { "two bodies", true, true, false, true, "second", "none" },
        { "two bodies over a ledge", true, true, true, true, "second", "none" },
        { "only a ledge", false, false, true, true, "", "random" },
        { "nothing", false, false, false, true, "", "random" },
        { "one body, every pin drawn", true, false, false, false, "ground", "random" },
        { "two bodies, every pin drawn", true, true, false, false, "second", "random" },
    };
    for( const Case& c : cases )
    {
        task.Clear();
        // Set before any pin is built in this case, so the picture is chosen under this value.
        Options().showOnlySinglePointWallpins = c.showOnlySingle;
        b2Body* ledge = c.ledge ? Ledge( 0.0f, 0.0f, 4.0f, 1.0f ) : nullptr;
        b2Body* first = c.first ? Drawn( 0.0f, -0.1f, 1.0f, 1.0f ) : nullptr;
        b2Body* second = c.second ? Drawn( 0.3f, 0.0f, 1.0f, 1.0f ) : nullptr;
        CWallPin* wallPin = AddWallPin( Vec( 0.0f, 0.0f ) );
        task.CheckForPins();

        const std::string partner = c.partner;
        b2Body* expected = partner == "ground" ? World()->GetGroundBody()
                           : partner == "ledge" ? ledge
                           : partner == "second" ? second
                                                 : nullptr;
        if( expected )
        {
            ASSERT_NE( wallPin->GetJoint(), nullptr ) << c.what;
            // Two moving bodies come in the order the world's query finds them.
            if( partner == "second" )
                EXPECT_TRUE( Joined( first, second ) ) << c.what;
            else
            {
                EXPECT_EQ( wallPin->GetJoint()->GetBodyA(), first ) << c.what << ": the held body first";
                EXPECT_EQ( wallPin->GetJoint()->GetBodyB(), expected ) << c.what;
            }
            // The joint's user data carries the pin that made it, which is how a joint is traced
            // back to its pin.
            EXPECT_EQ( reinterpret_cast<CWallPin*>( wallPin->GetJoint()->GetUserData().pointer ), wallPin ) << c.what;
        }
        else
            EXPECT_EQ( wallPin->GetJoint(), nullptr ) << c.what;

        const std::string picture = c.picture;
        const std::string file = SpriteFile( wallPin );
        if( picture == "single" )
            EXPECT_TRUE( EndsWith( file, "data/gfx/single_axis_pin_01.xml" ) ) << c.what << ": " << file;
        else if( picture == "none" )
            EXPECT_EQ( wallPin->GetSprite().Get(), nullptr ) << c.what;
        else
            EXPECT_TRUE( std::regex_search( file, std::regex( "data/gfx/pin_0[2-5]\\.xml$" ) ) ) << c.what << ": " << file;
        // Only a pin holding one body to the scenery gets a user pin, and only when it shows so.
        EXPECT_EQ( Pins()->GetPins().size(), picture == "single" ? 1u : 0u ) << c.what;
    }
}

TEST_F( WallPins, ABodyHeldAloneByTwoWallPinsBecomesStaticAndAThirdFindsNoMovingBody )
{
    // The 6 m plank spans -3 to 3, so all three pins at -2, 0 and 2 lie on it.
    b2Body* plank = Drawn( 0.0f, -5.0f, 6.0f, 0.5f );
    CWallPin* pins[] = { AddWallPin( Vec( -2.0f, -5.0f ) ), AddWallPin( Vec( 0.0f, -5.0f ) ),
                         AddWallPin( Vec( 2.0f, -5.0f ) ) };
    task.CheckForPins();

    // The second pin finds the plank already held by the first, so the plank turns static, the
    // first joint goes and both of those pins lose their pictures; the third then finds no moving
    // body.
    EXPECT_EQ( plank->GetType(), b2_staticBody );
    EXPECT_TRUE( pintest::Joints( plank ).empty() ) << "the first pin's joint went";
    for( CWallPin* pin : pins )
        EXPECT_EQ( pin->GetJoint(), nullptr );
    EXPECT_EQ( pins[ 0 ]->GetSprite().Get(), nullptr );
    EXPECT_EQ( pins[ 1 ]->GetSprite().Get(), nullptr );
    EXPECT_TRUE( std::regex_search( SpriteFile( pins[ 2 ] ), std::regex( "pin_0[2-5]\\.xml$" ) ) ) << "untouched";
    EXPECT_TRUE( Pins()->GetPins().empty() );

    const b2Vec2 before = plank->GetPosition();
    Steps( 30 );
    // A static body does not move at all, so the position is compared exactly.
    EXPECT_EQ( plank->GetPosition(), before );
}

TEST_F( WallPins, WallPinsAreWrittenAndReadBackWithTheirPictures )
{
    ceng::Random( 0, 1 ); // the first call seeds from the clock
    // Fixing the seed after the clock-seeded first call makes later random picture choices repeat
    // from run to run.
    ceng::LGMRandom::SetSeed( 5 );
    const ceng::CPoint<int> screen( 270, 204 );
    const Vec at = quillo::CCamera::GetSingletonPtr()->ConvertScreenToPhysics( screen );
    // Built from a screen point with picture index 4, which gives the file pin_04.xml.
    CWallPin* shown = new CWallPin( screen, 4 );
    task.AddWallPin( shown, false );
    CWallPin* hidden = AddWallPin( Vec( -2.0f, -3.0f ) );
    // Turning this off is expected to hide the pin's picture, so it is written with an empty
    // gfx_file.
    hidden->SetSingleRotationPoint( false );
    EXPECT_EQ( shown->GetPhysicsPosition(), at );
    EXPECT_EQ( shown->GetSpriteFile(), "data/gfx/pin_04.xml" );

    std::unique_ptr<ceng::CXmlNode> saved = leveltest::Save( task );
    const ceng::CXmlNode* list = leveltest::Child( saved.get(), "WallPins" );
    ASSERT_EQ( leveltest::ChildNames( list ), ( std::vector<std::string>{ "WallPin", "WallPin" } ) );
    EXPECT_EQ( list->GetChild( 0 )->GetAttributeValue( "gfx_file" ).GetValue(), "data/gfx/pin_04.xml" );
    EXPECT_EQ( list->GetChild( 1 )->GetAttributeValue( "gfx_file" ).GetValue(), "" );
    // The pin's radius is written as 1.
    EXPECT_EQ( leveltest::Child( list->GetChild( 0 ), "Radius" )->GetContent(), "1" );

    task.SetAutomaticPinInit( false );
    task.SetAsData( saved.get(), false );
    // read refers to the task's own list, so it also reflects the later Load.
    const std::vector<CWallPin*>& read = Impl()->GetWallPins();
    ASSERT_EQ( read.size(), 2u );
    EXPECT_EQ( read[ 0 ]->GetSpriteFile(), "data/gfx/pin_04.xml" );
    EXPECT_NEAR( read[ 0 ]->GetPhysicsPosition().x, at.x, 1e-5f ) << "six digits in the file";
    EXPECT_NEAR( read[ 0 ]->GetPhysicsPosition().y, at.y, 1e-5f );
    EXPECT_EQ( read[ 0 ]->GetScreenPosition(), quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( at ) );
    EXPECT_EQ( read[ 1 ]->GetSprite().Get(), nullptr ) << "a hidden pin stays hidden";

    // Without "gfx_file" a pin keeps the picture drawn at random when it was made.
    testsupport::CLogCapture log;
    leveltest::Load( task, leveltest::Level( "<WallPins><WallPin><Position x=\"1\" y=\"2\"/><Radius>0.5</Radius></WallPin>"
                                             "<WallPin><Position x=\"1\" y=\"2\"/><Radius>-1</Radius></WallPin></WallPins>" ) );
    // Of the two records, the one with radius -1 is refused, and the log names it "Wall pin 2".
    ASSERT_EQ( read.size(), 1u );
    EXPECT_TRUE( std::regex_match( read[ 0 ]->GetSpriteFile(), std::regex( "data/gfx/pin_0[2-5]\\.xml" ) ) );
    EXPECT_FLOAT_EQ( read[ 0 ]->GetRadius(), 0.5f );
    EXPECT_TRUE( log.Contains( "Wall pin 2: its position or radius is not a number (or the radius is negative)" ) );
}

// A level of more records than any level holds reads the first ones of each kind (of stars,
// the five a level holds), with one warning a kind, and loads the rest.
TEST_F( WallPins, ALevelReadsAtMostItsBoundOfPinsAndStars )
{
    const size_t count = quillo::max_level_records + 7;
    std::string pins;
    std::string stars;
    for( size_t i = 0; i < count; ++i )
    {
        // x cycles through 40 values, from -10 at i 0 to 9.5 at i 39 in steps of 0.5, all at y
        // -20.
        const std::string x = std::to_string( static_cast<float>( i % 40 ) * 0.5f - 10.0f );
        pins += "<WallPin gfx_file=\"\"><Position x=\"" + x + "\" y=\"-20\"/><Radius>0.1</Radius></WallPin>";
        stars += "<Collectable gfx_file=\"\"><Position x=\"" + x + "\" y=\"-20\"/><Radius>0.1</Radius></Collectable>";
    }
    testsupport::CLogCapture log;
    // Automatic init is off, so loading the pins joints nothing.
    task.SetAutomaticPinInit( false );
    leveltest::Load( task, leveltest::Level( "<Collectables>" + stars + "</Collectables><WallPins>" + pins + "</WallPins>" ) );
    EXPECT_EQ( Impl()->GetWallPins().size(), quillo::max_level_records );
    EXPECT_EQ( Impl()->GetCollectables().size(), static_cast<size_t>( quillo::stars_per_level ) );
    // count is the bound plus seven; the warning reports 507 entries against the 500 read.
    EXPECT_TRUE( log.Contains( "[WARNING] Wall pins: 507 \"WallPin\" entries, more than the 500 read; the rest are left out." ) );
    EXPECT_TRUE( log.Contains( "[WARNING] Level: 507 stars, more than the 5 a level holds; those after the first 5 are left "
                               "out." ) );
}

TEST_F( WallPins, RemovingAWallPinOrEveryJointOfABodyTakesTheJointsDownFirst )
{
    b2Body* plank = Drawn( 1.0f, -5.0f, 4.0f, 0.4f );
    b2Body* box = Drawn( 1.0f, -4.0f, 1.0f, 1.0f );
    AddWallPin( Vec( -0.5f, -5.0f ) );
    CWallPin* second = AddWallPin( Vec( 1.0f, -4.0f ) );
    task.CheckForPins();
    ASSERT_NE( second->GetJoint(), nullptr );
    Steps( 2 );

    // Removing at a point with no pin reports false and changes nothing.
    EXPECT_FALSE( Impl()->RemoveWallPinAtPosition( Vec( 9.0f, 9.0f ) ) );
    // (1,-3.5) lies 0.5 m from the second pin, and the lookup finds it even with zero extra reach.
    EXPECT_EQ( Impl()->GetWallPinAtPosition( Vec( 1.0f, -3.5f ), 0.0f ), second );
    ASSERT_TRUE( Impl()->RemoveWallPinAtPosition( Vec( 1.0f, -3.5f ) ) );
    EXPECT_EQ( Impl()->GetWallPins().size(), 1u );
    EXPECT_FALSE( Joined( plank, box ) );
    Steps( 2 ); // the step walks the joints: none may point at the deleted pin

    // The plank's wall pin, its user pin and its joints all go; it falls freely. The box
    // keeps the user pin its wall pin gave it.
    ASSERT_TRUE( Joined( plank, World()->GetGroundBody() ) );
    ASSERT_EQ( Pins()->GetPins().size(), 2u );
    // Expected to take the plank's wall pin, its user pin and every joint of the plank.
    task.RemoveAllJointsFromABody( plank );
    EXPECT_TRUE( pintest::Joints( plank ).empty() );
    EXPECT_TRUE( Impl()->GetWallPins().empty() );
    ASSERT_EQ( Pins()->GetPins().size(), 1u );
    EXPECT_EQ( Pins()->GetPins()[ 0 ]->GetBaseBody(), box );
    const float y = plank->GetPosition().y;
    Steps( 30 );
    // In this world a larger y is further down, so a rise of more than 1 in y means the plank
    // fell.
    EXPECT_GT( plank->GetPosition().y, y + 1.0f );
}

// A released body takes its wall pin's joint with it: that pin, found by its joint, forgets
// it; the other pins keep theirs and the joints go on carrying their own pins.
TEST_F( WallPins, AReleasedBodysWallPinForgetsItsJointAndNoOtherDoes )
{
    std::vector<b2Body*> planks;
    std::vector<CWallPin*> pins;
    for( int i = 0; i < 4; ++i )
    {
        // Pins stand at x -6, -2, 2 and 6, each 0.5 m inside the left end of its own 4 m plank.
        const float x = -6.0f + 4.0f * static_cast<float>( i );
        planks.push_back( Drawn( x + 1.5f, -5.0f, 4.0f, 0.4f ) );
        pins.push_back( AddWallPin( Vec( x, -5.0f ) ) );
    }
    task.CheckForPins();
    for( CWallPin* pin : pins )
    {
        ASSERT_NE( pin->GetJoint(), nullptr );
        EXPECT_EQ( CWallPin::OfJoint( pin->GetJoint() ), pin );
    }
    // Only planks[2] is released, so only pins[2] must lose its joint; every other joint still
    // maps back to its own pin.
    Impl()->ReleaseBody( planks[ 2 ], false );
    Steps( 2 );
    for( size_t i = 0; i < pins.size(); ++i )
        EXPECT_EQ( pins[ i ]->GetJoint() == nullptr, i == 2 ) << "pin " << i;
    EXPECT_EQ( CWallPin::OfJoint( pins[ 3 ]->GetJoint() ), pins[ 3 ] );
    // OfJoint on a null joint returns null rather than failing.
    EXPECT_EQ( CWallPin::OfJoint( nullptr ), nullptr );
}

TEST_F( WallPins, ADraggedPinIsDrawnInFrontAndFollowsThePointer )
{
    // A pin built on the stack from a screen point and picture index 3 has a sprite at once,
    // before any task holds it.
    CWallPin pin( ceng::CPoint<int>( 100, 100 ), 3 );
    ASSERT_NE( pin.GetSprite().Get(), nullptr );
    const int z = pin.GetSprite()->GetZ();
    EXPECT_FALSE( pin.IsDragging() );
    EXPECT_EQ( pin.GetScreenPosition(), ceng::CPoint<int>( 100, 100 ) );

    pin.DragTo( ceng::CPoint<int>( 150, 120 ) );
    EXPECT_TRUE( pin.IsDragging() );
    // While dragged, the sprite's z becomes -10, which draws it in front, and it goes back to its
    // old z when dragging ends.
    EXPECT_EQ( pin.GetSprite()->GetZ(), -10 );
    pin.DragTo( ceng::CPoint<int>( 160, 130 ) );
    EXPECT_EQ( pin.GetPhysicsPosition(), quillo::CCamera::GetSingletonPtr()->ConvertScreenToPhysics( ceng::CPoint<int>( 160, 130 ) ) );
    pin.EndDragging();
    EXPECT_FALSE( pin.IsDragging() );
    EXPECT_EQ( pin.GetSprite()->GetZ(), z );
    // With a reach of 0, a point 0.99 m away counts as at the pin but one 1.0 m away does not, so
    // the pin's radius is 1 and the test is strict.
    EXPECT_TRUE( pin.IsAtPosition( pin.GetPhysicsPosition() + Vec( 0.99f, 0.0f ), 0.0f ) );
    EXPECT_FALSE( pin.IsAtPosition( pin.GetPhysicsPosition() + Vec( 1.0f, 0.0f ), 0.0f ) ) << "strictly within";
}

} // namespace
