// The reference of the peak-memory figure (bench/startup_bench.py): the least a process must
// hold to play a level headless as `levelrun LEVEL --frames 60 --capture` does. It reads the
// level's scene file (bench/level_scene.py), makes the same Box2D bodies, paints every drawn
// picture into a buffer of the game's size, uploads it as its own texture (a power of two a
// side, at most 1024, as the game's device allocates) and frees the buffer, decodes and
// uploads the picture files the level shows, then steps and draws FRAMES frames on a 480 x 320
// pbuffer, each waited for, and reads the last one back.
// Usage: quillo_level_memory_reference SCENE FRAMES
#include <GLES/gl.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <box2d/b2_body.h>

#include "egl_pbuffer.h"
#include "reference_scene.h"

namespace {

// The pbuffer and every drawn frame are 480 x 320 pixels; the projection in SetUpDrawing maps one
// unit to one pixel.
const EGLint width_px = 480;
const EGLint height_px = 320;
// Caps both the storage side from TextureSide and the part of a picture that is copied in.
const int largest_texture_px = 1024;
// A stamp sets every pixel within 3 pixels of the centre, so a stroke is about 7 pixels wide.
const int stroke_radius_px = 3;

// The smallest power of two not below pixels, capped at 1024: 300 gives 512, 1500 gives 1024, and
// 0 or 1 gives 1.
int TextureSide( int pixels )
{
    int side = 1;
    while( side < pixels && side < largest_texture_px )
        side *= 2;
    return side;
}

// width and height are the uploaded part, at most 1024 each; the storage behind it is TextureSide
// of those sizes, which DrawQuad needs to scale its coordinates.
struct CTexture
{
    GLuint name = 0;
    int width = 0;
    int height = 0;
};

// pixels must hold width * height RGBA texels. The storage is allocated empty at power-of-two size
// first, then only the top-left part is written.
CTexture Upload( const unsigned char* pixels, int width, int height )
{
    CTexture texture;
    texture.width = std::min( width, largest_texture_px );
    texture.height = std::min( height, largest_texture_px );
    glGenTextures( 1, &texture.name );
    glBindTexture( GL_TEXTURE_2D, texture.name );
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR );
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR );
    glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, TextureSide( width ), TextureSide( height ), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  nullptr );
    // RGBA rows are always a multiple of 4 bytes, so this alignment adds no padding between rows.
    glPixelStorei( GL_UNPACK_ALIGNMENT, 4 );
    // Rows past the largest side are left out, as the game's device does.
    std::vector<unsigned char> rows;
    // Only a wider picture needs repacking; a picture that is only taller already has its first
    // texture.height rows side by side, so the upload reads just those.
    if( width > texture.width )
    {
        rows.resize( 4 * static_cast<size_t>( texture.width ) * texture.height );
        // For a 1500-wide picture each row copies 4096 bytes starting at y * 6000.
        for( int y = 0; y < texture.height; ++y )
            std::copy_n( pixels + 4 * static_cast<size_t>( y ) * width, 4 * texture.width, &rows[ 4 * static_cast<size_t>( y ) * texture.width ] );
        pixels = rows.data();
    }
    glTexSubImage2D( GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels );
    return texture;
}

// A round stamp of the stroke's colour at every pixel along the segment.
void StampSegment( std::vector<unsigned char>& pixels, int width, int height, float x0, float y0, float x1, float y1 )
{
    // The longer axis sets the count, so stamps fall at least once per pixel: (0,0) to (10,4)
    // gives 10 steps and 11 stamps.
    const float length = std::max( std::abs( x1 - x0 ), std::abs( y1 - y0 ) );
    // A zero-length segment still gets one step and stamps its point twice.
    const int steps = std::max( 1, static_cast<int>( length ) );
    for( int step = 0; step <= steps; ++step )
    {
        const float t = static_cast<float>( step ) / static_cast<float>( steps );
        const int cx = static_cast<int>( x0 + t * ( x1 - x0 ) ), cy = static_cast<int>( y0 + t * ( y1 - y0 ) );
        // The stamp box is clamped to the picture, so stamps near an edge write nothing outside
        // the buffer.
        for( int y = std::max( 0, cy - stroke_radius_px ); y <= std::min( height - 1, cy + stroke_radius_px ); ++y )
            for( int x = std::max( 0, cx - stroke_radius_px ); x <= std::min( width - 1, cx + stroke_radius_px ); ++x )
                if( ( x - cx ) * ( x - cx ) + ( y - cy ) * ( y - cy ) <= stroke_radius_px * stroke_radius_px )
                {
                    unsigned char* texel = &pixels[ 4 * ( static_cast<size_t>( y ) * width + x ) ];
                    // Every stroke gets this one opaque colour.
                    texel[ 0 ] = 55, texel[ 1 ] = 68, texel[ 2 ] = 223, texel[ 3 ] = 255;
                }
    }
}

