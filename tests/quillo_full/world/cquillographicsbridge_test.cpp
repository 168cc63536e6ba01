/*
 * Tests of CQuilloGraphicsBridge, the link between a body and its sprite. The tests cover moving
 * the sprite only when the pose changes, ownership of the collision listener and rest record,
 * tinting, clearing of rope links when a body is released, and debug wireframes gated by an option
 * and by age. They also cover writing and reading the "Gfx" XML element. CListener counts its live
 * copies through a shared int, so deletion by the bridge can be seen. WriteGfx and ReadGfx convert
 * a bridge to and from that element.
 */
#include "quillo_full/world/cquillographicsbridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/icollisionlistener.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"

using ceng::math::CVector2;
using quillo::CQuilloGraphicsBridge;

namespace {

class CListener : public quillo::ICollisionListener
{
public:
    // alive goes up on construction and down on destruction, so it equals the number of listeners
    // not yet deleted.
    explicit CListener( int* alive ) : myAlive( alive ) { ++*myAlive; }
    ~CListener() override { --*myAlive; }
    void OnCollision( void*, float, const CVector2<float>& ) override {}
    void Serialize( ceng::CXmlFileSys* ) override {}

private:
    int* myAlive;
};

// The global debug-line queue, where the bridge puts wireframes.
ceng::impl::CDirect3DDebugLines& DebugLines()
{
    return ceng::impl::CGlobalD3D::GetSingletonPtr()->myDebugLines;
}

class GraphicsBridge : public ::testing::Test
{
protected:
    // Each test's sprite draws a 20 x 10 buffer from the fake factory.
    GraphicsBridge() : sprite( new ceng::CSprite( gfx.NewBuffer( 20, 10 ) ) ) {}

    testsupport::CFakeGfxFactory gfx;
    ceng::CSmartPtr<ceng::CSprite> sprite;
};

} // namespace

TEST_F( GraphicsBridge, TheSpriteFollowsOnlyAChangedPoseCentredThroughTheCamera )
{
    CQuilloGraphicsBridge bridge( sprite );
    // The starting pose is (0, 0) at angle 1: giving it again changes nothing.
    bridge.UpdatePosition( CVector2<float>( 0.0f, 0.0f ), 1.0f, CVector2<float>() );
    EXPECT_EQ( sprite->GetX(), 0 );
    EXPECT_EQ( sprite->GetCenterPointImpl(), nullptr );

    // The sprite's angle is the body's angle less the initial rotation: 0.75 - 0.25 = 0.5.
    bridge.SetInitialRotation( 0.25f );
    bridge.UpdatePosition( CVector2<float>( 0.0f, 0.0f ), 0.75f, CVector2<float>() ); // angle alone
    EXPECT_EQ( sprite->GetCenterPos(), CVector2<float>( 240.0f, 243.0f ) );
    // The rect is the centre less half the size: (240 - 10, 243 - 5) with size 20 x 10.
    EXPECT_EQ( sprite->GetRect(), ceng::CRect<int>( 230, 238, 20, 10 ) );
    EXPECT_FLOAT_EQ( sprite->GetCenterPointImpl()->myAngle, 0.5f );

    bridge.UpdatePosition( CVector2<float>( 1.0f, 1.0f ), 0.75f, CVector2<float>() );
    // One metre in each direction moves the centre by 15 pixels in x and 13 in y through the
    // camera.
    EXPECT_EQ( sprite->GetCenterPos(), CVector2<float>( 255.0f, 256.0f ) );
    EXPECT_EQ( bridge.GetPosition(), CVector2<float>( 1.0f, 1.0f ) );

    sprite->MoveTo( 0, 0 );
    bridge.UpdatePosition( CVector2<float>( 1.0f, 1.0f ), 0.75f, CVector2<float>() );
    EXPECT_EQ( sprite->GetX(), 0 ) << "an unchanged pose does not redraw";
    // Redraw places the sprite again from the last pose, even though the pose has not changed.
    bridge.Redraw();
    EXPECT_EQ( sprite->GetCenterPos(), CVector2<float>( 255.0f, 256.0f ) );
}

