/*
 * Tests the level background handler. It is read from a level's Background XML and written back,
 * and its elements come inline or from element files. Elements are shown and hidden by id or by a
 * user pin, and editor strokes share one screen-sized buffer. A bound on live sprites refuses
 * every way a level makes a sprite, fades from toggling end without leaving sprites behind, and
 * Clear empties the handler. A second fixture loads whole levels through the script fixture, with
 * collections of many sprites, to check per-step call costs, the live-sprite bound, and recovery
 * from an out-of-memory inside a level's line. Tests share process singletons such as the level
 * work, the level console and the sprite live count, so each test compares counts with the values
 * it found at its start.
 */
#include "quillo_full/world/cbackgroundhandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/tasks/fakethread.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/background_fixture.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/world/clevelwork.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using ceng::CSmartPtr;
using ceng::CSprite;
using quillo::CBackgroundDrawingDataImage;
using quillo::CBackgroundHandler;

// One handler and one temporary folder over the background fixture. ReadLevel, Written and
// Elements all read into, write out of or look inside that same handler, so a test reads a level
// before it checks anything.
class BackgroundHandler : public backgroundtest::BackgroundFixture
{
protected:
    // Reads a level's "Background" element with the given children.
    void ReadLevel( const std::string& children )
    {
        // The Background wrapper is added here, so callers pass only the element's children.
        ceng::XmlLoadFromMemory( handler, "<Background>" + children + "</Background>", "Background" );
    }

    std::string Written()
    {
        // XmlSaveToMemory returns a tree that the unique_ptr takes over; the tree is freed once
        // its text has been written.
        const std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlSaveToMemory( handler, "Background" ) );
        return ceng::XmlWriteText( tree.get() );
    }

    // Passes the expected text through the same loader and writer that Written uses, so the two
    // sides of a comparison differ only where their trees differ, not in how a literal was typed.
    static std::string Normalised( const std::string& xml )
    {
        return ceng::XmlWriteText( ceng::XmlLoadTreeFromText( xml ).get() );
    }

    // Pointers taken with get(), so the handler keeps ownership of its elements; they come in
    // myElements order, which in these tests follows reading order.
    std::vector<CBackgroundDrawingDataImage*> Elements() const
    {
        std::vector<CBackgroundDrawingDataImage*> elements;
        for( const auto& element : handler.GetImpl()->myElements )
            elements.push_back( element.get() );
        return elements;
    }

    // Members are destroyed in reverse order, so the handler goes before the folder it may have
    // read from.
    testsupport::CTempFolder files;
    CBackgroundHandler handler;
};

// The picture sprite's filename is the fixture's picture, while the written text keeps the path as
// it was read.
TEST_F( BackgroundHandler, ALevelsBackgroundShowsItsPictureAndPaintsItsDrawings )
{
    ReadLevel( Drawings() + "<BackgroundFile>data/gfx/hill.png</BackgroundFile><BackgroundHandler/>" );
    ASSERT_NE( handler.GetFileSprite().Get(), nullptr );
    EXPECT_EQ( handler.GetFileSprite()->GetFilename(), backgroundtest::picture );
    ASSERT_NE( handler.GetDrawingSprite().Get(), nullptr );
    // Z 110 belongs to a level's drawings; an editor's stroke buffer, tested below, sits at Z 105
    // instead.
    EXPECT_EQ( handler.GetDrawingSprite()->GetZ(), 110 ) << "with the drawn bodies, which come later and lie in front";
    ASSERT_NE( handler.GetDrawingData(), nullptr );
    EXPECT_EQ( handler.GetDrawingData()->myDrawings.size(), 1u );
    EXPECT_EQ( Written(), Normalised( "<Background>" + Drawings() +
                                      "<BackgroundFile>data/gfx/hill.png</BackgroundFile><BackgroundHandler/></Background>" ) );
}

TEST_F( BackgroundHandler, AnEmptyOrMissingBackgroundHasNoSpritesAndWritesAnEmptyCollection )
{
    // Both inputs must give the same result: one is the fixture's drawings called with false, the
    // other no children at all.
    for( const std::string& children : { Drawings( false ), std::string() } )
    {
        ReadLevel( children );
        EXPECT_EQ( handler.GetDrawingSprite().Get(), nullptr ) << children;
        EXPECT_EQ( handler.GetFileSprite().Get(), nullptr ) << children;
        // The writer always puts out a BackgroundFile and a BackgroundHandler, empty here, so a
        // missing background comes back as empty elements rather than as nothing.
        EXPECT_EQ( Written(), Normalised( "<Background>" + Drawings( false ) +
                                          "<BackgroundFile></BackgroundFile><BackgroundHandler/></Background>" ) )
            << children;
    }
}