// A picture with fewer than two points is uploaded fully transparent. The buffer is freed on
// return, once its pixels are in the texture.
CTexture PaintPicture( const benchsupport::CScenePicture& picture )
{
    std::vector<unsigned char> pixels( 4 * static_cast<size_t>( picture.width ) * picture.height, 0 );
    const std::vector<float>& p = picture.points;
    // points holds x,y pairs; each pair is joined to the one before it, so 6 floats give 2
    // segments.
    for( size_t i = 2; i + 1 < p.size(); i += 2 )
        StampSegment( pixels, picture.width, picture.height, p[ i - 2 ], p[ i - 1 ], p[ i ], p[ i + 1 ] );
    return Upload( pixels.data(), picture.width, picture.height );
}

// Decodes to 4 channels whatever the file holds; on failure texture is left as it was.
bool LoadImage( const std::string& path, CTexture& texture )
{
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load( path.c_str(), &width, &height, &channels, 4 );
    if( !pixels )
        return false;
    texture = Upload( pixels, width, height );
    stbi_image_free( pixels );
    return true;
}

// u and v confine sampling to the uploaded part of the power-of-two storage: a width of 300 gives
// u = 300/512. corners runs top-left, top-right, bottom-left, bottom-right, the triangle-strip
// order.
void DrawQuad( const CTexture& texture, const GLfloat corners[ 8 ] )
{
    const GLfloat u = static_cast<GLfloat>( texture.width ) / static_cast<GLfloat>( TextureSide( texture.width ) );
    const GLfloat v = static_cast<GLfloat>( texture.height ) / static_cast<GLfloat>( TextureSide( texture.height ) );
    const GLfloat uvs[] = { 0, 0, u, 0, 0, v, u, v };
    glBindTexture( GL_TEXTURE_2D, texture.name );
    glVertexPointer( 2, GL_FLOAT, 0, corners );
    glTexCoordPointer( 2, GL_FLOAT, 0, uvs );
    glDrawArrays( GL_TRIANGLE_STRIP, 0, 4 );
}

// Top 0 and bottom 320 make y grow downward like picture rows; blending by source alpha lets
// transparent texels show what was drawn before.
void SetUpDrawing()
{
    glViewport( 0, 0, width_px, height_px );
    glMatrixMode( GL_PROJECTION );
    glLoadIdentity();
    glOrthof( 0.0f, float( width_px ), float( height_px ), 0.0f, -1.0f, 1.0f );
    glEnable( GL_TEXTURE_2D );
    glEnable( GL_BLEND );
    glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
    glEnableClientState( GL_VERTEX_ARRAY );
    glEnableClientState( GL_TEXTURE_COORD_ARRAY );
}

} // namespace

int main( int argc, char** argv )
{
    // A wrong argument count or a non-number gives 0 frames, and so the usage message; argument
    // and scene errors exit with 2, context and image errors with 1.
    const long frames = argc == 3 ? std::atol( argv[ 2 ] ) : 0;
    if( frames < 1 )
    {
        std::fprintf( stderr, "usage: quillo_level_memory_reference SCENE FRAMES\n" );
        return 2;
    }
    benchsupport::CReferenceScene scene;
    if( !scene.Load( argv[ 1 ] ) )
        return 2;
    // The context must exist before SetUpDrawing and any texture call.
    if( !benchsupport::MakePbufferContext( width_px, height_px ) )
    {
        std::fprintf( stderr, "quillo_level_memory_reference: no OpenGL ES 1.1 context\n" );
        return 1;
    }
    SetUpDrawing();
    // Kept in scene.Pictures() order, because body.picture indexes this list.
    std::vector<CTexture> pictures;
    for( const benchsupport::CScenePicture& picture : scene.Pictures() )
        pictures.push_back( PaintPicture( picture ) );
    std::vector<CTexture> images( scene.Images().size() );
    for( size_t i = 0; i < images.size(); ++i )
        if( !LoadImage( scene.Images()[ i ], images[ i ] ) )
        {
            std::fprintf( stderr, "quillo_level_memory_reference: cannot read %s\n", scene.Images()[ i ].c_str() );
            return 1;
        }

    for( long frame = 0; frame < frames; ++frame )
    {
        scene.Step();
        glClear( GL_COLOR_BUFFER_BIT );
        // Images go first, at the top-left at their uploaded size, so body pictures are drawn over
        // them.
        for( const CTexture& image : images )
        {
            const GLfloat w = static_cast<GLfloat>( image.width ), h = static_cast<GLfloat>( image.height );
            const GLfloat corners[] = { 0, 0, w, 0, 0, h, w, h };
            DrawQuad( image, corners );
        }
        for( const benchsupport::CSceneBody& body : scene.Bodies() )
        {
            // A negative index marks a body with no picture.
            if( body.picture < 0 )
                continue;
            const CTexture& texture = pictures[ static_cast<size_t>( body.picture ) ];
            GLfloat corners[ 8 ];
            benchsupport::PictureCorners( *body.body, texture.width, texture.height, corners );
            DrawQuad( texture, corners );
        }
        // Each frame is waited for, so its work has finished before the next step.
        glFinish();
    }
    std::vector<unsigned char> frame( 4 * static_cast<size_t>( width_px ) * height_px );
    glReadPixels( 0, 0, width_px, height_px, GL_RGBA, GL_UNSIGNED_BYTE, frame.data() );
    return 0;
}
