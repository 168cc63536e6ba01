/*
 * Checks that CPhysicsTask reads level files written in older editions, which are built here as
 * XML strings by small helpers and tagged with a version string. The tests load them and inspect
 * the task's stars, wall pins, background sprite, Box2D bodies and logged warnings. One test saves
 * an old level in the current edition and reads it back. Others compare how many update steps old
 * and current fixture levels take to finish. Each test reuses the fixture's single task across
 * several loads, so every check also covers a reload after a different level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/cwallpin.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"

using ceng::math::CVector2;

namespace {

// What the gameplay passes for each 17 ms step.
const float play_dt = 0.016f;

// One picture path serves both as the old background's file name and as the sprite the loaded
// background is compared against.
const char* const picture = "data/gfx/collectable.xml";

// Coordinates are passed as text so that a test can put any string, a number or not, into the
// attributes.
std::string OldStar( const std::string& x, const std::string& y )
{
    return "<Collectable><Position x=\"" + x + "\" y=\"" + y + "\"/></Collectable>";
}

// An old body record: the attributes and the children as given.
std::string OldBody( const std::string& attributes, const std::string& children )
{
    // The attributes are pasted straight after "<Body", so each must begin with a space; an empty
    // string gives a bare "<Body>".
    return "<Body" + attributes + ">" + children + "</Body>\n";
}

// The tests read this content back as the body's id, as with BodyWithId("wheel").
std::string Id( const std::string& id )
{
    return "<GameSpecificData>" + id + "</GameSpecificData>";
}

// Written as a Radius element, but the values are full sizes: Size("1.0","1.0") gives a circle of
// radius 0.5, and Size("4","2") gives a box with half extents 2 and 1.
std::string Size( const std::string& w, const std::string& h )
{
    return "<Radius x=\"" + w + "\" y=\"" + h + "\"/>";
}

std::string At( const std::string& x, const std::string& y )
{
    return "<Position x=\"" + x + "\" y=\"" + y + "\"/>";
}

std::string Outline( const std::vector<std::string>& points )
{
    std::string vertices;
    for( const std::string& p : points )
    {
        // Each point splits at its first comma, so "2,0" gives x "2" and y "0". Without a comma,
        // find returns npos, substr(0, npos) is the whole text, and npos + 1 wraps to 0, so y is
        // the whole text as well.
        const size_t comma = p.find( ',' );
        vertices += "<Vertex x=\"" + p.substr( 0, comma ) + "\" y=\"" + p.substr( comma + 1 ) + "\"/>";
    }
    return "<PolygonVertices>" + vertices + "</PolygonVertices>";
}

std::string OldWorld( const std::string& bodies )
{
    // The bodies come first, followed by empty Joint and CollisionGroup elements.
    return "<World damping=\"0\" iterations=\"10\">" + bodies + "<Joint/><CollisionGroup/></World>\n";
}

class OldLevel : public ::testing::Test
{
protected:
    // The list is fetched again on every call, so after a reload it shows the new level's stars.
    const std::vector<quillo::Collectable>& StarList() { return task.GetImpl()->GetCollectables(); }

    b2Body* BodyWithId( const std::string& id ) { return task.GetObjectWithId( id ); }

    // The level's own warnings (the fake graphics also reports the pictures it lacks).
    static std::vector<std::string> LevelWarnings( const testsupport::CLogCapture& log )
    {
        // A warning is kept only when the line begins with the prefix (find returns 0); a match
        // later in the line does not count.
        std::vector<std::string> warnings;
        for( const std::string& line : leveltest::Warnings( log ) )
            if( line.find( "[WARNING] Level" ) == 0 )
                warnings.push_back( line );
        return warnings;
    }

    // Declared before task, so it is built first and destroyed after the task.
    testsupport::CFakeGfxFactory gfx;
    quillo::CPhysicsTask task;
};

} // namespace

TEST_F( OldLevel, EachEditionReadsItsOwnBackgroundStarsAndPins )
{
    // The same children under each version: a background given as a file name, two stars
    // right under the root, one under "Collectables", one wall pin.
    const std::string children = "<Background>" + std::string( picture ) + "</Background>" + OldStar( "1", "0" ) +
                                 OldStar( "2", "0" ) + "<Collectables>" + OldStar( "5", "0" ) +
                                 "</Collectables><WallPins><WallPin>" + At( "3", "3" ) + "</WallPin></WallPins><UserPins/>";
    // starsX holds the expected x of each star in list order, wallPins the expected pin count, and
    // picture whether the background's text is read as a file name.
    const struct
    {
        const char* version;
        std::vector<float> starsX;
        size_t wallPins;
        bool picture;
    } cases[] = {
        { "1.1", { 1.0f, 2.0f }, 0, true },  // stars under the root, no pins
        { "1.2.0", { 5.0f }, 1, true },      // the background still a file name
        { "1.1.5", { 5.0f }, 1, true },      // below "1.2.1" but not "1.1"
        { "1.2.1", { 5.0f }, 1, false },     // the background is the handler's element now
        { "1.2.99", { 5.0f }, 1, false },
    };
    // Taken from the same sprite factory, so the two file names can be compared directly.
    const ceng::CSmartPtr<ceng::CSprite> reference( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( picture ) );
    for( const auto& c : cases )
    {
        // The same task is loaded again for each case, so each case also checks that stars and
        // pins from the previous case are gone.
        leveltest::Load( task, leveltest::Level( children, c.version ) );
        std::vector<float> starsX;
        for( size_t i = 0; i < StarList().size(); ++i )
        {
            starsX.push_back( StarList()[ i ].position.x );
            // Indices count from 0 in list order, after each reload as well.
            EXPECT_EQ( StarList()[ i ].index, static_cast<int>( i ) ) << c.version;
            EXPECT_FALSE( StarList()[ i ].collected ) << c.version;
        }
        EXPECT_EQ( starsX, c.starsX ) << c.version;
        EXPECT_EQ( task.GetImpl()->GetWallPins().size(), c.wallPins ) << c.version;
        const ceng::CSmartPtr<ceng::CSprite>& file = task.GetBackgroundHandler()->GetFileSprite();
        // An assert, so a missing sprite stops the test before file is dereferenced below.
        ASSERT_EQ( file.Get() != nullptr, c.picture ) << c.version;
        if( c.picture )
        {
            EXPECT_EQ( file->GetFilename(), reference->GetFilename() ) << c.version;
        }
    }

    // From "1.2.1" the handler's own picture element counts.
    leveltest::Load( task, leveltest::Level( "<Background><BackgroundFile>" + std::string( picture ) +
                                                 "</BackgroundFile></Background>",
                                             "1.2.1" ) );
    ASSERT_NE( task.GetBackgroundHandler()->GetFileSprite().Get(), nullptr );
    // An old file without a background shows none, also after a level that had one.
    leveltest::Load( task, leveltest::Level( OldStar( "0", "0" ), "1.1" ) );
    EXPECT_EQ( task.GetBackgroundHandler()->GetFileSprite().Get(), nullptr );
}

TEST_F( OldLevel, BodyRecordsBecomeBodiesAsDrawingsDoWithTheRecordsIds )
{
    const quillo::options::COptionsGameplay& options = quillo::Gameplay();
    testsupport::CLogCapture log;
    leveltest::Load(
        task, leveltest::Level( OldWorld( OldBody( " shape=\"1\" is_static=\"1\" id=\"4\"",
                                                   At( "2", "3" ) + Size( "1.0", "1.0" ) + Id( "wheel" ) +
                                                       "<Friction>0.9</Friction><Mass>7</Mass><Velocity x=\"1\" y=\"0\"/>" ) +
                                          OldBody( " shape=\"0\"", At( "-3", "1" ) + "<Rotation>0.5</Rotation>" + Size( "4", "2" ) +
                                                                       Id( "crate" ) +
                                                                       "<Gfx type=\"file\"><GameSpecificData>from_gfx</GameSpecificData>"
                                                                       "<GfxFilename>data/gfx/the_ball.xml</GfxFilename></Gfx>" ) +
                                          OldBody( " shape=\"2\"", At( "6", "-2" ) + Id( "wedge" ) +
                                                                       Outline( { "0,0", "2,0", "0,2" } ) ) +
                                          OldBody( " shape=\"3\"", Size( "1", "1" ) + Id( "unknown_kind" ) ) +
                                          OldBody( " shape=\"0\"", Size( "1", "1" ) + "<Gfx><GameSpecificData>only_gfx</GameSpecificData></Gfx>" ) ),
                                "1.2.0" ) );
    // The unknown shape kind and the record without an id are dropped without any level warning.
    EXPECT_TRUE( LevelWarnings( log ).empty() ) << testing::PrintToString( LevelWarnings( log ) );
    // Made in document order, each the newest; a record without an id gives none, whatever
    // its "Gfx" says; an unknown kind makes nothing.
    EXPECT_EQ( leveltest::BodyIds( task ), ( std::vector<std::string>{ "", "wedge", "crate", "wheel" } ) );

    b2Body* wheel = BodyWithId( "wheel" );
    ASSERT_NE( wheel, nullptr );
    EXPECT_EQ( wheel->GetType(), b2_staticBody );
    EXPECT_EQ( wheel->GetPosition(), b2Vec2( 2.0f, 3.0f ) );
    ASSERT_EQ( wheel->GetFixtureList()->GetType(), b2Shape::e_circle );
    EXPECT_FLOAT_EQ( wheel->GetFixtureList()->GetShape()->m_radius, 0.5f ) << "the size is the diameter";
    // The record says 0.9, yet the fixture takes the task's body friction.
    EXPECT_FLOAT_EQ( wheel->GetFixtureList()->GetFriction(), task.GetImpl()->GetBodyFriction() ) << "not the record's";

    b2Body* crate = BodyWithId( "crate" );
    ASSERT_NE( crate, nullptr );
    EXPECT_EQ( crate->GetType(), b2_dynamicBody );
    EXPECT_FLOAT_EQ( crate->GetAngle(), 0.5f );
    EXPECT_NEAR( crate->GetPosition().x, -3.0f, 1e-5f );
    const b2Fixture* box = crate->GetFixtureList();
    ASSERT_EQ( box->GetType(), b2Shape::e_polygon );
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>( box->GetShape() );
    // A box is built as a four-point polygon centred on the body, so the largest absolute vertex
    // coordinates give its half extents.
    ASSERT_EQ( polygon->m_count, 4 );
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    for( int i = 0; i < polygon->m_count; ++i )
    {
        halfWidth = std::max( halfWidth, std::fabs( polygon->m_vertices[ i ].x ) );
        halfHeight = std::max( halfHeight, std::fabs( polygon->m_vertices[ i ].y ) );
    }
    // Size("4","2") gives half extents of 2 by 1, so Size holds the full width and height.
    EXPECT_NEAR( halfWidth, 2.0f, 1e-5f );
    EXPECT_NEAR( halfHeight, 1.0f, 1e-5f );
    // The record gives no density or restitution, so the gameplay option defaults apply.
    EXPECT_FLOAT_EQ( box->GetDensity(), options.physicsDefaultDensity );
    EXPECT_FLOAT_EQ( box->GetRestitution(), options.physicsDefaultRestitution );
    const quillo::CQuilloGraphicsBridge* bridge = quillo::GetGraphicsBridge( crate );
    ASSERT_NE( bridge->GetSprite().Get(), nullptr ) << "the record's \"Gfx\" is read";
    EXPECT_FLOAT_EQ( bridge->GetAngle(), 0.5f ) << "and shown at the body's pose";

    // The outline lies around the record's position: its centre of mass is a third inside.
    b2Body* wedge = BodyWithId( "wedge" );
    ASSERT_NE( wedge, nullptr );
    // The triangle (0,0), (2,0), (0,2) has its centroid at (2/3, 2/3). Added to the position (6,
    // -2), that gives about (6.667, -1.333).
    EXPECT_NEAR( wedge->GetWorldCenter().x, 6.0f + 2.0f / 3.0f, 1e-4f );
    EXPECT_NEAR( wedge->GetWorldCenter().y, -2.0f + 2.0f / 3.0f, 1e-4f );
}

TEST_F( OldLevel, RecordsTheCreatorsMustNotGetAreLeftOutWithAWarningEach )
{
    // Each record carries one defect. It comes before a valid record called "fine", so the test
    // also shows that a bad record does not stop the ones after it.
    const struct
    {
        std::string record;
        const char* warning;
    } cases[] = {
        { OldBody( " shape=\"0\"", Id( "no_size" ) ), "old body 1: its size is not above 0.03 m" },
        { OldBody( " shape=\"1\"", Size( "1", "0.03" ) + Id( "flat" ) ), "old body 1: its size is not above 0.03 m" },
        { OldBody( " shape=\"2\"", Id( "no_outline" ) ), "old body 1: its outline has fewer than 3 points" },
        { OldBody( " shape=\"2\"", Outline( { "0,0", "1,0" } ) ), "old body 1: its outline has fewer than 3 points" },
        { OldBody( " shape=\"2\"", Outline( { "0,0", "1,zero", "0,1" } ) ), "old body 1: a point of its outline is not a number" },
        { OldBody( " shape=\"0\"", "<Position x=\"nan\" y=\"0\"/>" + Size( "1", "1" ) ), "old body 1: its position or rotation" },
        { OldBody( " shape=\"1\"", "<Rotation>inf</Rotation>" + Size( "1", "1" ) ), "old body 1: its position or rotation" },
    };
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        // Records are numbered from 1, so the bad record is "old body 1" in every message.
        leveltest::Load( task, leveltest::Level( OldWorld( c.record + OldBody( "", Size( "1", "1" ) + Id( "fine" ) ) ), "1.2.5" ) );
        const std::vector<std::string> warnings = LevelWarnings( log );
        ASSERT_EQ( warnings.size(), 1u ) << c.record << testing::PrintToString( warnings );
        // Only parts of the text are checked: the reason here and the "left out" ending below.
        EXPECT_NE( warnings[ 0 ].find( c.warning ), std::string::npos ) << warnings[ 0 ];
        EXPECT_NE( warnings[ 0 ].find( "; it is left out" ), std::string::npos ) << warnings[ 0 ];
        // Only the valid record becomes a body.
        EXPECT_EQ( leveltest::BodyIds( task ), std::vector<std::string>{ "fine" } ) << c.record;
    }
}

TEST_F( OldLevel, TheRecordCalledDaBallCollectsTheStarsAndAFileWithoutWorldHasNoBodies )
{
    // The star at (0,3) lies between the ball record and the wide static slab at (0,5). The record
    // is a ball only because its id is "da_ball".
    leveltest::Load( task, leveltest::Level( OldStar( "0", "3" ) +
                                                 OldWorld( OldBody( " shape=\"1\"", Size( "1.5", "1.5" ) + Id( "da_ball" ) ) +
                                                           OldBody( " shape=\"0\" is_static=\"1\"", At( "0", "5" ) + Size( "12", "1" ) ) ),
                                             "1.1" ) );
    b2Body* ball = task.GetImpl()->GetBallPhysicsObject();
    ASSERT_NE( ball, nullptr );
    EXPECT_EQ( quillo::GetGraphicsBridge( ball )->GetRestRecord(), nullptr ) << "these editions had no rest records";
    int steps = 0;
    // The step limit keeps the loop finite if the level never finishes.
    while( !task.IsLevelFinished() && steps < 60 )
    {
        task.Update( play_dt );
        ++steps;
    }
    EXPECT_TRUE( task.IsLevelFinished() );
    EXPECT_TRUE( StarList()[ 0 ].collected );

    // A "1.2.2" file with no World still yields its stars and wall pins, but no bodies.
    leveltest::Load( task, leveltest::Level( "<Collectables>" + OldStar( "1", "1" ) + "</Collectables><WallPins><WallPin>" +
                                                 At( "3", "3" ) + "</WallPin></WallPins>",
                                             "1.2.2" ) );
    EXPECT_TRUE( leveltest::Bodies( task ).empty() );
    EXPECT_EQ( StarList().size(), 1u );
    EXPECT_EQ( task.GetImpl()->GetWallPins().size(), 1u );
}

TEST_F( OldLevel, AnOldLevelIsSavedInTheCurrentEditionAndReadsBackTheSame )
{
    leveltest::Load( task, leveltest::Level( "<Background>" + std::string( picture ) + "</Background><Collectables>" +
                                                 OldStar( "4", "-2" ) + "</Collectables>" +
                                                 OldWorld( OldBody( " shape=\"1\"", At( "1", "0" ) + Size( "1.5", "1.5" ) + Id( "da_ball" ) ) +
                                                           OldBody( " shape=\"2\" is_static=\"1\"",
                                                                    At( "0", "4" ) + Id( "ground" ) +
                                                                        Outline( { "-5,0", "5,0", "5,1", "-5,1" } ) ) ),
                                             "1.2.0" ) );
    std::unique_ptr<ceng::CXmlNode> saved = leveltest::Save( task );
    // Saving always writes the current edition's version, whatever edition was loaded.
    EXPECT_EQ( saved->GetAttributeValue( "version" ).GetValue(), "1.6.1" );
    const ceng::CXmlNode* background = leveltest::Child( saved.get(), "Background" );
    ASSERT_NE( leveltest::Child( background, "BackgroundFile" ), nullptr );
    EXPECT_FALSE( leveltest::Child( background, "BackgroundFile" )->GetContent().empty() ) << "the picture, in the handler's form";

    // A fresh task, so nothing from the first load can carry over into the read-back.
    quillo::CPhysicsTask copy;
    copy.SetAsData( saved.get(), false );
    // "ground" was the second record, yet it comes first because the newest body is listed first.
    // The read-back keeps the order the first load produced.
    EXPECT_EQ( leveltest::BodyIds( copy ), ( std::vector<std::string>{ "ground", "da_ball" } ) );
    EXPECT_EQ( leveltest::BodyIds( copy ), leveltest::BodyIds( task ) ) << "in the order they were read";
    EXPECT_NE( copy.GetBackgroundHandler()->GetFileSprite().Get(), nullptr );
    ASSERT_EQ( copy.GetImpl()->GetCollectables().size(), 1u );
    const b2Body* ground = copy.GetObjectWithId( "ground" );
    ASSERT_NE( ground, nullptr );
    EXPECT_EQ( ground->GetType(), b2_staticBody );
}

namespace {

// Steps until the level finishes (at most limit), or -1.
int StepsToFinish( quillo::CPhysicsTask& level, const std::string& file, int limit )
{
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used in a
    // function that returns int.
    EXPECT_TRUE( level.LoadFromFile( leveltest::FixtureLevel( file ), false ) ) << file;
    int steps = 0;
    while( !level.IsLevelFinished() && steps < limit )
    {
        level.Update( play_dt );
        ++steps;
    }
    // The -1 makes the callers' checks against positive step counts fail whenever the limit is
    // reached.
    return level.IsLevelFinished() ? steps : -1;
}

} // namespace

TEST_F( OldLevel, TheOldTwinsOfTheTestLevelsFinishAsTheyDo )
{
    // A second task, so the old and current fixtures run side by side. Each is loaded fresh by
    // StepsToFinish.
    quillo::CPhysicsTask current;
    testsupport::CLogCapture log;
    // The ball falls onto the star before it first bounces: the same step.
    const int old = StepsToFinish( task, "old_1_1_star_under_ball.xml", 60 );
    EXPECT_EQ( leveltest::BodyIds( task ), ( std::vector<std::string>{ "slab", "da_ball" } ) );
    EXPECT_GT( old, 0 );
    EXPECT_EQ( old, StepsToFinish( current, "star_under_ball.xml", 60 ) );

    // A plank held by a wall pin tips the ball off by the star; the old edition's ball has the
    // drawings' restitution, so it finishes a little later.
    const int oldSeesaw = StepsToFinish( task, "old_1_2_1_pinned_seesaw.xml", 300 );
    const int seesaw = StepsToFinish( current, "pinned_seesaw.xml", 300 );
    EXPECT_GT( seesaw, 0 );
    // A difference of up to 20 steps is allowed, because of the differing restitution.
    EXPECT_NEAR( oldSeesaw, seesaw, 20 );
    // The log has captured all four loads, so none of them may warn.
    EXPECT_TRUE( LevelWarnings( log ).empty() ) << testing::PrintToString( LevelWarnings( log ) );
}

TEST_F( OldLevel, WallPinsJoinTheirBodiesOnlyWithAutomaticPinInitialisation )
{
    for( const bool automatic : { true, false } )
    {
        // Set before loading, because whether pins get joints is decided while the level loads.
        task.GetImpl()->SetAutomaticPinInit( automatic );
        task.LoadFromFile( leveltest::FixtureLevel( "old_1_2_1_pinned_seesaw.xml" ), false );
        ASSERT_EQ( task.GetImpl()->GetWallPins().size(), 1u );
        const b2Body* plank = task.GetObjectWithId( "plank" );
        ASSERT_NE( plank, nullptr );
        // The plank has joints only when automatic initialisation is on, and the pin holds a joint
        // only in that case too.
        EXPECT_EQ( plank->GetJointList() != nullptr, automatic );
        EXPECT_EQ( task.GetImpl()->GetWallPins()[ 0 ]->GetJoint() != nullptr, automatic );
    }
}
