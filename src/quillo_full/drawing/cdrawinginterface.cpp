#include "quillo_full/drawing/cdrawinginterface.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/rectfunctions.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/work/workmeter.h"
#include "mq/mq_paths.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/drawing/cslowdrawer.h"

// Owned by the application shell in spirit; defined here, where it is read, so that the
// game world links without the shell.
bool bOptionsGamePlayLightDraw = false;

namespace quillo {

int pixel_buffer_size_x = 512;
int pixel_buffer_size_y = 352;
bool slow_drawing = false;
unsigned int slow_drawing_time = 1000;
bool can_we_draw_already = true;

namespace {

typedef ceng::math::CVector2<float> Vec2;

// The live stroke's buffer reaches this far past each screen edge.
constexpr int stroke_margin = 16;
// The window shown around a new stroke, and how far it grows per side and move.
constexpr int view_start_half = 40;
constexpr int view_growth = 16;
// Z of the sprites that stored drawings are painted into.
constexpr int drawing_z = 110;
// Drawings are refused above this many screen pixels a side, margin included. The screen is
// 480 x 320, a stroke is painted live in a 512 x 352 buffer and the largest level drawings
// span the screen; twice the stroke buffer leaves room for drawings reaching past the screen's
// edges. A broken file's stroke thousands of pixels long would otherwise ask for a surface of
// many megapixels, and take seconds to clear.
constexpr float largest_drawing_side = 1024.0f;

const ceng::CRect<int> hidden_view( 0, 0, 1, 1 );

int Truncate( float value )
{
    return static_cast<int>( value );
}

ceng::CPoint<int> TruncatedPoint( const Vec2& p )
{
    return ceng::CPoint<int>( Truncate( p.x ), Truncate( p.y ) );
}

// A copy of points moved by offset: a collection's children are painted from such copies
// so that painting never moves what is stored.
std::vector<Vec2> Moved( const std::vector<Vec2>& points, const ceng::CPoint<int>& offset )
{
    const Vec2 d( static_cast<float>( offset.x ), static_cast<float>( offset.y ) );
    std::vector<Vec2> moved( points );
    for( Vec2& p : moved )
        p += d;
    return moved;
}

// Marks a sprite as made at the screen scale: contents scale, retina flag, and an image
// rectangle of the sprite's rectangle in screen pixels.
void SetScreenScale( ceng::CSprite& sprite, float scale )
{
    sprite.myContentsScale = scale;
    sprite.myRetinaImage = isRetina();
    ceng::CRect<int> rect = sprite.GetRect();
    rect.w = Truncate( static_cast<float>( rect.w ) / scale );
    rect.h = Truncate( static_cast<float>( rect.h ) / scale );
    sprite.SetImageRect( rect );
}

// Where CreateEmptySurfaceFromPoints puts a surface for points and how large it makes it.
struct CSurfacePlan
{
    enum Verdict
    {
        no_area,
        too_large,
        made
    };
    Verdict verdict = no_area;
    /// Top-left of the sprite, in screen pixels.
    int x = 0;
    int y = 0;
    /// The surface's size, in its own pixels (screen pixels x scale / divisor).
    int width = 0;
    int height = 0;
    /// The sides asked for, margin included, in screen pixels.
    float sideX = 0.0f;
    float sideY = 0.0f;
};

CSurfacePlan PlanSurface( const std::vector<Vec2>& points, int margin, float divisor )
{
    Vec2 low( 10000.0f, 10000.0f );
    Vec2 high( -10000.0f, -10000.0f );
    for( const Vec2& p : points )
    {
        low = Vec2( std::min( low.x, p.x ), std::min( low.y, p.y ) );
        high = Vec2( std::max( high.x, p.x ), std::max( high.y, p.y ) );
    }
    const float scale = getMainScreenScale();
    CSurfacePlan plan;
    plan.sideX = high.x - low.x + 2.0f * static_cast<float>( margin );
    plan.sideY = high.y - low.y + 2.0f * static_cast<float>( margin );
    const float w = plan.sideX * scale / divisor;
    const float h = plan.sideY * scale / divisor;
    // No points (the bounds stay inverted) give no area, hence no surface.
    if( !( w >= 1.0f && h >= 1.0f ) )
        return plan;
    if( plan.sideX > largest_drawing_side || plan.sideY > largest_drawing_side )
    {
        plan.verdict = CSurfacePlan::too_large;
        return plan;
    }
    plan.verdict = CSurfacePlan::made;
    plan.x = static_cast<int>( low.x - static_cast<float>( margin ) );
    plan.y = static_cast<int>( low.y - static_cast<float>( margin ) );
    plan.width = static_cast<int>( w );
    plan.height = static_cast<int>( h );
    return plan;
}

// Clears every pixel of image outside the w x h rectangle at (x, y) (image pixels; it may
// reach past the image).
void CleanOutside( ceng::IPixel& image, int x, int y, int w, int h )
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const int top = std::clamp( y, 0, height );
    const int bottom = std::clamp( y + h, top, height );
    const int left = std::clamp( x, 0, width );
    const int right = std::clamp( x + w, left, width );
    const ceng::CRect<int> strips[] = { ceng::CRect<int>( 0, 0, width, top ),
                                        ceng::CRect<int>( 0, bottom, width, height - bottom ),
                                        ceng::CRect<int>( 0, top, left, bottom - top ),
                                        ceng::CRect<int>( right, top, width - right, bottom - top ) };
    for( const ceng::CRect<int>& strip : strips )
        if( strip.w > 0 && strip.h > 0 )
            image.Clean( strip );
}

// One axis (start, extent) of the dirty rectangle grows to take in a stamp of reach pixels on
// each side of position; the far edge stays where it was when the near one moves.
void ReachAxis( int& start, int& extent, int position, int reach )
{
    if( position + reach >= start + extent )
        extent = position + reach - start;
    if( position - reach <= start )
    {
        const int end = start + extent;
        start = position - reach;
        extent = end - start;
    }
}

// One axis of the view rectangle grows by one step on each side the stamp reaches, so the
// shown window never jumps by more than a step per move.
void WidenAxis( int& start, int& extent, int position, int reach )
{
    if( position + reach >= start + extent )
        extent += view_growth;
    if( position - reach <= start )
    {
        start -= view_growth;
        extent += view_growth;
    }
}

void SetCentre( ceng::CSprite* sprite, const ceng::CPoint<int>& centre )
{
    sprite->SetCenterPoint( centre.x - sprite->GetX(), centre.y - sprite->GetY() );
}

ceng::CSmartPtr<ceng::CSprite> CreateSingleDrawing( CQuilloDrawingData* data, float divisor )
{
    if( slow_drawing )
        return CreateASlowDrawing( data, slow_drawing_time );
    if( data->myBrush.IsEmpty() )
        InitBrush( data->myBrush, data->myBrushFile );
    ceng::CSmartPtr<ceng::CSprite> sprite( ceng::CreateSurfaceFromPoints(
        data->myPoints, data->myUncompressedPoints, &data->myBrush, data->myColor, drawing_margin_px, divisor ) );
    if( sprite.Get() != nullptr )
        SetCentre( sprite.Get(), data->myCenterPoint );
    return sprite;
}

ceng::CSmartPtr<ceng::CSprite> CreateCollectionDrawing( CQuilloDrawingDataCollection* collection, float divisor )
{
    if( collection->myBrush.IsEmpty() )
        InitBrush( collection->myBrush, collection->myBrushFile );
    if( collection->myDrawings.empty() )
        return ceng::CSmartPtr<ceng::CSprite>();

    const ceng::CPoint<int>& offset = collection->myMoveBy;
    Vec2 low( 10000.0f, 10000.0f );
    Vec2 high( -10000.0f, -10000.0f );
    bool haveCentre = false;
    ceng::CPoint<int> centre;
    for( const std::unique_ptr<CQuilloDrawingData>& child : collection->myDrawings )
    {
        for( const Vec2& p : Moved( child->myPoints, offset ) )
        {
            low = Vec2( std::min( low.x, p.x ), std::min( low.y, p.y ) );
            high = Vec2( std::max( high.x, p.x ), std::max( high.y, p.y ) );
        }
        const ceng::CPoint<int> childCentre( child->myCenterPoint.x + offset.x, child->myCenterPoint.y + offset.y );
        if( !child->myPoints.empty() && childCentre != ceng::CPoint<int>( 0, 0 ) )
        {
            centre = childCentre;
            haveCentre = true;
        }
    }

    ceng::CSmartPtr<ceng::CSprite> sprite( ceng::CreateEmptySurfaceFromPoints(
        { low, high }, &collection->myBrush, ceng::CColor<unsigned char>( 0, 0, 0, 255 ), drawing_margin_px, divisor ) );
    if( sprite.Get() == nullptr )
        return sprite;
    for( const std::unique_ptr<CQuilloDrawingData>& child : collection->myDrawings )
    {
        if( slow_drawing )
        {
            child->myBrush.SetDrawingColor( child->myColor );
            CreateASlowDrawingImpl( child.get(), slow_drawing_time, sprite, offset );
            continue;
        }
        if( child->myBrush.IsEmpty() )
            InitBrush( child->myBrush, child->myBrushFile );
        child->myBrush.SetDrawingColor( child->myColor );
        ceng::DrawToASprite( Moved( child->myPoints, offset ), Moved( child->myUncompressedPoints, offset ),
                             &child->myBrush, child->myColor, 0, sprite.Get() );
    }
    if( haveCentre )
        SetCentre( sprite.Get(), centre );
    return sprite;
}

// The player's own strokes, the live one and each finished one: bounded by the stroke bound,
// never charged to a level's meter nor refused by it. The one way a sprite is made outside a
// level's refusal while its lines or load may run.
ceng::CSprite* NewPlayersStrokeSprite()
{
    const ceng::CWorkScope players( nullptr );
    return new ceng::CSprite;
}

} // namespace

