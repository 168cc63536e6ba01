#include "quillo_full/drawing/cquillodrawingdata.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/math/color_serialize.h"
#include "ceng/utils/math/geometry.h"
#include "ceng/utils/math/math_utils.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cslowdrawer.h"
#include "quillo_full/utils/cpointserializer.h"
#include "quillo_full/utils/cvertexserializer.h"
#include "quillo_full/utils/pointtext.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec2;

// The stored picture is 1024 x 768 file units for the 480 x 320 screen. Multiplied first and
// divided last, so whole file units give exact pixels.
float FileUnitsX( float pixels )
{
    return pixels * 1024.0f / 480.0f;
}

float FileUnitsY( float pixels )
{
    return pixels * 768.0f / 320.0f;
}

float PixelsX( float fileUnits )
{
    return fileUnits * 480.0f / 1024.0f;
}

float PixelsY( float fileUnits )
{
    return fileUnits * 320.0f / 768.0f;
}
// Drawings of versions below "1.1.0" were stored this far off: centre and "P" points in
// pixels, "DrawData" pairs in file units.
constexpr int oldest_offset_x = 112;
constexpr int oldest_offset_y = 84;
// A stored number is made whole within this range, so that no text can overflow an int.
constexpr double largest_file_number = 2.0e9;

constexpr float rect_start = 1000000.0f;

// False for NaN as well.
bool IsWithinDrawingRange( const Vec2& p )
{
    return std::fabs( p.x ) <= max_drawing_coordinate_px && std::fabs( p.y ) <= max_drawing_coordinate_px;
}

// Says that count points that are not numbers or lie beyond max_drawing_coordinate_px were
// left out of what (the element), when there were any.
void SayPointsOutOfRange( size_t count, const char* what )
{
    if( count > 0 )
        ceng::CLog::GetSingletonPtr()->Write( "%s %s: %d points that are not numbers or lie beyond %g pixels were left "
                                              "out.\n",
                                              ceng::warning_prefix, what, static_cast<int>( count ),
                                              max_drawing_coordinate_px );
}

// Keeps the points a text gives that lie within range, up to the first one past most kept:
// what a read of a bounded list hands each point to. The rest of the text is not read.
class CPointsWithinRange
{
public:
    CPointsWithinRange( std::vector<Vec2>& points, size_t most ) : myPoints( points ), myMost( most ) {}

    bool Take( const Vec2& p )
    {
        if( !IsWithinDrawingRange( p ) )
        {
            ++myLeftOut;
            return true;
        }
        myPoints.push_back( p );
        return myPoints.size() <= myMost;
    }

    size_t GetLeftOut() const { return myLeftOut; }

private:
    std::vector<Vec2>& myPoints;
    size_t myMost;
    size_t myLeftOut = 0;
};

// A "DrawData" number as it is stored and read: made whole towards 0 within the range; 0
// for what is not a number.
int WholeFileUnits( double value )
{
    if( !std::isfinite( value ) )
        return 0;
    return static_cast<int>( ceng::math::Clamp( value, -largest_file_number, largest_file_number ) );
}

// Hands take the points of one "DrawData" text: "x,y;" pairs in file units (quillo::ReadPointText's
// last_two_fields), each number made whole, moved by offset (file units) and scaled to
// pixels. take returns false to stop the read after a point.
template <class Take>
void ReadFileUnitPairs( const std::string& text, const Vec2& offset, Take take )
{
    ReadPointText( text, EPointForm::last_two_fields, [ & ]( const CPointPiece& piece ) {
        const float x = static_cast<float>( WholeFileUnits( piece.x ) );
        const float y = static_cast<float>( WholeFileUnits( piece.y ) );
        return take( Vec2( PixelsX( x + offset.x ), PixelsY( y + offset.y ) ) );
    } );
}