TEST_F( BackgroundHandler, ElementsComeInlineOrFromFilesAndAreWrittenInline )
{
    // Element files lie in the player's folder (or the game's data).
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", files.Path().c_str() );
    // The file's root is BackgroundData with its own id and type hidden; the read keeps the file's
    // type but takes its id from the level's reference.
    files.Write( "rock.xml", Element( "BackgroundData", "inner_id", "hidden", Drawings() ) );
    // Between one inline element and two external ones sits an unknown child, which the read
    // skips. One external file exists and the other does not.
    ReadLevel( Drawings( false ) + "<BackgroundFile/><BackgroundHandler>" +
               Element( "BackgroundElement", "tree", "show_always", Drawings() ) + "<Unknown/>" +
               "<ExternalBackgroundElement filename=\"rock.xml\" id=\"rock\"/>" +
               "<ExternalBackgroundElement filename=\"nowhere.xml\" id=\"ghost\"/>" +
               "</BackgroundHandler>" );

    ASSERT_EQ( Elements().size(), 2u ) << "the unreadable file adds nothing";
    EXPECT_EQ( Elements()[ 0 ]->GetId(), "tree" );
    EXPECT_EQ( Elements()[ 1 ]->GetId(), "rock" ) << "the level's id, not the file's";
    EXPECT_TRUE( Elements()[ 1 ]->IsHidden() );
    // bed is the fixture's test bed; its log holds the warning for the file that could not be
    // read.
    EXPECT_TRUE( bed.log.Contains( "[WARNING] Background element \"ghost\" not added" ) );

    // The file-based element is written inline, under BackgroundElement with the level's id and
    // the file's hidden type. The unknown child and the missing file leave nothing in the output.
    EXPECT_EQ( Written(), Normalised( "<Background>" + Drawings( false ) + "<BackgroundFile></BackgroundFile><BackgroundHandler>" +
                                      Element( "BackgroundElement", "tree", "show_always", Drawings() ) +
                                      Element( "BackgroundElement", "rock", "hidden", Drawings() ) +
                                      "</BackgroundHandler></Background>" ) );
}

TEST_F( BackgroundHandler, ElementsAreFoundByTheirFirstId )
{
    // Two hidden elements with the same id.
    ReadLevel( "<BackgroundHandler>" + Element( "BackgroundElement", "bush", "hidden", Drawings() ) +
               Element( "BackgroundElement", "bush", "hidden", Drawings() ) + "</BackgroundHandler>" );
    const std::vector<CBackgroundDrawingDataImage*> bushes = Elements();
    // GetElementId gives the first match in myElements and null when no element matches.
    EXPECT_EQ( handler.GetImpl()->GetElementId( "bush" ), bushes[ 0 ] );
    EXPECT_EQ( handler.GetImpl()->GetElementId( "tree" ), nullptr );

    handler.ShowBackgroundElement( "bush" );
    EXPECT_FALSE( bushes[ 0 ]->IsHidden() );
    EXPECT_TRUE( bushes[ 1 ]->IsHidden() ) << "only the first of a shared id";
    // A second show still finds the first element by id, not the first one that is still hidden,
    // so the second element is never reached.
    handler.ShowBackgroundElement( "bush" );
    EXPECT_TRUE( bushes[ 1 ]->IsHidden() ) << "the first is shown already; the second stays";
    handler.HideBackgroundElement( "bush" );
    EXPECT_TRUE( bushes[ 0 ]->IsHidden() );
    // An unknown id is ignored by both calls, and the elements already read keep their state.
    handler.ShowBackgroundElement( "tree" );
    handler.HideBackgroundElement( "tree" );
    EXPECT_TRUE( bushes[ 0 ]->IsHidden() && bushes[ 1 ]->IsHidden() ) << "an unknown id does nothing";
}

TEST_F( BackgroundHandler, AUserPinReachesEveryElement )
{
    ReadLevel( "<BackgroundHandler>" + Element( "BackgroundElement", "a", "show_after_userpin", Drawings() ) +
               Element( "BackgroundElement", "b", "hide_after_userpin", Drawings() ) +
               Element( "BackgroundElement", "c", "show_after_userpin", Drawings() ) + "</BackgroundHandler>" );
    // One call reaches every element, and each acts by its own type: show_after_userpin elements
    // appear and hide_after_userpin elements are hidden.
    handler.OnDrawAUserPin();
    EXPECT_FALSE( Elements()[ 0 ]->IsHidden() );
    EXPECT_TRUE( Elements()[ 1 ]->IsHidden() );
    EXPECT_FALSE( Elements()[ 2 ]->IsHidden() );
}

