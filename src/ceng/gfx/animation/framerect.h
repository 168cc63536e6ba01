#ifndef CENG_GFX_ANIMATION_FRAMERECT_H
#define CENG_GFX_ANIMATION_FRAMERECT_H

#include <memory>

#include "ceng/gfx/animation/frame.h"
#include "ceng/utils/rect/rect.h"

namespace ceng {

/// The frame type "frame_rect": shows one rectangle of the sprite's image (one cell of a
/// sprite sheet). A wrapped frame, when there is one, decides completion and timing instead
/// of the frame's own length.
///
/// XML: children "Rect" (attributes x, y, w, h), "FrameLength" (ms) and, optionally,
/// "Wrapped" (a nested frame element with its own "type"; one without "type" is ignored).
class CFrameRect : public IFrame
{
public:
    /// Rectangle (0, 0, 0, 0), length 0, nothing wrapped.
    CFrameRect();
    ~CFrameRect() override;

    /// frame_rect.
    frame_type GetType() const override;
    /// Shows the rectangle (the sprite's clip rectangle), then: the wrapped frame's Update
    /// when there is one, otherwise whether elapsed has reached the frame length.
    bool Update( CSprite* sprite, unsigned int elapsed ) override;
    /// The wrapped frame's, or else the frame length (ms).
    unsigned int GetNextUpdate() const override;
    /// The wrapped frame's, or else the frame length (ms).
    unsigned int GetFrameLength() const override;
    /// Reads (only what is present) or writes "Rect", "FrameLength" and "Wrapped".
    void Serialize( CXmlFileSys* filesys ) override;

private:
    CRect<int> myRect;
    unsigned int myFrameLength;
    std::unique_ptr<IFrame> myWrapped;
};

} // namespace ceng

#endif
