#ifndef QUILLO_TESTS_SUPPORT_HGRD_MESH_H
#define QUILLO_TESTS_SUPPORT_HGRD_MESH_H

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "hgrd/src/impl/hgrid.h"

// Small hand-made meshes for the triangulator's tests.
namespace testsupport {

/// Builds points and triangles straight into a mesh, which owns them.
class CMeshBuilder
{
public:
    /// A new mesh point; its index counts up from 0.
    HPntRef Point( double x, double y )
    {
        return grid.InsertPoint( new HGrdPnt( Vect<double, 2>( x, y ), myNextIndex++ ) );
    }

    /// A new triangle over three points, with its circumcentre and no neighbours.
    HTriRef Tri( const HPntRef& a, const HPntRef& b, const HPntRef& c )
    {
        HGrdTri* t = new HGrdTri;
        t->nodes[ 0 ] = a;
        t->nodes[ 1 ] = b;
        t->nodes[ 2 ] = c;
        t->SetCircCenter();
        return grid.InsertCell( t );
    }

    HGrid grid;

private:
    int myNextIndex = 0;
};

/// What `write` prints into a FILE, as text.
inline std::string CaptureFile( const std::function<void( FILE* )>& write )
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream( &buffer, &size );
    write( f );
    std::fclose( f );
    std::string text( buffer, size );
    std::free( buffer );
    return text;
}

} // namespace testsupport

#endif
