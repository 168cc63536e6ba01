/*
 * Meshes the polygon's outlines and copies each triangle's three node indices into the result.
 */
#include "hgrd/src/impl/hpolygon.h"

#include "hgrd/src/impl/hgrid.h"

void HPolygon::Triangulate()
{
    myResult.clear();
    HGrid grid;
    grid.Init( myPoints, myLengths );
    // Failure returns with the result already cleared, so it stays empty.
    if( !grid.Generate() )
        return;
    myResult.reserve( grid.Triangles().size() );
    for( const HGrdTri* t : grid.Triangles() )
        myResult.emplace_back( t->Node( 0 ).index, t->Node( 1 ).index, t->Node( 2 ).index );
}
