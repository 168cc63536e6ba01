#include "hgrd/src/impl/hgrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "hgrd/src/impl/meshdump.h"
#include "hgrd/src/impl/mgexcept.h"

namespace {

using V2 = Vect<double, 2>;

// Length( d ) > ZERO and Length( d ) < ZERO, as computed, without the square root when the
// squared length lies far from ZERO^2.
bool LongerThanZero( const V2& d )
{
    const double q = Dot( d, d );
    if( q > 4.0 * ZERO * ZERO )
        return true;
    if( q < 0.25 * ZERO * ZERO )
        return false;
    return Length( d ) > ZERO;
}

bool ShorterThanZero( const V2& d )
{
    const double q = Dot( d, d );
    if( q > 4.0 * ZERO * ZERO )
        return false;
    if( q < 0.25 * ZERO * ZERO )
        return true;
    return Length( d ) < ZERO;
}

// The input points met so far, sorted by the tolerant ordering of Vect, each with its mesh
// point. The search is std::lower_bound's, step for step. The sorted run sits in the middle
// of room for twice as many, so a new entry moves the shorter side aside: outlines often come
// in an order that puts every new point at one end.
class CKnownPoints
{
public:
    /// The mesh point of a point equal to p, or null; `slot` is where p belongs.
    HGrdPnt* Find( const V2& p, int& slot ) const
    {
        int first = myBegin;
        int count = myEnd - myBegin;
        while( count > 0 )
        {
            const int half = count >> 1;
            if( myEntries[ first + half ].Key() < p )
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
        return ( first != myEnd && !( p < myEntries[ first ].Key() ) ) ? myEntries[ first ].point : nullptr;
    }
    /// Notes point p, not met before, at the slot Find gave, with its mesh point.
    void Add( int slot, const V2& p, HGrdPnt* point )
    {
        if( slot - myBegin < myEnd - slot )
        {
            --myBegin;
            --slot;
            for( int i = myBegin; i < slot; ++i )
                myEntries[ i ] = myEntries[ i + 1 ];
        }
        else
        {
            for( int i = myEnd; i > slot; --i )
                myEntries[ i ] = myEntries[ i - 1 ];
            ++myEnd;
        }
        myEntries[ slot ] = Entry{ p.x, p.y, point };
    }

private:
    // Plain data, so that the room costs nothing to make.
    struct Entry
    {
        V2 Key() const { return V2( x, y ); }

        double x;
        double y;
        HGrdPnt* point;
    };

    Entry myEntries[ 2 * MAX_INPUT_POINTS + 1 ];
    int myBegin = MAX_INPUT_POINTS;
    int myEnd = MAX_INPUT_POINTS;
};

} // namespace

bool HGrid::stuff_blowed_up = false;

HGrid::~HGrid()
{
    // Only objects handed in from outside are on the heap; the stores go with the mesh.
    for( auto t = myTriangles.begin(); t != myTriangles.end(); )
    {
        HGrdTri* tri = *t;
        ++t;
        if( !myTriangleStore.Owns( tri ) )
            delete tri;
    }
    for( auto p = myPoints.begin(); p != myPoints.end(); )
    {
        HGrdPnt* point = *p;
        ++p;
        if( !myPointStore.Owns( point ) )
            delete point;
    }
}

bool HGrid::ThingsFuckedUp()
{
    return stuff_blowed_up;
}

HPntRef HGrid::InsertPoint( HGrdPnt* p )
{
    if( !myPoints.PushBack( p ) )
        throw new ExceptMem( "allocation error: point list full", __FILE__, __LINE__ );
    return HPntRef( p );
}

HTriRef HGrid::InsertCell( HGrdTri* t )
{
    if( !myTriangles.PushBack( t ) )
        throw new ExceptMem( "allocation error: triangle list full", __FILE__, __LINE__ );
    return HTriRef( t );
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
        if( !ShorterThanZero( points[ s + n - 1 ] - points[ s ] ) )
            continue; // not closed

        const size_t firstSeg = myOutlineSegs.size();
        const HPntRef first = lookup( s );
        HPntRef previous = first;
        for( size_t j = 1; j < n; ++j )
        {
            const V2& p = points[ s + j ];
            if( !LongerThanZero( p - **previous ) )
                continue;
            if( j == n - 1 && !LongerThanZero( p - points[ s ] ) )
                continue;
            const HPntRef next = lookup( s + j );
            addSegment( previous, next );
            previous = next;
        }
        if( LongerThanZero( **previous - points[ s ] ) )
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
    // The later steps walk the whole list many times over.
    myTriangles.Compact();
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
