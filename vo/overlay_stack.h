#ifndef VO_OVERLAY_STACK_H
#define VO_OVERLAY_STACK_H

#include <mutex>
#include <vector>

#include "platform/layer_overlay.h"

/// The shell's overlays in drawing order (the first lowest), handed to the GL layer as one.
/// Adding and removing may happen on the main thread while another thread paints.
class COverlayStack : public platform::ILayerOverlay
{
public:
    /// Puts overlay (not owned) on top of the others; it must stay alive until removed.
    void Add( platform::ILayerOverlay* overlay );
    /// Takes overlay off; waits for a paint in progress to end.
    void Remove( platform::ILayerOverlay* overlay );

    void PaintOverlay() override;

private:
    std::mutex myLock;
    std::vector<platform::ILayerOverlay*> myOverlays;
};

#endif
