#include <algorithm>
#include <map>
#include <stack>
#include <vector>

#include "hgrd/src/impl/hgrid.h"
#include "hgrd/src/impl/meshdump.h"
#include "hgrd/src/impl/mgexcept.h"

namespace {

using V2 = Vect<double, 2>;
using PointToTris = std::multimap<const HGrdPnt*, HTriRef>;

int Next( int i )
{
    return ( i + 1 ) % 3;
}

void AddEntries( PointToTris& around, const HTriRef& t )
{
    for( const HPntRef& node : ( *t )->nodes )
        around.emplace( *node, t );
}

void RemoveEntries( PointToTris& around, const HTriRef& t )
{
    for( const HPntRef& node : ( *t )->nodes )
    {
        auto range = around.equal_range( *node );
        for( auto i = range.first; i != range.second; )
            i = ( i->second == t ) ? around.erase( i ) : std::next( i );
    }
}

bool HasNode( const HGrdTri& t, const HPntRef& p )
{
    return t.nodes[ 0 ] == p || t.nodes[ 1 ] == p || t.nodes[ 2 ] == p;
}

// True when some triangle has both ends of s as nodes.
bool IsMeshSide( const PointToTris& around, const HFroSeg& s )
{
    auto range = around.equal_range( *s.a );
    for( auto i = range.first; i != range.second; ++i )
        if( HasNode( **i->second, s.b ) )
            return true;
    return false;
}

// Flips the side shared by t1 = (A, B, Z) and t2 = (B, A, W) into t1 = (W, Z, A) and
// t2 = (Z, W, B); r1 and r2 are the links that stand for t1 and t2 in the mesh. Returns false,
// changing nothing, when the two share no side.
bool Flip( HGrdTri& t1, HGrdTri& t2, const HTriRef& r1, const HTriRef& r2, bool relink )
{
    for( int i = 0; i < 3; ++i )
    {
        for( int j = 0; j < 3; ++j )
        {
            if( t1.nodes[ i ] != t2.nodes[ Next( j ) ] || t1.nodes[ Next( i ) ] != t2.nodes[ j ] )
                continue;
            const HPntRef a = t1.nodes[ i ];
            const HPntRef b = t1.nodes[ Next( i ) ];
            const HPntRef z = t1.nodes[ Next( Next( i ) ) ];
            const HPntRef w = t2.nodes[ Next( Next( j ) ) ];
            const HTriRef acrossZA = t1.neighbours[ Next( Next( i ) ) ];
            const HTriRef acrossBZ = t1.neighbours[ Next( i ) ];
            const HTriRef acrossAW = t2.neighbours[ Next( j ) ];
            const HTriRef acrossWB = t2.neighbours[ Next( Next( j ) ) ];

            t1.nodes[ 0 ] = w;
            t1.nodes[ 1 ] = z;
            t1.nodes[ 2 ] = a;
            t1.neighbours[ 0 ] = r2;
            t1.neighbours[ 1 ] = acrossZA;
            t1.neighbours[ 2 ] = acrossAW;
            t2.nodes[ 0 ] = z;
            t2.nodes[ 1 ] = w;
            t2.nodes[ 2 ] = b;
            t2.neighbours[ 0 ] = r1;
            t2.neighbours[ 1 ] = acrossWB;
            t2.neighbours[ 2 ] = acrossBZ;
            if( relink )
            {
                if( acrossAW.IsValid() )
                    for( HTriRef& n : ( *acrossAW )->neighbours )
                        if( n == r2 )
                            n = r1;
                if( acrossBZ.IsValid() )
                    for( HTriRef& n : ( *acrossBZ )->neighbours )
                        if( n == r1 )
                            n = r2;
            }
            return true;
        }
    }
    return false;
}

void DumpRecoveryFailure( const HGrid& grid, const std::vector<HTriRef>& candidates )
{
    {
        CMeshDumpFile file( "lstcell.plt" );
        if( file.Get() )
            for( const HTriRef& t : candidates )
                ( *t )->DumpTEC( file.Get() );
    }
    CMeshDumpFile file( "recovery.plt" );
    if( file.Get() )
        grid.ExportTECTmp( file.Get() );
}

} // namespace

void HGrid::SwapTriangles( const HTriRef& t1, const HTriRef& t2, bool relink )
{
    Flip( **t1, **t2, t1, t2, relink );
}

bool HGrid::CheckSwapTriangles( const HTriRef& t1, const HTriRef& t2 ) const
{
    HGrdTri copy1 = **t1;
    HGrdTri copy2 = **t2;
    if( !Flip( copy1, copy2, t1, t2, false ) )
        return false;
    return copy1.Check() && copy2.Check() && !( copy1.Area() < 0.0 ) && !( copy2.Area() < 0.0 );
}

