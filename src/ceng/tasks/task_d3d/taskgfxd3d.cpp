/*
 * Runs the Direct3D graphics task. Start claims a single file-wide running-task slot, installs the
 * factory and a pixel screen into Gfx, and registers with the event bridge. It then calls Resize,
 * which creates the device on the first call (or resets it later) and hands the device and sprite
 * object to the screen. Update throttles frames by comparing the frame timer with the last drawn
 * frame, and GetMsUntilDue answers from the last reading without touching the clock. Stop and the
 * destructor both go through Release, which is guarded by the screen pointer, so only the first
 * call tears anything down.
 */
#include "ceng/tasks/task_d3d/taskgfxd3d.h"

#include "Direct3D/d3d_device.h"
#include "ceng/appbridges/eventbridge.h"
#include "ceng/applicationfactory.h"
#include "ceng/gfx/d3d/gfxfactoryd3d.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/d3d/pixelscreend3d.h"
#include "ceng/gfx/d3d/texturecache.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/screenlayerimmediate.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/logger/logger.h"

namespace ceng {

namespace {

const char* const sprite_device_variable = "d3d_use_sprite_device";
// Update skips any pass closer than this many ms to the last drawn frame.
const int minimum_frame_ms = 16;
const int screen_width = 480;
const int screen_height = 320;

// The graphics task that owns the screen, the factory and the device; there is one of each.
const CTaskGfxD3D* theRunningTask = nullptr;

impl::CGlobalD3D* Global()
{
    return impl::CGlobalD3D::GetSingletonPtr();
}

CConsole* AppConsole()
{
    return CApplicationFactory::GetSingletonPtr()->GetConsole();
}

// Builds a windowed w x h back buffer in the default adapter's current desktop format, with one
// buffer, discard swapping, no depth buffer and presentation without waiting for vertical sync;
// creation and Reset both use it, so both get the same buffer.
D3DPRESENT_PARAMETERS PresentParameters( IDirect3D9* d3d, int w, int h )
{
    D3DDISPLAYMODE mode{};
    d3d->GetAdapterDisplayMode( D3DADAPTER_DEFAULT, &mode );
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = static_cast<UINT>( w );
    parameters.BackBufferHeight = static_cast<UINT>( h );
    parameters.BackBufferFormat = mode.Format;
    parameters.BackBufferCount = 1;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = GetActiveWindow();
    parameters.Windowed = 1;
    parameters.EnableAutoDepthStencil = 0;
    parameters.Flags = 0;
    parameters.FullScreen_RefreshRateInHz = 0;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return parameters;
}

// Identity transforms, no depth, lighting or culling, point sampling: clamped on stage 0,
// wrapped on stages 1 and 2.
void SetDeviceStates( IDirect3DDevice9* device )
{
    // Zero-initialised, then given a diagonal of ones, which is the identity matrix.
    D3DMATRIX identity{};
    for( int i = 0; i < 4; ++i )
        identity.m[ i ][ i ] = 1.0f;
    device->SetTransform( D3DTS_WORLD, &identity );
    device->SetTransform( D3DTS_VIEW, &identity );
    device->SetTransform( D3DTS_PROJECTION, &identity );

    device->SetRenderState( D3DRS_DITHERENABLE, 1 );
    device->SetRenderState( D3DRS_ZENABLE, 0 );
    device->SetRenderState( D3DRS_LIGHTING, 0 );
    device->SetRenderState( D3DRS_CULLMODE, D3DCULL_NONE );

    for( DWORD stage = 0; stage < 3; ++stage )
    {
        const DWORD address = stage == 0 ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
        device->SetSamplerState( stage, D3DSAMP_MINFILTER, D3DTEXF_POINT );
        device->SetSamplerState( stage, D3DSAMP_MAGFILTER, D3DTEXF_POINT );
        device->SetSamplerState( stage, D3DSAMP_MIPFILTER, D3DTEXF_NONE );
        device->SetSamplerState( stage, D3DSAMP_ADDRESSU, address );
        device->SetSamplerState( stage, D3DSAMP_ADDRESSV, address );
    }
}

} // namespace

CTaskGfxD3D::CTaskGfxD3D() :
    myMinimumFrameMs( minimum_frame_ms ),
    myLastFrameMs( 0 ),
    myScreenWidth( screen_width ),
    myScreenHeight( screen_height )
{}

CTaskGfxD3D::~CTaskGfxD3D()
{
    // Does nothing when Stop already ran, because Release then finds myScreen null.
    Release();
}

bool CTaskGfxD3D::Start()
{
    // Only one graphics task may run at a time; a restart of the task that already holds the slot
    // passes this check.
    if( theRunningTask != nullptr && theRunningTask != this )
    {
        CLog::GetSingletonPtr()->Write( "[ERROR] Graphics task %s not started: the graphics task %s is running.\n",
                                        GetName().c_str(), theRunningTask->GetName().c_str() );
        // A refused start leaves myScreen null, so Update, GetMsUntilDue and Release all treat
        // this task as not running.
        return false;
    }
    theRunningTask = this;
    CSprite::myGlobalBackgroundCaptureInUse = false;
    Gfx::SetFactory( new CGfxFactoryD3D );
    myScreen = std::make_unique<CPixelScreenD3D>();
    // Gfx keeps only a non-owning pointer; the screen itself belongs to myScreen until Release.
    Gfx::myScreen = myScreen.get();

    CEventBridge* bridge = CEventBridge::GetSingletonPtr();
    // Removed first so that repeated starts leave a single ScreenRect entry.
    bridge->RemoveResize( &Gfx::ScreenRect );
    bridge->AddResize( &Gfx::ScreenRect );
    bridge->AddWindowListener( this );
    // The arguments are ignored; the call creates the device and hands it to the screen, which is
    // why myScreen is made before it.
    Resize( myScreenWidth, myScreenHeight );

    // Made after the screen surface, which it draws into.
    CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<CScreenLayerImmediateMode>() );
    // Binds the console variable to the global record's sprite-device flag, so setting it from the
    // console changes that flag.
    AppConsole()->AddVariable( sprite_device_variable, Global()->myUseSpriteDevice );
    // Both reset to 0, so the first frame is drawn once the timer reads at least 16; at a reading
    // of 5, 5 - 0 < 16 skips the pass.
    myLastFrameMs = 0;
    myLastSeenMs = 0;
    return CTaskGfx::Start();
}

