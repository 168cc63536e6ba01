/*
 * Gives every title-menu window a closing clock and provides helpers that build and place the
 * windows' buttons. A window's timer runs from construction. StartClosing records its reading
 * once, and IsClosed compares later readings with that mark so the owner knows when to delete the
 * window. The free functions create buttons with their sprites at Z 0 and position them in screen
 * pixels.
 */
#include "quillo_full/ui/menus/cmenudialog.h"

#include "ceng/ui/buttonwidget.h"
#include "quillo_full/ui/cblackfader.h"

namespace quillo {

namespace {

// This is 1400 ms against the 1450 ms of close_wait_ms, so the fade's time is over 50 ms before
// IsClosed can turn true.
const unsigned int close_fade_ms = 1400;
const int offscreen_shift = 480;

} // namespace

CMenuDialog::CMenuDialog( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const std::string& name,
                          const std::string& sprite_file ) :
    CWidget( parent, rect, false, name, sprite_file ),
    myIsDying( false ),
    myDyingTime( 0 )
{
}

CMenuDialog::~CMenuDialog() = default;

bool CMenuDialog::IsClosed() const
{
    // The test is strictly greater: with a dying time of 1000, a reading of 2450 still gives false
    // and 2451 gives true.
    return myIsDying && myTimer.GetTime() - myDyingTime > close_wait_ms;
}

void CMenuDialog::StartClosing( bool fade )
{
    // A second call keeps the first dying time and starts no second fade, whatever fade says.
    if( myIsDying )
        return;
    myDyingTime = myTimer.GetTime();
    myIsDying = true;
    if( fade )
        FadeToBlack( close_fade_ms );
}

void SetArrowShown( ceng::ui::CButtonWidget* arrow, int homeX, bool shown )
{
    if( arrow == nullptr )
        return;
    // The arrow is taken to be either at homeX or at homeX - 480. Showing moves any x other than
    // homeX right by 480, so with homeX 400 a hidden arrow sits at -80.
    const bool atHome = arrow->GetRect().x == homeX;
    if( shown && !atHome )
        arrow->MoveBy( offscreen_shift, 0 );
    else if( !shown && atHome )
        arrow->MoveBy( -offscreen_shift, 0 );
}

ceng::ui::CButtonWidget* NewDialogButton( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect,
                                          const std::string& name, const std::string& sprite_file )
{
    ceng::ui::CButtonWidget* button = new ceng::ui::CButtonWidget( parent, rect, false, name, sprite_file, 1 );
    // A button whose sprite failed to load is returned without a Z set.
    if( button->GetSprite().Get() != nullptr )
        button->GetSprite()->SetZ( 0 );
    return button;
}

ceng::ui::CButtonWidget* NewExitButton( ceng::ui::CWidget* parent, int drop )
{
    ceng::ui::CButtonWidget* exit = NewDialogButton( parent, ceng::CRect<int>( 9, 35, 67, 55 ), "exit_button",
                                                     "data/gfx/ui/loadmenu_exit_button.xml" );
    // drop counts down from y 35, so a drop of 200 puts the button at y 235.
    if( drop != 0 )
        exit->MoveBy( 0, drop );
    return exit;
}

ceng::ui::CButtonWidget* NewTextButton( ceng::ui::CWidget* parent, const std::string& name,
                                        const std::string& caption, int x, int y )
{
    ceng::ui::CButtonWidget* button = new ceng::ui::CButtonWidget( parent, ceng::CRect<int>( 0, 0, 10, 10 ), false,
                                                                   name, "data/gfx/ui/option_text.xml", 1 );
    ceng::CSmartPtr<ceng::CSprite> sprite = button->GetSprite();
    // Without a sprite the button keeps its 10 x 10 placeholder at (0, 0) and has no caption.
    if( sprite.Get() == nullptr )
        return button;
    sprite->SetText( caption );
    sprite->SetWidthByOwnTextWidth();
    sprite->MoveCenterTo( x, y );
    sprite->SetZ( 0 );
    const ceng::CRect<int> r = sprite->GetRect();
    // The button still stands at (0, 0), so moving it by the sprite's corner puts it on that
    // corner. Resize then makes it cover the sprite exactly.
    button->MoveBy( r.x, r.y );
    button->Resize( r.w, r.h );
    return button;
}

} // namespace quillo
