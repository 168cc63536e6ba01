#include "hgrd/src/impl/hgrid.h"

#include <cmath>
#include <map>
#include <memory>
#include <new>

#include "hgrd/src/impl/meshdump.h"
#include "hgrd/src/impl/mgconst.h"
#include "hgrd/src/impl/mgexcept.h"

namespace {

using V2 = Vect<double, 2>;

// Writes the rim of a cavity as one Tecplot line zone.
void DumpCavityFront( const HFront& cavity )
{
    CMeshDumpFile file( "cavity_front.plt" );
    FILE* f = file.Get();
    if( f == nullptr || cavity.segs.empty() )
        return;
    std::fprintf( f, "VARIABLES = \"X\", \"Y\"\n" );
    std::fprintf( f, "ZONE I=%ld F=POINT\n", static_cast<long>( cavity.segs.size() + 1 ) );
    const HGrdPnt& start = **cavity.segs.front()->a;
    std::fprintf( f, "%lg %lg\n", start.x, start.y );
    for( const HFroSeg* s : cavity.segs )
        std::fprintf( f, "%lg %lg\n", ( *s->b )->x, ( *s->b )->y );
}

// Orders the cavity's rim into a closed chain, each segment's end being the next one's
// start. The search only looks at segments not yet chained, so it ends after at most one
// pass per segment; a rim that does not close is an internal failure.
void ChainCavity( HFront& cavity )
{
    std::list<HFroSeg*>& segs = cavity.segs;
    if( segs.empty() )
        return;
    auto head = std::prev( segs.end() );
    while( head != segs.begin() )
    {
        auto found = segs.begin();
        while( found != head && ( *found )->b != ( *head )->a )
            ++found;
        if( found == head )
            throw new ExceptInter( "Cavity rim not closed !!!", __FILE__, __LINE__ );
        segs.splice( head, segs, found );
        head = found;
    }
    if( segs.back()->b != segs.front()->a )
        throw new ExceptInter( "Cavity rim not closed !!!", __FILE__, __LINE__ );
}

} // namespace

bool HGrid::stuff_blowed_up = false;

HFront::~HFront()
{
    for( HFroSeg* s : segs )
        delete s;
}

HGrid::HGrid() = default;

HGrid::~HGrid()
{
    for( HGrdTri* t : myTriangles )
        delete t;
    for( HGrdPnt* p : myPoints )
        delete p;
}

bool HGrid::ThingsFuckedUp()
{
    return stuff_blowed_up;
}

HPntRef HGrid::InsertPoint( HGrdPnt* p )
{
    return HPntRef( myPoints.insert( myPoints.end(), p ) );
}

HTriRef HGrid::InsertCell( HGrdTri* t )
{
    return HTriRef( myTriangles.insert( myTriangles.end(), t ) );
}

