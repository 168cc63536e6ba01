#ifndef DIRECT3D_D3D_TYPES_H
#define DIRECT3D_D3D_TYPES_H

// The plain types, constants and result codes of the Direct3D 9 subset the engine calls.
// Only what the engine uses is here; the values are those of the published interface.

#include <cstdint>

typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t INT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int BOOL;
typedef float FLOAT;
typedef int32_t HRESULT;
typedef DWORD D3DCOLOR;

/// A native window handle; the device ignores it.
typedef void* HWND;

/// Result of every call: 0 success, D3DERR_INVALIDCALL failure.
const HRESULT D3D_OK = 0;
const HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>( 0x8876086Cu );

/// The version Direct3DCreate9 is asked for; the device ignores it.
const UINT D3D_SDK_VERSION = 32;
/// "Take the default" for sizes, filters and mip counts.
const UINT D3DX_DEFAULT = 0xFFFFFFFFu;
const UINT D3DADAPTER_DEFAULT = 0;

/// Lock flag: the caller only reads, so the region does not need uploading again.
const DWORD D3DLOCK_READONLY = 16;
const DWORD D3DUSAGE_DYNAMIC = 0x200;
const DWORD D3DCLEAR_TARGET = 1;
const DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
const UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

enum D3DFORMAT { D3DFMT_UNKNOWN = 0, D3DFMT_A8R8G8B8 = 21 };
enum D3DPOOL { D3DPOOL_DEFAULT = 0 };
enum D3DDEVTYPE { D3DDEVTYPE_HAL = 1 };
enum D3DMULTISAMPLE_TYPE { D3DMULTISAMPLE_NONE = 0 };
enum D3DSWAPEFFECT { D3DSWAPEFFECT_DISCARD = 1 };
enum D3DPRIMITIVETYPE { D3DPT_TRIANGLESTRIP = 5 };
enum D3DTRANSFORMSTATETYPE { D3DTS_VIEW = 2, D3DTS_PROJECTION = 3, D3DTS_WORLD = 256 };
enum D3DRENDERSTATETYPE
{
    D3DRS_ZENABLE = 7,
    D3DRS_CULLMODE = 22,
    D3DRS_DITHERENABLE = 26,
    D3DRS_LIGHTING = 137
};
enum D3DCULL { D3DCULL_NONE = 1 };
enum D3DSAMPLERSTATETYPE
{
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7
};
enum D3DTEXTUREFILTERTYPE { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1 };
enum D3DTEXTUREADDRESS { D3DTADDRESS_WRAP = 1, D3DTADDRESS_CLAMP = 3 };

/// A rectangle by its edges, right and bottom exclusive.
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct D3DRECT
{
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

/// A locked region: Pitch is the row length in bytes, pBits the region's top-left pixel.
struct D3DLOCKED_RECT
{
    INT Pitch;
    void* pBits;
};

struct D3DVIEWPORT9
{
    DWORD X;
    DWORD Y;
    DWORD Width;
    DWORD Height;
    float MinZ;
    float MaxZ;
};

struct D3DDISPLAYMODE
{
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

struct D3DPRESENT_PARAMETERS
{
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

struct D3DMATRIX
{
    float m[ 4 ][ 4 ];
};

/// Image information from a file header; only Width and Height are filled.
struct D3DXIMAGE_INFO
{
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    UINT ResourceType;
    UINT ImageFileFormat;
};

struct D3DXVECTOR2
{
    FLOAT x;
    FLOAT y;
};

struct PALETTEENTRY
{
    uint8_t peRed;
    uint8_t peGreen;
    uint8_t peBlue;
    uint8_t peFlags;
};

struct RGNDATA;

/// What the device asked of GL since the process started (see d3dDrawCounts).
struct D3DDrawCounts
{
    /// Textures bound for drawing or for an upload.
    uint64_t textureBinds = 0;
    /// Draw calls made.
    uint64_t drawCalls = 0;
    /// Quads drawn.
    uint64_t quads = 0;
};

#endif
