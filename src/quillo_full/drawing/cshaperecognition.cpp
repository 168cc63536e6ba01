#include "quillo_full/drawing/cshaperecognition.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ceng/utils/math/geometry.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/drawing/cshaperecognitionimpl.h"

namespace quillo {

namespace {

typedef CShapeRecognition::CShapeRecognitionImpl Impl;
typedef Impl::Vec Vec;

// The values of pi the turning angles were tuned with.
const float turn_pi = 3.1415925f;
const float turn_two_pi = 6.283185f;

// The sum of x[i] * y[i + 1] - x[i + 1] * y[i] over the closed outline: twice its signed
// area, positive for a clockwise outline on a y-down screen.
float SignedAreaSum( const std::vector<Vec>& points )
{
    float sum = 0;
    for( size_t i = 0; i < points.size(); ++i )
    {
        const Vec& a = points[ i ];
        const Vec& b = points[ ( i + 1 ) % points.size() ];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// The direction change in radians from edge a -> b to edge b -> c, in (-pi, pi].
float Turn( const Vec& a, const Vec& b, const Vec& c )
{
    float turn = ( a - b ).Angle() - ( b - c ).Angle();
    if( turn > turn_pi )
        turn -= turn_two_pi;
    if( turn < -turn_pi )
        turn += turn_two_pi;
    return turn;
}

// A box looks like a box when its stroke turned 4 corners; a few extra corners (a wobbly
// hand) still count, less and less.
float BoxScore( int corners )
{
    switch( corners )
    {
    case 4: return 1.0f;
    case 5: return 0.85f;
    case 6: return 0.5f;
    case 7: return 0.2f;
    default: return 0;
    }
}

// A round stroke of even width and height turns smoothly: no large turn (ignoring the last
// tenth of the stroke, where the hand closes the loop) and few medium ones.
float CircleScore( const std::vector<Impl::AnalyzePathHelper>& turns, const Vec& rectMin, const Vec& rectMax, float diagonal )
{
    const float width = rectMax.x - rectMin.x;
    const float height = rectMax.y - rectMin.y;
    const float aspect = height > 0 ? width / height : 0.0f;
    if( !( diagonal > 0 ) || !( aspect > 0.6f && aspect < 1.4f ) )
        return 0;

    const int count = static_cast<int>( turns.size() );
    const int limit = static_cast<int>( ( count - 1 ) * 0.9 );
    float threshold = 0.8f;
    // Small circles drawn with few points turn more at each point.
    if( count < 30 && diagonal < 100 )
        threshold = 0.8f + 20.0f / diagonal;

    int big = 0;
    int medium = 0;
    for( const Impl::AnalyzePathHelper& t : turns )
    {
        const float a = std::fabs( t.turn );
        if( a > threshold && t.index < limit )
            ++big;
        else if( a > 0.45f && a < threshold )
            ++medium;
    }
    if( big >= 1 )
        return 0;
    if( medium < 2 )
        return 1.0f;
    return 1.0f / medium + 0.25f;
}

// A scribble turns sharply often and crosses itself many times.
float ScribbleScore( const std::vector<Vec>& q, int turnCount, int sharp )
{
    if( sharp <= static_cast<int>( turnCount * 0.1 ) )
        return 0;
    const int n = static_cast<int>( q.size() );
    const int allowed = std::max( static_cast<int>( n * 0.1 ), 5 );
    int crossings = 0;
    Vec ignored;
    for( int b = 1; b < n; ++b )
    {
        for( int k = b + 2; k < n - 1; ++k )
        {
            if( ceng::math::LineIntersection( q[ b - 1 ], q[ b ], q[ k ], q[ k + 1 ], ignored ) && ++crossings > allowed )
                return 2.1f;
        }
    }
    return 0;
}

// The sides of one line the stroke's points lie on, so that CleanPath hands a segment to
// ceng::math::LineIntersection only where it may reach across the end segment's line. A
// point counts as surely on one side when its side product is beyond a slack that covers
// the rounding of this product and of both of that function's own products (each within a
// few units in the last place of the stroke's reach times the end segment's length, many
// times over); a segment with both ends surely on one side can never be reported crossed.
class CStrokeSides
{
public:
    explicit CStrokeSides( const std::vector<Vec>& points )
    {
        Vec low = points.front();
        Vec high = points.front();
        for( const Vec& p : points )
        {
            myX.push_back( p.x );
            myY.push_back( p.y );
            low = Vec( std::min( low.x, p.x ), std::min( low.y, p.y ) );
            high = Vec( std::max( high.x, p.x ), std::max( high.y, p.y ) );
        }
        myReach = ( high.x - low.x ) + ( high.y - low.y );
        mySides.resize( points.size() );
        myMayCross.resize( points.size() );
    }

    // Element k (1 ... segments) is 1 when the segment P[k-1] -> P[k] may cross the line
    // through a1 and a2, 0 when it surely does not. Both loops vectorise.
    const unsigned char* MayCross( const Vec& a1, const Vec& a2, int segments )
    {
        const Vec d1 = a2 - a1;
        const float slack = 1e-5f * ( std::fabs( d1.x ) + std::fabs( d1.y ) ) * myReach + 1e-30f;
        signed char* sides = mySides.data();
        for( int i = 0; i <= segments; ++i )
        {
            const float side = d1.x * ( a1.y - myY[ i ] ) - d1.y * ( a1.x - myX[ i ] );
            sides[ i ] = static_cast<signed char>( ( side > slack ) - ( side < -slack ) );
        }
        unsigned char* may = myMayCross.data();
        for( int k = 1; k <= segments; ++k )
            may[ k ] = static_cast<unsigned char>( sides[ k - 1 ] * sides[ k ] <= 0 );
        return may;
    }

private:
    std::vector<float> myX;
    std::vector<float> myY;
    std::vector<signed char> mySides;
    std::vector<unsigned char> myMayCross;
    float myReach = 0;  // width plus height of the stroke's rectangle, in pixels
};

// The first k in from ... last with may[k] set, or last + 1.
int NextMaybe( const unsigned char* may, int from, int last )
{
    if( from > last )
        return last + 1;
    const void* found = std::memchr( may + from, 1, static_cast<size_t>( last - from + 1 ) );
    return found != nullptr ? static_cast<int>( static_cast<const unsigned char*>( found ) - may ) : last + 1;
}

} // namespace

CShape CShapeRecognition::Recognition( const CMousePath& path ) const
{
    Impl impl( path );
    const CShape result = impl.Recognition();
    if( result.GetType() == CShape::type_box && result.GetAngle() == 0 &&
        !Impl::StrokeFollowsBox( result, path.GetPathPoints() ) )
        return impl.PolygonRecognition();
    return result;
}

Impl::CShapeRecognitionImpl( const CMousePath& path ) :
    myPathPoints( path.GetPathPoints() ),
    mySimplifiedPathPoints( path.GetSimplifiedPathPoints() ),
    myPLeft( path.GetPLeft() ),
    myPRight( path.GetPRight() ),
    myPTop( path.GetPTop() ),
    myPBottom( path.GetPBottom() ),
    myRectMin( path.GetRectMin() ),
    myRectMax( path.GetRectMax() )
{
}

CShape Impl::Recognition()
{
    if( myPathPoints.size() < 3 )
        return RecogniseALine();

    // Clockwise strokes and their mirror images are analysed alike.
    if( !IsClockwise() )
    {
        std::reverse( myPathPoints.begin(), myPathPoints.end() );
        std::reverse( mySimplifiedPathPoints.begin(), mySimplifiedPathPoints.end() );
    }
    const float area = ComputeArea();
    myCentroid = ComputeCentroid( area );
    if( area == 0 )
        return CShape();

    const Verdict verdict = AnalyzePath();
    if( verdict.first != verdict_box && verdict.first != verdict_circle )
        return RecogniseALine();
    return RasterRecognition( verdict );
}

bool Impl::IsClockwise() const
{
    return SignedAreaSum( myPathPoints ) > 0;
}

float Impl::ComputeArea() const
{
    return ComputeArea( myPathPoints );
}

float Impl::ComputeArea( const std::vector<Vec>& points )
{
    return std::fabs( SignedAreaSum( points ) / 2 );
}

Vec Impl::ComputeCentroid( float area ) const
{
    if( area == 0 )
        return Vec();
    Vec sum;
    for( size_t i = 0; i < myPathPoints.size(); ++i )
    {
        const Vec& a = myPathPoints[ i ];
        const Vec& b = myPathPoints[ ( i + 1 ) % myPathPoints.size() ];
        const float term = a.x * b.y - b.x * a.y;
        sum.x += ( a.x + b.x ) * term;
        sum.y += ( a.y + b.y ) * term;
    }
    const Vec centroid( sum.x / ( 6 * area ), sum.y / ( 6 * area ) );
    // A stroke that crosses itself (a zigzag, a figure eight) has lobes of opposite turn whose
    // areas cancel: the little left over divides a sum of the stroke's own size into a point
    // far off screen, and the body made about it would lie out of the world. A true centroid
    // never leaves the rectangle; anything else is this, and the rectangle's middle serves.
    const bool inside = centroid.x >= myRectMin.x && centroid.x <= myRectMax.x && centroid.y >= myRectMin.y &&
                        centroid.y <= myRectMax.y;
    return inside ? centroid : ( myRectMin + myRectMax ) * 0.5f;
}

std::vector<Vec> Impl::CleanPath( const std::vector<Vec>& points )
{
    const int n = static_cast<int>( points.size() );
    if( n < 5 )
        return points;
    CStrokeSides sides( points );
    for( int m = n; m >= 5; --m )
    {
        // The end segment P[m-1] -> P[m-2] against every earlier segment but its neighbours,
        // earliest first.
        const Vec& a1 = points[ m - 1 ];
        const Vec& a2 = points[ m - 2 ];
        const unsigned char* may = sides.MayCross( a1, a2, m - 4 );
        for( int k = NextMaybe( may, 1, m - 4 ); k <= m - 4; k = NextMaybe( may, k + 1, m - 4 ) )
        {
            Vec crossing;
            if( !ceng::math::LineIntersection( a1, a2, points[ k - 1 ], points[ k ], crossing ) )
                continue;
            // The loop runs from the crossing to the end segment's inner point P[m-2]: a
            // stroke that closes on its start keeps its last corner.
            std::vector<Vec> loop( 1, crossing );
            loop.insert( loop.end(), points.begin() + k, points.begin() + ( m - 1 ) );
            return loop;
        }
    }
    return points;
}

Impl::Verdict Impl::AnalyzePath() const
{
    const std::vector<Vec> q = CleanPath( myPathPoints );
    const int n = static_cast<int>( q.size() );
    const float diagonal = Distance( myRectMax, myRectMin );

    // A stroke that ends near its start is closed: its closing edge turns too. So is a loop
    // CleanPath cut out (it has fewer points than the stroke): its closing edge runs from its
    // last point back to the crossing, however far that is. A square of four corners that
    // ends on its start thus keeps all four turns, as the same square stopping short does.
    const bool cut = q.size() < myPathPoints.size();
    const bool closed = cut || ( diagonal > 0 && Distance( q[ 0 ], q[ n - 1 ] ) / diagonal < 0.2f );
    const int edges = closed ? n : n - 1;
    std::vector<AnalyzePathHelper> turns;
    float length = 0;
    for( int i = 0; i < edges; ++i )
    {
        turns.push_back( { i, Turn( q[ i ], q[ ( i + 1 ) % n ], q[ ( i + 2 ) % n ] ) } );
        length += Distance( q[ i ], q[ ( i + 1 ) % n ] );
    }

    int corners = 0;
    int sharp = 0;
    for( const AnalyzePathHelper& t : turns )
    {
        const float a = std::fabs( t.turn );
        if( a > 0.95f && a < 2.4f )
            ++corners;
        if( a > 1.5f )
            ++sharp;
    }

    float lineScore = 0;
    if( corners < 2 && diagonal != 0 && length / diagonal > 0.5f && length / diagonal < 1.3f )
        lineScore = 2.0f;

    // Ends far apart: an open stroke, however round it is.
    const float gap = Distance( myPathPoints.front(), myPathPoints.back() );
    if( diagonal != 0 && ( gap > 100 || gap / diagonal > 0.35f ) )
        return Verdict( verdict_open, 2.1f );

    const float boxScore = BoxScore( corners );
    const float circleScore = CircleScore( turns, myRectMin, myRectMax, diagonal );
    const float scribbleScore = ScribbleScore( q, static_cast<int>( turns.size() ), sharp );

    if( scribbleScore > lineScore && scribbleScore > boxScore && scribbleScore > circleScore )
        return Verdict( verdict_scribble, scribbleScore );
    if( lineScore > boxScore && lineScore > circleScore )
        return Verdict( verdict_straight, lineScore );
    if( boxScore > circleScore )
        return Verdict( verdict_box, 0.75f * boxScore );
    return Verdict( verdict_circle, circleScore );
}

CShape Impl::RecogniseALine() const
{
    CShape line;
    line.SetType( CShape::type_line );
    line.SetPosition( myCentroid );
    std::vector<Vec> offsets;
    offsets.reserve( mySimplifiedPathPoints.size() );
    for( const Vec& p : mySimplifiedPathPoints )
        offsets.push_back( p - myCentroid );
    line.SetVertices( offsets );
    return line;
}

CShape Impl::PolygonRecognition() const
{
    if( myPathPoints.size() < 3 )
        return CShape();
    CShape polygon = RecogniseALine();
    polygon.SetType( CShape::type_polygon );
    return polygon;
}

Vec Impl::PhysicsToScreen( const Vec& metres )
{
    const ceng::CPoint<int> screen = CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( metres );
    return Vec( static_cast<float>( screen.x ), static_cast<float>( screen.y ) );
}

bool Impl::StrokeFollowsBox( const CShape& box, const std::vector<Vec>& points )
{
    std::vector<Vec> corners;
    for( const Vec& corner : box.GetPoints( box.GetPosition(), 0 ) )
        corners.push_back( PhysicsToScreen( corner ) );

    // Squared pixel distances: every point within 20 of the outline, some point within 10
    // of each corner.
    float nearestToCorner[ 4 ] = { 101.0f, 101.0f, 101.0f, 101.0f };
    for( const Vec& p : points )
    {
        float toOutline = ceng::math::DistanceFromLineSquared( corners[ 0 ], corners[ 1 ], p );
        for( int i = 1; i < 4 && toOutline != 0; ++i )
            toOutline = std::min( toOutline, ceng::math::DistanceFromLineSquared( corners[ i ], corners[ ( i + 1 ) % 4 ], p ) );
        if( toOutline > 400.0f )
            return false;
        for( int i = 0; i < 4; ++i )
            nearestToCorner[ i ] = std::min( nearestToCorner[ i ], ( p - corners[ i ] ).LengthSquared() );
    }
    return std::none_of( nearestToCorner, nearestToCorner + 4, []( float d ) { return d > 100.0f; } );
}

} // namespace quillo
