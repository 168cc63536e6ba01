#ifndef VO_VOCI_H
#define VO_VOCI_H

#include <cstdint>
#include <vector>

#include "platform/layer_overlay.h"
#include "platform/overlay_gl.h"

class CRunLoop;
class MyWindow;

/// Told when the intro splash has ended (or could not start).
class IVoCIDelegate
{
public:
    virtual ~IVoCIDelegate() = default;
    virtual void didFinishVoCI() = 0;
};

/// The intro splash: a 256 x 256 logo on black that fades in over 15 frames, holds for 30 and
/// fades out over 15. Each updateFrame is one frame (the splash timer calls it 30 times a
/// second, so the splash lasts 2 s). The splash paints itself over the whole window.
class VoCI : public platform::ILayerOverlay
{
public:
    /// Frames of the steps: fade in, hold, fade out.
    static constexpr int step_frames[ 3 ] = { 15, 30, 15 };
    /// The step number once the splash has ended.
    static constexpr int ended_step = 3;
    /// The logo's side in pixels.
    static constexpr int logo_size = 256;

    /// A splash over window (not owned).
    explicit VoCI( MyWindow& window );
    /// Removes the splash from the window; releases its texture (the window's context is made
    /// current for it).
    ~VoCI() override;
    VoCI( const VoCI& ) = delete;
    VoCI& operator=( const VoCI& ) = delete;

    /// One frame: counts it, sets the alpha of its step (t = frames / frames of the step: t,
    /// then 1, then 1 - t) and draws; a step that has run its frames gives way to the next.
    void updateFrame();
    /// True once the fade-out has run.
    bool IsEnded() const { return mSeq >= ended_step; }

    int GetSeq() const { return mSeq; }
    int GetFrames() const { return mFrames; }
    float GetAlpha() const { return mAlpha; }

    /// Black, the logo centred, and black over it with opacity 1 - alpha.
    void PaintOverlay() override;

private:
    MyWindow& myWindow;
    int mSeq = 0;
    int mFrames = 0;
    float mAlpha = 0;
    platform::COverlayTexture myLogo;
};

/// The logo: 256 x 256 pixels of 8-bit red, green, blue, rows top to bottom (196,608 bytes).
std::vector<uint8_t> MakeVoCILogo();

/// Remembers the window the splash covers (not owned; null forgets it).
void VoCISetWindow( MyWindow* window );
/// Starts the splash over the remembered window: a timer of loop at 1/30 s runs its frames
/// and, when the splash has ended, releases it and calls delegate->didFinishVoCI(). Without a
/// window it ends at once, delegate told.
void VoCIStart( IVoCIDelegate* delegate, CRunLoop& loop );
/// Stops and releases a splash still running; its delegate is not told.
void VoCIRelease();

#endif
