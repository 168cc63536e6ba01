#include "ceng/gfx/d3d/texturecache.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <list>
#include <memory>

#include "Direct3D/d3d_texture.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/d3d/pixeld3d.h"
#include "ceng/gfx/gfx.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/xmlloadscope.h"

namespace ceng {

namespace {

// The kind of the names a load remembers for pictures that gave no texture.
const char* const failed_picture_kind = "failed picture";
// Reading a picture: its name resolved, a look at what it is, its header read, then the
// whole file read to decode it.
const size_t picture_file_calls = 4;

IDirect3DDevice9* Device()
{
    return impl::CGlobalD3D::GetSingletonPtr()->myDevice;
}

CD3DTextureCache& Cache()
{
    return *CD3DTextureCache::GetSingletonPtr();
}

// The device texture of an image file; null without a device or when the file cannot be
// read or made into a texture. The texture takes the file's own size; the decode fails on a
// file it cannot read, so the file is not read a further time for its size first.
IDirect3DTexture9* CreateTextureFromFile( const std::string& file )
{
    IDirect3DDevice9* device = Device();
    if( device == nullptr )
        return nullptr;
    IDirect3DTexture9* texture = nullptr;
    if( D3DXCreateTextureFromFileExA( device, file.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DUSAGE_DYNAMIC,
                                      D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                      &texture ) != D3D_OK )
        return nullptr;
    return texture;
}

// How a picture is made: decoded from its file, or made from another picture's pixels (a
// recolouring), which no file holds.
enum class EPictureMade
{
    decoded,
    derived
};

// What a w x h picture makes the game hold: its texture, of the power-of-two sides the device
// gives it (at most its largest texture's), 4 bytes a pixel; beside it a decoded picture's whole
// file decoded, 4 bytes a pixel, and a derived picture's record (d3d_derived_picture_record_bytes).
// A size no memory could hold comes to the most a size_t counts.
size_t PictureBytes( unsigned w, unsigned h, EPictureMade made )
{
    const size_t texture = static_cast<size_t>( calcTextureSize( w ) ) * calcTextureSize( h ) * 4u;
    if( made == EPictureMade::derived )
        return texture + d3d_derived_picture_record_bytes;
    const size_t most = std::numeric_limits<size_t>::max();
    if( w != 0 && h > ( most - texture ) / 4u / w )
        return most;
    return static_cast<size_t>( w ) * h * 4u + texture;
}

// PictureBytes of a record's picture.
size_t PictureBytes( const CD3DTexture& record, EPictureMade made )
{
    return PictureBytes( static_cast<unsigned>( record.myWidth ), static_cast<unsigned>( record.myHeight ), made );
}

// Whether the open load budget lets a load hold the cached or uncached picture file of w x h
// pixels: the game's pictures are charged as content's own are, unless the game holds the
// file already.
bool BudgetAllowsPicture( const std::string& file, unsigned w, unsigned h )
{
    return LoadBudgetAllowsPicture( file, PictureBytes( w, h, EPictureMade::decoded ), Cache().IsHeldByGame( file ) );
}

bool BudgetAllowsPicture( const std::string& file, const CD3DTexture& record )
{
    return BudgetAllowsPicture( file, static_cast<unsigned>( record.myWidth ), static_cast<unsigned>( record.myHeight ) );
}

// A new record of an image file, with its texture when that can be made; null when the
// file's size cannot be read or the open load budget refuses what it holds (read from the
// file's header, before it is decoded).
CD3DTexture* ReadRecord( const std::string& file )
{
    D3DXIMAGE_INFO info{};
    if( D3DXGetImageInfoFromFileA( file.c_str(), &info ) != D3D_OK )
    {
        if( Gfx::ReportErrors_WhenLoadFailed )
            CLog::GetSingletonPtr()->Write( "[WARNING] Cannot read the image %s\n", QuotedFileName( file ).c_str() );
        return nullptr;
    }
    if( !BudgetAllowsPicture( file, info.Width, info.Height ) )
        return nullptr;
    return new CD3DTexture( CreateTextureFromFile( file ), static_cast<int>( info.Width ),
                            static_cast<int>( info.Height ), file );
}

// ReadRecord, its file-system calls charged to the open work meter first (refused, nothing is
// read). Content may name a picture that gives none at every step: its load remembers the
// failure, so the file is looked for, and told, once a load.
CD3DTexture* LoadRecord( const std::string& file )
{
    std::string failed;
    if( XmlLoadRecalls( failed_picture_kind, file, failed ) || !WorkAllows( EWork::file_call, picture_file_calls ) )
        return nullptr;
    CD3DTexture* record = ReadRecord( file );
    if( record == nullptr )
        XmlLoadRemember( failed_picture_kind, file, std::string() );
    return record;
}

// A buffer's texture: a region of a shared texture page when paged, else its own.
IDirect3DTexture9* CreateBufferTexture( int w, int h, bool paged )
{
    IDirect3DTexture9* texture = nullptr;
    const HRESULT made = paged ? D3DXCreatePagedTexture( Device(), static_cast<UINT>( w ), static_cast<UINT>( h ), &texture )
                               : D3DXCreateTexture( Device(), static_cast<UINT>( w ), static_cast<UINT>( h ), 1,
                                                    D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture );
    return made == D3D_OK ? texture : nullptr;
}

IPixel* NewBufferSurface( int w, int h, bool paged )
{
    if( w < 0 || h < 0 )
    {
        CLog::GetSingletonPtr()->Write( "[WARNING] Cannot make a buffer of %d x %d pixels\n", w, h );
        return IPixel::CreateNull();
    }
    IDirect3DTexture9* texture = CreateBufferTexture( w, h, paged );
    if( texture == nullptr )
        return IPixel::CreateNull();
    return new CPixelD3D( new CD3DTexture( texture, w, h, "", paged ) );
}

// Copies the held part of a buffer between its texture and its saved words; toTexture
// chooses the direction. False when the texture cannot be locked.
bool CopySavedPixels( CD3DTexture& record, bool toTexture )
{
    const int w = record.GetHeldWidth();
    const int h = record.GetHeldHeight();
    D3DLOCKED_RECT locked{};
    const RECT whole = { 0, 0, record.myWidth, record.myHeight };
    if( record.myTexture->LockRect( 0, &locked, &whole, 0 ) != D3D_OK )
        return false;
    if( !toTexture )
        record.mySavedPixels.assign( static_cast<size_t>( w ) * static_cast<size_t>( h ), 0u );
    if( record.mySavedPixels.size() == static_cast<size_t>( w ) * static_cast<size_t>( h ) )
    {
        for( int y = 0; y < h; ++y )
        {
            uint8_t* row = static_cast<uint8_t*>( locked.pBits ) + static_cast<size_t>( y ) * locked.Pitch;
            uint32_t* saved = record.mySavedPixels.data() + static_cast<size_t>( y ) * w;
            if( toTexture )
                std::memcpy( row, saved, static_cast<size_t>( w ) * 4 );
            else
                std::memcpy( saved, row, static_cast<size_t>( w ) * 4 );
        }
    }
    record.myTexture->UnlockRect( 0 );
    return true;
}

// The cache's name of a recoloured picture: a name no image file has (it begins with a zero
// byte), so D3D_LoadImage never hands it out for a file.
std::string RecolouredName( const std::string& file, const std::string& recolouring )
{
    return std::string( 1, '\0' ) + recolouring + std::string( 1, '\0' ) + file;
}

// A new buffer record holding source's picture recoloured, written under one lock; null when
// either texture cannot be made or locked.
CD3DTexture* RecolouredRecord( const CD3DTexture& source, const CRecolouring& recolouring )
{
    IDirect3DTexture9* texture = CreateBufferTexture( source.myWidth, source.myHeight, false );
    if( texture == nullptr )
        return nullptr;
    std::unique_ptr<CD3DTexture, CD3DTextureReleaser> record(
        new CD3DTexture( texture, source.myWidth, source.myHeight, "" ) );
    const int w = std::min( source.GetHeldWidth(), record->GetHeldWidth() );
    const int h = std::min( source.GetHeldHeight(), record->GetHeldHeight() );
    D3DLOCKED_RECT from{};
    D3DLOCKED_RECT to{};
    const RECT whole = { 0, 0, source.myWidth, source.myHeight };
    if( source.myTexture->LockRect( 0, &from, &whole, D3DLOCK_READONLY ) != D3D_OK )
        return nullptr;
    if( record->myTexture->LockRect( 0, &to, &whole, 0 ) != D3D_OK )
    {
        source.myTexture->UnlockRect( 0 );
        return nullptr;
    }
    // A pixel word (0xAARRGGBB) holds red, green, blue and alpha from its low byte up.
    const CRecolouring::CChannelTable& red = recolouring.channels[ 0 ];
    const CRecolouring::CChannelTable& green = recolouring.channels[ 1 ];
    const CRecolouring::CChannelTable& blue = recolouring.channels[ 2 ];
    for( int y = 0; y < h; ++y )
    {
        const uint8_t* inRow = static_cast<const uint8_t*>( from.pBits ) + static_cast<size_t>( y ) * from.Pitch;
        uint8_t* outRow = static_cast<uint8_t*>( to.pBits ) + static_cast<size_t>( y ) * to.Pitch;
        const uint32_t* in = reinterpret_cast<const uint32_t*>( inRow );
        uint32_t* out = reinterpret_cast<uint32_t*>( outRow );
        for( int x = 0; x < w; ++x )
        {
            const uint32_t word = in[ x ];
            out[ x ] = static_cast<uint32_t>( red[ word & 0xFFu ] ) | static_cast<uint32_t>( green[ ( word >> 8 ) & 0xFFu ] ) << 8 |
                       static_cast<uint32_t>( blue[ ( word >> 16 ) & 0xFFu ] ) << 16 | ( word & 0xFF000000u );
        }
    }
    record->myTexture->UnlockRect( 0 );
    source.myTexture->UnlockRect( 0 );
    return record.release();
}

// The class-wide list of records, or an empty one while there are none.
const std::list<CD3DTexture*>& Records()
{
    static const std::list<CD3DTexture*> none;
    const std::list<CD3DTexture*>* records = CD3DTexture::myAutoListPointerList;
    return records != nullptr ? *records : none;
}

} // namespace

IPixel* D3D_LoadImage( const std::string& file, const CColor<unsigned char>& colourKey )
{
    if( file.empty() )
        return IPixel::CreateNull();
    // Loaded outside every budget, the surface is the game's own: a level may share the
    // picture at no charge while the game holds it.
    const bool gameUse = !LoadBudgetIsOpen();
    CD3DTexture* record = Cache().GetPointer( file, gameUse );
    if( record == nullptr )
    {
        record = LoadRecord( file );
        if( record == nullptr )
            return IPixel::CreateNull();
        Cache().AddNew( file, record, false, gameUse );
    }
    // A picture cached already costs a load what it would cost uncached (unless the game
    // holds it), so whether a level loads whole does not depend on what was shown before it.
    else if( !BudgetAllowsPicture( file, *record ) )
    {
        Cache().ReleasePointer( record, gameUse );
        return IPixel::CreateNull();
    }
    return new CPixelD3D( record, colourKey, file, gameUse );
}

IPixel* D3D_LoadRecolouredImage( const std::string& file, const CRecolouring& recolouring )
{
    // Refused once, refused for the rest of the load: the picture is not read again for it.
    if( LoadBudgetBytesLeftFor( recolouring.askedBy ) == 0 )
        return IPixel::CreateNull();
    const std::string name = RecolouredName( file, recolouring.name );
    CD3DTexture* record = Cache().GetPointer( name );
    if( record != nullptr )
    {
        // Shared or made, a load is charged alike: the file, then what it was made into.
        if( !BudgetAllowsPicture( file, *record ) ||
            !LoadBudgetAllows( recolouring.askedBy, PictureBytes( *record, EPictureMade::derived ) ) )
        {
            Cache().ReleasePointer( record );
            return IPixel::CreateNull();
        }
        return new CPixelD3D( record, types::global_color_key, file );
    }
    // The file's picture, read for its pixels and let go of after.
    const std::unique_ptr<IPixel, void ( * )( IPixel* )> source( D3D_LoadImage( file, types::global_color_key ),
                                                                 []( IPixel* image ) { Gfx::FreeImage( image ); } );
    const CPixelD3D* picture = dynamic_cast<const CPixelD3D*>( source.get() );
    if( picture == nullptr || picture->IsEmpty() )
        return IPixel::CreateNull();
    const CD3DTexture& from = *picture->GetTextureRecord();
    if( !LoadBudgetAllows( recolouring.askedBy, PictureBytes( from, EPictureMade::derived ) ) )
        return IPixel::CreateNull();
    record = RecolouredRecord( from, recolouring );
    if( record == nullptr )
        return IPixel::CreateNull();
    Cache().AddNew( name, record, false );
    return new CPixelD3D( record, types::global_color_key, file );
}

bool D3D_ReadImageSize( const std::string& file, int& w, int& h )
{
    D3DXIMAGE_INFO info{};
    if( file.empty() || D3DXGetImageInfoFromFileA( file.c_str(), &info ) != D3D_OK )
        return false;
    w = static_cast<int>( std::min<UINT>( info.Width, INT_MAX ) );
    h = static_cast<int>( std::min<UINT>( info.Height, INT_MAX ) );
    return true;
}

void D3D_PreloadImage( const std::string& file )
{
    if( file.empty() || Cache().HasFile( file ) )
        return;
    if( CD3DTexture* record = LoadRecord( file ) )
        Cache().AddNew( file, record, true );
}

std::vector<IPixel*> D3D_HoldCachedImages()
{
    // Holding loads nothing, so no open load budget is charged for it.
    std::vector<IPixel*> held;
    for( const std::string& file : Cache().Files() )
        held.push_back( new CPixelD3D( Cache().GetPointer( file ), types::global_color_key, file ) );
    return held;
}

void D3D_UnloadImage( const std::string& file )
{
    Cache().UnloadFile( file );
}

bool D3D_AddTextureUse( CD3DTexture* texture, bool gameUse )
{
    return texture != nullptr && Cache().AddUse( texture, gameUse );
}

void D3D_ReleaseTexture( CD3DTexture* texture, bool gameUse )
{
    Cache().ReleasePointer( texture, gameUse );
}

IPixel* D3D_NewBuffer( int w, int h )
{
    return NewBufferSurface( w, h, false );
}

IPixel* D3D_NewPagedBuffer( int w, int h )
{
    return NewBufferSurface( w, h, true );
}

void D3D_PrepareForReset()
{
    for( CD3DTexture* record : Records() )
    {
        // Files are loaded again; only buffers have nothing to rebuild from.
        if( record->myTexture != nullptr && record->myFilename.empty() )
            CopySavedPixels( *record, false );
    }
}

void D3D_ReleaseAllTextures()
{
    for( CD3DTexture* record : Records() )
    {
        if( record->myTexture == nullptr )
            continue;
        record->myTexture->Release();
        record->myTexture = nullptr;
    }
}

void D3D_RecreateAllTextures()
{
    for( CD3DTexture* record : Records() )
    {
        if( record->myTexture != nullptr )
            continue;
        if( !record->myFilename.empty() )
        {
            record->SetTexture( CreateTextureFromFile( record->myFilename ) );
            continue;
        }
        record->SetTexture( CreateBufferTexture( record->myWidth, record->myHeight, record->myPaged ) );
        // Saved pixels stay for the next try when the texture cannot be made.
        if( record->myTexture != nullptr && CopySavedPixels( *record, true ) )
            record->mySavedPixels = std::vector<uint32_t>();
    }
}

void D3D_Debug_ListAllUnreleasedTextures()
{
    Cache().myReport = true;
    CD3DTextureCache::Delete();
}

} // namespace ceng
