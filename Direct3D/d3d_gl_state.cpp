/*
 * Holds the single GL state behind the device and batches its drawing. Initialise sets the fixed
 * GL states and the framebuffer object once. BeginFrame starts a frame, QueueQuad turns each strip
 * into two triangles in myQuads, and FlushQuads either draws that batch or appends it to the kept
 * frame as one run. PresentFrame compares a kept frame with the last one shown: it asks the layer
 * to show the old picture again, or else draws the kept runs and presents. FlushQuads must run
 * before any change of binding, texture pixels or frame.
 */
#include "Direct3D/d3d_gl_state.h"

#include <cstring>

#include "Direct3D/screen_direction.h"
#include "ceng/utils/logger/logger.h"
#include "mq/mq_paths.h"
#include "platform/gl_layer.h"
#include "platform/gl_oes.h"

namespace d3dimpl {

namespace {

// Offsets in the 24-byte vertex: colour follows three 4-byte floats (12), and u, v follow the four
// colour bytes (16).
const size_t colour_offset = 12;
const size_t uv_offset = 16;
// A strip's two triangles in the order GL rasterises them: 0, 1, 2, then 2, 1, 3.
const int strip_as_triangles[ 6 ] = { 0, 1, 2, 2, 1, 3 };

void LogError( const char* text )
{
    ceng::CLog::GetSingletonPtr()->Write( "[ERROR] %s\n", text );
}

} // namespace

CGLState& CGLState::Get()
{
    // Deliberately never destroyed: the GL state lives as long as the process.
    static CGLState* state = new CGLState;
    return *state;
}

bool CGLState::Initialise()
{
    // Returning early leaves myInitialised false, so IsReady stays false and no draw reaches GL.
    if( myDrawless )
        return true;
    // Failures before this point leave myInitialised false, so those steps are retried on the next
    // call.
    if( myInitialised )
        return mySucceeded;
    if( myLayer == nullptr )
    {
        LogError( "Direct3D device: no GL layer was set (setD3DLayer)" );
        return false;
    }
    const float scale = getMainScreenScale();
    myLayer->SetOpaque( true );
    myLayer->SetDrawableProperties( false, platform::EColorFormat::rgba8 );
    if( myLayer->SupportsContentsScale() )
        myLayer->SetContentsScale( scale );
    if( !myLayer->CreateContext() || !myLayer->MakeCurrent() )
    {
        LogError( "Direct3D device: could not create and make current an OpenGL ES 1.1 context" );
        return false;
    }
    if( !platform::OesFramebuffer().IsComplete() )
    {
        LogError( "Direct3D device: the OpenGL ES framebuffer-object extension is missing" );
        return false;
    }

    glEnable( GL_TEXTURE_2D );
    glEnableClientState( GL_VERTEX_ARRAY );
    glEnableClientState( GL_TEXTURE_COORD_ARRAY );
    glEnableClientState( GL_COLOR_ARRAY );
    glTexEnvi( GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE );
    // Only the texture bound at this moment gets clamping; later textures keep GL's default.
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE );
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE );
    glEnable( GL_BLEND );
    glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
    glEnable( GL_ALPHA_TEST );
    glAlphaFunc( GL_NOTEQUAL, 0.0f );
    // Portrait drawable in pixels: at scale 2 this is 640 x 960.
    glViewport( 0, 0, static_cast<GLsizei>( 320 * scale ), static_cast<GLsizei>( 480 * scale ) );
    LoadProjection( getScreenDirection() );
    glMatrixMode( GL_MODELVIEW );
    glLoadIdentity();

    // Marked before CreateFramebuffer, so a failed framebuffer is not rebuilt and IsReady stays
    // false from then on.
    myInitialised = true;
    mySucceeded = CreateFramebuffer();
    return mySucceeded;
}

bool CGLState::CreateFramebuffer()
{
    const platform::COesFramebufferFunctions& oes = platform::OesFramebuffer();
    oes.genFramebuffers( 1, &myFramebuffer );
    oes.genRenderbuffers( 1, &myRenderbuffer );
    oes.bindFramebuffer( GL_FRAMEBUFFER_OES, myFramebuffer );
    oes.bindRenderbuffer( GL_RENDERBUFFER_OES, myRenderbuffer );
    // The renderbuffer must be bound before the layer allocates its storage, and attached only
    // after.
    myLayer->RenderbufferStorage();
    oes.framebufferRenderbuffer( GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, myRenderbuffer );
    const GLenum status = oes.checkFramebufferStatus( GL_FRAMEBUFFER_OES );
    if( status != GL_FRAMEBUFFER_COMPLETE_OES )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] failed to make complete framebuffer object %x\n",
                                              static_cast<unsigned>( status ) );
        return false;
    }
    return true;
}

bool CGLState::MakeCurrent()
{
    if( myDrawless || myLayer == nullptr || !myLayer->HasContext() )
        return false;
    // IsCurrent is checked first so an already current context is not rebound.
    return myLayer->IsCurrent() || myLayer->MakeCurrent();
}

void CGLState::BindFramebuffer()
{
    platform::OesFramebuffer().bindFramebuffer( GL_FRAMEBUFFER_OES, myFramebuffer );
}

void CGLState::BeginFrame( int direction )
{
    // Quads of an unpresented frame are drawn before the projection and the frame change.
    FlushQuads();
    // Stored so that a later ClearFrame, possibly from DrawKeptFrame, uses this frame's
    // projection.
    myFrameDirection = direction;
    // After the last present's swap these vectors hold the frame before last, so they must be
    // emptied.
    myFrameRuns.clear();
    myFrameBytes.clear();
    // Only a window can show its last picture again; a headless frame is always drawn.
    myKeeping = myLayer != nullptr && myLayer->IsWindow();
    if( !myKeeping )
        ClearFrame();
}