// The text of "Points"'s "DrawData": the points in whole file units, as they are read back,
// each one written only when it lies at least a pixel from the last one written (which
// starts at the origin). Whole units read back to exact pixels, so a drawing read back is
// written again to the same text.
std::string WriteFileUnitPairs( const std::vector<Vec2>& points )
{
    std::ostringstream text;
    Vec2 last( 0.0f, 0.0f );
    for( const Vec2& p : points )
    {
        const int x = WholeFileUnits( FileUnitsX( p.x ) );
        const int y = WholeFileUnits( FileUnitsY( p.y ) );
        const Vec2 stored( PixelsX( static_cast<float>( x ) ), PixelsY( static_cast<float>( y ) ) );
        if( ( stored - last ).LengthSquared() < 1.0f )
            continue;
        text << x << "," << y << ";";
        last = stored;
    }
    return text.str();
}

// The "Points" element of a single drawing: its point list in file units.
class CQuilloDrawingDataVectorSerializer
{
public:
    CQuilloDrawingDataVectorSerializer( CQuilloDrawingData* drawing, const Vec2& offset ) :
        myDrawing( drawing ), myOffset( offset )
    {
    }

    void Serialize( ceng::CXmlFileSys* fs )
    {
        if( fs->IsWriting() )
        {
            std::string text = WriteFileUnitPairs( myDrawing->myPoints );
            ceng::XmlBindChild( fs, "DrawData", text );
            return;
        }
        std::vector<Vec2>& points = myDrawing->myPoints;
        points.clear();
        // Read up to the first point past the most a drawing keeps: nothing after it could be.
        CPointsWithinRange kept( points, max_drawing_points );
        bool more = true;
        ceng::CXmlNode* node = fs->GetCurrentNode();
        for( int i = 0; i < node->GetChildCount() && more; ++i )
        {
            ceng::CXmlNode* child = node->GetChild( i );
            if( child->GetName() == "DrawData" )
                ReadFileUnitPairs( child->GetContent(), myOffset, [ & ]( const Vec2& p ) { return more = kept.Take( p ); } );
            else if( child->GetName() == "P" )
                more = kept.Take( ReadOldestPoint( child ) );
        }
        SayPointsOutOfRange( kept.GetLeftOut(), "Drawing \"Points\"" );
        BoundDrawingPoints( points, "Drawing \"Points\"" );
        myDrawing->FindRect();
    }

private:
    // The oldest form: one "P" element per point, in pixels, moved by the offset unscaled.
    Vec2 ReadOldestPoint( ceng::CXmlNode* child ) const
    {
        Vec2 p( 0.0f, 0.0f );
        CPointSerializer<Vec2> serializer( &p, myOffset );
        ceng::XmlConvertTo( child, serializer );
        return p;
    }

    CQuilloDrawingData* myDrawing;
    Vec2 myOffset;
};

} // namespace

double DrawingStrokeLengthPx( const std::vector<Vec2>& points )
{
    double length = 0.0;
    for( size_t i = 1; i < points.size(); ++i )
        length += ( points[ i ] - points[ i - 1 ] ).Length();
    return length;
}

double DrawingStrokeCostPx( const std::vector<Vec2>& points, size_t stamps, const ceng::CBrush& brush )
{
    const double area = static_cast<double>( brush.GetLargestImageArea() ) / ( stroke_brush_side_px * stroke_brush_side_px );
    return std::max( DrawingStrokeLengthPx( points ), static_cast<double>( stamps ) ) * std::max( 1.0, area );
}

size_t DrawingPointsWithinBounds( const std::vector<Vec2>& points )
{
    const size_t most = std::min( points.size(), max_drawing_points );
    float length = 0.0f;
    for( size_t i = 1; i < most; ++i )
    {
        length += ( points[ i ] - points[ i - 1 ] ).Length();
        if( !( length <= max_drawing_length_px ) )
            return i;
    }
    return most;
}

