/*
 * Bridges the fixed-size outline and triangle structs to HPolygon: the outline's points go in as
 * one ring of doubles, HPolygon triangulates them, and the first 64 triangles come back as index
 * triples. The mesh dump switch passes straight to SetMeshDumpsEnabled.
 */
#include "hgrd/src/hgrd.h"

#include "hgrd/src/impl/hpolygon.h"
#include "hgrd/src/impl/meshdump.h"

HGRD_VectorContainer::HGRD_VectorContainer() : count( 0 )
{
    for( HGRD_Vector2& p : points )
        p = HGRD_Vector2{ 0.0f, 0.0f };
}

HGRD_TriangleData HGRD_Triangulate( const HGRD_VectorContainer& input )
{
    HGRD_TriangleData result;
    result.count = 0;
    // A count beyond the fixed slots would read past the container.
    if( input.count < 0 || input.count > HGRD_VectorContainer::max_points )
        return result;

    HPolygon polygon;
    polygon.Lengths().push_back( input.count );
    polygon.Points().reserve( static_cast<size_t>( input.count ) );
    for( int i = 0; i < input.count; ++i )
        polygon.Points().emplace_back( static_cast<double>( input.points[ i ].x ),
                                       static_cast<double>( input.points[ i ].y ) );
    polygon.Triangulate();

    const std::vector<HTri>& tris = polygon.Result();
    // The count stays the full triangle count even above 64, while the loop writes only the first
    // 64 slots.
    result.count = static_cast<int>( tris.size() );
    for( int t = 0; t < result.count && t < HGRD_TriangleData::max_triangles; ++t )
    {
        for( int k = 0; k < 3; ++k )
        {
            const int index = tris[ t ][ k ];
            // The last input point repeats the first, so its index becomes 0; for a closed square
            // (count 5), index 4 becomes 0.
            result.triangles[ t ][ k ] = ( index == input.count - 1 ) ? 0 : index;
        }
    }
    return result;
}

void HGRD_SetMeshDumps( bool enabled )
{
    SetMeshDumpsEnabled( enabled );
}
