/*
 * Wraps one OpenGL ES texture. The constructor makes the device context current, creates and fills
 * level 0, then restores the previous binding. The destructor deletes the name under that same
 * context. Two file-wide counters track the textures that got a usable name: all of them, and
 * those still alive.
 */
#include "Direct3D/texture2d.h"

#include "Direct3D/d3d_gl_state.h"
#include "ceng/utils/logger/logger.h"

namespace {

// Changed only by constructors that got a usable name and by their destructors; myCounted pairs
// each decrement with one increment.
int theCreatedCount = 0;
int theLiveCount = 0;

} // namespace

// Max S/T is the share of the pixel size the content covers: content 100 of 128 pixels gives
// 0.78125. A zero size gives 0 instead of dividing by zero.
Texture2D::Texture2D( const void* data, int format, unsigned widthPx, unsigned heightPx, float contentWidth,
                      float contentHeight )
    : myWidth( widthPx ),
      myHeight( heightPx ),
      myMaxS( widthPx > 0 ? contentWidth / widthPx : 0.0f ),
      myMaxT( heightPx > 0 ? contentHeight / heightPx : 0.0f )
{
    if( !d3dimpl::CGLState::Get().MakeCurrent() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "Texture2D initWithData:Couldn't create a new texture.\n" );
        return;
    }
    GLuint name = 0;
    glGenTextures( 1, &name );
    GLint previous = 0;
    glGetIntegerv( GL_TEXTURE_BINDING_2D, &previous );
    // The bind comes before glIsTexture because a generated name only becomes a texture object
    // when it is first bound.
    glBindTexture( GL_TEXTURE_2D, name );
    if( name != 0 && glIsTexture( name ) )
    {
        const GLsizei w = static_cast<GLsizei>( widthPx );
        const GLsizei h = static_cast<GLsizei>( heightPx );
        glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR );
        switch( format )
        {
        case kTexture2DPixelFormat_RGBA8888:
            glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data );
            break;
        case kTexture2DPixelFormat_RGB565:
            glTexImage2D( GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, data );
            break;
        case kTexture2DPixelFormat_A8:
            glTexImage2D( GL_TEXTURE_2D, 0, GL_ALPHA, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE, data );
            break;
        default:
            ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Texture2D: unknown pixel format %d\n", format );
            glDeleteTextures( 1, &name );
            name = 0;
            break;
        }
        if( name != 0 )
        {
            myName = name;
            myCounted = true;
            ++theCreatedCount;
            ++theLiveCount;
        }
    }
    else
    {
        ceng::CLog::GetSingletonPtr()->Write( "Texture2D initWithData:Couldn't create a new texture.\n" );
    }
    // This runs on success and on failure alike, so the caller's binding survives.
    glBindTexture( GL_TEXTURE_2D, static_cast<GLuint>( previous ) );
}

Texture2D::~Texture2D()
{
    if( myName != 0 && d3dimpl::CGLState::Get().MakeCurrent() && glIsTexture( myName ) )
        glDeleteTextures( 1, &myName );
    if( myCounted )
        --theLiveCount;
}

int Texture2D::GetCreatedCount()
{
    return theCreatedCount;
}

int Texture2D::GetLiveCount()
{
    return theLiveCount;
}
