/*
 * Tests how the physics task hands out draggable wrappers for stars, wall pins and bodies, and
 * what dragging, turning, saving, loading and deleting them does to the level. Each test starts
 * from the small level that SetUp loads through the level fixture. It picks wrappers by physics
 * point and checks the task's star list, its bodies and the sprites' depths. Wrappers are held in
 * a unique_ptr whose deleter passes them to ReleaseDraggableObject, so each goes back to the task
 * that made it when its holder leaves scope. Expected positions go through the camera singleton,
 * so they follow whatever screen mapping it holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/cundohandler.h"
#include "quillo_full/world/cwallpin.h"
#include "quillo_full/world/idraggableinterface.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"
#include "support/temp_folder.h"

using ceng::CPoint;
using ceng::math::CVector2;
using leveltest::Circle;
using leveltest::Level;
using leveltest::Square;
using leveltest::World;

namespace {

// The depth a picture has while a drag is open; sprites are compared with it after DragTo and
// after a load whose drag is still open.
const int drag_z = -10;
// The depths the sprite files give the ball and the star.
const int ball_z = 90;
const int star_z = 95;

// A body record showing the ball's picture.
std::string PictureBody( const std::string& x, const std::string& y, const std::string& shapes, const std::string& id )
{
    // The Gfx record is of type file with the ball's picture, so each body made from it gets a
    // sprite; the id goes into GameSpecificData, which GetObjectWithId and BodyIds read back.
    return "<Body><Position x=\"" + x + "\" y=\"" + y + "\"/><Rotation>0</Rotation><Shapes>" + shapes +
           "</Shapes><Gfx type=\"file\"><GameSpecificData>" + id +
           "</GameSpecificData><GfxFilename>data/gfx/the_ball.xml</GfxFilename></Gfx></Body>\n";
}

// A collectable of radius 1 at the given point, using the collectable picture whose depth is
// star_z.
std::string Star( const std::string& x, const std::string& y )
{
    return "<Collectable gfx_file=\"data/gfx/collectable.xml\"><Position x=\"" + x + "\" y=\"" + y +
           "\"/><Radius>1</Radius></Collectable>";
}

// The editor's view of a wrapper: deleted through the task, as the editor gives it back.
struct CReleaser
{
    // The task that made the wrapper. Held locals in a test body are destroyed before the
    // fixture's task, so the task is still there when the deleter runs.
    quillo::CPhysicsTask* task;
    void operator()( quillo::IDraggableInterface* d ) const { task->ReleaseDraggableObject( d ); }
};
using Held = std::unique_ptr<quillo::IDraggableInterface, CReleaser>;

// Counts pushed states and keeps nothing, so a test can see how many undo states one editor delete
// pushes.
class CountingUndo : public quillo::CUndoHandler
{
public:
    void PushNewState( const ceng::CSmartPtr<ceng::CXmlNode>& ) override { ++pushed; }
    int pushed = 0;
};

// Members are built in order: the temp folder, then QUILLO_DOCUMENTS pointed at it, then the fake
// graphics factory, and the task last. They are destroyed in reverse, so the task goes first while
// its folder and factory still exist.
class Draggables : public ::testing::Test
{
protected:
    // A star at (0, -6), the ball at (6, -6), a crate at (-6, -6), a static slab under them
    // and a body without picture or bridge's id at (0, -12); the star at (6, 0) lies over a
    // crate.
    void SetUp() override
    {
        // Collectables are listed in this order, so the star at (0, -6) is index 0 and the one
        // over the crate is index 1, the index the tests pass to RemoveCollectable.
        leveltest::Load( task, Level( "<Collectables>" + Star( "0", "-6" ) + Star( "6", "0" ) + "</Collectables>" +
                                      World( PictureBody( "6", "-6", Circle( "0.75" ), "da_ball" ) +
                                             PictureBody( "-6", "-6", Square(), "crate" ) +
                                             PictureBody( "6", "0", Square(), "under_star" ) +
                                             leveltest::Body( "0", "5", Square( "<Density>0</Density>" ), "slab" ) +
                                             leveltest::Body( "0", "-12", Square(), "plain" ) ) ) );
    }

    // allowBodies decides whether bodies other than the ball may be picked; a null result gives an
    // empty Held, which tests use as "nothing".
    Held Pick( const CVector2<float>& point, bool allowBodies )
    {
        return Held( task.GetDraggableObjectAtPosition( point, allowBodies ), CReleaser{ &task } );
    }

    // Takes ownership of a wrapper made elsewhere, such as by LoadDraggableObject, with the same
    // deleter.
    Held Hold( quillo::IDraggableInterface* d ) { return Held( d, CReleaser{ &task } ); }

    static CPoint<int> Screen( const CVector2<float>& metres )
    {
        return quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( metres );
    }

    static CVector2<float> Physics( const CPoint<int>& screen )
    {
        return quillo::CCamera::GetSingletonPtr()->ConvertScreenToPhysics( screen );
    }

    // A reference into the task's own list, so it shows adds and removals made after the call.
    const std::vector<quillo::Collectable>& StarList() { return task.GetImpl()->GetCollectables(); }

    testsupport::CTempFolder documents;
    testsupport::CScopedEnv documentsEnv{ "QUILLO_DOCUMENTS", documents.Path().c_str() };
    testsupport::CFakeGfxFactory gfx;
    quillo::CPhysicsTask task;
};

} // namespace

TEST_F( Draggables, StarsFirstThenTheBallAndOtherMovingBodiesOnlyWhenAllowed )
{
    const struct
    {
        CVector2<float> point;
        bool allowBodies;
        // In these tests 1 is a wall pin, 2 a star and 3 a body.
        int type;  // 0: nothing
        CVector2<float> at;
        const char* why;
    } cases[] = {
        { { 0.0f, -6.0f }, false, 2, { 0.0f, -6.0f }, "a star is always picked" },
        { { 6.0f, 0.0f }, true, 2, { 6.0f, 0.0f }, "the star before the body under it" },
        { { 6.0f, -6.0f }, false, 3, { 6.0f, -6.0f }, "the ball without bodies allowed" },
        { { -6.0f, -6.0f }, false, 0, {}, "another body only when allowed" },
        { { -6.0f, -6.0f }, true, 3, { -6.0f, -6.0f }, "" },
        { { 0.0f, 5.0f }, true, 0, {}, "a static body never" },
        { { 0.0f, -12.0f }, true, 3, { 0.0f, -12.0f }, "a body without picture has a bridge" },
        { { 12.0f, -12.0f }, true, 0, {}, "nothing there" },
    };
    for( const auto& c : cases )
    {
        Held d = Pick( c.point, c.allowBodies );
        // ASSERT stops at the first wrong type, so the position check below only runs on a wrapper
        // of the expected kind.
        ASSERT_EQ( d ? d->GetType() : 0, c.type ) << c.why << " at " << c.point.x << ", " << c.point.y;
        if( d )
        {
            // Wrappers report screen pixels, so the expected physics point goes through the same
            // camera conversion.
            EXPECT_EQ( d->GetScreenPosition(), Screen( c.at ) ) << c.why;
        }
    }
    // A collected star is no longer there to pick; the body under it is.
    task.GetImpl()->RemoveCollectable( 1, false );
    Held under = Pick( CVector2<float>( 6.0f, 0.0f ), true );
    ASSERT_TRUE( under );
    EXPECT_EQ( under->GetType(), 3 );
}

TEST_F( Draggables, ADragLiftsThePictureToTheFrontAndItsEndPutsBackTheDepthItHad )
{
    Held star = Pick( CVector2<float>( 0.0f, -6.0f ), false );
    Held ball = Pick( CVector2<float>( 6.0f, -6.0f ), false );
    ASSERT_TRUE( star && ball );
    ASSERT_EQ( star->GetSprite()->GetZ(), star_z );
    ASSERT_EQ( ball->GetSprite()->GetZ(), ball_z );

    const CPoint<int> to( 100, 120 );
    // The move is made twice, so the checks below hold after repeated DragTo calls on one open
    // drag.
    for( int move = 0; move < 2; ++move )
    {
        star->DragTo( to );
        ball->DragTo( to );
    }
    EXPECT_EQ( star->GetSprite()->GetZ(), drag_z );
    EXPECT_EQ( ball->GetSprite()->GetZ(), drag_z );
    // Dragging a star writes the converted physics point into its record in the list; index 0 is
    // the star picked at (0, -6).
    EXPECT_EQ( StarList()[ 0 ].position, Physics( to ) );
    // A fresh sprite from the same file, centred on the target pixel, gives the rect the dragged
    // star's picture must match.
    ceng::CSmartPtr<ceng::CSprite> reference( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( "data/gfx/collectable.xml" ) );
    reference->MoveCenterTo( to.x, to.y );
    EXPECT_EQ( star->GetSprite()->GetRect(), reference->GetRect() ) << "the picture centred there";
    b2Body* body = task.GetImpl()->GetBallPhysicsObject();
    EXPECT_EQ( body->GetPosition(), b2Vec2( Physics( to ).x, Physics( to ).y ) );
    EXPECT_EQ( quillo::GetGraphicsBridge( body )->GetPosition(), Physics( to ) ) << "the picture follows at once";
    EXPECT_EQ( star->GetScreenPosition(), Screen( Physics( to ) ) );

    // Ending the drag restores the depth each picture had before DragTo.
    star->EndDragging();
    ball->EndDragging();
    EXPECT_EQ( star->GetSprite()->GetZ(), star_z );
    EXPECT_EQ( ball->GetSprite()->GetZ(), ball_z );

    // Ending a drag that never moved puts the wrappers' starting depths.
    Held again = Pick( CVector2<float>( 6.0f, 0.0f ), false );
    Held crate = Pick( CVector2<float>( -6.0f, -6.0f ), true );
    again->EndDragging();
    crate->EndDragging();
    // These depths differ from star_z and ball_z, so EndDragging without a drag does not restore
    // the depth from the sprite file.
    EXPECT_EQ( again->GetSprite()->GetZ(), -1 );
    EXPECT_EQ( crate->GetSprite()->GetZ(), -1000 );

    // A star wrapper whose star left the list stands at (0, 0) and moves nothing.
    task.GetImpl()->RemoveCollectable( 1, true );
    // DragTo on the orphaned wrapper changes nothing: the list keeps one star, and the wrapper's
    // position and sprite fall back to (0, 0) and null.
    again->DragTo( to );
    again->EndDragging();
    EXPECT_EQ( again->GetScreenPosition(), CPoint<int>( 0, 0 ) );
    EXPECT_EQ( again->GetSprite().Get(), nullptr );
    EXPECT_EQ( StarList().size(), 1u );
}

TEST_F( Draggables, TurningMovesAboutThePointAndABodyAlsoTurnsAboutItsOwnCentre )
{
    // A quarter turn in radians, pi / 2 as a float.
    const float quarter = 1.5707964f;
    const CPoint<int> centre( 240, 160 );
    // Turns a screen point a quarter turn about the centre and truncates it to whole pixels; the
    // expected result is that point mapped to physics and back.
    const auto turned = [&]( const CPoint<int>& p ) {
        CVector2<float> v( static_cast<float>( p.x ), static_cast<float>( p.y ) );
        v.Rotate( CVector2<float>( 240.0f, 160.0f ), quarter );
        return CPoint<int>( static_cast<int>( v.x ), static_cast<int>( v.y ) );
    };

    Held crate = Pick( CVector2<float>( -6.0f, -6.0f ), true );
    b2Body* body = task.GetObjectWithId( "crate" );
    const CPoint<int> before = crate->GetScreenPosition();
    const float angle = body->GetAngle();
    // A body moves about the screen point and also turns by the same quarter about its own centre;
    // its bridge is expected to turn with it at once.
    crate->RotateAround( centre, quarter );
    EXPECT_EQ( crate->GetScreenPosition(), Screen( Physics( turned( before ) ) ) );
    EXPECT_FLOAT_EQ( body->GetAngle(), angle + quarter );
    EXPECT_FLOAT_EQ( quillo::GetGraphicsBridge( body )->GetAngle(), angle + quarter );

    Held star = Pick( CVector2<float>( 0.0f, -6.0f ), false );
    const CPoint<int> starBefore = star->GetScreenPosition();
    // A star has no angle, so only its new list position is checked.
    star->RotateAround( centre, quarter );
    EXPECT_EQ( StarList()[ 0 ].position, Physics( turned( starBefore ) ) );
}

TEST_F( Draggables, ASavedStarOrBodyLoadsBackAsANewOneWhereAsked )
{
    Held star = Pick( CVector2<float>( 0.0f, -6.0f ), false );
    Held crate = Pick( CVector2<float>( -6.0f, -6.0f ), true );
    // Both files are named without a folder, and the loads below read them back by the same names.
    task.SaveDraggableToFile( star.get(), "star.tmp" );
    task.SaveDraggableToFile( crate.get(), "crate.tmp" );
    std::unique_ptr<ceng::CXmlNode> file = ceng::XmlLoadTree( "crate.tmp" );
    ASSERT_TRUE( file );
    // A saved body is a Draggable node with its type as an attribute and a single Body child.
    EXPECT_EQ( file->GetName(), "Draggable" );
    EXPECT_EQ( file->GetAttributeValue( "type" ).GetValue(), "3" );
    EXPECT_EQ( leveltest::ChildNames( file.get() ), std::vector<std::string>{ "Body" } );

    const CVector2<float> there( 3.0f, -9.0f );
    // The object is placed at the given point, and the new wrapper's drag is already open.
    Held copy = Hold( task.LoadDraggableObject( "star.tmp", there ) );
    ASSERT_TRUE( copy );
    EXPECT_EQ( copy->GetType(), 2 );
    ASSERT_EQ( StarList().size(), 3u );
    const quillo::Collectable& added = StarList()[ 2 ];
    // The new star comes after the two from SetUp, so it gets index 2 and starts uncollected.
    EXPECT_EQ( added.index, 2 );
    EXPECT_FALSE( added.collected );
    // The position goes to screen pixels and back, so it matches that round trip rather than there
    // itself.
    EXPECT_EQ( added.position, Physics( Screen( there ) ) );
    ASSERT_NE( added.sprite.Get(), nullptr );
    EXPECT_EQ( added.sprite->GetZ(), drag_z ) << "the drag is still open";
    copy->EndDragging();
    EXPECT_EQ( added.sprite->GetZ(), star_z );

    Held body = Hold( task.LoadDraggableObject( "crate.tmp", there ) );
    ASSERT_TRUE( body );
    EXPECT_EQ( body->GetType(), 3 );
    const std::vector<std::string> ids = leveltest::BodyIds( task );
    // BodyIds lists the newest body first, so the loaded crate is at the front and the original
    // crate is still there.
    ASSERT_EQ( ids.front(), "crate" ) << "a new body, the newest";
    EXPECT_EQ( std::count( ids.begin(), ids.end(), "crate" ), 2 );
    const b2Body* made = leveltest::Bodies( task ).front();
    EXPECT_EQ( made->GetPosition(), b2Vec2( Physics( Screen( there ) ).x, Physics( Screen( there ) ).y ) );
    EXPECT_EQ( made->GetType(), b2_dynamicBody );
    EXPECT_EQ( body->GetSprite()->GetZ(), drag_z );
}

TEST_F( Draggables, AFileWithoutAUsableObjectPlacesNothing )
{
    const struct
    {
        const char* text;
        const char* why;
    } cases[] = {
        { "<Draggable type=\"0\"><Collectable/></Draggable>", "type 0" },
        { "<Draggable><Collectable/></Draggable>", "no type" },
        { "<Draggable type=\"4\"><Body/></Draggable>", "an unknown type" },
        { "<Draggable type=\"3\"></Draggable>", "a body file without \"Body\"" },
        { "<Draggable type=\"3\"><Body><Shapes><Shape shape_type=\"0\"><Radius>-1</Radius></Shape></Shapes></Body></Draggable>",
          "a body none of whose shapes can be made" },
        { "<Draggable type=\"2\"><Collectable><Radius>nan</Radius></Collectable></Draggable>", "a star without a radius" },
        { "<Draggable type=\"1\"><WallPin><Radius>-1</Radius></WallPin></Draggable>", "a wall pin of a negative radius" },
        { "<Draggable type=\"2\"", "a file cut off" },
    };
    // Sizes taken before the loop; every failing file must leave all three lists at these sizes
    // and log a warning.
    const size_t stars = StarList().size();
    const size_t bodies = leveltest::Bodies( task ).size();
    const size_t pins = task.GetImpl()->GetWallPins().size();
    for( const auto& c : cases )
    {
        documents.Write( "object.tmp", c.text );
        // A fresh capture for each case, so each case's warning is checked on its own.
        testsupport::CLogCapture log;
        EXPECT_EQ( task.LoadDraggableObject( "object.tmp", CVector2<float>( 1.0f, 1.0f ) ), nullptr ) << c.why;
        EXPECT_EQ( StarList().size(), stars ) << c.why;
        EXPECT_EQ( leveltest::Bodies( task ).size(), bodies ) << c.why;
        EXPECT_EQ( task.GetImpl()->GetWallPins().size(), pins ) << c.why;
        EXPECT_FALSE( leveltest::Warnings( log ).empty() ) << c.why;
    }
    testsupport::CLogCapture log;
    // A file that does not exist also gives null and adds no star.
    EXPECT_EQ( task.LoadDraggableObject( "no_such_object.tmp", CVector2<float>() ), nullptr );
    EXPECT_EQ( StarList().size(), stars );

    // A star file without its record places the default star: radius 1, no picture.
    documents.Write( "bare.tmp", "<Draggable type=\"2\"/>" );
    // Unlike the failing cases, a type 2 file with no Collectable child still places a star.
    Held bare = Hold( task.LoadDraggableObject( "bare.tmp", CVector2<float>( 1.0f, 1.0f ) ) );
    ASSERT_TRUE( bare );
    EXPECT_EQ( StarList().back().radius, 1.0f );
    EXPECT_EQ( bare->GetSprite().Get(), nullptr );
}

TEST_F( Draggables, TheEditorsDeleteTakesAStarBeforeTheBodyUnderItAndCountsEachRemoval )
{
    CountingUndo undo;
    task.SetUndoHandler( &undo );
    const CVector2<float> starOverCrate( 6.0f, 0.0f );
    // A delete made through the task pushes one state to the undo handler.
    task.EditorRemoveObject( starOverCrate );
    EXPECT_EQ( StarList().size(), 1u );
    EXPECT_NE( task.GetObjectWithId( "under_star" ), nullptr ) << "only the star goes";
    EXPECT_EQ( undo.pushed, 1 );
    // Cleared because undo is a local that goes out of scope while the task lives on.
    task.SetUndoHandler( nullptr );

    // The impl's delete lowers the counter by one for each object it removes; starting at 5 makes
    // each step's count visible.
    int counter = 5;
    quillo::CPhysicsTaskImpl* impl = task.GetImpl();
    // The star is gone, so the same point now removes the body that was under it.
    impl->EditorRemoveObject( starOverCrate, &counter );
    EXPECT_EQ( task.GetObjectWithId( "under_star" ), nullptr ) << "then the body";
    EXPECT_EQ( counter, 4 );
    impl->EditorRemoveObject( CVector2<float>( 0.0f, 5.0f ), &counter );
    EXPECT_EQ( task.GetObjectWithId( "slab" ), nullptr ) << "the editor removes static bodies too";
    EXPECT_EQ( counter, 3 );
    impl->EditorRemoveObject( CVector2<float>( 0.0f, -6.0f ), &counter );
    EXPECT_TRUE( StarList().empty() );
    EXPECT_EQ( counter, 2 );
    // A point with nothing under it leaves the counter as it was.
    impl->EditorRemoveObject( CVector2<float>( 14.0f, -14.0f ), &counter );
    EXPECT_EQ( counter, 2 ) << "nothing there";
}

TEST_F( Draggables, AWallPinComesFirstDragsItselfAndASavedOneLoadsBackIntoTheList )
{
    // A wall pin over a star, beside a crate.
    leveltest::Load( task, Level( "<Collectables>" + Star( "0", "-6" ) + "</Collectables><WallPins>"
                                  "<WallPin gfx_file=\"data/gfx/pin_02.xml\"><Position x=\"0\" y=\"-6\"/><Radius>1</Radius>"
                                  "</WallPin></WallPins>" +
                                  World( PictureBody( "-6", "-6", Square(), "crate" ) ) ) );
    // A reference to the impl's own pin vector, so pins added later to this task show up through
    // it.
    std::vector<quillo::CWallPin*>& pins = task.GetImpl()->GetWallPins();
    ASSERT_EQ( pins.size(), 1u );
    Held pin = Pick( CVector2<float>( 0.0f, -6.0f ), false );
    ASSERT_TRUE( pin );
    EXPECT_EQ( pin->GetType(), 1 ) << "before the star under it";
    EXPECT_EQ( pin->GetScreenPosition(), pins[ 0 ]->GetScreenPosition() );
    const int z = pin->GetSprite()->GetZ();
    const CPoint<int> to( 300, 100 );
    pin->DragTo( to );
    EXPECT_EQ( pin->GetSprite()->GetZ(), drag_z );
    EXPECT_EQ( pins[ 0 ]->GetPhysicsPosition(), Physics( to ) );
    pin->EndDragging();
    EXPECT_EQ( pin->GetSprite()->GetZ(), z );
    pin->RotateAround( to, 1.0f );
    EXPECT_EQ( pin->GetScreenPosition(), to ) << "turning about its own point leaves it there";

    // The saved file keeps the pin's sprite file, which the loaded copy must report.
    task.SaveDraggableToFile( pin.get(), "pin.tmp" );
    const CVector2<float> there( 5.0f, -5.0f );
    Held copy = Hold( task.LoadDraggableObject( "pin.tmp", there ) );
    ASSERT_TRUE( copy );
    EXPECT_EQ( copy->GetType(), 1 );
    // A loaded pin is appended to the same list, so the copy is at index 1.
    ASSERT_EQ( pins.size(), 2u );
    EXPECT_EQ( pins[ 1 ]->GetPhysicsPosition(), Physics( Screen( there ) ) );
    EXPECT_EQ( pins[ 1 ]->GetSpriteFile(), "data/gfx/pin_02.xml" );
    EXPECT_TRUE( pins[ 1 ]->IsDragging() ) << "the drag is still open";

    // Deleting where the pin lies over the star takes the pin only.
    copy.reset();
    // Both wrappers are handed back before the level is loaded again, so no wrapper is held across
    // the reload.
    pin.reset();
    leveltest::Load( task, Level( "<Collectables>" + Star( "0", "-6" ) + "</Collectables><WallPins><WallPin>"
                                  "<Position x=\"0\" y=\"-6\"/></WallPin></WallPins>" ) );
    // One call removes one object, the pin, and leaves the star under it in the list.
    task.EditorRemoveObject( CVector2<float>( 0.0f, -6.0f ) );
    EXPECT_TRUE( task.GetImpl()->GetWallPins().empty() );
    EXPECT_EQ( StarList().size(), 1u );
}
