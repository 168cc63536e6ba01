#ifndef CENG_GFX_ANIMATION_FRAMESOUND_H
#define CENG_GFX_ANIMATION_FRAMESOUND_H

#include <string>

#include "ceng/gfx/animation/frame.h"

namespace ceng {

/// The frame type "frame_sound": plays a sound effect by running
/// Audio::PlayEffect( "file" ); on the application console, and is finished at once. The line
/// is charged to the open work meter (EWork::own_line, its characters): refused, it is not run.
///
/// XML: the attribute "sound_file". A name holding a double quote would end the quoted name
/// early and let the rest of it run as console commands, so such a name is refused when read
/// (a warning in the log) and the frame plays nothing.
class CFrameSound : public IFrame
{
public:
    /// No sound file.
    CFrameSound();

    /// frame_sound.
    frame_type GetType() const override;
    /// Asks the audio task to play the sound file (nothing for an empty name); the console's
    /// answer is not looked at. Always true: the frame is finished.
    bool Update( CSprite* sprite, unsigned int elapsed ) override;
    /// 0: due on the next pass.
    unsigned int GetNextUpdate() const override;
    /// 0.
    unsigned int GetFrameLength() const override;
    /// Reads (when present) or writes the attribute "sound_file".
    void Serialize( CXmlFileSys* filesys ) override;

private:
    std::string mySoundFile;
};

} // namespace ceng

#endif