TEST_F( GraphicsBridge, ItOwnsItsListenerAndRestRecordAndTintsItsSprite )
{
    int alive = 0;
    int body = 0;
    {
        CQuilloGraphicsBridge bridge( sprite );
        bridge.SetCollisionListener( new CListener( &alive ) );
        bridge.SetBody( &body );
        EXPECT_EQ( bridge.GetCollisionListener()->GetBody(), &body );
        // Replacing the listener deletes the old one, so only one is left alive.
        bridge.SetCollisionListener( new CListener( &alive ) );
        EXPECT_EQ( alive, 1 );
        EXPECT_EQ( bridge.GetCollisionListener()->GetBody(), nullptr ) << "the body is passed by SetBody only";
        bridge.CreateRestRecord();
        bridge.GetRestRecord()->x = 4.0f;
        // A second CreateRestRecord gives a fresh record, so the 4 set before is gone.
        bridge.CreateRestRecord();
        EXPECT_EQ( bridge.GetRestRecord()->x, 0.0f );

        bridge.SetSpriteColor( ceng::CColor<unsigned char>( 10, 20, 30, 255 ) );
        // The tint shows up as a state on the last surface the fake factory made, which is the
        // sprite's buffer.
        testsupport::CMemorySurface* surface = gfx.myMade.back();
        ASSERT_EQ( surface->myStates.count( ceng::IPixel::state_tint ), 1u );
        EXPECT_EQ( bridge.GetSpriteColor(), ceng::CColor<unsigned char>( 10, 20, 30, 255 ) );

        // A bridge with no sprite must take a colour and a pose without drawing anything.
        CQuilloGraphicsBridge empty( ( ceng::CSmartPtr<ceng::CSprite>() ) );
        empty.SetSpriteColor( ceng::CColor<unsigned char>( 1, 2, 3, 4 ) );
        empty.UpdatePosition( CVector2<float>( 3.0f, 3.0f ), 0.0f, CVector2<float>() );
    }
    // Leaving the scope destroys the bridge, which deletes its listener.
    EXPECT_EQ( alive, 0 );
}

TEST_F( GraphicsBridge, RopeNeighboursForgetOnlyLinksBackToTheGoneBody )
{
    quillo::CPhysicsTask task;
    quillo::physics::CPhysicsWorld* world = task.GetImpl()->GetWorld();
    quillo::physics::CBodyDef def;
    def.shapes.resize( 1 );
    b2Body* bodies[ 3 ];
    for( b2Body*& body : bodies )
    {
        body = world->CreateBody( def );
        quillo::SetGraphicsBridge( body, task.GetImpl()->GetBridgeFactory()->CreateNew( body, sprite ) );
    }
    CQuilloGraphicsBridge* first = quillo::GetGraphicsBridge( bodies[ 0 ] );
    CQuilloGraphicsBridge* middle = quillo::GetGraphicsBridge( bodies[ 1 ] );
    CQuilloGraphicsBridge* last = quillo::GetGraphicsBridge( bodies[ 2 ] );
    first->SetNextRopeBody( bodies[ 1 ] );
    middle->SetPreviousRopeBody( bodies[ 0 ] );
    middle->SetNextRopeBody( bodies[ 2 ] );
    // The last body's back link points at bodies[0], not at the body being released.
    last->SetPreviousRopeBody( bodies[ 0 ] ); // points elsewhere: kept

    // Releasing the middle body clears only the links that point at it and removes its bridge.
    task.GetImpl()->ReleaseBody( bodies[ 1 ], false );
    EXPECT_EQ( first->GetNextRopeBody(), nullptr );
    EXPECT_EQ( last->GetPreviousRopeBody(), bodies[ 0 ] );
    EXPECT_EQ( quillo::GetGraphicsBridge( bodies[ 1 ] ), nullptr );
}

