/*
 * Draws overlay pictures and filled rectangles with OpenGL ES 1's fixed pipeline.
 * COverlayTexture::Upload copies the caller's pixels into a power-of-two RGBA texture, keeping
 * both the picture's size and the padded texture's size. Draw maps a source rectangle in picture
 * pixels onto texture coordinates of the padded size. Textured and plain quads both pass through
 * SetColour and DrawQuad, which set premultiplied blending on every draw. TurnOverlay resets the
 * model-view matrix, optionally giving it a half turn.
 */
#include "platform/overlay_gl.h"

#include <GLES/gl.h>

#include <cstddef>
#include <vector>

#include "platform/layer_overlay.h"

namespace platform {

namespace {

// For example, 300 gives 512, 512 stays 512, and 0 or 1 gives 1. Upload's cap of 4096 keeps the
// doubling far from overflow.
int NextPowerOfTwo( int n )
{
    int p = 1;
    while( p < n )
        p *= 2;
    return p;
}

// Overlay pictures are premultiplied: the colour is scaled by its alpha here too.
void SetColour( COverlayColour colour )
{
    glColor4f( colour.r * colour.a, colour.g * colour.a, colour.b * colour.a, colour.a );
}

// Corners come in strip order (x,y), (x,y+h), (x+w,y), (x+w,y+h), making two triangles. Every
// state the draw needs is set here, so it does not depend on what earlier GL calls left.
void DrawQuad( const GLfloat* corners, const GLfloat* texels )
{
    glEnable( GL_BLEND );
    // A source factor of one fits colours already multiplied by their alpha.
    glBlendFunc( GL_ONE, GL_ONE_MINUS_SRC_ALPHA );
    glDisable( GL_ALPHA_TEST );
    glEnableClientState( GL_VERTEX_ARRAY );
    glDisableClientState( GL_COLOR_ARRAY );
    glVertexPointer( 2, GL_FLOAT, 0, corners );
    if( texels != nullptr )
    {
        glEnable( GL_TEXTURE_2D );
        glEnableClientState( GL_TEXTURE_COORD_ARRAY );
        glTexCoordPointer( 2, GL_FLOAT, 0, texels );
    }
    else
    {
        glDisable( GL_TEXTURE_2D );
        glDisableClientState( GL_TEXTURE_COORD_ARRAY );
    }
    glDrawArrays( GL_TRIANGLE_STRIP, 0, 4 );
}

} // namespace

bool COverlayTexture::Upload( int widthPx, int heightPx, int bytesPerPixel, const uint8_t* pixels )
{
    // The 4096 cap keeps the padded texture at 4096 texels a side at most.
    if( widthPx <= 0 || heightPx <= 0 || widthPx > 4096 || heightPx > 4096 || pixels == nullptr ||
        ( bytesPerPixel != 3 && bytesPerPixel != 4 ) )
        return false;
    Release();
    const int textureWidth = NextPowerOfTwo( widthPx );
    const int textureHeight = NextPowerOfTwo( heightPx );
    // Padded to a power of two, and always RGBA so blending needs one formula.
    std::vector<uint8_t> rgba( static_cast<size_t>( textureWidth ) * textureHeight * 4, 0 );
    for( int y = 0; y < heightPx; ++y )
        for( int x = 0; x < widthPx; ++x )
        {
            const uint8_t* from = pixels + ( static_cast<size_t>( y ) * widthPx + x ) * bytesPerPixel;
            uint8_t* to = rgba.data() + ( static_cast<size_t>( y ) * textureWidth + x ) * 4;
            to[ 0 ] = from[ 0 ];
            to[ 1 ] = from[ 1 ];
            to[ 2 ] = from[ 2 ];
            // Three-byte pixels become opaque.
            to[ 3 ] = bytesPerPixel == 4 ? from[ 3 ] : 255;
        }
    GLint bound = 0;
    // The caller's binding is saved here and restored after the upload, so uploading leaves it as
    // it was.
    glGetIntegerv( GL_TEXTURE_BINDING_2D, &bound );
    // Earlier errors are drained so the check after the upload sees only this upload's errors.
    while( glGetError() != GL_NO_ERROR )
    {
    }
    GLuint name = 0;
    glGenTextures( 1, &name );
    glBindTexture( GL_TEXTURE_2D, name );
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR );
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR );
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE );
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE );
    glPixelStorei( GL_UNPACK_ALIGNMENT, 1 );
    glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data() );
    glBindTexture( GL_TEXTURE_2D, static_cast<GLuint>( bound ) );
    // Set before the error check, so Release deletes the new texture if the upload failed.
    myName = name;
    if( glGetError() != GL_NO_ERROR )
    {
        // The previous texture was already released, so a failed upload leaves this one empty with
        // all sizes zero.
        Release();
        return false;
    }
    myWidth = widthPx;
    myHeight = heightPx;
    myTextureWidth = textureWidth;
    myTextureHeight = textureHeight;
    return true;
}

void COverlayTexture::Draw( float x, float y, float w, float h, float sx, float sy, float sw, float sh,
                            COverlayColour colour ) const
{
    if( myName == 0 )
        return;
    // For example, sx 0 and sw 300 on a 512-wide texture give u1 = 300/512, about 0.586, so the
    // padding is never sampled.
    const GLfloat u0 = sx / myTextureWidth;
    const GLfloat v0 = sy / myTextureHeight;
    const GLfloat u1 = ( sx + sw ) / myTextureWidth;
    const GLfloat v1 = ( sy + sh ) / myTextureHeight;
    const GLfloat corners[] = { x, y, x, y + h, x + w, y, x + w, y + h };
    const GLfloat texels[] = { u0, v0, u0, v1, u1, v0, u1, v1 };
    glBindTexture( GL_TEXTURE_2D, myName );
    SetColour( colour );
    DrawQuad( corners, texels );
}

void COverlayTexture::Draw( float x, float y, float w, float h, COverlayColour colour ) const
{
    // The whole picture, measured in picture pixels, not the padded size.
    Draw( x, y, w, h, 0, 0, static_cast<float>( myWidth ), static_cast<float>( myHeight ), colour );
}

void COverlayTexture::Release()
{
    if( myName != 0 )
    {
        const GLuint name = myName;
        glDeleteTextures( 1, &name );
    }
    myName = 0;
    // A texture with name 0 draws nothing, so an empty texture is always safe to Draw or Release
    // again.
    myWidth = myHeight = myTextureWidth = myTextureHeight = 0;
}

void FillOverlayRect( float x, float y, float w, float h, COverlayColour colour )
{
    const GLfloat corners[] = { x, y, x, y + h, x + w, y, x + w, y + h };
    SetColour( colour );
    DrawQuad( corners, nullptr );
}

void TurnOverlay( bool reversed )
{
    glMatrixMode( GL_MODELVIEW );
    glLoadIdentity();
    if( reversed )
    {
        // Translating and then turning half a turn about z maps (x,y) to (screen_width-x,
        // screen_height-y), turning the overlay upside down within the screen.
        glTranslatef( ILayerOverlay::screen_width, ILayerOverlay::screen_height, 0 );
        glRotatef( 180.0f, 0, 0, 1 );
    }
}

} // namespace platform