bool BoundDrawingPoints( std::vector<Vec2>& points, const std::string& what )
{
    const size_t kept = DrawingPointsWithinBounds( points );
    if( kept == points.size() )
        return false;
    // A point that is not a number stops the stroke's length too: say so rather than blame
    // the bounds.
    const size_t last = std::min( kept, points.size() - 1 );
    for( size_t i = 0; i <= last; ++i )
    {
        if( std::isfinite( points[ i ].x ) && std::isfinite( points[ i ].y ) )
            continue;
        ceng::CLog::GetSingletonPtr()->Write( "%s %s: point %d of %d is not a finite number; it and the points after it are left "
                                              "out.\n",
                                              ceng::warning_prefix, what.c_str(), static_cast<int>( i + 1 ),
                                              static_cast<int>( points.size() ) );
        points.resize( i );
        return true;
    }
    ceng::CLog::GetSingletonPtr()->Write( "%s %s: %d of %d points left out; a drawing keeps at most %d points and %g "
                                          "pixels of stroke.\n",
                                          ceng::warning_prefix, what.c_str(), static_cast<int>( points.size() - kept ),
                                          static_cast<int>( points.size() ), static_cast<int>( max_drawing_points ),
                                          max_drawing_length_px );
    points.resize( kept );
    return true;
}

// --- Single drawing ---------------------------------------------------------------------

CQuilloDrawingData::CQuilloDrawingData() :
    myIsErasable( true ),
    myColor( 0, 0, 0, 255 ),
    myCenterPoint( 0, 0 ),
    myBrushFile( default_brush_file ),
    myRectMinX( 0.0f ),
    myRectMinY( 0.0f ),
    myRectMaxX( 0.0f ),
    myRectMaxY( 0.0f )
{
}

CQuilloDrawingData::CQuilloDrawingData( const std::vector<Vec2>& points, const ceng::CColor<unsigned char>& colour,
                                        const ceng::CPoint<int>& centre ) :
    CQuilloDrawingData()
{
    myPoints = points;
    BoundDrawingPoints( myPoints, "A drawn stroke" );
    myColor = colour;
    myCenterPoint = centre;
    FindRect();
}

CQuilloDrawingData::~CQuilloDrawingData()
{
    RemoveDrawingDataFromTheSlowDrawers( this );
}

int CQuilloDrawingData::GetType() const
{
    return type_single;
}

bool CQuilloDrawingData::IsEmpty() const
{
    return myPoints.empty();
}

