#include "ceng/gfx/font/ogffontface.h"

#include "ceng/gfx/font/ogffontcache.h"
#include "ceng/gfx/font/ogffontdescription.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "mq/mq_paths.h"

namespace ceng {

namespace {

// The kind of what a load keeps for a font file's name.
const char* const face_kind = "font face";

// The glyph sheet: the picture of imageFile, or, for a tinted font, that picture tinted, made
// once for every font of that picture and tint and charged to the font file that tints it.
IPixel* LoadSheet( const std::string& imageFile, const COgfFontDescription& description, const std::string& fontFile )
{
    if( !description.IsTinted() )
        return Gfx::LoadImage( imageFile, types::global_color_key );
    CRecolouring tint;
    tint.name = "tint " + std::to_string( description.myTint[ 0 ] ) + " " + std::to_string( description.myTint[ 1 ] ) +
                " " + std::to_string( description.myTint[ 2 ] );
    // The tint works on each channel alone: a grey of each value gives all three tables.
    for( int value = 0; value < 256; ++value )
    {
        const unsigned char v = static_cast<unsigned char>( value );
        const CColor<unsigned char> tinted = description.Tint( CColor<unsigned char>( v, v, v, 255 ) );
        tint.channels[ 0 ][ v ] = tinted.r;
        tint.channels[ 1 ][ v ] = tinted.g;
        tint.channels[ 2 ][ v ] = tinted.b;
    }
    tint.askedBy = fontFile;
    return Gfx::LoadRecolouredImage( imageFile, tint );
}

// sheet at the size the description states (columns x cell width by rows x cell height
// logical pixels), resized when it differs; the sheet itself or its resized replacement.
IPixel* StatedSize( IPixel* sheet, const COgfFontDescription& description, float contentsScale )
{
    const int width = description.myColumns * description.myCellWidth;
    const int height = description.myRows * description.myCellHeight;
    if( static_cast<float>( width ) == sheet->GetWidth() / contentsScale &&
        static_cast<float>( height ) == sheet->GetHeight() / contentsScale )
        return sheet;
    IPixel* resized = sheet->Resize( width, height );
    if( resized == nullptr || resized == sheet )
        return sheet;
    Gfx::FreeImage( sheet );
    return resized;
}

// A loaded sheet, or null (a surface that shows nothing given back).
IPixel* Loaded( IPixel* sheet )
{
    if( sheet != nullptr && sheet->IsEmpty() )
    {
        Gfx::FreeImage( sheet );
        return nullptr;
    }
    return sheet;
}

} // namespace

void COgfFontFace::WarnSheetNotLoaded( const std::string& imageFile )
{
    CLog::GetSingletonPtr()->Write( "%s Fonts not loaded: their glyph sheet %s cannot be loaded.\n", warning_prefix,
                                    QuotedFileName( imageFile ).c_str() );
}

std::shared_ptr<const COgfFontFace> COgfFontFace::Of( const std::string& file, IPixel*& sheet, std::string& problem )
{
    sheet = nullptr;
    if( std::shared_ptr<const void> kept = XmlLoadKept( face_kind, file ) )
    {
        std::shared_ptr<const COgfFontFace> face = std::static_pointer_cast<const COgfFontFace>( kept );
        sheet = face->NewSheet();
        return face;
    }

    std::shared_ptr<const COgfFontFile> read = COgfFontCache::GetSingletonPtr()->Get( file, problem );
    if( read == nullptr )
        return nullptr;
    const COgfFontDescription& description = read->GetDescription();
    // The glyph sheet comes from the game's data or the player's folder too.
    std::string imageFile = ContainedFileName( CLogSubject( "Font file", file ), description.myImageFile );
    float contentsScale = 1.0f;
    if( isRetina() )
    {
        std::string retinaFile;
        if( getRetinaFilePathIfExists( retinaFile, imageFile.c_str() ) )
            contentsScale = 2.0f;
        imageFile = retinaFile;
    }
    IPixel* loaded = Loaded( LoadSheet( imageFile, description, file ) );
    if( loaded == nullptr )
    {
        WarnSheetNotLoaded( imageFile );
        return nullptr;
    }
    sheet = StatedSize( loaded, description, contentsScale );
    std::shared_ptr<COgfFontFace> face( new COgfFontFace( read, file, imageFile, contentsScale, sheet ) );
    if( XmlLoadKeep( face_kind, file, face ) )
    {
        // The face keeps the sheet it measured; the font takes a surface on it.
        sheet = face->NewSheet();
        return face;
    }
    // No load keeps it: the font takes the sheet itself.
    face->mySheet = nullptr;
    return face;
}

COgfFontFace::COgfFontFace( std::shared_ptr<const COgfFontFile> file, const std::string& fontFile,
                            const std::string& imageFile, float contentsScale, IPixel* sheet ) :
    myFile( std::move( file ) ),
    myFontFile( fontFile ),
    myImageFile( imageFile ),
    myContentsScale( contentsScale ),
    mySheet( sheet )
{
    const COgfFontDescription& description = myFile->GetDescription();
    myPitchX = static_cast<int>( sheet->GetWidth() / ( description.myColumns * contentsScale ) );
    myPitchY = static_cast<int>( sheet->GetHeight() / ( description.myRows * contentsScale ) );
    myGlyphRects = myFile->GetGlyphRects( myPitchX, myPitchY );
}

COgfFontFace::~COgfFontFace()
{
    if( mySheet != nullptr )
        Gfx::FreeImage( mySheet );
}

IPixel* COgfFontFace::NewSheet() const
{
    IPixel* sheet = mySheet != nullptr && !mySheet->IsNull() ? Gfx::CloneImage( mySheet ) : nullptr;
    if( sheet == nullptr )
        sheet = Loaded( LoadSheet( myImageFile, GetDescription(), myFontFile ) );
    return sheet != nullptr ? StatedSize( sheet, GetDescription(), myContentsScale ) : nullptr;
}

const COgfFontDescription& COgfFontFace::GetDescription() const
{
    return myFile->GetDescription();
}

} // namespace ceng
