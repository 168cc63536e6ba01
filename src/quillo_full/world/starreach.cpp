#include "quillo_full/world/starreach.h"

#include <algorithm>
#include <cmath>

#include "quillo_full/world/collectable.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;

// Up to this many balls each star looks at every ball: a grid costs more than that.
const size_t max_balls_walked = 16;
// Metres: about a ball's or a star's width, so that each covers a few cells.
const double cell_m = 2.0;
// A box covering more cells than this is not kept in the grid.
const double max_box_cells = 16.0;
// Cells farther than this from the origin (far beyond any world) are not kept in the grid.
const double max_cell = 16777216.0;

// The cells a box covers, corners included.
struct CCellBox
{
    int64_t x0, y0, x1, y1;
};

// The cells covered by the box around centre grown by radius and by a margin well above what
// the floats' rounding lets the reach test pass by: a ball and a star that the test says touch
// share a cell. False for a box covering too many cells or lying too far (or not finite).
bool CellBoxOf( const Vec& centre, float radius, CCellBox& box )
{
    const double grown = static_cast<double>( radius ) * ( 1.0 + 1e-5 ) + 1e-6;
    const double x0 = std::floor( ( static_cast<double>( centre.x ) - grown ) / cell_m );
    const double x1 = std::floor( ( static_cast<double>( centre.x ) + grown ) / cell_m );
    const double y0 = std::floor( ( static_cast<double>( centre.y ) - grown ) / cell_m );
    const double y1 = std::floor( ( static_cast<double>( centre.y ) + grown ) / cell_m );
    if( !( x0 >= -max_cell && y0 >= -max_cell && x1 <= max_cell && y1 <= max_cell ) ||
        ( x1 - x0 + 1.0 ) * ( y1 - y0 + 1.0 ) > max_box_cells )
        return false;
    box = CCellBox{ static_cast<int64_t>( x0 ), static_cast<int64_t>( y0 ), static_cast<int64_t>( x1 ),
                    static_cast<int64_t>( y1 ) };
    return true;
}

uint64_t CellKey( int64_t x, int64_t y )
{
    return ( static_cast<uint64_t>( static_cast<uint32_t>( x ) ) << 32 ) | static_cast<uint32_t>( y );
}

// The one reach test: the sum of the radii, squared, strictly above the distance squared.
bool Reaches( const Vec& ball, float ballRadius, const Collectable& star )
{
    const float reach = ballRadius + star.radius;
    const Vec d = star.position - ball;
    return reach * reach > d.LengthSquared();
}

} // namespace

void CStarReach::Clear()
{
    myBalls.clear();
}

void CStarReach::AddBall( const Vec& centre, float radius )
{
    myBalls.push_back( CBall{ centre, radius } );
}

void CStarReach::FillGrid()
{
    myCells.clear();
    myWideBalls.clear();
    for( uint32_t ball = 0; ball < myBalls.size(); ++ball )
    {
        CCellBox box;
        if( !CellBoxOf( myBalls[ ball ].centre, myBalls[ ball ].radius, box ) )
        {
            myWideBalls.push_back( ball );
            continue;
        }
        for( int64_t x = box.x0; x <= box.x1; ++x )
            for( int64_t y = box.y0; y <= box.y1; ++y )
                myCells.emplace_back( CellKey( x, y ), ball );
    }
    std::sort( myCells.begin(), myCells.end() );
}

size_t CStarReach::FirstReaching( const Collectable& star, bool grid ) const
{
    size_t first = myBalls.size();
    const auto consider = [this, &star, &first]( size_t ball ) {
        if( ball < first && Reaches( myBalls[ ball ].centre, myBalls[ ball ].radius, star ) )
            first = ball;
    };
    CCellBox box;
    if( !grid || !CellBoxOf( star.position, star.radius, box ) )
    {
        for( size_t ball = 0; ball < myBalls.size(); ++ball )
            consider( ball );
        return first;
    }
    for( int64_t x = box.x0; x <= box.x1; ++x )
        for( int64_t y = box.y0; y <= box.y1; ++y )
        {
            const uint64_t key = CellKey( x, y );
            auto cell = std::lower_bound( myCells.begin(), myCells.end(), std::make_pair( key, uint32_t( 0 ) ) );
            for( ; cell != myCells.end() && cell->first == key; ++cell )
                consider( cell->second );
        }
    for( const uint32_t ball : myWideBalls )
        consider( ball );
    return first;
}

void CStarReach::FindReached( const std::vector<Collectable>& stars, std::vector<size_t>& reached )
{
    reached.clear();
    if( myBalls.empty() )
        return;
    const bool grid = myBalls.size() > max_balls_walked;
    if( grid )
        FillGrid();
    myReached.clear();
    for( size_t i = 0; i < stars.size(); ++i )
    {
        if( stars[ i ].collected )
            continue;
        const size_t ball = FirstReaching( stars[ i ], grid );
        if( ball < myBalls.size() )
            myReached.emplace_back( ball, i );
    }
    std::sort( myReached.begin(), myReached.end() );
    for( const std::pair<size_t, size_t>& star : myReached )
        reached.push_back( star.second );
}

} // namespace quillo
