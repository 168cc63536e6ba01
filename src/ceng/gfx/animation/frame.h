#ifndef CENG_GFX_ANIMATION_FRAME_H
#define CENG_GFX_ANIMATION_FRAME_H

#include <string>

namespace ceng {

class CSprite;
class CXmlFileSys;
class CXmlNode;

/// One step of an animation: applied to the animated sprite when the animation reaches it, it
/// says whether it is finished and how long the animation waits for it. Frames are made by
/// type through the frame factory, CSingletonFactory<IFrame::frame_type, IFrame>, whose
/// makers the frame classes register at static initialisation. The owner (an animation, or
/// the frame that wraps it) deletes its frames. Engine thread only.
class IFrame
{
public:
    /// The frame kinds, by the number GetType() answers.
    enum frame_type
    {
        frame_rect = 0,
        frame_sound = 1
    };

    /// "frame_sound" gives frame_sound; every other text (unknown names too) frame_rect.
    static frame_type fromString( const std::string& name );
    /// "frame_rect" for 0, "frame_sound" for 1, "" for any other number.
    static std::string asString( int type );

    virtual ~IFrame() = default;

    /// The kind of frame.
    virtual frame_type GetType() const = 0;
    /// Applies the frame to sprite; elapsed is the time in ms since the animation's last
    /// update. True when the frame is finished.
    virtual bool Update( CSprite* sprite, unsigned int elapsed ) = 0;
    /// How long after the animation's last update the frame is due, in ms.
    virtual unsigned int GetNextUpdate() const = 0;
    /// How long the frame stays current at least, in ms.
    virtual unsigned int GetFrameLength() const = 0;
    /// Reads or writes the frame's element (a writer adds the "type" attribute).
    virtual void Serialize( CXmlFileSys* filesys ) = 0;
};

/// A new frame (owned by the caller) of the element's "type" attribute, read from the element
/// through the frame factory. Null for a null element or one without "type", and (with an
/// "[ERROR]" line) for a frame wrapped more than 32 deep in frames being read.
IFrame* LoadFrame( CXmlNode* element );

/// Writes the frame's "type" attribute into the current element of a writing cursor.
void WriteFrameType( CXmlFileSys* filesys, const IFrame& frame );

} // namespace ceng

#endif
