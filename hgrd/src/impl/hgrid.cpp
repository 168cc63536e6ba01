#include "hgrd/src/impl/hgrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "hgrd/src/impl/meshdump.h"
#include "hgrd/src/impl/mgexcept.h"

namespace {

using V2 = Vect<double, 2>;

// Writes the rim of a cavity, in chain order, as one Tecplot line zone.
void DumpCavityFront( const HCavity& cavity, const unsigned char* order )
{
    CMeshDumpFile file( "cavity_front.plt" );
    FILE* f = file.Get();
    if( f == nullptr || cavity.empty() )
        return;
    std::fprintf( f, "VARIABLES = \"X\", \"Y\"\n" );
    std::fprintf( f, "ZONE I=%ld F=POINT\n", static_cast<long>( cavity.size() + 1 ) );
    const HGrdPnt& start = **cavity[ order[ 0 ] ].a;
    std::fprintf( f, "%lg %lg\n", start.x, start.y );
    for( size_t i = 0; i < cavity.size(); ++i )
        std::fprintf( f, "%lg %lg\n", ( *cavity[ order[ i ] ].b )->x, ( *cavity[ order[ i ] ].b )->y );
}

// Orders the cavity's rim into a closed chain, each segment's end being the next one's
// start: from the last segment back, the segment that ends where the chain's head starts moves
// in front of the head and becomes the head. The search only looks at segments not yet
// chained, so it ends after at most one pass per segment; a rim that does not close is an
// internal failure. Writes the chain as positions in the cavity into `order`.
void ChainCavity( const HCavity& cavity, unsigned char* order )
{
    const size_t count = cavity.size();
    if( count == 0 )
        return;
    for( size_t i = 0; i < count; ++i )
        order[ i ] = static_cast<unsigned char>( i );
    for( size_t head = count - 1; head > 0; --head )
    {
        const HGrdPnt* start = *cavity[ order[ head ] ].a;
        size_t found = 0;
        while( found != head && *cavity[ order[ found ] ].b != start )
            ++found;
        if( found == head )
            throw new ExceptInter( "Cavity rim not closed !!!", __FILE__, __LINE__ );
        const unsigned char moved = order[ found ];
        for( size_t i = found; i + 1 < head; ++i )
            order[ i ] = order[ i + 1 ];
        order[ head - 1 ] = moved;
    }
    if( cavity[ order[ count - 1 ] ].b != cavity[ order[ 0 ] ].a )
        throw new ExceptInter( "Cavity rim not closed !!!", __FILE__, __LINE__ );
}

// The input points met so far, sorted by the tolerant ordering of Vect, each with its mesh
// point. The search is std::lower_bound's, step for step.
class CKnownPoints
{
public:
    /// The mesh point of a point equal to p, or null; `slot` is where p belongs.
    HGrdPnt* Find( const V2& p, int& slot ) const
    {
        int first = 0;
        int count = myCount;
        while( count > 0 )
        {
            const int half = count >> 1;
            if( myKeys[ first + half ] < p )
            {
                first += half + 1;
                count -= half + 1;
            }
            else
            {
                count = half;
            }
        }
        slot = first;
        return ( first != myCount && !( p < myKeys[ first ] ) ) ? myMeshPoints[ first ] : nullptr;
    }
    /// Notes point p, not met before, at the slot Find gave, with its mesh point.
    void Add( int slot, const V2& p, HGrdPnt* point )
    {
        for( int i = myCount; i > slot; --i )
        {
            myKeys[ i ] = myKeys[ i - 1 ];
            myMeshPoints[ i ] = myMeshPoints[ i - 1 ];
        }
        myKeys[ slot ] = p;
        myMeshPoints[ slot ] = point;
        ++myCount;
    }

private:
    V2 myKeys[ MAX_INPUT_POINTS ];
    HGrdPnt* myMeshPoints[ MAX_INPUT_POINTS ];
    int myCount = 0;
};

} // namespace

