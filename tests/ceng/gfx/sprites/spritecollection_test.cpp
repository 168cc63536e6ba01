/*
 * Tests that a sprite collection keeps each member at an offset from its own position, passes
 * alpha and zoomability on to its members, and is built by the factory from XML entries in
 * document order. The unit tests use a fake graphics backend (CFakeGfx) that records which
 * surfaces are made and freed and which sprites sit on the screen layer. They also use a temporary
 * folder for XML files and a log capture for warnings. The last test draws real frames through
 * CScreenFrame and probes pixels, so its positions follow the same centre-to-corner arithmetic
 * traced in the unit tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ceng/gfx/sprites/spritecollection.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "screen_frame.h"
#include "sprite_fakes.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

using ceng::CRect;
using ceng::CSmartPtr;
using ceng::CSprite;
using ceng::CSpriteCollection;
using ceng::CSpriteFactory;
using testsupport::CFakeGfx;
using testsupport::Near;

namespace {

// Returns the file name of the image surface the sprite draws, which tells which picture a member
// was built from; GetPixelData is handed the sprite itself.
std::string ImageFile( const CSprite* sprite )
{
    return sprite->GetPixelData( sprite )->GetFilename();
}

TEST( SpriteCollection, MovesItsMembersByTheirCentresAndFansOutChanges )
{
    CFakeGfx gfx;
    CSpriteCollection collection;
    EXPECT_EQ( collection.GetType(), CSprite::sprite_collection );
    EXPECT_TRUE( collection.IsEmpty() );
    // An empty smart pointer is ignored by AddSprite, so no member is stored.
    collection.AddSprite( CSmartPtr<CSprite>() );
    EXPECT_TRUE( collection.IsEmpty() ) << "no member without a sprite";

    testsupport::CFakePixel* image = gfx.NewSurface( 20, 10 );
    CSmartPtr<CSprite> member( new CSprite( image ) );
    member->MoveTo( 30, 25 );
    collection.AddSprite( member );
    ASSERT_EQ( collection.GetSprites().size(), 1u );
    // The stored centre is the member's position plus half its size: 30 + 20 / 2 = 40 and 25 + 10
    // / 2 = 30.
    EXPECT_FLOAT_EQ( collection.GetSprites()[ 0 ].myCenterX, 40.0f );
    EXPECT_FLOAT_EQ( collection.GetSprites()[ 0 ].myCenterY, 30.0f );

    // Each member's centre goes to the collection position plus its stored centre, here (140,
    // 130), and its corner to trunc(centre - (half size + 0.5)): 140 - 10.5 = 129.5 gives 129 and
    // 130 - 5.5 = 124.5 gives 124.
    collection.MoveTo( 100, 100 );
    EXPECT_EQ( member->GetRect(), CRect<int>( 129, 124, 20, 10 ) ) << "its centre put at (140, 130)";
    EXPECT_EQ( collection.GetX(), 100 );
    EXPECT_EQ( collection.GetY(), 100 );

    // The member is moved by hand and the collection is then asked for the position it already
    // has; the member staying at (0, 0) shows that such a move touches no member.
    member->MoveTo( 0, 0 );
    collection.MoveTo( 100, 100 );
    EXPECT_EQ( member->GetRect(), CRect<int>( 0, 0, 20, 10 ) ) << "moving to where it is moves nothing";

    // Alpha is pushed to every member while the collection's own alpha keeps its default of 255;
    // zoomability reaches the member's image surface.
    collection.SetAlpha( 128 );
    EXPECT_EQ( member->GetAlpha(), 128 );
    EXPECT_EQ( collection.GetAlpha(), 255 ) << "the collection's own alpha stays";
    collection.SetZoomability( false );
    EXPECT_FALSE( image->zoomable );
    // Resize, Rotate and RotateTest on the collection leave the member's rectangle as it was and
    // turn no image.
    collection.Resize( 5, 5 );
    collection.Rotate( 45.0f );
    collection.RotateTest( 1.0f );
    EXPECT_EQ( member->GetRect(), CRect<int>( 0, 0, 20, 10 ) );
    EXPECT_EQ( image->rotations, 0 );

    // ClearAll only drops the collection's references; the test's own smart pointer still holds
    // the member, so no surface is freed.
    collection.ClearAll();
    EXPECT_TRUE( collection.IsEmpty() );
    EXPECT_TRUE( gfx.record.freed.empty() ) << "the member is still held here";
}

TEST( SpriteCollection, ReadsEntriesInDocumentOrderAndSkipsOnesWithoutASprite )
{
    CFakeGfx gfx;
    // RecordScreenLayer makes the fake list in onLayer every sprite attached to the screen layer,
    // which the checks below compare.
    gfx.RecordScreenLayer();
    testsupport::CTempFolder folder;
    testsupport::CLogCapture log;
    // Three entries and one unrelated element: an inline sprite with Z 7, then an inline sprite
    // followed by a SpriteFile and two CenterPos children, then a CenterPos with no sprite, which
    // is dropped with a warning.
    const std::string file = folder
                                 .Write( "group.xml",
                                         "<C type='sprite_collection'>"
                                         "<SpriteEntry><CenterPos x='1' y='2'/>"
                                         "<Sprite><ImageFilename>data/one.png</ImageFilename><Z>7</Z></Sprite>"
                                         "</SpriteEntry>"
                                         "<Other/>"
                                         "<SpriteEntry><Sprite><ImageFilename>data/first.png</ImageFilename></Sprite>"
                                         "<SpriteFile>data/two.png</SpriteFile><CenterPos x='3' y='4'/>"
                                         "<CenterPos x='5' y='6'/></SpriteEntry>"
                                         "<SpriteEntry><CenterPos x='9' y='9'/></SpriteEntry>"
                                         "</C>" )
                                 .string();
    {
        CSmartPtr<CSprite> sprite( CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
        ASSERT_EQ( sprite->GetType(), CSprite::sprite_collection );
        // The type check above makes the cast from the factory's CSprite pointer to
        // CSpriteCollection valid.
        const auto& members = static_cast<CSpriteCollection*>( sprite.Get() )->GetSprites();
        ASSERT_EQ( members.size(), 2u );
        EXPECT_EQ( ImageFile( members[ 0 ].mySprite.Get() ), "data/one.png" );
        EXPECT_EQ( members[ 0 ].mySprite->GetZ(), 7 );
        EXPECT_FLOAT_EQ( members[ 0 ].myCenterX, 1.0f );
        EXPECT_FLOAT_EQ( members[ 0 ].myCenterY, 2.0f );
        EXPECT_EQ( ImageFile( members[ 1 ].mySprite.Get() ), "data/two.png" ) << "a later sprite child replaces one";
        EXPECT_EQ( members[ 1 ].mySprite->GetFilename(), "data/two.png" );
        EXPECT_FLOAT_EQ( members[ 1 ].myCenterX, 5.0f ) << "the last CenterPos counts";
        EXPECT_FLOAT_EQ( members[ 1 ].myCenterY, 6.0f );
        EXPECT_TRUE( log.Contains( "[WARNING] A sprite collection entry names no sprite" ) );

        // The members are on the screen layer, the collection and the replaced sprite are not.
        EXPECT_EQ( gfx.onLayer, ( std::vector<CSprite*>{ members[ 0 ].mySprite.Get(), members[ 1 ].mySprite.Get() } ) );
    }
    // Leaving the block releases the collection; members that only it held are destroyed and leave
    // the screen layer.
    EXPECT_TRUE( gfx.onLayer.empty() ) << "members nothing else holds die with the collection";
    // Surface ids run from 1 to nextId - 1. Every one except the screen's must be freed exactly
    // once, including the image of the inline sprite the SpriteFile replaced, so both a leak and a
    // double free would show.
    for( int id = 1; id < gfx.record.nextId; ++id )
    {
        if( id == gfx.ScreenId() )
            continue;
        EXPECT_EQ( gfx.record.TimesFreed( id ), 1 ) << "surface " << id;
    }
}

TEST( SpriteCollection, IsWrittenAsInlineSpritesAndReadBack )
{
    CFakeGfx gfx;
    CSpriteCollection collection;
    // Each member is loaded from its picture and moved to (10, 20) before being added, so its
    // recorded centre depends on the picture's size.
    for( const char* file : { "data/one.png", "data/two.png" } )
    {
        CSmartPtr<CSprite> member( CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
        member->MoveTo( 10, 20 );
        collection.AddSprite( member );
    }
    // The collection is written as a node named Collection with a type attribute and one
    // SpriteEntry per member, each holding the sprite inline and then its centre.
    std::unique_ptr<ceng::CXmlNode> written( ceng::XmlConvertFrom( collection, "Collection" ) );
    EXPECT_EQ( ceng::CAnyContainerCast<std::string>( written->GetAttributeValue( "type" ) ), "sprite_collection" );
    ASSERT_EQ( written->GetChildCount(), 2 );
    for( int i = 0; i < 2; ++i )
    {
        const ceng::CXmlNode* entry = written->GetChild( i );
        EXPECT_EQ( entry->GetName(), "SpriteEntry" );
        ASSERT_EQ( entry->GetChildCount(), 2 );
        EXPECT_EQ( entry->GetChild( 0 )->GetName(), "Sprite" );
        EXPECT_EQ( entry->GetChild( 1 )->GetName(), "CenterPos" );
    }

    // Reading the node back rebuilds the members in order. data/two.png returns as 32 by 16 at
    // (10, 20), so its centre is 10 + 32 / 2 = 26 and 20 + 16 / 2 = 28.
    CSmartPtr<CSprite> copy( CSpriteFactory::GetSingletonPtr()->LoadSpriteFromXmlNode( written.get() ) );
    const auto& members = static_cast<CSpriteCollection*>( copy.Get() )->GetSprites();
    ASSERT_EQ( members.size(), 2u );
    EXPECT_EQ( ImageFile( members[ 0 ].mySprite.Get() ), "data/one.png" );
    EXPECT_EQ( ImageFile( members[ 1 ].mySprite.Get() ), "data/two.png" );
    EXPECT_EQ( members[ 1 ].mySprite->GetRect(), CRect<int>( 10, 20, 32, 16 ) );
    EXPECT_FLOAT_EQ( members[ 1 ].myCenterX, 26.0f );
    EXPECT_FLOAT_EQ( members[ 1 ].myCenterY, 28.0f );
}

TEST( SpriteCollection, ACentreBeyondTheFilePixelBoundIsBoundedWithAWarning )
{
    // The centre becomes an int once the collection moves: past the bound (16777216) it would
    // overflow the conversion.
    const struct
    {
        // Each case gives the CenterPos text, the centre expected after bounding to plus or minus
        // 16777216, and whether warnings are logged.
        const char* x;
        float centreX;
        bool warned;
    } cases[] = {
        { "12.5", 12.5f, false },
        { "-16777216", -16777216.0f, false },
        { "121474836470", 16777216.0f, true },
        { "-3e38", -16777216.0f, true },
    };
    CFakeGfx gfx;
    testsupport::CTempFolder folder;
    for( const auto& c : cases )
    {
        // Each pass rewrites the same group.xml with one inline member whose CenterPos uses the
        // case's text for both x and y.
        const std::string file = folder
                                     .Write( "group.xml", std::string( "<C type='sprite_collection'><SpriteEntry>"
                                                                       "<Sprite><ImageFilename>data/one.png</ImageFilename>"
                                                                       "</Sprite><CenterPos x='" ) +
                                                              c.x + "' y='" + c.x + "'/></SpriteEntry></C>" )
                                     .string();
        testsupport::CLogCapture log;
        CSmartPtr<CSprite> sprite( CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
        const auto& members = static_cast<CSpriteCollection*>( sprite.Get() )->GetSprites();
        ASSERT_EQ( members.size(), 1u ) << c.x;
        EXPECT_FLOAT_EQ( members[ 0 ].myCenterX, c.centreX ) << c.x;
        EXPECT_FLOAT_EQ( members[ 0 ].myCenterY, c.centreX ) << c.x;
        // x and y share the text, so a bounded case logs one warning per coordinate. An in-range
        // case, including exactly -16777216, logs nothing.
        EXPECT_EQ( log.lines.size(), c.warned ? 2u : 0u ) << c.x;
        EXPECT_EQ( log.Contains( "[WARNING] <CenterPos x=\"" ), c.warned ) << c.x;
        // The member's centre goes to 100 plus its offset.
        sprite->MoveTo( 100, 50 );
        // The expected left edge uses the move's own arithmetic: trunc(100 + centre - (w / 2 +
        // 0.5)).
        const float halfWidth = static_cast<float>( members[ 0 ].mySprite->GetRect().w ) * 0.5f + 0.5f;
        EXPECT_EQ( members[ 0 ].mySprite->GetX(), static_cast<int>( 100.0f + c.centreX - halfWidth ) ) << c.x;
    }
}

// A collection of two sprites, one inline and one from its own file, moved as a whole: both
// keep their offsets from the collection's position.
TEST( SpriteCollectionFrame, AMovedCollectionKeepsItsMembersOffsets )
{
    testsupport::CScreenFrame frame;
    // SolidPng writes a 20 by 20 picture of one colour into the frame's folder and returns its
    // path.
    const std::string red = frame.SolidPng( "red.png", 20, 20, { 255, 0, 0, 255 } );
    const std::string blue = frame.SolidPng( "blue.png", 20, 20, { 0, 0, 255, 255 } );
    // The blue sprite's own file puts it at (50, 10), so its centre (60, 20) matches the CenterPos
    // its entry gives.
    const std::string blueSprite = frame.WriteFile(
        "blue.xml", "<S><ImageFilename>" + blue + "</ImageFilename><ImageRect x='50' y='10' w='20' h='20'/></S>" );
    const std::string group = frame.WriteFile(
        "group.xml", "<C type='sprite_collection'>"
                     "<SpriteEntry><Sprite><ImageFilename>" +
                         red + "</ImageFilename><ImageRect x='10' y='10' w='20' h='20'/></Sprite>"
                               "<CenterPos x='20' y='20'/></SpriteEntry>"
                               "<SpriteEntry><SpriteFile>" +
                         blueSprite + "</SpriteFile><CenterPos x='60' y='20'/></SpriteEntry></C>" );

    // Before any move each member is where its description puts it, red centred on (20, 20) and
    // blue on (60, 20).
    CSmartPtr<CSprite> collection( CSpriteFactory::GetSingletonPtr()->GetSprite( group ) );
    platform::CFrameImage picture = frame.Draw();
    EXPECT_TRUE( Near( picture.GetPixel( 20, 20 ), 255, 0, 0 ) ) << "as described";
    EXPECT_TRUE( Near( picture.GetPixel( 60, 20 ), 0, 0, 255 ) );

    // Each centre goes to (100, 100) plus its offset; the top-left corner then lands at
    // trunc(centre - (half the size + 0.5)).
    collection->MoveTo( 100, 100 );
    // Red's centre goes to (120, 120), and 120 - 10.5 = 109.5 truncates to 109, so red covers 109
    // to 128. Blue's centre (160, 120) gives 149 to 168, and column 139 lies in the gap between
    // them.
    picture = frame.Draw();
    const testsupport::CPixelCase pixels[] = {
        { 110, 110, 255, 0, 0, "the red member's top-left corner" },
        { 128, 128, 255, 0, 0, "the red member's bottom-right corner" },
        { 150, 110, 0, 0, 255, "the blue member's top-left corner" },
        { 168, 128, 0, 0, 255, "the blue member's bottom-right corner" },
        { 139, 119, 0, 0, 0, "the gap between them kept" },
        { 20, 20, 0, 0, 0, "the old place" },
        { 60, 20, 0, 0, 0, "the old place" },
    };
    testsupport::ExpectPixels( picture, pixels );
}

} // namespace
