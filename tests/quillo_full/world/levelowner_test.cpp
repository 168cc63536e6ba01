// What a level's objects make is the level's whenever they make it: a background element shown
// at the player's pin, by a line, by a timer or by a call of the game's own outside any line
// costs the level's live sprites, drawn area and picture memory exactly as the same element
// shown from the level's start; each kind of the level's bodies, stars, pins and ropes costs
// the level what it shows. An element shown at the pin, made with the level, still plays its
// animation from the pin as one made then.
#include "quillo_full/world/levelowner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/tasks/fakethread.h"
#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/utils/work/workmeter.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cslowdrawer.h"
#include "quillo_full/gameplay/cquillogameplay.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cbackgroundimage.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/levelbudget.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace {

// What the level is charged with at a moment.
struct CCharged
{
    size_t liveSprites = 0;
    size_t coveredPx = 0;
    size_t pictureBytes = 0;

    bool operator==( const CCharged& other ) const
    {
        return liveSprites == other.liveSprites && coveredPx == other.coveredPx && pictureBytes == other.pictureBytes;
    }
};

std::ostream& operator<<( std::ostream& out, const CCharged& charged )
{
    return out << charged.liveSprites << " live sprites, " << charged.coveredPx << " px covered, "
               << charged.pictureBytes << " bytes of pictures and files";
}

CCharged LevelCharges()
{
    quillo::CLevelWork* work = quillo::CLevelWork::GetSingletonPtr();
    return CCharged{ work->GetLiveSprites(), work->GetDrawnArea()->GetCovered(), quillo::LevelBudget().GetChargedBytes() };
}

const platform::CRgba colour{ 200, 120, 40, 255 };

// A level on the headless screen played by the game's gameplay, its lines and timers run by
// the game's commands; its files in the player's folder.
class LevelOwner : public ::testing::Test
{
protected:
    LevelOwner() : documents( "QUILLO_DOCUMENTS", std::filesystem::path( screen.WriteFile( "x", "" ) ).parent_path().c_str() )
    {
        scripttest::StartGameTaskStandIn();
        scripttest::CGameTaskStandIn::target = [this]( const std::string& line ) {
            if( gameplay )
                gameplay->Execute( line );
        };
        const std::string picture = std::filesystem::path( screen.SolidPng( "picture.png", 64, 48, colour ) ).filename();
        screen.SolidPng( "ground.png", 40, 40, colour );
        screen.SolidPng( "box.png", 40, 40, colour );
        screen.SolidPng( "pin.png", 16, 16, colour );
        const auto entry = [&picture]( int x ) {
            return "<Sprite><ImageFilename>" + picture + "</ImageFilename><ImageRect x=\"" + std::to_string( x ) +
                   "\" y=\"100\" w=\"64\" h=\"48\"/><Z>150</Z></Sprite>";
        };
        screen.WriteFile( "picture.xml", "<Sprite type=\"sprite_base\"><ImageFilename>" + picture +
                                             "</ImageFilename><ImageRect x=\"100\" y=\"100\" w=\"64\" h=\"48\"/><Z>150</Z></Sprite>" );
        screen.WriteFile( "collection.xml", "<Sprite type=\"sprite_collection\"><SpriteEntry>" + entry( 100 ) +
                                                "</SpriteEntry><SpriteEntry>" + entry( 200 ) + "</SpriteEntry><SpriteEntry>" +
                                                entry( 300 ) + "</SpriteEntry></Sprite>" );
    }

    ~LevelOwner() override
    {
        Unload();
        scripttest::CGameTaskStandIn::target = nullptr;
    }

    // The level of the records given (those read before its world, its bodies, those read
    // after it), with the ball and a fixed ground to pin, as the game plays it; its start-up
    // line as given.
    void Load( const std::string& startUp, const std::string& elements, const std::string& records = "",
               const std::string& bodies = "", const std::string& after = "" )
    {
        Unload();
        const std::string events = startUp.empty() ? ""
                                                   : "<Events><OnEvent event=\"event_startup\"><ExecuteScript>" + startUp +
                                                         "</ExecuteScript></OnEvent></Events>";
        const std::string level = screen.WriteFile(
            "level.xml",
            "<Level version=\"1.6.1\">" + events + "<Background><BackgroundHandler>" + elements +
                "</BackgroundHandler></Background>" + records +
                "<World><Bodies><Body><Position x=\"-12\" y=\"-3\"/><Rotation>0</Rotation><Shapes><Shape shape_type=\"0\">"
                "<Density>1</Density><Radius>0.75</Radius></Shape></Shapes><Gfx type=\"file\"><GameSpecificData>da_ball"
                "</GameSpecificData><GfxFilename>data/gfx/the_ball.xml</GfxFilename></Gfx></Body>" +
                Box( "0", "5", "ground", "ground.png" ) + bodies + "</Bodies></World>" + after + "</Level>" );
        gameplay = std::make_unique<quillo::CQuilloGameplay>();
        gameplay->LoadFromFile( level );
        ASSERT_TRUE( gameplay->IsLevelLoaded() );
    }

