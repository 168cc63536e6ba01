/*
 * Loads a bitmap font from an .ogf file whose first line describes a glyph sheet, decodes that
 * sheet, and measures and draws text by scaling each glyph cell to a requested height. Load
 * assigns the glyph table, cell height and sheet only after every step succeeds, so a failed load
 * leaves the earlier state. Advance, Width and Draw give 0 or draw nothing while myCellHeight is
 * not positive. The texture is uploaded on the first Draw, which needs a current GL context; Width
 * needs none.
 */
#include "vo/overlay_font.h"

#include "ceng/gfx/font/ogffontcache.h"
#include "ceng/gfx/font/ogffontdescription.h"
#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "mq/mq_paths.h"

namespace {

void Warn( const std::string& file, const std::string& problem )
{
    ceng::CLog::GetSingletonPtr()->Write( "[WARNING] The shell's font %s is not used: %s\n",
                                          ceng::QuotedFileName( file ).c_str(),
                                          problem.c_str() );
}

} // namespace

bool COverlayFont::Load( const std::string& file )
{
    std::string text;
    if( !ceng::ReadContainedFile( "The shell's font", file, ceng::COgfFontCache::max_font_file_bytes, text ) )
    {
        Warn( file, "it cannot be read" );
        return false;
    }
    // Only the first line is parsed; a trailing carriage return from CRLF files is cut.
    std::string line = text.substr( 0, text.find( '\n' ) );
    if( !line.empty() && line.back() == '\r' )
        line.pop_back();
    ceng::COgfFontDescription description;
    std::string problem;
    if( !description.Parse( line, problem ) )
    {
        Warn( file, problem );
        return false;
    }
    const char* sheetPath = relativePathToFullResourcePath( description.myImageFile.c_str() );
    platform::CDecodedImage sheet;
    // The sheet must be 32 bits per pixel because Draw uploads it as 4 channels.
    if( !platform::DecodeImageFile( sheetPath != nullptr ? std::string( sheetPath ) : std::string(), sheet ) ||
        sheet.bitsPerPixel != 32 )
    {
        Warn( file, "its glyph sheet " + ceng::QuotedFileName( description.myImageFile ) + " cannot be decoded" );
        return false;
    }
    ceng::CGlyphRects glyphs;
    // Cell size is the sheet's size split by the description's columns and rows; for example, 512
    // pixels over 16 columns gives 32.
    description.SetGlyphRects( sheet.widthPx / description.myColumns, sheet.heightPx / description.myRows, glyphs );
    // 256 entries, one per unsigned char value, so any byte of text indexes inside the table.
    myHasGlyph.assign( 256, false );
    for( unsigned char c : description.myCharacters )
        myHasGlyph[ c ] = true;
    myGlyphs = glyphs;
    myCellHeight = description.myCellHeight;
    mySheet = std::move( sheet );
    return true;
}

int COverlayFont::Advance( unsigned char c ) const
{
    if( myCellHeight <= 0 )
        return 0;
    if( myHasGlyph[ c ] )
        return myGlyphs[ c ].w;
    // A space the sheet lacks still separates words.
    return c == ' ' ? myCellHeight / 3 : 0;
}

float COverlayFont::Width( const std::string& text, float height ) const
{
    if( myCellHeight <= 0 )
        return 0;
    int width = 0;
    for( unsigned char c : text )
        width += Advance( c );
    // Example: glyph advances summing to 120 at height 16 with cell height 24 give width 80.
    return width * height / myCellHeight;
}

void COverlayFont::Draw( const std::string& text, float x, float y, float height, platform::COverlayColour colour )
{
    if( myCellHeight <= 0 )
        return;
    // A failed upload draws nothing, and the next Draw tries again.
    if( !myTexture.IsReady() &&
        !myTexture.Upload( mySheet.widthPx, mySheet.heightPx, 4, mySheet.pixels.data() ) )
        return;
    const float scale = height / myCellHeight;
    for( unsigned char c : text )
    {
        if( myHasGlyph[ c ] )
        {
            const ceng::CRect<int>& glyph = myGlyphs[ c ];
            myTexture.Draw( x, y, glyph.w * scale, glyph.h * scale, static_cast<float>( glyph.x ),
                            static_cast<float>( glyph.y ), static_cast<float>( glyph.w ), static_cast<float>( glyph.h ),
                            colour );
        }
        // Characters without a glyph still advance by Advance: 0, except for space.
        x += Advance( c ) * scale;
    }
}