void CQuilloDrawingData::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    // Each drawing read costs its brush's look-up and its painting however short its stroke:
    // past the open budget's count it is read as empty, its element unread.
    if( fs->IsReading() && !ceng::LoadBudgetAllowsDrawing() )
    {
        myPoints.clear();
        myUncompressedPoints.clear();
        FindRect();
        return;
    }
    // Reading without a "version" attribute gives "", below every version.
    std::string version = fs->IsWriting() ? drawing_data_version : "";
    ceng::XmlBindAttribute( fs, "version", version );
    ceng::XmlBindAttribute( fs, "is_erasable", myIsErasable );
    ceng::CColorSerializer<ceng::CColor<unsigned char> > colour( myColor );
    ceng::XmlBindChild( fs, "Color", colour );
    if( fs->IsWriting() || version >= "1.2.0" )
        ceng::XmlBindChild( fs, "BrushFile", myBrushFile );
    if( fs->IsReading() )
    {
        if( !myBrushFile.empty() )
            InitBrush( myBrush, myBrushFile );
        myUncompressedPoints.clear();
    }

    const bool oldest = fs->IsReading() && version < "1.1.0";
    const ceng::CPoint<int> centreOffset = oldest ? ceng::CPoint<int>( oldest_offset_x, oldest_offset_y ) : ceng::CPoint<int>();
    const Vec2 pointOffset( static_cast<float>( centreOffset.x ), static_cast<float>( centreOffset.y ) );
    // The offset is added once the stored centre is known to be in range, so no sum overflows.
    CPointSerializer<ceng::CPoint<int> > centre( &myCenterPoint );
    ceng::XmlBindChild( fs, "CenterPoint", centre );
    if( fs->IsReading() )
    {
        if( !IsWithinDrawingRange( Vec2( static_cast<float>( myCenterPoint.x ), static_cast<float>( myCenterPoint.y ) ) ) )
        {
            ceng::CLog::GetSingletonPtr()->Write( "%s Drawing \"CenterPoint\" (%d, %d) lies beyond %g pixels; (0, 0) is "
                                                  "used.\n",
                                                  ceng::warning_prefix, myCenterPoint.x, myCenterPoint.y,
                                                  max_drawing_coordinate_px );
            myCenterPoint = ceng::CPoint<int>( 0, 0 );
        }
        myCenterPoint.x += centreOffset.x;
        myCenterPoint.y += centreOffset.y;
    }
    CQuilloDrawingDataVectorSerializer points( this, pointOffset );
    ceng::XmlBindChild( fs, "Points", points );
    // The stamps are read up to the first one past the most a drawing keeps.
    CPointsWithinRange stamps( myUncompressedPoints, max_drawing_stamps );
    if( !oldest )
    {
        CVertexSerializer<Vec2> serializer( &myUncompressedPoints, [ &stamps ]( const Vec2& p ) { return stamps.Take( p ); } );
        ceng::XmlBindChild( fs, "UncompressedPoints", serializer );
    }
    if( !fs->IsReading() )
        return;
    SayPointsOutOfRange( stamps.GetLeftOut(), "Drawing \"UncompressedPoints\"" );
    if( myUncompressedPoints.size() > max_drawing_stamps )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s Drawing \"UncompressedPoints\": the stamps beyond the first %d were "
                                              "left out.\n",
                                              ceng::warning_prefix, static_cast<int>( max_drawing_stamps ) );
        myUncompressedPoints.resize( max_drawing_stamps );
    }
    // Each drawing read is painted, from its stamps when it has them: the open load budget (a
    // level's) bounds what they paint in all, a wide brush's by its area too, and a drawing
    // past it is left out, read as empty.
    if( !ceng::LoadBudgetAllowsStroke( DrawingStrokeCostPx( myPoints, myUncompressedPoints.size(), myBrush ) ) )
    {
        myPoints.clear();
        myUncompressedPoints.clear();
        FindRect();
    }
}

void CQuilloDrawingData::MoveBy( const Vec2& d )
{
    for( Vec2& p : myPoints )
        p += d;
    for( Vec2& p : myUncompressedPoints )
        p += d;
    myCenterPoint.x += static_cast<int>( d.x );
    myCenterPoint.y += static_cast<int>( d.y );
    myRectMinX += d.x;
    myRectMinY += d.y;
    myRectMaxX += d.x;
    myRectMaxY += d.y;
}

void CQuilloDrawingData::KeepPointsAsStored()
{
    std::vector<Vec2> stored;
    ReadFileUnitPairs( WriteFileUnitPairs( myPoints ), Vec2( 0.0f, 0.0f ), [ &stored ]( const Vec2& p ) {
        stored.push_back( p );
        return true;
    } );
    myPoints.swap( stored );
    FindRect();
}

void CQuilloDrawingData::FindRect()
{
    myRectMinX = rect_start;
    myRectMinY = rect_start;
    myRectMaxX = -rect_start;
    myRectMaxY = -rect_start;
    for( const Vec2& p : myPoints )
    {
        myRectMinX = std::min( myRectMinX, p.x );
        myRectMinY = std::min( myRectMinY, p.y );
        myRectMaxX = std::max( myRectMaxX, p.x );
        myRectMaxY = std::max( myRectMaxY, p.y );
    }
}

