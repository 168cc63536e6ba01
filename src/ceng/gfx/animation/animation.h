#ifndef CENG_GFX_ANIMATION_ANIMATION_H
#define CENG_GFX_ANIMATION_ANIMATION_H

#include <memory>
#include <string>
#include <vector>

namespace ceng {

class CSprite;
class CXmlFileSys;
class IFrame;

/// Where a sprite stands in the animation it plays: what the sprite holds of it, the animation
/// itself being shared by every sprite of its file.
struct CAnimationPlay
{
    /// The frame the animation last worked on.
    int currentIndex = 0;
    /// When that frame began, in the sprite's clock (ms).
    unsigned int frameStart = 0;
    /// When the animation was last updated, in the sprite's clock (ms).
    unsigned int lastUpdate = 0;
};

/// A named, ordered list of frames, looping or stopping on its last frame: what a sprite file
/// says of one animation. Read once and then only read: every sprite of the file plays the one
/// animation, each from its own CAnimationPlay.
///
/// XML: an "Animation" element with the attributes "name" and "loop" (bool, default true) and
/// one "Frame" child per frame; a "Frame" without "type" is skipped. An animation without
/// frames shows nothing (a warning when it is read).
class CAnimation
{
public:
    /// No name, no frames, looping.
    CAnimation();
    /// Deletes its frames.
    ~CAnimation();
    CAnimation( const CAnimation& ) = delete;
    CAnimation& operator=( const CAnimation& ) = delete;

    /// The name ("" when none was read).
    const std::string& GetName() const { return myName; }
    /// The number of frames.
    int GetFrameCount() const { return static_cast<int>( myFrames.size() ); }
    /// When the animation played from play is next due, in the sprite's clock (ms): the
    /// current frame's GetNextUpdate() after the last update. The last update time without
    /// frames.
    unsigned int NextUpdateTime( const CAnimationPlay& play ) const;
    /// Works on frame (an index below GetFrameCount()) at the clock time now (ms), moving play
    /// on, and returns the frame to use next: the same one while it lasts, else the following
    /// one (the first again when looping). At the end of a non-looping animation an animated
    /// sprite is paused and the last frame stays. Without frames, frame comes back unchanged.
    int Update( CSprite* sprite, CAnimationPlay& play, int frame, unsigned int now ) const;
    /// Reads (appending the frames) or writes the animation's element.
    void Serialize( CXmlFileSys* filesys );
    /// Writes the animation's element.
    void Write( CXmlFileSys* filesys ) const;

private:
    std::string myName;
    std::vector<std::unique_ptr<IFrame> > myFrames;
    bool myLoop;
};

} // namespace ceng

#endif
