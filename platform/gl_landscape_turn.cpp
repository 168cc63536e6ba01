/*
 * Turns a portrait picture into a landscape one by a quarter turn. Take copies the bound
 * framebuffer into a power-of-two texture, and DrawTurned shows that texture turned. DrawToWindow
 * draws it into the default framebuffer, while ReadBack draws it into a landscape renderbuffer of
 * its own and reads that back. ReadTakenFromBound gives the same turn on the CPU by reading the
 * bound framebuffer in strips. CGLStateKeeper wraps DrawToWindow and ReadBack so the state the
 * draws change is put back when they return. Take must come first: before it, ReadBack and
 * ReadTakenFromBound return false and DrawToWindow clears to black.
 */
#include "platform/gl_landscape_turn.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gl_oes.h"

namespace platform {

namespace {

// The smallest power of two not below n, 1 when n is at most 1: 600 gives 1024, and 512 stays 512.
int NextPowerOfTwo( int n )
{
    int p = 1;
    while( p < n )
        p *= 2;
    return p;
}

/// Puts back, when it goes out of scope, the GL state a turned draw changes: bindings,
/// viewport, both matrices, the enables the draw needs or must not have, and the colour.
class CGLStateKeeper
{
public:
    // Reads every value before anything is changed, then pushes both matrix stacks so that the
    // destructor's pops bring back the caller's matrices whatever the draw loads into them.
    CGLStateKeeper()
    {
        glGetIntegerv( GL_FRAMEBUFFER_BINDING_OES, &myFramebuffer );
        glGetIntegerv( GL_RENDERBUFFER_BINDING_OES, &myRenderbuffer );
        glGetIntegerv( GL_TEXTURE_BINDING_2D, &myTexture );
        glGetIntegerv( GL_VIEWPORT, myViewport );
        glGetIntegerv( GL_MATRIX_MODE, &myMatrixMode );
        glGetFloatv( GL_CURRENT_COLOR, myColour );
        glGetFloatv( GL_COLOR_CLEAR_VALUE, myClearColour );
        glGetIntegerv( GL_BLEND_SRC, &myBlendSource );
        glGetIntegerv( GL_BLEND_DST, &myBlendDestination );
        for( Enable& e : myEnables )
            e.on = glIsEnabled( e.what );
        glMatrixMode( GL_PROJECTION );
        glPushMatrix();
        glMatrixMode( GL_MODELVIEW );
        glPushMatrix();
    }
    // The matrix mode is set before each pop because a pop acts on the current stack; only after
    // both pops is the caller's mode put back. The framebuffer binding is put back last, after the
    // renderbuffer and texture.
    ~CGLStateKeeper()
    {
        glMatrixMode( GL_PROJECTION );
        glPopMatrix();
        glMatrixMode( GL_MODELVIEW );
        glPopMatrix();
        glMatrixMode( static_cast<GLenum>( myMatrixMode ) );
        for( const Enable& e : myEnables )
            Set( e.what, e.on );
        glColor4f( myColour[ 0 ], myColour[ 1 ], myColour[ 2 ], myColour[ 3 ] );
        glClearColor( myClearColour[ 0 ], myClearColour[ 1 ], myClearColour[ 2 ], myClearColour[ 3 ] );
        glBlendFunc( static_cast<GLenum>( myBlendSource ), static_cast<GLenum>( myBlendDestination ) );
        glViewport( myViewport[ 0 ], myViewport[ 1 ], myViewport[ 2 ], myViewport[ 3 ] );
        glBindTexture( GL_TEXTURE_2D, static_cast<GLuint>( myTexture ) );
        OesFramebuffer().bindRenderbuffer( GL_RENDERBUFFER_OES, static_cast<GLuint>( myRenderbuffer ) );
        OesFramebuffer().bindFramebuffer( GL_FRAMEBUFFER_OES, static_cast<GLuint>( myFramebuffer ) );
    }
    CGLStateKeeper( const CGLStateKeeper& ) = delete;
    CGLStateKeeper& operator=( const CGLStateKeeper& ) = delete;

private:
    struct Enable
    {
        GLenum what;
        GLboolean on;
    };

