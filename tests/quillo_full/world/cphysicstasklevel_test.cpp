/*
 * Tests how the physics task reads and writes level files: which reader a version attribute
 * selects, what a saved level contains and in what order, how stars, ropes, wall pins, backgrounds
 * and bodies come back, and what bad or refused input does. Levels are built as text with the
 * level fixture's helpers and loaded with leveltest::Load or LoadFromFile; saved trees come from
 * leveltest::Save or SaveToFile. Several tests point QUILLO_DOCUMENTS at a temporary folder, so
 * saved files land there and links are judged against it. Warnings come from a log capture, and
 * the fake graphics factory records each picture file it is asked to load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/logger/logkindfold.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "platform/platform_files.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/cwallpin.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"
#include "support/temp_folder.h"

using ceng::math::CVector2;
using leveltest::Body;
using leveltest::Child;
using leveltest::Circle;
using leveltest::Level;
using leveltest::Square;
using leveltest::World;

namespace {

// What the gameplay passes for each 17 ms step.
const float play_dt = 0.016f;

// extra is placed inside the record after the position, for a radius or other children; the
// picture file is the collectable's.
std::string Star( const std::string& x, const std::string& y, const std::string& extra = "" )
{
    return "<Collectable gfx_file=\"data/gfx/collectable.xml\"><Position x=\"" + x + "\" y=\"" + y + "\"/>" + extra +
           "</Collectable>";
}

std::string Stars( const std::string& stars )
{
    return "<Collectables>" + stars + "</Collectables>\n";
}

// A ball record, restitution 0 unless given.
std::string Ball( const std::string& x, const std::string& y, const std::string& restitution = "0" )
{
    // The da_ball id in GameSpecificData is what makes GetBallPhysicsObject return this body in
    // the tests below.
    return "<Body><Position x=\"" + x + "\" y=\"" + y + "\"/><Shapes>" +
           Circle( "0.75", "<Density>1</Density><Restitution>" + restitution + "</Restitution>" ) +
           "</Shapes><Gfx><GameSpecificData>da_ball</GameSpecificData></Gfx></Body>";
}

// Puts itself in the static mGlobalListener when built and clears it when destroyed, so one
// listener is live at a time; it records each killed star's index in order.
class StarListener : public quillo::ICollectableListener
{
public:
    StarListener() { quillo::Collectable::mGlobalListener = this; }
    ~StarListener() override { quillo::Collectable::mGlobalListener = nullptr; }
    void CollectableKilled( int index, const CVector2<float>& ) override { told.push_back( index ); }

    std::vector<int> told;
};

// The fake graphics factory is built before the task, so the task's sprites come from it; tests
// that need a documents folder set one up themselves.
class LevelFile : public ::testing::Test
{
protected:
    const std::vector<quillo::Collectable>& StarList() { return task.GetImpl()->GetCollectables(); }

    testsupport::CFakeGfxFactory gfx;
    quillo::CPhysicsTask task;
};

} // namespace

TEST_F( LevelFile, VersionsBelowOneThreeZeroAsTextGoToTheOlderReader )
{
    const struct
    {
        const char* attribute;
        bool current;
    } cases[] = {
        { " version=\"1.2.9\"", false }, { " version=\"1.3.0\"", true }, { " version=\"1.4\"", true },
        { " version=\"1.10.0\"", false }, // compared as text: "1.1" < "1.3"
        { "", true },                      // a missing version is the current format
        { " version=\"1.6.1\"", true },
    };
    // Each reader takes its own body records from "World" and passes over the other's.
    const std::string world = "<World><Bodies>" + Body( "0", "0", Square(), "current" ) +
                              "</Bodies><Body shape=\"0\"><Radius x=\"1\" y=\"1\"/>"
                              "<GameSpecificData>old</GameSpecificData></Body></World>";
    // Each case loads one star and one body per reader, then expects only the body of the reader
    // the version picks.
    for( const auto& c : cases )
    {
        // A level with a different star is loaded first, so a reader that kept old state would
        // show two stars or the wrong position.
        leveltest::Load( task, "<Level>" + Stars( Star( "9", "9" ) ) + "</Level>" );
        leveltest::Load( task, std::string( "<Level" ) + c.attribute + ">" + Stars( Star( "1", "2" ) ) + world + "</Level>" );
        // Both readers start from an empty level.
        ASSERT_EQ( StarList().size(), 1u ) << c.attribute;
        EXPECT_EQ( StarList()[ 0 ].position, CVector2<float>( 1.0f, 2.0f ) ) << c.attribute;
        // The current reader takes records from Bodies inside World; the older one takes Body
        // records placed directly in World, here the one with id old.
        EXPECT_EQ( leveltest::BodyIds( task ), std::vector<std::string>{ c.current ? "current" : "old" } ) << c.attribute;
    }
}

TEST_F( LevelFile, AWrittenLevelHasTheCurrentVersionAndAllSevenChildrenInOrder )
{
    // Even a task that has loaded nothing writes all seven children, with an empty Bodies inside
    // World.
    std::unique_ptr<ceng::CXmlNode> empty = leveltest::Save( task );
    EXPECT_EQ( empty->GetName(), "Level" );
    // 1.6.1 is the version the previous test sends to the current reader, so a saved level reads
    // back with it.
    EXPECT_EQ( empty->GetAttributeValue( "version" ).GetValue(), "1.6.1" );
    EXPECT_EQ( leveltest::ChildNames( empty.get() ),
               ( std::vector<std::string>{ "Collectables", "Events", "Background", "WallPins", "UserPins", "World", "Ropes" } ) );
    EXPECT_EQ( leveltest::ChildNames( Child( empty.get(), "World" ) ), std::vector<std::string>{ "Bodies" } );

    // A reader looks children up by name: their order in the file does not matter.
    leveltest::Load( task, Level( World( Body( "0", "0", Square(), "box" ) ) + "<Unknown/>" + Stars( Star( "3", "0" ) ) +
                                  "<WallPins><WallPin><Position x=\"1\" y=\"2\"/></WallPin><Other/></WallPins>" ) );
    // The unknown child of Level and the Other child of WallPins are passed over while the rest
    // loads.
    EXPECT_EQ( StarList().size(), 1u );
    EXPECT_EQ( leveltest::BodyIds( task ), std::vector<std::string>{ "box" } );
    ASSERT_EQ( task.GetImpl()->GetWallPins().size(), 1u );
    EXPECT_EQ( task.GetImpl()->GetWallPins()[ 0 ]->GetPhysicsPosition(), CVector2<float>( 1.0f, 2.0f ) );
    std::unique_ptr<ceng::CXmlNode> saved = leveltest::Save( task );
    // Only the WallPin is written back; the Other child is not kept.
    EXPECT_EQ( leveltest::ChildNames( Child( saved.get(), "WallPins" ) ), std::vector<std::string>{ "WallPin" } );
}

TEST_F( LevelFile, StarsAreWrittenUncollectedAndComeBackNumberedAndCentredOnTheirPoints )
{
    // Stars added through the task take indexes 0, 1 and 2; the middle one is then marked
    // collected but stays in the list.
    task.AddCollectable( CVector2<float>( -3.0f, 0.0f ), false );
    task.AddCollectable( CVector2<float>( 0.0f, 1.0f ), false );
    task.AddCollectable( CVector2<float>( 3.0f, 2.5f ), false );
    task.GetImpl()->RemoveCollectable( 1, false );
    ASSERT_TRUE( StarList()[ 1 ].collected );

    // The saved text is loaded back, so the star marked collected is read as a fresh, uncollected
    // star.
    std::unique_ptr<ceng::CXmlNode> saved = leveltest::Save( task );
    leveltest::Load( task, ceng::XmlWriteText( saved.get() ) );
    ASSERT_EQ( StarList().size(), 3u );
    ceng::CSmartPtr<ceng::CSprite> reference( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( "data/gfx/collectable.xml" ) );
    for( int i = 0; i < 3; ++i )
    {
        const quillo::Collectable& star = StarList()[ static_cast<size_t>( i ) ];
        EXPECT_EQ( star.index, i );
        EXPECT_FALSE( star.collected );
        EXPECT_FLOAT_EQ( star.radius, 1.0f );
        ASSERT_NE( star.sprite.Get(), nullptr ) << "a collected star comes back with its picture";
        // The expected rect is a fresh picture from the same file centred on the star's point in
        // screen pixels.
        const ceng::CPoint<int> screen = quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( star.position );
        reference->MoveCenterTo( screen.x, screen.y );
        EXPECT_EQ( star.sprite->GetRect(), reference->GetRect() );
    }
    EXPECT_EQ( StarList()[ 2 ].position, CVector2<float>( 3.0f, 2.5f ) );

    // A star without a picture, and one whose numbers are bad (left out with a warning).
    testsupport::CLogCapture log;
    // Of four records, the one with a nan x and the one with radius -1 are left out with a warning
    // each; the first has no gfx_file and so gets no sprite.
    leveltest::Load( task, Level( Stars( "<Collectable><Radius>2</Radius></Collectable>" + Star( "nan", "0" ) +
                                         Star( "1", "1", "<Radius>-1</Radius>" ) + Star( "5", "5" ) ) ) );
    ASSERT_EQ( StarList().size(), 2u );
    EXPECT_EQ( StarList()[ 0 ].sprite.Get(), nullptr );
    EXPECT_FLOAT_EQ( StarList()[ 0 ].radius, 2.0f );
    // Indexes follow the kept stars, so the record at (5, 5) becomes index 1, not 3.
    EXPECT_EQ( StarList()[ 1 ].index, 1 );
    EXPECT_EQ( leveltest::Warnings( log ).size(), 2u );
    // Stars are counted from 1 in warnings, so star 2 is the record with the nan x.
    EXPECT_TRUE( log.Contains( "Level: star 2: its position or radius is not a number" ) );
    saved = leveltest::Save( task );
    // A star without a picture is written with an empty gfx_file attribute.
    EXPECT_EQ( Child( Child( saved.get(), "Collectables" ), "Collectable" )->GetAttributeValue( "gfx_file" ).GetValue(), "" );
}

TEST_F( LevelFile, ARopeIsWrittenOnceFromItsRecordAndRebuiltFromTheFile )
{
    quillo::CPhysicsTaskImpl* impl = task.GetImpl();
    leveltest::Load( task, Level( World( Body( "0", "0", Square(), "da_rope_1" ) + Body( "1", "0", Square(), "da_rope_1" ) +
                                         Body( "2", "0", Square(), "removeable_da_rope_2" ) ) ) );
    // Every bridge is told not to serialize itself, so the saved Bodies list is empty and the
    // pieces reach the file only through Ropes.
    for( b2Body* body : leveltest::Bodies( task ) )
        quillo::GetGraphicsBridge( body )->SetSerializeMe( false );
    // Bodies lists the newest first, so index 2 is the level's first body, the first da_rope_1
    // piece met when saving; its colour is the one the saved rope must carry.
    quillo::GetGraphicsBridge( leveltest::Bodies( task )[ 2 ] )->SetSpriteColor( ceng::CColor<unsigned char>( 99, 20, 30, 255 ) );
    // Only the first rope has a stroke: (1, 0) and (0, 1) relative to (5, 5), turned a quarter.
    // Its pieces are met in the order they were made: the level's first body comes first.
    impl->AddRopeObjectImpl( CVector2<float>( 5.0f, 5.0f ), 1.5707964f, { { 1.0f, 0.0f }, { 0.0f, 1.0f } },
                             ceng::CSmartPtr<ceng::CSprite>(), 0, false, ceng::CColor<unsigned char>( 10, 20, 30, 255 ),
                             "da_rope_1" );

    std::unique_ptr<ceng::CXmlNode> saved = leveltest::Save( task );
    EXPECT_TRUE( leveltest::ChildNames( Child( Child( saved.get(), "World" ), "Bodies" ) ).empty() ) << "pieces are no bodies";
    const ceng::CXmlNode* ropes = Child( saved.get(), "Ropes" );
    // There is a single RopeBody: only da_rope_1 has a record, and it is written once even though
    // two pieces carry its id.
    ASSERT_EQ( leveltest::ChildNames( ropes ), std::vector<std::string>{ "RopeBody" } );
    const ceng::CXmlNode* rope = ropes->GetChild( 0 );
    EXPECT_EQ( rope->GetAttributeValue( "game_specific" ).GetValue(), "da_rope_1" );
    EXPECT_EQ( Child( rope, "Color" )->GetAttributeValue( "r" ).GetValue(), "99" ) << "the colour of the first piece met";
    EXPECT_EQ( Child( Child( rope, "RopeData" ), "Vertices" )->GetContent(), "5,6;4,5;" );

    // Reading makes the rope from world points; other children of "Ropes" are no ropes.
    testsupport::CLogCapture log;
    leveltest::Load( task, Level( "<Ropes><RopeBody game_specific=\"da_rope_7\"><RopeData><Vertices>1,2;3,4;</Vertices>"
                                  "</RopeData></RopeBody><Other game_specific=\"x\"/><RopeBody game_specific=\"far\">"
                                  "<RopeData><Vertices>0,0;1000,0;</Vertices></RopeData></RopeBody></Ropes>" ) );
    // Of three children, Other is no rope and the one reaching x 1000 is refused with a warning,
    // leaving only da_rope_7.
    ASSERT_EQ( impl->GetRopeRecords().size(), 1u );
    const quillo::CRopeRecord& record = impl->GetRopeRecords().at( "da_rope_7" );
    // A rope read from the file keeps its points as world points, with the record's position at
    // the origin.
    EXPECT_EQ( record.position, CVector2<float>( 0.0f, 0.0f ) );
    EXPECT_EQ( record.points, ( std::vector<CVector2<float> >{ { 1.0f, 2.0f }, { 3.0f, 4.0f } } ) );
    EXPECT_TRUE( log.Contains( "the rope \"far\" lies outside the world" ) );
}

TEST_F( LevelFile, AFileThatGivesNoLevelLeavesTheLevelInPlace )
{
    leveltest::Load( task, Level( Stars( Star( "1", "1" ) ) + World( Body( "0", "0", Square(), "kept" ) ) ) );
    testsupport::CTempFolder folder;
    // One file is cut off in the middle; the other is well formed, but its root is Playback, not
    // Level.
    const std::string cut = folder.Write( "cut.xml", "<Level version=\"1.6.1\">\n<Collectables>\n" ).string();
    const std::string recording =
        folder.Write( "recording.xml", "<Playback>\n<Level>\ndata/levels/level01.xml\n</Level>\n</Playback>\n" ).string();
    for( const std::string& file : { std::string( "no_such_level.xml" ), cut, recording } )
    {
        testsupport::CLogCapture log;
        // Each file fails to load, logs a warning, and leaves the level loaded before with its one
        // star and body.
        EXPECT_FALSE( task.LoadFromFile( file, false ) ) << file;
        EXPECT_EQ( StarList().size(), 1u ) << file;
        EXPECT_EQ( leveltest::BodyIds( task ), std::vector<std::string>{ "kept" } ) << file;
        EXPECT_FALSE( leveltest::Warnings( log ).empty() ) << file;
    }
    // A tree in memory that is null changes nothing either.
    task.SetAsData( nullptr, false );
    EXPECT_EQ( StarList().size(), 1u );
}

TEST_F( LevelFile, AfterLoadingTheBallIsBouncyAndRestRecordsTakeTheirPosesUnlessPinInitIsOff )
{
    // The other body is also given restitution 0, so only the ball's value is expected to change.
    const std::string level = Level( World( Ball( "2", "-1" ) + Body( "0", "3", Square( "<Density>1</Density>" ), "other" ) ) );
    for( const bool automatic : { true, false } )
    {
        // Set before each load; with it off, the ball's rest record stays at (0, 0) instead of
        // taking the loaded position (2, -1).
        task.GetImpl()->SetAutomaticPinInit( automatic );
        leveltest::Load( task, level );
        b2Body* ball = task.GetImpl()->GetBallPhysicsObject();
        ASSERT_NE( ball, nullptr );
        EXPECT_FLOAT_EQ( ball->GetFixtureList()->GetRestitution(), 0.3f ) << "the ball's 0 becomes the option's";
        EXPECT_FLOAT_EQ( leveltest::Bodies( task )[ 0 ]->GetFixtureList()->GetRestitution(), 0.0f ) << "other bodies keep 0";
        const quillo::CRestRecord* rest = quillo::GetGraphicsBridge( ball )->GetRestRecord();
        ASSERT_NE( rest, nullptr ) << "the ball always has a rest record";
        EXPECT_FLOAT_EQ( rest->x, automatic ? 2.0f : 0.0f );
        EXPECT_FLOAT_EQ( rest->y, automatic ? -1.0f : 0.0f );
    }
}

TEST_F( LevelFile, ALevelSavedUnderABundleNameIsTheOneALaterLoadOfThatNameReads )
{
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv env( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    const std::string name = "data/levels/level01.xml";
    // The name lies in the game's data, so this first load reads the bundle's copy.
    ASSERT_TRUE( task.LoadFromFile( name, false ) );
    const size_t bundleStars = StarList().size();
    ASSERT_GT( bundleStars, 0u ) << "the bundle's level";
    std::vector<std::string> bodies = leveltest::BodyIds( task );
    ASSERT_FALSE( bodies.empty() );

    task.AddCollectable( CVector2<float>( 0.0f, -8.0f ), false );
    // Saving under the bundle name writes into the documents folder with the slashes dropped:
    // data/levels/level01.xml becomes datalevelslevel01.xml.
    task.SaveToFile( name );
    EXPECT_TRUE( std::filesystem::exists( documents.Path() / "datalevelslevel01.xml" ) );
    quillo::CPhysicsTask other;
    // A new task loading the same name finds the player's copy, with one star more than the
    // bundle's.
    other.LoadFromFile( name, false );
    EXPECT_EQ( other.GetImpl()->GetCollectables().size(), bundleStars + 1 ) << "the saved copy wins over the bundle's";
    EXPECT_EQ( leveltest::BodyIds( other ), bodies ) << "the bodies in the order they had";

    // The player's file can also be loaded directly by its flattened name.
    other.LoadFromFile( "datalevelslevel01.xml", false );
    EXPECT_EQ( other.GetImpl()->GetCollectables().size(), bundleStars + 1 ) << "the player's file by its own name";
}

// A level of the player's folder, or the player's copy of a game level, that is a link is read
// when the link stays within that folder. One leading out is not read, with a warning naming
// it: the game's own level is read in place of a copy, and a level of the player's is missing.
TEST_F( LevelFile, ALevelIsReadThroughALinkOnlyWhileItStaysInThePlayersFolder )
{
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv env( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    testsupport::CTempFolder elsewhere;
    const std::string game_level = "data/levels/level01.xml";
    ASSERT_TRUE( task.LoadFromFile( game_level, false ) );
    const size_t gameStars = StarList().size();
    const std::string body = World( Body( "0", "0", Square(), "linked" ) );
    const std::filesystem::path inside =
        documents.Write( "mine.xml", Level( Stars( Star( "1", "1" ) + Star( "2", "2" ) ) + body ) );
    const std::filesystem::path outside =
        elsewhere.Write( "theirs.xml", Level( Stars( Star( "1", "1" ) + Star( "2", "2" ) + Star( "3", "3" ) ) + body ) );
    // The game level's star count must differ from the two and three stars of the linked files, or
    // the cases could not tell which file was read.
    ASSERT_NE( gameStars, 2u );
    ASSERT_NE( gameStars, 3u );
    struct Case
    {
        std::string name;
        std::string link;
        bool leadsOut;
        bool loaded;
        size_t stars;
    };
    const Case cases[] = {
        { game_level, "datalevelslevel01.xml", false, true, 2 },
        { game_level, "datalevelslevel01.xml", true, true, gameStars },
        { "linked.xml", "linked.xml", false, true, 2 },
        { "linked.xml", "linked.xml", true, false, 0 },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.name + ( c.leadsOut ? " leading out" : " within" ) );
        // Any earlier link is removed first, since std::filesystem::create_symlink fails when the
        // name already exists.
        std::filesystem::remove( documents.Path() / c.link );
        std::filesystem::create_symlink( c.leadsOut ? outside : inside, documents.Path() / c.link );
        // A new task for each case, so no earlier load decides what this one reads.
        quillo::CPhysicsTask level;
        testsupport::CLogCapture log;
        EXPECT_EQ( level.LoadFromFile( c.name, false ), c.loaded );
        EXPECT_EQ( level.GetImpl()->GetCollectables().size(), c.stars );
        // The warning naming the link and saying it is not read must appear exactly when the link
        // leads out.
        EXPECT_EQ( log.Contains( "\"" + c.link + "\"" ) && log.Contains( "is a link to a file outside the player's "
                                                                       "folder; it is not read" ),
                   c.leadsOut );
        std::filesystem::remove( documents.Path() / c.link );
    }
}

TEST_F( LevelFile, AFileTheLevelNamesManyTimesIsReadOnceAndWhatTheLevelReadsIsBounded )
{
    const std::string documents = platform::DocumentsFolder();
    std::ofstream( documents + "/rock.xml" ) << "<BackgroundData type=\"hidden\"/>";
    // link.xml points at rock.xml in the same folder.
    std::filesystem::create_symlink( documents + "/rock.xml", documents + "/link.xml" );
    // A sparse file past the largest XML file: refused by its size, but counted at each naming.
    std::ofstream( documents + "/big.xml" ).close();
    // 20 shifted left by 20 is 20 MiB; resize_file sets that size without writing data.
    std::filesystem::resize_file( documents + "/big.xml", std::uintmax_t( 20 ) << 20 );
    // A level of count background elements naming the files in turn.
    const auto level = []( int count, const std::vector<std::string>& files ) {
        // The files repeat in turn and the ids e0, e1, and so on keep the elements apart: with
        // four names, element 5 names files[1].
        std::string named;
        for( int i = 0; i < count; ++i )
            named += "<ExternalBackgroundElement filename=\"" + files[ static_cast<size_t>( i ) % files.size() ] +
                     "\" id=\"e" + std::to_string( i ) + "\"/>";
        return Level( "<Background><BackgroundHandler>" + named + "</BackgroundHandler></Background>" );
    };
    // The global counter of XML files read includes the level file itself, so one element costs
    // the level plus its file.
    const auto readsToLoad = [&]( const std::string& text ) {
        std::ofstream( documents + "/level.xml" ) << text;
        const size_t reads = ceng::XmlFilesRead();
        EXPECT_TRUE( task.LoadFromFile( "level.xml", false ) );
        return ceng::XmlFilesRead() - reads;
    };

    const size_t readsForOne = readsToLoad( level( 1, { "rock.xml" } ) );
    // Four spellings cycled over 400 elements: plain, with a slash inside, through the link, and
    // absolute with a double slash; the load must read no more files than the level with one
    // element.
    EXPECT_EQ( readsToLoad( level( 400, { "rock.xml", "r/ock.xml", "link.xml", documents + "//rock.xml" } ) ), readsForOne )
        << "the level and its file, once each";
    // All 400 elements are added, though their file is read once.
    EXPECT_EQ( task.GetImpl()->GetBackgroundHandler()->GetImpl()->myElements.size(), 400u );

    testsupport::CLogCapture log;
    // The oversized file is not read, so only the level counts.
    EXPECT_EQ( readsToLoad( level( 5, { "big.xml" } ) ), 1u ) << "only the level";
    // Its name is looked up once a load: the file is refused once, and each element naming it
    // says it is left out, the first few in full and the rest counted.
    const size_t shown = ceng::CLogKindFold::lines_shown_per_kind;
    size_t refused = 0;
    size_t leftOut = 0;
    for( const std::string& line : log.lines )
    {
        refused += line.find( "[WARNING] Level \"level.xml\": the file \"big.xml\" is not loaded" ) == 0;
        leftOut += line.find( "not added: its file \"big.xml\" cannot be read" ) != std::string::npos;
    }
    EXPECT_EQ( refused, 1u ) << "once a load: " << testing::PrintToString( log.lines );
    // shown full lines plus the count line, which repeats the message; with five elements it
    // reports 5 minus shown more.
    EXPECT_EQ( leftOut, shown + 1 ) << testing::PrintToString( log.lines );
    EXPECT_TRUE( log.Contains( "(and " + std::to_string( 5 - shown ) + " more like this)" ) )
        << testing::PrintToString( log.lines );
}

TEST_F( LevelFile, TheTestLevelFinishesWithinSixtyStepsAndSavesAndReloadsTheSame )
{
    // Installed before the load, so it hears every star killed while the level plays.
    StarListener stars;
    task.LoadFromFile( leveltest::FixtureLevel( "star_under_ball.xml" ), false );
    EXPECT_EQ( leveltest::BodyIds( task ), ( std::vector<std::string>{ "slab", "da_ball" } ) );
    std::unique_ptr<ceng::CXmlNode> first = leveltest::Save( task );

    int steps = 0;
    // Sixty steps of play_dt bound the wait; the loop stops as soon as the level reports finished.
    while( !task.IsLevelFinished() && steps < 60 )
    {
        task.Update( play_dt );
        ++steps;
    }
    EXPECT_TRUE( task.IsLevelFinished() );
    // Only star 0 is reported killed, and only once.
    EXPECT_EQ( stars.told, std::vector<int>{ 0 } );

    // The level as loaded, saved and loaded twice: the bodies keep their order.
    quillo::CPhysicsTask copy;
    // first was saved before any step, so the copy starts from the loaded level with its star
    // uncollected.
    copy.SetAsData( first.get(), false );
    EXPECT_EQ( leveltest::BodyIds( copy ), ( std::vector<std::string>{ "slab", "da_ball" } ) );
    std::unique_ptr<ceng::CXmlNode> second = leveltest::Save( copy );
    copy.SetAsData( second.get(), false );
    EXPECT_EQ( leveltest::BodyIds( copy ), ( std::vector<std::string>{ "slab", "da_ball" } ) );
    // After two save and load rounds, the text is the same as the first save.
    EXPECT_EQ( ceng::XmlWriteText( leveltest::Save( copy ).get() ), ceng::XmlWriteText( first.get() ) );
    ASSERT_EQ( copy.GetImpl()->GetCollectables().size(), 1u );
    EXPECT_FALSE( copy.GetImpl()->GetCollectables()[ 0 ].collected );
}

TEST_F( LevelFile, ALevelSavedAndReadBackIsSavedAgainWithTheSameBodiesToTheLastDigitRoundAfterRound )
{
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv env( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    const struct
    {
        const char* level;
        const char* why;
    } cases[] = {
        { "data/levels/level47.xml", "drawings turned to many angles" },
        { "data/levels/level50.xml", "bodies of several shapes" },
        { "data/levels/level21.xml", "bodies with collision listeners" },
        { "data/levels/level41.xml", "vents, their cues and scripts" },
        { "data/levels/level37.xml", "wall pins" },
    };
    for( const auto& c : cases )
    {
        ASSERT_TRUE( task.LoadFromFile( c.level, false ) ) << c.level;
        const std::vector<std::string> bodies = leveltest::BodyIds( task );
        ASSERT_GT( bodies.size(), 2u ) << c.level;
        // The first save is the text every later round must match exactly.
        task.SaveToFile( "first.xml" );
        const std::string first = testsupport::ReadText( documents.Path() / "first.xml" );
        for( int round = 0; round < 3; ++round )
        {
            // Round 0 reads the first save, and later rounds read the previous again.xml, so any
            // drift would build up from round to round and show.
            ASSERT_TRUE( task.LoadFromFile( round == 0 ? "first.xml" : "again.xml", false ) ) << c.level;
            EXPECT_EQ( leveltest::BodyIds( task ), bodies ) << c.level << ", round " << round << ": " << c.why;
            task.SaveToFile( "again.xml" );
            EXPECT_EQ( testsupport::ReadText( documents.Path() / "again.xml" ), first )
                << c.level << ", round " << round << ": " << c.why;
        }
    }
}

TEST_F( LevelFile, BadNumbersLeaveOutTheirBodiesAndShapesWithThreeWarningsAndTheRestLoads )
{
    testsupport::CLogCapture log;
    task.LoadFromFile( leveltest::FixtureLevel( "bad_numbers.xml" ), false );
    // The fake graphics has no brush pictures and says so; the level's own warnings are these.
    std::vector<std::string> warnings;
    // Only lines starting with [WARNING] Level come from the level; the fake graphics' lines are
    // dropped.
    for( const std::string& line : leveltest::Warnings( log ) )
        if( line.find( "[WARNING] Level " ) == 0 )
            warnings.push_back( line );
    ASSERT_EQ( warnings.size(), 3u ) << testing::PrintToString( warnings );
    EXPECT_NE( warnings[ 0 ].find( "bad_numbers.xml\", body 3: a body position" ), std::string::npos ) << warnings[ 0 ];
    EXPECT_NE( warnings[ 1 ].find( "body 4, shape 1" ), std::string::npos ) << warnings[ 1 ];
    EXPECT_NE( warnings[ 2 ].find( "body 5, shape 1: a polygon needs 3 to 8 points" ), std::string::npos ) << warnings[ 2 ];
    // Three bodies still load, in this order, and the level still finishes below.
    EXPECT_EQ( leveltest::BodyIds( task ), ( std::vector<std::string>{ "two_vertices", "slab", "da_ball" } ) );
    EXPECT_EQ( StarList().size(), 1u );
    // Sixty steps with no early stop; after them the level must be finished.
    for( int step = 0; step < 60; ++step )
        task.Update( play_dt );
    EXPECT_TRUE( task.IsLevelFinished() );
}

// A file of 60,000 shapes of no points, 200 to a body, costs the log a handful of lines a
// load: the first few of each kind of warning and one count each, however often it loads.
TEST_F( LevelFile, SixtyThousandBadShapesGiveAHandfulOfLinesAndACount )
{
    // 300 bodies of 200 shapes with no points each give 60,000 shapes, none of which can be made.
    const int bodies = 300;
    const int shapesPerBody = 200;
    std::string records;
    for( int b = 0; b < bodies; ++b )
    {
        std::string shapes;
        for( int s = 0; s < shapesPerBody; ++s )
            shapes += "<Shape shape_type=\"2\"/>";
        records += Body( "0", "0", shapes, "bad" + std::to_string( b ) );
    }
    std::ofstream( platform::DocumentsFolder() + "/bad_shapes.xml" ) << Level( World( records ) );
    const size_t shown = ceng::CLogKindFold::lines_shown_per_kind;
    // Loaded twice: the second load must give the same lines, so the fold's counts start again
    // with each load.
    for( int load = 0; load < 2; ++load )
    {
        testsupport::CLogCapture log;
        task.LoadFromFile( "bad_shapes.xml", false );
        EXPECT_TRUE( leveltest::BodyIds( task ).empty() );
        // Two kinds: a shape left out, and the last shape of a body left out with its body.
        ASSERT_EQ( log.lines.size(), 2 * ( shown + 1 ) ) << testing::PrintToString( log.lines );
        EXPECT_NE( log.lines[ 0 ].find( "body 1, shape 1: " ), std::string::npos ) << log.lines[ 0 ];
        // Of each body's 200 shapes, 199 are left out alone and the last with its body: 300 × 199
        // = 59,700 shape lines less those shown, and 300 body lines less those shown.
        EXPECT_TRUE( log.Contains( "the shape is left out. (and " +
                                   std::to_string( bodies * ( shapesPerBody - 1 ) - static_cast<int>( shown ) ) +
                                   " more like this)" ) )
            << testing::PrintToString( log.lines );
        EXPECT_TRUE( log.Contains( "and the body with it. (and " + std::to_string( bodies - static_cast<int>( shown ) ) +
                                   " more like this)" ) )
            << testing::PrintToString( log.lines );
    }
}

TEST_F( LevelFile, PicturesAndFilesALevelNamesAreReadOnlyFromTheGamesDataOrThePlayersFolder )
{
    // Levels travel between players: a name that leaves the game's data and the player's
    // folder is refused with a warning and read from nowhere, and the rest of the level loads.
    const std::string name = "@";
    // @ marks the name in each level text; it is replaced by an outside name and then by a name in
    // the game's data.
    const std::string crate = "<Body><Position x=\"0\" y=\"0\"/><Shapes>" + Square() +
                              "</Shapes><Gfx type=\"file\"><GameSpecificData>crate</GameSpecificData><GfxFilename>" +
                              name + "</GfxFilename></Gfx></Body>";
    const struct
    {
        std::string level;
        std::string owner;
    } readers[] = {
        { Level( World( crate ) ), "Body \"crate\"'s picture" },
        { Level( "<Background><BackgroundFile>" + name + "</BackgroundFile></Background>" ), "Background picture" },
        { Level( "<Background><BackgroundHandler><BackgroundElement id=\"rock\" type=\"show_always\"><BackgroundFile>" +
                 name + "</BackgroundFile></BackgroundElement></BackgroundHandler></Background>" ),
          "Background element \"rock\"'s picture" },
        { "<Level version=\"1.1\"><Background>" + name + "</Background></Level>", "Background picture" },
        { Level( "<WallPins><WallPin gfx_file=\"" + name + "\"><Position x=\"0\" y=\"0\"/><Radius>1</Radius></WallPin></WallPins>" ),
          "Wall pin's picture" },
        { Level( "<UserPins><UserPin gfx_file=\"" + name + "\"><Position x=\"0\" y=\"0\"/><Radius>1</Radius></UserPin></UserPins>" ),
          "Pin's picture" },
    };
    // An absolute path, a path climbing out of data through .., and a relative path climbing out.
    const char* const outside[] = { "/tmp/outside.png", "data/../../outside.png", "../outside.png" };
    for( const auto& reader : readers )
        for( const char* file : outside )
        {
            std::string level = reader.level;
            // Replaces the one @ in the level text.
            level.replace( level.find( name ), name.size(), file );
            gfx.myLoads.clear();
            testsupport::CLogCapture log;
            leveltest::Load( task, level );
            // Nothing the factory was asked to load may be the outside file.
            for( const std::string& load : gfx.myLoads )
                EXPECT_EQ( load.find( "outside.png" ), std::string::npos ) << reader.owner << ", " << file << ": read " << load;
            EXPECT_TRUE( log.Contains( "[WARNING] " + reader.owner + ": the file name \"" + file + "\" is refused" ) )
                << reader.owner << ", " << file;
            // The refused name must not be written back when the level is saved.
            const std::string saved = ceng::XmlWriteText( leveltest::Save( task ).get() );
            EXPECT_EQ( saved.find( "outside.png" ), std::string::npos ) << reader.owner << ": the refused name is not kept";

            // The same reader with a name in the game's data reads it from the bundle.
            level = reader.level;
            level.replace( level.find( name ), name.size(), "data/gfx/achievement_notice.png" );
            gfx.myLoads.clear();
            leveltest::Load( task, level );
            // A name under data is loaded from BundleFolder joined with that name.
            EXPECT_NE( std::find( gfx.myLoads.begin(), gfx.myLoads.end(), platform::BundleFolder() + "/data/gfx/achievement_notice.png" ),
                       gfx.myLoads.end() )
                << reader.owner;
        }

    // A background element from a file outside is not added; one from the player's folder is.
    testsupport::CTempFolder elsewhere;
    const std::string element = "<BackgroundData type=\"hidden\"/>";
    const std::string outsideFile = elsewhere.Write( "rock.xml", element ).string();
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv env( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    // rock.xml is written in both folders; only the element naming the player's copy, without a
    // folder, is added.
    documents.Write( "rock.xml", element );
    testsupport::CLogCapture log;
    leveltest::Load( task, Level( "<Background><BackgroundHandler><ExternalBackgroundElement filename=\"" + outsideFile +
                                  "\" id=\"far\"/><ExternalBackgroundElement filename=\"rock.xml\" id=\"near\"/>"
                                  "</BackgroundHandler></Background>" ) );
    const quillo::CBackgroundHandler::CBackgroundHandlerImpl* background = task.GetImpl()->GetBackgroundHandler()->GetImpl();
    // far names the file outside and is left out, while near is read from the documents folder.
    EXPECT_EQ( background->GetElementId( "far" ), nullptr );
    EXPECT_NE( background->GetElementId( "near" ), nullptr );
    EXPECT_TRUE( log.Contains( "[WARNING] Background element \"far\": the file name \"" + outsideFile + "\" is refused" ) );
}
