// The sprite XML of a plain sprite, and the names of the sprite kinds.
#include <algorithm>
#include <memory>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "mq/mq_paths.h"

namespace ceng {

namespace {

const char* const type_names[] = { "sprite_base",   "sprite_layer",  "sprite_screenlayer", "sprite_text",
                                   "sprite_animated", "sprite_slider", "sprite_collection" };
const int type_count = sizeof( type_names ) / sizeof( type_names[ 0 ] );

// The smallest ContentsScale a file may give: sizes of a few thousand pixels divided by it
// stay far within an int.
const float min_contents_scale = 0.01f;

} // namespace

CSprite::sprite_type CSprite::fromString( const std::string& name )
{
    for( int i = 0; i < type_count; ++i )
        if( name == type_names[ i ] )
            return static_cast<sprite_type>( i );
    return sprite_base;
}

std::string CSprite::asString( int type )
{
    return type >= 0 && type < type_count ? type_names[ type ] : "";
}

void CSprite::Serialize( CXmlFileSys* filesys )
{
    if( filesys == nullptr || filesys->GetCurrentNode() == nullptr )
        return;

    if( filesys->IsWriting() )
    {
        filesys->GetCurrentNode()->AddAttribute( "type", CAnyContainer( asString( GetType() ) ) );
        if( myImage != nullptr )
        {
            std::string file = ( myBaseImage ? myBaseImage : myImage )->GetFilename();
            XmlBindChild( filesys, "ImageFilename", file );
        }
        if( myScrollRect )
            XmlBindChild( filesys, "ScrollRect", *myScrollRect );
        XmlBindChild( filesys, "ImageRect", myRect );
        XmlBindChild( filesys, "Z", myZ );
        int alpha = myAlpha;
        XmlBindChild( filesys, "Alpha", alpha );
        return;
    }

    std::string file;
    XmlBindChild( filesys, "ImageFilename", file );
    // Sprite files travel with levels: their pictures come from the game's data or the
    // player's folder only.
    file = ContainedFileName( "Sprite", file );
    if( isRetina() )
    {
        std::string retinaFile;
        myRetinaImage = getRetinaFilePathIfExists( retinaFile, file.c_str() );
        file = retinaFile;
    }

    FreeDerivedImage();
    FreeSurface( myBaseImage );
    myBaseImage = Gfx::LoadImage( file, types::global_color_key );
    myImage = myBaseImage;

    CRect<int> scroll( 0, 0, 0, 0 );
    XmlBindChild( filesys, "ScrollRect", scroll );
    if( scroll.w != 0 || scroll.h != 0 )
        myScrollRect = std::make_unique<CRect<int> >( scroll );
    XmlBindChild( filesys, "ImageRect", myRect );
    XmlBindChild( filesys, "Z", myZ );
    if( filesys->HasChildNamed( "Alpha" ) )
    {
        int alpha = 255;
        XmlBindChild( filesys, "Alpha", alpha );
        SetAlpha( static_cast<unsigned char>( std::clamp( alpha, 0, 255 ) ) );
    }

    myContentsScale = 1.0f;
    if( myRetinaImage )
    {
        myContentsScale = getMainScreenScale();
        XmlBindChild( filesys, "ContentsScale", myContentsScale );
        // Sizes are divided by the scale and truncated to ints: a scale that is not positive
        // would make them nonsense, a tiny one too large for an int.
        if( !( myContentsScale >= min_contents_scale ) )
        {
            CLog::GetSingletonPtr()->Write( "[WARNING] The sprite of %s has a ContentsScale below %g; the "
                                            "screen's scale is used\n",
                                            QuotedFileName( file ).c_str(), static_cast<double>( min_contents_scale ) );
            myContentsScale = getMainScreenScale();
        }
    }
}

} // namespace ceng
