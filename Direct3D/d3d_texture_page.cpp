// Texture pages: square textures shared by many small pictures, each picture a region of a
// page, so drawing them needs one binding per page instead of one per picture.

#include <algorithm>
#include <memory>
#include <vector>

#include "Direct3D/d3d_texture.h"
#include "Direct3D/d3d_texture_impl.h"
#include "Direct3D/texture_shelves.h"

namespace d3dimpl {

namespace {

struct CTexturePage
{
    CTexturePage() : shelves( d3d_texture_page_size, d3d_texture_page_border ) {}
    ~CTexturePage() { DestroyTextureData( data ); }
    CTexturePage( const CTexturePage& ) = delete;
    CTexturePage& operator=( const CTexturePage& ) = delete;

    /// The page's own texture: buffer, GL texture, rows to upload.
    D3DDummyTextureData* data = nullptr;
    CTextureShelves shelves;
};

// Pages in the order they were made; a region goes on the first with room. Drawing thread
// only, like every texture call.
std::vector<std::unique_ptr<CTexturePage> >& Pages()
{
    static std::vector<std::unique_ptr<CTexturePage> >* pages = new std::vector<std::unique_ptr<CTexturePage> >;
    return *pages;
}

// A new empty page with its GL texture; null when the budget or the device refuses it.
std::unique_ptr<CTexturePage> MakePage()
{
    if( !WithinTextureBudget() )
        return nullptr;
    std::unique_ptr<CTexturePage> page( new CTexturePage );
    page->data = MakeTextureData( d3d_texture_page_size, d3d_texture_page_size );
    // Its pixels go up whole at its first bind, after the first regions are painted.
    if( page->data->failed || !CreateGLTexture( *page->data, false ) )
        return nullptr;
    return page;
}

} // namespace

D3DDummyTextureData* MakePagedTextureData( unsigned w, unsigned h )
{
    std::vector<std::unique_ptr<CTexturePage> >& pages = Pages();
    CTexturePage* page = nullptr;
    uint32_t x = 0;
    uint32_t y = 0;
    for( const std::unique_ptr<CTexturePage>& candidate : pages )
    {
        if( candidate->shelves.Place( w, h, x, y ) )
        {
            page = candidate.get();
            break;
        }
    }
    if( page == nullptr )
    {
        std::unique_ptr<CTexturePage> fresh = MakePage();
        if( !fresh || !fresh->shelves.Place( w, h, x, y ) )
            return nullptr;
        page = fresh.get();
        pages.push_back( std::move( fresh ) );
    }
    D3DDummyTextureData* data = new D3DDummyTextureData;
    data->page = page->data;
    data->pageX = x;
    data->pageY = y;
    data->textureWidth = w;
    data->textureHeight = h;
    data->contentWidth = w;
    data->contentHeight = h;
    data->pitch = page->data->pitch;
    data->uploaded = true;
    // Every pixel of a page outside its regions is clear (a region is cleared as it goes), so a
    // new region starts transparent with clear borders and its page's texture needs no upload.
    return data;
}

void ReleasePageRegion( D3DDummyTextureData& data )
{
    std::vector<std::unique_ptr<CTexturePage> >& pages = Pages();
    const auto page = std::find_if( pages.begin(), pages.end(), [&data]( const std::unique_ptr<CTexturePage>& p ) {
        return p->data == data.page;
    } );
    if( page == pages.end() )
        return;
    // Cleared now, so no later picture shows this one through its border or a freed place, and
    // an emptied page is wholly clear. The GL texture follows at the page's next bind; quads
    // already asked for are drawn before that upload.
    CleanContent( data );
    ( *page )->shelves.Free( data.pageX, data.pageY, data.textureWidth, data.textureHeight );
    if( !( *page )->shelves.IsEmpty() )
        return;
    // One emptied page stays for the next pictures (a level's unload, then the next level's
    // load), sparing a new 4 MB buffer and GL texture; a second one goes.
    const bool anotherEmpty = std::any_of( pages.begin(), pages.end(), [&page]( const std::unique_ptr<CTexturePage>& p ) {
        return p != *page && p->shelves.IsEmpty();
    } );
    if( anotherEmpty )
        pages.erase( page );
}

bool DropEmptyPage()
{
    std::vector<std::unique_ptr<CTexturePage> >& pages = Pages();
    const auto empty = std::find_if( pages.begin(), pages.end(),
                                     []( const std::unique_ptr<CTexturePage>& p ) { return p->shelves.IsEmpty(); } );
    if( empty == pages.end() )
        return false;
    pages.erase( empty );
    return true;
}

} // namespace d3dimpl

D3DTexturePlacement d3dTexturePlacement( const IDirect3DTexture9* texture )
{
    D3DTexturePlacement placement;
    if( texture == nullptr )
        return placement;
    const D3DDummyTextureData& data = *texture->GetData();
    const D3DDummyTextureData& drawn = data.page != nullptr ? *data.page : data;
    placement.x = data.pageX;
    placement.y = data.pageY;
    placement.width = data.textureWidth;
    placement.height = data.textureHeight;
    placement.drawnWidth = drawn.textureWidth;
    placement.drawnHeight = drawn.textureHeight;
    return placement;
}

HRESULT D3DXCreatePagedTexture( IDirect3DDevice9* device, UINT w, UINT h, IDirect3DTexture9** texture )
{
    if( texture == nullptr || *texture != nullptr )
        return D3DERR_INVALIDCALL;
    const UINT largest = d3d_texture_page_size - 2 * d3d_texture_page_border;
    if( w == 0 || h == 0 || w > largest || h > largest )
        return D3DXCreateTexture( device, w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, texture );
    D3DDummyTextureData* data = d3dimpl::MakePagedTextureData( w, h );
    if( data == nullptr )
        return D3DERR_INVALIDCALL;
    *texture = d3dimpl::WrapTexture( data );
    return D3D_OK;
}

int d3dTexturePageCount()
{
    return static_cast<int>( d3dimpl::Pages().size() );
}