TEST_F( GraphicsBridge, WireframesAreQueuedOnlyWhenSwitchedOnAndAfterHalfASecond )
{
    // The fake clock starts at 1000 ms, and the bridge below is made at that time.
    testsupport::CFakeClock clock( 1000 );
    quillo::CPhysicsTask task;
    quillo::physics::CBodyDef def;
    def.shapes.resize( 2 );
    def.shapes[ 1 ].type = quillo::physics::CShapeDef::type_circle;
    def.shapes[ 1 ].localPosition.Set( 3.0f, 0.0f );
    b2Body* body = task.GetImpl()->GetWorld()->CreateBody( def );
    std::unique_ptr<CQuilloGraphicsBridge> bridge( task.GetImpl()->GetBridgeFactory()->CreateNew( body, sprite ) );
    bool& on = quillo::CGlobalOptions::GetSingletonPtr()->debug->physicsShowWireframeCollisions;
    // Rendering frames_shown + 2 times ages out any lines queued by earlier tests, so the queue
    // starts empty.
    for( int frame = 0; frame <= ceng::impl::CDirect3DDebugLines::frames_shown + 1; ++frame )
        DebugLines().RenderTo( nullptr );
    ASSERT_TRUE( DebugLines().IsEmpty() );

    clock.Advance( 501 );
    bridge->UpdatePosition( CVector2<float>(), 0.0f, CVector2<float>() );
    EXPECT_TRUE( DebugLines().IsEmpty() ) << "switched off";
    on = true;
    // Exactly 500 ms after the bridge was made is not yet enough; one more millisecond is.
    clock.Set( 1500 );
    bridge->UpdatePosition( CVector2<float>(), 0.0f, CVector2<float>() );
    EXPECT_TRUE( DebugLines().IsEmpty() ) << "only 500 ms old";
    clock.Advance( 1 );
    bridge->UpdatePosition( CVector2<float>(), 0.0f, CVector2<float>() );
    EXPECT_FALSE( DebugLines().IsEmpty() );
    // The option is switched back off, as it is global and would otherwise stay on for later
    // tests.
    on = false;
}

// --- The "Gfx" element ------------------------------------------------------------------------

namespace {

std::unique_ptr<ceng::CXmlNode> WriteGfx( CQuilloGraphicsBridge& bridge )
{
    // The caller owns the returned node.
    return std::unique_ptr<ceng::CXmlNode>( ceng::XmlConvertFrom( bridge, "Gfx" ) );
}

void ReadGfx( CQuilloGraphicsBridge& bridge, const std::string& xml )
{
    ceng::XmlLoadFromMemory( bridge, xml, "Gfx" );
}

std::vector<std::string> ChildNames( const ceng::CXmlNode* node )
{
    std::vector<std::string> names;
    // Children are taken in order, so the tests also check the order in which elements are
    // written.
    for( int i = 0; i < node->GetChildCount(); ++i )
        names.push_back( node->GetChild( i )->GetName() );
    return names;
}

} // namespace

TEST_F( GraphicsBridge, TheGfxElementHoldsOnlyWhatTheBridgeHas )
{
    int alive = 0;
    CQuilloGraphicsBridge plain( ( ceng::CSmartPtr<ceng::CSprite>() ) );
    plain.SetId( "removeable" );
    CQuilloGraphicsBridge ball( ( ceng::CSmartPtr<ceng::CSprite>() ) );
    ball.SetId( "da_ball" );
    CQuilloGraphicsBridge tinted( ( ceng::CSmartPtr<ceng::CSprite>() ) );
    tinted.SetSpriteColor( ceng::CColor<unsigned char>( 1, 2, 3, 255 ) );
    tinted.SetCollisionListener( new CListener( &alive ) );
    tinted.CreateRestRecord();
    CQuilloGraphicsBridge pictured( sprite );
    pictured.SetInitialRotation( 0.5f );

    const struct
    {
        CQuilloGraphicsBridge* bridge;
        std::vector<std::string> children;
        bool reset;
        std::string type;
        const char* why;
    } cases[] = {
        { &plain, { "GameSpecificData" }, false, "", "an empty sprite writes no type" },
        { &ball, { "GameSpecificData" }, true, "", "the ball always comes back with a rest record" },
        { &tinted, { "GameSpecificData", "SpriteColor", "CollisionListener" }, true, "", "colour, listener, rest record" },
        { &pictured, { "GameSpecificData", "InitialRotation", "CenterPoint", "GfxFilename" }, false, "file",
          "a sprite without drawing data is a file" },
    };
    for( const auto& c : cases )
    {
        std::unique_ptr<ceng::CXmlNode> gfx = WriteGfx( *c.bridge );
        EXPECT_EQ( ChildNames( gfx.get() ), c.children ) << c.why;
        EXPECT_EQ( gfx->HasAttribute( "reset_phys_pos" ), c.reset ) << c.why;
        EXPECT_EQ( gfx->HasAttribute( "type" ) ? gfx->GetAttributeValue( "type" ).GetValue() : "", c.type ) << c.why;
    }
    std::unique_ptr<ceng::CXmlNode> gfx = WriteGfx( pictured );
    // Child 1 is InitialRotation and child 2 is CenterPoint. A sprite with no centre set is
    // written as the middle, 0.5.
    EXPECT_EQ( gfx->GetChild( 1 )->GetContent(), "0.5" );
    EXPECT_EQ( gfx->GetChild( 2 )->GetAttributeValue( "x" ).GetValue(), "0.5" ) << "an unpivoted sprite is centred";
}

