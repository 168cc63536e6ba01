#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ceng/gfx/d3d/surface_testbed.h"
#include "ceng/gfx/sprites/spritelayer.h"
#include "depth_model.h"

using ceng::CRect;
using ceng::CSprite;
using ceng::CSpriteLayer;

namespace {

// A member that writes down when the layer erases ("h") or draws ("d") it.
class CRecordingSprite : public CSprite
{
public:
    CRecordingSprite( const std::string& name, int z, std::vector<std::string>& log ) : myName( name ), myLog( log )
    {
        myZ = z;
    }

    bool Hide( const CSprite& ) override
    {
        myLog.push_back( "h:" + myName );
        return true;
    }
    bool Draw( const CSprite& ) override
    {
        myLog.push_back( "d:" + myName );
        return true;
    }

private:
    std::string myName;
    std::vector<std::string>& myLog;
};

using Log = std::vector<std::string>;

// A layer with A (Z 100), B (Z 50) and C (Z 100) added in that order, and more sprites not
// yet in it. Members are declared after the layer, so they leave it as they die.
struct CScene
{
    CScene()
    {
        layer.SetTarget( &target );
        a.SetSpriteLayer( &layer );
        b.SetSpriteLayer( &layer );
        c.SetSpriteLayer( &layer );
    }

    // Draws once and forgets what was logged: afterwards the redraw mark is 49, nothing due.
    void Settle()
    {
        layer.Draw( target );
        log.clear();
    }

    // What the next Draw repaints: every member at or in front of the redraw mark.
    Log Repainted()
    {
        log.clear();
        layer.Draw( target );
        Log drawn = log;
        log.clear();
        return drawn;
    }

    Log log;
    CSprite target;
    CSpriteLayer layer;
    CRecordingSprite a{ "A", 100, log };
    CRecordingSprite b{ "B", 50, log };
    CRecordingSprite c{ "C", 100, log };
    CRecordingSprite d{ "D", 75, log };
    CRecordingSprite front{ "F", 10, log };
    CRecordingSprite back{ "K", 300, log };
    CRecordingSprite stranger{ "X", 20, log };
};

TEST( SpriteLayer, DrawsBackToFrontAndAnEqualZGoesInFront )
{
    CScene scene;
    EXPECT_EQ( scene.log, ( Log{ "h:B" } ) ) << "adding C erased B, which lies in front of it";
    scene.log.clear();
    EXPECT_TRUE( scene.layer.Draw( scene.target ) );
    EXPECT_EQ( scene.log, ( Log{ "d:A", "d:C", "d:B" } ) ) << "the first 100, the second 100, then the 50 on top";
    EXPECT_EQ( scene.Repainted(), Log{} ) << "the mark fell to 49: nothing is due";
}

TEST( SpriteLayer, EachChangeErasesWhatLiesInFrontAndMarksTheDepthToRepaint )
{
    const struct
    {
        const char* what;
        std::function<void( CScene& )> change;
        Log erased;
        Log repainted;
    } cases[] = {
        { "add at 75", []( CScene& s ) { s.d.SetSpriteLayer( &s.layer ); }, { "h:B" }, { "d:D", "d:B" } },
        { "add in front of all", []( CScene& s ) { s.front.SetSpriteLayer( &s.layer ); }, {}, { "d:F" } },
        { "add behind all", []( CScene& s ) { s.back.SetSpriteLayer( &s.layer ); },
          { "h:B", "h:C", "h:A" }, { "d:K", "d:A", "d:C", "d:B" } },
        { "C is about to change", []( CScene& s ) { s.layer.HideTo( &s.c ); },
          { "h:B", "h:C" }, { "d:A", "d:C", "d:B" } },
        { "erase down to 60", []( CScene& s ) { s.layer.HideTo( 60 ); }, { "h:B" }, { "d:B" } },
        { "erase down to 10, in front of all", []( CScene& s ) { s.layer.HideTo( 10 ); }, {}, {} },
        { "remove C", []( CScene& s ) { s.layer.RemoveSprite( &s.c ); }, { "h:B", "h:C" }, { "d:B" } },
        { "remove B, the front", []( CScene& s ) { s.layer.RemoveSprite( &s.b ); }, { "h:B" }, {} },
        { "remove a stranger", []( CScene& s ) { s.layer.RemoveSprite( &s.stranger ); },
          { "h:B", "h:C", "h:A" }, { "d:A", "d:C", "d:B" } },
        { "hide B, the front", []( CScene& s ) { s.layer.HideSprite( &s.b ); }, { "h:B" }, {} },
        { "hide A, the back", []( CScene& s ) { s.layer.HideSprite( &s.a ); },
          { "h:B", "h:C", "h:A" }, { "d:C", "d:B" } },
        { "show a sprite never hidden", []( CScene& s ) { s.layer.ShowSprite( &s.d ); }, {}, {} },
        // A member erased since it was last drawn is not erased again: that would change
        // nothing, and walking past it every time makes a full layer quadratic.
        { "hide then show C",
          []( CScene& s ) {
              s.c.SetVisibility( false );
              s.c.SetVisibility( true );
          },
          { "h:B", "h:C" }, { "d:A", "d:C", "d:B" } },
        { "move C behind A", []( CScene& s ) { s.c.SetZ( 200 ); }, { "h:B", "h:C", "h:A" }, { "d:C", "d:A", "d:B" } },
        // F joins in front of what K's joining erased, and leaves unseen while the layer has no
        // target: it is not erased later.
        { "add behind all, add in front and remove it with no target, erase all",
          []( CScene& s ) {
              s.back.SetSpriteLayer( &s.layer );
              s.front.SetSpriteLayer( &s.layer );
              s.layer.SetTarget( nullptr );
              s.layer.RemoveSprite( &s.front );
              s.layer.SetTarget( &s.target );
              s.layer.HideTo( 1000 );
          },
          { "h:B", "h:C", "h:A", "h:K" }, { "d:K", "d:A", "d:C", "d:B" } },
    };
    for( const auto& c : cases )
    {
        CScene scene;
        scene.Settle();
        c.change( scene );
        EXPECT_EQ( scene.log, c.erased ) << c.what;
        EXPECT_EQ( scene.Repainted(), c.repainted ) << c.what;
    }
}

// A member that notes itself each time the layer draws it, and counts its erasures.
class CCountingSprite : public CSprite
{
public:
    CCountingSprite( int z, std::vector<const CSprite*>& drawn, int& erased ) : myDrawn( drawn ), myErased( erased )
    {
        myZ = z;
    }