// Every way a level's load and lines make a sprite goes through the one refusal: with the
// level's live sprites at their bound each makes nothing and the count stays. The player's own
// strokes are the one kind made outside it (the stroke bound bounds them), and the level's
// picture and ground are made before its elements, whatever picture they show.
TEST_F( BackgroundHandler, AtTheLiveSpriteBoundEveryWayALevelMakesASpriteIsRefused )
{
    // The level work is a process singleton. StartLevel runs here and once more at the end, after
    // the held sprites are freed.
    quillo::CLevelWork* work = quillo::CLevelWork::GetSingletonPtr();
    work->StartLevel();
    // The scope ties the work done inside it to the level, so the sprites made inside it count
    // against the level's bound, as the loop below relies on.
    const ceng::CWorkScope level( work );
    std::vector<std::unique_ptr<ceng::CLiveSprite> > held;
    // Each CLiveSprite held in the vector counts as one of the level's live sprites, so the loop
    // stops exactly at max_level_sprites and every later make must be refused.
    while( work->GetLiveSprites() < quillo::max_level_sprites )
        held.push_back( std::make_unique<ceng::CLiveSprite>() );
    ceng::CSpriteFactory* factory = ceng::CSpriteFactory::GetSingletonPtr();
    // A sprite element that names the game's picture, for the factory's XML path.
    const auto node = ceng::XmlLoadTreeFromText( "<Sprite><ImageFilename>data/gfx/hill.png</ImageFilename></Sprite>" );
    // A horizontal stroke from (90, 100) to (180, 100) centred at (135, 100), drawn with the
    // fixture's brush, for the path that makes a body's drawing.
    quillo::CQuilloDrawingData drawing( { ceng::math::CVector2<float>( 90.0f, 100.0f ), ceng::math::CVector2<float>( 180.0f, 100.0f ) },
                                        ceng::CColor<unsigned char>( 5, 5, 5, 255 ), ceng::CPoint<int>( 135, 100 ) );
    drawing.myBrushFile = bed.brushFile;
    const struct
    {
        const char* how;
        // A null result means the make was refused. std::function lets lambdas with different
        // captures share one array.
        std::function<CSmartPtr<CSprite>()> make;
    } ways[] = {
        { "a picture file", [&] { return CSmartPtr<CSprite>( factory->GetSprite( backgroundtest::picture ) ); } },
        { "a sprite element", [&] { return CSmartPtr<CSprite>( factory->LoadSpriteFromXmlNode( node.get() ) ); } },
        { "a plain sprite", [&] { return CSmartPtr<CSprite>( factory->NewSprite( CSprite::sprite_base ) ); } },
        { "a sprite layer", [&] { return CSmartPtr<CSprite>( factory->NewSprite( CSprite::sprite_layer ) ); } },
        { "a text", [&] { return CSmartPtr<CSprite>( factory->NewSprite( CSprite::sprite_text ) ); } },
        { "an animated sprite", [&] { return CSmartPtr<CSprite>( factory->NewSprite( CSprite::sprite_animated ) ); } },
        { "a slider", [&] { return CSmartPtr<CSprite>( factory->NewSprite( CSprite::sprite_slider ) ); } },
        { "a collection", [&] { return CSmartPtr<CSprite>( factory->NewSprite( CSprite::sprite_collection ) ); } },
        { "a body's drawing", [&] { return quillo::CreateDrawing( &drawing, false, 1.0f ); } },
        { "the drawings' buffer",
          [&] {
              // A level's load clears its background first: the background is the level's.
              handler.Clear();
              // A stroke with no sprite of its own makes the handler build its shared buffer, as
              // the editor test below shows; here that buffer is the sprite that must be refused.
              handler.AddDrawingData( new quillo::CQuilloDrawingData, CSmartPtr<CSprite>() );
              return handler.GetDrawingSprite();
          } },
        { "a background element's picture",
          [&] {
              ReadLevel( "<BackgroundHandler><BackgroundElement id=\"e\" type=\"show_always\"><BackgroundFile>"
                         "data/gfx/hill.png</BackgroundFile></BackgroundElement></BackgroundHandler>" );
              // If the read makes no element, this way also gives null and so counts as refused.
              return Elements().empty() ? CSmartPtr<CSprite>() : Elements().back()->GetFileSprite();
          } },
    };
    for( const auto& way : ways )
    {
        // made is still held while the count is checked, so a way that made a sprite would show
        // one over the bound before the sprite is released at the end of the iteration.
        const CSmartPtr<CSprite> made( way.make() );
        EXPECT_EQ( made.Get(), nullptr ) << way.how;
        // The check is equality, not at-most: a refused make must leave the count where it was.
        EXPECT_EQ( work->GetLiveSprites(), quillo::max_level_sprites ) << way.how;
    }

    // With room for two sprites, a picture of the level's own and its ground take them before
    // its element can; the player's strokes are made all the same.
    held.pop_back();
    // With two places free, the level's picture and its ground take them, in the order they are
    // made, before the element's picture finds the bound again.
    held.pop_back();
    // The same element serves both reads below, one with a picture file of the level's own and one
    // with a picture of the game's.
    const std::string element = "<BackgroundHandler><BackgroundElement id=\"e\" type=\"show_always\"><BackgroundFile>"
                                "data/gfx/hill.png</BackgroundFile></BackgroundElement></BackgroundHandler>";
    ReadLevel( Drawings() + "<BackgroundFile>own_picture.xml</BackgroundFile>" + element );
    EXPECT_NE( handler.GetFileSprite().Get(), nullptr ) << "the picture";
    ASSERT_EQ( Elements().size(), 1u );
    EXPECT_EQ( Elements()[ 0 ]->GetFileSprite().Get(), nullptr ) << "the element, past the bound";
    EXPECT_NE( handler.GetDrawingSprite().Get(), nullptr ) << "the ground";
    // A picture of the game's placed by the level is the level's alike.
    ReadLevel( Drawings() + "<BackgroundFile>data/gfx/hill.png</BackgroundFile>" + element );
    EXPECT_NE( handler.GetFileSprite().Get(), nullptr ) << "the game's picture";
    ASSERT_EQ( Elements().size(), 1u );
    EXPECT_EQ( Elements()[ 0 ]->GetFileSprite().Get(), nullptr ) << "the element, past the bound";
    EXPECT_NE( handler.GetDrawingSprite().Get(), nullptr ) << "the ground";
    // After two full reads the count sits at the bound, not over it, so the second read's picture
    // and ground took the places of the first read's.
    EXPECT_EQ( work->GetLiveSprites(), quillo::max_level_sprites );
    // The player's interface draws a stroke from (10, 10) to (60, 40); its sprite is expected even
    // though the level is full.
    quillo::CDrawingInterface player( true );
    player.StartDrawing( ceng::CPoint<int>( 10, 10 ) );
    player.DrawTo( ceng::CPoint<int>( 60, 40 ) );
    EXPECT_NE( player.EndDrawing().Get(), nullptr ) << "the player's stroke";
    // The held sprites are freed before StartLevel runs again.
    held.clear();
    work->StartLevel();
}