void CGLState::ClearFrame()
{
    BindFramebuffer();
    LoadProjection( myFrameDirection );
    glClearColor( 0.0f, 0.0f, 0.0f, 0.0f );
    glClear( GL_COLOR_BUFFER_BIT );
}

void CGLState::DrawKeptFrame()
{
    myKeeping = false;
    ClearFrame();
    // Runs and bytes were appended in the same order, so a cursor pairs them: runs of 288 and 144
    // bytes take bytes 0..287, then 288..431.
    const uint8_t* bytes = myFrameBytes.data();
    for( const CRun& run : myFrameRuns )
    {
        glBindTexture( GL_TEXTURE_2D, run.name );
        DrawTriangles( bytes, run.bytes );
        bytes += run.bytes;
    }
    // The loop leaves the last run's texture bound; this restores the binding recorded for
    // drawing.
    glBindTexture( GL_TEXTURE_2D, myBoundName );
}

void CGLState::BeforeTextureChange()
{
    FlushQuads();
    // DrawKeptFrame clears myKeeping, so the rest of the frame is drawn as it comes, and this
    // frame can no longer be shown again without drawing.
    if( myKeeping )
        DrawKeptFrame();
}

bool CGLState::PresentFrame()
{
    FlushQuads();
    if( myKeeping )
    {
        // CRun equality compares identity and size, not GL name; the bytes are compared exactly,
        // so any moved quad or changed colour forces a redraw.
        const bool same = myShownKept && myFrameDirection == myShownDirection && myFrameRuns == myShownRuns &&
                          myFrameBytes == myShownBytes;
        if( same && myLayer->PresentAgain() )
        {
            // myShownKept stays true, so the next identical frame can be shown again too.
            myKeeping = false;
            return true;
        }
        DrawKeptFrame();
        // Swapped rather than copied; BeginFrame empties what the frame vectors receive.
        myShownRuns.swap( myFrameRuns );
        myShownBytes.swap( myFrameBytes );
        myShownDirection = myFrameDirection;
        myShownKept = true;
    }
    else
        myShownKept = false;
    // The layer reads the frame back through the framebuffer it is attached to.
    BindFramebuffer();
    platform::OesFramebuffer().bindRenderbuffer( GL_RENDERBUFFER_OES, myRenderbuffer );
    const bool presented = myLayer->PresentRenderbuffer();
    // A refused present drops the kept picture, so the next frame is drawn in full rather than
    // matched against one never shown.
    myShownKept = myShownKept && presented;
    return presented;
}

void CGLState::LoadProjection( int direction )
{
    glMatrixMode( GL_PROJECTION );
    glLoadIdentity();
    // The drawable is the portrait 320 x 480 screen; vertex x is the engine's vertical axis.
    if( direction == 1 )
        glOrthof( 0.0f, 320.0f, 0.0f, 480.0f, -1.0f, 1.0f );
    else
        glOrthof( 320.0f, 0.0f, 480.0f, 0.0f, -1.0f, 1.0f );
}

void CGLState::QueueQuad( const uint8_t* vertices )
{
    const size_t start = myQuads.size();
    // Each quad adds 6 × 24 = 144 bytes.
    myQuads.resize( start + 6 * quad_vertex_bytes );
    // Slot i takes strip vertex strip_as_triangles[i]; for example, slot 3 copies strip vertex 2
    // from byte 48.
    for( int i = 0; i < 6; ++i )
        std::memcpy( myQuads.data() + start + static_cast<size_t>( i ) * quad_vertex_bytes,
                     vertices + static_cast<size_t>( strip_as_triangles[ i ] ) * quad_vertex_bytes, quad_vertex_bytes );
}

void CGLState::FlushQuads()
{
    if( myQuads.empty() )
        return;
    if( myKeeping )
    {
        // The run records the bound texture and the whole batch size; the quads are kept, not
        // drawn.
        myFrameRuns.push_back( CRun{ myBoundTexture, myBoundName, myQuads.size() } );
        myFrameBytes.insert( myFrameBytes.end(), myQuads.begin(), myQuads.end() );
    }
    else if( MakeCurrent() )
        DrawTriangles( myQuads.data(), myQuads.size() );
    // Cleared even when no context could be made current, so those quads are lost, not drawn
    // later.
    myQuads.clear();
}

void CGLState::DrawTriangles( const uint8_t* vertices, size_t bytes )
{
    glVertexPointer( 3, GL_FLOAT, quad_vertex_bytes, vertices );
    glTexCoordPointer( 2, GL_FLOAT, quad_vertex_bytes, vertices + uv_offset );
    glColorPointer( 4, GL_UNSIGNED_BYTE, quad_vertex_bytes, vertices + colour_offset );
    // The vertex count is bytes / 24: 288 bytes give 12 vertices and add 288 / 144 = 2 to the quad
    // count.
    glDrawArrays( GL_TRIANGLES, 0, static_cast<GLsizei>( bytes / quad_vertex_bytes ) );
    ++myCounts.drawCalls;
    myCounts.quads += bytes / ( 6 * quad_vertex_bytes );
}

D3DMATRIX* CGLState::GetMatrix( D3DTRANSFORMSTATETYPE state )
{
    switch( state )
    {
    case D3DTS_WORLD:
        return &myWorld;
    case D3DTS_VIEW:
        return &myView;
    case D3DTS_PROJECTION:
        return &myProjection;
    default:
        return nullptr;
    }
}

} // namespace d3dimpl
