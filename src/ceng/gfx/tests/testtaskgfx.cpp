#include "ceng/gfx/tests/testtaskgfx.h"

#include <cstdlib>
#include <ctime>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/logger/logger.h"

namespace ceng {

namespace {

const CTaskRegisterer<CTestTaskGfx> theRegisterer( "gfxtest" );

const char* const sprite_file = "data/dev/rotation_tester.xml";
const float angle_step = 0.05f;
const float full_turn = 6.2831850f;
const float wrap_above = 7.0f;

void WriteTestPattern( IPixel* screen )
{
    for( int y = 0; y < screen->GetHeight(); ++y )
    {
        for( int x = 0; x < screen->GetWidth(); ++x )
        {
            const unsigned char red = static_cast<unsigned char>( x / 3 );
            const unsigned char green = static_cast<unsigned char>( ( y % 128 ) * 2 );
            const unsigned char blue = static_cast<unsigned char>( ( x % 128 + y % 128 ) % 256 );
            screen->PutPixel( x, y, CColor<unsigned char>( red, green, blue, 255 ) );
        }
    }
}

} // namespace

CTestTaskGfx::CTestTaskGfx()
{
    std::srand( static_cast<unsigned int>( std::time( nullptr ) ) );
}

CTestTaskGfx::~CTestTaskGfx() = default;

bool CTestTaskGfx::Start()
{
    return Start( nullptr );
}

bool CTestTaskGfx::Start( CParameterList* )
{
    // Without the graphics task nothing would ever be drawn, and a run waiting for frames
    // would wait for good: the task stays parked instead.
    if( Gfx::myFactory == nullptr )
    {
        CLog::GetSingletonPtr()->Write( "[ERROR] Task %s not started: it draws with the graphics task, which is not "
                                        "running (start \"gfx\" first).\n",
                                        GetName().c_str() );
        return false;
    }
    myRotationTest = std::make_unique<CRotationTest>();
    WriteTestPattern( Gfx::myScreen );
    myRotationTest->mySprite.reset( CSpriteFactory::GetSingletonPtr()->GetSprite( sprite_file ) );
    myRotationTest->mySprite->MoveTo( 120, 120 );
    myRotationTest->mySprite->SetCenterPoint( 0, 100 );
    return true;
}

void CTestTaskGfx::Update()
{
    // Nothing to turn when the start was refused and the task was resumed anyway.
    if( !myRotationTest )
        return;
    CRotationTest& test = *myRotationTest;
    test.myAngle += angle_step;
    // Turned before the angle is wrapped, so the sprite sees angles up to 7.05.
    test.mySprite->RotateTest( test.myAngle );
    if( test.myAngle < 0.0f )
        test.myAngle += full_turn;
    if( test.myAngle > wrap_above )
        test.myAngle -= full_turn;
}

void CTestTaskGfx::Stop()
{
    myRotationTest.reset();
}

} // namespace ceng