TEST_F( GraphicsBridge, ReadingRestoresIdRestRecordColourAndAlwaysReplacesTheListener )
{
    int alive = 0;
    testsupport::CLogCapture log;
    CQuilloGraphicsBridge bridge( sprite );
    bridge.SetCollisionListener( new CListener( &alive ) );
    sprite->SetCenterPoint( 3, 4 );
    // The element has no CollisionListener child and has the -10000 sentinel for the centre's x.
    ReadGfx( bridge, "<Gfx><GameSpecificData>da_ball</GameSpecificData><SpriteColor r=\"9\" g=\"8\" b=\"7\" a=\"255\"/>"
                     "<CenterPoint x=\"-10000\" y=\"0\"/></Gfx>" );
    EXPECT_EQ( bridge.GetId(), "da_ball" );
    EXPECT_NE( bridge.GetRestRecord(), nullptr ) << "the ball counts as reset_phys_pos";
    EXPECT_EQ( bridge.GetSpriteColor(), ceng::CColor<unsigned char>( 9, 8, 7, 255 ) );
    EXPECT_EQ( alive, 0 ) << "no CollisionListener element: the listener goes";
    // The sprite keeps the centre x of 3 set before reading.
    EXPECT_EQ( sprite->GetCenterPointImpl()->myCenterX, 3.0f ) << "the -10000 sentinel leaves the centre";
    EXPECT_TRUE( log.lines.empty() );

    CQuilloGraphicsBridge other( sprite );
    other.SetCollisionListener( new CListener( &alive ) );
    ReadGfx( other, "<Gfx reset_phys_pos=\"0\"><GameSpecificData>box</GameSpecificData>"
                    "<CollisionListener type=\"exploding\"/><InitialRotation>nan</InitialRotation></Gfx>" );
    // A rotation that is not a number is read as 0 and warned about.
    EXPECT_EQ( other.GetInitialRotation(), 0.0f );
    EXPECT_TRUE( log.Contains( "[WARNING] Body \"box\": its picture's rotation is not a number" ) );
    // A listener of an unknown type is dropped, and the old one goes too. reset_phys_pos="0"
    // leaves no rest record.
    EXPECT_EQ( other.GetCollisionListener(), nullptr );
    EXPECT_EQ( other.GetRestRecord(), nullptr );
    EXPECT_TRUE( log.Contains( "[WARNING] Body \"box\": a collision listener of the type \"exploding\" is not known" ) );
}

