#ifndef CENG_GFX_ANIMATION_ANIMATION_H
#define CENG_GFX_ANIMATION_ANIMATION_H

#include <memory>
#include <string>
#include <vector>

namespace ceng {

class CSprite;
class CXmlFileSys;
class IFrame;

/// A named, ordered list of frames played by an animated sprite, looping or stopping on its
/// last frame. It keeps which frame it last worked on and when, in the sprite's clock (ms).
///
/// XML: an "Animation" element with the attributes "name" and "loop" (bool, default true) and
/// one "Frame" child per frame; a "Frame" without "type" is skipped. An animation without
/// frames shows nothing (a warning when it is read).
class CAnimation
{
public:
    /// No name, no frames, looping.
    CAnimation();
    /// Lets go of its frames, deleted with their last animation.
    ~CAnimation();
    /// The same name, frames and looping, shared with other (what its file said does not change
    /// once read: every sprite of one file plays the one list), played from its start.
    CAnimation( const CAnimation& other );
    CAnimation& operator=( const CAnimation& ) = delete;

    /// The name ("" when none was read).
    std::string GetName() const;
    /// The number of frames.
    int GetFrameCount() const;
    /// When the animation is next due, in the sprite's clock (ms): the current frame's
    /// GetNextUpdate() after the last update. The last update time without frames.
    unsigned int NextUpdateTime() const;
    /// Works on frame (an index below GetFrameCount()) at the clock time now (ms) and returns
    /// the frame to use next: the same one while it lasts, else the following one (the first
    /// again when looping). At the end of a non-looping animation an animated sprite is
    /// paused and the last frame stays. Without frames, frame comes back unchanged.
    int Update( CSprite* sprite, int frame, unsigned int now );
    /// Reads (appending the frames) or writes the animation's element.
    void Serialize( CXmlFileSys* filesys );

private:
    // What the file said, shared by copies: a read into a shared one reads into its own copy.
    struct CSteps
    {
        std::string name;
        std::vector<std::shared_ptr<IFrame> > frames;
        bool loop = true;
    };

    std::shared_ptr<CSteps> mySteps;
    int myCurrentIndex;
    unsigned int myFrameStart;
    unsigned int myLastUpdate;
};

} // namespace ceng

#endif