bool HGrid::stuff_blowed_up = false;

HGrid::~HGrid()
{
    // Only objects handed in from outside are on the heap; the stores free themselves.
    while( !myTriangles.empty() )
        DeleteCell( myTriangles.front() );
    while( !myPoints.empty() )
        DeletePoint( myPoints.front() );
}

bool HGrid::ThingsFuckedUp()
{
    return stuff_blowed_up;
}

HPntRef HGrid::InsertPoint( HGrdPnt* p )
{
    myPoints.PushBack( p );
    return HPntRef( p );
}

HTriRef HGrid::InsertCell( HGrdTri* t )
{
    myTriangles.PushBack( t );
    return HTriRef( t );
}

HGrdTri* HGrid::NewCell( const char* failure )
{
    HGrdTri* t = myTriangleStore.New();
    if( t == nullptr )
        throw new ExceptMem( failure, __FILE__, __LINE__ );
    InsertCell( t );
    return t;
}

void HGrid::DeleteCell( HGrdTri* t )
{
    myTriangles.Unlink( t );
    if( myTriangleStore.Owns( t ) )
        myTriangleStore.Delete( t );
    else
        delete t;
}

void HGrid::DeletePoint( HGrdPnt* p )
{
    myPoints.Unlink( p );
    if( myPointStore.Owns( p ) )
        myPointStore.Delete( p );
    else
        delete p;
}

void HGrid::Init( const std::vector<V2>& points, const std::vector<int>& lengths )
{
    if( points.size() > static_cast<size_t>( MAX_INPUT_POINTS ) )
        return;
    // Every mesh point, outline segment and outline fits: there are at most as many of each
    // as there are input points.
    CKnownPoints known;
    auto lookup = [&]( size_t index ) {
        int slot;
        HGrdPnt* found = known.Find( points[ index ], slot );
        if( found != nullptr )
            return HPntRef( found );
        HGrdPnt* created = myPointStore.New( points[ index ], static_cast<int>( index ) );
        known.Add( slot, points[ index ], created );
        return InsertPoint( created );
    };
    auto addSegment = [&]( const HPntRef& a, const HPntRef& b ) {
        HFroSeg seg;
        seg.a = a;
        seg.b = b;
        myOutlineSegStore.push_back( seg );
        myOutlineSegs.push_back( &myOutlineSegStore.back() );
    };

    size_t start = 0;
    for( int length : lengths )
    {
        const size_t s = start;
        const size_t n = length > 0 ? static_cast<size_t>( length ) : 0;
        start += n;
        if( n == 0 || s + n > points.size() )
            continue;
        if( !( Length( points[ s + n - 1 ] - points[ s ] ) < ZERO ) )
            continue; // not closed

        const size_t firstSeg = myOutlineSegs.size();
        const HPntRef first = lookup( s );
        HPntRef previous = first;
        for( size_t j = 1; j < n; ++j )
        {
            const V2& p = points[ s + j ];
            if( !( Length( p - **previous ) > ZERO ) )
                continue;
            if( j == n - 1 && !( Length( p - points[ s ] ) > ZERO ) )
                continue;
            const HPntRef next = lookup( s + j );
            addSegment( previous, next );
            previous = next;
        }
        if( Length( **previous - points[ s ] ) > ZERO )
            addSegment( previous, first );

        HFront front;
        front.segs = HSpan<HFroSeg*>( myOutlineSegs.begin() + firstSeg, myOutlineSegs.size() - firstSeg );
        myFronts.push_back( front );
    }
}

bool HGrid::Generate()
{
    stuff_blowed_up = false;
    try
    {
        InitTriangles();
        CheckBoundIntegr();
        if( stuff_blowed_up )
            return false;
        FlagOuterTris();
        RemoveOuterTris();
        return true;
    }
    catch( Except* e )
    {
        delete e;
        return false;
    }
}

