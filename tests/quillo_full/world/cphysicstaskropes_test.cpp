/*
 * Tests how the physics task turns a drawn stroke into a rope of box pieces. Each piece is joined
 * only to its neighbours, carries a sprite window cut from a rope picture, and sits in a record
 * kept under the rope's id. The tests also cover the numbering of drawn ropes and the refusal of
 * bad or too-large strokes. Further cases cover pinning of rope ends, saving and reading back as
 * strokes, and a ball carried by the rope. The Ropes fixture builds ropes through
 * AddRopeObjectImpl, then finds them again by walking each piece's previous and next rope links on
 * its graphics bridge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/xml/xmlnode.h"
#include "mq/mq_paths.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/pin_fixture.h"
#include "quillo_full/utils/ccheckcollision.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "support/log_capture.h"

namespace {

using pintest::Joined;
using pintest::Options;
using pintest::Vec;
typedef std::vector<Vec> Points;
typedef ceng::CColor<unsigned char> Colour;

// A distinct colour, so each test can check that every piece's bridge carries the colour it was
// given.
const Colour rope_colour( 30, 120, 200, 255 );

// The size of a piece's box in its own frame (metres).
Vec BoxSize( const b2Body* piece )
{
    // Reads only the first fixture, taken as a polygon. Width and height are the span of its
    // vertices in the body's own frame.
    const b2PolygonShape* box = static_cast<const b2PolygonShape*>( piece->GetFixtureList()->GetShape() );
    // Starting at plus and minus 1e9 lets the first vertex replace both bounds.
    Vec low( 1e9f, 1e9f );
    Vec high( -1e9f, -1e9f );
    for( int i = 0; i < box->m_count; ++i )
    {
        low.x = std::min( low.x, box->m_vertices[ i ].x );
        low.y = std::min( low.y, box->m_vertices[ i ].y );
        high.x = std::max( high.x, box->m_vertices[ i ].x );
        high.y = std::max( high.y, box->m_vertices[ i ].y );
    }
    // For a piece with vertices at x = ±0.75 and y = ±0.33, this gives (1.5, 0.66).
    return high - low;
}

std::string FullPath( const std::string& name )
{
    // The path lookup runs inside an autorelease pool. Its result is held in a std::string before
    // the pool is released.
    makeAutoreleasePool();
    const std::string full = relativePathToFullResourcePath( name.c_str() );
    releaseAutoreleasePool();
    return full;
}

class Ropes : public pintest::PinTest
{
protected:
    // The pieces of the rope with the id, first piece first.
    std::vector<b2Body*> Pieces( const std::string& id ) const
    {
        // The first piece is the body with this id whose bridge has no previous rope body. If
        // several match, the last one in body order is taken.
        b2Body* first = nullptr;
        for( b2Body* body : leveltest::Bodies( task ) )
        {
            const quillo::CQuilloGraphicsBridge* bridge = quillo::GetGraphicsBridge( body );
            if( bridge && bridge->GetId() == id && !bridge->GetPreviousRopeBody() )
                first = body;
        }
        std::vector<b2Body*> pieces;
        // Follows next links until one is null. When no first piece was found, the loop does not
        // run and the result is empty.
        for( b2Body* piece = first; piece; piece = quillo::GetGraphicsBridge( piece )->GetNextRopeBody() )
            pieces.push_back( piece );
        return pieces;
    }

    // A rope built the way the level reader builds it, with its own id.
    std::vector<b2Body*> Rope( const Vec& at, const Points& points, const std::string& id = "da_rope_test" )
    {
        // Pieces are looked up by id afterwards, so giving each rope its own id keeps the walk to
        // one chain.
        Impl()->AddRopeObjectImpl( at, 0.0f, points, ceng::CSmartPtr<ceng::CSprite>(), 0, false, rope_colour, id );
        return Pieces( id );
    }

    // The newest body's id: what the last drawn rope was called.
    std::string NewestId() const
    {
        const std::vector<b2Body*> bodies = leveltest::Bodies( task );
        // Gives an empty id when the world has no bodies.
        return bodies.empty() ? "" : quillo::GetGraphicsBridge( bodies.front() )->GetId();
    }
};

TEST_F( Ropes, AStraightStrokeOfThreeAndAHalfMetresGivesThreeOverlappingPiecesJoinedAtOneAndTwo )
{
    // Built with 1 m pieces: 3.5 m makes three whole pieces, and the leftover half metre makes
    // none.
    const std::vector<b2Body*> pieces = Rope( Vec( -2.0f, -5.0f ), { Vec( 0.0f, 0.0f ), Vec( 3.5f, 0.0f ) } );
    ASSERT_EQ( pieces.size(), 3u ) << "the last half metre is not covered";
    for( size_t k = 0; k < pieces.size(); ++k )
    {
        const b2Body* piece = pieces[ k ];
        EXPECT_NEAR( BoxSize( piece ).x, 1.5f, 1e-4f ) << "1 m and 0.25 m of overlap at each end";
        EXPECT_NEAR( BoxSize( piece ).y, 0.66f, 1e-4f );
        // Piece k is centred half a metre into its metre of stroke: -2 + 0.5 + k, giving -1.5,
        // -0.5 and 0.5.
        EXPECT_NEAR( piece->GetPosition().x, -1.5f + static_cast<float>( k ), 1e-4f );
        EXPECT_NEAR( piece->GetPosition().y, -5.0f, 1e-4f );
        const b2Fixture* box = piece->GetFixtureList();
        EXPECT_FLOAT_EQ( box->GetFriction(), 0.9f );
        EXPECT_FLOAT_EQ( box->GetDensity(), 0.5f );
        const quillo::CQuilloGraphicsBridge* bridge = quillo::GetGraphicsBridge( piece );
        EXPECT_EQ( bridge->GetId(), "da_rope_test" );
        EXPECT_EQ( bridge->GetSpriteColor(), rope_colour );
        EXPECT_FALSE( bridge->GetSerializeMe() ) << "ropes are written from their strokes";
    }
    // Joints between neighbours only, at the start of each later piece.
    EXPECT_TRUE( Joined( pieces[ 0 ], pieces[ 1 ] ) );
    EXPECT_TRUE( Joined( pieces[ 1 ], pieces[ 2 ] ) );
    EXPECT_FALSE( Joined( pieces[ 0 ], pieces[ 2 ] ) );
    // Joint anchors are world points. The joint on the last piece sits at x = 0, where piece 1's
    // metre ends and piece 2's begins.
    b2Joint* second = pintest::Joints( pieces[ 2 ] ).front();
    EXPECT_EQ( second->GetBodyA(), pieces[ 1 ] );
    EXPECT_NEAR( second->GetAnchorA().x, 0.0f, 1e-4f );
    const std::vector<b2Joint*> middle = pintest::Joints( pieces[ 1 ] );
    ASSERT_EQ( middle.size(), 2u );
    // The middle piece's two joints are at x = -1 and x = 0. The smaller one is the joint to the
    // first piece, one metre along the stroke.
    EXPECT_NEAR( std::min( middle[ 0 ]->GetAnchorA().x, middle[ 1 ]->GetAnchorA().x ), -1.0f, 1e-4f );

    // The record keeps the position and points exactly as given, so the rope can be written out as
    // its stroke.
    const quillo::CRopeRecord& record = Impl()->GetRopeRecords().at( "da_rope_test" );
    EXPECT_EQ( record.position, Vec( -2.0f, -5.0f ) );
    EXPECT_EQ( record.points, ( Points{ Vec( 0.0f, 0.0f ), Vec( 3.5f, 0.0f ) } ) );
}

TEST_F( Ropes, ABentStrokeIsCutAsChordsToThePointWhereEachPieceIsLongEnough )
{
    // 0.6 m right, then 2 m down: the first piece aims at the stroke's end, cutting the corner.
    const std::vector<b2Body*> pieces = Rope( Vec( 0.0f, -5.0f ), { Vec( 0.0f, 0.0f ), Vec( 0.6f, 0.0f ), Vec( 0.6f, 2.0f ) } );
    ASSERT_EQ( pieces.size(), 2u );
    // The chord to the corner is only 0.6 m, shorter than a 1 m piece. The first chord that is
    // long enough runs to (0.6, 2), which is √(0.36 + 4) ≈ 2.09 m away, so the piece lies along
    // that direction.
    EXPECT_NEAR( pieces[ 0 ]->GetAngle(), std::atan2( 2.0f, 0.6f ), 1e-4f );
    const Vec end = Vec( 0.6f, 2.0f ).Normalise();
    // The first piece's centre lies half a metre along the unit vector towards (0.6, 2).
    EXPECT_NEAR( pieces[ 0 ]->GetPosition().x, end.x * 0.5f, 1e-4f );
    EXPECT_NEAR( pieces[ 0 ]->GetPosition().y, -5.0f + end.y * 0.5f, 1e-4f );
}

TEST_F( Ropes, EachPieceShowsATwentyThreePixelWindowOfARopePicture )
{
    ceng::Random( 0, 1 ); // the first call seeds from the clock
    // The pieces' pictures and windows come from the C library's generator: seeded here, the
    // picks do not depend on the clock or on what earlier tests drew.
    std::srand( 3 );
    // Widths of the five rope pictures, each 9 pixels high: wider than, equal to, and narrower
    // than the 23-pixel window.
    const int widths[] = { 32, 30, 28, 23, 20 };
    for( int i = 0; i < 5; ++i )
        gfx.AddClippableImage( FullPath( "data/gfx/rope_piece_0" + std::to_string( i + 1 ) + ".png" ), widths[ i ], 9 );
    // 20.5 m of stroke with 1 m pieces gives 20 pieces; the last half metre adds none.
    const std::vector<b2Body*> pieces = Rope( Vec( -10.0f, -5.0f ), { Vec( 0.0f, 0.0f ), Vec( 20.5f, 0.0f ) } );
    ASSERT_EQ( pieces.size(), 20u );
    // Counts how many pieces show each picture, indexed by width, so the array needs room for
    // index 32.
    std::vector<int> seen( 33, 0 );
    for( b2Body* piece : pieces )
    {
        const ceng::CSprite* sprite = quillo::GetGraphicsBridge( piece )->GetSprite().Get();
        ASSERT_NE( sprite, nullptr );
        // The picture's width is recovered from its pixel count divided by its height of 9.
        const int width = static_cast<const testsupport::CMemorySurface*>( sprite->GetPixelData( sprite ) )->myPixels.size() / 9;
        ++seen[ static_cast<size_t>( width ) ];
        const ceng::CRect<int> clip = sprite->GetClipRect();
        if( width > 23 )
        {
            // 15 pixels of a metre and 8 more, from 0 to width - 23 pixels in.
            EXPECT_EQ( clip.w, 23 ) << width;
            EXPECT_GE( clip.x, 0 );
            EXPECT_LE( clip.x, width - 23 );
            EXPECT_EQ( sprite->GetRect().w, 23 );
        }
        else if( width < 23 )
            EXPECT_FLOAT_EQ( sprite->GetScaleX(), 23.0f / static_cast<float>( width ) ) << "stretched";
        else
            EXPECT_EQ( sprite->GetRect().w, 23 ) << "as it is";
        EXPECT_EQ( sprite->GetRect().h, 9 );
    }
    // Which pictures turn up depends on the C generator after srand(3). These checks hold for that
    // seed, so changing the seed or the order of rand calls may break them.
    EXPECT_GT( seen[ 32 ] + seen[ 30 ] + seen[ 28 ], 0 ) << "the seed picks wide pictures";
    EXPECT_GT( seen[ 20 ], 0 ) << "and narrow ones";
}

TEST_F( Ropes, DrawnRopesAreNumberedAndOnlyTheRemovableOnesSaySo )
{
    const Points stroke{ Vec( 0.0f, 0.0f ), Vec( 2.0f, 0.0f ) };
    // The last argument marks a drawn rope, which is named by the task as da_rope_ followed by a
    // running number instead of taking a given id.
    task.AddRopeObject( Vec( 0.0f, -5.0f ), 0.0f, stroke, ceng::CSmartPtr<ceng::CSprite>(), 0, false, rope_colour, true );
    const std::string first = NewestId();
    std::smatch number;
    ASSERT_TRUE( std::regex_match( first, number, std::regex( "da_rope_([0-9]+)" ) ) ) << first;
    const int n = std::stoi( number[ 1 ] );
    // Passing true for removable gives the id the removeable_ prefix; the number goes on from the
    // previous rope.
    task.AddRopeObject( Vec( 0.0f, -3.0f ), 0.0f, stroke, ceng::CSmartPtr<ceng::CSprite>(), 0, true, rope_colour, true );
    EXPECT_EQ( NewestId(), "removeable_da_rope_" + std::to_string( n + 1 ) );

    // A refused rope still takes its number.
    task.AddRopeObject( Vec( 0.0f, -1.0f ), 0.0f, { Vec( 0.0f, 0.0f ), Vec( 0.5f, 0.0f ) },
                        ceng::CSmartPtr<ceng::CSprite>(), 0, false, rope_colour, true );
    // The refused 0.5 m rope used n + 2, so this one gets n + 3.
    task.AddRopeObject( Vec( 0.0f, -1.0f ), 0.0f, stroke, ceng::CSmartPtr<ceng::CSprite>(), 0, false, rope_colour, true );
    EXPECT_EQ( NewestId(), "da_rope_" + std::to_string( n + 3 ) );
    EXPECT_EQ( Impl()->GetRopeRecords().size(), 3u ) << "a stroke shorter than a piece leaves no record";

    // A double tap on a removable rope takes all of it.
    const size_t before = leveltest::Bodies( task ).size();
    // (1, -3) lies on the removable 2 m rope at y = -3, which has two pieces. Both go, not just
    // the one that was tapped.
    task.RemoveObject( Vec( 1.0f, -3.0f ) );
    EXPECT_EQ( leveltest::Bodies( task ).size(), before - 2 );
}

TEST_F( Ropes, StrokesThatCannotBeARopeMakeNothingInBoundedTime )
{
    Points huge;
    // 2000 points alternating between x = -40 and 40, each step 80 m long: far more pieces than
    // the world can hold.
    for( int i = 0; i < 2000; ++i )
        huge.push_back( Vec( i % 2 ? 40.0f : -40.0f, 0.0f ) );
    struct Case
    {
        const char* what;
        Points points;
        float length;
        const char* warning;
    };
    const Case cases[] = {
        { "one point", { Vec( 0.0f, 0.0f ) }, 1.0f, "" },
        { "a point that is not a number", { Vec( 0.0f, 0.0f ), Vec( NAN, 1.0f ), Vec( 3.0f, 0.0f ) }, 1.0f,
          "a point that is not a finite number" },
        { "an infinite point", { Vec( 0.0f, 0.0f ), Vec( INFINITY, 0.0f ) }, 1.0f, "a point that is not a finite number" },
        { "a piece length of 0", { Vec( 0.0f, 0.0f ), Vec( 3.0f, 0.0f ) }, 0.0f, "the piece length" },
        { "more pieces than the world may hold", huge, 1.0f, "" },
    };
    for( const Case& c : cases )
    {
        // Each case starts from an empty task. The piece length set through Options stays set for
        // the later cases.
        task.Clear();
        Options().ropeExtents.x = c.length;
        testsupport::CLogCapture log;
        // CreateRopeBodies is checked on its own first, then through AddRopeObject, so that
        // neither path makes bodies or records.
        EXPECT_TRUE( Impl()->CreateRopeBodies( Vec( 0.0f, -5.0f ), 0.0f, c.points, 0 ).empty() ) << c.what;
        task.AddRopeObject( Vec( 0.0f, -5.0f ), 0.0f, c.points, ceng::CSmartPtr<ceng::CSprite>(), 0, true, rope_colour, false );
        EXPECT_TRUE( leveltest::Bodies( task ).empty() ) << c.what;
        EXPECT_TRUE( Impl()->GetRopeRecords().empty() ) << c.what;
        // The log is checked only for the cases that name a warning.
        if( *c.warning )
        {
            EXPECT_TRUE( log.Contains( c.warning ) ) << c.what;
        }
    }
}

TEST_F( Ropes, TheObjectLimitRefusesARopeWholeBeforeAnyPieceIsMade )
{
    Points stroke{ Vec( 0.0f, 0.0f ), Vec( 30.0f, 0.0f ) };
    // Static level bodies with 480 shapes: 20 more fit, 30 pieces do not.
    for( int b = 0; b < 8; ++b )
    {
        quillo::physics::CBodyDef def;
        // Eight static bodies of 60 small boxes each: 480 shapes. With a limit of 500, a 30-piece
        // rope is refused and a 20-piece rope fits exactly.
        def.position.Set( -30.0f, -30.0f + static_cast<float>( b ) );
        for( int i = 0; i < 60; ++i )
        {
            quillo::physics::CShapeDef box;
            box.halfExtents.Set( 0.05f, 0.05f );
            box.localPosition.Set( 0.2f * static_cast<float>( i ), 0.0f );
            def.shapes.push_back( box );
        }
        ASSERT_NE( World()->CreateBody( def ), nullptr );
    }
    {
        testsupport::CLogCapture log;
        EXPECT_TRUE( Rope( Vec( -15.0f, -5.0f ), stroke ).empty() );
        EXPECT_EQ( log.lines, std::vector<std::string>{ "[WARNING] Rope: a rope of 30 pieces would pass the object "
                                                        "limit; no rope is made.\n" } )
            << "a rope is never dropped without a word";
    }
    // The proxy count is unchanged, so the refused rope left no piece behind.
    EXPECT_EQ( World()->GetProxyCount(), 480 );
    EXPECT_EQ( Rope( Vec( -15.0f, -5.0f ), { Vec( 0.0f, 0.0f ), Vec( 20.0f, 0.0f ) } ).size(), 20u );
}

TEST_F( Ropes, ARopeBetweenTwoPinsHangsFromThemAndKeepsClearOfWhatTheyAreSetOn )
{
    // The ledges span x = -8 to -4 and 4 to 8, with their tops at y = 0. The pins at ±5.5 stand on
    // them.
    b2Body* left = Ledge( -6.0f, 0.5f, 4.0f, 1.0f );
    b2Body* right = Ledge( 6.0f, 0.5f, 4.0f, 1.0f );
    ASSERT_TRUE( task.AddUserPin( Vec( -5.5f, 0.0f ), ceng::CSmartPtr<ceng::CSprite>(), rope_colour, true ) );
    ASSERT_TRUE( task.AddUserPin( Vec( 5.5f, 0.0f ), ceng::CSmartPtr<ceng::CSprite>(), rope_colour, true ) );
    // Each half of the stroke is about 5.7 m long, so 1 m pieces give at least ten.
    const std::vector<b2Body*> pieces = Rope( Vec( -5.5f, 0.0f ), { Vec( 0.0f, 0.0f ), Vec( 5.5f, 1.5f ), Vec( 11.0f, 0.0f ) } );
    ASSERT_GE( pieces.size(), 10u );
    EXPECT_TRUE( Joined( left, pieces.front() ) );
    EXPECT_TRUE( Joined( right, pieces.back() ) );
    // The second piece still lies on the ledge where the first is pinned.
    const quillo::CUserPin* leftPin = task.GetUserPinAtPosition( Vec( -5.5f, 0.0f ), 0.0f );
    // One suppression on the left pin: the second piece still lies over the ledge, which ends at x
    // = -4, so its collision with the ledge is switched off.
    EXPECT_EQ( leftPin->GetSuppressionCount(), 1 );
    EXPECT_FALSE( ceng::physics::CollisionMap().DoCollide( pieces[ 1 ], left ) );

    task.AddTheBall( Vec( 0.0f, -2.0f ), false );
    Steps( 180 );
    const b2Vec2 ball = task.GetImpl()->GetBallPhysicsObject()->GetPosition();
    // y grows downwards here. A ball resting between 0 and 3 hangs below the ledge tops, held by
    // the sagging rope.
    EXPECT_NEAR( ball.x, 0.0f, 1.5f );
    EXPECT_LT( ball.y, 3.0f ) << "the rope carries the ball";
    EXPECT_GT( ball.y, 0.0f ) << "the rope sags under it";
    const b2Vec2 end = pieces.back()->GetPosition();
    EXPECT_NEAR( end.x, 5.0f, 0.6f ) << "the rope's end stays at its pin";
}

TEST_F( Ropes, ARopeBetweenTwoPinsIsJoinedToThemAgainWhenTheLevelIsReadBack )
{
    Ledge( -6.0f, 0.5f, 4.0f, 1.0f );
    Ledge( 6.0f, 0.5f, 4.0f, 1.0f );
    ASSERT_TRUE( task.AddUserPin( Vec( -5.5f, 0.0f ), ceng::CSmartPtr<ceng::CSprite>(), rope_colour, true ) );
    ASSERT_TRUE( task.AddUserPin( Vec( 5.5f, 0.0f ), ceng::CSmartPtr<ceng::CSprite>(), rope_colour, true ) );
    Rope( Vec( -5.5f, 0.0f ), { Vec( 0.0f, 0.0f ), Vec( 5.5f, 1.5f ), Vec( 11.0f, 0.0f ) }, "da_rope_3" );
    // A saved copy of the level, read back twice below: once with automatic pin set-up and once
    // without.
    const std::unique_ptr<ceng::CXmlNode> saved = leveltest::Save( task );

    task.SetAsData( saved.get(), false );
    const std::vector<b2Body*> pieces = Pieces( "da_rope_3" );
    ASSERT_GE( pieces.size(), 10u );
    // Points inside each ledge, away from the rope, find the ledge bodies afresh after the level
    // is read back.
    b2Body* left = task.GetObjectAtPosition( Vec( -7.5f, 0.5f ) );
    b2Body* right = task.GetObjectAtPosition( Vec( 7.5f, 0.5f ) );
    ASSERT_TRUE( left && right );
    EXPECT_TRUE( Joined( left, pieces.front() ) ) << "the pin stands on the ledge, not on the rope's end";
    EXPECT_TRUE( Joined( right, pieces.back() ) );

    // The editor reads with pin set-up off: the ends wait until the level starts.
    Impl()->SetAutomaticPinInit( false );
    task.SetAsData( saved.get(), false );
    // With automatic set-up off, the first piece keeps only its joint to the second piece until
    // CheckForPins runs.
    EXPECT_EQ( pintest::Joints( Pieces( "da_rope_3" ).front() ).size(), 1u ) << "only its neighbour piece";
    task.CheckForPins();
    EXPECT_TRUE( Joined( task.GetObjectAtPosition( Vec( -7.5f, 0.5f ) ), Pieces( "da_rope_3" ).front() ) );
}

TEST_F( Ropes, RopesAreWrittenAsStrokesAndAStrokeWithABadPointIsLeftOutOfALevel )
{
    Rope( Vec( -2.0f, -5.0f ), { Vec( 0.0f, 0.0f ), Vec( 3.5f, 0.0f ) }, "da_rope_9" );
    std::unique_ptr<ceng::CXmlNode> saved = leveltest::Save( task );
    // The pieces are not written as World bodies; the rope appears only as a RopeBody under Ropes,
    // with its id in game_specific.
    EXPECT_TRUE( leveltest::ChildNames( leveltest::Child( leveltest::Child( saved.get(), "World" ), "Bodies" ) ).empty() );
    const ceng::CXmlNode* rope = leveltest::Child( leveltest::Child( saved.get(), "Ropes" ), "RopeBody" );
    ASSERT_NE( rope, nullptr );
    EXPECT_EQ( rope->GetAttributeValue( "game_specific" ).GetValue(), "da_rope_9" );

    task.SetAsData( saved.get(), false );
    EXPECT_EQ( Pieces( "da_rope_9" ).size(), 3u ) << "rebuilt under its stored id";

    testsupport::CLogCapture log;
    // A stroke with a point that cannot be read makes no pieces and is named in the log.
    leveltest::Load( task, leveltest::Level( "<Ropes><RopeBody game_specific=\"da_rope_1\"><RopeData><Vertices>0,0;nan,1;3,0;"
                                             "</Vertices></RopeData></RopeBody></Ropes>" ) );
    EXPECT_TRUE( leveltest::Bodies( task ).empty() );
    EXPECT_TRUE( log.Contains( "the rope \"da_rope_1\" has a point that is not a pair of numbers; it is left out" ) );
}

} // namespace

// A level's rope stroke is read up to the first point that makes the rope longer than a rope
// may be, and refused there as it would be whole: a piece that is no point after it is never
// read, so it draws no warning of its own.
TEST_F( Ropes, ALevelsRopeTextIsReadUpToThePointThatPassesTheBoundAndRefusedThere )
{
    // Pieces of 1 m: each 80 m step adds 80 pieces. Six steps make 480 and the seventh makes 560,
    // passing 500.
    Options().ropeExtents.x = 1.0f;
    // Each 80 m from one point to the next cuts 80 pieces: the seventh passes the 500 pieces a
    // rope may have, at the eighth point.
    std::string stroke;
    for( int i = 0; i < 8; ++i )
        stroke += i % 2 == 0 ? "-40,0;" : "40,0;";
    // Text after the eighth point that cannot be read as numbers, followed by 100000 more points.
    // Neither part may be read or warned about, and reading it would be slow.
    std::string beyond = "a,b;";
    for( int i = 0; i < 100000; ++i )
        beyond += i % 2 == 0 ? "-40,0;" : "40,0;";
    // The same refusal and the same single warning are expected with and without the trailing
    // text.
    for( const std::string& text : { stroke, stroke + beyond } )
    {
        testsupport::CLogCapture log;
        leveltest::Load( task, leveltest::Level( "<Ropes><RopeBody game_specific=\"da_rope_1\"><RopeData><Vertices>" + text +
                                                 "</Vertices></RopeData></RopeBody></Ropes>" ) );
        EXPECT_TRUE( leveltest::Bodies( task ).empty() ) << text.size();
        EXPECT_TRUE( log.Contains( "[WARNING] Rope: a rope of more than 500 pieces would pass the object limit; no rope is "
                                   "made." ) )
            << text.size();
        EXPECT_FALSE( log.Contains( "not two numbers" ) ) << text.size() << ": nothing past the bound is read";
    }
}

TEST_F( Ropes, ABallRollsFromTheGroundOntoARopePinnedAtTheGapsEdgesAndAcross )
{
    // A player's pin scribble sits on the ledge or a little above it; the rope is drawn from
    // pin to pin, and so runs from anchor to anchor. Rolling in at a kick's speed, the ball
    // rides onto the rope's end, through its sag and off onto the far ledge.
    struct Case
    {
        const char* what;
        float pinAbove;
        float speed;
    };
    const Case cases[] = {
        { "pins on the ground, a kick", 0.0f, 4.5f },
        { "pins on the ground, a softer roll", 0.0f, 3.5f },
        { "pins scribbled 0.1 m up, a kick", 0.1f, 4.5f },
    };
    for( const Case& c : cases )
    {
        task.Clear();
        // The ledges span x = -14 to -2 and 2 to 14, leaving a 4 m gap. The pins stand 0.6 m in
        // from each edge.
        Ledge( -8.0f, 0.5f, 12.0f, 1.0f );
        Ledge( 8.0f, 0.5f, 12.0f, 1.0f );
        ASSERT_TRUE( task.AddUserPin( Vec( -2.6f, -c.pinAbove ), ceng::CSmartPtr<ceng::CSprite>(), rope_colour, true ) );
        ASSERT_TRUE( task.AddUserPin( Vec( 2.6f, -c.pinAbove ), ceng::CSmartPtr<ceng::CSprite>(), rope_colour, true ) );
        // The rope runs between the pins' anchor positions, not the scribbled points. 5.2 m
        // between them gives five pieces.
        const Vec from = task.GetUserPinAtPosition( Vec( -2.6f, -c.pinAbove ), 0.0f )->GetAnchorPosition();
        const Vec to = task.GetUserPinAtPosition( Vec( 2.6f, -c.pinAbove ), 0.0f )->GetAnchorPosition();
        ASSERT_EQ( Rope( from, { Vec( 0.0f, 0.0f ), to - from }, "da_rope_bridge" ).size(), 5u ) << c.what;
        // The rope is left to settle under its pins before the ball arrives.
        Steps( 30 );
        task.AddTheBall( Vec( -7.0f, -0.75f ), false );
        b2Body* ball = task.GetImpl()->GetBallPhysicsObject();
        ball->SetLinearVelocity( b2Vec2( c.speed, 0.0f ) );
        // The spin matches rolling at this speed with a 0.75 m radius, the ball's start height
        // above the ground.
        ball->SetAngularVelocity( c.speed / 0.75f );
        Steps( 300 );
        // After 300 steps the ball must be past x = 4, on the far ledge, and above ground level.
        EXPECT_GT( ball->GetPosition().x, 4.0f ) << c.what << ": the ball stops at the rope's end";
        EXPECT_LT( ball->GetPosition().y, 0.0f ) << c.what;
    }
}
