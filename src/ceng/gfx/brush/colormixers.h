#ifndef CENG_GFX_BRUSH_COLORMIXERS_H
#define CENG_GFX_BRUSH_COLORMIXERS_H

namespace ceng {

class IColorMixer;

/// The process-wide mixer of a brush type (CBrush::brush_type): the normal-alpha mixer for
/// 1, the eraser for 2 and the pencil ("quillo") mixer for any other value. Never null; the
/// mixers live until the program ends.
IColorMixer* GetColorMixer( int brushType );

} // namespace ceng

#endif
