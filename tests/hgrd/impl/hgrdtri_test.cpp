/*
 * Tests the triangle type behind HTriRef, built through CMeshBuilder, which makes the points and
 * triangles for each test. The tests cover the circumcentre and in-circle test, signed area and
 * flatness checks, point and segment walks across neighbour links, and the free function
 * CheckCrossing. They also cover neighbour linking and unlinking, the visibility test and the text
 * zone dump. Neighbour slot i holds the triangle across the side from node i to node i + 1 (mod
 * 3), and most tests set those slots by hand. Errors are thrown as heap Except pointers, which the
 * catcher deletes.
 */
#include <gtest/gtest.h>

#include <string>

#include "hgrd/src/impl/mgexcept.h"
#include "support/hgrd_mesh.h"

using testsupport::CaptureFile;
using testsupport::CMeshBuilder;
using V2 = Vect<double, 2>;

// Right triangle with legs of 2: the circumcentre is the hypotenuse midpoint (1, 1) and the radius
// is sqrt 2. So (1.9, 1.9) lies inside, while (2, 2) lies exactly on the circle and counts as
// outside.
TEST( HgrdTri, CircumcentreAndCircleTest )
{
    CMeshBuilder m;
    const HTriRef t = m.Tri( m.Point( 0, 0 ), m.Point( 2, 0 ), m.Point( 0, 2 ) );
    EXPECT_DOUBLE_EQ( t->circCenter.x, 1.0 );
    EXPECT_DOUBLE_EQ( t->circCenter.y, 1.0 );
    EXPECT_TRUE( t->IsInsideCirc( V2( 1.9, 1.9 ) ) );
    EXPECT_FALSE( t->IsInsideCirc( V2( 2.0, 2.0 ) ) ) << "a point on the circle stays outside";
    EXPECT_FALSE( t->IsInsideCirc( V2( 2.1, 2.1 ) ) );

    // A flat triangle reports itself and keeps its old centre.
    const HTriRef flat = m.Tri( m.Point( 0, 0 ), m.Point( 1, 0 ), m.Point( 2, 0 ) );
    flat->circCenter = V2( 7, 7 );
    // A true return marks the flat case here.
    EXPECT_TRUE( flat->SetCircCenter() );
    EXPECT_DOUBLE_EQ( flat->circCenter.x, 7.0 );
}

TEST( HgrdTri, AreaCheckAndCentre )
{
    CMeshBuilder m;
    const HPntRef a = m.Point( 0, 0 ), b = m.Point( 3, 0 ), c = m.Point( 0, 3 );
    const HTriRef ccw = m.Tri( a, b, c );
    const HTriRef cw = m.Tri( a, c, b );
    // Area is signed: with legs of 3, swapping two nodes turns 4.5 into -4.5. Center is the
    // centroid, (1, 1).
    EXPECT_DOUBLE_EQ( ccw->Area(), 4.5 );
    EXPECT_DOUBLE_EQ( cw->Area(), -4.5 );
    EXPECT_DOUBLE_EQ( ccw->Center().x, 1.0 );
    EXPECT_DOUBLE_EQ( ccw->Center().y, 1.0 );

    // Check() uses 1e-16 on the cross product, finer than the 1e-12 of the circle test.
    const HTriRef sliver = m.Tri( a, m.Point( 1e-7, 0 ), m.Point( 0, 1e-7 ) );
    EXPECT_TRUE( sliver->Check() );
    EXPECT_TRUE( sliver->SetCircCenter() ) << "cross product 1e-14 is flat for the circle test";
    // Legs of 1e-9 give a cross product of 1e-18, below 1e-16, so Check fails.
    const HTriRef needle = m.Tri( a, m.Point( 1e-9, 0 ), m.Point( 0, 1e-9 ) );
    EXPECT_FALSE( needle->Check() );
}

TEST( HgrdTri, PointWalkTreatsSidesAsInside )
{
    // Unit square split along A-C: lower T1 = (A, B, C), upper T2 = (C, D, A).
    CMeshBuilder m;
    const HPntRef a = m.Point( 0, 0 ), b = m.Point( 1, 0 ), c = m.Point( 1, 1 ), d = m.Point( 0, 1 );
    const HTriRef lower = m.Tri( a, b, c );
    const HTriRef upper = m.Tri( c, d, a );
    // Side 2 runs from node 2 to node 0: C-A in lower and A-C in upper, so both links sit in slot
    // 2.
    lower->neighbours[ 2 ] = upper;
    upper->neighbours[ 2 ] = lower;

    // (0.5, 0.5) lies on the diagonal, so neither triangle moves on: a point on a side counts as
    // inside.
    EXPECT_TRUE( lower->NextCell( V2( 0.5, 0.5 ) ) == HTriRef() ) << "on the shared side";
    EXPECT_TRUE( upper->NextCell( V2( 0.5, 0.5 ) ) == HTriRef() ) << "on the shared side";
    EXPECT_TRUE( lower->NextCell( V2( 0.2, 0.8 ) ) == upper );
    EXPECT_TRUE( upper->NextCell( V2( 0.8, 0.2 ) ) == lower );
    // Sides without a neighbour are never crossed.
    EXPECT_TRUE( lower->NextCell( V2( 0.5, -3 ) ) == HTriRef() );
}

