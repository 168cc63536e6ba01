#include "ceng/gfx/font/cogffontloader.h"

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/ogffontcache.h"
#include "ceng/gfx/font/ogffontdescription.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/logger/logger.h"
#include "mq/mq_paths.h"

namespace ceng {

namespace {

void Warn( const std::string& file, const std::string& problem )
{
    CLog::GetSingletonPtr()->Write( "%s Font file \"%s\" not loaded: %s.\n", warning_prefix, file.c_str(),
                                    problem.c_str() );
}

// The glyph sheet: the picture of imageFile, or, for a tinted font, that picture tinted, made
// once for every font of that picture and tint and charged to the font file that tints it.
IPixel* LoadSheet( const std::string& imageFile, const std::shared_ptr<const COgfFontFile>& kept, const std::string& file )
{
    const COgfFontDescription& description = kept->GetDescription();
    if( !description.IsTinted() )
        return Gfx::LoadImage( imageFile, types::global_color_key );
    CRecolouring tint;
    tint.name = "tint " + std::to_string( description.myTint[ 0 ] ) + " " + std::to_string( description.myTint[ 1 ] ) +
                " " + std::to_string( description.myTint[ 2 ] );
    tint.colour = [kept]( const CColor<unsigned char>& colour ) { return kept->GetDescription().Tint( colour ); };
    tint.askedBy = file;
    return Gfx::LoadRecolouredImage( imageFile, tint );
}

} // namespace

COgfFontLoader::COgfFontLoader( CFont* font, const std::string& file )
{
    LoadFont( font, file );
}

std::string COgfFontLoader::GetExtension() const
{
    return "ogf";
}

void COgfFontLoader::LoadFont( CFont* font, const std::string& file )
{
    if( font == nullptr )
        return;
    font->myFilename = file;

    std::string problem;
    const std::shared_ptr<const COgfFontFile> kept = COgfFontCache::GetSingletonPtr()->Get( file, problem );
    if( kept == nullptr )
    {
        Warn( file, problem );
        return;
    }
    const COgfFontDescription& description = kept->GetDescription();

    // The glyph sheet comes from the game's data or the player's folder too.
    std::string imageFile = ContainedFileName( "Font file \"" + file + "\"", description.myImageFile );
    float contentsScale = 1.0f;
    if( isRetina() )
    {
        std::string retinaFile;
        if( getRetinaFilePathIfExists( retinaFile, imageFile.c_str() ) )
            contentsScale = 2.0f;
        imageFile = retinaFile;
    }

    IPixel* sheet = LoadSheet( imageFile, kept, file );
    if( sheet == nullptr || sheet->IsEmpty() )
    {
        if( sheet != nullptr )
            Gfx::FreeImage( sheet );
        Warn( file, "its glyph sheet \"" + imageFile + "\" cannot be loaded" );
        return;
    }

    const int width = description.myColumns * description.myCellWidth;
    const int height = description.myRows * description.myCellHeight;
    if( static_cast<float>( width ) != sheet->GetWidth() / contentsScale
        || static_cast<float>( height ) != sheet->GetHeight() / contentsScale )
    {
        IPixel* resized = sheet->Resize( width, height );
        if( resized != nullptr && resized != sheet )
        {
            Gfx::FreeImage( sheet );
            sheet = resized;
        }
    }

    // Cell pitch on the sheet as it now is, in logical pixels.
    const int pitchX = static_cast<int>( sheet->GetWidth() / ( description.myColumns * contentsScale ) );
    const int pitchY = static_cast<int>( sheet->GetHeight() / ( description.myRows * contentsScale ) );
    // A fresh font takes the table every font of the file shares; one that holds rectangles
    // already keeps those of the bytes the file does not list.
    if( font->myCharRects.IsBlank() )
        font->myCharRects = kept->GetGlyphRects( pitchX, pitchY );
    else
        description.SetGlyphRects( pitchX, pitchY, font->myCharRects );

    font->SetPixelData( sheet );
    font->myLetterSpacing = 0;
    font->myLineHeight = description.myCellHeight;
    const bool hasSpace = description.myCharacters.find( ' ' ) != std::string::npos;
    font->mySpaceWidth = hasSpace ? font->myCharRects[ ' ' ].w : 0;
    font->SetContentsScale( contentsScale );
}

} // namespace ceng