// --- The live stroke -------------------------------------------------------------------

class CDrawingInterface::CDrawingInterfaceImpl
{
public:
    explicit CDrawingInterfaceImpl( bool zoomable ) :
        myBrushFile( default_brush_file ),
        myStrokeBuffer( nullptr ),
        myColor( 55, 68, 223, 0 ),
        myDrawing( false ),
        myZoomable( zoomable ),
        myDrawingZ( 100 ),
        myOutputZ( 110 )
    {
        InitBrush( myBrush, myBrushFile );
        SetUpStrokeSprite();
    }

    // The stroke sprite takes its place among the layer's sprites at once, so that its order
    // among sprites of its Z stays as it always was; its buffer comes with the first stroke.
    void SetUpStrokeSprite()
    {
        myStrokeSprite = NewPlayersStrokeSprite();
        SetScreenScale( *myStrokeSprite.Get(), getMainScreenScale() );
        myStrokeSprite->SetZoomability( myZoomable );
        myStrokeSprite->SetZ( myDrawingZ );
        myStrokeSprite->SetSpriteLayer( ceng::CScreenLayer::GetSingletonPtr() );
    }

    // The buffer covering the screen and its margin, shown by the sprite at (-16, -16): a
    // level where nothing is drawn never needs its megabyte or two.
    void MakeStrokeBufferOnce()
    {
        if( myStrokeBuffer != nullptr )
            return;
        const float scale = getMainScreenScale();
        pixel_buffer_size_x = Truncate( 512.0f * scale );
        pixel_buffer_size_y = Truncate( 352.0f * scale );
        myStrokeBuffer = ceng::Gfx::NewBuffer( pixel_buffer_size_x, pixel_buffer_size_y );
        myStrokeBuffer->Clean( ceng::CRect<int>( 0, 0, pixel_buffer_size_x, pixel_buffer_size_y ) );
        myStrokeSprite->SetUseBackground( false );
        myStrokeSprite->SetPixelData( myStrokeBuffer );
        myStrokeSprite->MoveTo( -stroke_margin, -stroke_margin );
        // Zoomability is a state of the surface, which the sprite has only now.
        myStrokeSprite->SetZoomability( myZoomable );
    }

