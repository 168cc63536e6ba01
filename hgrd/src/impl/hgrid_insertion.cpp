// Delaunay insertion of one point: the walk to the triangle that holds it, the cavity of the
// triangles whose circumcircle holds it, and the fan that fills the cavity.

#include "hgrd/src/impl/hgrid.h"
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
void ChainCavityBySearch( const HCavity& cavity, unsigned char* order )
{
    const size_t count = cavity.size();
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
}

// The same chain as ChainCavityBySearch. When no point ends two segments, the segment that
// ends where the head starts is the only candidate, so each point notes the segment ending
// there and the chain follows those notes; otherwise the search decides. `insertion` numbers
// the insertion, for the points' notes.
void ChainCavity( const HCavity& cavity, unsigned char* order, unsigned insertion )
{
    const size_t count = cavity.size();
    if( count == 0 )
        return;
    // Segments already chained, one bit each; longer rims take the search.
    bool simple = count <= 64;
    for( size_t i = 0; i < count; ++i )
    {
        HGrdPnt* end = *cavity[ i ].b;
        simple = simple && end->rimInsertion != insertion;
        end->rimInsertion = insertion;
        end->rimSegment = static_cast<unsigned char>( i );
    }
    if( !simple )
    {
        ChainCavityBySearch( cavity, order );
    }
    else
    {
        // The segment ending where each one starts; count stands for none.
        unsigned char before[ 64 ];
        for( size_t i = 0; i < count; ++i )
        {
            const HGrdPnt* start = *cavity[ i ].a;
            before[ i ] = start->rimInsertion == insertion ? start->rimSegment : static_cast<unsigned char>( count );
        }
        unsigned char head = static_cast<unsigned char>( count - 1 );
        unsigned long long chained = 1ull << head;
        order[ head ] = head;
        for( size_t at = count - 1; at > 0; --at )
        {
            head = before[ head ];
            if( head == count || ( chained >> head ) & 1u )
                throw new ExceptInter( "Cavity rim not closed !!!", __FILE__, __LINE__ );
            chained |= 1ull << head;
            order[ at - 1 ] = head;
        }
    }
    if( cavity[ order[ count - 1 ] ].b != cavity[ order[ 0 ] ].a )
        throw new ExceptInter( "Cavity rim not closed !!!", __FILE__, __LINE__ );
}

} // namespace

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
    ChainCavity( cavity, order, ++myInsertions );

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
}

HGrdTri* HGrid::Locate( const V2& p ) const
{
    // A walk over a Delaunay mesh never comes back to a triangle; the bound only stops a
    // corrupt mesh from trapping the walk.
    const size_t maxSteps = 4 * myTriangles.size() + 16;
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