void HGrid::CheckBoundIntegr()
{
    PointToTris around;
    for( auto i = myTriangles.begin(); i != myTriangles.end(); ++i )
        AddEntries( around, HTriRef( i ) );

    // A walk-and-flip pass visits each triangle a bounded number of times on a sound mesh;
    // the budget only stops one that cycles between flips on a corrupt mesh.
    const long n = static_cast<long>( myPoints.size() );
    long budget = 64 * n * n + 1024;

    for( const HFront& front : myFronts )
    {
        for( const HFroSeg* seg : front.segs )
        {
            const HFroSeg& s = *seg;
            if( IsMeshSide( around, s ) )
                continue;
            std::vector<HTriRef> candidates;
            auto range = around.equal_range( *s.a );
            for( auto i = range.first; i != range.second; ++i )
                candidates.push_back( i->second );

            HTriRef f, g;
            for( auto c = candidates.rbegin(); c != candidates.rend(); ++c )
            {
                g = ( **c )->NextCell( s, HTriRef() );
                if( g.IsValid() )
                {
                    f = *c;
                    break;
                }
            }
            if( !f.IsValid() )
            {
                DumpRecoveryFailure( *this, candidates );
                throw new ExceptInter( "Recovery problem !!!", __FILE__, __LINE__ );
            }

            std::stack<HTriRef> passed;
            HTriRef flipped1, flipped2;
            for( ;; )
            {
                if( --budget < 0 )
                {
                    stuff_blowed_up = true;
                    return;
                }
                const bool samePair = ( f == flipped1 && g == flipped2 );
                if( !samePair && CheckSwapTriangles( f, g ) )
                {
                    RemoveEntries( around, f );
                    RemoveEntries( around, g );
                    if( !CheckSwapTriangles( f, g ) )
                        throw new ExceptInter( "Recovery: Swap not possible !!!", __FILE__, __LINE__ );
                    SwapTriangles( f, g, true );
                    AddEntries( around, f );
                    AddEntries( around, g );
                    flipped1 = f;
                    flipped2 = g;

                    if( !passed.empty() )
                    {
                        f = passed.top();
                        passed.pop();
                        g = ( *f )->NextCell( s, passed.empty() ? HTriRef() : passed.top() );
                        if( !g.IsValid() )
                            break;
                    }
                    else
                    {
                        // Both flipped triangles have a as a node; the later one that still
                        // sees the segment leave it goes on.
                        HTriRef nextF, nextG;
                        for( const HTriRef& t : { flipped1, flipped2 } )
                        {
                            const HTriRef after = ( *t )->NextCell( s, HTriRef() );
                            if( after.IsValid() )
                            {
                                nextF = t;
                                nextG = after;
                            }
                        }
                        if( !nextF.IsValid() )
                            break;
                        f = nextF;
                        g = nextG;
                    }
                }
                else
                {
                    passed.push( f );
                    const HTriRef h = ( *g )->NextCell( s, f );
                    if( !h.IsValid() )
                    {
                        stuff_blowed_up = true;
                        return;
                    }
                    f = g;
                    g = h;
                }
            }
        }
    }

    // Flipping for one segment can undo another only when the two cross; such an outline
    // has no triangulation, so recovery gives up rather than hand out a wrong shape.
    for( const HFront& front : myFronts )
    {
        for( const HFroSeg* s : front.segs )
        {
            if( !IsMeshSide( around, *s ) )
            {
                stuff_blowed_up = true;
                return;
            }
        }
    }
}

void HGrid::FlagOuterTris()
{
    struct Centroid
    {
        HGrdTri* tri;
        V2 c;
    };
    std::multimap<double, Centroid> byY;
    for( HGrdTri* t : myTriangles )
    {
        t->crossings = 0;
        const V2 c = t->Center();
        byY.emplace( c.y, Centroid{ t, c } );
    }

    // Even-odd rule: count the outline segments crossed by a ray from the centroid to +x.
    for( const HFront& front : myFronts )
    {
        for( const HFroSeg* s : front.segs )
        {
            const HGrdPnt& a = **s->a;
            const HGrdPnt& b = **s->b;
            auto last = byY.upper_bound( std::max( a.y, b.y ) );
            for( auto i = byY.lower_bound( std::min( a.y, b.y ) ); i != last; ++i )
            {
                const V2& c = i->second.c;
                if( ( a.y > c.y ) == ( b.y > c.y ) )
                    continue;
                const double x = a.x + ( c.y - a.y ) * ( b.x - a.x ) / ( b.y - a.y );
                if( x > c.x )
                    ++i->second.tri->crossings;
            }
        }
    }

    for( HGrdTri* t : myTriangles )
        t->outer = ( t->crossings % 2 == 0 );
}

void HGrid::RemoveOuterTris()
{
    for( auto i = myTriangles.begin(); i != myTriangles.end(); )
    {
        HGrdTri* t = *i;
        if( !t->outer )
        {
            ++i;
            continue;
        }
        t->InvalidateNeighb();
        i = myTriangles.erase( i );
        delete t;
    }

    // A triangle left on a corner means an outline segment was lost (crossing outlines):
    // its nodes would have no input index.
    for( const HGrdTri* t : myTriangles )
        for( const HPntRef& corner : myCorners )
            if( corner.IsValid() && HasNode( *t, corner ) )
                throw new ExceptInter( "Corner left inside !!!", __FILE__, __LINE__ );

    for( HPntRef& corner : myCorners )
    {
        if( !corner.IsValid() )
            continue;
        delete *corner;
        myPoints.erase( corner.Position() );
        corner = HPntRef();
    }
}