void HGrid::Init( const std::vector<V2>& points, const std::vector<int>& lengths )
{
    std::map<V2, HPntRef> known;
    auto lookup = [&]( int index ) {
        auto found = known.find( points[ index ] );
        if( found != known.end() )
            return found->second;
        HPntRef created = InsertPoint( new HGrdPnt( points[ index ], index ) );
        known.emplace( points[ index ], created );
        return created;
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

        myFronts.emplace_back();
        HFront& front = myFronts.back();
        const HPntRef first = lookup( static_cast<int>( s ) );
        HPntRef previous = first;
        for( size_t j = 1; j < n; ++j )
        {
            const V2& p = points[ s + j ];
            if( !( Length( p - **previous ) > ZERO ) )
                continue;
            if( j == n - 1 && !( Length( p - points[ s ] ) > ZERO ) )
                continue;
            const HPntRef next = lookup( static_cast<int>( s + j ) );
            HFroSeg* seg = new HFroSeg;
            seg->a = previous;
            seg->b = next;
            front.segs.push_back( seg );
            previous = next;
        }
        if( Length( **previous - points[ s ] ) > ZERO )
        {
            HFroSeg* seg = new HFroSeg;
            seg->a = previous;
            seg->b = first;
            front.segs.push_back( seg );
        }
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

    const V2 corners[ 4 ] = { myBoxMin, V2( myBoxMax.x, myBoxMin.y ), myBoxMax,
                              V2( myBoxMin.x, myBoxMax.y ) };
    for( int i = 0; i < 4; ++i )
        myCorners[ i ] = InsertPoint( new HGrdPnt( corners[ i ], -1 ) );

    HGrdTri* tri1 = new( std::nothrow ) HGrdTri();
    if( tri1 == nullptr )
        throw new ExceptMem( "allocation error: 'ptri1 = MGNEW HGrdTri()'", __FILE__, __LINE__ );
    const HTriRef ref1 = InsertCell( tri1 );
    HGrdTri* tri2 = new( std::nothrow ) HGrdTri();
    if( tri2 == nullptr )
        throw new ExceptMem( "allocation error: 'ptri2 = MGNEW HGrdTri()'", __FILE__, __LINE__ );
    const HTriRef ref2 = InsertCell( tri2 );

    tri1->nodes[ 0 ] = myCorners[ 0 ];
    tri1->nodes[ 1 ] = myCorners[ 1 ];
    tri1->nodes[ 2 ] = myCorners[ 2 ];
    tri2->nodes[ 0 ] = myCorners[ 2 ];
    tri2->nodes[ 1 ] = myCorners[ 3 ];
    tri2->nodes[ 2 ] = myCorners[ 0 ];
    tri1->neighbours[ 2 ] = ref2;
    tri2->neighbours[ 2 ] = ref1;
    tri1->SetCircCenter();
    tri2->SetCircCenter();

    std::set<const HGrdPnt*> inserted;
    for( const HFront& front : myFronts )
        for( const HFroSeg* s : front.segs )
            if( inserted.insert( *s->b ).second )
                InsertPointIntoMesh( s->b );
}

void HGrid::InsertPointIntoMesh( const HPntRef& p )
{
    const V2& pos = **p;
    if( myTriangles.empty() )
        throw new ExceptInter( "Point location lost !!!", __FILE__, __LINE__ );

    // A walk over a Delaunay mesh never comes back to a triangle; the bound only stops a
    // corrupt mesh from trapping the walk.
    const size_t maxSteps = 4 * myTriangles.size() + 16;
    HTriRef cell( myTriangles.begin() );
    for( size_t steps = 0;; ++steps )
    {
        if( steps > maxSteps )
            throw new ExceptInter( "Point location lost !!!", __FILE__, __LINE__ );
        const HTriRef next = ( *cell )->NextCell( pos );
        if( !next.IsValid() )
            break;
        cell = next;
    }

    HFront cavity;
    myCavityPath.clear();
    CheckNeighb( cell, cavity, pos, HTriRef() );
    ChainCavity( cavity );

    HTriRef firstNew, previous;
    for( const HFroSeg* s : cavity.segs )
    {
        HGrdTri* tri = new( std::nothrow ) HGrdTri;
        if( tri == nullptr )
            throw new ExceptMem( "allocation error: 'ptri = MGNEW HGrdTri'", __FILE__, __LINE__ );
        tri->nodes[ 0 ] = s->a;
        tri->nodes[ 1 ] = s->b;
        tri->nodes[ 2 ] = p;
        tri->neighbours[ 0 ] = s->across;
        if( tri->SetCircCenter() )
        {
            delete tri;
            {
                CMeshDumpFile file( "cavity.plt" );
                if( file.Get() )
                    ExportTECTmp( file.Get() );
            }
            DumpCavityFront( cavity );
            throw new ExceptInter( "Flat triangle !!!", __FILE__, __LINE__ );
        }
        const HTriRef ref = InsertCell( tri );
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
}

bool HGrid::CheckNeighb( const HTriRef& t, HFront& cavity, const V2& p, const HTriRef& from )
{
    HGrdTri* tri = *t;
    if( !tri->IsInsideCirc( p ) )
        return false;
    if( !myCavityPath.insert( tri ).second )
        throw new ExceptInter( "Cavity wraps a point !!!", __FILE__, __LINE__ );

    for( int i = 0; i < 3; ++i )
    {
        // The side towards the triangle we came from is inside the cavity already.
        if( from.IsValid() && tri->neighbours[ i ] == from )
            continue;
        std::unique_ptr<HFroSeg> seg( NewFace( i, t ) );
        const HTriRef x = tri->neighbours[ i ];
        if( x.IsValid() && !( *x )->outer && ( *x )->IsVisible( t, p ) &&
            CheckNeighb( x, cavity, p, t ) )
            continue; // the side lies inside the cavity: seg is dropped
        seg->tri = HTriRef();
        cavity.segs.push_back( seg.release() );
    }

    myCavityPath.erase( tri );
    tri->InvalidateNeighb();
    myTriangles.erase( t.Position() );
    delete tri;
    return true;
}

HFroSeg* HGrid::NewFace( int side, const HTriRef& t )
{
    if( side < 0 || side > 2 )
        return nullptr;
    HFroSeg* seg = new( std::nothrow ) HFroSeg();
    if( seg == nullptr )
        throw new ExceptMem( "allocation error: 'psg = MGNEW HFroSeg()'", __FILE__, __LINE__ );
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
    std::fprintf( f, "E=%2d, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n ",
                  static_cast<int>( myTriangles.size() ) );
    std::map<const HGrdPnt*, int> numbers;
    for( const HGrdPnt* p : myPoints )
    {
        const int number = static_cast<int>( numbers.size() ) + 1;
        numbers.emplace( p, number );
        std::fprintf( f, "%20.10lg %20.10lg\n", p->x, p->y );
    }
    for( const HGrdTri* t : myTriangles )
    {
        const int n0 = numbers[ *t->nodes[ 0 ] ];
        const int n1 = numbers[ *t->nodes[ 1 ] ];
        const int n2 = numbers[ *t->nodes[ 2 ] ];
        std::fprintf( f, "%9d %9d %9d %9d\n", n0, n1, n2, n2 );
    }
}
