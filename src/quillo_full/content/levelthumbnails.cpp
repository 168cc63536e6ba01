#include "quillo_full/content/levelthumbnails.h"

#include <memory>

#include "ceng/gfx/ipixel.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "mq/mq_paths.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/drawing/cquillodrawingresourcemanager.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/cphysicstask.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;

const char* const cache_folder = "cache/";

std::string BaseName( const std::string& level )
{
    const size_t slash = level.rfind( '/' );
    if( slash == std::string::npos )
        return std::string();
    const std::string name = level.substr( slash + 1 );
    const size_t dot = name.rfind( '.' );
    return dot == std::string::npos ? name : name.substr( 0, dot );
}

// Draws the picture (already at its size in pixels) and saves the part from (0, 0) to
// (width, height) as a width x height PNG. The drawn sprite starts a margin before the
// picture's lowest point (a stroke may reach out of the frame) and has the screen's scale;
// the saved part leaves both out.
bool SavePicture( CQuilloDrawingData* picture, int width, int height, const std::string& file )
{
    SetSlowDrawing( false, 2000 );
    const ceng::CSmartPtr<ceng::CSprite> sprite = CreateDrawing( picture, false, 1.0f );
    ceng::IPixel* surface = sprite.Get() != nullptr ? sprite->GetPixelData( sprite.Get() ) : nullptr;
    if( surface == nullptr || surface->IsNull() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s Thumbnails: the picture \"%s\" cannot be drawn\n", ceng::error_prefix,
                                              file.c_str() );
        return false;
    }
    const float scale = getMainScreenScale();
    const auto surfacePixels = [scale]( int pixels ) { return static_cast<int>( static_cast<float>( pixels ) * scale ); };
    surface->SetClipRect( ceng::CRect<int>( surfacePixels( -sprite->GetX() ), surfacePixels( -sprite->GetY() ),
                                            surfacePixels( width ), surfacePixels( height ) ) );
    surface->SetState( ceng::IPixel::state_save_width, ceng::CAnyContainer( width ) );
    surface->SetState( ceng::IPixel::state_save_height, ceng::CAnyContainer( height ) );
    if( surface->SaveTo( file ) )
        return true;
    ceng::CLog::GetSingletonPtr()->Write( "%s Thumbnails: the picture \"%s\" cannot be saved\n", ceng::error_prefix,
                                          file.c_str() );
    return false;
}

} // namespace

std::string GetDrawingXmlFile( const std::string& level )
{
    return cache_folder + BaseName( level ) + "_dd.xml";
}

std::string GetBigThumbFile( const std::string& level )
{
    return cache_folder + BaseName( level ) + "_big_thumb.png";
}

std::string GetSmallThumbFile( const std::string& level )
{
    return cache_folder + BaseName( level ) + "_small_thumb.png";
}

bool SaveSpriteToPng( const ceng::CSmartPtr<ceng::CSprite>& sprite, const std::string& file )
{
    if( sprite.Get() == nullptr )
        return false;
    ceng::IPixel* surface = sprite->GetPixelData( sprite.Get() );
    return surface != nullptr && !surface->IsNull() && surface->SaveTo( file );
}

bool CreateThumbnailFromWorld( const CPhysicsTask& world, const std::string& drawingFile,
                               const std::string& bigThumbFile, const std::string& smallThumbFile )
{
    const ceng::CSmartPtr<CQuilloDrawingData> picture = world.GetAsDrawingData();
    ceng::XmlSaveToFile( *picture.Get(), drawingFile, drawing_file_root );

    // The level's frame becomes the unit square, then each picture's size.
    picture->Resize( Vec( 1.0f / level_picture_width_px, 1.0f / level_picture_height_px ), Vec( 0.0f, 0.0f ) );
    std::unique_ptr<CQuilloDrawingData> big( CQuilloDrawingData::CreateClone( picture.Get() ) );
    big->Resize( Vec( big_thumb_width_px, big_thumb_height_px ), Vec( 0.0f, 0.0f ) );
    const bool bigSaved = SavePicture( big.get(), big_thumb_width_px, big_thumb_height_px, bigThumbFile );
    picture->Resize( Vec( small_thumb_width_px, small_thumb_height_px ), Vec( 0.0f, 0.0f ) );
    const bool smallSaved = SavePicture( picture.Get(), small_thumb_width_px, small_thumb_height_px, smallThumbFile );
    return bigSaved && smallSaved;
}

bool CreateThumbnail( const std::string& level, const std::string& drawingFile, const std::string& bigThumbFile,
                      const std::string& smallThumbFile )
{
    CPhysicsTask world;
    if( !world.LoadFromFile( level, false ) )
    {
        ceng::CLog::GetSingletonPtr()->Write(
            "%s Thumbnails: the level \"%s\" cannot be read; its drawing and pictures are left as they were\n",
            ceng::error_prefix, level.c_str() );
        return false;
    }
    // Puts every body's sprite where its body is, without a step.
    world.Update( 0.0f );
    return CreateThumbnailFromWorld( world, drawingFile, bigThumbFile, smallThumbFile );
}

int CreateThumbnailsForAll()
{
    const CQuilloLevelList* levels = ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr();
    int done = 0;
    for( int index = 0; index < levels->GetNumberOfLevels(); ++index )
    {
        const std::string level = levels->GetLevelFile( index );
        if( level.empty() )
            continue;
        if( CreateThumbnail( level, GetDrawingXmlFile( level ), GetBigThumbFile( level ), GetSmallThumbFile( level ) ) )
            ++done;
    }
    return done;
}

} // namespace quillo