    bool Hide( const CSprite& ) override
    {
        ++myErased;
        return true;
    }
    bool Draw( const CSprite& ) override
    {
        myDrawn.push_back( this );
        return true;
    }

private:
    std::vector<const CSprite*>& myDrawn;
    int& myErased;
};

TEST( SpriteLayer, ThousandsOfMembersJoiningHidingShowingLeavingAndMovingKeepTheirDepthOrder )
{
    CSprite target;
    CSpriteLayer layer;
    layer.SetTarget( &target );
    std::vector<const CSprite*> drawn;
    int erased = 0;
    const auto make = [&]( int z ) { return std::make_unique<CCountingSprite>( z, drawn, erased ); };
    // Every member, back to front: erasing to the deepest depth marks all of them.
    const auto all = [&]() {
        layer.HideTo( std::numeric_limits<int>::max() );
        drawn.clear();
        layer.Draw( target );
        return drawn;
    };
    testsupport::PlayDepthChanges( layer, make, all, 6000, 500 );
}

TEST( SpriteLayer, EachMemberIsErasedOnceBetweenTwoDrawsWhereverItStands )
{
    // Members joining behind all others would each erase every member in front of them.
    CSprite target;
    CSpriteLayer layer;
    layer.SetTarget( &target );
    std::vector<const CSprite*> drawn;
    int erased = 0;
    std::vector<std::unique_ptr<CCountingSprite> > members;
    const int count = 20000;
    for( int i = 0; i < count; ++i )
    {
        members.push_back( std::make_unique<CCountingSprite>( i, drawn, erased ) );
        members.back()->SetSpriteLayer( &layer );
    }
    EXPECT_EQ( erased, count - 1 ) << "every member but the last, once";
    layer.Draw( target );
    EXPECT_EQ( drawn.size(), static_cast<size_t>( count ) );

    // Leaving from the back erases what lies in front once (the one leaving is a plain
    // sprite by then, its own erasure not counted here), then nothing more.
    erased = 0;
    while( !members.empty() )
        members.pop_back();
    EXPECT_EQ( erased, count - 1 );
    EXPECT_TRUE( layer.IsEmpty() );
}

// What a layer erases, kept the plain way beside it: a member is due from when it joins or is
// drawn until it is erased, and each change erases, front to back, the due members in front of
// where it reaches.
struct CErasureModel
{
    // Erases the due members from the front while reaches( member ) holds.
    void EraseWhile( const std::function<bool( const CSprite* )>& reaches )
    {
        for( const CSprite* s : order.sprites )
        {
            if( !reaches( s ) )
                break;
            if( due.erase( s ) > 0 )
                erased.push_back( "h:" + names.at( s ) );
        }
    }
    // Up to and including s; every member when s is none.
    void EraseUpTo( const CSprite* s )
    {
        bool passed = false;
        EraseWhile( [&]( const CSprite* member ) {
            const bool reaches = !passed;
            passed = passed || member == s;
            return reaches;
        } );
    }
    void Join( CSprite* s )
    {
        EraseWhile( [s]( const CSprite* member ) { return member->GetZ() < s->GetZ(); } );
        due.insert( s );
    }
    bool IsMember( const CSprite* s ) const
    {
        return std::find( order.sprites.begin(), order.sprites.end(), s ) != order.sprites.end();
    }