Vec2 CQuilloDrawingData::FindLowestCorner() const
{
    Vec2 lowest( 100000000.0f, 10000000.0f );
    for( const Vec2& p : myPoints )
    {
        lowest.x = std::min( lowest.x, p.x );
        lowest.y = std::min( lowest.y, p.y );
    }
    return lowest;
}

void CQuilloDrawingData::Resize( const Vec2& scale, const Vec2& pivot )
{
    const auto scaled = [&]( const Vec2& p ) {
        return Vec2( ( p.x - pivot.x ) * scale.x + pivot.x, ( p.y - pivot.y ) * scale.y + pivot.y );
    };
    for( Vec2& p : myPoints )
        p = scaled( p );
    for( Vec2& p : myUncompressedPoints )
        p = scaled( p );
    const int pivotX = static_cast<int>( pivot.x );
    const int pivotY = static_cast<int>( pivot.y );
    myCenterPoint.x = static_cast<int>( static_cast<float>( myCenterPoint.x - pivotX ) * scale.x + 0.5f ) + pivotX;
    myCenterPoint.y = static_cast<int>( static_cast<float>( myCenterPoint.y - pivotY ) * scale.y + 0.5f ) + pivotY;
}

void CQuilloDrawingData::EraseMe( const Vec2& point, float radius )
{
    if( !myIsErasable ||
        !ceng::math::IsPointInsideRect( point, Vec2( myRectMinX - radius, myRectMinY - radius ),
                                        Vec2( myRectMaxX + radius, myRectMaxY + radius ) ) )
        return;

    if( myUncompressedPoints.empty() && myPoints.size() >= 2 )
    {
        if( myBrush.IsEmpty() && !myBrushFile.empty() )
            InitBrush( myBrush, myBrushFile );
        for( size_t i = 1; i < myPoints.size(); ++i )
            ceng::CBrush::UncompressLine(
                ceng::CPoint<int>( static_cast<int>( myPoints[ i - 1 ].x ), static_cast<int>( myPoints[ i - 1 ].y ) ),
                ceng::CPoint<int>( static_cast<int>( myPoints[ i ].x ), static_cast<int>( myPoints[ i ].y ) ), &myBrush,
                myUncompressedPoints );
    }
    if( myUncompressedPoints.empty() )
        return;

    // A rubbed stamp collapses onto its neighbour before it; once every stamp sits on the
    // first stamp's old place, nothing of the stroke is left.
    const Vec2 first = myUncompressedPoints.front();
    const float radiusSquared = radius * radius;
    int survivors = 0;
    for( size_t i = 0; i < myUncompressedPoints.size(); ++i )
    {
        Vec2& stamp = myUncompressedPoints[ i ];
        if( ( stamp - point ).LengthSquared() < radiusSquared )
        {
            if( myUncompressedPoints.size() < 2 )
            {
                myUncompressedPoints.clear();
                myPoints.clear();
                break;
            }
            stamp = myUncompressedPoints[ i == 0 ? 1 : i - 1 ];
        }
        else if( stamp != first )
        {
            ++survivors;
        }
    }
    if( survivors == 0 )
    {
        myUncompressedPoints.clear();
        myPoints.clear();
    }
}

CQuilloDrawingData* CQuilloDrawingData::CreateClone( const CQuilloDrawingData* data )
{
    if( data == nullptr )
        return nullptr;
    if( data->GetType() == type_single )
        return new CQuilloDrawingData( *data );
    if( data->GetType() == type_collection )
        return new CQuilloDrawingDataCollection( static_cast<const CQuilloDrawingDataCollection&>( *data ) );
    return nullptr;
}

CQuilloDrawingData* CQuilloDrawingData::CreateEmptyPlaceHolder( const ceng::CPoint<int>& p )
{
    CQuilloDrawingData* placeholder = new CQuilloDrawingData;
    placeholder->myPoints.emplace_back( static_cast<float>( p.x ), static_cast<float>( p.y ) );
    placeholder->myColor = ceng::CColor<unsigned char>( 0, 0, 0, 0 );
    placeholder->FindRect();
    return placeholder;
}