TEST_F( GraphicsBridge, AFileOrDrawingSpriteIsMadeAgainFromTheElementItWrote )
{
    CQuilloGraphicsBridge file( ( ceng::CSmartPtr<ceng::CSprite>() ) );
    ReadGfx( file, "<Gfx type=\"file\"><GfxFilename>data/gfx/collectable.xml</GfxFilename>"
                   "<CenterPoint x=\"0.5\" y=\"0\"/></Gfx>" );
    ASSERT_NE( file.GetSprite().Get(), nullptr );
    EXPECT_NE( file.GetSprite()->GetFilename().find( "data/gfx/collectable.xml" ), std::string::npos );
    // The centre is stored as a fraction of the picture's size: 0.5 of 30 pixels is 15.
    EXPECT_EQ( file.GetSprite()->GetCenterPointImpl()->myCenterX, 15.0f ) << "half of the 30-pixel picture";
    EXPECT_EQ( file.GetDrawingData(), nullptr );

    // A drawn body: the sprite is painted from the stored stroke and turns about its middle.
    CQuilloGraphicsBridge drawn( sprite );
    const std::vector<CVector2<float> > stroke = { { 100.0f, 100.0f }, { 160.0f, 100.0f }, { 160.0f, 130.0f } };
    drawn.SetDrawingData( new quillo::CQuilloDrawingData( stroke, ceng::CColor<unsigned char>( 1, 2, 3, 255 ),
                                                          ceng::CPoint<int>( 130, 115 ) ) );
    // 5 of 20 pixels across and 5 of 10 down: written as (0.25, 0.5).
    sprite->SetCenterPoint( 5, 5 );
    std::unique_ptr<ceng::CXmlNode> gfx = WriteGfx( drawn );
    EXPECT_EQ( gfx->GetAttributeValue( "type" ).GetValue(), "drawing" );

    CQuilloGraphicsBridge read( ( ceng::CSmartPtr<ceng::CSprite>() ) );
    ceng::XmlLoadFromMemory( read, gfx.get(), "Gfx" );
    ASSERT_NE( read.GetSprite().Get(), nullptr );
    // The test takes ownership of the drawing data that GetDrawingData returns.
    std::unique_ptr<quillo::CQuilloDrawingData> data( read.GetDrawingData() );
    ASSERT_NE( data, nullptr );
    ASSERT_EQ( data->myPoints.size(), 3u );
    EXPECT_NEAR( data->myPoints[ 1 ].x - data->myPoints[ 0 ].x, 60.0f, 1.0f );
    EXPECT_EQ( data->myColor, ceng::CColor<unsigned char>( 1, 2, 3, 255 ) );
    // GetDrawingData puts the stroke's lowest corner 5 pixels inside the sprite's corner.
    EXPECT_FLOAT_EQ( data->FindLowestCorner().x, static_cast<float>( read.GetSprite()->GetX() ) + 5.0f );
    EXPECT_FLOAT_EQ( data->FindLowestCorner().y, static_cast<float>( read.GetSprite()->GetY() ) + 5.0f );
    // The turning point was written as (5 / 20, 5 / 10) of the old sprite: a fraction of the new one.
    const ceng::CRect<int> rect = read.GetSprite()->GetRect();
    // A quarter of the width and half of the height of the new sprite.
    EXPECT_EQ( read.GetSprite()->GetCenterPointImpl()->myCenterX, static_cast<float>( rect.w / 4 ) );
    EXPECT_EQ( read.GetSprite()->GetCenterPointImpl()->myCenterY, static_cast<float>( rect.h / 2 ) );
}

// A turning point no picture can have: named in a warning, the picture turns about its middle
// (no centre set) and the body is made.
TEST_F( GraphicsBridge, APictureCentreBeyondItsRangeIsNamedAndLeftOut )
{
    struct Case
    {
        const char* x;
        const char* y;
        const char* shown;
    };
    // Over 100 in either direction, including 3e38 and 101, is out of range. Each value is shown
    // in the warning in the stream's number format, so 1e20 appears as 1e+20.
    const Case cases[] = { { "1e20", "0.5", "(1e+20, 0.5)" }, { "0.5", "1e20", "(0.5, 1e+20)" },
                           { "3e38", "3e38", "(3e+38, 3e+38)" }, { "101", "0", "(101, 0)" } };
    for( const Case& c : cases )
    {
        testsupport::CLogCapture log;
        CQuilloGraphicsBridge file( ( ceng::CSmartPtr<ceng::CSprite>() ) );
        ReadGfx( file, std::string( "<Gfx type=\"file\"><GameSpecificData>crate</GameSpecificData>"
                                    "<GfxFilename>data/gfx/collectable.xml</GfxFilename><CenterPoint x=\"" ) +
                           c.x + "\" y=\"" + c.y + "\"/></Gfx>" );
        ASSERT_NE( file.GetSprite().Get(), nullptr ) << c.x << " " << c.y;
        // The picture is still made, but with no centre set.
        EXPECT_EQ( file.GetSprite()->GetCenterPointImpl(), nullptr ) << c.x << " " << c.y;
        EXPECT_TRUE( log.Contains( std::string( "[WARNING] Body \"crate\": its picture's \"CenterPoint\" " ) + c.shown +
                                   " is not a fraction of its size from -100 to 100; the picture turns about its middle." ) )
            << c.x << " " << c.y;
    }
}