void CTaskGfxD3D::Update()
{
    // A task whose start was refused has nothing to draw with, also when resumed.
    if( !myScreen )
        return;
    const unsigned int now = myFrameTimer.GetTime();
    // Stored before the throttle test so that GetMsUntilDue also sees the reading of skipped
    // passes.
    myLastSeenMs = now;
    // Unsigned subtraction stays right across timer wrap: with last 4294967290 and now 10, the
    // difference is 16 and the frame is drawn.
    if( now - myLastFrameMs < static_cast<unsigned int>( myMinimumFrameMs ) )
        return;
    myLastFrameMs = now;
    // The base update draws, then Flip presents the result.
    CTaskGfx::Update();
    myScreen->Flip();
}

int CTaskGfxD3D::GetMsUntilDue() const
{
    if( !myScreen )
        return no_own_timing;
    // With the last frame at 100, last seen at 110 and a period of 16, since is 10 and the answer
    // is 6; seen at 120, the answer is 0.
    const unsigned int since = myLastSeenMs - myLastFrameMs;
    const unsigned int period = static_cast<unsigned int>( myMinimumFrameMs );
    return since >= period ? 0 : static_cast<int>( period - since );
}

void CTaskGfxD3D::Stop()
{
    Release();
}

void CTaskGfxD3D::Release()
{
    if( !myScreen )
        return;
    // Frees the slot so another graphics task may start.
    theRunningTask = nullptr;
    AppConsole()->RemoveVariable( sprite_device_variable );
    CTaskGfx::Stop();

    CEventBridge* bridge = CEventBridge::GetSingletonPtr();
    bridge->RemoveWindowListener( this );
    bridge->RemoveResize( &Gfx::ScreenRect );

    Gfx::ShutDown();
    // Gfx is pointed at a null pixel before the screen is deleted, so it never holds a deleted
    // screen.
    Gfx::myScreen = IPixel::CreateNull();
    myScreen.reset();

    // Surfaces that outlive the task keep their records; their textures go with the device.
    D3D_Debug_ListAllUnreleasedTextures();
    // The textures are device resources, so they go before ReleaseDevice.
    D3D_ReleaseAllTextures();
    ReleaseDevice();
}

