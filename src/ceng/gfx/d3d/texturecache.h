#ifndef CENG_GFX_D3D_TEXTURECACHE_H
#define CENG_GFX_D3D_TEXTURECACHE_H

// The texture cache of the Direct3D-style surfaces: one device texture per image file,
// shared by every surface that shows it, and the rebuilding of all textures around a device
// reset. The device comes from the global graphics-device state. Engine thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "ceng/gfx/d3d/d3dtexture.h"
#include "ceng/gfx/d3d/texturemanager.h"
#include "ceng/utils/math/color.h"

namespace ceng {

class IPixel;
struct CRecolouring;

/// The cache of file textures.
typedef CTextureManager<CD3DTexture*, CD3DTextureReleaser> CD3DTextureCache;

/// What a picture made from another (D3D_LoadRecolouredImage) holds beside its texture's
/// pixels, in bytes: its record, its device texture with the GL texture object behind it, its
/// cache entry and its surface, about 2.9 KB measured with a screen (800 bytes without one).
/// Charged with the texture, so that content asking for thousands of tiny derived pictures is
/// bounded by what they hold, not by their few pixels.
constexpr size_t d3d_derived_picture_record_bytes = 3072;

/// A new surface on the file's texture, loaded on first use and shared after that (one more
/// use counted). The colour key is not applied: transparency is the image's own alpha. The
/// null surface for an empty name or an unreadable file (logged as a warning); a surface
/// whose texture could not be made draws nothing until the textures are recreated. Inside a
/// load budget's scope (ceng::CLoadBudgetScope) the picture is charged its texture's bytes
/// (power-of-two sides of at most 1024 pixels, 4 bytes a pixel) and its decoded file, cached
/// or not, a picture of the game's data too, unless the game itself holds it (a surface on it
/// was loaded outside any such scope, or a preload keeps it: ceng::LoadBudgetAllowsPicture);
/// a picture the budget refuses gives the null surface without being decoded. A surface
/// loaded outside any such scope is the game's own use of the picture. Reading a file not
/// cached charges the open work meter its file-system calls (ceng::WorkAllows; refused, the
/// null surface); in an open load (ceng::CXmlLoadScope) a file that gave the null surface is
/// remembered and gives it again unread and unsaid.
IPixel* D3D_LoadImage( const std::string& file, const CColor<unsigned char>& colourKey );
/// A new surface on the picture of file recoloured (ceng::CRecolouring): made once, the file's
/// texture read and the result written under one lock each, into a buffer of the picture's
/// size kept in the cache by file and recolouring name, and shared by every surface of that
/// name while one lives (one more use counted). The file's own texture is never written.
/// Inside a load budget's scope, made or shared, the file is charged as D3D_LoadImage charges
/// it (nothing when the game holds it) and the recolouring's askedBy what the made picture holds: its texture (power-of-two
/// sides, 4 bytes a pixel) and d3d_derived_picture_record_bytes; refused, the null surface.
/// The null surface too when the file gives no picture or the device refuses the buffer.
IPixel* D3D_LoadRecolouredImage( const std::string& file, const CRecolouring& recolouring );
/// The size in pixels an image file's header gives (the file is not decoded); false when it
/// cannot be read.
bool D3D_ReadImageSize( const std::string& file, int& w, int& h );
/// Loads the file's texture ahead of its use and keeps it while nothing uses it; nothing when
/// the file is cached already.
void D3D_PreloadImage( const std::string& file );
/// Lets a preloaded file go: its keep flag is cleared, and the texture is freed when nothing
/// uses it. Nothing for a file that is not cached.
void D3D_UnloadImage( const std::string& file );
/// A new surface on each cached file's texture (one more use counted for each), which keeps
/// the file cached while the surface lives.
std::vector<IPixel*> D3D_HoldCachedImages();
/// One more use of a cached record counted, for a second surface on it (the game's own use
/// when gameUse); false for a record the cache does not hold (an off-screen buffer's).
bool D3D_AddTextureUse( CD3DTexture* texture, bool gameUse = false );
/// One use of the record ends (a surface is destroyed; gameUse as it was counted); an
/// uncached record is disposed of.
void D3D_ReleaseTexture( CD3DTexture* texture, bool gameUse = false );
/// A new off-screen surface of w x h pixels (transparent), not cached. The null surface when
/// the device refuses the texture, or for a negative size (logged as a warning).
IPixel* D3D_NewBuffer( int w, int h );
/// As D3D_NewBuffer, but the buffer lies on a texture page shared with other such buffers
/// (when it fits one), so many of them are drawn with few texture switches.
IPixel* D3D_NewPagedBuffer( int w, int h );
/// Copies the pixels of every off-screen buffer out of its texture, ahead of a device reset.
void D3D_PrepareForReset();
/// Releases every device texture; the records stay, and their surfaces draw nothing.
void D3D_ReleaseAllTextures();
/// Makes every missing device texture again: files are loaded again, buffers get their saved
/// pixels back. A texture that cannot be made stays missing.
void D3D_RecreateAllTextures();
/// Sets the cache's report flag and destroys the cache; the records stay with their users,
/// and the next use builds an empty cache.
void D3D_Debug_ListAllUnreleasedTextures();

} // namespace ceng

#endif
