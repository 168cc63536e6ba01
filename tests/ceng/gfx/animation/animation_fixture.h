#ifndef QUILLO_TESTS_CENG_GFX_ANIMATION_ANIMATION_FIXTURE_H
#define QUILLO_TESTS_CENG_GFX_ANIMATION_ANIMATION_FIXTURE_H

// Animated sprites from XML text on the fake graphics factory, and an "Audio" task that
// records the console lines sound frames send it.

#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/animation/animatedsprite.h"
#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "ceng/gfx/sprites/sprite_fakes.h"
#include "support/probe_task.h"

namespace testsupport {

/// The picture every animated sprite here shows: 64 x 32 pixels in the fake factory, two
/// cells of 32 x 32.
inline const char* SheetFile()
{
    return "data/sheet.png";
}

/// A rectangle frame showing the cell at x (32 x 32), lasting lengthMs; no "FrameLength"
/// child for a negative length.
inline std::string RectFrame( int x, int lengthMs )
{
    std::string frame = "<Frame type=\"frame_rect\"><Rect x=\"" + std::to_string( x ) + "\" y=\"0\" w=\"32\" h=\"32\"/>";
    if( lengthMs >= 0 )
        frame += "<FrameLength>" + std::to_string( lengthMs ) + "</FrameLength>";
    return frame + "</Frame>";
}

/// A sound frame playing file.
inline std::string SoundFrame( const std::string& file )
{
    return "<Frame type=\"frame_sound\" sound_file=\"" + file + "\"/>";
}

/// An "Animation" element.
inline std::string AnimationXml( const std::string& name, bool loop, const std::string& frames )
{
    return "<Animation name=\"" + name + "\" loop=\"" + ( loop ? "1" : "0" ) + "\">" + frames + "</Animation>";
}

/// The two-cell animation "walk": cell 0 then cell 32, 100 ms each.
inline std::string WalkAnimation( bool loop = true )
{
    return AnimationXml( "walk", loop, RectFrame( 0, 100 ) + RectFrame( 32, 100 ) );
}

/// An animated sprite's XML: the sheet, the current animation (may be empty), any further
/// value children, then the animations.
inline std::string AnimatedXml( const std::string& current, const std::string& animations,
                                const std::string& values = "" )
{
    return std::string( "<Sprite type=\"sprite_animated\"><ImageFilename>" ) + SheetFile() +
           "</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"64\" h=\"32\"/><CurrentAnimation>" + current +
           "</CurrentAnimation>" + values + animations + "</Sprite>";
}

/// An animated sprite read from XML text by the sprite factory.
inline std::unique_ptr<ceng::CAnimatedSprite> LoadAnimated( const std::string& xml )
{
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlLoadTreeFromText( xml ) );
    ceng::CSprite* sprite = ceng::CSpriteFactory::GetSingletonPtr()->LoadSpriteFromXmlNode( tree.get() );
    return std::unique_ptr<ceng::CAnimatedSprite>( dynamic_cast<ceng::CAnimatedSprite*>( sprite ) );
}

/// Reads XML text into an existing object.
template <class T>
void ReadInto( T& object, const std::string& xml )
{
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlLoadTreeFromText( xml ) );
    ceng::XmlConvertTo( tree.get(), object );
}

/// The XML text an object writes under the element name.
template <class T>
std::string WrittenXml( T& object, const std::string& name )
{
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlConvertFrom( object, name ) );
    return ceng::XmlWriteText( tree.get() );
}

/// The fake graphics with the sheet's size, and a task named "Audio" that records what the
/// console hands it. The animation updater is a fresh one: no sprite listed, its last pass at 0.
class CAnimationBed
{
public:
    CAnimationBed() : gfx( false, { { SheetFile(), ceng::CRect<int>( 0, 0, 64, 32 ) } } )
    {
        delete ceng::CAnimationUpdator::GetSingletonPtr();
        static const ceng::CTaskRegisterer<CProbeTask> audio_probe( "animation_audio_probe" );
        ceng::CTaskFactory* tasks = ceng::CTaskFactory::GetSingletonPtr();
        if( tasks->GetTaskByName( "Audio" ) == nullptr )
            tasks->StartTask( "animation_audio_probe", "Audio", 10, nullptr );
        TaskEvents().clear();
    }

    /// The lines the "Audio" task was handed, in order.
    std::vector<std::string> AudioLines() const
    {
        std::vector<std::string> lines;
        const std::string prefix = "execute ";
        for( const std::string& event : TaskEvents() )
            if( event.compare( 0, prefix.size(), prefix ) == 0 )
                lines.push_back( event.substr( prefix.size(), event.size() - prefix.size() - std::string( " Audio" ).size() ) );
        return lines;
    }

    CFakeGfx gfx;
};

} // namespace testsupport

#endif