    // A fixed box body of 2 x 2 m at (x, y) m pictured by a picture of the player's folder.
    static std::string Box( const std::string& x, const std::string& y, const std::string& id = "box",
                            const std::string& picture = "box.png" )
    {
        return "<Body><Position x=\"" + x + "\" y=\"" + y + "\"/><Rotation>0</Rotation><Shapes><Shape shape_type=\"2\">"
               "<Density>0</Density><Vertices><Vertex x=\"-1\" y=\"-1\"/><Vertex x=\"1\" y=\"-1\"/><Vertex x=\"1\" "
               "y=\"1\"/><Vertex x=\"-1\" y=\"1\"/></Vertices></Shape></Shapes><Gfx type=\"file\"><GameSpecificData>" +
               id + "</GameSpecificData><GfxFilename>" + picture + "</GfxFilename></Gfx></Body>";
    }

    // The player sets a pin on the ground.
    void Pin()
    {
        ASSERT_TRUE( gameplay->GetPhysicsTask()->AddUserPin( ceng::math::CVector2<float>( 0.0f, 5.0f ),
                                                             ceng::CSmartPtr<ceng::CSprite>(),
                                                             ceng::CColor<unsigned char>( 255, 255, 255, 255 ), true ) );
    }

    // Frames of 17 ms: the world, its lines and timers, the fades and the camera.
    void Play( int frames )
    {
        for( int frame = 0; frame < frames; ++frame )
        {
            clock.Advance( 17 );
            gameplay->Update();
            ceng::CAnimationUpdator::GetSingletonPtr()->Update( clock.Now() );
            ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr()->Update();
            ceng::CFakeThread::RunThreads( 0 );
        }
    }

    // Slow drawers and fades end while the level's surfaces are there, then the level goes.
    void Unload()
    {
        if( !gameplay )
            return;
        for( quillo::CSlowDrawer* drawer : std::vector<quillo::CSlowDrawer*>( quillo::CSlowDrawer::mySlowDrawers ) )
            drawer->Stop();
        clock.Advance( 5000 );
        ceng::CAnimationUpdator::GetSingletonPtr()->Update( clock.Now() );
        gameplay.reset();
        quillo::SetSlowDrawing( false, 1000 );
    }

    testsupport::CFakeClock clock{ 100000 };
    testsupport::CScreenFrame screen;
    const testsupport::CScopedEnv documents;
    std::unique_ptr<quillo::CQuilloGameplay> gameplay;
};

