#include "quillo_full/content/levelthumbnails.h"

#include <cmath>
#include <memory>
#include <vector>

#include <box2d/b2_body.h>

#include "ceng/gfx/ipixel.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "mq/mq_paths.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/drawing/cquillodrawingresourcemanager.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/collectable.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;

const char* const cache_folder = "cache/";

// The ball draws itself from a picture file and the stars are no bodies, so neither is in the
// level's drawing: the thumbnails mark them, the ball as a dark disc of its size and each star
// as a gold star, both filled by strokes that wind inwards.
const float ball_mark_radius_m = 0.75f;
const float star_mark_radius_m = 0.9f;
// The brush paints into surfaces whose red and blue are exchanged, so a stroke's colour is
// kept with red and blue swapped (as the level files keep theirs); these read as shown.
constexpr ceng::CColor<unsigned char> ShownAs( unsigned char red, unsigned char green, unsigned char blue )
{
    return ceng::CColor<unsigned char>( blue, green, red, 255 );
}
const ceng::CColor<unsigned char> ball_mark_colour = ShownAs( 45, 45, 60 );
const ceng::CColor<unsigned char> star_mark_colour = ShownAs( 250, 196, 30 );
// Rings from the outline inwards, each this much smaller than the last.
const int mark_rings = 4;

// A closed outline about centre (screen pixels): count corners, every other one at inner times
// the radius (1 for a round one), radius in pixels along each axis, first corner straight up.
std::vector<Vec> MarkRing( const Vec& centre, const Vec& radius, int count, float inner )
{
    std::vector<Vec> ring;
    for( int i = 0; i <= count; ++i )
    {
        const float angle = 2.0f * 3.14159265f * static_cast<float>( i ) / static_cast<float>( count );
        const float reach = i % 2 == 1 ? inner : 1.0f;
        ring.emplace_back( centre.x + radius.x * reach * std::sin( angle ),
                           centre.y - radius.y * reach * std::cos( angle ) );
    }
    return ring;
}

// One stroke of the mark at the point (metres): its outline, then ever smaller copies of it.
CQuilloDrawingData* Mark( const ceng::math::CVector2<float>& metres, float radiusMetres, int corners, float inner,
                          const ceng::CColor<unsigned char>& colour )
{
    const CCamera* camera = CCamera::GetSingletonPtr();
    const ceng::CPoint<int> centre = camera->ConvertPhysicsToScreen( metres );
    const ceng::CPoint<int> radius =
        camera->ConvertPhysicsRadiusToPixels( ceng::math::CVector2<float>( radiusMetres, radiusMetres ) );
    std::vector<Vec> points;
    for( int ring = mark_rings; ring > 0; --ring )
    {
        const float share = static_cast<float>( ring ) / static_cast<float>( mark_rings );
        const std::vector<Vec> outline =
            MarkRing( Vec( static_cast<float>( centre.x ), static_cast<float>( centre.y ) ),
                      Vec( static_cast<float>( radius.x ) * share, static_cast<float>( radius.y ) * share ), corners, inner );
        points.insert( points.end(), outline.begin(), outline.end() );
    }
    CQuilloDrawingData* mark = new CQuilloDrawingData( points, colour, centre );
    mark->myIsErasable = false;
    return mark;
}

// Adds the marks of the ball (when the level has one) and of every star not yet collected.
void AddBallAndStarMarks( const CPhysicsTask& world, CQuilloDrawingData* picture )
{
    if( picture == nullptr || picture->GetType() != CQuilloDrawingData::type_collection )
        return;
    CQuilloDrawingDataCollection* collection = static_cast<CQuilloDrawingDataCollection*>( picture );
    const CPhysicsTaskImpl* impl = world.GetImpl();
    for( const Collectable& star : impl->GetCollectables() )
        if( !star.collected )
            collection->AddDrawing( Mark( star.position, star_mark_radius_m, 10, 0.45f, star_mark_colour ) );
    // The ball's body, not the position the world tracks by its picture, which a ball without
    // one never gets.
    if( const b2Body* ball = impl->GetBallPhysicsObject() )
        collection->AddDrawing( Mark( ceng::math::CVector2<float>( ball->GetPosition().x, ball->GetPosition().y ),
                                      ball_mark_radius_m, 16, 1.0f, ball_mark_colour ) );
}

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
        ceng::CLog::GetSingletonPtr()->Write( "%s Thumbnails: the picture %s cannot be drawn\n", ceng::error_prefix,
                                              ceng::QuotedFileName( file ).c_str() );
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
    ceng::CLog::GetSingletonPtr()->Write( "%s Thumbnails: the picture %s cannot be saved\n", ceng::error_prefix,
                                          ceng::QuotedFileName( file ).c_str() );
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
    const bool drawingSaved = ceng::XmlSaveToFile( *picture.Get(), drawingFile, drawing_file_root );
    AddBallAndStarMarks( world, picture.Get() );

    // The level's frame becomes the unit square, then each picture's size.
    picture->Resize( Vec( 1.0f / level_picture_width_px, 1.0f / level_picture_height_px ), Vec( 0.0f, 0.0f ) );
    std::unique_ptr<CQuilloDrawingData> big( CQuilloDrawingData::CreateClone( picture.Get() ) );
    big->Resize( Vec( big_thumb_width_px, big_thumb_height_px ), Vec( 0.0f, 0.0f ) );
    const bool bigSaved = SavePicture( big.get(), big_thumb_width_px, big_thumb_height_px, bigThumbFile );
    picture->Resize( Vec( small_thumb_width_px, small_thumb_height_px ), Vec( 0.0f, 0.0f ) );
    const bool smallSaved = SavePicture( picture.Get(), small_thumb_width_px, small_thumb_height_px, smallThumbFile );
    return drawingSaved && bigSaved && smallSaved;
}

bool CreateThumbnail( const std::string& level, const std::string& drawingFile, const std::string& bigThumbFile,
                      const std::string& smallThumbFile )
{
    CPhysicsTask world;
    if( !world.LoadFromFile( level, false ) )
    {
        ceng::CLog::GetSingletonPtr()->Write(
            "%s Thumbnails: the level %s cannot be read; its drawing and pictures are left as they were\n",
            ceng::error_prefix, ceng::QuotedFileName( level ).c_str() );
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