    // The dirty rectangle in the stroke buffer's pixels, cut to the buffer.
    ceng::CRect<int> DirtyInBuffer() const
    {
        const float scale = getMainScreenScale();
        ceng::CRect<int> rect( Truncate( scale * static_cast<float>( myDirty.x + stroke_margin ) ),
                               Truncate( scale * static_cast<float>( myDirty.y + stroke_margin ) ),
                               Truncate( scale * static_cast<float>( myDirty.w ) ),
                               Truncate( scale * static_cast<float>( myDirty.h ) ) );
        ceng::RectKeepInside( rect, ceng::CRect<int>( 0, 0, pixel_buffer_size_x, pixel_buffer_size_y ) );
        return rect;
    }

    // Idle again: the live stroke hidden and its part of the buffer clean for the next one.
    void FinishStroke()
    {
        myDrawing = false;
        myView = hidden_view;
        myStrokeSprite->SetScrollRect( myView );
        myStrokeBuffer->Clean( DirtyInBuffer() );
    }

    ceng::CSmartPtr<ceng::CSprite> CopyOutStroke() const
    {
        const float scale = getMainScreenScale();
        const int w = Truncate( scale * static_cast<float>( myDirty.w ) );
        const int h = Truncate( scale * static_cast<float>( myDirty.h ) );
        ceng::CSmartPtr<ceng::CSprite> sprite( NewPlayersStrokeSprite() );
        ceng::IPixel* buffer = ceng::Gfx::NewSharedBuffer( w, h );
        // Only the part of the dirty rectangle inside the stroke buffer holds paint; it keeps
        // its place in the new buffer.
        const ceng::CRect<int> source = DirtyInBuffer();
        const int left = Truncate( scale * static_cast<float>( myDirty.x + stroke_margin ) );
        const int top = Truncate( scale * static_cast<float>( myDirty.y + stroke_margin ) );
        if( source.w > 0 && source.h > 0 )
            myStrokeBuffer->BlitTo( buffer, source, ceng::CRect<int>( source.x - left, source.y - top, source.w, source.h ) );
        sprite->SetUseBackground( false );
        sprite->SetPixelData( buffer );
        sprite->MoveTo( myDirty.x, myDirty.y );
        sprite->SetZ( myOutputZ );
        sprite->SetSpriteLayer( ceng::CScreenLayer::GetSingletonPtr() );
        SetScreenScale( *sprite.Get(), scale );
        return sprite;
    }