TEST_F( BackgroundHandler, EditorStrokesJoinTheDrawingsOverOneScreenSizedBuffer )
{
    // A stroke that brings its own sprite goes into the stroke list, and no buffer is made for it.
    const CSmartPtr<CSprite> stroke( new CSprite );
    handler.AddDrawingData( new quillo::CQuilloDrawingData, stroke );
    EXPECT_EQ( handler.GetDrawingSprite().Get(), nullptr ) << "a stroke with its sprite needs no buffer";
    ASSERT_EQ( handler.GetStrokeSprites().size(), 1u );
    EXPECT_EQ( handler.GetStrokeSprites()[ 0 ].Get(), stroke.Get() );

    // The first stroke without a sprite makes one buffer the size of the screen, 480 by 320,
    // placed at the origin.
    handler.AddDrawingData( new quillo::CQuilloDrawingData, CSmartPtr<CSprite>() );
    const CSmartPtr<CSprite> buffer = handler.GetDrawingSprite();
    ASSERT_NE( buffer.Get(), nullptr );
    EXPECT_EQ( buffer->GetZ(), 105 );
    EXPECT_EQ( buffer->GetX(), 0 );
    EXPECT_EQ( buffer->GetY(), 0 );
    // bed.factory records each buffer it makes, so the last one is the buffer made just now.
    ASSERT_FALSE( bed.factory.myBuffers.empty() );
    EXPECT_EQ( bed.factory.myBuffers.back()->GetWidth(), 480 );
    EXPECT_EQ( bed.factory.myBuffers.back()->GetHeight(), 320 );

    handler.AddDrawingData( new quillo::CQuilloDrawingData, CSmartPtr<CSprite>() );
    EXPECT_EQ( handler.GetDrawingSprite().Get(), buffer.Get() ) << "one buffer serves every later stroke";
    ASSERT_NE( handler.GetDrawingData(), nullptr );
    // All three strokes are in the drawing data, including the one that came with its own sprite.
    EXPECT_EQ( handler.GetDrawingData()->myDrawings.size(), 3u );
}

