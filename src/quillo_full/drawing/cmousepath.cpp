#include "quillo_full/drawing/cmousepath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "ceng/utils/math/geometry.h"
#include "ceng/utils/math/vector2_serialize.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/logger/logger.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/pointtext.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;

// Adds p to one point list. A point within the plot distance of the last one is dropped; a
// last point that lies within the change tolerance of the segment from the point before it
// to p was on a straight run and is replaced. Both thresholds are squared pixel distances.
// The simplified list eases the tolerance by up to a tenth for points far beyond 90 times
// the plot distance, so long jumps of a fast stroke keep their corners.
void AddToList( std::vector<Vec>& list, const Vec& p, float plot, float change, bool easeFarPoints )
{
    if( list.size() < 2 )
    {
        list.push_back( p );
        return;
    }
    const Vec last = list.back();
    const Vec previous = list[ list.size() - 2 ];
    const float distanceSquared = ( p - last ).LengthSquared();
    if( distanceSquared <= plot )
        return;
    if( easeFarPoints )
    {
        const float ratio = plot * 90.0f / distanceSquared;
        if( ratio < 1.0f )
            change *= ( ratio + 9.0f ) * 0.1f;
    }
    if( ceng::math::DistanceFromLineSquared( previous, p, last ) <= change )
        list.back() = p;
    else
        list.push_back( p );
}

// One point list as the element "PData" whose text is x,y; per point. Reading appends a point
// for each piece of at least two parts (a part that is no number reads as 0), up to the first
// past the most a stroke keeps: nothing after it could be kept.
class CPDataSerializer
{
public:
    explicit CPDataSerializer( std::vector<Vec>& points ) : myPoints( points ) {}

    void Serialize( ceng::CXmlFileSys* fs )
    {
        std::string text;
        if( fs->IsWriting() )
        {
            for( const Vec& p : myPoints )
                text += ceng::CastToString( p.x ) + "," + ceng::CastToString( p.y ) + ";";
        }
        ceng::XmlBindChild( fs, "PData", text );
        if( fs->IsWriting() )
            return;
        ReadPointText( text, EPointForm::leading_floats, [ this ]( const CPointPiece& piece ) {
            if( piece.kind != CPointPiece::point && piece.kind != CPointPiece::not_numbers )
                return true;
            myPoints.push_back( Vec( static_cast<float>( piece.x ), static_cast<float>( piece.y ) ) );
            return myPoints.size() <= max_drawing_points;
        } );
    }

private:
    std::vector<Vec>& myPoints;
};

// Grows the box (low, high) to take in p.
void Widen( Vec& low, Vec& high, const Vec& p )
{
    low = Vec( std::min( low.x, p.x ), std::min( low.y, p.y ) );
    high = Vec( std::max( high.x, p.x ), std::max( high.y, p.y ) );
}

// How far p lies outside the box (low, high) on its farther axis; 0 inside it.
float DistanceOutside( const Vec& p, const Vec& low, const Vec& high )
{
    return std::max( { low.x - p.x, p.x - high.x, low.y - p.y, p.y - high.y, 0.0f } );
}

void BindPointList( ceng::CXmlFileSys* fs, const std::string& name, std::vector<Vec>& points )
{
    CPDataSerializer serializer( points );
    ceng::XmlBindChild( fs, name, serializer );
}

} // namespace

CMousePath::CMousePath()
{
    Clear();
}

void CMousePath::Clear()
{
    myPathPoints.clear();
    mySimplifiedPathPoints.clear();
    myPLeft = Vec( FLT_MAX, 0 );
    myPRight = Vec( FLT_MIN, 0 );
    myPTop = Vec( 0, FLT_MAX );
    myPBottom = Vec( 0, FLT_MIN );
    myRectMin = Vec( FLT_MAX, FLT_MAX );
    myRectMax = Vec( FLT_MIN, FLT_MIN );
    myStartPin = nullptr;
    myBoundReported = false;
}

void CMousePath::AddPoint( const Vec& p )
{
    // A stroke past the drawing bound adds nothing more: what follows would be cut from the
    // drawing anyway, and recognising it would take ever longer.
    if( myPathPoints.size() >= max_drawing_points )
    {
        if( !myBoundReported )
            ceng::CLog::GetSingletonPtr()->Write( "%s A stroke reached %d points; the rest of it is left out.\n",
                                                  ceng::warning_prefix, static_cast<int>( max_drawing_points ) );
        myBoundReported = true;
        return;
    }
    // Ties: the latest point wins on the right and bottom, the earliest on the left and top.
    if( p.x >= myPRight.x )
        myPRight = p;
    if( p.x < myPLeft.x )
        myPLeft = p;
    if( p.y >= myPBottom.y )
        myPBottom = p;
    if( p.y < myPTop.y )
        myPTop = p;

    if( p.x < myRectMin.x )
        myRectMin.x = p.x;
    if( p.y < myRectMin.y )
        myRectMin.y = p.y;
    if( p.x > myRectMax.x )
        myRectMax.x = p.x;
    if( p.y > myRectMax.y )
        myRectMax.y = p.y;

    // Read on every point, so a changed option applies to the stroke being drawn.
    const options::COptionsGameplay& options = *ceng::CSingleton<CGlobalOptions>::GetSingletonPtr()->gameplay;
    AddToList( myPathPoints, p, options.highDetailPixelPlot, options.highDetailPixelChange, false );
    AddToList( mySimplifiedPathPoints, p, options.lowDetailPixelPlot, options.lowDetailPixelChange, true );
}