    ceng::CBrush myBrush;
    std::string myBrushFile;
    ceng::CSmartPtr<ceng::CSprite> myStrokeSprite;
    /// The stroke sprite's surface, owned by the sprite; null until the first stroke.
    ceng::IPixel* myStrokeBuffer;
    ceng::CColor<unsigned char> myColor;
    ceng::CPoint<int> myLastPoint;
    ceng::CRect<int> myView;
    ceng::CRect<int> myDirty;
    // Screen pixels the stroke has run so far; past the drawing bound nothing more is painted.
    float myStrokeLengthPx = 0.0f;
    bool myDrawing;
    bool myZoomable;
    int myDrawingZ;
    int myOutputZ;
};

CDrawingInterface::CDrawingInterface( bool zoomable ) : myImpl( new CDrawingInterfaceImpl( zoomable ) ) {}

CDrawingInterface::~CDrawingInterface() = default;

void CDrawingInterface::StartDrawing( const ceng::CPoint<int>& p )
{
    CDrawingInterfaceImpl& impl = *myImpl;
    impl.myLastPoint = p;
    if( impl.myDrawing )
        return;
    const ceng::CPoint<int> half = impl.myBrush.GetBufferSize();
    impl.myDirty = ceng::CRect<int>( p.x - half.x, p.y - half.y, 2 * half.x, 2 * half.y );
    impl.myView = ceng::CRect<int>( p.x - view_start_half, p.y - view_start_half, 2 * view_start_half, 2 * view_start_half );
    impl.MakeStrokeBufferOnce();
    impl.myStrokeSprite->SetScrollRect( impl.myView );
    impl.myStrokeLengthPx = 0.0f;
    impl.myDrawing = true;
}

