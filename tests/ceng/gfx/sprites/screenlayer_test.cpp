/*
 * Tests the screen layer singleton with the immediate-mode implementation installed over the fake
 * graphics. It covers draw order by Z, hiding, showing, deletion, replacing the implementation and
 * following a new screen surface, plus the null layer that is in place before any implementation
 * is installed. Sprites are told apart in the recorded blits by the serial numbers of their fake
 * surfaces. Frame runs one Update and reads back what it blitted.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/screenlayerimmediate.h"
#include "depth_model.h"
#include "sprite_fakes.h"

using ceng::CRect;
using ceng::CScreenLayer;
using ceng::CScreenLayerImmediateMode;
using ceng::CSprite;
using testsupport::CFakeGfx;
using testsupport::CFakePixel;

namespace {

// The fake graphics with the immediate screen layer installed; the sprites' surfaces are
// told apart by their serial numbers.
class ScreenLayerImmediate : public ::testing::Test
{
protected:
    // Every test starts with a fresh immediate implementation on the shared singleton. CFakeGfx's
    // destructor sets the implementation back to null, so no sprites carry over from one test to
    // the next.
    ScreenLayerImmediate() { screenLayer->SetImpl( std::make_unique<CScreenLayerImmediateMode>() ); }

    // The sprite takes the new surface. image hands the surface back so the test can compare
    // serial numbers; the last test shows that the sprite gives the surface back when it goes.
    std::unique_ptr<CSprite> MakeSprite( int z, CFakePixel*& image )
    {
        image = gfx.NewSurface( 10, 10 );
        auto sprite = std::make_unique<CSprite>( image );
        sprite->SetZ( z );
        // Joining the layer is what puts the sprite on the draw list; without this call, Frame
        // would blit nothing for it.
        sprite->SetSpriteLayer( screenLayer );
        return sprite;
    }

    // The surfaces the next Update blits, in order, and into which surface.
    std::vector<int> Frame( int screenId = 0 )
    {
        // The list is cleared first, so only this Update's blits are returned.
        gfx.record.blits.clear();
        screenLayer->Update();
        std::vector<int> drawn;
        for( const auto& blit : gfx.record.blits )
        {
            // A screenId of 0 means the fake screen. Every blit must land in the expected target.
            EXPECT_EQ( blit.to, screenId ? screenId : gfx.ScreenId() );
            drawn.push_back( blit.from );
        }
        return drawn;
    }

    CFakeGfx gfx;
    CScreenLayer* screenLayer = CScreenLayer::GetSingletonPtr();
};

TEST_F( ScreenLayerImmediate, DrawsFromTheHighestZAndAnEqualZAddedLaterGoesInFront )
{
    CFakePixel* a;
    CFakePixel* b;
    CFakePixel* c;
    auto first = MakeSprite( 100, a );
    auto second = MakeSprite( 50, b );
    auto third = MakeSprite( 100, c );
    // Worked case: a and c both have Z 100 and b has 50. Drawing starts from the highest Z, so b
    // comes last and is on top. At an equal Z, c (added after a) is drawn after a, so it covers a.
    EXPECT_EQ( Frame(), ( std::vector<int>{ a->Id(), c->Id(), b->Id() } ) );
    // A single AddRect, on the screen: after a change, the whole screen is marked as changed.
    EXPECT_EQ( gfx.record.addRects, std::vector<int>{ gfx.ScreenId() } ) << "the whole screen marked changed";
    EXPECT_EQ( Frame(), ( std::vector<int>{ a->Id(), c->Id(), b->Id() } ) ) << "every frame after a change";

    // At Z 10, c is now the lowest, so it moves to the end of the order.
    third->SetZ( 10 );
    EXPECT_EQ( Frame(), ( std::vector<int>{ a->Id(), b->Id(), c->Id() } ) ) << "re-sorted by the new Z";

    second->SetVisibility( false );
    EXPECT_EQ( Frame(), ( std::vector<int>{ a->Id(), c->Id() } ) ) << "hidden";
    second->SetVisibility( true );
    EXPECT_EQ( Frame(), ( std::vector<int>{ a->Id(), b->Id(), c->Id() } ) ) << "shown again in its place";

    // ShowSprite on a sprite that is already visible must not add it to the list a second time.
    screenLayer->ShowSprite( first.get() );
    EXPECT_EQ( Frame(), ( std::vector<int>{ a->Id(), b->Id(), c->Id() } ) ) << "showing a visible sprite adds nothing";

    // Destroying the sprite takes it off the layer by itself.
    second.reset();
    EXPECT_EQ( Frame(), ( std::vector<int>{ a->Id(), c->Id() } ) ) << "a deleted sprite leaves the layer";
    EXPECT_FALSE( screenLayer->IsEmpty() );
    EXPECT_EQ( screenLayer->GetType(), CSprite::sprite_screenlayer );
}

TEST_F( ScreenLayerImmediate, AHiddenSpriteForgottenIsNotShownAgain )
{
    CFakePixel* a;
    auto sprite = MakeSprite( 100, a );
    sprite->SetVisibility( false );
    // ForgetHidden drops the layer's memory of the hidden sprite, so the later ShowSprite has
    // nothing to restore.
    screenLayer->ForgetHidden( sprite.get() );
    screenLayer->ShowSprite( sprite.get() );
    EXPECT_TRUE( screenLayer->IsEmpty() );
}

TEST_F( ScreenLayerImmediate, ThousandsOfSpritesJoiningHidingShowingLeavingAndMovingKeepTheirDepthOrder )
{
    std::map<int, const CSprite*> bySurface;
    // make files each sprite under its surface's serial number so that drawn can map blits back to
    // sprites. make does not join the sprite to any layer.
    const auto make = [&]( int z ) {
        CFakePixel* image = gfx.NewSurface( 10, 10 );
        auto sprite = std::make_unique<CSprite>( image );
        sprite->SetZ( z );
        bySurface[ image->Id() ] = sprite.get();
        return sprite;
    };
    const auto drawn = [&]() {
        std::vector<const CSprite*> sprites;
        for( int id : Frame() )
            sprites.push_back( bySurface.at( id ) );
        return sprites;
    };
    testsupport::PlayDepthChanges( *screenLayer, make, drawn, 6000, 500 );
}

TEST_F( ScreenLayerImmediate, NothingIsDrawnBeforeTheFirstChange )
{
    // This layer is built on its own, not installed in the singleton. With nothing added, its
    // Update marks nothing as changed.
    auto layer = std::make_unique<CScreenLayerImmediateMode>();
    EXPECT_TRUE( layer->IsEmpty() );
    layer->Update();
    EXPECT_TRUE( gfx.record.addRects.empty() );
    ASSERT_NE( layer->GetTarget(), nullptr );
    // The target is the fake 480 x 320 screen, and SetTarget( nullptr ) does not clear it.
    EXPECT_EQ( layer->GetTarget()->GetRect(), CRect<int>( 0, 0, 480, 320 ) );
    layer->SetTarget( nullptr );
    EXPECT_NE( layer->GetTarget(), nullptr ) << "the target is always the screen";
}

TEST_F( ScreenLayerImmediate, SpritesOfAReplacedImplementationAreNoLongerDrawn )
{
    CFakePixel* a;
    auto sprite = MakeSprite( 100, a );
    // Replacing the implementation drops the sprites the old one held. The new one draws nothing,
    // even when asked to draw everything.
    screenLayer->SetImpl( std::make_unique<CScreenLayerImmediateMode>() );
    screenLayer->SetDrawAll();
    EXPECT_EQ( Frame(), std::vector<int>{} );
    EXPECT_TRUE( screenLayer->IsEmpty() );
}

TEST_F( ScreenLayerImmediate, FollowsANewScreenAndNeverFreesOne )
{
    CFakePixel* a;
    auto sprite = MakeSprite( 100, a );
    // One frame is drawn first, so the layer has already used the original screen before that
    // screen is swapped.
    Frame();

    const struct
    {
        int w, h;
        const char* why;
    } screens[] = {
        { 320, 240, "a resized screen" },
        { 320, 240, "another screen of the same size: the old one may be gone" },
    };
    std::vector<std::unique_ptr<CFakePixel> > replaced;
    for( const auto& s : screens )
    {
        // The test owns each replacement screen and points Gfx::myScreen at it. Each frame must
        // then blit into the new screen, and the target rect must take its size. The second entry
        // has the same size, so only the changed surface can tell the layer to switch.
        replaced.push_back( std::make_unique<CFakePixel>( gfx.record, s.w, s.h ) );
        ceng::Gfx::myScreen = replaced.back().get();
        EXPECT_EQ( Frame( replaced.back()->Id() ), std::vector<int>{ a->Id() } ) << s.why;
        EXPECT_EQ( screenLayer->GetTarget()->GetRect(), CRect<int>( 0, 0, s.w, s.h ) ) << s.why;
    }
    const int spriteSurface = a->Id();
    sprite.reset();
    // With the sprite and the implementation gone and the original screen put back, freed must
    // hold only the sprite's surface. Neither replacement screen, which the vector still owns, nor
    // the fake screen may pass through FreeImage.
    screenLayer->SetImpl( nullptr );
    ceng::Gfx::myScreen = &gfx.Screen();
    EXPECT_EQ( gfx.record.freed, std::vector<int>{ spriteSurface } ) << "only the sprite's own surface is given back";
}

TEST( ScreenLayerNull, KeepsNothingUntilTheGraphicsTaskInstallsALayer )
{
    CFakeGfx gfx;
    CScreenLayer* screenLayer = CScreenLayer::GetSingletonPtr();
    EXPECT_EQ( screenLayer, CScreenLayer::GetSingletonPtr() );
    EXPECT_TRUE( screenLayer->IsEmpty() );
    EXPECT_EQ( screenLayer->GetTarget(), nullptr );
    EXPECT_EQ( screenLayer->GetType(), CSprite::sprite_screenlayer );

    // This sprite joins the singleton while it is still the null layer, which keeps nothing, so
    // DrawAll( early ) is false.
    CSprite early( gfx.NewSurface( 10, 10 ) );
    early.SetSpriteLayer( screenLayer );
    screenLayer->SetDrawAll();
    screenLayer->Update();
    EXPECT_FALSE( screenLayer->DrawAll( early ) );

    // Installing an implementation later does not bring in sprites that joined the null layer.
    screenLayer->SetImpl( std::make_unique<CScreenLayerImmediateMode>() );
    screenLayer->SetDrawAll();
    screenLayer->Update();
    EXPECT_TRUE( gfx.record.blits.empty() ) << "a sprite made before the layer was installed is never drawn";
}

} // namespace