    testsupport::CDepthModel order;
    std::set<const CSprite*> due;
    std::map<const CSprite*, std::string> names;
    Log erased;
};

TEST( SpriteLayer, EachChangeErasesTheDueMembersInFrontOfItFrontToBack )
{
    // A fixed-seed mix of every change a layer takes, members joining in front of what was
    // already erased, leaving before they are erased and draws between them; after each change
    // the layer must have erased what the model lists, in its order.
    Log log;
    std::vector<std::unique_ptr<CRecordingSprite> > pool;
    std::mt19937 random( 20261215u );
    const auto pick = [&random]( int n ) { return static_cast<int>( random() % static_cast<unsigned int>( n ) ); };
    CErasureModel model;
    for( int i = 0; i < 300; ++i )
    {
        pool.push_back( std::make_unique<CRecordingSprite>( std::to_string( i ), 10 * pick( 8 ), log ) );
        model.names[ pool.back().get() ] = std::to_string( i );
    }
    CSprite target;
    CSpriteLayer layer;
    layer.SetTarget( &target );
    const auto isHidden = [&model]( const CSprite* s ) {
        return std::find( model.order.hidden.begin(), model.order.hidden.end(), s ) != model.order.hidden.end();
    };
    for( int step = 1; step <= 6000; ++step )
    {
        CRecordingSprite* s = pool[ static_cast<size_t>( pick( static_cast<int>( pool.size() ) ) ) ].get();
        const bool member = model.IsMember( s );
        const int what = pick( 11 );
        std::string change;
        if( what < 4 )
        {
            if( member || isHidden( s ) )
                continue;
            change = "add";
            layer.AddSprite( s );
            model.Join( s );
            model.order.Add( s );
        }
        else if( what == 4 )
        {
            change = "remove";
            layer.RemoveSprite( s );
            model.EraseUpTo( member ? s : nullptr );
            model.order.Remove( s );
        }
        else if( what == 5 || what == 6 )
        {
            if( !member && !isHidden( s ) )
                continue;
            change = member ? "hide" : "show";
            if( member )
            {
                layer.HideSprite( s );
                model.EraseUpTo( s );
                model.order.Hide( s );
            }
            else
            {
                layer.ShowSprite( s );
                model.Join( s );
                model.order.Show( s );
            }
        }
        else if( what == 7 )
        {
            change = "erase to a depth";
            const int z = 10 * pick( 8 ) - 5;
            layer.HideTo( z );
            model.EraseWhile( [z]( const CSprite* m ) { return m->GetZ() <= z; } );
        }
        else if( what == 8 )
        {
            if( !member )
                continue;
            // A due s is erased first when the repaint reaches behind it, else in its turn.
            change = "erase to a member";
            layer.HideTo( s );
            if( !log.empty() && log.front() == "h:" + model.names.at( s ) && model.due.erase( s ) > 0 )
                log.erase( log.begin() );
            model.EraseUpTo( s );
        }
        else if( what == 9 )
        {
            change = "draw";
            layer.Draw( target );
            // What was drawn is due again; which members a repaint reaches is tested above.
            for( const std::string& entry : log )
            {
                ASSERT_EQ( entry.substr( 0, 2 ), "d:" ) << "a draw erases nothing, at change " << step;
                model.due.insert( pool[ static_cast<size_t>( std::stoi( entry.substr( 2 ) ) ) ].get() );
            }
            log.clear();
        }
        else
        {
            if( !member )
                continue;
            // Out of any layer's sight (the layer is not its own), then sorted: nothing erased.
            change = "move";
            s->SetZ( 10 * pick( 8 ) );
            layer.SortSprites();
            model.order.Sort();
        }
        ASSERT_EQ( log, model.erased ) << change << " of " << model.names.at( s ) << " at change " << step;
        log.clear();
        model.erased.clear();
    }
}

TEST( SpriteLayer, AnEmptyLayerDrawsNothingAndADeletedMemberLeaves )
{
    Log log;
    CSprite target;
    CSpriteLayer layer;
    layer.SetTarget( &target );
    EXPECT_TRUE( layer.IsEmpty() );
    EXPECT_FALSE( layer.Draw( target ) );
    EXPECT_EQ( layer.GetType(), CSprite::sprite_layer );
    EXPECT_EQ( layer.GetTarget(), &target );

    CRecordingSprite kept( "K", 100, log );
    kept.SetSpriteLayer( &layer );
    {
        CRecordingSprite gone( "G", 50, log );
        gone.SetSpriteLayer( &layer );
    }
    log.clear();
    layer.HideTo( 1000 );
    EXPECT_TRUE( layer.Draw( target ) );
    EXPECT_EQ( log, ( Log{ "h:K", "d:K" } ) ) << "the deleted member is no longer walked";

    kept.SetVisibility( false );
    layer.ForgetHidden( &kept );
    layer.ShowSprite( &kept );
    EXPECT_TRUE( layer.IsEmpty() ) << "a hidden sprite forgotten is not shown again";
}

// A layer drawing into an image: a member that moves is erased with the background it saved
// and drawn again at its new place.
TEST( SpriteLayer, AMovedMemberLeavesTheBackgroundAsItWas )
{
    testsupport::CSurfaceTestBed bed;
    const auto solid = [&bed]( const std::string& name, int w, int h, platform::CRgba colour ) {
        return bed.WritePng( name, w, h, [colour]( int, int ) { return colour; } );
    };
    const auto load = []( const std::string& file ) {
        return ceng::Gfx::LoadImage( file, ceng::types::global_color_key );
    };
    CSprite canvas( ceng::Gfx::NewBuffer( 64, 64 ) );
    CSpriteLayer layer;
    layer.SetTarget( &canvas );

    CSprite ground( load( solid( "blue.png", 64, 64, { 0, 0, 255, 255 } ) ) );
    CSprite block( load( solid( "red.png", 8, 8, { 255, 0, 0, 255 } ) ) );
    ground.SetZ( 200 );
    for( CSprite* s : { &ground, &block } )
    {
        s->SetUseBackground( true );
        s->SetSpriteLayer( &layer );
    }
    block.MoveTo( 4, 4 );
    layer.Draw( canvas );
    block.MoveTo( 40, 40 );
    layer.Draw( canvas );

    // Pixel words of the buffer are 0xAARRGGBB over memory laid out R, G, B, A: red and blue
    // come back exchanged, so the blue ground reads as red and the red block as blue.
    const auto pixels = canvas.GetPixelData( &canvas )->GetPixelData();
    const auto isGround = [&pixels]( int x, int y ) { return pixels.At( x, y ).r == 255 && pixels.At( x, y ).b == 0; };
    const auto isBlock = [&pixels]( int x, int y ) { return pixels.At( x, y ).b == 255 && pixels.At( x, y ).r == 0; };
    EXPECT_TRUE( isGround( 6, 6 ) ) << "the old place shows the ground again";
    EXPECT_TRUE( isBlock( 44, 44 ) ) << "the block at its new place";
    EXPECT_TRUE( isGround( 20, 20 ) );
    EXPECT_TRUE( isGround( 50, 50 ) );
}

} // namespace