void CDrawingInterface::DrawTo( const ceng::CPoint<int>& p )
{
    CDrawingInterfaceImpl& impl = *myImpl;
    if( impl.myDrawing )
        impl.myStrokeLengthPx += Vec2( static_cast<float>( p.x - impl.myLastPoint.x ),
                                       static_cast<float>( p.y - impl.myLastPoint.y ) ).Length();
    // The stored drawing keeps no more than this; painting on would only cost time.
    if( impl.myDrawing && impl.myStrokeLengthPx <= max_drawing_length_px )
    {
        const ceng::CPoint<int> size = impl.myBrush.GetMaxSize();
        ReachAxis( impl.myDirty.x, impl.myDirty.w, p.x, size.x );
        ReachAxis( impl.myDirty.y, impl.myDirty.h, p.y, size.y );
        WidenAxis( impl.myView.x, impl.myView.w, p.x, size.x );
        WidenAxis( impl.myView.y, impl.myView.h, p.y, size.y );
        if( impl.myView != impl.myStrokeSprite->GetScrollRect() )
            impl.myStrokeSprite->SetScrollRect( impl.myView );
        if( !bOptionsGamePlayLightDraw )
            ceng::CBrush::DrawLine( impl.myLastPoint, p, &impl.myBrush, impl.myStrokeSprite.Get() );
    }
    impl.myLastPoint = p;
}

ceng::CSmartPtr<ceng::CSprite> CDrawingInterface::EndDrawing()
{
    CDrawingInterfaceImpl& impl = *myImpl;
    if( !impl.myDrawing )
        return ceng::CSmartPtr<ceng::CSprite>();
    ceng::CSmartPtr<ceng::CSprite> sprite;
    if( !bOptionsGamePlayLightDraw )
        sprite = impl.CopyOutStroke();
    impl.FinishStroke();
    return sprite;
}

void CDrawingInterface::CancelDrawing()
{
    if( myImpl->myDrawing )
        myImpl->FinishStroke();
}

bool CDrawingInterface::IsDrawing() const
{
    return myImpl->myDrawing;
}

void CDrawingInterface::SetDrawingZ( int z )
{
    myImpl->myDrawingZ = z;
    myImpl->myStrokeSprite->SetZ( z );
}

void CDrawingInterface::SetOutputDrawingZ( int z )
{
    myImpl->myOutputZ = z;
}

void CDrawingInterface::SetDrawingColor( const ceng::CColor<unsigned char>& colour )
{
    myImpl->myColor = colour;
    myImpl->myBrush.SetDrawingColor( colour );
}

ceng::CColor<unsigned char> CDrawingInterface::GetDrawingColor() const
{
    return myImpl->myColor;
}

void CDrawingInterface::LoadBrushFromFile( const std::string& file )
{
    if( file == myImpl->myBrushFile )
        return;
    myImpl->myBrushFile = file;
    InitBrush( myImpl->myBrush, file );
}

std::string CDrawingInterface::GetBrushFile() const
{
    return myImpl->myBrushFile;
}

const ceng::CBrush& CDrawingInterface::GetBrush() const
{
    return myImpl->myBrush;
}

ceng::CRect<int> CDrawingInterface::GetDirtyRect() const
{
    return myImpl->myDirty;
}

ceng::CRect<int> CDrawingInterface::GetViewRect() const
{
    return myImpl->myView;
}

ceng::CSprite* CDrawingInterface::GetStrokeSprite() const
{
    return myImpl->myStrokeSprite.Get();
}

// --- Stored drawings -------------------------------------------------------------------

void InitBrush( ceng::CBrush& brush, const std::string& file )
{
    brush.ReadFile( file );
}