void HGrid::InitTriangles()
{
    V2 lo, hi;
    bool first = true;
    for( const HGrdPnt* p : myPoints )
    {
        if( first )
        {
            lo = hi = *p;
            first = false;
            continue;
        }
        if( p->x > hi.x )
            hi.x = p->x;
        if( p->y > hi.y )
            hi.y = p->y;
        if( p->x < lo.x )
            lo.x = p->x;
        if( p->y < lo.y )
            lo.y = p->y;
    }
    // The margin keeps every corner triangle's centroid outside the outlines.
    const V2 e = ( hi - lo ) * 1.5;
    myBoxMin = lo - e;
    myBoxMax = hi + e;

    const V2 corners[ 4 ] = { myBoxMin, V2( myBoxMax.x, myBoxMin.y ), myBoxMax, V2( myBoxMin.x, myBoxMax.y ) };
    for( int i = 0; i < 4; ++i )
    {
        HGrdPnt* corner = myPointStore.New( corners[ i ], -1 );
        if( corner == nullptr )
            throw new ExceptMem( "allocation error: corner point", __FILE__, __LINE__ );
        myCorners[ i ] = InsertPoint( corner );
    }

    HGrdTri* tri1 = NewCell( "allocation error: 'ptri1 = MGNEW HGrdTri()'" );
    HGrdTri* tri2 = NewCell( "allocation error: 'ptri2 = MGNEW HGrdTri()'" );
    tri1->nodes[ 0 ] = myCorners[ 0 ];
    tri1->nodes[ 1 ] = myCorners[ 1 ];
    tri1->nodes[ 2 ] = myCorners[ 2 ];
    tri2->nodes[ 0 ] = myCorners[ 2 ];
    tri2->nodes[ 1 ] = myCorners[ 3 ];
    tri2->nodes[ 2 ] = myCorners[ 0 ];
    tri1->neighbours[ 2 ] = HTriRef( tri2 );
    tri2->neighbours[ 2 ] = HTriRef( tri1 );
    tri1->SetCircCenter();
    tri2->SetCircCenter();
    myScale = std::max( std::max( std::fabs( myBoxMin.x ), std::fabs( myBoxMin.y ) ),
                        std::max( std::fabs( myBoxMax.x ), std::fabs( myBoxMax.y ) ) );
    NoteSliver( *tri1 );
    NoteSliver( *tri2 );

    for( const HFront& front : myFronts )
    {
        for( const HFroSeg* s : front.segs )
        {
            if( ( *s->b )->inserted )
                continue;
            ( *s->b )->inserted = true;
            InsertPointIntoMesh( s->b );
        }
    }
}

void HGrid::InsertPointIntoMesh( const HPntRef& p )
{
    const V2 pos = **p;
    if( myTriangles.empty() )
        throw new ExceptInter( "Point location lost !!!", __FILE__, __LINE__ );
    HGrdTri* cell = Locate( pos );

    HCavity& cavity = myCavity;
    cavity.clear();
    CheckNeighb( HTriRef( cell ), cavity, pos, HTriRef() );
    unsigned char order[ MAX_TRIANGLES + 2 ];
    ChainCavity( cavity, order );

    HGrdTri* first = nullptr;
    HGrdTri* previous = nullptr;
    for( size_t i = 0; i < cavity.size(); ++i )
    {
        const HFroSeg& s = cavity[ order[ i ] ];
        HGrdTri* tri = NewCell( "allocation error: 'ptri = MGNEW HGrdTri'" );
        tri->nodes[ 0 ] = s.a;
        tri->nodes[ 1 ] = s.b;
        tri->nodes[ 2 ] = p;
        tri->neighbours[ 0 ] = s.across;
        if( tri->SetCircCenter() )
        {
            DeleteCell( tri );
            {
                CMeshDumpFile file( "cavity.plt" );
                if( file.Get() )
                    ExportTECTmp( file.Get() );
            }
            DumpCavityFront( cavity, order );
            throw new ExceptInter( "Flat triangle !!!", __FILE__, __LINE__ );
        }
        NoteSliver( *tri );
        const HTriRef ref( tri );
        if( s.across.IsValid() )
            ( *s.across )->SetNeighbour( ref );
        if( previous != nullptr )
        {
            tri->neighbours[ 2 ] = HTriRef( previous );
            previous->neighbours[ 1 ] = ref;
        }
        else
        {
            first = tri;
        }
        previous = tri;
    }
    if( first != previous )
    {
        first->neighbours[ 2 ] = HTriRef( previous );
        previous->neighbours[ 1 ] = HTriRef( first );
    }
    if( previous != nullptr )
        myLastNew = previous;
}

