#include "vo/services/gamecenterscreen.h"

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/gfxhandler.h"
#include "ceng/ui/uievent.h"

namespace {

const char* const backdrop_file = "data/gui/gamecenter_backdrop.png";
const char* const text_file = "data/gui/gamecenter_text.xml";
const int margin = 20;
const unsigned int left_button = 1;

} // namespace

CGameCenterScreen::CGameCenterScreen( const std::string& text, std::function<void()> onClose ) :
    CWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(), ceng::CRect<int>( 0, 0, 480, 320 ), false, "Game service screen",
             backdrop_file ),
    myTextLines( text ),
    myText( ceng::ui::CGfxHandler<ceng::CSmartPtr<ceng::CSprite>, ceng::CSpriteFactory>::GetSingletonPtr()->LoadSprite( text_file ) ),
    myOnClose( std::move( onClose ) ),
    myPressed( false )
{
    myText->SetText( text );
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
    if( myText.Get() != nullptr )
        myText->SetZ( backdrop_z - 1 );
}

void CGameCenterScreen::RectChanged()
{
    CWidget::RectChanged();
    if( myText.Get() == nullptr )
        return;
    const ceng::CRect<int>& rect = GetRect();
    myText->MoveTo( rect.x + margin, rect.y + margin );
    myText->Resize( rect.w - 2 * margin, rect.h - 2 * margin );
}