    // The three arrays are client state and take glEnableClientState; every other capability takes
    // glEnable.
    static void Set( GLenum what, GLboolean on )
    {
        const bool client = what == GL_VERTEX_ARRAY || what == GL_TEXTURE_COORD_ARRAY || what == GL_COLOR_ARRAY;
        if( client )
            on ? glEnableClientState( what ) : glDisableClientState( what );
        else
            on ? glEnable( what ) : glDisable( what );
    }

    GLint myFramebuffer = 0;
    GLint myRenderbuffer = 0;
    GLint myTexture = 0;
    GLint myViewport[ 4 ] = { 0, 0, 0, 0 };
    GLint myMatrixMode = GL_MODELVIEW;
    GLfloat myColour[ 4 ] = { 1, 1, 1, 1 };
    GLfloat myClearColour[ 4 ] = { 0, 0, 0, 0 };
    GLint myBlendSource = GL_ONE;
    GLint myBlendDestination = GL_ZERO;
    // Covers each capability DrawTurned enables or disables, so all seven are put back after a
    // draw.
    Enable myEnables[ 7 ] = { { GL_TEXTURE_2D, GL_FALSE },   { GL_BLEND, GL_FALSE },
                              { GL_ALPHA_TEST, GL_FALSE },   { GL_SCISSOR_TEST, GL_FALSE },
                              { GL_VERTEX_ARRAY, GL_FALSE }, { GL_TEXTURE_COORD_ARRAY, GL_FALSE },
                              { GL_COLOR_ARRAY, GL_FALSE } };
};

} // namespace

// Only names that were made are deleted; after Forget all three are 0, so nothing is deleted here.
CLandscapeTurn::~CLandscapeTurn()
{
    if( myTexture != 0 )
        glDeleteTextures( 1, &myTexture );
    if( myReadFramebuffer != 0 )
        OesFramebuffer().deleteFramebuffers( 1, &myReadFramebuffer );
    if( myReadRenderbuffer != 0 )
        OesFramebuffer().deleteRenderbuffers( 1, &myReadRenderbuffer );
}

bool CLandscapeTurn::Take( int widthPx, int heightPx )
{
    if( widthPx <= 0 || heightPx <= 0 )
        return false;
    // The caller's texture binding is kept so that Take can bind it again afterwards. Errors still
    // pending are drained so the check after the copy sees only this copy's errors.
    GLint bound = 0;
    glGetIntegerv( GL_TEXTURE_BINDING_2D, &bound );
    while( glGetError() != GL_NO_ERROR )
    {
    }
    // A power-of-two texture holds the picture in its lower left corner.
    const int textureWidth = NextPowerOfTwo( widthPx );
    const int textureHeight = NextPowerOfTwo( heightPx );
    // The texture is remade only when the power-of-two size changes. A 480 x 800 picture and a 500
    // x 900 one both need 512 x 1024, so the second only copies into the existing texture.
    // glTexImage2D with no data just reserves the storage.
    if( myTexture == 0 || textureWidth != myTextureWidth || textureHeight != myTextureHeight )
    {
        if( myTexture == 0 )
            glGenTextures( 1, &myTexture );
        glBindTexture( GL_TEXTURE_2D, myTexture );
        glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST );
        glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST );
        glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE );
        glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE );
        glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr );
        myTextureWidth = textureWidth;
        myTextureHeight = textureHeight;
    }
    glBindTexture( GL_TEXTURE_2D, myTexture );
    // Copies the lower left widthPx x heightPx of the read framebuffer to texel (0, 0), leaving
    // the rest of the texture unused.
    glCopyTexSubImage2D( GL_TEXTURE_2D, 0, 0, 0, 0, 0, widthPx, heightPx );
    glBindTexture( GL_TEXTURE_2D, static_cast<GLuint>( bound ) );
    if( glGetError() != GL_NO_ERROR )
        return false;
    // The picture's size changes only when the copy succeeded, so a failed Take keeps the last
    // good size.
    myWidth = widthPx;
    myHeight = heightPx;
    return true;
}

