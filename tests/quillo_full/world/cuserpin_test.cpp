/*
 * Exercises user pins through the shared pin fixture. A tap sets a pin on a body under it, bodies
 * drawn later within the pin's reach are joined to that base body at the pin, and bodies sharing
 * one pin stop colliding with each other. The tests also cover the bound on bodies per pin and a
 * pin moving on when its base body goes. They check where a tap may set a pin, the tinted pin
 * picture, pins read from and written to level XML, removal, joints destroyed by the world and
 * background elements waiting for a pin. Each test builds bodies with the fixture's Ledge and
 * Drawn helpers and then inspects pins, joints and the collision map.
 */
#include "quillo_full/world/cuserpin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/pin_fixture.h"
#include "quillo_full/utils/ccheckcollision.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cbackgroundimage.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "support/log_capture.h"

namespace {

using pintest::Joined;
using pintest::Options;
using pintest::Vec;
using quillo::CUserPin;

// Passed with every tap; the tint test expects this colour back with red and blue exchanged,
// 200,0,0 becoming 0,0,200.
const ceng::CColor<unsigned char> red( 200, 0, 0, 255 );

class UserPins : public pintest::PinTest
{
protected:
    // Sets a pin with an empty sprite and this file's red, and reports whether the task accepted
    // the tap.
    bool Tap( const Vec& at ) { return task.AddUserPin( at, ceng::CSmartPtr<ceng::CSprite>(), red, true ); }
    // A reach of 0 finds a pin only when the point lies within that pin's own radius.
    CUserPin* PinAt( const Vec& at ) const { return task.GetUserPinAtPosition( at, 0.0f ); }
    size_t PinCount() const { return Pins()->GetPins().size(); }
};

TEST_F( UserPins, ADrawnBodyNearerToThePinThanItsRadiusIsJoinedToTheBaseBodyAtThePin )
{
    // The distance of a box is squared, that of a circle is not: both reach 1 m here.
    struct Case
    {
        const char* what;
        int type;
        Vec at;
        Vec size;
        bool joined;
    };
    // The names give the gap from the pin at the origin to the shape's near edge. For example, a 1
    // m box centred at y -1.49 has its edge at -0.99, so it lies 0.99 m off and is joined, while
    // at -1.51 it lies 1.01 m off and is not.
    const Case cases[] = {
        { "a box over the pin", 0, Vec( 0.0f, -0.2f ), Vec( 1.0f, 1.0f ), true },
        { "a box 0.5 m off", 0, Vec( 0.0f, -1.0f ), Vec( 1.0f, 1.0f ), true },
        { "a box 0.99 m off", 0, Vec( 0.0f, -1.49f ), Vec( 1.0f, 1.0f ), true },
        { "a box 1.01 m off", 0, Vec( 0.0f, -1.51f ), Vec( 1.0f, 1.0f ), false },
        { "a circle 0.9 m off", 1, Vec( 0.0f, -1.4f ), Vec( 1.0f, 1.0f ), true },
        { "a circle 1.1 m off", 1, Vec( 0.0f, -1.6f ), Vec( 1.0f, 1.0f ), false },
    };
    for( const Case& c : cases )
    {
        // Clearing first makes every case start with only its own ledge and pin.
        task.Clear();
        b2Body* ledge = Ledge( 0.0f, 0.5f, 6.0f, 1.0f );
        ASSERT_TRUE( Tap( Vec( 0.0f, 0.0f ) ) ) << c.what;
        CUserPin* pin = PinAt( Vec( 0.0f, 0.0f ) );
        ASSERT_NE( pin, nullptr );
        EXPECT_EQ( pin->GetBaseBody(), ledge ) << "a pin on the ledge's edge is set on the ledge";

        // c.type picks the shape as the case names show: 0 for a box, 1 for a circle.
        b2Body* body = task.AddObject( c.at, 0.0f, c.size, c.type, ceng::CSmartPtr<ceng::CSprite>(), 0, true, false );
        ASSERT_NE( body, nullptr ) << c.what;
        EXPECT_EQ( Joined( ledge, body ), c.joined ) << c.what;
        // A body out of reach must not appear in the pin's list at all, not merely lack a joint.
        EXPECT_EQ( pin->GetBodies(), c.joined ? std::vector<b2Body*>{ body } : std::vector<b2Body*>() ) << c.what;
        if( c.joined )
        {
            // The joint is anchored at the pin itself, not at the centre of either body.
            const b2Vec2 anchor = pin->GetJoints().front()->GetAnchorA();
            EXPECT_NEAR( anchor.x, 0.0f, 1e-5f ) << c.what;
            EXPECT_NEAR( anchor.y, 0.0f, 1e-5f ) << c.what;
        }
    }
}

TEST_F( UserPins, APlankOnAPinSwingsAboutItAndBodiesOnOnePinStopTouchingEachOther )
{
    Ledge( 0.0f, 0.5f, 6.0f, 1.0f );
    ASSERT_TRUE( Tap( Vec( 3.2f, 0.0f ) ) );
    // A plank reaching out from the ledge's end, pinned near its left end.
    b2Body* plank = Drawn( 4.5f, 0.0f, 3.0f, 0.4f );
    CUserPin* pin = PinAt( Vec( 3.2f, 0.0f ) );
    ASSERT_EQ( pin->GetBodies(), std::vector<b2Body*>{ plank } );
    // Records which point of the plank sits under the pin, so after stepping the test can check
    // that the same material point is still there.
    const b2Vec2 local = plank->GetLocalPoint( b2Vec2( 3.2f, 0.0f ) );

    Steps( 60 );
    const b2Vec2 held = plank->GetWorldPoint( local );
    EXPECT_NEAR( held.x, 3.2f, 0.05f ) << "the plank's point at the pin stays at the pin";
    EXPECT_NEAR( held.y, 0.0f, 0.05f );
    EXPECT_GT( plank->GetAngle(), 0.5f ) << "it swung down about the pin";
    // The pin's position is read after the plank has moved, so this checks that the pin tracks its
    // base body rather than keeping the tapped point.
    EXPECT_NEAR( pin->GetPosition().x, 3.2f, 0.05f ) << "the pin follows its base body";

    // A second body across the pin joins it and no longer touches the plank.
    b2Body* box = Drawn( 3.2f, -0.6f, 0.8f, 0.8f );
    ASSERT_EQ( pin->GetBodies(), ( std::vector<b2Body*>{ plank, box } ) );
    // One suppressed pair, plank against box, for the two bodies on this pin.
    EXPECT_EQ( pin->GetSuppressionCount(), 1 );
    EXPECT_FALSE( ceng::physics::CollisionMap().DoCollide( plank, box ) );
}

TEST_F( UserPins, APinJoinsUpToItsBoundThenWarnsOnceAndLeavesTheRestFree )
{
    Ledge( 0.0f, 0.5f, 6.0f, 1.0f );
    ASSERT_TRUE( Tap( Vec( 0.0f, 0.0f ) ) );
    CUserPin* pin = PinAt( Vec( 0.0f, 0.0f ) );
    ASSERT_NE( pin, nullptr );
    // Captures the log so the warning can be counted; drawing three bodies past the bound must
    // warn only once.
    testsupport::CLogCapture log;
    std::vector<b2Body*> bodies;
    for( size_t i = 0; i < quillo::max_pin_bodies + 3; ++i )
        bodies.push_back( Drawn( 0.0f, -0.2f, 0.6f, 0.6f ) );

    ASSERT_EQ( pin->GetBodies().size(), quillo::max_pin_bodies );
    EXPECT_EQ( pin->GetJoints().size(), quillo::max_pin_bodies );
    const int bound = static_cast<int>( quillo::max_pin_bodies );
    // With n joined bodies the pin suppresses n(n-1)/2 pairs; with a bound of 4, for example, that
    // would be 6.
    EXPECT_EQ( pin->GetSuppressionCount(), bound * ( bound - 1 ) / 2 ) << "each pair of joined bodies, once";
    for( size_t i = quillo::max_pin_bodies; i < bodies.size(); ++i )
        EXPECT_EQ( bodies[ i ]->GetJointList(), nullptr ) << "body " << i << " past the bound is left free";
    int warnings = 0;
    for( const std::string& line : log.lines )
        warnings += line.find( "bodies at most" ) != std::string::npos ? 1 : 0;
    EXPECT_EQ( warnings, 1 );

    // A body leaving takes its own suppressions and no other; its room is taken by the next
    // one drawn.
    pin->RemoveBody( bodies.front() );
    // The removed body's n-1 pairs go, leaving (n-1)(n-2)/2, and the global pair count must match,
    // so no stale pair lingers in the collision map.
    EXPECT_EQ( pin->GetSuppressionCount(), ( bound - 1 ) * ( bound - 2 ) / 2 );
    EXPECT_TRUE( ceng::physics::CollisionMap().DoCollide( bodies[ 0 ], bodies[ 1 ] ) );
    EXPECT_FALSE( ceng::physics::CollisionMap().DoCollide( bodies[ 1 ], bodies[ 2 ] ) );
    EXPECT_EQ( ceng::physics::CollisionMap().GetPairCount(), static_cast<size_t>( ( bound - 1 ) * ( bound - 2 ) / 2 ) );
    // The freed place goes to the next body drawn; it lands at the back of the list and the full
    // pair count returns.
    b2Body* late = Drawn( 0.0f, -0.2f, 0.6f, 0.6f );
    EXPECT_EQ( pin->GetBodies().back(), late );
    EXPECT_EQ( pin->GetSuppressionCount(), bound * ( bound - 1 ) / 2 );
}

TEST_F( UserPins, ABodyDrawnAcrossTwoPinsIsJoinedToBothInPinOrder )
{
    b2Body* ledge = Ledge( 0.0f, 0.5f, 8.0f, 1.0f );
    ASSERT_TRUE( Tap( Vec( -1.5f, 0.0f ) ) );
    ASSERT_TRUE( Tap( Vec( 1.5f, 0.0f ) ) );
    ASSERT_EQ( PinCount(), 2u );
    // A 4 m bar centred at x 0 spans -2 to 2, so it covers both pins at -1.5 and 1.5.
    b2Body* bar = Drawn( 0.0f, -0.3f, 4.0f, 0.5f );
    const std::vector<CUserPin*>& pins = Pins()->GetPins();
    for( CUserPin* pin : pins )
    {
        EXPECT_EQ( pin->GetBodies(), std::vector<b2Body*>{ bar } );
        ASSERT_EQ( pin->GetJoints().size(), 1u );
        EXPECT_EQ( pin->GetJoints()[ 0 ]->GetBodyA(), ledge );
    }
    // The bar's joint list is newest first: the first pin joined it first.
    ASSERT_EQ( pintest::Joints( bar ).size(), 2u );
    EXPECT_EQ( pintest::Joints( bar ).back(), pins[ 0 ]->GetJoints()[ 0 ] );

    Steps( 60 );
    EXPECT_NEAR( bar->GetPosition().y, -0.3f, 0.05f ) << "held at two points, the bar cannot fall";
}

// a is the base body and b and c are joined to it; each release must hand the pin on, keeping its
// position and picture, until no joined body is left.
TEST_F( UserPins, APinWhoseBaseBodyGoesMovesToTheFirstBodyStillJoinedAndKeepsTheRest )
{
    b2Body* a = Drawn( 0.0f, 0.0f, 2.0f, 2.0f );
    ASSERT_TRUE( Tap( Vec( 0.0f, 0.0f ) ) );
    b2Body* b = Drawn( 0.0f, -0.5f, 1.0f, 1.0f );
    b2Body* c = Drawn( 0.5f, 0.0f, 1.0f, 1.0f );
    const ceng::CSmartPtr<ceng::CSprite> sprite = PinAt( Vec( 0.0f, 0.0f ) )->GetSprite();
    ASSERT_EQ( PinAt( Vec( 0.0f, 0.0f ) )->GetBodies(), ( std::vector<b2Body*>{ b, c } ) );

    Impl()->ReleaseBody( a, false );
    ASSERT_EQ( PinCount(), 1u );
    CUserPin* moved = Pins()->GetPins()[ 0 ];
    EXPECT_EQ( moved->GetBaseBody(), b );
    EXPECT_EQ( moved->GetBodies(), std::vector<b2Body*>{ c } );
    EXPECT_TRUE( Joined( b, c ) );
    // The pin stays at the tapped point and does not jump to b's centre.
    EXPECT_EQ( moved->GetPosition(), Vec( 0.0f, 0.0f ) );
    EXPECT_EQ( moved->GetSprite().Get(), sprite.Get() ) << "the picture goes along";
    EXPECT_TRUE( moved->IsRemoveable() );

    Impl()->ReleaseBody( b, false );
    ASSERT_EQ( PinCount(), 1u );
    EXPECT_EQ( Pins()->GetPins()[ 0 ]->GetBaseBody(), c );
    EXPECT_TRUE( Pins()->GetPins()[ 0 ]->GetBodies().empty() );

    Impl()->ReleaseBody( c, false );
    EXPECT_EQ( PinCount(), 0u ) << "with nothing else joined the pin goes";
    // Steps the world once after all the releases, with the pin and its joints gone.
    Steps( 1 );
}

// Each case rebuilds a ledge, the ball at (6,-1) and one pin at (-1.5,0.6), then taps once; a tap
// 0.6 m beside that pin reports success but adds no second pin.
TEST_F( UserPins, WhereATapSetsAPin )
{
    struct Case
    {
        const char* what;
        Vec at;
        bool ballPins;
        bool result;
        size_t pins;
    };
    const Case cases[] = {
        { "on the ledge", Vec( 2.0f, 0.6f ), false, true, 2 },
        { "beside a pin", Vec( -0.9f, 0.6f ), false, true, 1 },
        { "in the air", Vec( 0.0f, -6.0f ), false, false, 1 },
        { "on the ball", Vec( 6.0f, -1.0f ), false, false, 1 },
        { "on the ball, allowed", Vec( 6.0f, -1.0f ), true, true, 2 },
        { "not a number", Vec( NAN, 0.0f ), false, false, 1 },
    };
    for( const Case& c : cases )
    {
        task.Clear();
        Ledge( 0.0f, 1.0f, 8.0f, 1.0f );
        task.AddTheBall( Vec( 6.0f, -1.0f ), false );
        ASSERT_TRUE( Tap( Vec( -1.5f, 0.6f ) ) );
        // Set after the first tap, so only the tested tap depends on it; every case sets it again,
        // so no value carries over.
        Options().userPinsCanBeAttachedToTheBall = c.ballPins;
        EXPECT_EQ( Tap( c.at ), c.result ) << c.what;
        EXPECT_EQ( PinCount(), c.pins ) << c.what;
    }
}

TEST_F( UserPins, APinOnOverlappingBodiesJoinsThemAllAndIsTintedRedAndBlueExchanged )
{
    // Registers a 13 by 13 white picture under the user pin's file name, so the sprite's width
    // identifies which picture the pin took.
    gfx.AddImage( "data/gfx/game_pin_00.png", 13, 13, testsupport::CMemorySurface::Color( 255, 255, 255, 255 ) );
    b2Body* ledge = Ledge( 0.0f, 0.5f, 6.0f, 1.0f );
    b2Body* box = Drawn( 0.0f, 0.3f, 1.0f, 1.0f );
    ASSERT_TRUE( Tap( Vec( 0.0f, 0.5f ) ) );
    CUserPin* pin = PinAt( Vec( 0.0f, 0.5f ) );
    ASSERT_NE( pin, nullptr );
    // The ledge and the box both lie under the tap, and either one may become the base body.
    ASSERT_TRUE( pin->GetBaseBody() == ledge || pin->GetBaseBody() == box );
    EXPECT_TRUE( Joined( ledge, box ) ) << "the other body under the tap joins the pin";
    EXPECT_EQ( pin->GetBodies().size(), 1u );

    ASSERT_NE( pin->GetSprite().Get(), nullptr );
    EXPECT_EQ( pin->GetSprite()->GetRect().w, 13 ) << "the player's pin picture";
    // Casts to the memory surface so the tint state recorded on the picture can be read back.
    const auto* image = static_cast<const testsupport::CMemorySurface*>( pin->GetSprite()->GetPixelData( pin->GetSprite().Get() ) );
    ASSERT_EQ( image->myStates.count( ceng::IPixel::state_tint ), 1u );
    const auto tint = ceng::CAnyContainerCast<ceng::CColor<unsigned char> >( image->myStates.at( ceng::IPixel::state_tint ) );
    EXPECT_EQ( tint, ceng::CColor<unsigned char>( 0, 0, 200, 255 ) );
}

TEST_F( UserPins, PinsOfALevelAreSetWhereTheyStandOrOnTheGroundAndHoldWhatIsDrawnLater )
{
    testsupport::CLogCapture log;
    // The second pin has a non-numeric x and is dropped; the warning names it by its 1-based
    // place, "User pin 2". The unknown Other element is expected to add nothing.
    leveltest::Load( task, leveltest::Level(
                               "<UserPins><UserPin removeable=\"0\"><Position x=\"5\" y=\"-5\"/><Radius>7</Radius></UserPin>"
                               "<UserPin><Position x=\"nan\" y=\"0\"/></UserPin><Other/></UserPins>" ) );
    ASSERT_EQ( PinCount(), 1u );
    EXPECT_TRUE( log.Contains( "User pin 2: its position is not a pair of numbers" ) );
    CUserPin* pin = Pins()->GetPins()[ 0 ];
    EXPECT_TRUE( pin->IsInitialized() );
    // Nothing stands at (5,-5), so the pin is set on the world's ground body.
    EXPECT_EQ( pin->GetBaseBody(), World()->GetGroundBody() ) << "nothing stands there";
    EXPECT_FLOAT_EQ( pin->GetRadius(), 1.0f ) << "the file's radius is not used";
    EXPECT_FALSE( pin->IsRemoveable() );

    // The 2.5 m tall body centred at y -4 spans -5.25 to -2.75, so it covers the pin at y -5.
    b2Body* hanging = Drawn( 5.0f, -4.0f, 0.5f, 2.5f );
    Steps( 60 );
    EXPECT_TRUE( Joined( World()->GetGroundBody(), hanging ) );
    EXPECT_LT( hanging->GetPosition().y, -3.5f ) << "held at the pin, it hangs instead of falling";
    EXPECT_FALSE( Pins()->RemoveUserPinAtPosition( Vec( 5.0f, -5.0f ) ) ) << "a pin the file made unremovable stays";
}

TEST_F( UserPins, PinsAreWrittenWithTheDefaultPictureAndReadBackUnsetUntilTheLevelStarts )
{
    b2Body* ledge = Ledge( 0.0f, 0.5f, 6.0f, 1.0f );
    ASSERT_TRUE( Tap( Vec( -2.0f, 0.0f ) ) );
    ASSERT_TRUE( task.AddGamePin( Vec( 2.0f, 0.5f ), ceng::CSmartPtr<ceng::CSprite>(), false ) );
    // A game pin needs a body under it; (2,-5) is clear of the ledge, so it is refused.
    EXPECT_FALSE( task.AddGamePin( Vec( 2.0f, -5.0f ), ceng::CSmartPtr<ceng::CSprite>(), false ) ) << "nothing there";
    // Changed after both pins exist, to show that saving writes the option's current value rather
    // than one stored in the pin.
    Options().userPinInGameRadius = 1.5f;

    std::unique_ptr<ceng::CXmlNode> saved = leveltest::Save( task );
    const ceng::CXmlNode* pins = leveltest::Child( saved.get(), "UserPins" );
    ASSERT_EQ( leveltest::ChildNames( pins ), ( std::vector<std::string>{ "UserPin", "UserPin" } ) );
    // Child 1 is the game pin, written with a fixed picture and as not removable.
    const ceng::CXmlNode* game = pins->GetChild( 1 );
    EXPECT_EQ( game->GetAttributeValue( "gfx_file" ).GetValue(), "data/gfx/game_pin_01.xml" );
    EXPECT_EQ( game->GetAttributeValue( "removeable" ).GetValue(), "0" );
    EXPECT_EQ( leveltest::Child( game, "Radius" )->GetContent(), "1.5" ) << "the option as it is now";
    EXPECT_EQ( leveltest::Child( game, "Position" )->GetAttributeValue( "x" ).GetValue(), "2" );

    // The editor reads levels without setting pins: they stay where they stand.
    task.SetAutomaticPinInit( false );
    task.SetAsData( saved.get(), false );
    ASSERT_EQ( PinCount(), 2u );
    for( CUserPin* pin : Pins()->GetPins() )
        EXPECT_FALSE( pin->IsInitialized() );
    EXPECT_FALSE( Pins()->GetPins()[ 1 ]->IsRemoveable() );
    Steps( 3 );
    EXPECT_EQ( Pins()->GetPins()[ 1 ]->GetPosition(), Vec( 2.0f, 0.5f ) ) << "a pin without a base body stays put";

    task.CheckForPins();
    EXPECT_NE( Pins()->GetPins()[ 1 ]->GetBaseBody(), nullptr );
    EXPECT_NE( ledge, nullptr );
}

TEST_F( UserPins, ADoubleTapRemovesARemovablePinBeforeAnyBodyButNeverAGamePin )
{
    b2Body* box = Drawn( 0.0f, -3.0f, 2.0f, 2.0f );
    Ledge( 0.0f, 0.5f, 8.0f, 1.0f );
    ASSERT_TRUE( Tap( Vec( 0.0f, -3.0f ) ) );
    ASSERT_TRUE( task.AddGamePin( Vec( 3.0f, 0.5f ), ceng::CSmartPtr<ceng::CSprite>(), false ) );

    // RemoveObject at the tapped pin takes the pin and leaves the box under it.
    task.RemoveObject( Vec( 0.0f, -3.0f ) );
    EXPECT_EQ( PinCount(), 1u ) << "the pin went";
    // Two bodies remain, the box and the ledge.
    EXPECT_EQ( leveltest::Bodies( task ).size(), 2u ) << "the body under it stayed";
    // A game pin cannot be removed this way.
    EXPECT_FALSE( Pins()->RemoveUserPinAtPosition( Vec( 3.0f, 0.5f ) ) );
    EXPECT_EQ( PinCount(), 1u );
    EXPECT_NE( box, nullptr );
}

TEST_F( UserPins, AJointBox2DDestroysWithItsBodyIsForgottenByThePin )
{
    Ledge( 0.0f, 0.5f, 6.0f, 1.0f );
    ASSERT_TRUE( Tap( Vec( 0.0f, 0.0f ) ) );
    b2Body* box = Drawn( 0.0f, -0.5f, 1.0f, 1.0f );
    CUserPin* pin = PinAt( Vec( 0.0f, 0.0f ) );
    ASSERT_EQ( pin->GetJoints().size(), 1u );

    // Destroyed behind the pins' back: only the world's notice reaches them.
    delete quillo::GetGraphicsBridge( box );
    quillo::SetGraphicsBridge( box, nullptr );
    World()->DestroyBody( box );
    // After the flush the pin is expected to have dropped the joint that Box2D destroyed with the
    // body.
    World()->Flush();
    EXPECT_TRUE( pin->GetJoints().empty() );
    task.Clear(); // deleting the pin destroys no joint twice
}

} // namespace

// An element of type show_after_userpin starts hidden, stays hidden after a refused tap and shows
// once a pin is actually set.
TEST_F( UserPins, SettingAPinTellsTheBackgroundWhoseElementsMayWaitForIt )
{
    leveltest::Load( task, leveltest::Level(
                               "<Background><BackgroundHandler><BackgroundElement id=\"sign\" type=\"show_after_userpin\">"
                               "<BackgroundFile>/sign.png</BackgroundFile></BackgroundElement></BackgroundHandler></Background>" ) );
    const auto& elements = task.GetBackgroundHandler()->GetImpl()->myElements;
    ASSERT_EQ( elements.size(), 1u );
    EXPECT_TRUE( elements[ 0 ]->IsHidden() );
    EXPECT_FALSE( Tap( Vec( 0.0f, 0.0f ) ) ) << "nothing there";
    EXPECT_TRUE( elements[ 0 ]->IsHidden() );
    Ledge( 0.0f, 0.5f, 6.0f, 1.0f );
    ASSERT_TRUE( Tap( Vec( 0.0f, 0.0f ) ) );
    EXPECT_FALSE( elements[ 0 ]->IsHidden() );
}
