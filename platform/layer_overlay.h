#ifndef PLATFORM_LAYER_OVERLAY_H
#define PLATFORM_LAYER_OVERLAY_H

namespace platform {

/// What the shell draws over every picture the GL layer shows (the loading text, notices,
/// prompts, the intro splash), the way the handheld's views lie over its GL view.
class ILayerOverlay
{
public:
    /// The landscape screen in overlay units: x to the right, y downwards.
    static const int screen_width = 480;
    static const int screen_height = 320;

    virtual ~ILayerOverlay() = default;

    /// Draws over the landscape screen (screen_width x screen_height, origin at the top left).
    /// Called with the layer's context current, on whichever thread shows the picture; the GL
    /// state it changes is put back afterwards.
    virtual void PaintOverlay() = 0;
};

} // namespace platform

#endif