ceng::CSmartPtr<ceng::CSprite> CreateDrawing( CQuilloDrawingData* data, bool /*unused*/, float divisor )
{
    if( data == nullptr )
        return ceng::CSmartPtr<ceng::CSprite>();
    if( data->GetType() == CQuilloDrawingData::type_single )
        return CreateSingleDrawing( data, divisor );
    if( data->GetType() == CQuilloDrawingData::type_collection )
        return CreateCollectionDrawing( static_cast<CQuilloDrawingDataCollection*>( data ), divisor );
    return ceng::CSmartPtr<ceng::CSprite>();
}

ceng::CSmartPtr<ceng::CSprite> FitToDrawing( const ceng::CSmartPtr<ceng::CSprite>& painted, const CQuilloDrawingData& data )
{
    ceng::IPixel* source = painted.Get() ? painted->GetPixelData( painted.Get() ) : nullptr;
    if( source == nullptr || source->GetType() == 0 || data.GetType() != CQuilloDrawingData::type_single )
        return painted;
    ceng::CSmartPtr<ceng::CSprite> fitted(
        ceng::CreateEmptySurfaceFromPoints( data.myPoints, nullptr, data.myColor, drawing_margin_px, 1.0f ) );
    ceng::IPixel* target = fitted.Get() ? fitted->GetPixelData( fitted.Get() ) : nullptr;
    if( target == nullptr )
        return painted;

    // Both surfaces are at the screen scale; the copy is clipped to both, since the device
    // copies only rectangles that lie wholly inside.
    const float scale = getMainScreenScale();
    const ceng::CRect<int> from = painted->GetRect();
    const ceng::CRect<int> to = fitted->GetRect();
    const int dx = Truncate( scale * static_cast<float>( from.x - to.x ) );
    const int dy = Truncate( scale * static_cast<float>( from.y - to.y ) );
    const int left = std::max( 0, -dx );
    const int top = std::max( 0, -dy );
    const int right = std::min( source->GetWidth(), target->GetWidth() - dx );
    const int bottom = std::min( source->GetHeight(), target->GetHeight() - dy );
    if( right > left && bottom > top )
        source->BlitTo( target, ceng::CRect<int>( left, top, right - left, bottom - top ),
                        ceng::CRect<int>( left + dx, top + dy, right - left, bottom - top ) );
    fitted->SetZ( painted->GetZ() );
    return fitted;
}

ceng::CSmartPtr<ceng::CSprite> CreateFittedDrawing( CQuilloDrawingData& plain, const CQuilloDrawingData& stored )
{
    const CSurfacePlan from = PlanSurface( plain.myPoints, drawing_margin_px, 1.0f );
    const CSurfacePlan to = PlanSurface( stored.myPoints, drawing_margin_px, 1.0f );
    // Slow drawers paint the first surface later; the other cases refuse a surface, with the
    // warnings they give: both go the long way.
    const bool single = plain.GetType() == CQuilloDrawingData::type_single && stored.GetType() == CQuilloDrawingData::type_single;
    if( slow_drawing || !single || from.verdict != CSurfacePlan::made || to.verdict != CSurfacePlan::made )
        return FitToDrawing( CreateDrawing( &plain, false, 1.0f ), stored );

    if( plain.myBrush.IsEmpty() )
        InitBrush( plain.myBrush, plain.myBrushFile );
    ceng::CSmartPtr<ceng::CSprite> fitted( ceng::CreateEmptySurfaceFromPoints(
        stored.myPoints, &plain.myBrush, plain.myColor, drawing_margin_px, 1.0f ) );
    ceng::IPixel* image = fitted.Get() ? fitted->GetPixelData( fitted.Get() ) : nullptr;
    if( image == nullptr || image->GetType() == 0 )
        return FitToDrawing( CreateDrawing( &plain, false, 1.0f ), stored );

    // A pixel's paint depends only on the stamps over it, so painting here gives what the
    // plain surface would hold where the two overlap; beyond the plain surface the stamps
    // would have been cut off.
    ceng::DrawToASprite( plain.myPoints, plain.myUncompressedPoints, &plain.myBrush, plain.myColor, 0, fitted.Get() );
    const float scale = getMainScreenScale();
    CleanOutside( *image, Truncate( scale * static_cast<float>( from.x - to.x ) ),
                  Truncate( scale * static_cast<float>( from.y - to.y ) ), from.width, from.height );
    return fitted;
}