TEST_F( GraphicsBridge, ThePictureCentreIsWrittenAsSetWhateverTheBodysAngle )
{
    // The 20 x 10 picture turns about (7, 3), which is off its middle.
    sprite->SetCenterPoint( 7, 3 );
    CQuilloGraphicsBridge bridge( sprite );
    // The centre fractions must not depend on the pose the sprite was last drawn at.
    for( float angle : { 0.0f, 0.9f, 2.5f, -1.2f, 3.1f } )
    {
        bridge.UpdatePosition( CVector2<float>( 1.0f, 1.0f ), angle, CVector2<float>() );
        const std::unique_ptr<ceng::CXmlNode> gfx = WriteGfx( bridge );
        const ceng::CXmlNode* centre = gfx->GetChild( 2 );
        ASSERT_EQ( centre->GetName(), "CenterPoint" );
        // 7 / 20 = 0.35 and 3 / 10 = 0.3.
        EXPECT_EQ( centre->GetAttributeValue( "x" ).GetValue(), "0.35" ) << "angle " << angle;
        EXPECT_EQ( centre->GetAttributeValue( "y" ).GetValue(), "0.3" ) << "angle " << angle;
    }
}

TEST_F( GraphicsBridge, APictureCentreWrittenFromAWholePixelReadsBackAsThatPixel )
{
    // Six digits of a third fall just short of the tenth pixel of the 30-pixel picture.
    const struct
    {
        const char* x;
        float pixel;
    } cases[] = { { "0.333333", 10.0f }, { "0.5", 15.0f }, { "0.99", 29.0f }, { "0.1", 3.0f }, { "0.116667", 3.0f } };
    for( const auto& c : cases )
    {
        CQuilloGraphicsBridge file( ( ceng::CSmartPtr<ceng::CSprite>() ) );
        ReadGfx( file, std::string( "<Gfx type=\"file\"><GfxFilename>data/gfx/collectable.xml</GfxFilename>"
                                    "<CenterPoint x=\"" ) +
                           c.x + "\" y=\"0\"/></Gfx>" );
        ASSERT_NE( file.GetSprite().Get(), nullptr );
        EXPECT_EQ( file.GetSprite()->GetCenterPointImpl()->myCenterX, c.pixel ) << c.x;
    }
}

TEST_F( GraphicsBridge, EachBodyReadWithAListenerGetsTheNextUniqueNumberInItsId )
{
    // The id's [UID][/UID] tags get a number put between them on each read. The scripted listener
    // is there because the test is about bodies read with a listener.
    const std::string gfx = "<Gfx><GameSpecificData>rocket_[UID][/UID]</GameSpecificData>"
                            "<CollisionListener type=\"scripted\"><OnCollision><ExecuteScript>Game::Boom()</ExecuteScript>"
                            "</OnCollision></CollisionListener></Gfx>";
    CQuilloGraphicsBridge first( ( ceng::CSmartPtr<ceng::CSprite>() ) );
    CQuilloGraphicsBridge second( ( ceng::CSmartPtr<ceng::CSprite>() ) );
    ReadGfx( first, gfx );
    ReadGfx( second, gfx );
    ASSERT_NE( first.GetCollisionListener(), nullptr );
    EXPECT_EQ( first.GetCollisionListener()->GetType(), "scripted" );
    // The counter is shared by the whole run: the second body has the number after the first's.
    const std::string prefix = "rocket_[UID]";
    // The counter is shared by the whole run, so only the step from the first id to the second is
    // fixed.
    ASSERT_EQ( first.GetId().compare( 0, prefix.size(), prefix ), 0 ) << first.GetId();
    const int number = std::stoi( first.GetId().substr( prefix.size() ) );
    EXPECT_EQ( first.GetId(), prefix + std::to_string( number ) + "[/UID]" );
    EXPECT_EQ( second.GetId(), prefix + std::to_string( number + 1 ) + "[/UID]" );

    std::unique_ptr<ceng::CXmlNode> written = WriteGfx( first );
    // The listener is written as child 1, right after the id, and keeps its type.
    const ceng::CXmlNode* listener = written->GetChild( 1 );
    EXPECT_EQ( listener->GetName(), "CollisionListener" );
    EXPECT_EQ( listener->GetAttributeValue( "type" ).GetValue(), "scripted" );
}
