/*
 * Tests HGrid, which takes closed outlines through Init and keeps them as fronts of segments.
 * InitTriangles surrounds the outline with a starting rectangle and inserts the points so that
 * circumcircles stay empty. CheckBoundIntegr restores outline segments the insertion missed, and
 * FlagOuterTris marks triangles by counting crossings. Generate ends with inner triangles over the
 * input points only. The helpers close an outline, count front segments that are not triangle
 * sides, check that triangles are counter-clockwise with matching links back, and total the area.
 * Later tests swap pairs of triangles and check the text export.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "hgrd/src/impl/hgrid.h"
#include "support/hgrd_mesh.h"
#include "support/hgrd_outlines.h"

using testsupport::CMeshBuilder;
using V2 = Vect<double, 2>;

namespace {

// The outline's points with the closing point, as the mesh takes them.
std::vector<V2> ClosedPoints( const testsupport::Outline& outline )
{
    std::vector<V2> points;
    for( const HGRD_Vector2& p : outline )
        points.emplace_back( p.x, p.y );
    // Requires a non-empty outline, since the first point is repeated.
    points.push_back( points.front() );
    return points;
}

void InitOutline( HGrid& grid, const testsupport::Outline& outline )
{
    const std::vector<V2> points = ClosedPoints( outline );
    // The count passed with the points includes the closing point.
    grid.Init( points, { static_cast<int>( points.size() ) } );
}

// Searches every triangle for s as a side in either direction, so MissingSides costs segments
// times triangles.
bool IsSide( const HGrid& grid, const HFroSeg& s )
{
    for( const HGrdTri* t : grid.Triangles() )
        for( int i = 0; i < 3; ++i )
            if( ( t->nodes[ i ] == s.a && t->nodes[ ( i + 1 ) % 3 ] == s.b ) ||
                ( t->nodes[ i ] == s.b && t->nodes[ ( i + 1 ) % 3 ] == s.a ) )
                return true;
    return false;
}

// Counts front segments, across all fronts, that no triangle has as a side; zero means every
// outline segment is in the mesh.
int MissingSides( const HGrid& grid )
{
    int missing = 0;
    for( const HFront& front : grid.Fronts() )
        for( const HFroSeg* s : front.segs )
            missing += IsSide( grid, *s ) ? 0 : 1;
    return missing;
}

// Every triangle counter-clockwise, every link answered by a link back across the same side.
void ExpectSoundMesh( const HGrid& grid )
{
    for( const HGrdTri* t : grid.Triangles() )
    {
        EXPECT_GT( t->Area(), 0.0 );
        for( int i = 0; i < 3; ++i )
        {
            if( !t->neighbours[ i ].IsValid() )
                continue;
            const HGrdTri* n = *t->neighbours[ i ];
            bool linksBack = false;
            // The link back must sit in the slot whose side runs the other way: n's nodes k and k
            // + 1 equal t's nodes i + 1 and i.
            for( int k = 0; k < 3; ++k )
                linksBack = linksBack || ( *n->neighbours[ k ] == t && n->nodes[ k ] == t->nodes[ ( i + 1 ) % 3 ] &&
                                           n->nodes[ ( k + 1 ) % 3 ] == t->nodes[ i ] );
            EXPECT_TRUE( linksBack ) << "side " << i << " of a triangle";
        }
    }
}

double TotalArea( const HGrid& grid )
{
    double area = 0.0;
    for( const HGrdTri* t : grid.Triangles() )
        area += t->Area();
    return area;
}

} // namespace

TEST( HgrdGrid, OutlineIntakeMergesAndDropsPoints )
{
    struct Case
    {
        const char* name;
        std::vector<V2> points;
        size_t meshPoints;
        size_t fronts;
        size_t segments;
    };
    // Consecutive duplicates and the repeated closing point are dropped. The shared vertex (1, 1)
    // is stored once, while the front keeps six segments. An outline not ending where it began
    // gives no points and no fronts.
    const Case cases[] = {
        { "square", { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 }, { 0, 0 } }, 4, 1, 4 },
        { "consecutive duplicates", { { 0, 0 }, { 1, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 }, { 0, 1 }, { 0, 0 } }, 4, 1, 4 },
        { "closing point given twice", { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 0 }, { 0, 0 } }, 3, 1, 3 },
        { "shared vertex", { { 0, 0 }, { 1, 1 }, { 2, 0 }, { 2, 2 }, { 1, 1 }, { 0, 2 }, { 0, 0 } }, 5, 1, 6 },
        { "unclosed", { { 0, 0 }, { 1, 0 }, { 1, 1 } }, 0, 0, 0 },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.name );
        HGrid grid;
        grid.Init( c.points, { static_cast<int>( c.points.size() ) } );
        EXPECT_EQ( grid.Points().size(), c.meshPoints );
        ASSERT_EQ( grid.Fronts().size(), c.fronts );
        if( c.fronts == 0 )
            continue;
        const HSpan<HFroSeg*>& segs = grid.Fronts().front().segs;
        EXPECT_EQ( segs.size(), c.segments );
        // The front is a closed chain.
        const HFroSeg* previous = segs.back();
        for( const HFroSeg* s : segs )
        {
            EXPECT_TRUE( s->a == previous->b );
            previous = s;
        }
    }
}

TEST( HgrdGrid, StartingRectangleCoversTheEnlargedBox )
{
    HGrid grid;
    // For the 2 x 2 square the box spans -3 to 5 on both axes, 8 units a side, so the starting
    // triangles cover 64.
    InitOutline( grid, { { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } } );
    grid.InitTriangles();
    EXPECT_EQ( grid.Points().size(), 8u ) << "4 corners and 4 outline points";
    EXPECT_DOUBLE_EQ( grid.BoxMin().x, -3.0 );
    EXPECT_DOUBLE_EQ( grid.BoxMax().y, 5.0 );
    EXPECT_NEAR( TotalArea( grid ), ( 4.0 * 2 ) * ( 4.0 * 2 ), 1e-9 );
    ExpectSoundMesh( grid );
    EXPECT_EQ( MissingSides( grid ), 0 ) << "a convex outline needs no flips";
}

TEST( HgrdGrid, InsertionKeepsCircumcirclesEmpty )
{
    // Random points: the triangles must exactly cover the box, and no mesh point may lie inside
    // any triangle's circumcircle beyond a relative slack of 1e-9.
    for( unsigned seed = 1; seed <= 25; ++seed )
    {
        SCOPED_TRACE( seed );
        std::mt19937 rng( seed );
        std::uniform_real_distribution<double> coord( -10.0, 10.0 );
        std::vector<V2> points;
        for( int i = 0; i < 50; ++i )
            points.emplace_back( coord( rng ), coord( rng ) );
        points.push_back( points.front() );

        HGrid grid;
        grid.Init( points, { static_cast<int>( points.size() ) } );
        grid.InitTriangles();
        ExpectSoundMesh( grid );
        const V2 box = grid.BoxMax() - grid.BoxMin();
        EXPECT_NEAR( TotalArea( grid ), box.x * box.y, 1e-9 * box.x * box.y );

        for( const HGrdTri* t : grid.Triangles() )
        {
            // Radius squared measured to node 0; points lying on the circle pass thanks to the 1 -
            // 1e-9 factor.
            const V2 r = t->circCenter - t->Node( 0 );
            const double radius2 = Dot( r, r );
            for( const HGrdPnt* p : grid.Points() )
            {
                const V2 d = t->circCenter - *p;
                EXPECT_GE( Dot( d, d ), radius2 * ( 1.0 - 1e-9 ) ) << "point " << p->index << " inside a circumcircle";
            }
        }
    }
}

TEST( HgrdGrid, RecoveryRestoresSegmentsThatInsertionMissed )
{
    // A notch whose tip nearly meets the base: the base is not a Delaunay side. The star's
    // spikes cross many.
    for( const testsupport::Outline& outline :
         { testsupport::Outline{ { 0, 0 }, { 10, 0 }, { 10, 2 }, { 5, 0.1f }, { 0, 2 } },
           testsupport::RandomStarOutline( 63, 7u ) } )
    {
        HGrid grid;
        InitOutline( grid, outline );
        grid.InitTriangles();
        // Guards the test: if insertion already produced every side, recovery would go unchecked.
        EXPECT_GT( MissingSides( grid ), 0 ) << "the outline does not exercise recovery";
        grid.CheckBoundIntegr();
        // A static flag on HGrid; false means recovery did not give up.
        EXPECT_FALSE( HGrid::ThingsFuckedUp() );
        EXPECT_EQ( MissingSides( grid ), 0 );
        ExpectSoundMesh( grid );
    }
}

TEST( HgrdGrid, OuterTrianglesCountCrossingsHalfOpen )
{
    // A 4 x 3 rectangle and probe triangles whose centroids sit at chosen heights: a ray to
    // +x counts a side when exactly one of its ends lies strictly above the centroid.
    HGrid grid;
    grid.Init( { { 0, 0 }, { 4, 0 }, { 4, 3 }, { 0, 3 }, { 0, 0 } }, { 5 } );
    struct Probe
    {
        double cx, cy;
        int crossings;
        const char* why;
    };
    const Probe probes[] = {
        { 1.5, 1.5, 1, "inside" },
        { 1.5, 0.0, 1, "level with the bottom: the right side counts, the bottom never does" },
        { 1.5, 3.0, 0, "level with the top: neither the top nor the right side counts" },
        { 1.5, 4.0, 0, "above" },
        { 0.0, 1.5, 1, "on the left side: only sides strictly to the right count" },
    };
    std::vector<HGrdTri*> tris;
    for( const Probe& p : probes )
    {
        HGrdTri* t = new HGrdTri;
        // Corners at (cx - 1, cy - 0.5), (cx + 1, cy - 0.5) and (cx, cy + 1) put the centroid
        // exactly at (cx, cy); index -1 marks points not taken from the outline.
        const HPntRef a = grid.InsertPoint( new HGrdPnt( V2( p.cx - 1.0, p.cy - 0.5 ), -1 ) );
        const HPntRef b = grid.InsertPoint( new HGrdPnt( V2( p.cx + 1.0, p.cy - 0.5 ), -1 ) );
        const HPntRef c = grid.InsertPoint( new HGrdPnt( V2( p.cx, p.cy + 1.0 ), -1 ) );
        t->nodes[ 0 ] = a;
        t->nodes[ 1 ] = b;
        t->nodes[ 2 ] = c;
        grid.InsertCell( t );
        tris.push_back( t );
    }
    grid.FlagOuterTris();
    for( size_t i = 0; i < tris.size(); ++i )
    {
        EXPECT_EQ( tris[ i ]->crossings, probes[ i ].crossings ) << probes[ i ].why;
        EXPECT_EQ( tris[ i ]->outer, probes[ i ].crossings % 2 == 0 ) << probes[ i ].why;
    }
}

TEST( HgrdGrid, GenerateLeavesOnlyInnerTrianglesOverInputPoints )
{
    HGrid grid;
    InitOutline( grid, { { 0, 0 }, { 3, 0 }, { 3, 3 }, { 2, 3 }, { 2, 1 }, { 1, 1 }, { 1, 3 }, { 0, 3 } } );
    // The 3 x 3 square minus the 1 x 2 notch has area 7 and needs 6 triangles; every remaining
    // node has a non-negative input index.
    ASSERT_TRUE( grid.Generate() );
    EXPECT_EQ( grid.Points().size(), 8u ) << "the corners are gone";
    EXPECT_EQ( grid.Triangles().size(), 6u );
    EXPECT_NEAR( TotalArea( grid ), 7.0, 1e-12 );
    for( const HGrdTri* t : grid.Triangles() )
        for( int k = 0; k < 3; ++k )
            EXPECT_GE( t->Node( k ).index, 0 );
    ExpectSoundMesh( grid );
}

TEST( HgrdGrid, FailuresEndTheRunInsideGenerate )
{
    struct Case
    {
        const char* name;
        std::vector<V2> points;
        bool abandoned; // recovery gave up rather than threw
    };
    const Case cases[] = {
        // Collinear points: the box is flat and the first cavity triangle too ("Flat triangle").
        { "collinear", { { 0, 0 }, { 0, 6 }, { 0, 1 }, { 0, 0 } }, false },
        // Two points: no triangle around the first is crossed by the segment ("Recovery problem").
        { "two points", { { 3, 2 }, { 3, 3 }, { 3, 2 } }, false },
        // Crossing sides: recovering one flips the other away.
        { "bow tie", { { 0, 0 }, { 1, 1 }, { 1, 0 }, { 0, 1 }, { 0, 0 } }, true },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.name );
        HGrid grid;
        grid.Init( c.points, { static_cast<int>( c.points.size() ) } );
        bool ok = true;
        // Generate must catch its own errors and return false, and the static flag tells whether
        // recovery was abandoned.
        EXPECT_NO_THROW( ok = grid.Generate() );
        EXPECT_FALSE( ok );
        EXPECT_EQ( HGrid::ThingsFuckedUp(), c.abandoned );
    }
}

TEST( HgrdGrid, SwapTurnsTheSharedSide )
{
    // T1 = (A, B, Z) rotated to start at Z, T2 = (B, A, W); N_BZ across B-Z, N_AW across A-W.
    CMeshBuilder m;
    const HPntRef a = m.Point( 0, 0 ), b = m.Point( 2, 0 ), z = m.Point( 1, 1 ), w = m.Point( 1, -1 );
    const HTriRef t1 = m.Tri( z, a, b );
    const HTriRef t2 = m.Tri( b, a, w );
    const HTriRef nBZ = m.Tri( z, b, m.Point( 2, 1 ) );
    const HTriRef nAW = m.Tri( w, a, m.Point( -1, -1 ) );
    t1->neighbours[ 1 ] = t2;
    t1->neighbours[ 2 ] = nBZ;
    t2->neighbours[ 0 ] = t1;
    t2->neighbours[ 1 ] = nAW;
    nBZ->neighbours[ 0 ] = t1;
    nAW->neighbours[ 0 ] = t2;

    // Checking looks for a shared side and a convex pair without changing any node or link.
    EXPECT_TRUE( m.grid.CheckSwapTriangles( t1, t2 ) );
    EXPECT_TRUE( t1->nodes[ 0 ] == z ) << "checking leaves the mesh alone";

    // After the swap the shared side is Z-W, in slot 0 of both triangles: t1 becomes (W, Z, A) and
    // t2 becomes (Z, W, B). With relink true, each outer neighbour points at whichever triangle
    // now holds its side.
    m.grid.SwapTriangles( t1, t2, true );
    EXPECT_TRUE( t1->nodes[ 0 ] == w && t1->nodes[ 1 ] == z && t1->nodes[ 2 ] == a );
    EXPECT_TRUE( t2->nodes[ 0 ] == z && t2->nodes[ 1 ] == w && t2->nodes[ 2 ] == b );
    EXPECT_TRUE( t1->neighbours[ 0 ] == t2 && t2->neighbours[ 0 ] == t1 );
    EXPECT_FALSE( t1->neighbours[ 1 ].IsValid() ) << "Z-A had no neighbour";
    EXPECT_TRUE( t1->neighbours[ 2 ] == nAW );
    EXPECT_FALSE( t2->neighbours[ 1 ].IsValid() ) << "W-B had no neighbour";
    EXPECT_TRUE( t2->neighbours[ 2 ] == nBZ );
    EXPECT_TRUE( nAW->neighbours[ 0 ] == t1 ) << "relinked";
    EXPECT_TRUE( nBZ->neighbours[ 0 ] == t2 ) << "relinked";
    EXPECT_GT( t1->Area(), 0.0 );
    EXPECT_GT( t2->Area(), 0.0 );
    ExpectSoundMesh( m.grid );

    // Without relinking only the pair changes.
    m.grid.SwapTriangles( t1, t2, false );
    EXPECT_TRUE( nAW->neighbours[ 0 ] == t1 );
}

TEST( HgrdGrid, SwapIsRefusedForANonConvexPair )
{
    CMeshBuilder m;
    // The diagonal Z-W crosses the line of A-B at x ≈ -0.82, outside A-B, so the pair A, W, B, Z
    // is not convex.
    const HPntRef a = m.Point( 0, 0 ), b = m.Point( 2, 0 ), z = m.Point( 1, 1 ), w = m.Point( -1, -0.1 );
    const HTriRef t1 = m.Tri( a, b, z );
    const HTriRef t2 = m.Tri( b, a, w );
    t1->neighbours[ 0 ] = t2;
    t2->neighbours[ 0 ] = t1;
    EXPECT_FALSE( m.grid.CheckSwapTriangles( t1, t2 ) );
    EXPECT_TRUE( t1->nodes[ 0 ] == a && t2->nodes[ 2 ] == w ) << "the mesh is not touched";

    const HTriRef apart = m.Tri( m.Point( 5, 5 ), m.Point( 6, 5 ), m.Point( 5, 6 ) );
    EXPECT_FALSE( m.grid.CheckSwapTriangles( t1, apart ) ) << "no shared side";
}

TEST( HgrdGrid, ExportWritesPaddedCountsAndQuadrilaterals )
{
    CMeshBuilder m;
    const HPntRef a = m.Point( 0, 0 ), b = m.Point( 1, 0 ), c = m.Point( 1, 1 ), d = m.Point( 0, 1 );
    m.Tri( a, b, c );
    m.Tri( c, d, a );
    // Counts, coordinates and 1-based node numbers are written in fixed-width right-aligned
    // fields, with the third node repeated to make quadrilateral rows.
    const std::string text = testsupport::CaptureFile( [&]( FILE* f ) { m.grid.ExportTECTmp( f ); } );
    EXPECT_EQ( text, "TITLE = \"surface\"\n"
                     "VARIABLES = \"X\", \"Y\"\n"
                     "ZONE T=\"TRIANGLES\", N= 4, E= 2, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n "
                     "                   0                    0\n"
                     "                   1                    0\n"
                     "                   1                    1\n"
                     "                   0                    1\n"
                     "        1         2         3         3\n"
                     "        3         4         1         1\n" );
}
