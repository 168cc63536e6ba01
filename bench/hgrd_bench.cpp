// The triangulator against CGAL's constrained Delaunay triangulation on the same outlines.
// CGAL does the same job: the outline's points and segments go in, the triangles inside the
// outline (even-odd, as the triangulator decides) come out as input indices.
#include <benchmark/benchmark.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "hgrd/src/hgrd.h"
#include "support/hgrd_outlines.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
// A face's info: its nesting depth, -1 until the walk reaches it.
using FaceBase =
    CGAL::Triangulation_face_base_with_info_2<int, Kernel, CGAL::Constrained_triangulation_face_base_2<Kernel>>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<
    Kernel, CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>, CGAL::Exact_predicates_tag>;

// Triangulates the open outline with CGAL; returns the number of triangles inside it and
// writes their indices into out (up to its 64 slots).
int CgalTriangulate( const std::vector<std::pair<Kernel::Point_2, int>>& points, HGRD_TriangleData& out )
{
    // As the polyline form of insert_constraint does (CGAL's polygon example): each point goes
    // in next to the last one, and each segment as soon as both its ends are in.
    Cdt cdt;
    Cdt::Vertex_handle first, last;
    for( const auto& point : points )
    {
        const Cdt::Vertex_handle v = cdt.insert( point.first, last == nullptr ? Cdt::Face_handle() : last->face() );
        v->info() = point.second;
        if( last == nullptr )
            first = v;
        else
            cdt.insert_constraint( last, v );
        last = v;
    }
    cdt.insert_constraint( last, first );

    // Depth by a walk from the outside: crossing a constrained edge goes one level deeper.
    for( Cdt::All_faces_iterator f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f )
        f->info() = -1;
    std::vector<Cdt::Face_handle> pending{ cdt.infinite_face() };
    cdt.infinite_face()->info() = 0;
    std::vector<Cdt::Face_handle> deeper;
    for( int depth = 0; !pending.empty(); ++depth )
    {
        while( !pending.empty() )
        {
            const Cdt::Face_handle f = pending.back();
            pending.pop_back();
            for( int i = 0; i < 3; ++i )
            {
                const Cdt::Face_handle n = f->neighbor( i );
                if( n->info() != -1 )
                    continue;
                if( cdt.is_constrained( Cdt::Edge( f, i ) ) )
                    deeper.push_back( n );
                else
                {
                    n->info() = depth;
                    pending.push_back( n );
                }
            }
        }
        for( const Cdt::Face_handle& f : deeper )
            if( f->info() == -1 )
            {
                f->info() = depth + 1;
                pending.push_back( f );
            }
        deeper.clear();
    }

    int count = 0;
    for( Cdt::Finite_faces_iterator f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f )
    {
        if( f->info() % 2 == 0 )
            continue;
        if( count < HGRD_TriangleData::max_triangles )
            for( int k = 0; k < 3; ++k )
                out.triangles[ count ][ k ] = f->vertex( k )->info();
        ++count;
    }
    return count;
}

void Report( benchmark::State& state, int points, int triangles )
{
    state.counters[ "points" ] = points;
    state.counters[ "triangles" ] = triangles;
    if( triangles == 0 )
        state.SkipWithError( "the outline did not triangulate" );
}

// One outline per run; the reported time is per triangulated outline.
void Hgrd( benchmark::State& state, const testsupport::Outline& outline )
{
    const HGRD_VectorContainer input = testsupport::Closed( outline );
    int triangles = 0;
    for( auto _ : state )
    {
        const HGRD_TriangleData out = HGRD_Triangulate( input );
        triangles = out.count;
        benchmark::DoNotOptimize( triangles );
    }
    Report( state, input.count, triangles );
}

void Cgal( benchmark::State& state, const testsupport::Outline& outline )
{
    std::vector<std::pair<Kernel::Point_2, int>> points;
    for( const HGRD_Vector2& p : outline )
        points.emplace_back( Kernel::Point_2( p.x, p.y ), static_cast<int>( points.size() ) );
    int triangles = 0;
    HGRD_TriangleData out;
    for( auto _ : state )
    {
        triangles = CgalTriangulate( points, out );
        benchmark::DoNotOptimize( triangles );
    }
    Report( state, static_cast<int>( points.size() ) + 1, triangles );
}

} // namespace

// 63 points and the closing point fill all 64 slots.
BENCHMARK_CAPTURE( Hgrd, circle64, testsupport::CircleOutline( 63, 5.0f ) );
BENCHMARK_CAPTURE( Cgal, circle64, testsupport::CircleOutline( 63, 5.0f ) );
BENCHMARK_CAPTURE( Hgrd, comb20, testsupport::CombOutline( 20 ) );
BENCHMARK_CAPTURE( Cgal, comb20, testsupport::CombOutline( 20 ) );
BENCHMARK_CAPTURE( Hgrd, spiral60, testsupport::SpiralOutline( 30 ) );
BENCHMARK_CAPTURE( Cgal, spiral60, testsupport::SpiralOutline( 30 ) );
BENCHMARK_CAPTURE( Hgrd, randomStar64, testsupport::RandomStarOutline( 63, 7u ) );
BENCHMARK_CAPTURE( Cgal, randomStar64, testsupport::RandomStarOutline( 63, 7u ) );

int main( int argc, char** argv )
{
    return benchsupport::RunComparing( argc, argv, "Hgrd", "Cgal" );
}