// Every kind of element, at every moment it can be shown or hidden, against the same element
// shown from the start (or never shown), after the fades and replays have ended.
TEST_F( LevelOwner, AnElementCostsTheLevelAlikeWhicheverMomentShowsIt )
{
    const std::string drawings =
        "<BackgroundDrawingData><MoveBy x=\"0\" y=\"0\"/><DrawData is_erasable=\"0\" version=\"1.3.1\"><Color a=\"255\" "
        "b=\"40\" g=\"120\" r=\"200\"/><BrushFile>data/gfx/quillo_brush.xml</BrushFile><CenterPoint x=\"300\" y=\"60\"/>"
        "<Points><DrawData>600,140;800,140;800,160;</DrawData></Points><UncompressedPoints><Vertices></Vertices>"
        "</UncompressedPoints></DrawData></BackgroundDrawingData>";
    const struct
    {
        const char* kind;
        std::string content;
        // Whether its picture is the level's own file, which its picture memory is charged.
        bool ownFiles;
    } kinds[] = {
        { "a picture", "<BackgroundFile>picture.xml</BackgroundFile>", true },
        { "a collection of pictures", "<BackgroundFile>collection.xml</BackgroundFile>", true },
        { "drawings", drawings, false },
        { "drawings and a picture", drawings + "<BackgroundFile>picture.xml</BackgroundFile>", true },
    };
    const std::function<void()> none = []() {};
    const std::function<void()> pin = [this]() { Pin(); };
    const struct
    {
        const char* moment;
        const char* type;
        std::string startUp;
        std::function<void()> act;
        // Shown at the end, or hidden (its files stay charged once shown: a load charges a file
        // once, whether it is still shown or not).
        bool shown;
        bool shownBefore;
    } moments[] = {
        { "shown from the start", "show_always", "", none, true, true },
        { "shown at the player's pin", "show_after_userpin", "", pin, true, true },
        { "shown until the player's pin", "hide_after_userpin", "", none, true, true },
        { "hidden at the player's pin", "hide_after_userpin", "", pin, false, true },
        { "never shown", "hidden", "", none, false, false },
        { "shown by the start-up line", "hidden", "Game::BackgroundShowElement(e)", none, true, true },
        { "shown by a timer", "hidden", "SetTimeout(\"Game::BackgroundShowElement(e)\", 300)", none, true, true },
        { "shown by the game outside any line", "hidden", "",
          [this]() { gameplay->GetPhysicsTask()->GetBackgroundHandler()->ShowBackgroundElement( "e" ); }, true, true },
    };
    for( const auto& kind : kinds )
    {
        const auto play = [&]( const char* type, const std::string& startUp, const std::function<void()>& act ) {
            Load( startUp, std::string( "<BackgroundElement id=\"e\" type=\"" ) + type + "\">" + kind.content +
                               "</BackgroundElement>" );
            Play( 10 );
            act();
            // Past the longest timer, fade and replay.
            Play( 200 );
            return LevelCharges();
        };
        const CCharged shown = play( "show_always", "", none );
        const CCharged hidden = play( "hidden", "", none );
        ASSERT_GT( shown.liveSprites, hidden.liveSprites ) << kind.kind;
        ASSERT_GT( shown.coveredPx, hidden.coveredPx ) << kind.kind;
        if( kind.ownFiles )
        {
            ASSERT_GT( shown.pictureBytes, hidden.pictureBytes ) << kind.kind;
        }
        for( const auto& moment : moments )
        {
            CCharged expected = moment.shown ? shown : hidden;
            expected.pictureBytes = moment.shownBefore ? shown.pictureBytes : hidden.pictureBytes;
            EXPECT_EQ( play( moment.type, moment.startUp, moment.act ), expected ) << kind.kind << ", " << moment.moment;
        }
    }
}

// An element shown at the player's pin is made with the level, hidden: before the pin the level
// holds its sprites and files as the same element shown from the start does, covering nothing
// of the screen; the pin makes no sprite of the level's, only shows them.
TEST_F( LevelOwner, AnElementShownAtThePinIsMadeWithTheLevelAndThePinOnlyShowsIt )
{
    const struct
    {
        const char* kind;
        const char* file;
    } kinds[] = {
        { "a picture", "picture.xml" },
        { "a collection of pictures", "collection.xml" },
    };
    for( const auto& kind : kinds )
    {
        const auto load = [&]( const char* type ) {
            Load( "", std::string( "<BackgroundElement id=\"e\" type=\"" ) + type + "\"><BackgroundFile>" + kind.file +
                          "</BackgroundFile></BackgroundElement>" );
            Play( 10 );
            return LevelCharges();
        };
        // What the pin makes of its own, the element hidden.
        const CCharged hidden = load( "hidden" );
        int spritesBeforePin = ceng::CSprite::GetLiveCount();
        Pin();
        const int pinSprites = ceng::CSprite::GetLiveCount() - spritesBeforePin;
        const CCharged shown = load( "show_always" );
        const CCharged beforePin = load( "show_after_userpin" );
        EXPECT_EQ( beforePin, ( CCharged{ shown.liveSprites, hidden.coveredPx, shown.pictureBytes } ) ) << kind.kind;
        spritesBeforePin = ceng::CSprite::GetLiveCount();
        Pin();
        EXPECT_EQ( LevelCharges(), shown ) << kind.kind;
        EXPECT_EQ( ceng::CSprite::GetLiveCount() - spritesBeforePin, pinSprites ) << kind.kind << ": the pin's own only";
    }
}