TEST( HgrdTri, CheckCrossingTable )
{
    struct Case
    {
        V2 a, b, c, d;
        bool crosses;
        const char* why;
    };
    // CheckCrossing(a, b, c, d) asks whether segment c-d meets a-b. A meeting at b itself does not
    // count, while an end of c-d lying inside a-b does.
    const Case cases[] = {
        { { 0, 0 }, { 2, 2 }, { 0, 2 }, { 2, 0 }, true, "an X" },
        { { 0, 0 }, { 2, 2 }, { 2, 0 }, { 0, 2 }, true, "the other side's direction does not matter" },
        { { 0, 0 }, { 2, 0 }, { 0, 1 }, { 2, 1 }, false, "parallel" },
        { { 0, 0 }, { 2, 0 }, { 3, -1 }, { 3, 1 }, false, "the crossing lies beyond b" },
        { { 0, 0 }, { 2, 0 }, { -1, -1 }, { -1, 1 }, false, "the crossing lies before a" },
        { { 0, 0 }, { 2, 0 }, { 2, -1 }, { 2, 1 }, false, "the crossing is b itself" },
        { { 0, 0 }, { 2, 0 }, { 1, 0.5 }, { 1, 2 }, false, "both ends on one side" },
        { { 0, 0 }, { 2, 0 }, { 1, 0 }, { 1, 2 }, true, "an end on the segment counts" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( CheckCrossing( c.a, c.b, c.c, c.d ), c.crosses ) << c.why;
}

TEST( HgrdTri, SegmentWalkStartsOppositeTheStartPoint )
{
    CMeshBuilder m;
    const HPntRef a = m.Point( 0, 0 ), b = m.Point( 2, 0 ), c = m.Point( 0, 2 ), far = m.Point( 3, 3 );
    const HTriRef t = m.Tri( b, c, a ); // a is node 2: the walk leaves through side 0 (b-c)
    const HTriRef beyond = m.Tri( c, b, far );
    // Only side 0 is linked; beyond shares b-c with t.
    t->neighbours[ 0 ] = beyond;

    HFroSeg toFar;
    toFar.a = a;
    toFar.b = far;
    // The segment from a to (3, 3) leaves t through b-c at (1, 1), so the walk steps into beyond.
    EXPECT_TRUE( t->NextCell( toFar, HTriRef() ) == beyond );

    HFroSeg toB; // b is an end of the opposite side: nothing to cross
    toB.a = a;
    toB.b = b;
    EXPECT_TRUE( t->NextCell( toB, HTriRef() ) == HTriRef() );

    HFroSeg fromFar; // the start point is not a node of t
    fromFar.a = far;
    fromFar.b = a;
    // A start point that is none of t's nodes makes NextCell throw a heap Except, caught here by
    // pointer and deleted.
    try
    {
        t->NextCell( fromFar, HTriRef() );
        ADD_FAILURE() << "no exception";
    }
    catch( Except* e )
    {
        EXPECT_EQ( e->GetExPrefix(), "INTERNAL" );
        EXPECT_EQ( e->GetMessage(), "NextCell - seg: node not found" );
        delete e;
    }
}

TEST( HgrdTri, NeighbourLinksFollowSharedSides )
{
    CMeshBuilder m;
    const HPntRef a = m.Point( 0, 0 ), b = m.Point( 1, 0 ), c = m.Point( 1, 1 ), d = m.Point( 0, 1 );
    const HTriRef lower = m.Tri( a, b, c );
    const HTriRef upper = m.Tri( c, d, a );
    // SetNeighbour finds the shared side itself and stores the other triangle in that side's slot.
    lower->SetNeighbour( upper );
    upper->SetNeighbour( lower );
    EXPECT_TRUE( lower->neighbours[ 2 ] == upper ); // side c-a
    EXPECT_TRUE( upper->neighbours[ 2 ] == lower ); // side a-c
    EXPECT_FALSE( lower->neighbours[ 0 ].IsValid() );

    // InvalidateNeighb clears the links that point back at this triangle from its neighbours.
    lower->InvalidateNeighb();
    EXPECT_FALSE( upper->neighbours[ 2 ].IsValid() ) << "the neighbour forgets the triangle";
    EXPECT_TRUE( lower->neighbours[ 2 ] == upper ) << "the triangle itself is not changed";
}

TEST( HgrdTri, VisibilityFailsOnlyBehindTheOppositeNode )
{
    // x = (o, u, w) seen from the triangle across u-w.
    CMeshBuilder m;
    const HPntRef u = m.Point( 0, 0 ), w = m.Point( 2, 0 ), o = m.Point( 1, 1 ), below = m.Point( 1, -1 );
    const HTriRef x = m.Tri( u, w, o );
    const HTriRef from = m.Tri( w, u, below );
    x->neighbours[ 0 ] = from;
    from->neighbours[ 0 ] = x;

    // Points below u-w count as visible even far off to the side; the point straight above o,
    // beyond it from the shared side, does not.
    EXPECT_TRUE( x->IsVisible( from, V2( 1, -0.5 ) ) );
    EXPECT_TRUE( x->IsVisible( from, V2( 5, -0.5 ) ) );
    EXPECT_FALSE( x->IsVisible( from, V2( 1, 3 ) ) ) << "straight behind o";
    EXPECT_TRUE( x->IsVisible( from, V2( 1, 1 ) ) ) << "p on o gives NaN, which counts as visible";
}

TEST( HgrdTri, DumpTecWritesOneZone )
{
    CMeshBuilder m;
    const HTriRef t = m.Tri( m.Point( 0, 0 ), m.Point( 1.5, 0 ), m.Point( 0, 2 ) );
    // CaptureFile runs the lambda on a FILE and returns the text written to it.
    const std::string text = CaptureFile( [&]( FILE* f ) { t->DumpTEC( f ); } );
    // Node numbers are 1-based, and the third node is repeated to fill the four-node quadrilateral
    // row.
    EXPECT_EQ( text, "VARIABLES = \"X\", \"Y\"\n"
                     "ZONE T=\"TRIANGLES\", N= 3, E= 1, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n "
                     "0 0\n1.5 0\n0 2\n1 2 3 3\n" );
}