HGrdTri* HGrid::Locate( const V2& p )
{
    // A walk over a Delaunay mesh never comes back to a triangle; the bound only stops a
    // corrupt mesh from trapping the walk.
    const size_t maxSteps = 4 * myTriangles.size() + 16;

    // Successive outline points lie close together, so the walk from the last new triangle
    // is short. When it ends in a triangle that surely holds p, that triangle is the only one
    // the walk from the front can stop in too.
    if( myLastNew != nullptr && !mySlivers )
    {
        HGrdTri* cell = myLastNew;
        for( size_t steps = 0; steps <= maxSteps; ++steps )
        {
            HGrdTri* next = *cell->NextCell( p );
            if( next == nullptr )
            {
                if( IsSurelyInside( *cell, p ) )
                    return cell;
                break;
            }
            cell = next;
        }
    }

    HGrdTri* cell = myTriangles.front();
    for( size_t steps = 0;; ++steps )
    {
        if( steps > maxSteps )
            throw new ExceptInter( "Point location lost !!!", __FILE__, __LINE__ );
        HGrdTri* next = *cell->NextCell( p );
        if( next == nullptr )
            return cell;
        cell = next;
    }
}

// Why the margins below make the short walk safe. The walk's side test for a side e = b - a
// and a point p computes n . (p - m), n = (-e.y, e.x), m = (a + b) / 2; with every coordinate
// at most M in magnitude its rounding error stays below 16 u M (|e.x| + |e.y|), u = 2^-53.
// A point whose test value exceeds SURE_MARGIN M (|e.x| + |e.y|) on all three sides of t is
// therefore truly inside t, at least (SURE_MARGIN - 16 u) M from each side. It is then that
// far from every other triangle too, and a triangle whose angles are all at least
// asin(SLIVER_SINE) has a side with p outside it by that distance times
// sin(asin(SLIVER_SINE) / 2), which is more than twice the rounding: no other triangle passes
// the walk's test. Triangles thinner than that switch the short walk off for the run.
namespace {

const double SURE_MARGIN = 1e-8;
const double SLIVER_SINE = 1e-6;

} // namespace

bool HGrid::IsSurelyInside( const HGrdTri& t, const V2& p ) const
{
    for( int i = 0; i < 3; ++i )
    {
        const HGrdPnt& from = t.Node( i );
        const HGrdPnt& to = t.Node( i == 2 ? 0 : i + 1 );
        const V2 e = to - from;
        const V2 leftNormal( -e.y, e.x );
        const V2 mid = ( from + to ) / 2.0;
        if( !( Dot( leftNormal, p - mid ) > SURE_MARGIN * myScale * ( std::fabs( e.x ) + std::fabs( e.y ) ) ) )
            return false;
    }
    return true;
}

