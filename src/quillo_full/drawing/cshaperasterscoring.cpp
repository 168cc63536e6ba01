// The raster stage of shape recognition: the stroke is filled into a mask whose longer side
// is 200 pixels, and every candidate shape is filled over it in counting mode, so strokes of
// any size cost the same. A candidate scores by how much of the stroke it covers against how
// much of itself the stroke covers.

#include <algorithm>
#include <cmath>
#include <limits>

#include "ceng/utils/math/averager.h"
#include "ceng/utils/math/geometry.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cshaperecognitionimpl.h"

namespace quillo {

namespace {

typedef CShapeRecognition::CShapeRecognitionImpl Impl;
typedef Impl::Vec Vec;

const float mask_side = 200.0f;
// pi as the candidates' angles and areas were tuned with.
const float quad_half_turn = 3.14159012f;
const float circle_pi = 3.1415925f;
const float ray_step_angle = 0.39269906f;  // pi / 8
// Outlines of this many vertices or more are not scored.
const size_t max_scored_vertices = 100;

// Truncates toward zero, saturating at the ends of int (0 for NaN).
int TruncateToInt( float value )
{
    if( std::isnan( value ) )
        return 0;
    const double clamped = std::clamp( static_cast<double>( value ), static_cast<double>( std::numeric_limits<int>::min() ),
                                       static_cast<double>( std::numeric_limits<int>::max() ) );
    return static_cast<int>( clamped );
}

// Overlap of a physics outline with the stroke mask, in the stroke's own units (filled mask
// pixels divided by the scale, rounded); shapeArea receives the outline's area in square
// screen pixels when wanted.
int OutlineOverlap( const std::vector<Vec>& outline, const Vec& rectMin, Impl::CStrokeMask& stroke, float* shapeArea )
{
    std::vector<Vec> relative;
    std::vector<short> xs;
    std::vector<short> ys;
    for( const Vec& metres : outline )
    {
        const Vec p = Impl::PhysicsToScreen( metres ) - rectMin;
        relative.push_back( p );
        xs.push_back( raster::ToMaskCoordinate( stroke.scale * p.x + 0.5f ) );
        ys.push_back( raster::ToMaskCoordinate( stroke.scale * p.y + 0.5f ) );
    }
    if( shapeArea != nullptr )
        *shapeArea = Impl::ComputeArea( relative );
    const int count = raster::fillPixelSurface( stroke.mask, xs.data(), ys.data(), static_cast<int>( xs.size() ), false );
    return static_cast<int>( count / stroke.scale + 0.5f );
}

} // namespace

bool Impl::BuildMask( CStrokeMask& out ) const
{
    const int bw = TruncateToInt( myRectMax.x - myRectMin.x );
    const int bh = TruncateToInt( myRectMax.y - myRectMin.y );
    const int longest = std::max( bw, bh );
    if( longest <= 0 )
        return false;

    out.scale = mask_side / longest;
    out.mask = raster::CMask( static_cast<int>( bw * out.scale + 0.5f ) + 1, static_cast<int>( bh * out.scale + 0.5f ) + 1 );
    std::vector<short> xs;
    std::vector<short> ys;
    for( const Vec& p : myPathPoints )
    {
        xs.push_back( raster::ToMaskCoordinate( ( p.x - myRectMin.x ) * out.scale ) );
        ys.push_back( raster::ToMaskCoordinate( ( p.y - myRectMin.y ) * out.scale ) );
    }
    const int filled = raster::fillPixelSurface( out.mask, xs.data(), ys.data(), static_cast<int>( xs.size() ), true );
    out.pathPixels = static_cast<int>( filled / out.scale );
    return true;
}

CShape Impl::RasterRecognition( const Verdict& verdict ) const
{
    CStrokeMask stroke;
    if( !BuildMask( stroke ) || stroke.pathPixels <= 0 )
        return CShape();

    std::vector<CShape> candidates = SquareRecognition();
    candidates.push_back( PolygonRecognition() );
    candidates.push_back( CircleRecognition( stroke.mask, stroke.scale ) );
    WeightCandidates( candidates, verdict );

    // Ties keep the earlier candidate.
    float best = 0;
    const CShape* winner = nullptr;
    for( CShape& candidate : candidates )
    {
        candidate.SetScore( ScoreCandidate( candidate, stroke ) );
        if( candidate.GetScore() > best )
        {
            best = candidate.GetScore();
            winner = &candidate;
        }
    }
    return winner != nullptr ? *winner : CShape();
}

void Impl::WeightCandidates( std::vector<CShape>& candidates, const Verdict& verdict )
{
    const float factor = verdict.second > 0.45f ? 1.0f + verdict.second / 3.0f : 1.0f;
    for( CShape& candidate : candidates )
    {
        if( verdict.first == verdict_circle && candidate.GetType() == CShape::type_box )
            candidate.SetWeight( candidate.GetWeight() * 0.9f );
        if( candidate.GetType() == verdict.first )
            candidate.SetWeight( candidate.GetWeight() * factor );
    }
}

float Impl::ScoreCandidate( const CShape& candidate, CStrokeMask& stroke ) const
{
    int overlap = 0;
    float shapeArea = 0;
    switch( candidate.GetType() )
    {
    case CShape::type_box:
    {
        overlap = OutlineOverlap( candidate.GetPoints( candidate.GetPosition(), candidate.GetAngle() ), myRectMin, stroke, nullptr );
        const ceng::CPoint<int> size = CCamera::GetSingletonPtr()->ConvertPhysicsRadiusToPixels( candidate.GetSize() );
        // Multiplied as floats: the same rounded product, and no int overflow for a huge box.
        shapeArea = static_cast<float>( size.x ) * static_cast<float>( size.y );
        break;
    }
    case CShape::type_polygon:
    {
        const std::vector<Vec> vertices = candidate.GetVertices( candidate.GetPosition(), candidate.GetAngle() );
        if( vertices.size() >= max_scored_vertices )
            return 0;
        overlap = OutlineOverlap( vertices, myRectMin, stroke, &shapeArea );
        break;
    }
    case CShape::type_circle:
    {
        const ceng::CPoint<int> centre = CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( candidate.GetPosition() );
        const int diameter = CCamera::GetSingletonPtr()->ConvertPhysicsRadiusToPixels( candidate.GetSize() ).x;
        const int r = static_cast<int>( diameter * 0.5f + 0.5f );
        const int maskRadius = static_cast<int>( r * stroke.scale );
        const int cx = static_cast<int>( ( centre.x - static_cast<int>( myRectMin.x + 0.5f ) ) * stroke.scale );
        const int cy = static_cast<int>( ( centre.y - static_cast<int>( myRectMin.y + 0.5f ) ) * stroke.scale );
        const int count = raster::CountFilledCircle( stroke.mask, cx, cy, maskRadius );
        overlap = static_cast<int>( count / stroke.scale + 0.5f );
        shapeArea = r * r * circle_pi;
        break;
    }
    default:
        return 0;
    }
    if( overlap <= 0 || !( shapeArea > 0 ) )
        return 0;

    const float covered = static_cast<float>( std::min( overlap, stroke.pathPixels ) );
    const float score = covered / stroke.pathPixels - ( 1.0f - covered / shapeArea );
    return score * candidate.GetWeight();
}

std::vector<CShape> Impl::SquareRecognition() const
{
    std::vector<CShape> boxes;
    const Vec& t = myPTop;
    const Vec& b = myPBottom;
    const Vec& l = myPLeft;
    const Vec& r = myPRight;

    // A box standing on a corner: its extremes pair up, top with one side and bottom with the
    // other. Boxes along the top-bottom diagonal, thin to thick.
    if( ( Distance( t, r ) < 5 && Distance( b, l ) < 5 ) || ( Distance( t, l ) < 5 && Distance( b, r ) < 5 ) )
    {
        const Vec centre = ( t + b ) * 0.5f;
        const float angle = ( t - b ).Angle();
        const float length = Distance( t, b ) + 5;
        float thickness = 2.0f;
        for( int i = 0; i <= 10; ++i, thickness *= 1.5f )
            boxes.push_back( CShape( centre.x, centre.y, angle, length, thickness ) );
    }

    // The bounding box, then narrower and lower in turn.
    const Vec centre = ( myRectMin + myRectMax ) * 0.5f;
    float w = std::max( myRectMax.x - myRectMin.x, 2.0f );
    float h = std::max( myRectMax.y - myRectMin.y, 2.0f );
    boxes.push_back( CShape( centre.x, centre.y, 0, w, h ) );
    for( int i = 0; i < 3; ++i )
    {
        w *= 0.95f;
        boxes.push_back( CShape( centre.x, centre.y, 0, w, h ) );
        h *= 0.95f;
        boxes.push_back( CShape( centre.x, centre.y, 0, w, h ) );
    }

    // A turned box through the four extremes: its sides are the quadrilateral's edges.
    if( t != b && l != r )
    {
        Vec crossing( 0, 0 );
        ceng::math::LineIntersection( l, r, t, b, crossing );
        const Vec e1 = t - r;
        const Vec e2 = l - b;
        const Vec e3 = r - b;
        const Vec e4 = l - t;
        const float s1 = std::max( std::max( e1.Length(), e2.Length() ), 5.0f );
        const float s2 = std::max( std::max( e3.Length(), e4.Length() ), 5.0f );
        const float t1 = std::max( std::min( e1.Length(), e2.Length() ), 5.0f );
        const float t2 = std::max( std::min( e3.Length(), e4.Length() ), 5.0f );
        const float alpha = e2.Angle() + quad_half_turn;
        const float beta = e4.Angle() + quad_half_turn;
        boxes.push_back( CShape( crossing.x, crossing.y, alpha, s1, s2 ) );
        boxes.push_back( CShape( crossing.x, crossing.y, beta, s2, s1 ) );
        boxes.push_back( CShape( crossing.x, crossing.y, alpha, t1, t2 ) );
        boxes.push_back( CShape( crossing.x, crossing.y, beta, t2, t1 ) );
    }
    return boxes;
}

CShape Impl::CircleRecognition( const raster::CMask& mask, float scale ) const
{
    const float width = myRectMax.x - myRectMin.x;
    const float height = myRectMax.y - myRectMin.y;
    const Vec c = myCentroid - myRectMin;
    const float rx = std::max( c.x, width - c.x );
    const float ry = std::max( c.y, height - c.y );
    const float reach = std::sqrt( rx * rx + ry * ry );

    // Rays from the bounding box's corners, then from a ring about the centroid that reaches
    // past every corner, all aimed at the centroid.
    std::vector<Vec> starts = { Vec( 0, 0 ), Vec( width, 0 ), Vec( width, height ), Vec( 0, height ) };
    for( int j = 0; j < 16; ++j )
        starts.push_back( ( c + Vec( -reach, 0 ) ).Rotate( c, j * ray_step_angle ) );

    const Vec target = c * scale;
    ceng::math::CAverager<float> averager;
    for( const Vec& start : starts )
    {
        const Vec from = start * scale;
        const float distance = ( target - from ).Length();
        Vec end = target;
        if( distance > 0 )
        {
            // One step moves one mask pixel along the major axis.
            const Vec direction = ( target - from ).Normalise();
            const float major = std::max( std::fabs( direction.x ), std::fabs( direction.y ) );
            const Vec step( direction.x / major, direction.y / major );
            for( int k = 0; k < distance; ++k )
            {
                const Vec p = from + step * static_cast<float>( k );
                const bool inside = p.x >= 0 && p.x < mask.GetWidth() && p.y >= 0 && p.y < mask.GetHeight();
                if( inside && mask.At( static_cast<int>( p.x ), static_cast<int>( p.y ) ) != 0 )
                {
                    end = p;
                    break;
                }
            }
        }
        averager.Add( ( end - target ).Length() / scale );
    }

    const float diameter = 2 * averager.GetAverage();
    CShape circle( myCentroid.x, myCentroid.y, 0, diameter, diameter );
    circle.SetType( CShape::type_circle );
    return circle;
}

} // namespace quillo