void SetSlowDrawing( bool on, unsigned int timeMs )
{
    slow_drawing = on;
    slow_drawing_time = timeMs;
}

void SetCanWeDrawAlready( bool can )
{
    can_we_draw_already = can;
}

} // namespace quillo

namespace ceng {

CSprite* CreateEmptySurfaceFromPoints( const std::vector<math::CVector2<float> >& points, CBrush* brush,
                                       const CColor<unsigned char>& colour, int margin, float divisor )
{
    const quillo::CSurfacePlan plan = quillo::PlanSurface( points, margin, divisor );
    if( plan.verdict == quillo::CSurfacePlan::no_area )
        return nullptr;
    if( plan.verdict == quillo::CSurfacePlan::too_large )
    {
        CLog::GetSingletonPtr()->Write( "%s A drawing of %g x %g pixels is too large to paint (more than %g a side); it "
                                        "is left out.\n",
                                        warning_prefix, plan.sideX, plan.sideY, quillo::largest_drawing_side );
        return nullptr;
    }
    const float scale = getMainScreenScale();
    const int width = plan.width;
    const int height = plan.height;
    // A content's drawing holds its surface while it plays, as a picture holds its pixels: a
    // collection's surface spans its children, however short their strokes.
    const size_t bytes = static_cast<size_t>( width ) * static_cast<size_t>( height ) * sizeof( uint32_t );
    if( !LoadBudgetAllowsSurface( "a drawing of " + std::to_string( width ) + " x " + std::to_string( height ) + " pixels",
                                  bytes ) )
        return nullptr;
    // A new buffer is transparent already.
    IPixel* buffer = Gfx::NewSharedBuffer( width, height );
    if( brush != nullptr )
        brush->SetDrawingColor( colour );

    // A drawing a level's work meter refuses is left out, as one of no area is.
    CSprite* sprite = AllowedOrNull( new CSprite( buffer ) );
    if( sprite == nullptr )
        return nullptr;
    sprite->MoveTo( plan.x, plan.y );
    sprite->Resize( static_cast<int>( static_cast<float>( width ) * divisor ),
                    static_cast<int>( static_cast<float>( height ) * divisor ) );
    sprite->SetZ( quillo::drawing_z );
    sprite->SetSpriteLayer( CScreenLayer::GetSingletonPtr() );
    quillo::SetScreenScale( *sprite, scale );
    return sprite;
}

void DrawToASprite( const std::vector<math::CVector2<float> >& points, const std::vector<math::CVector2<float> >& stamps,
                    CBrush* brush, const CColor<unsigned char>& /*colour*/, int /*unused*/, CSprite* sprite )
{
    if( stamps.empty() )
    {
        for( size_t i = 1; i < points.size(); ++i )
            CBrush::DrawLine( quillo::TruncatedPoint( points[ i - 1 ] ), quillo::TruncatedPoint( points[ i ] ), brush,
                              sprite );
        return;
    }
    // Rubbed stamps sit on their neighbour's place: each place is stamped once.
    for( size_t i = 0; i < stamps.size(); ++i )
        if( i == 0 || stamps[ i ] != stamps[ i - 1 ] )
            CBrush::DrawOnce( CPoint<int>( static_cast<int>( stamps[ i ].x + 0.5f ), static_cast<int>( stamps[ i ].y + 0.5f ) ),
                              brush, sprite );
}

CSprite* CreateSurfaceFromPoints( const std::vector<math::CVector2<float> >& points,
                                  const std::vector<math::CVector2<float> >& stamps, CBrush* brush,
                                  const CColor<unsigned char>& colour, int margin, float divisor )
{
    CSprite* sprite = CreateEmptySurfaceFromPoints( points, brush, colour, margin, divisor );
    if( sprite != nullptr )
        DrawToASprite( points, stamps, brush, colour, 0, sprite );
    return sprite;
}

} // namespace ceng
