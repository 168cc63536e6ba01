/*
 * Keeps a list of non-owned overlays under one mutex, so Add and Remove wait for a paint in
 * progress, which calls each overlay from the first added to the last.
 */
#include "vo/overlay_stack.h"

#include <algorithm>

void COverlayStack::Add( platform::ILayerOverlay* overlay )
{
    std::lock_guard<std::mutex> hold( myLock );
    myOverlays.push_back( overlay );
}

void COverlayStack::Remove( platform::ILayerOverlay* overlay )
{
    std::lock_guard<std::mutex> hold( myLock );
    // Erases every entry equal to overlay, so an overlay added twice is removed entirely.
    myOverlays.erase( std::remove( myOverlays.begin(), myOverlays.end(), overlay ), myOverlays.end() );
}

void COverlayStack::PaintOverlay()
{
    std::lock_guard<std::mutex> hold( myLock );
    for( platform::ILayerOverlay* overlay : myOverlays )
        overlay->PaintOverlay();
}