void CLandscapeTurn::DrawTurned( bool topRowFirst ) const
{
    glMatrixMode( GL_PROJECTION );
    glLoadIdentity();
    // The quad spans (0, 0) to (1, 1) in landscape units, v growing downwards on the screen.
    if( topRowFirst )
        glOrthof( 0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f );
    else
        glOrthof( 0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 1.0f );
    glMatrixMode( GL_MODELVIEW );
    glLoadIdentity();
    glDisable( GL_BLEND );
    glDisable( GL_ALPHA_TEST );
    glDisable( GL_SCISSOR_TEST );
    glEnable( GL_TEXTURE_2D );
    glEnableClientState( GL_VERTEX_ARRAY );
    glEnableClientState( GL_TEXTURE_COORD_ARRAY );
    glDisableClientState( GL_COLOR_ARRAY );
    glColor4f( 1.0f, 1.0f, 1.0f, 1.0f );
    glBindTexture( GL_TEXTURE_2D, myTexture );

    // Landscape (u, v) shows portrait texel (width (1 - v), height (1 - u)): the portrait's
    // top right corner lands at the landscape's top left.
    const GLfloat s = static_cast<GLfloat>( myWidth ) / myTextureWidth;
    const GLfloat t = static_cast<GLfloat>( myHeight ) / myTextureHeight;
    const GLfloat corners[] = { 0, 0, 0, 1, 1, 0, 1, 1 };
    const GLfloat texels[] = { s, t, 0, t, s, 0, 0, 0 };
    glVertexPointer( 2, GL_FLOAT, 0, corners );
    glTexCoordPointer( 2, GL_FLOAT, 0, texels );
    glDrawArrays( GL_TRIANGLE_STRIP, 0, 4 );
}

void CLandscapeTurn::DrawOverlay( ILayerOverlay* overlay, bool topRowFirst )
{
    if( overlay == nullptr )
        return;
    glMatrixMode( GL_PROJECTION );
    glLoadIdentity();
    // The overlay paints in its own fixed screen units whatever the viewport is, and the
    // projection maps them onto it.
    const GLfloat width = static_cast<GLfloat>( ILayerOverlay::screen_width );
    const GLfloat height = static_cast<GLfloat>( ILayerOverlay::screen_height );
    if( topRowFirst )
        glOrthof( 0.0f, width, 0.0f, height, -1.0f, 1.0f );
    else
        glOrthof( 0.0f, width, height, 0.0f, -1.0f, 1.0f );
    glMatrixMode( GL_MODELVIEW );
    glLoadIdentity();
    overlay->PaintOverlay();
}

void CLandscapeTurn::DrawToWindow( int windowWidthPx, int windowHeightPx, ILayerOverlay* overlay )
{
    // Draws into the default framebuffer, the window. The keeper puts the caller's framebuffer
    // back when this returns.
    CGLStateKeeper keeper;
    OesFramebuffer().bindFramebuffer( GL_FRAMEBUFFER_OES, 0 );
    glViewport( 0, 0, windowWidthPx, windowHeightPx );
    if( myTexture != 0 )
    {
        DrawTurned( false );
    }
    else
    {
        glClearColor( 0.0f, 0.0f, 0.0f, 1.0f );
        glClear( GL_COLOR_BUFFER_BIT );
    }
    DrawOverlay( overlay, false );
}

// The names are made once and kept. The storage is given again on each call, at the turned size:
// width myHeight, height myWidth. The read size is recorded only when the framebuffer is complete,
// so a failure makes the next ReadBack try again.
bool CLandscapeTurn::MakeReadFramebuffer()
{
    const COesFramebufferFunctions& oes = OesFramebuffer();
    if( myReadFramebuffer == 0 )
    {
        oes.genFramebuffers( 1, &myReadFramebuffer );
        oes.genRenderbuffers( 1, &myReadRenderbuffer );
    }
    oes.bindFramebuffer( GL_FRAMEBUFFER_OES, myReadFramebuffer );
    oes.bindRenderbuffer( GL_RENDERBUFFER_OES, myReadRenderbuffer );
    oes.renderbufferStorage( GL_RENDERBUFFER_OES, GL_RGBA8_OES, myHeight, myWidth );
    oes.framebufferRenderbuffer( GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                 myReadRenderbuffer );
    if( oes.checkFramebufferStatus( GL_FRAMEBUFFER_OES ) != GL_FRAMEBUFFER_COMPLETE_OES )
        return false;
    myReadWidth = myHeight;
    myReadHeight = myWidth;
    return true;
}

