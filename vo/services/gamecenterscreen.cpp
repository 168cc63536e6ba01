#include "vo/services/gamecenterscreen.h"

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/gfxhandler.h"
#include "ceng/ui/uievent.h"

namespace {

const char* const board_file = "data/gfx/ui/service_board.png";
const char* const title_file = "data/gfx/ui/option_title.xml";
const char* const text_file = "data/gui/gamecenter_text.xml";
// The Back button of the other dialogs, at their place.
const char* const back_file = "data/gfx/ui/loadmenu_exit_button.xml";
const ceng::CRect<int> back_rect( 9, 35, 67, 55 );
// The board's title plate and its panel (as the board picture draws them), and the rows'
// margin inside the panel.
const ceng::CRect<int> title_rect( 140, 12, 200, 28 );
const ceng::CRect<int> panel_rect( 88, 52, 380, 258 );
const int row_margin = 16;
const unsigned int left_button = 1;

ceng::CSmartPtr<ceng::CSprite> LoadSprite( const char* file )
{
    return ceng::ui::CGfxHandler<ceng::CSmartPtr<ceng::CSprite>, ceng::CSpriteFactory>::GetSingletonPtr()->LoadSprite( file );
}

} // namespace

CGameCenterScreen::CGameCenterScreen( const std::string& text, std::function<void()> onClose ) :
    CWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(), ceng::CRect<int>( 0, 0, 480, 320 ), false, "Game service screen",
             board_file ),
    myTextLines( text ),
    myTitle( LoadSprite( title_file ) ),
    myText( LoadSprite( text_file ) ),
    myBack( LoadSprite( back_file ) ),
    myOnClose( std::move( onClose ) ),
    myPressed( false )
{
    const size_t titleEnd = text.find( '\n' );
    myTitle->SetText( text.substr( 0, titleEnd ) );
    // The rows begin after the title line and the blank lines under it.
    const size_t rows = titleEnd == std::string::npos ? text.size() : text.find_first_not_of( '\n', titleEnd );
    myText->SetText( rows == std::string::npos ? std::string() : text.substr( rows ) );
    // The base class placed only the backdrop: overrides do not run during its construction.
    RectChanged();
    ZChanged();
}

void CGameCenterScreen::OnMouseEvent( ceng::ui::CMouseEvent* event )
{
    if( ( event->GetButtons() & left_button ) == 0 )
        return;
    if( event->GetType() == ceng::ui::types::mouse_button_down )
        myPressed = true;
    else if( event->GetType() == ceng::ui::types::mouse_button_up && myPressed )
    {
        myPressed = false;
        Close();
    }
}

void CGameCenterScreen::Close()
{
    // Last: the action may delete this screen.
    const std::function<void()> close = myOnClose;
    close();
}

void CGameCenterScreen::ZChanged()
{
    if( GetSprite().Get() != nullptr )
        GetSprite()->SetZ( backdrop_z );
    for( const ceng::CSmartPtr<ceng::CSprite>& sprite : { myTitle, myText, myBack } )
        if( sprite.Get() != nullptr )
            sprite->SetZ( backdrop_z - 1 );
}

void CGameCenterScreen::RectChanged()
{
    CWidget::RectChanged();
    const ceng::CRect<int>& rect = GetRect();
    if( myTitle.Get() != nullptr )
        myTitle->MoveTo( rect.x + title_rect.x, rect.y + title_rect.y );
    if( myText.Get() != nullptr )
    {
        myText->MoveTo( rect.x + panel_rect.x + row_margin, rect.y + panel_rect.y + row_margin );
        myText->Resize( panel_rect.w - 2 * row_margin, panel_rect.h - 2 * row_margin );
    }
    if( myBack.Get() != nullptr )
        myBack->MoveTo( rect.x + back_rect.x, rect.y + back_rect.y );
}