// --- Collection --------------------------------------------------------------------------

CQuilloDrawingDataCollection::CQuilloDrawingDataCollection() : myMoveBy( 0, 0 ) {}

CQuilloDrawingDataCollection::CQuilloDrawingDataCollection( const CQuilloDrawingDataCollection& other ) :
    CQuilloDrawingData( other ),
    myMoveBy( other.myMoveBy )
{
    for( const std::unique_ptr<CQuilloDrawingData>& child : other.myDrawings )
        myDrawings.emplace_back( CreateClone( child.get() ) );
}

CQuilloDrawingDataCollection::~CQuilloDrawingDataCollection() = default;

void CQuilloDrawingDataCollection::AddDrawing( CQuilloDrawingData* data )
{
    if( data == nullptr )
        return;
    if( data->GetType() != type_collection )
    {
        myDrawings.emplace_back( data );
        return;
    }
    std::unique_ptr<CQuilloDrawingDataCollection> collection( static_cast<CQuilloDrawingDataCollection*>( data ) );
    for( const std::unique_ptr<CQuilloDrawingData>& child : collection->myDrawings )
        AddDrawing( CreateClone( child.get() ) );
}

int CQuilloDrawingDataCollection::GetType() const
{
    return type_collection;
}

bool CQuilloDrawingDataCollection::IsEmpty() const
{
    return myDrawings.empty();
}

void CQuilloDrawingDataCollection::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    ceng::CXmlNode* node = fs->GetCurrentNode();
    if( fs->IsWriting() )
    {
        ceng::CPoint<int> offset( static_cast<int>( FileUnitsX( static_cast<float>( myMoveBy.x ) ) ),
                                  static_cast<int>( FileUnitsY( static_cast<float>( myMoveBy.y ) ) ) );
        CPointSerializer<ceng::CPoint<int> > moveBy( &offset );
        ceng::XmlBindChild( fs, "MoveBy", moveBy );
        for( const std::unique_ptr<CQuilloDrawingData>& child : myDrawings )
            if( !child->IsEmpty() )
                node->AddChild( ceng::XmlConvertFrom( *child, "DrawData" ) );
        return;
    }

    myDrawings.clear();
    myMoveBy = ceng::CPoint<int>( 0, 0 );
    if( fs->HasChildNamed( "MoveBy" ) )
    {
        ceng::CPoint<int> offset( 0, 0 );
        CPointSerializer<ceng::CPoint<int> > moveBy( &offset );
        ceng::XmlBindChild( fs, "MoveBy", moveBy );
        // Written truncated; rounding here brings back the pixels that were written.
        myMoveBy.x = static_cast<int>( std::lround( PixelsX( static_cast<float>( offset.x ) ) ) );
        myMoveBy.y = static_cast<int>( std::lround( PixelsY( static_cast<float>( offset.y ) ) ) );
    }
    for( int i = 0; i < node->GetChildCount(); ++i )
    {
        ceng::CXmlNode* child = node->GetChild( i );
        if( child->GetName() != "DrawData" )
            continue;
        std::unique_ptr<CQuilloDrawingData> drawing( new CQuilloDrawingData );
        ceng::XmlConvertTo( child, *drawing );
        myDrawings.push_back( std::move( drawing ) );
    }
}

void CQuilloDrawingDataCollection::MoveBy( const Vec2& d )
{
    for( const std::unique_ptr<CQuilloDrawingData>& child : myDrawings )
        child->MoveBy( d );
}

