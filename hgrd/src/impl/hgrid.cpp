#include "hgrd/src/impl/hgrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "hgrd/src/impl/meshdump.h"
#include "hgrd/src/impl/mgexcept.h"

namespace {

using V2 = Vect<double, 2>;

// Writes the rim of a cavity as one Tecplot line zone.
void DumpCavityFront( const HCavity& cavity )
{
    CMeshDumpFile file( "cavity_front.plt" );
    FILE* f = file.Get();
    if( f == nullptr || cavity.empty() )
        return;
    std::fprintf( f, "VARIABLES = \"X\", \"Y\"\n" );
    std::fprintf( f, "ZONE I=%ld F=POINT\n", static_cast<long>( cavity.size() + 1 ) );
    const HGrdPnt& start = **cavity.front()->a;
    std::fprintf( f, "%lg %lg\n", start.x, start.y );
    for( const HFroSeg* s : cavity )
        std::fprintf( f, "%lg %lg\n", ( *s->b )->x, ( *s->b )->y );
}

// Orders the cavity's rim into a closed chain, each segment's end being the next one's
// start: from the last segment back, the segment that ends where the chain's head starts moves
// in front of the head and becomes the head. The search only looks at segments not yet
// chained, so it ends after at most one pass per segment; a rim that does not close is an
// internal failure.
void ChainCavity( HCavity& cavity )
{
    if( cavity.empty() )
        return;
    HFroSeg** segs = cavity.begin();
    for( size_t head = cavity.size() - 1; head > 0; --head )
    {
        size_t found = 0;
        while( found != head && segs[ found ]->b != segs[ head ]->a )
            ++found;
        if( found == head )
            throw new ExceptInter( "Cavity rim not closed !!!", __FILE__, __LINE__ );
        std::rotate( segs + found, segs + found + 1, segs + head );
    }
    if( cavity.back()->b != cavity.front()->a )
        throw new ExceptInter( "Cavity rim not closed !!!", __FILE__, __LINE__ );
}

// The input points met so far, as indices sorted by the tolerant ordering of Vect, each with
// its mesh point.
class CKnownPoints
{
public:
    explicit CKnownPoints( const std::vector<V2>& points ) : myPoints( points ) {}

    /// The mesh point of a point equal to p, or null.
    HGrdPnt* Find( const V2& p ) const
    {
        const int* at = LowerBound( p );
        return ( at != myOrder.end() && !( p < myPoints[ *at ] ) ) ? myMeshPoints[ *at ] : nullptr;
    }
    /// Notes input point index, not met before, and its mesh point.
    void Add( int index, HGrdPnt* point )
    {
        int* at = const_cast<int*>( LowerBound( myPoints[ index ] ) );
        myOrder.push_back( index );
        std::copy_backward( at, myOrder.end() - 1, myOrder.end() );
        *at = index;
        myMeshPoints[ index ] = point;
    }

private:
    const int* LowerBound( const V2& p ) const
    {
        return std::lower_bound( myOrder.begin(), myOrder.end(), p,
                                 [this]( int i, const V2& key ) { return myPoints[ i ] < key; } );
    }

