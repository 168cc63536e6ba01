/*
 * Loads an OGF text font into a CFont. COgfFontFace::Of parses the file and supplies the glyph
 * sheet; the loader then copies the glyph rectangles, sheet, face, line height, spacing and
 * contents scale into the font. If no sheet comes back, the font keeps everything except its new
 * file name, and a warning is logged when a cause is known.
 */
#include "ceng/gfx/font/cogffontloader.h"

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/ogffontdescription.h"
#include "ceng/gfx/font/ogffontface.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {

namespace {

void Warn( const std::string& file, const std::string& problem )
{
    CLog::GetSingletonPtr()->Write( "%s Font file %s not loaded: %s.\n", warning_prefix, QuotedFileName( file ).c_str(),
                                    problem.c_str() );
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
    // The name is set before loading, so it stays even when the load fails.
    font->myFilename = file;

    std::string problem;
    IPixel* sheet = nullptr;
    const std::shared_ptr<const COgfFontFace> face = COgfFontFace::Of( file, sheet, problem );
    // A face without a sheet means its image failed, and the warning names that image. No face
    // with a problem text warns about the font file. No face and no problem text logs nothing.
    if( sheet == nullptr )
    {
        if( face != nullptr )
            COgfFontFace::WarnSheetNotLoaded( face->GetImageFile() );
        else if( !problem.empty() )
            Warn( file, problem );
        return;
    }
    const COgfFontDescription& description = face->GetDescription();
    // A fresh font takes the table every font of the file shares; one that holds rectangles
    // already keeps those of the bytes the file does not list.
    if( font->myCharRects.IsBlank() )
        font->myCharRects = face->GetGlyphRects();
    else
        description.SetGlyphRects( face->GetPitchX(), face->GetPitchY(), font->myCharRects );

    font->SetPixelData( sheet );
    font->SetFace( face );
    font->myLetterSpacing = 0;
    font->myLineHeight = description.myCellHeight;
    // The space glyph's rectangle is used only when the description lists a space; otherwise the
    // space width is 0.
    const bool hasSpace = description.myCharacters.find( ' ' ) != std::string::npos;
    font->mySpaceWidth = hasSpace ? font->myCharRects[ ' ' ].w : 0;
    font->SetContentsScale( face->GetContentsScale() );
}

} // namespace ceng