bool CMousePath::IsEmpty() const
{
    return myPathPoints.empty() || mySimplifiedPathPoints.empty();
}

void CMousePath::Serialize( ceng::CXmlFileSys* fs )
{
    ceng::XmlBindChild( fs, "RectMin", myRectMin );
    ceng::XmlBindChild( fs, "RectMax", myRectMax );
    ceng::XmlBindChild( fs, "PLeft", myPLeft );
    ceng::XmlBindChild( fs, "PRight", myPRight );
    ceng::XmlBindChild( fs, "PTop", myPTop );
    ceng::XmlBindChild( fs, "PBottom", myPBottom );
    BindPointList( fs, "PathPoints", myPathPoints );
    BindPointList( fs, "SimplifiedPathPoints", mySimplifiedPathPoints );
    if( fs != nullptr && fs->IsReading() )
    {
        // Checked as stored, before the bounds cut a point that gives it away.
        const std::string fault = FindReadFault();
        if( !fault.empty() )
        {
            ceng::CLog::GetSingletonPtr()->Write( "%s A stroke read from a file: %s; the stroke is left out.\n",
                                                  ceng::warning_prefix, fault.c_str() );
            Clear();
            return;
        }
        BoundDrawingPoints( myPathPoints, "A stroke's \"PathPoints\"" );
        BoundDrawingPoints( mySimplifiedPathPoints, "A stroke's \"SimplifiedPathPoints\"" );
    }
}

std::string CMousePath::FindReadFault() const
{
    const std::pair<const char*, const Vec*> extremes[] = { { "RectMin", &myRectMin }, { "RectMax", &myRectMax },
                                                            { "PLeft", &myPLeft },     { "PRight", &myPRight },
                                                            { "PTop", &myPTop },       { "PBottom", &myPBottom } };
    const auto shown = []( const char* name, const Vec& p ) {
        return ceng::QuotedText( name ) + " (" + ceng::CastToString( p.x ) + ", " + ceng::CastToString( p.y ) + ")";
    };
    const auto inRange = []( const Vec& p ) {
        return std::fabs( p.x ) <= max_drawing_coordinate_px && std::fabs( p.y ) <= max_drawing_coordinate_px;
    };
    Vec low( FLT_MAX, FLT_MAX );
    Vec high( -FLT_MAX, -FLT_MAX );
    for( const std::vector<Vec>* list : { &myPathPoints, &mySimplifiedPathPoints } )
        for( const Vec& p : *list )
        {
            if( !inRange( p ) )
                return shown( list == &myPathPoints ? "PathPoints" : "SimplifiedPathPoints", p ) +
                       " is not a number within " + ceng::CastToString( max_drawing_coordinate_px ) + " pixels";
            Widen( low, high, p );
        }
    if( myPathPoints.empty() )
        return std::string();
    // A drawn stroke's extremes lie among its points, so its whole box is no larger than the
    // longest stroke a drawing keeps: scoring multiplies its sides as whole pixels.
    const Vec pointsLow = low;
    const Vec pointsHigh = high;
    for( const auto& extreme : extremes )
    {
        if( !inRange( *extreme.second ) )
            return shown( extreme.first, *extreme.second ) + " is not a number within " +
                   ceng::CastToString( max_drawing_coordinate_px ) + " pixels";
        Widen( low, high, *extreme.second );
    }
    if( high.x - low.x <= max_drawing_length_px && high.y - low.y <= max_drawing_length_px )
        return std::string();
    const auto farthest = std::max_element( std::begin( extremes ), std::end( extremes ), [&]( const auto& a, const auto& b ) {
        return DistanceOutside( *a.second, pointsLow, pointsHigh ) < DistanceOutside( *b.second, pointsLow, pointsHigh );
    } );
    return shown( farthest->first, *farthest->second ) + " lies outside the box of " +
           ceng::CastToString( max_drawing_length_px ) + " pixels a drawn stroke stays in";
}

void CMousePath::PrependSimplifiedPoint( const ceng::math::CVector2<float>& p )
{
    mySimplifiedPathPoints.insert( mySimplifiedPathPoints.begin(), p );
}

void CMousePath::AppendSimplifiedPoint( const ceng::math::CVector2<float>& p )
{
    mySimplifiedPathPoints.push_back( p );
}

} // namespace quillo