    const std::vector<V2>& myPoints;
    HFixedSeq<int, MAX_INPUT_POINTS> myOrder;
    HGrdPnt* myMeshPoints[ MAX_INPUT_POINTS ];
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

HFroSeg* HGrid::NewSegment( const char* failure )
{
    HFroSeg* s = mySegmentStore.New();
    if( s == nullptr )
        throw new ExceptMem( failure, __FILE__, __LINE__ );
    return s;
}

void HGrid::Init( const std::vector<V2>& points, const std::vector<int>& lengths )
{
    if( points.size() > static_cast<size_t>( MAX_INPUT_POINTS ) )
        return;
    // Every mesh point, outline segment and outline fits: there are at most as many of each
    // as there are input points.
    CKnownPoints known( points );
    auto lookup = [&]( size_t index ) {
        HGrdPnt* found = known.Find( points[ index ] );
        if( found != nullptr )
            return HPntRef( found );
        HGrdPnt* created = myPointStore.New( points[ index ], static_cast<int>( index ) );
        known.Add( static_cast<int>( index ), created );
        return InsertPoint( created );
    };
    auto addSegment = [&]( const HPntRef& a, const HPntRef& b ) {
        HFroSeg* seg = mySegmentStore.New();
        seg->a = a;
        seg->b = b;
        myOutlineSegs.push_back( seg );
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
    const V2& pos = **p;
    if( myTriangles.empty() )
        throw new ExceptInter( "Point location lost !!!", __FILE__, __LINE__ );

    // A walk over a Delaunay mesh never comes back to a triangle; the bound only stops a
    // corrupt mesh from trapping the walk.
    const size_t maxSteps = 4 * myTriangles.size() + 16;
    HTriRef cell( myTriangles.front() );
    for( size_t steps = 0;; ++steps )
    {
        if( steps > maxSteps )
            throw new ExceptInter( "Point location lost !!!", __FILE__, __LINE__ );
        const HTriRef next = ( *cell )->NextCell( pos );
        if( !next.IsValid() )
            break;
        cell = next;
    }

    HCavity cavity;
    myCavityPath.clear();
    CheckNeighb( cell, cavity, pos, HTriRef() );
    ChainCavity( cavity );

    HTriRef firstNew, previous;
    for( const HFroSeg* s : cavity )
    {
        HGrdTri* tri = NewCell( "allocation error: 'ptri = MGNEW HGrdTri'" );
        tri->nodes[ 0 ] = s->a;
        tri->nodes[ 1 ] = s->b;
        tri->nodes[ 2 ] = p;
        tri->neighbours[ 0 ] = s->across;
        if( tri->SetCircCenter() )
        {
            DeleteCell( tri );
            {
                CMeshDumpFile file( "cavity.plt" );
                if( file.Get() )
                    ExportTECTmp( file.Get() );
            }
            DumpCavityFront( cavity );
            throw new ExceptInter( "Flat triangle !!!", __FILE__, __LINE__ );
        }
        const HTriRef ref( tri );
        if( s->across.IsValid() )
            ( *s->across )->SetNeighbour( ref );
        if( previous.IsValid() )
        {
            tri->neighbours[ 2 ] = previous;
            ( *previous )->neighbours[ 1 ] = ref;
        }
        else
        {
            firstNew = ref;
        }
        previous = ref;
    }
    if( firstNew.IsValid() && firstNew != previous )
    {
        ( *firstNew )->neighbours[ 2 ] = previous;
        ( *previous )->neighbours[ 1 ] = firstNew;
    }
    for( HFroSeg* s : cavity )
        mySegmentStore.Delete( s );
}

bool HGrid::CheckNeighb( const HTriRef& t, HCavity& cavity, const V2& p, const HTriRef& from )
{
    HGrdTri* tri = *t;
    if( !tri->IsInsideCirc( p ) )
        return false;
    if( std::find( myCavityPath.begin(), myCavityPath.end(), tri ) != myCavityPath.end() )
        throw new ExceptInter( "Cavity wraps a point !!!", __FILE__, __LINE__ );
    myCavityPath.push_back( tri );

    for( int i = 0; i < 3; ++i )
    {
        // The side towards the triangle we came from is inside the cavity already.
        if( from.IsValid() && tri->neighbours[ i ] == from )
            continue;
        // A side inside the cavity leaves no segment. The circle test, which the search of x
        // makes first anyway, is the cheap one: it goes before the visibility test.
        const HTriRef x = tri->neighbours[ i ];
        if( x.IsValid() && !( *x )->outer && ( *x )->IsInsideCirc( p ) && ( *x )->IsVisible( t, p ) &&
            CheckNeighb( x, cavity, p, t ) )
            continue;
        HFroSeg* seg = NewFace( i, t );
        seg->tri = HTriRef();
        cavity.push_back( seg );
    }

    myCavityPath.pop_back();
    tri->InvalidateNeighb();
    DeleteCell( tri );
    return true;
}

HFroSeg* HGrid::NewFace( int side, const HTriRef& t )
{
    if( side < 0 || side > 2 )
        return nullptr;
    HFroSeg* seg = NewSegment( "allocation error: 'psg = MGNEW HFroSeg()'" );
    const HGrdTri& tri = **t;
    seg->a = tri.nodes[ side ];
    seg->b = tri.nodes[ ( side + 1 ) % 3 ];
    seg->across = tri.neighbours[ side ];
    seg->tri = t;
    return seg;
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