void HGrid::NoteSliver( const HGrdTri& t )
{
    // The sine of the smallest angle is at least |cross| / (longest side)^2, and the longest
    // side at most sqrt(2) times the largest side component; twice the bound allows for the
    // rounding of the cross product.
    const HGrdPnt& a = t.Node( 0 );
    const HGrdPnt& b = t.Node( 1 );
    const HGrdPnt& c = t.Node( 2 );
    const double abx = b.x - a.x, aby = b.y - a.y;
    const double bcx = c.x - b.x, bcy = c.y - b.y;
    const double cax = std::fabs( a.x - c.x ), cay = std::fabs( a.y - c.y );
    double m = std::fabs( abx );
    m = std::fabs( aby ) > m ? std::fabs( aby ) : m;
    m = std::fabs( bcx ) > m ? std::fabs( bcx ) : m;
    m = std::fabs( bcy ) > m ? std::fabs( bcy ) : m;
    m = cax > m ? cax : m;
    m = cay > m ? cay : m;
    if( !( std::fabs( abx * bcy - aby * bcx ) >= 4.0 * SLIVER_SINE * m * m ) )
        mySlivers = true;
}

bool HGrid::CheckNeighb( const HTriRef& t, HCavity& cavity, const V2& p, const HTriRef& from )
{
    if( !t->IsInsideCirc( p ) )
        return false;
    Hollow( *t, cavity, p, *from );
    return true;
}

void HGrid::Hollow( HGrdTri* tri, HCavity& cavity, const V2& p, const HGrdTri* from )
{
    // Meeting a triangle whose search is under way means the cavity wraps around a point,
    // which only a corrupt mesh gives.
    if( tri->searched )
        throw new ExceptInter( "Cavity wraps a point !!!", __FILE__, __LINE__ );
    tri->searched = true;

    const HTriRef t( tri );
    for( int i = 0; i < 3; ++i )
    {
        HGrdTri* x = *tri->neighbours[ i ];
        // The side towards the triangle we came from is inside the cavity already.
        if( from != nullptr && x == from )
            continue;
        // A side inside the cavity leaves no segment. The circle test is the cheap one: it
        // goes before the visibility test.
        if( x != nullptr && !x->outer && x->IsInsideCirc( p ) && x->IsVisible( t, p ) )
        {
            Hollow( x, cavity, p, tri );
            continue;
        }
        NewFace( i, t, cavity )->tri = HTriRef();
    }

    tri->searched = false;
    tri->InvalidateNeighb();
    DeleteCell( tri );
}

HFroSeg* HGrid::NewFace( int side, const HTriRef& t, HCavity& cavity )
{
    if( side < 0 || side > 2 )
        return nullptr;
    const HGrdTri& tri = **t;
    HFroSeg seg;
    seg.a = tri.nodes[ side ];
    seg.b = tri.nodes[ side == 2 ? 0 : side + 1 ];
    seg.across = tri.neighbours[ side ];
    seg.tri = t;
    if( !cavity.push_back( seg ) )
        throw new ExceptMem( "allocation error: 'psg = MGNEW HFroSeg()'", __FILE__, __LINE__ );
    return &cavity.back();
}

void HGrid::ExportTECTmp( FILE* f ) const
{
    std::fprintf( f, "TITLE = \"surface\"\n" );
    std::fprintf( f, "VARIABLES = \"X\", \"Y\"\n" );
    std::fprintf( f, "ZONE T=\"TRIANGLES\", " );
    std::fprintf( f, "N=%2ld, ", static_cast<long>( myPoints.size() ) );
    std::fprintf( f, "E=%2d, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n ", static_cast<int>( myTriangles.size() ) );
    for( const HGrdPnt* p : myPoints )
        std::fprintf( f, "%20.10lg %20.10lg\n", p->x, p->y );
    // Points are numbered from 1 in list order; 0 stands for a node not in the list.
    auto number = [&]( const HPntRef& node ) {
        int n = 1;
        for( const HGrdPnt* p : myPoints )
        {
            if( p == *node )
                return n;
            ++n;
        }
        return 0;
    };
    for( const HGrdTri* t : myTriangles )
    {
        const int n2 = number( t->nodes[ 2 ] );
        std::fprintf( f, "%9d %9d %9d %9d\n", number( t->nodes[ 0 ] ), number( t->nodes[ 1 ] ), n2, n2 );
    }
}