TEST_F( BackgroundHandler, TogglingElementsDuringTheirFadesHoldsNoMoreThanTheElementsThemselves )
{
    // What a script does to every element in one 17 ms step, by the step's number.
    using Toggle = void ( * )( CBackgroundHandler&, const std::string&, int );
    // Lambdas without captures convert to the plain function pointer Toggle, so every case can
    // keep its toggle in a plain struct.
    const Toggle hideThenShow = []( CBackgroundHandler& h, const std::string& id, int ) {
        h.HideBackgroundElement( id );
        h.ShowBackgroundElement( id );
    };
    const Toggle showThenHide = []( CBackgroundHandler& h, const std::string& id, int ) {
        h.ShowBackgroundElement( id );
        h.HideBackgroundElement( id );
    };
    // Hides on even steps and shows on odd ones, so each change comes 17 ms after the last one.
    const Toggle everyOtherStep = []( CBackgroundHandler& h, const std::string& id, int step ) {
        if( step % 2 == 0 )
            h.HideBackgroundElement( id );
        else
            h.ShowBackgroundElement( id );
    };
    // At 17 ms a step, 30 steps are 510 ms. Hides fall on steps 0, 60, 120 and 180, and shows on
    // steps 30, 90, 150 and 210.
    const Toggle halfASecondApart = []( CBackgroundHandler& h, const std::string& id, int step ) {
        if( step % 60 == 0 )
            h.HideBackgroundElement( id );
        else if( step % 60 == 30 )
            h.ShowBackgroundElement( id );
    };
    struct Case
    {
        const char* why;
        const char* type;
        int elements;
        Toggle toggle;
        bool endsShown;
    };
    const Case cases[] = {
        { "hidden and shown again every step: each show falls in the fade-out", "show_always", 1, hideThenShow, true },
        { "shown and hidden again every step (a puff of smoke)", "hidden", 1, showThenHide, false },
        { "every other step: each change falls in the fade of the one before", "show_always", 1, everyOtherStep, true },
        { "half a second apart: each change halfway through a fade", "show_always", 1, halfASecondApart, true },
        { "many elements at once", "show_always", 40, hideThenShow, true },
        { "many puffs at once", "hidden", 40, showThenHide, false },
    };
    // 240 steps of 17 ms give 4,080 ms of toggling.
    const int steps = 240;
    for( const Case& c : cases )
    {
        // Baselines taken before this case's read. Every check below is made against them, so
        // earlier cases and tests do not matter.
        const int sprites = CSprite::GetLiveCount();
        const int fades = Fades();
        const int threads = backgroundtest::LiveThreads();
        std::string elements;
        for( int i = 0; i < c.elements; ++i )
            elements += Element( "BackgroundElement", "e" + std::to_string( i ), c.type, Drawings() );
        ReadLevel( "<BackgroundHandler>" + elements + "</BackgroundHandler>" );
        // A picture and a drawing each, whether shown now or kept for a fade.
        const int most = sprites + 2 * c.elements;
        int held = 0;
        int fading = 0;
        for( int step = 0; step < steps; ++step )
        {
            for( int i = 0; i < c.elements; ++i )
                c.toggle( handler, "e" + std::to_string( i ), step );
            handler.Update( 17 );
            Animate( 17 );
            ceng::CFakeThread::RunThreads( 0 );
            // The highest counts seen at any step are kept, not only the final ones.
            held = std::max( held, CSprite::GetLiveCount() );
            fading = std::max( fading, Fades() - fades );
        }
        EXPECT_LE( held, most ) << c.why;
        // Fades are counted above the baseline, at most one for each of an element's two sprites.
        EXPECT_LE( fading, 2 * c.elements ) << c.why << ": one fade a sprite";

        // The fades end and what was kept for them goes.
        for( int step = 0; step < 150; ++step )
        {
            // 150 more steps, or 2,550 ms without toggling, let every fade run out and the threads
            // behind them finish.
            handler.Update( 17 );
            Animate( 17 );
            ceng::CFakeThread::RunThreads( 0 );
        }
        // One live sprite stays for each element left shown, and none for an element left hidden.
        EXPECT_EQ( CSprite::GetLiveCount(), sprites + ( c.endsShown ? c.elements : 0 ) ) << c.why << ": the pictures shown";
        EXPECT_EQ( Fades(), fades ) << c.why;
        EXPECT_EQ( backgroundtest::LiveThreads(), threads ) << c.why;
        // Clear brings the sprite count back to where the case began, so the next case starts from
        // the same baseline.
        handler.Clear();
        EXPECT_EQ( CSprite::GetLiveCount(), sprites ) << c.why;
    }
}