void CQuilloDrawingDataCollection::FindRect()
{
    myRectMinX = rect_start;
    myRectMinY = rect_start;
    myRectMaxX = -rect_start;
    myRectMaxY = -rect_start;
    for( const std::unique_ptr<CQuilloDrawingData>& child : myDrawings )
    {
        child->FindRect();
        myRectMinX = std::min( myRectMinX, child->myRectMinX );
        myRectMinY = std::min( myRectMinY, child->myRectMinY );
        myRectMaxX = std::max( myRectMaxX, child->myRectMaxX );
        myRectMaxY = std::max( myRectMaxY, child->myRectMaxY );
    }
}

Vec2 CQuilloDrawingDataCollection::FindLowestCorner() const
{
    Vec2 lowest( 1000000.0f, 100000.0f );
    for( const std::unique_ptr<CQuilloDrawingData>& child : myDrawings )
    {
        const Vec2 corner = child->FindLowestCorner();
        lowest.x = std::min( lowest.x, corner.x );
        lowest.y = std::min( lowest.y, corner.y );
    }
    return lowest;
}

void CQuilloDrawingDataCollection::Resize( const Vec2& scale, const Vec2& pivot )
{
    for( const std::unique_ptr<CQuilloDrawingData>& child : myDrawings )
        child->Resize( scale, pivot );
}

void CQuilloDrawingDataCollection::EraseMe( const Vec2& point, float radius )
{
    for( const std::unique_ptr<CQuilloDrawingData>& child : myDrawings )
        child->EraseMe( point, radius );
}

// --- Free functions --------------------------------------------------------------------

void DrawingDataAddRandomness( CQuilloDrawingData* data, float amount )
{
    if( data == nullptr )
        return;
    if( data->GetType() == CQuilloDrawingData::type_collection )
    {
        for( const std::unique_ptr<CQuilloDrawingData>& child : static_cast<CQuilloDrawingDataCollection*>( data )->myDrawings )
            DrawingDataAddRandomness( child.get(), amount );
        return;
    }
    for( Vec2& p : data->myPoints )
    {
        const float dx = ceng::Randomf( -amount, amount );
        const float dy = ceng::Randomf( -amount, amount );
        p += Vec2( dx, dy );
    }
    Vec2 walk( 0.0f, 0.0f );
    for( Vec2& stamp : data->myUncompressedPoints )
    {
        walk.x = ceng::math::Clamp<float>( walk.x + ceng::Randomf( -0.1f * amount, 0.1f * amount ), -amount, amount );
        walk.y = ceng::math::Clamp<float>( walk.y + ceng::Randomf( -0.1f * amount, 0.1f * amount ), -amount, amount );
        stamp += walk;
    }
}

void DrawingDataRemoveAll( CQuilloDrawingDataCollection* collection )
{
    if( collection == nullptr )
        return;
    std::vector<std::unique_ptr<CQuilloDrawingData> >& drawings = collection->myDrawings;
    drawings.erase( std::remove_if( drawings.begin(), drawings.end(),
                                    []( const std::unique_ptr<CQuilloDrawingData>& d ) { return d->myIsErasable; } ),
                    drawings.end() );
}

void EraseMousePath( CQuilloDrawingDataCollection* collection, std::vector<Vec2> path, float radius, float step )
{
    if( collection == nullptr )
        return;
    if( !( step > 0.0f ) )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s Erasing along a path with a step of %g pixels: nothing is erased.\n",
                                              ceng::warning_prefix, step );
        return;
    }
    for( size_t i = 1; i < path.size(); ++i )
    {
        const Vec2 a = path[ i - 1 ];
        const Vec2 along = path[ i ] - a;
        const float length = along.Length();
        if( step > length )
        {
            collection->EraseMe( a, radius );
            continue;
        }
        // Counted in whole steps: a step far below the length could never lower it in floats.
        const Vec2 direction = along.Normalise();
        const long steps = static_cast<long>( std::ceil( length / step ) );
        for( long k = 1; k <= steps; ++k )
            collection->EraseMe( a + direction * ( step * static_cast<float>( k ) ), radius );
    }
}

} // namespace quillo
