/*
 * Checks how CExternalAnimator maps time to a value t and hands it to a sprite masker: alpha
 * fades, sine moves and a recording masker that logs every value it gets. Each animator is made
 * with new and never kept; it lists itself with the updater, and the updater's Update(now) drives
 * it and deletes it once past its end. Timing starts at the updater's last pass; pause, speed
 * changes, formulas, clamping, destroying the sprite and a refusing work meter each change what
 * reaches the masker. Each test builds a CAnimationBed first so that it gets a fresh updater.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation_fixture.h"
#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/animation/externalanimator.h"
#include "ceng/gfx/gfx.h"
#include "support/fake_work_meter.h"
#include "support/log_capture.h"

using ceng::CAnimationUpdator;
using ceng::CExternalAnimator;
using ceng::CPoint;
using ceng::CSprite;
using ceng::CSpriteMoveToUpdator;
using ceng::CSpriteSetAlphaUpdator;
using testsupport::CAnimationBed;

namespace {

// Fetched on every call rather than kept, because each CAnimationBed deletes the updater that was
// there before.
CAnimationUpdator* Updator()
{
    return CAnimationUpdator::GetSingletonPtr();
}

// A plain sprite showing the fake 64 x 32 sheet, placed at x, y so that moves can be measured from
// a known start.
std::unique_ptr<CSprite> SheetSprite( int x = 0, int y = 0 )
{
    auto sprite = std::make_unique<CSprite>( ceng::Gfx::LoadImage( testsupport::SheetFile(), ceng::types::global_color_key ) );
    sprite->MoveTo( x, y );
    return sprite;
}

// A masker that writes down every value and whether it still exists.
class CRecordingMasker : public ceng::ISpriteMasker
{
public:
    // Sets the flag here and clears it in the destructor, so a test can see when the updater or
    // the sprite has deleted the masker.
    CRecordingMasker( CSprite* sprite, std::vector<float>& values, bool& alive )
        : ISpriteMasker( sprite ), myValues( values ), myAlive( alive )
    {
        myAlive = true;
    }
    ~CRecordingMasker() override { myAlive = false; }
    void Update( float value ) override { myValues.push_back( value ); }

private:
    std::vector<float>& myValues;
    bool& myAlive;
};

TEST( ExternalAnimator, AnAlphaFadeDownIsHalfWayAt500OfAThousandMilliseconds )
{
    const struct
    {
        unsigned char from;
        unsigned char to;
        int atHalf;
    } cases[] = { { 255, 0, 128 }, { 0, 255, 127 }, { 200, 100, 150 } };
    for( const auto& c : cases )
    {
        CAnimationBed bed;
        auto sprite = SheetSprite();
        sprite->SetAlpha( c.from );
        // A pass at 0 first, so the animator made next counts its time from 0.
        Updator()->Update( 0 );
        // The last argument 1 applies every value; the "t" formula with clamping keeps t within
        // 0..1.
        new CExternalAnimator( new CSpriteSetAlphaUpdator( sprite.get(), c.to, 1 ), 1000, "t", true );
        Updator()->Update( 500 );
        EXPECT_EQ( sprite->GetAlpha(), c.atHalf ) << int( c.from ) << " to " << int( c.to );
        Updator()->Update( 1000 );
        EXPECT_EQ( sprite->GetAlpha(), c.to );
        // At exactly 1000 ms t reaches 1 and is applied, but the animator is only deleted at a
        // later pass past its end.
        EXPECT_EQ( Updator()->GetExternalCount(), 1 ) << "t = 1 is applied once without ending";
        Updator()->Update( 1016 );
        EXPECT_EQ( sprite->GetAlpha(), c.to );
        EXPECT_EQ( Updator()->GetExternalCount(), 0 ) << "past the end it is deleted";
    }
}

TEST( ExternalAnimator, AnAlphaFadeAppliesEveryNthValueAndAlwaysTheLast )
{
    CAnimationBed bed;
    auto sprite = SheetSprite();
    Updator()->Update( 0 );
    // With a step of 2 only every second value is applied: the 10 ms pass (t = 0.1) leaves 255, 20
    // ms gives 255 × (1 − 0.2) = 204, 30 ms is skipped, and 40 ms gives 153.
    new CExternalAnimator( new CSpriteSetAlphaUpdator( sprite.get(), 0, 2 ), 100, "", true );
    const struct
    {
        unsigned int now;
        int alpha;
    } passes[] = { { 10, 255 }, { 20, 204 }, { 30, 204 }, { 40, 153 }, { 100, 0 }, { 101, 0 } };
    for( const auto& pass : passes )
    {
        Updator()->Update( pass.now );
        EXPECT_EQ( sprite->GetAlpha(), pass.alpha ) << pass.now << " ms";
    }
}

TEST( ExternalAnimator, ASineMoveIsQuickFirstAndEndsOnePixelShortOfTheTarget )
{
    CAnimationBed bed;
    auto sprite = SheetSprite( 100, 50 );
    Updator()->Update( 1000 );
    // From (100, 50) to (300, 10) over 2000 ms, starting from the pass at 1000 ms, so t reaches 1
    // at 3000 ms.
    new CExternalAnimator( new CSpriteMoveToUpdator( sprite.get(), CPoint<int>( 300, 10 ) ), 2000, "sin(t*1.57)", false );
    std::vector<int> xs;
    for( unsigned int now = 1500; now <= 3000; now += 500 )
    {
        Updator()->Update( now );
        xs.push_back( sprite->GetX() );
    }
    ASSERT_EQ( xs.size(), 4u );
    // sin(t*1.57) climbs steeply first, so the first 500 ms move further than the last 500 ms.
    EXPECT_GT( xs[ 0 ] - 100, xs[ 3 ] - xs[ 2 ] ) << "the first quarter moves more than the last";
    // sin(1.57) is just below 1, so x = 100 + 199.99… truncates to 299, and y = 50 − 39.99…
    // truncates to 11.
    EXPECT_EQ( sprite->GetX(), 299 );
    EXPECT_EQ( sprite->GetY(), 11 ) << "truncated toward zero on the way down too";
    Updator()->Update( 3016 );
    EXPECT_EQ( Updator()->GetExternalCount(), 0 );
}

TEST( ExternalAnimator, TimeStartsAtTheUpdatersLastPassAndPausedTimeDoesNotCount )
{
    CAnimationBed bed;
    std::vector<float> values;
    bool alive = false;
    auto sprite = SheetSprite();
    // Made before any pass, so it starts at the fresh updater's last pass time of 0; 250 ms gives
    // t = 0.25.
    auto* animator = new CExternalAnimator( new CRecordingMasker( sprite.get(), values, alive ), 1000, "", false );
    Updator()->Update( 250 );
    animator->Pause();
    // Paused from 250 ms to 900 ms, so these passes record nothing and the 650 ms do not count: at
    // 1150 ms only 500 ms have run, giving 0.5.
    Updator()->Update( 400 );
    Updator()->Update( 900 );
    animator->Resume();
    Updator()->Update( 1150 );
    EXPECT_EQ( values, ( std::vector<float>{ 0.25f, 0.5f } ) ) << "an animator made before the first pass starts at 0";
}

TEST( ExternalAnimator, SetSpeedRescalesWhatIsLeftAndSpeedOneRestoresTheTiming )
{
    CAnimationBed bed;
    std::vector<float> values;
    bool alive = false;
    auto sprite = SheetSprite();
    Updator()->Update( 0 );
    auto* faster = new CExternalAnimator( new CRecordingMasker( sprite.get(), values, alive ), 1000, "", false );
    Updator()->Update( 500 );
    // At t = 0.5 the 500 ms left run twice as fast in 250 ms: 625 ms gives 0.75 and 750 ms gives
    // 1.0.
    faster->SetSpeed( 2.0f );
    Updator()->Update( 625 );
    Updator()->Update( 750 );
    EXPECT_EQ( values, ( std::vector<float>{ 0.5f, 0.75f, 1.0f } ) ) << "250 ms were left";
    // Just past the rescaled end, the updater deletes the animator and its masker.
    Updator()->Update( 751 );
    EXPECT_FALSE( alive );

    values.clear();
    Updator()->Update( 1000 );
    auto* restored = new CExternalAnimator( new CRecordingMasker( sprite.get(), values, alive ), 1000, "", false );
    Updator()->Update( 1500 );
    restored->SetSpeed( 2.0f );
    // Going back to speed 1 restores the first timing: 1750 ms is 750 ms after the start, so t =
    // 0.75.
    restored->SetSpeed( 1.0f );
    Updator()->Update( 1750 );
    EXPECT_EQ( values, ( std::vector<float>{ 0.5f, 0.75f } ) ) << "the original timing";

    testsupport::CLogCapture log;
    // Zero and negative speeds are refused with a warning, so 1800 ms still reads 800 of 1000 ms.
    restored->SetSpeed( 0.0f );
    restored->SetSpeed( -1.0f );
    EXPECT_TRUE( log.Contains( "[WARNING] An animation speed of 0 is refused" ) );
    Updator()->Update( 1800 );
    EXPECT_EQ( values.back(), 0.8f ) << "refused speeds changed nothing";
}

TEST( ExternalAnimator, ClampingAndFormulas )
{
    const struct
    {
        const char* formula;
        bool clamp;
        float at;  // t
        float value;
        const char* why;
    } cases[] = {
        { "", false, 0.25f, 0.25f, "no formula: t" },
        { "t*4", false, 0.5f, 2.0f, "unclamped" },
        { "t*4", true, 0.5f, 1.0f, "clamped above" },
        { "t-1", true, 0.5f, 0.0f, "clamped below" },
        { "t*t", false, 0.00001f, 1e-10f, "small values in exponent form still read" },
    };
    for( const auto& c : cases )
    {
        CAnimationBed bed;
        std::vector<float> values;
        bool alive = false;
        auto sprite = SheetSprite();
        CExternalAnimator* animator =
            new CExternalAnimator( new CRecordingMasker( sprite.get(), values, alive ), 1000, c.formula, c.clamp );
        // CallUpdator applies the formula and clamping to the given t directly, without any pass
        // of the updater.
        animator->CallUpdator( c.at );
        ASSERT_EQ( values.size(), 1u ) << c.why;
        EXPECT_NEAR( values[ 0 ], c.value, 1e-6 ) << c.why;
    }

    CAnimationBed bed;
    std::vector<float> values;
    bool alive = false;
    auto sprite = SheetSprite();
    CExternalAnimator* sqrt =
        new CExternalAnimator( new CRecordingMasker( sprite.get(), values, alive ), 1000, "sqrt(t)", false );
    // t is put into the formula as text, the t inside "sqrt" as well, so the result is not the
    // square root of 0.25.
    sqrt->CallUpdator( 0.25f );
    EXPECT_NE( values.at( 0 ), 0.5f ) << "the t of sqrt is replaced too, so the formula is no square root";
}

TEST( ExternalAnimator, ADurationOfZeroNeverRunsNorEnds )
{
    CAnimationBed bed;
    std::vector<float> values;
    bool alive = false;
    auto sprite = SheetSprite();
    // A duration of 0: the masker is never called and the animator stays listed through every
    // pass.
    new CExternalAnimator( new CRecordingMasker( sprite.get(), values, alive ), 0, "", false );
    for( unsigned int now = 0; now < 5000; now += 1000 )
        Updator()->Update( now );
    EXPECT_TRUE( values.empty() );
    EXPECT_EQ( Updator()->GetExternalCount(), 1 );
}

TEST( ExternalAnimator, DestroyingTheSpriteDeletesItsAnimatorsAndTheirMaskers )
{
    CAnimationBed bed;
    std::vector<float> values;
    bool firstAlive = false;
    bool otherAlive = false;
    auto sprite = SheetSprite();
    auto other = SheetSprite();
    new CExternalAnimator( new CRecordingMasker( sprite.get(), values, firstAlive ), 1000, "", false );
    new CExternalAnimator( new CRecordingMasker( other.get(), values, otherAlive ), 1000, "", false );
    // Destroying a sprite deletes only its own animators and their maskers; the other sprite's
    // animator stays listed.
    sprite.reset();
    EXPECT_FALSE( firstAlive );
    EXPECT_TRUE( otherAlive );
    EXPECT_EQ( Updator()->GetExternalCount(), 1 );
}

// Deletes its sprite from inside its own update, as a game handler might.
class CSpriteKiller : public ceng::ISpriteMasker
{
public:
    explicit CSpriteKiller( CSprite* sprite ) : ISpriteMasker( sprite ) {}
    // Deletes the sprite the masker was built for while the pass is still running.
    void Update( float ) override { delete mySprite; }
};

TEST( ExternalAnimator, ASpriteDestroyedDuringItsAnimatorsUpdateEndsThePass )
{
    CAnimationBed bed;
    std::vector<float> values;
    bool laterAlive = false;
    // Released from the unique_ptr because the killer deletes it.
    CSprite* doomed = SheetSprite().release();
    auto survivor = SheetSprite();
    new CExternalAnimator( new CSpriteKiller( doomed ), 1000, "", false );
    new CExternalAnimator( new CRecordingMasker( survivor.get(), values, laterAlive ), 1000, "", false );
    // The doomed sprite's animator deletes its sprite and goes with it; the survivor is not
    // touched at 100 ms.
    Updator()->Update( 100 );
    EXPECT_EQ( Updator()->GetExternalCount(), 1 ) << "the killer went with its sprite";
    EXPECT_TRUE( values.empty() ) << "the pass ended there";
    Updator()->Update( 200 );
    // The next pass reaches the survivor: 200 of 1000 ms.
    EXPECT_EQ( values, std::vector<float>{ 0.2f } );
}

} // namespace

namespace {

// Started while content's work meter is open, each animator is one EWork::animator of the
// content's; one the meter refuses comes dead and goes at the next pass without touching its
// sprite.
TEST( ExternalAnimator, AnAnimatorTheContentsMeterRefusesGoesWithoutRunning )
{
    // A meter of 1 admits the animator and a meter of 0 refuses it; the animator is charged either
    // way.
    for( const bool refused : { false, true } )
    {
        CAnimationBed bed;
        auto sprite = SheetSprite();
        Updator()->Update( 0 );
        {
            testsupport::CFakeWorkMeter meter( refused ? 0 : 1 );
            new CExternalAnimator( new CSpriteSetAlphaUpdator( sprite.get(), 0, 1 ), 1000, "t", true );
            EXPECT_EQ( meter.charged[ ceng::EWork::animator ], 1u ) << refused;
        }
        EXPECT_EQ( Updator()->GetExternalCount(), 1 ) << refused << ": listed either way, made with new and forgotten";
        Updator()->Update( 500 );
        // The admitted fade is halfway at 128; the refused one goes at this pass, leaving alpha at
        // 255.
        EXPECT_EQ( sprite->GetAlpha(), refused ? 255 : 128 ) << refused;
        EXPECT_EQ( Updator()->GetExternalCount(), refused ? 0 : 1 ) << refused;
    }
}

} // namespace