bool CLandscapeTurn::ReadBack( CFrameImage& frame, ILayerOverlay* overlay )
{
    if( myTexture == 0 )
        return false;
    CGLStateKeeper keeper;
    while( glGetError() != GL_NO_ERROR )
    {
    }
    // The landscape framebuffer is remade only when the turned size no longer matches, as after a
    // Take of another size.
    if( myReadWidth != myHeight || myReadHeight != myWidth )
    {
        if( !MakeReadFramebuffer() )
            return false;
    }
    else
    {
        OesFramebuffer().bindFramebuffer( GL_FRAMEBUFFER_OES, myReadFramebuffer );
    }
    glViewport( 0, 0, myReadWidth, myReadHeight );
    // Drawn top row first, so glReadPixels, which returns GL row 0 first, fills frame from its top
    // row down.
    DrawTurned( true );
    DrawOverlay( overlay, true );
    // frame is remade only when its size differs, so repeated reads reuse its buffer. An alignment
    // of 1 makes the rows packed tightly, as CFrameImage keeps them.
    if( frame.GetWidth() != myReadWidth || frame.GetHeight() != myReadHeight )
        frame = CFrameImage( myReadWidth, myReadHeight );
    glPixelStorei( GL_PACK_ALIGNMENT, 1 );
    glReadPixels( 0, 0, myReadWidth, myReadHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.GetBytes().data() );
    return glGetError() == GL_NO_ERROR;
}

bool CLandscapeTurn::ReadTakenFromBound( CFrameImage& frame ) const
{
    if( myTexture == 0 )
        return false;
    while( glGetError() != GL_NO_ERROR )
    {
    }
    // The frame is turned: its width is the portrait's height.
    const int frameWidth = myHeight;
    const int frameHeight = myWidth;
    if( frame.GetWidth() != frameWidth || frame.GetHeight() != frameHeight )
        frame = CFrameImage( frameWidth, frameHeight );
    // The caller's pack alignment is kept here and put back after the strips are read.
    GLint alignment = 4;
    glGetIntegerv( GL_PACK_ALIGNMENT, &alignment );
    glPixelStorei( GL_PACK_ALIGNMENT, 1 );
    // A few portrait rows at a time keep the copy small. Portrait GL row r, column c is the
    // landscape's pixel (myHeight - 1 - r, myWidth - 1 - c), as DrawTurned samples it.
    constexpr int strip_rows = 16;
    // Room for 16 portrait rows: at 480 pixels wide that is 30720 bytes, whatever the picture's
    // height.
    std::vector<uint8_t> strip( static_cast<size_t>( 4 * myWidth * strip_rows ) );
    uint8_t* out = frame.GetBytes().data();
    for( int first = 0; first < myHeight; first += strip_rows )
    {
        // The last strip may be shorter: a height of 810 reads 50 strips of 16 rows and a last one
        // of 10.
        const int rows = std::min( strip_rows, myHeight - first );
        glReadPixels( 0, first, myWidth, rows, GL_RGBA, GL_UNSIGNED_BYTE, strip.data() );
        for( int r = 0; r < rows; ++r )
        {
            // Portrait GL rows count from the bottom. With a 480 x 800 portrait, GL row 799,
            // column 479 (its top right) lands at (0, 0), the frame's top left, as DrawTurned
            // shows it; GL row 0, column 0 lands at (799, 479).
            const int x = myHeight - 1 - ( first + r );
            const uint8_t* row = strip.data() + static_cast<size_t>( 4 * r * myWidth );
            for( int c = 0; c < myWidth; ++c )
            {
                const int y = myWidth - 1 - c;
                std::memcpy( out + 4 * ( static_cast<size_t>( y ) * frameWidth + x ), row + 4 * c, 4 );
            }
        }
    }
    glPixelStorei( GL_PACK_ALIGNMENT, alignment );
    return glGetError() == GL_NO_ERROR;
}

} // namespace platform
