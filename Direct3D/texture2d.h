#ifndef DIRECT3D_TEXTURE2D_H
#define DIRECT3D_TEXTURE2D_H

#include <GLES/gl.h>

/// One OpenGL ES texture object made from pixel data; the GL texture is deleted with it.
/// Making and destroying it need the device's context, which it makes current itself.
class Texture2D
{
public:
    enum PixelFormat
    {
        kTexture2DPixelFormat_RGBA8888 = 1,
        kTexture2DPixelFormat_RGB565 = 2,
        kTexture2DPixelFormat_A8 = 3
    };

    /// Makes the texture: level 0 of widthPx x heightPx pixels from data in the given format
    /// (RGBA bytes, 5-6-5 RGB shorts or alpha bytes), linear minification. The texture bound
    /// before is bound again afterwards. When GL gives no valid texture (or the format is
    /// unknown) the log says so and GetName() is 0.
    Texture2D( const void* data, int format, unsigned widthPx, unsigned heightPx, float contentWidth,
               float contentHeight );
    /// Deletes the GL texture when it is valid.
    ~Texture2D();

    Texture2D( const Texture2D& ) = delete;
    Texture2D& operator=( const Texture2D& ) = delete;

    /// The GL texture name; 0 when making it failed.
    GLuint GetName() const { return myName; }
    unsigned GetPixelWidth() const { return myWidth; }
    unsigned GetPixelHeight() const { return myHeight; }
    /// Content width / pixel width and content height / pixel height.
    float GetMaxS() const { return myMaxS; }
    float GetMaxT() const { return myMaxT; }

    /// Textures made with a valid GL name since the process started.
    static int GetCreatedCount();
    /// Textures with a valid GL name that still exist.
    static int GetLiveCount();

private:
    GLuint myName = 0;
    unsigned myWidth;
    unsigned myHeight;
    float myMaxS;
    float myMaxT;
    bool myCounted = false;
};

#endif
