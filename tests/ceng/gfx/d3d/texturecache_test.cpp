/*
 * Tests for the texture cache behind Gfx's image loading on the Direct3D back end. Loading the
 * same file again shares one texture record and raises the file's use count. Preloads, CHeldImages
 * scopes and a level's CLoadBudget change how long a file stays cached and what each load is
 * charged. Byte counts come from d3dTextureMemoryBytes, where a texture's sides grow to powers of
 * two at four bytes a pixel. Later tests release and recreate every texture as a device reset
 * does, and compare buffers on shared texture pages with buffers that have textures of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Direct3D/d3d_texture.h"
#include "ceng/gfx/d3d/d3dtexture.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/d3d/pixeld3d.h"
#include "ceng/gfx/d3d/texturecache.h"
#include "ceng/gfx/gfx.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "support/fake_work_meter.h"
#include "support/log_capture.h"
#include "surface_testbed.h"

using ceng::CColor;
using ceng::CRect;
using ceng::Gfx;
using ceng::IPixel;
using platform::CRgba;
using testsupport::CSurfaceTestBed;
using testsupport::Near;

namespace {

const CRgba red{ 255, 0, 0, 255 };
const CRgba blue{ 0, 0, 255, 255 };

ceng::CD3DTextureCache& Cache()
{
    return *ceng::CD3DTextureCache::GetSingletonPtr();
}

// Returns the texture record of a Direct3D surface, or nullptr for any other surface such as the
// null one, so tests can tell whether two surfaces share one record.
ceng::CD3DTexture* RecordOf( IPixel* surface )
{
    ceng::CPixelD3D* d3d = dynamic_cast<ceng::CPixelD3D*>( surface );
    return d3d ? d3d->GetTextureRecord() : nullptr;
}

// The texture records alive in the process, an earlier test's among them.
size_t TextureRecords()
{
    // The list exists only once some record has been made; before that the count is 0. Tests use
    // the count as a before-and-after difference.
    return ceng::CD3DTexture::myAutoListPointerList ? ceng::CD3DTexture::myAutoListPointerList->size() : 0;
}

IPixel* Load( const std::string& file )
{
    return Gfx::LoadImage( file, ceng::types::global_color_key );
}

TEST( TextureCache, TheSameFileLoadedTwiceMakesOneTexture )
{
    CSurfaceTestBed bed;
    const std::string file = bed.WritePng( "red.png", 20, 10, []( int, int ) { return red; } );
    const int64_t before = d3dTextureMemoryBytes();

    IPixel* first = Load( file );
    const int64_t afterFirst = d3dTextureMemoryBytes();
    IPixel* second = Load( file );
    EXPECT_EQ( d3dTextureMemoryBytes(), afterFirst ) << "no second texture";
    // A 20 x 10 picture becomes a 32 x 16 texture at four bytes a pixel, 2,048 bytes, made once
    // for both loads.
    EXPECT_EQ( afterFirst - before, 32 * 16 * 4 );
    ASSERT_NE( RecordOf( first ), nullptr );
    EXPECT_NE( first, second );
    EXPECT_EQ( RecordOf( first ), RecordOf( second ) );
    // The cache counts users for each file: two surfaces, count 2.
    EXPECT_EQ( Cache().GetCount( file ), 2 );

    // Both surfaces draw the one texture.
    EXPECT_TRUE( first->BlitTo( &bed.Screen(), CRect<int>( 0, 0, 20, 10 ), CRect<int>( 10, 10, 20, 10 ) ) );
    EXPECT_TRUE( second->BlitTo( &bed.Screen(), CRect<int>( 0, 0, 20, 10 ), CRect<int>( 50, 10, 20, 10 ) ) );
    const platform::CFrameImage frame = bed.Present();
    EXPECT_TRUE( Near( frame.GetPixel( 15, 15 ), 255, 0, 0 ) );
    EXPECT_TRUE( Near( frame.GetPixel( 55, 15 ), 255, 0, 0 ) );

    // Freeing one surface drops the count to 1 and keeps the texture; freeing the last one removes
    // the file and its memory.
    Gfx::FreeImage( first );
    EXPECT_EQ( Cache().GetCount( file ), 1 );
    EXPECT_EQ( d3dTextureMemoryBytes(), afterFirst ) << "the texture stays while a surface shows it";
    EXPECT_FALSE( second->IsEmpty() );
    Gfx::FreeImage( second );
    EXPECT_FALSE( Cache().HasFile( file ) );
    EXPECT_EQ( d3dTextureMemoryBytes(), before ) << "the last surface frees the texture";
}

TEST( TextureCache, PreloadedFilesStayCached )
{
    CSurfaceTestBed bed;
    const std::string file = bed.WritePng( "red.png", 8, 8, []( int, int ) { return red; } );
    // A preload takes one use of the file, and repeating it adds none; UnloadImage later clears
    // its keep flag but not that use.
    Gfx::PreloadImage( file );
    EXPECT_EQ( Cache().GetCount( file ), 1 );
    Gfx::PreloadImage( file );
    EXPECT_EQ( Cache().GetCount( file ), 1 ) << "a second preload changes nothing";

    // This load adds its own use on top of the preload's, making 2, and freeing it goes back to
    // the preload's 1.
    IPixel* image = Load( file );
    EXPECT_EQ( Cache().GetCount( file ), 2 );
    Gfx::FreeImage( image );
    EXPECT_EQ( Cache().GetCount( file ), 1 ) << "the preload's use stays";
    Gfx::UnloadImage( file );
    EXPECT_TRUE( Cache().HasFile( file ) ) << "unloading clears the keep flag but the preload's count remains";
    EXPECT_EQ( Cache().GetCount( file ), 1 );
}

TEST( TextureCache, HeldImagesKeepEveryLoadedFileCachedUntilTheyGo )
{
    CSurfaceTestBed bed;
    const std::string redFile = bed.WritePng( "red.png", 8, 8, []( int, int ) { return red; } );
    const std::string blueFile = bed.WritePng( "blue.png", 8, 8, []( int, int ) { return blue; } );
    IPixel* redImage = Load( redFile );
    IPixel* blueImage = Load( blueFile );
    ceng::CD3DTexture* redRecord = RecordOf( redImage );
    {
        // While the held scope lives, freed files stay cached with count 1, and a new load of one
        // reuses the same record. When the scope ends, files that no surface shows are dropped,
        // and a file loaded again keeps its count.
        const ceng::CHeldImages held;
        Gfx::FreeImage( redImage );
        Gfx::FreeImage( blueImage );
        EXPECT_EQ( Cache().GetCount( redFile ), 1 ) << "held while nothing shows it";
        EXPECT_EQ( Cache().GetCount( blueFile ), 1 );
        redImage = Load( redFile );
        EXPECT_EQ( RecordOf( redImage ), redRecord ) << "loaded again from the cache, not the file";
    }
    EXPECT_EQ( Cache().GetCount( redFile ), 1 ) << "the image loaded since keeps its file";
    EXPECT_FALSE( Cache().HasFile( blueFile ) ) << "a file nothing shows goes with the held images";
    Gfx::FreeImage( redImage );
    EXPECT_FALSE( Cache().HasFile( redFile ) );
}

TEST( TextureCache, AnOpenLoadBudgetIsChargedEachPictureOnceCachedOrNotAndRefusesPastItWithoutDecoding )
{
    CSurfaceTestBed bed;
    // 20 x 10 pixels decode to 800 bytes and hold a 32 x 16 texture of 2,048: 2,848 each. Two
    // fit a budget of 7,000; a third not.
    const std::string redFile = bed.WritePng( "red.png", 20, 10, []( int, int ) { return red; } );
    const std::string blueFile = bed.WritePng( "blue.png", 20, 10, []( int, int ) { return blue; } );
    const std::string greenFile = bed.WritePng( "green.png", 20, 10, []( int, int ) { return red; } );
    IPixel* title = Load( redFile );
    // Red and blue at 2,848 each make 5,696; a third picture would make 8,544, which is past the
    // budget of 7,000.
    ceng::CLoadBudget budget( 7000 );
    // The label given to Reset starts the warning logged when a load is refused.
    budget.Reset( "Level \"hostile.xml\"" );
    std::vector<IPixel*> shown;
    testsupport::CLogCapture log;
    {
        // Loads inside this scope are charged to the budget. The red file was loaded earlier,
        // outside it, so it is already cached.
        const ceng::CLoadBudgetScope scope( &budget );
        {
            const ceng::CHeldImages held;
            EXPECT_EQ( budget.GetChargedBytes(), 0u ) << "holding what is cached loads nothing";
        }
        shown.push_back( Load( redFile ) );
        EXPECT_EQ( budget.GetChargedBytes(), 2848u ) << "cached before the load, charged all the same";
        shown.push_back( Load( blueFile ) );
        // Red loaded a second time in the same budget is not charged again, so the total stays at
        // 2 x 2,848.
        shown.push_back( Load( redFile ) );
        EXPECT_EQ( budget.GetChargedBytes(), 5696u ) << "each picture once";
        const size_t records = TextureRecords();
        const int64_t memory = d3dTextureMemoryBytes();
        // The load is refused before decoding: no new record, no texture memory, no cache entry,
        // and the null surface is returned.
        IPixel* refused = Load( greenFile );
        EXPECT_TRUE( refused->IsNull() ) << "the missing picture's fallback";
        EXPECT_EQ( TextureRecords(), records ) << "not decoded";
        EXPECT_EQ( d3dTextureMemoryBytes(), memory );
        EXPECT_FALSE( Cache().HasFile( greenFile ) );
        Gfx::FreeImage( refused );
    }
    EXPECT_TRUE( log.Contains( "[WARNING] Level \"hostile.xml\": the file \"" + greenFile + "\" is not loaded" ) );
    // Once the scope has ended, the same file loads normally and the budget is not charged.
    IPixel* menu = Load( greenFile );
    EXPECT_FALSE( menu->IsNull() ) << "outside the scope the picture loads";
    EXPECT_EQ( budget.GetChargedBytes(), 5696u );
    for( IPixel* image : shown )
        Gfx::FreeImage( image );
    Gfx::FreeImage( menu );
    Gfx::FreeImage( title );
}

// A level may name every picture the game has: those it names are charged to it as its own
// are, and refused past its budget with one warning, but for those the game itself holds for
// the screen (loaded outside any budget, as the menus load theirs), which it shares at no
// charge while the game holds them.
TEST( TextureCache, TheGamesPicturesAreChargedToALevelThatNamesThemButThoseTheGameHolds )
{
    CSurfaceTestBed bed;
    // 480 x 320 pixels each: 614,400 bytes decoded, a 512 x 512 texture of 1,048,576.
    const size_t each = 480 * 320 * 4 + 512 * 512 * 4;
    const std::string title = "data/gfx/title_background.png";
    const std::string logo = "data/gfx/logo_background.png";
    const std::string help = "data/gfx/ui/helpmenu_background.png";
    const std::string board = "data/gfx/ui/service_board.png";
    // Room for two such pictures and 100 bytes more, so a third charged picture is refused.
    ceng::CLoadBudget budget( 2 * each + 100 );
    testsupport::CLogCapture log;
    std::vector<IPixel*> level;
    // Loaded outside any budget, the help picture counts as held by the game.
    IPixel* menu = Load( help );
    ASSERT_FALSE( menu->IsEmpty() );
    {
        budget.Reset( "Level \"pictures.xml\"" );
        const ceng::CLoadBudgetScope scope( &budget );
        // While the game's surface shows it, the level's load shares it at no charge.
        level.push_back( Load( help ) );
        EXPECT_FALSE( level.back()->IsEmpty() );
        EXPECT_EQ( budget.GetChargedBytes(), 0u ) << "held by the game: shared at no charge";
        level.push_back( Load( title ) );
        level.push_back( Load( logo ) );
        EXPECT_EQ( budget.GetChargedBytes(), 2 * each ) << "the game's pictures the game does not hold";
        // A third charged picture would pass 2 x each + 100, so board is refused without being
        // decoded, and loadmenu after it too; the log still holds only the one warning, naming
        // board.
        level.push_back( Load( board ) );
        EXPECT_TRUE( level.back()->IsNull() ) << "past the budget";
        EXPECT_FALSE( Cache().HasFile( board ) ) << "not decoded";
        level.push_back( Load( "data/gfx/ui/loadmenu_background.png" ) );
        EXPECT_TRUE( level.back()->IsNull() );
    }
    ASSERT_EQ( log.lines.size(), 1u ) << "one warning a load";
    // rfind from position 0 finds the text only at the start, so this checks that the line begins
    // with the warning.
    EXPECT_EQ( log.lines[ 0 ].rfind( "[WARNING] Level \"pictures.xml\": the file \"" + board + "\" is not loaded", 0 ),
               0u )
        << log.lines[ 0 ];

    // Once the game lets go of its picture, a level's load is charged it, though the last
    // level's surface keeps it cached; a clone of the game's surface is the game's too.
    IPixel* clone = menu->Clone();
    Gfx::FreeImage( menu );
    // On the first pass the clone still holds the picture, so the load is free. On the second the
    // clone is freed, so the load costs each, even though the earlier level surfaces keep help
    // cached.
    for( const bool gameHolds : { true, false } )
    {
        if( !gameHolds )
            Gfx::FreeImage( clone );
        budget.Reset( "Level \"again.xml\"" );
        const ceng::CLoadBudgetScope scope( &budget );
        IPixel* again = Load( help );
        EXPECT_FALSE( again->IsEmpty() ) << gameHolds;
        EXPECT_EQ( budget.GetChargedBytes(), gameHolds ? 0u : each ) << gameHolds;
        Gfx::FreeImage( again );
    }
    // Freeing the level's surfaces lets the last user of help go, so the cache drops it.
    for( IPixel* image : level )
        Gfx::FreeImage( image );
    EXPECT_FALSE( Cache().HasFile( help ) );
}

// A tint of a picture asked for by a font file of the player's folder.
ceng::CRecolouring Tint( int index, const std::string& askedBy )
{
    // Each channel maps value to value * (index % 256) / 255, so index 128 maps 255 to 128 and 0
    // to 0. The name differs for each index, and askedBy names the font file that is charged for
    // the tint.
    ceng::CRecolouring tint;
    tint.name = "tint " + std::to_string( index );
    for( auto& channel : tint.channels )
        for( int value = 0; value < 256; ++value )
            channel[ value ] = static_cast<unsigned char>( value * ( index % 256 ) / 255 );
    tint.askedBy = askedBy;
    return tint;
}

// A picture made from another (a tinted font's sheet) holds its texture, as the device rounds
// it, and its record, device texture and surface beside it: the font file asking for it is
// charged that, however few its pixels; the picture's file as a picture.
TEST( TextureCache, ARecolouredPictureIsChargedWhatItHolds )
{
    CSurfaceTestBed bed;
    const struct
    {
        int w;
        int h;
        int64_t texture;
    } cases[] = {
        { 2, 2, 2 * 2 * 4 },         // a few pixels: its record is most of what it holds
        { 40, 20, 64 * 32 * 4 },     // the texture's sides grow to powers of two
        { 600, 300, 1024 * 512 * 4 },
    };
    for( const auto& c : cases )
    {
        const std::string file =
            bed.WritePng( "sheet" + std::to_string( c.w ) + ".png", c.w, c.h, []( int, int ) { return red; } );
        const std::string font = ( bed.Documents() / "tinted.ogf" ).string();
        // 64 MiB, far more than any case needs, so nothing is refused.
        ceng::CLoadBudget budget( size_t( 64 ) << 20 );
        budget.Reset( "Level \"tinted.xml\"" );
        const int64_t memory = d3dTextureMemoryBytes();
        IPixel* tinted = nullptr;
        {
            const ceng::CLoadBudgetScope scope( &budget );
            tinted = Gfx::LoadRecolouredImage( file, Tint( 128, font ) );
        }
        ASSERT_FALSE( tinted->IsEmpty() ) << c.w;
        // Only the tinted texture stays in device memory: for 40 x 20 memory grows by 8,192.
        EXPECT_EQ( d3dTextureMemoryBytes() - memory, c.texture ) << c.w << ": the picture read is let go of";
        // The source file is charged as a picture, its decoded pixels plus its texture: for 40 x
        // 20, 3,200 + 8,192 = 11,392.
        const size_t picture = static_cast<size_t>( c.w * c.h * 4 + c.texture );
        // The tinted texture and the fixed record size come on top: for 40 x 20, 11,392 + 8,192 +
        // d3d_derived_picture_record_bytes.
        EXPECT_EQ( budget.GetChargedBytes(), picture + c.texture + ceng::d3d_derived_picture_record_bytes ) << c.w;
        Gfx::FreeImage( tinted );
    }
}

// Content may tint one tiny picture thousands of ways: the tints a level's budget cannot hold
// are refused, with one warning, whatever few pixels each has.
TEST( TextureCache, TintsPastALevelsBudgetAreRefused )
{
    CSurfaceTestBed bed;
    const std::string file = bed.WritePng( "sheet.png", 2, 2, []( int, int ) { return red; } );
    const size_t bound = size_t( 1 ) << 20;
    ceng::CLoadBudget budget( bound );
    budget.Reset( "Level \"tints.xml\"" );
    testsupport::CLogCapture log;
    std::vector<IPixel*> tints;
    {
        const ceng::CLoadBudgetScope scope( &budget );
        // Each tint has its own name and its own font file, so none reuses another and each is
        // charged.
        for( int i = 0; i < 1000; ++i )
            tints.push_back( Gfx::LoadRecolouredImage(
                file, Tint( i, ( bed.Documents() / ( "tint" + std::to_string( i ) + ".ogf" ) ).string() ) ) );
    }
    // Each tint of the 2 x 2 sheet costs its 16-byte texture plus the record bytes.
    const size_t each = 2 * 2 * 4 + ceng::d3d_derived_picture_record_bytes;
    // The sheet itself is charged once as a picture, 16 decoded bytes plus a 16-byte texture, 32
    // in all; what is left of 1 MiB holds this many whole tints.
    const size_t fit = ( bound - ( 2 * 2 * 4 * 2 ) ) / each;
    const size_t made = static_cast<size_t>(
        std::count_if( tints.begin(), tints.end(), []( IPixel* tint ) { return !tint->IsEmpty(); } ) );
    EXPECT_EQ( made, fit ) << "the tints that fit, the rest refused";
    EXPECT_LE( budget.GetChargedBytes(), bound );
    // Only the first refused tint logs; the tints refused after it log nothing.
    EXPECT_EQ( log.lines.size(), 1u ) << "one warning a load";
    for( IPixel* tint : tints )
        Gfx::FreeImage( tint );
}

TEST( TextureCache, AnImageFilesSizeIsReadFromItsHeader )
{
    CSurfaceTestBed bed;
    const std::string file = bed.WritePng( "wide.png", 300, 7, []( int, int ) { return red; } );
    int w = 0;
    int h = 0;
    // The size is read from the PNG header without loading the file, so the cache does not gain
    // it; a missing file gives false.
    EXPECT_TRUE( Gfx::ReadImageSize( file, w, h ) );
    EXPECT_EQ( w, 300 );
    EXPECT_EQ( h, 7 );
    EXPECT_FALSE( Cache().HasFile( file ) ) << "not loaded";
    EXPECT_FALSE( Gfx::ReadImageSize( bed.Folder().Path().string() + "/missing.png", w, h ) );
}

TEST( TextureCache, MissingNamesGiveTheNullSurface )
{
    CSurfaceTestBed bed;
    testsupport::CLogCapture log;
    // An empty name and a missing file both give the one null surface, which is never cached; the
    // missing file also logs a warning.
    EXPECT_EQ( Load( "" ), IPixel::CreateNull() );
    EXPECT_FALSE( Cache().HasFile( "" ) );
    const std::string missing = ( bed.Folder().Path() / "missing.png" ).string();
    EXPECT_EQ( Load( missing ), IPixel::CreateNull() );
    EXPECT_FALSE( Cache().HasFile( missing ) );
    EXPECT_TRUE( log.Contains( "[WARNING] Cannot read the image" ) );

    Gfx::UnloadImage( missing );
    Gfx::PreloadImage( missing );
    EXPECT_FALSE( Cache().HasFile( missing ) ) << "unload and preload of a missing file change nothing";
}

TEST( TextureCache, InALoadAPictureThatGivesNothingIsLookedForAndToldOnceAndItsLooksCharged )
{
    CSurfaceTestBed bed;
    testsupport::CLogCapture log;
    const std::string missing = ( bed.Folder().Path() / "missing.png" ).string();
    {
        // Inside an XML load scope, a missing picture is looked for once and reported once,
        // however often it is loaded.
        const ceng::CXmlLoadScope level( "Level" );
        {
            // A look the meter refuses reads nothing and is not remembered.
            testsupport::CFakeWorkMeter spent( 0, testsupport::CFakeWorkMeter::unbounded, { ceng::EWork::file_call } );
            // Going by the checks that follow, a look the meter refuses logs nothing and leaves
            // the file to be looked for on the next load.
            EXPECT_EQ( Load( missing ), IPixel::CreateNull() );
        }
        EXPECT_TRUE( log.lines.empty() );
        testsupport::CFakeWorkMeter meter;
        EXPECT_EQ( Load( missing ), IPixel::CreateNull() );
        // The file calls spent by the one real look; the 100 loads after it must add none.
        const size_t looked = meter.charged[ ceng::EWork::file_call ];
        EXPECT_GT( looked, 0u );
        for( int step = 0; step < 100; ++step )
            EXPECT_EQ( Load( missing ), IPixel::CreateNull() );
        EXPECT_EQ( meter.charged[ ceng::EWork::file_call ], looked ) << "not looked for again";
        // Made meanwhile: not read until the next load.
        bed.WritePng( "missing.png", 4, 4, []( int, int ) { return red; } );
        EXPECT_EQ( Load( missing ), IPixel::CreateNull() );
    }
    // One warning across all of the scope's loads.
    EXPECT_EQ( log.lines.size(), 1u );
    IPixel* found = Load( missing );
    EXPECT_NE( found, IPixel::CreateNull() ) << "outside the load it is looked for";
    Gfx::FreeImage( found );
}

TEST( TextureCache, BuffersAreNotCachedAndRefuseNegativeSizes )
{
    CSurfaceTestBed bed;
    const int64_t before = d3dTextureMemoryBytes();
    // NewBuffer makes a record with no file name that is not cached; a 30 x 20 buffer holds a 32 x
    // 32 texture, 4,096 bytes.
    IPixel* buffer = Gfx::NewBuffer( 30, 20 );
    ASSERT_FALSE( buffer->IsNull() );
    EXPECT_FALSE( buffer->IsEmpty() );
    EXPECT_EQ( buffer->GetWidth(), 30 );
    EXPECT_EQ( buffer->GetHeight(), 20 );
    EXPECT_EQ( RecordOf( buffer )->myFilename, "" );
    EXPECT_EQ( d3dTextureMemoryBytes() - before, 32 * 32 * 4 );
    Gfx::FreeImage( buffer );
    EXPECT_EQ( d3dTextureMemoryBytes(), before ) << "an uncached buffer goes with its surface";

    testsupport::CLogCapture log;
    // A negative size gives the null surface and a warning.
    EXPECT_EQ( Gfx::NewBuffer( -1, 10 ), IPixel::CreateNull() );
    EXPECT_TRUE( log.Contains( "[WARNING]" ) );
}

// Paints every pixel but the last row and column with a colour made from x and y, so the restored
// pixels can be compared one by one.
void FillWithPixels( IPixel* buffer )
{
    for( int y = 0; y < buffer->GetHeight() - 1; ++y )
        for( int x = 0; x < buffer->GetWidth() - 1; ++x )
            buffer->PutPixel( x, y, CColor<unsigned char>( x * 8, y * 8, 100, 255 ) );
}

TEST( TextureCache, BufferPixelsSurviveADeviceReset )
{
    CSurfaceTestBed bed;
    IPixel* buffer = Gfx::NewBuffer( 20, 12 );
    FillWithPixels( buffer );
    const ceng::CArray2D<CColor<unsigned char> > before = buffer->GetPixelData();

    // Same order as a device reset: prepare, release, recreate. A buffer has no file to read
    // again, so its pixels are kept in mySavedPixels across the release and put back on recreate.
    ceng::D3D_PrepareForReset();
    ceng::D3D_ReleaseAllTextures();
    EXPECT_TRUE( buffer->IsEmpty() );
    EXPECT_FALSE( buffer->BlitTo( &bed.Screen() ) ) << "nothing to draw between release and recreate";
    ceng::D3D_RecreateAllTextures();
    ASSERT_FALSE( buffer->IsEmpty() );
    EXPECT_TRUE( RecordOf( buffer )->mySavedPixels.empty() ) << "the copy is freed once restored";

    const ceng::CArray2D<CColor<unsigned char> > after = buffer->GetPixelData();
    ASSERT_EQ( after.GetWidth(), 20 );
    ASSERT_EQ( after.GetHeight(), 12 );
    for( int y = 0; y < 12; ++y )
        for( int x = 0; x < 20; ++x )
            ASSERT_EQ( after.At( x, y ), before.At( x, y ) ) << x << ", " << y;

    // The restored texture reaches the screen: the word 0xFF28_1864 shows as red 100, blue 40.
    EXPECT_TRUE( buffer->BlitTo( &bed.Screen(), CRect<int>( 0, 0, 20, 12 ), CRect<int>( 0, 0, 20, 12 ) ) );
    const platform::CFrameImage frame = bed.Present();
    // (5, 3) was painted 40, 24, 100; the frame shows those values with the first and third
    // swapped.
    EXPECT_TRUE( Near( frame.GetPixel( 5, 3 ), 100, 24, 40 ) );
    Gfx::FreeImage( buffer );
}

TEST( TextureCache, FileTexturesAreLoadedAgainFromTheirFile )
{
    CSurfaceTestBed bed;
    const std::string file = bed.WritePng( "swap.png", 16, 16, []( int, int ) { return red; } );
    IPixel* image = Load( file );
    ceng::D3D_PrepareForReset();
    ceng::D3D_ReleaseAllTextures();
    EXPECT_TRUE( RecordOf( image )->mySavedPixels.empty() ) << "files keep no copy";
    // The file is rewritten blue while the textures are released; recreating reads the file again,
    // so the image now draws blue.
    bed.WritePng( "swap.png", 16, 16, []( int, int ) { return blue; } );
    ceng::D3D_RecreateAllTextures();

    EXPECT_TRUE( image->BlitTo( &bed.Screen(), CRect<int>( 0, 0, 16, 16 ), CRect<int>( 0, 0, 16, 16 ) ) );
    const platform::CFrameImage frame = bed.Present();
    EXPECT_TRUE( Near( frame.GetPixel( 8, 8 ), 0, 0, 255 ) ) << "drawn from the file as it is now";
    Gfx::FreeImage( image );
}

TEST( TextureCache, ATextureThatFailedDrawsNothingUntilRecreated )
{
    CSurfaceTestBed bed;
    const std::string file = bed.WritePng( "late.png", 16, 16, []( int, int ) { return red; } );
    // With no device, the load makes the record and keeps the file's size but gets no texture, so
    // the surface is empty and draws nothing.
    ceng::impl::CGlobalD3D::GetSingletonPtr()->myDevice = nullptr;
    IPixel* image = Load( file );
    ASSERT_FALSE( image->IsNull() ) << "the record is made without its texture";
    EXPECT_TRUE( image->IsEmpty() );
    EXPECT_EQ( image->GetWidth(), 16 );
    EXPECT_FALSE( image->BlitTo( &bed.Screen() ) );

    // Once the device is back, recreating all textures gives the record its texture.
    ceng::impl::CGlobalD3D::GetSingletonPtr()->myDevice = testsupport::CHeadlessDevice::Get().Device();
    ceng::D3D_RecreateAllTextures();
    EXPECT_FALSE( image->IsEmpty() );
    EXPECT_TRUE( image->BlitTo( &bed.Screen() ) );
    EXPECT_TRUE( Near( bed.Present().GetPixel( 8, 8 ), 255, 0, 0 ) );
    Gfx::FreeImage( image );
}

TEST( TextureCache, SurfacesOutlivingTheCacheFreeTheirSharedRecordOnce )
{
    CSurfaceTestBed bed;
    const std::string file = bed.WritePng( "shared.png", 8, 8, []( int, int ) { return red; } );
    const int64_t before = d3dTextureMemoryBytes();
    const size_t recordsBefore = TextureRecords();
    IPixel* first = Load( file );
    IPixel* second = Load( file );
    // Going by the checks, this call leaves a new, empty cache while both surfaces keep their
    // shared record; freeing both must still free it once, bringing texture memory and the record
    // count back to where they started.
    ceng::D3D_Debug_ListAllUnreleasedTextures();
    EXPECT_FALSE( Cache().HasFile( file ) ) << "a new, empty cache";
    EXPECT_FALSE( first->IsEmpty() ) << "the records stay with their surfaces";

    Gfx::FreeImage( first );
    EXPECT_FALSE( second->IsEmpty() );
    EXPECT_TRUE( second->BlitTo( &bed.Screen() ) );
    Gfx::FreeImage( second );
    EXPECT_EQ( d3dTextureMemoryBytes(), before );
    EXPECT_EQ( TextureRecords(), recordsBefore ) << "the shared record is gone";
}

} // namespace

namespace {

// A picture with soft, half-transparent edges, so filtering at its edges shows in a frame.
void PaintSoftPicture( IPixel* buffer, int seed )
{
    const int w = buffer->GetWidth();
    const int h = buffer->GetHeight();
    for( int y = 0; y < h - 1; ++y )
        for( int x = 0; x < w - 1; ++x )
        {
            // edge is the distance to the nearest side of the painted area, which stops one short
            // of w and h. alpha starts at 60 and grows by 50 a step: edge 0 gives 60, edge 2 gives
            // 160, edge 4 and more give 255.
            const int edge = std::min( { x, y, w - 2 - x, h - 2 - y } );
            const int alpha = std::min( 255, 60 + 50 * edge );
            // The seed shifts the colours so that the pictures in one frame differ from each
            // other.
            buffer->PutPixel( x, y, CColor<unsigned char>( ( x * 7 + seed * 40 ) & 0xFF, ( y * 11 + seed ) & 0xFF,
                                                           ( seed * 90 ) & 0xFF, alpha ) );
        }
}

// The buffer's size, where it is drawn, its turn in degrees and one scale for both axes.
struct CPlacedPicture
{
    int w, h;
    CRect<int> where;
    float degrees;
    float scale;
};

// Paints the pictures, each on a buffer from make, then draws them turned and scaled and reads
// the frame back.
platform::CFrameImage DrawPictures( CSurfaceTestBed& bed, IPixel* ( *make )( int, int ),
                                    const std::vector<CPlacedPicture>& pictures )
{
    // Every buffer is made and painted before any is drawn, then all are drawn in order into one
    // frame and freed after the frame is read back.
    std::vector<IPixel*> buffers;
    for( size_t i = 0; i < pictures.size(); ++i )
    {
        buffers.push_back( make( pictures[ i ].w, pictures[ i ].h ) );
        PaintSoftPicture( buffers.back(), static_cast<int>( i ) );
    }
    for( size_t i = 0; i < pictures.size(); ++i )
    {
        const CPlacedPicture& p = pictures[ i ];
        buffers[ i ]->Rotate( p.degrees );
        buffers[ i ]->SetScale( p.scale, p.scale );
        EXPECT_TRUE( buffers[ i ]->BlitTo( &bed.Screen(), CRect<int>( 0, 0, p.w, p.h ), p.where ) ) << i;
    }
    const platform::CFrameImage frame = bed.Present();
    for( IPixel* buffer : buffers )
        Gfx::FreeImage( buffer );
    return frame;
}

} // namespace

// Drawn bodies' pictures on texture pages look exactly as they did on textures of their own:
// turned, scaled, overlapping, with edges that filtering blends.
TEST( TextureCache, SharedBuffersDrawTheSamePixelsAsBuffersOfTheirOwn )
{
    CSurfaceTestBed bed;
    const std::vector<CPlacedPicture> pictures = {
        { 37, 21, CRect<int>( 10, 10, 37, 21 ), 0.0f, 1.0f },
        { 60, 45, CRect<int>( 80, 30, 60, 45 ), 33.0f, 1.0f },
        { 15, 90, CRect<int>( 200, 100, 15, 90 ), 250.0f, 0.5f },
        { 101, 17, CRect<int>( 60, 60, 101, 17 ), 12.5f, 2.0f },
        { 45, 45, CRect<int>( 300, 200, 45, 45 ), 90.0f, 1.5f },
        { 130, 70, CRect<int>( 250, 20, 130, 70 ), 171.0f, 0.75f },
    };
    // The same pictures are drawn first from buffers with their own textures, then from shared
    // buffers.
    const platform::CFrameImage own = DrawPictures( bed, &Gfx::NewBuffer, pictures );
    const int pagesBefore = d3dTexturePageCount();
    const D3DDrawCounts before = d3dDrawCounts();
    const platform::CFrameImage shared = DrawPictures( bed, &Gfx::NewSharedBuffer, pictures );
    // The shared buffers sit on one texture page, so the whole frame is drawn in one call.
    EXPECT_EQ( d3dDrawCounts().drawCalls - before.drawCalls, 1u ) << "all on one page: one call";
    // Freeing the shared pictures empties their page, which is kept, so the page count is the
    // earlier count or 1.
    EXPECT_EQ( d3dTexturePageCount(), std::max( pagesBefore, 1 ) ) << "one emptied page stays for the next pictures";

    EXPECT_TRUE( testsupport::SameFrames( shared, own ) );
    // Counts the pixels with any red or green, so that two blank frames matching cannot pass.
    int painted = 0;
    for( int y = 0; y < own.GetHeight(); ++y )
        for( int x = 0; x < own.GetWidth(); ++x )
            painted += own.GetPixel( x, y ).r != 0 || own.GetPixel( x, y ).g != 0 ? 1 : 0;
    EXPECT_GT( painted, 15000 ) << "the frame shows the pictures";
}

TEST( TextureCache, SharedBufferPixelsSurviveADeviceReset )
{
    CSurfaceTestBed bed;
    IPixel* buffer = Gfx::NewSharedBuffer( 20, 12 );
    // A shared buffer is a region of a page, sized to the picture rather than grown to 32 like a
    // texture of its own.
    ASSERT_TRUE( RecordOf( buffer )->myPaged );
    EXPECT_EQ( RecordOf( buffer )->myTextureWidth, 20 ) << "a region holds the picture's own size";
    FillWithPixels( buffer );
    const ceng::CArray2D<CColor<unsigned char> > before = buffer->GetPixelData();

    ceng::D3D_PrepareForReset();
    ceng::D3D_ReleaseAllTextures();
    EXPECT_TRUE( buffer->IsEmpty() );
    ceng::D3D_RecreateAllTextures();
    ASSERT_FALSE( buffer->IsEmpty() );
    // After recreate, the region sits on a page again and its pixels come back from the saved
    // copy.
    EXPECT_NE( RecordOf( buffer )->myTexture->GetData()->page, nullptr ) << "back on a page";
    const ceng::CArray2D<CColor<unsigned char> > after = buffer->GetPixelData();
    ASSERT_EQ( after.GetWidth(), 20 );
    for( int y = 0; y < 12; ++y )
        for( int x = 0; x < 20; ++x )
            ASSERT_EQ( after.At( x, y ), before.At( x, y ) ) << x << ", " << y;
    Gfx::FreeImage( buffer );
}