TEST_F( BackgroundHandler, ClearLeavesNothing )
{
    ReadLevel( Drawings() + "<BackgroundFile>data/gfx/hill.png</BackgroundFile><BackgroundHandler>" +
               Element( "BackgroundElement", "tree", "show_always", Drawings() ) + "</BackgroundHandler>" );
    // A stroke with its own sprite too, so Clear must also empty the stroke list.
    handler.AddDrawingData( new quillo::CQuilloDrawingData, CSmartPtr<CSprite>( new CSprite ) );
    handler.Clear();
    EXPECT_EQ( handler.GetFileSprite().Get(), nullptr );
    EXPECT_EQ( handler.GetDrawingSprite().Get(), nullptr );
    EXPECT_EQ( handler.GetDrawingData(), nullptr );
    EXPECT_TRUE( handler.GetStrokeSprites().empty() );
    EXPECT_TRUE( Elements().empty() );
}

} // namespace

namespace {

// A hostile level's background elements, each picturing one sprite file of a collection of
// many sprites, shown by its lines or from its start. Every sprite made is the level's work:
// charged to the step that makes it, and counted among the level's live sprites while it
// lives.
class ElementWork : public scripttest::ScriptFixture
{
protected:
    // Members are built in declaration order whatever the initialiser list says, and files is
    // declared before documents, so the folder exists before its path is read here.
    ElementWork() : documents( "QUILLO_DOCUMENTS", files.Path().c_str() )
    {
        // The screen layer is itself a sprite, the process's, made on its first use: made
        // now, it is not counted as one the level left behind.
        ceng::CScreenLayer::GetSingletonPtr();
    }

    // A collection sprite file of count sprites, each an entry of its own, about 130 bytes.
    void WriteCollection( const std::string& name, int count )
    {
        // Z runs through 100 to 106 and x through 0 to 479, and each entry is a whole Sprite
        // element of its own.
        std::string entries;
        for( int i = 0; i < count; ++i )
            entries += "<SpriteEntry><Sprite><ImageFilename>data/gfx/dot.png</ImageFilename><Z>" + std::to_string( 100 + i % 7 ) +
                       "</Z></Sprite><CenterPos x=\"" + std::to_string( i % 480 ) + "\" y=\"1\"/></SpriteEntry>\n";
        files.Write( name, "<Sprite type=\"sprite_collection\">\n" + entries + "</Sprite>\n" );
    }

    // A level of count elements of the type, each picturing file, and the start-up script.
    std::string WriteLevel( int count, const std::string& type, const std::string& file, const std::string& startUp )
    {
        std::string elements;
        for( int i = 0; i < count; ++i )
            elements += "<BackgroundElement id=\"e" + std::to_string( i ) + "\" type=\"" + type + "\"><BackgroundFile>" +
                        file + "</BackgroundFile></BackgroundElement>\n";
        // Write returns a path; string() turns it into the text that LoadFromFile takes.
        return files
            .Write( "level.xml", leveltest::Level( "<Events><OnEvent event=\"event_startup\"><ExecuteScript>" + startUp +
                                                   "</ExecuteScript></OnEvent></Events>\n<Background><BackgroundHandler>" +
                                                   elements + "</BackgroundHandler></Background>\n" ) )
            .string();
    }

    // A start-up script of one timer for each of count elements, each running line (with
    // "#" standing for the element's id) after 17 ms, and every 17 ms when repeating.
    static std::string Timers( int count, const std::string& line, bool repeating )
    {
        // With count 2, line "Game::BackgroundShowElement(#)" and repeating false, the result is
        // SetTimeout("Game::BackgroundShowElement(e0)",
        // 17);SetTimeout("Game::BackgroundShowElement(e1)", 17).
        std::string script;
        for( int i = 0; i < count; ++i )
        {
            std::string each = line;
            // The search restarts from the start after each replacement; it still ends because the
            // id put in holds no '#'.
            for( size_t at = each.find( '#' ); at != std::string::npos; at = each.find( '#' ) )
                each.replace( at, 1, "e" + std::to_string( i ) );
            script += ( i == 0 ? "" : ";" ) + std::string( "SetTimeout(\"" ) + each + "\", 17" + ( repeating ? ", 17" : "" ) + ")";
        }
        return script;
    }

    // Counts captured lines that contain the text, one for each line however often the text
    // appears in it.
    static size_t Lines( const testsupport::CLogCapture& log, const std::string& text )
    {
        return static_cast<size_t>( std::count_if( log.lines.begin(), log.lines.end(), [&text]( const std::string& line ) {
            return line.find( text ) != std::string::npos;
        } ) );
    }