void CTaskGfxD3D::Resize( int, int )
{
    // myD3D is set only when device creation succeeded, so a failed first creation is tried again
    // on the next Resize.
    if( myDeviceRecord.myD3D != nullptr )
        ResetDirect3D();
    else
        InitializeDirect3D();
    HandDeviceToScreen();
}

void CTaskGfxD3D::OnFocus( bool focus )
{
    // Acts only in full screen, only on gaining the focus and only with an existing device.
    if( !Global()->myFullscreen || !focus || myDeviceRecord.myDevice == nullptr )
        return;
    ResetDirect3D();
    HandDeviceToScreen();
}

bool CTaskGfxD3D::InitializeDirect3D()
{
    IDirect3D9* d3d = Direct3DCreate9( D3D_SDK_VERSION );
    D3DPRESENT_PARAMETERS parameters = PresentParameters( d3d, myScreenWidth, myScreenHeight );
    // The internal size is the screen's; the window task sets the external size, and pointer
    // positions are scaled between the two.
    Global()->myCoordinates.SetInternalCoordinates( myScreenWidth, myScreenHeight );

    IDirect3DDevice9* device = nullptr;
    if( d3d->CreateDevice( D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, GetActiveWindow(), D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                           &parameters, &device ) != D3D_OK )
    {
        // The device layer has logged why; the screen draws nothing without a device.
        d3d->Release();
        return false;
    }
    SetDeviceStates( device );
    // ReleaseDevice clears this global pointer only while it still points at this record's device.
    Global()->myDevice = device;
    ID3DXSprite* sprite = nullptr;
    D3DXCreateSprite( device, &sprite );
    myDeviceRecord.myD3D = d3d;
    myDeviceRecord.myDevice = device;
    myDeviceRecord.mySprite = sprite;
    return true;
}

void CTaskGfxD3D::ResetDirect3D()
{
    // Direct3D 9 Reset fails while default-pool resources exist, so the textures and sprite object
    // are released first and rebuilt after the reset.
    D3D_PrepareForReset();
    D3D_ReleaseAllTextures();
    if( myDeviceRecord.mySprite != nullptr )
        myDeviceRecord.mySprite->Release();
    // Cleared so that ReleaseDevice cannot release the old sprite object a second time.
    myDeviceRecord.mySprite = nullptr;

    // The record holds a device whenever it holds the IDirect3D9 object.
    D3DPRESENT_PARAMETERS parameters = PresentParameters( myDeviceRecord.myD3D, myScreenWidth, myScreenHeight );
    myDeviceRecord.myDevice->Reset( &parameters );
    // Reset returns the device states to their defaults, so they are set again.
    SetDeviceStates( myDeviceRecord.myDevice );
    D3DXCreateSprite( myDeviceRecord.myDevice, &myDeviceRecord.mySprite );
    D3D_RecreateAllTextures();
}

void CTaskGfxD3D::HandDeviceToScreen()
{
    // After Release myScreen is null and nothing is handed over.
    if( myScreen )
        myScreen->SetDevice( myDeviceRecord.myDevice, myDeviceRecord.mySprite );
}

// Releases in reverse creation order: the sprite object, then the device, then the IDirect3D9
// object.
void CTaskGfxD3D::ReleaseDevice()
{
    if( myDeviceRecord.mySprite != nullptr )
        myDeviceRecord.mySprite->Release();
    if( myDeviceRecord.myDevice != nullptr )
    {
        // Nothing may reach a released device through the shared record.
        if( Global()->myDevice == myDeviceRecord.myDevice )
            Global()->myDevice = nullptr;
        myDeviceRecord.myDevice->Release();
    }
    if( myDeviceRecord.myD3D != nullptr )
        myDeviceRecord.myD3D->Release();
    // An empty record makes the next Resize create a new device and makes a second ReleaseDevice
    // do nothing.
    myDeviceRecord = CDeviceRecord();
}

} // namespace ceng
