#ifndef CENG_GFX_D3D_PIXELSCREEND3D_H
#define CENG_GFX_D3D_PIXELSCREEND3D_H

#include "ceng/gfx/d3d/pixeld3d.h"

class IDirect3DDevice9;
class ID3DXSprite;

namespace ceng {

/// The screen as a surface: sprites blit onto it, the first blit of a frame begins the
/// frame, and Flip ends it, draws the debug lines and presents. It has no texture record and
/// no pixels of its own.
class CPixelScreenD3D : public CPixelD3D
{
public:
    /// No device yet: Flip does nothing until SetDevice.
    CPixelScreenD3D();

    /// Stores the device and the sprite object (neither owned); with a device, the clip and
    /// full rectangles become its viewport (480 x 320).
    void SetDevice( IDirect3DDevice9* device, ID3DXSprite* sprite );
    /// The device, or null before SetDevice.
    IDirect3DDevice9* GetDevice() const { return myDevice; }
    /// Begins the frame once: clears it to opaque black and begins the scene. Called by every
    /// blit onto the screen; does nothing when the frame has begun or there is no device.
    void BeginRendering();
    /// Ends a begun frame (the sprite object, the debug lines, the scene) and always presents,
    /// also when nothing was drawn. Nothing without a device or a sprite object.
    void Flip() override;

    /// False: the screen always has somewhere to draw.
    bool IsEmpty() const override { return false; }
    bool IsScreen() const override { return true; }
    /// The screen is never drawn elsewhere: nothing drawn, true.
    bool BlitTo( IPixel* dst ) const override;
    bool BlitTo( IPixel* dst, const CRect<int>& src, const CRect<int>& dstRect ) const override;
    using CPixelD3D::BlitTo;
    /// Pixels of the screen are not written: these do nothing.
    void PutPixel( int x, int y, CColor<unsigned char> colour ) override;
    void Clean( const CRect<int>& rect ) override;
    void SetState( int key, const CAnyContainer& value ) override;
    /// The screen is not changed: these return it as it is.
    IPixel* Resize( int w, int h ) override;
    IPixel* Rotate( float degrees ) override;
    IPixel* SetAlpha( unsigned char alpha ) override;
    IPixel* Clone() const override;
    /// False: the screen is not saved.
    bool SaveTo( const std::string& file ) override;

private:
    IDirect3DDevice9* myDevice;
    ID3DXSprite* mySprite;
    bool myFrameBegun;
};

} // namespace ceng

#endif
