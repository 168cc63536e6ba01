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

// Tints every pixel of the sheet. The pixels are read as one block: surfaces do not read
// single pixels back (GetPixel answers transparent black).
void TintSheet( IPixel* sheet, const COgfFontDescription& description )
{
    const CArray2D<CColor<unsigned char> > pixels = sheet->GetPixelData();
    for( int y = 0; y < pixels.GetHeight(); ++y )
        for( int x = 0; x < pixels.GetWidth(); ++x )
            sheet->PutPixel( x, y, description.Tint( pixels.At( x, y ) ) );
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

    COgfFontDescription description;
    std::string problem;
    if( !COgfFontCache::GetSingletonPtr()->Get( file, description, problem ) )
    {
        Warn( file, problem );
        return;
    }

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

    IPixel* sheet = Gfx::LoadImage( imageFile, types::global_color_key );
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
    description.SetGlyphRects( pitchX, pitchY, font->myCharRects );

    if( description.IsTinted() )
        TintSheet( sheet, description );

    font->SetPixelData( sheet );
    font->myLetterSpacing = 0;
    font->myLineHeight = description.myCellHeight;
    const bool hasSpace = description.myCharacters.find( ' ' ) != std::string::npos;
    font->mySpaceWidth = hasSpace ? font->myCharRects[ ' ' ].w : 0;
    font->SetContentsScale( contentsScale );
}

} // namespace ceng