// An animated element shown at the player's pin plays from its first frame however long after
// the load the pin comes, frame by frame as the same element made at the moment it shows (a
// hidden one the game shows), looping or not: the level replays alike whenever its pin is set.
TEST_F( LevelOwner, AnAnimatedElementShownAtThePinStartsAtItsFirstFrame )
{
    const std::string sheet = std::filesystem::path( screen.SolidPng( "sheet.png", 96, 32, colour ) ).filename();
    const auto cell = []( int x, int ms ) {
        return "<Frame type=\"frame_rect\"><Rect x=\"" + std::to_string( x ) + "\" y=\"0\" w=\"32\" h=\"32\"/><FrameLength>" +
               std::to_string( ms ) + "</FrameLength></Frame>";
    };
    const ceng::CRect<int> first( 0, 0, 32, 32 );
    for( const bool loop : { true, false } )
    {
        screen.WriteFile( "animated.xml", "<Sprite type=\"sprite_animated\"><ImageFilename>" + sheet +
                                              "</ImageFilename><ImageRect x=\"100\" y=\"100\" w=\"96\" h=\"32\"/>"
                                              "<CurrentAnimation>run</CurrentAnimation><Animation name=\"run\" loop=\"" +
                                              ( loop ? "1" : "0" ) + "\">" + cell( 0, 100 ) + cell( 32, 150 ) + cell( 64, 200 ) +
                                              "</Animation></Sprite>" );
        // Named before by an element shown from the start, the pin's picture is a copy of that one.
        for( const bool namedBefore : { false, true } )
        for( const int steps : { 0, 7, 40 } )
        {
            const std::string why = std::string( loop ? "looping" : "not looping" ) + ", the pin " +
                                    std::to_string( steps ) + " steps after the load" +
                                    ( namedBefore ? ", its file shown from the start before" : "" );
            const std::string before = namedBefore ? "<BackgroundElement id=\"f\" type=\"show_always\">"
                                                     "<BackgroundFile>animated.xml</BackgroundFile></BackgroundElement>"
                                                   : "";
            // The cells it shows as it shows and in each of the 40 frames after.
            const auto shownCells = [&]( const char* type, const std::function<void()>& show ) {
                Load( "", before + "<BackgroundElement id=\"e\" type=\"" + type +
                              "\"><BackgroundFile>animated.xml</BackgroundFile></BackgroundElement>" );
                Play( steps );
                show();
                const quillo::CBackgroundDrawingDataImage* element =
                    gameplay->GetPhysicsTask()->GetBackgroundHandler()->GetImpl()->GetElementId( "e" );
                std::vector<ceng::CRect<int> > cells;
                for( int frame = 0; frame <= 40; ++frame )
                {
                    if( frame > 0 )
                        Play( 1 );
                    cells.push_back( element->GetFileSprite().Get() ? element->GetFileSprite()->GetClipRect()
                                                                    : ceng::CRect<int>() );
                }
                return cells;
            };
            const std::vector<ceng::CRect<int> > atPin = shownCells( "show_after_userpin", [this]() { Pin(); } );
            const std::vector<ceng::CRect<int> > madeAtShow = shownCells( "hidden", [this]() {
                gameplay->GetPhysicsTask()->GetBackgroundHandler()->ShowBackgroundElement( "e" );
            } );
            EXPECT_EQ( atPin.front(), first ) << why;
            EXPECT_EQ( atPin, madeAtShow ) << why;
        }
    }
}

