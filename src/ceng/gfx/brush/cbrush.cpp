#include "ceng/gfx/brush/cbrush.h"

#include <cmath>

#include "ceng/gfx/brush/brushstepping.h"
#include "ceng/utils/random/random.h"

namespace ceng {

namespace {

const char* const type_names[] = { "brush_quillo", "brush_normal_alpha", "brush_eraser" };

} // namespace

std::string CBrush::asString( int type )
{
    if( type < brush_quillo || type > brush_eraser )
        return std::string();
    return type_names[ type ];
}

int CBrush::fromString( const std::string& name )
{
    if( name == type_names[ brush_normal_alpha ] )
        return brush_normal_alpha;
    if( name == type_names[ brush_eraser ] )
        return brush_eraser;
    return brush_quillo;
}

CBrush::CBrush() :
    myCurrentImage( nullptr ),
    myScatterX( 0.0f ),
    myScatterY( 0.0f ),
    myAngleJitter( 0.0f ),
    mySpacing( 0.0f ),
    myCarried( 0.0f ),
    myType( brush_quillo ),
    myMaxSizeX( 20.0f ),
    myMaxSizeY( 20.0f ),
    myColor( 255, 255, 255, 255 )
{
}

void CBrush::SetDrawingColor( const CColor<unsigned char>& colour )
{
    myColor = colour;
    if( myColor.a == 0 )
        myColor.a = 255;
}

bool CBrush::IsEmpty() const
{
    return myImages.empty();
}

CPoint<int> CBrush::GetMaxSize() const
{
    return CPoint<int>( static_cast<int>( myMaxSizeX + 0.5f ), static_cast<int>( myMaxSizeY + 0.5f ) );
}

CPoint<int> CBrush::GetBufferSize() const
{
    return CPoint<int>( static_cast<int>( myMaxSizeX * 0.5f + 0.5f ), static_cast<int>( myMaxSizeY * 0.5f + 0.5f ) );
}

void CBrush::UncompressLine( const CPoint<int>& p0, const CPoint<int>& p1, CBrush* brush,
                             std::vector<math::CVector2<float> >& out )
{
    if( brush == nullptr || brush->myCurrentImage == nullptr )
        return;
    StepAlongSegment( p0, p1, brush->mySpacing, brush->myCarried, brush->myScatterX, brush->myScatterY,
                      [&]( const math::CVector2<float>& centre, int index ) {
                          out.push_back( centre );
                          // Keeps the random sequence in step with DrawLine, whose stamps turn.
                          if( brush->myAngleJitter != 0.0f )
                              brush->RandomTurn();
                          if( index == 0 )
                              brush->PickImage();
                      } );
}

void CBrush::PickImage()
{
    if( !myImages.empty() )
        myCurrentImage = myImages[ static_cast<size_t>( Random( 0, static_cast<int>( myImages.size() ) - 1 ) ) ];
}

float CBrush::RandomTurn() const
{
    return Randomf( 0.0f, myAngleJitter * 360.0f );
}

} // namespace ceng