    // Counts the level's live sprites, not every sprite in the process as CSprite::GetLiveCount
    // does.
    static size_t LiveSprites() { return quillo::CLevelWork::GetSingletonPtr()->GetLiveSprites(); }

    testsupport::CTempFolder files;
    testsupport::CScopedEnv documents;
};

TEST_F( ElementWork, ElementsOfAThousandSpritesCostTheirWorkAndTheGamePlaysOn )
{
    WriteCollection( "thousand.xml", 1000 );
    WriteCollection( "hundred.xml", 100 );
    const std::string show = "Game::BackgroundShowElement(#)";
    const std::string cycle = "Game::BackgroundShowElement(#);Game::BackgroundHideElement(#)";
    const size_t bound = quillo::max_level_sprites;
    // The number of sprites one step's call budget pays for at calls_per_sprite each; the division
    // rounds down.
    const size_t stepSprites = quillo::max_script_calls_per_step / quillo::calls_per_sprite;
    const struct
    {
        const char* why;
        int elements;
        const char* type;
        const char* file;
        std::string startUp;
        int steps;
        // The most live sprites the level may end with, and whether its scripts stop.
        size_t most;
        bool stops;
        // atBound marks cases that must reach the bound exactly and log its warning; stops marks
        // cases whose scripts the step-call limit must stop.
        bool atBound;
    } cases[] = {
        { "300 hidden, shown by timers due in the same step", 300, "hidden", "thousand.xml", Timers( 300, show, false ), 30,
          stepSprites, true, false },
        { "300 shown from the start", 300, "show_always", "thousand.xml", "", 30, bound, false, true },
        { "100 shown and hidden again every step", 100, "hidden", "thousand.xml", Timers( 100, cycle, true ), 30,
          stepSprites, true, false },
        { "one element of a hundred more each step, up to the bound", 500, "hidden", "hundred.xml",
          "SetTimeout(\"Game::BackgroundShowElement(e0)\", 17)", 0, bound, false, true },
    };
    for( const auto& c : cases )
    {
        std::string startUp = c.startUp;
        int steps = c.steps;
        // A steps value of 0 marks the last case, whose start-up script is built here rather than
        // in the table.
        if( steps == 0 )
        {
            // One more element each step, each by a timer of its own, until past the bound.
            const int showing = static_cast<int>( bound / 100 ) + 5;
            // Each element shows 100 sprites, so bound / 100 elements fill the level and five more
            // go past it. Timer i fires at 17 × (i + 1) ms, which is one element a step; for a
            // bound of 2,000, say, that is 25 timers and 30 steps.
            startUp.clear();
            for( int i = 0; i < showing; ++i )
                startUp += ( i == 0 ? "" : ";" ) + std::string( "SetTimeout(\"Game::BackgroundShowElement(e" ) +
                           std::to_string( i ) + ")\", " + std::to_string( 17 * ( i + 1 ) ) + ")";
            steps = showing + 5;
        }
        // A process-wide baseline that the end of the case must return to once the level is
        // cleared.
        const int sprites = ceng::CSprite::GetLiveCount();
        testsupport::CLogCapture log;
        ASSERT_TRUE( task.LoadFromFile( WriteLevel( c.elements, c.type, c.file, startUp ), false ) ) << c.why;
        Events().OnStartUp();
        size_t mostLive = LiveSprites();
        for( int step = 0; step < steps; ++step )
        {
            const size_t before = LiveSprites();
            Step();
            // When a step frees more than it makes, the step counts as making none, so the
            // subtraction never wraps.
            const size_t made = LiveSprites() > before ? LiveSprites() - before : 0;
            // The step's calls cover the sprites it made, each at its cost.
            EXPECT_GE( quillo::CLevelConsole::GetSingletonPtr()->GetStepCalls(), made * quillo::calls_per_sprite )
                << c.why << ", step " << step;
            // The peak is taken after every step, since the count can fall again within a case.
            mostLive = std::max( mostLive, LiveSprites() );
        }
        EXPECT_LE( mostLive, c.most ) << c.why;
        EXPECT_LE( mostLive, bound ) << c.why;
        if( c.atBound )
        {
            EXPECT_EQ( mostLive, bound ) << c.why;
        }
        // The bound's warning appears once in a case that reaches the bound, however many makes it
        // refuses, and never in the other cases.
        EXPECT_EQ( Lines( log, "sprites alive, the most a level may" ), c.atBound ? 1u : 0u ) << c.why;
        EXPECT_EQ( Lines( log, "console calls in one step" ), c.stops ? 1u : 0u ) << c.why;
        if( c.atBound )
        {
            EXPECT_TRUE( log.Contains( "[WARNING] Level \"" ) ) << c.why << ": the level named";
        }
        // The game plays on, and what the level made goes with it.
        Step();
        // After the level is cleared, the fake threads run, the clock moves 2 s ahead and five
        // steps pass. By then every sprite the level made must be gone.
        task.GetImpl()->Clear();
        ceng::CFakeThread::RunThreads( 0 );
        clock.Advance( 2000 );
        for( int step = 0; step < 5; ++step )
            Step();
        EXPECT_EQ( ceng::CSprite::GetLiveCount(), sprites ) << c.why;
    }
}

// A level's command that runs out of memory.
class COutOfMemoryCommand : public ceng::CConsoleCommand
{
public:
    // Both overloads throw, so the command runs out of memory however it is called.
    std::string Execute() override { throw std::bad_alloc(); }
    std::string Execute( ceng::CParameterList* ) override { throw std::bad_alloc(); }
};

// An out-of-memory inside a level's line ends the engine's pass; the engine thread catches it
// and goes on. No line is left running: the next level's load is the game's work, not a
// line's (every sprite of it made), its lines run, and the game's own log lines are written
// each time.
TEST_F( ElementWork, AnOutOfMemoryInsideALineLeavesNoLineRunningForTheNextLevel )
{
    WriteCollection( "thousand.xml", 1000 );
    const std::string level = WriteLevel( 1, "show_always", "thousand.xml", "Probe(started)" );
    // The level console that runs lines; the command is registered with it and removed from it.
    quillo::CLevelConsole* lines = quillo::CLevelConsole::GetSingletonPtr();
    // Taken off the level console however the test ends.
    struct CRegistered
    {
        // The command is added when the struct is built and removed when it is destroyed, so an
        // ASSERT that returns early still removes it. The command lives in the same struct and so
        // lasts as long as its registration.
        explicit CRegistered( quillo::CLevelConsole* console ) : console( console )
        {
            console->AddCommand( "RunOutOfMemory", &command );
        }
        ~CRegistered() { console->RemoveCommand( "RunOutOfMemory" ); }
        quillo::CLevelConsole* console;
        COutOfMemoryCommand command;
    } const outOfMemory( lines );
    const struct
    {
        const char* why;
        std::function<void()> run;
    } cases[] = {
        { "a line run on its own, a task's line inside it", [lines] { lines->Run( "Game::RunOutOfMemory()" ); } },
        { "a timer's line in a step",
          [this] {
              // Probe(before) runs first in the same line, then the command that throws.
              Events().StartTimeout( "Probe(before); Game::RunOutOfMemory()", 17 );
              Step();
          } },
    };
    for( const auto& c : cases )
    {
        ASSERT_TRUE( task.LoadFromFile( level, false ) ) << c.why;
        // The collection's entries, and the collection itself.
        const size_t sprites = LiveSprites();
        // More than the 1,000 entries, because the collection sprite counts too.
        ASSERT_GT( sprites, 1000u ) << c.why;
        try
        {
            // bad_alloc is expected to come through run; reaching ADD_FAILURE means run returned
            // normally.
            c.run();
            ADD_FAILURE() << c.why << ": the command ran out of memory";
        }
        catch( const std::bad_alloc& )
        {
        }
        // After the throw, no line may still be marked as running and no work meter may be left
        // open.
        EXPECT_FALSE( lines->IsRunningLine() ) << c.why;
        EXPECT_EQ( ceng::OpenWorkMeter(), nullptr ) << c.why << ": no meter left open";

        // Clears earlier probe calls, so the next level's start-up line is the only one recorded.
        probe.calls.clear();
        testsupport::CLogCapture log;
        ASSERT_TRUE( task.LoadFromFile( level, false ) ) << c.why;
        // The reload's count is compared with the first load's, so every sprite must be made
        // again.
        EXPECT_EQ( LiveSprites(), sprites ) << c.why << ": every sprite of the next level made";
        Events().OnStartUp();
        Step();
        EXPECT_EQ( probe.calls, std::vector<std::string>{ "started" } ) << c.why << ": its lines run";
        EXPECT_FALSE( lines->HasStopped() ) << c.why;
        // Two warnings written through the engine's log must both reach the capture.
        for( int i = 0; i < 2; ++i )
            ceng::CLog::GetSingletonPtr()->Write( "%s the game's own\n", ceng::warning_prefix );
        EXPECT_EQ( Lines( log, "the game's own" ), 2u ) << c.why;
    }
}

} // namespace