// Each kind of record a level places, beside the same level without it: the level is charged
// its sprites, the screen area they cover and its own pictures.
TEST_F( LevelOwner, EachKindOfBodyStarPinAndRopeCostsTheLevelWhatItShows )
{
    const struct
    {
        const char* kind;
        std::string records;
        std::string bodies;
        std::string after;
        // Its sprites; none given: one a body it adds (a rope's pieces).
        size_t sprites;
        bool ownFiles;
    } cases[] = {
        { "a body in the level's picture", "", Box( "-4", "0" ), "", 1, true },
        { "a body in the game's picture", "",
          "<Body><Position x=\"4\" y=\"0\"/><Rotation>0</Rotation><Shapes><Shape shape_type=\"0\"><Density>0</Density>"
          "<Radius>0.75</Radius></Shape></Shapes><Gfx type=\"file\"><GameSpecificData>b</GameSpecificData><GfxFilename>"
          "data/gfx/the_ball.xml</GfxFilename></Gfx></Body>",
          "", 1, false },
        { "a drawn body", "",
          "<Body><Position x=\"4\" y=\"0\"/><Rotation>0</Rotation><Shapes><Shape shape_type=\"0\"><Density>0</Density>"
          "<Radius>0.75</Radius></Shape></Shapes><Gfx type=\"drawing_collection\"><GameSpecificData>d</GameSpecificData>"
          "<DrawingData><MoveBy x=\"0\" y=\"0\"/><DrawData is_erasable=\"0\" version=\"1.3.1\"><Color a=\"255\" b=\"9\" "
          "g=\"9\" r=\"9\"/><BrushFile>data/gfx/quillo_brush.xml</BrushFile><CenterPoint x=\"300\" y=\"200\"/><Points>"
          "<DrawData>600,400;700,420;</DrawData></Points><UncompressedPoints><Vertices></Vertices></UncompressedPoints>"
          "</DrawData></DrawingData></Gfx></Body>",
          "", 1, false },
        { "a star in the level's picture",
          "<Collectables><Collectable gfx_file=\"pin.png\"><Position x=\"8\" y=\"-8\"/><Radius>1</Radius></Collectable>"
          "</Collectables>",
          "", "", 1, true },
        { "a wall pin in the level's picture",
          "<WallPins><WallPin gfx_file=\"pin.png\"><Position x=\"-4\" y=\"-8\"/><Radius>1</Radius></WallPin></WallPins>",
          "", "", 1, true },
        { "a pin in the level's picture",
          "<UserPins><UserPin gfx_file=\"pin.png\" removeable=\"0\"><Position x=\"0\" y=\"5\"/></UserPin></UserPins>", "",
          "", 1, true },
        { "a rope", "", "",
          "<Ropes><RopeBody game_specific=\"da_rope_1\"><RopeData><Vertices>-8,-6;-4,-6;</Vertices></RopeData></RopeBody>"
          "</Ropes>",
          0, false },
    };
    const auto bodies = [this]() { return gameplay->GetPhysicsTask()->GetImpl()->GetWorld()->GetBodyCount(); };
    Load( "", "" );
    Play( 2 );
    const CCharged without = LevelCharges();
    const int bodiesWithout = bodies();
    for( const auto& c : cases )
    {
        Load( "", "", c.records, c.bodies, c.after );
        Play( 2 );
        const CCharged with = LevelCharges();
        const size_t sprites = c.sprites > 0 ? c.sprites : static_cast<size_t>( bodies() - bodiesWithout );
        EXPECT_GT( sprites, 0u ) << c.kind;
        EXPECT_EQ( with.liveSprites, without.liveSprites + sprites ) << c.kind;
        EXPECT_GT( with.coveredPx, without.coveredPx ) << c.kind;
        if( c.ownFiles )
        {
            EXPECT_GT( with.pictureBytes, without.pictureBytes ) << c.kind;
        }
    }
}

// An object keeps the owner it was made for: what it makes later inside a scope of another
// content, or of none, is still its owner's.
TEST( LevelOwnerScope, WhatAnObjectMakesLaterIsChargedToTheContentItWasMadeFor )
{
    quillo::CLevelWork* level = quillo::CLevelWork::GetSingletonPtr();
    level->StartLevel();
    std::unique_ptr<quillo::CLevelOwner> owner;
    {
        const ceng::CWorkScope load( level );
        owner = std::make_unique<quillo::CLevelOwner>();
    }
    EXPECT_EQ( owner->GetMeter(), level );
    const quillo::CLevelOwner game;
    EXPECT_EQ( game.GetMeter(), nullptr );
    EXPECT_EQ( owner->Charged( []() { return ceng::OpenWorkMeter(); } ), level ) << "outside any scope";
    {
        const ceng::CWorkScope other( nullptr );
        EXPECT_EQ( owner->Charged( []() { return ceng::OpenWorkMeter(); } ), level ) << "inside the game's scope";
    }
    {
        const ceng::CWorkScope open( level );
        EXPECT_EQ( game.Charged( []() { return ceng::OpenWorkMeter(); } ), nullptr ) << "the game's inside a level's line";
    }
    EXPECT_EQ( ceng::OpenWorkMeter(), nullptr ) << "closed again";
    const size_t before = level->GetLiveSprites();
    {
        const ceng::CSmartPtr<ceng::CSprite> sprite( owner->Charged( []() { return new ceng::CSprite; } ) );
        EXPECT_EQ( level->GetLiveSprites(), before + 1 );
    }
    EXPECT_EQ( level->GetLiveSprites(), before );
}

} // namespace
