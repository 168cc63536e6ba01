/*
 * Builds a full-screen tap target on the desktop, connects its click to Command_Restart and fades
 * its caption in. Both the tap and the decline end in Close, which starts the overlay's closing
 * and fades the caption out. COwnedWidget holds the target, so it is deleted here only if the
 * desktop has not already deleted it.
 */
#include "quillo_full/ui/menus/crestartlevelmenu.h"

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/menus/spriteanimations.h"

namespace quillo {

namespace {

const char* const tap_sprite = "data/gfx/ui/restartmenu_tap.xml";
const unsigned int restart_fade_ms = 1400;
const unsigned int caption_fade_ms = 1200;

} // namespace

CRestartLevelMenu::CRestartLevelMenu() :
    myRestartChosen( false )
{
    ceng::ui::CButtonWidget* target = new ceng::ui::CButtonWidget(
        ceng::ui::CDesktopWidget::GetSingletonPtr(), ceng::CRect<int>( 0, 0, 480, 320 ), false, "restart Window", tap_sprite, 1 );
    myTapTarget.Reset( target );
    target->myClickSignal.Connect( new ceng::CSlot( this, &CRestartLevelMenu::Command_Restart ) );
    StartFadeIn( target->GetSprite().Get(), caption_fade_ms );
}

CRestartLevelMenu::~CRestartLevelMenu() = default;

void CRestartLevelMenu::Update()
{
    myOverlay.Animate();
}

void CRestartLevelMenu::CreateRandomAlphaValues()
{
    myOverlay.CreateRandomAlphaValues();
}

void CRestartLevelMenu::Command_Restart()
{
    // Without this guard, a second tap during the closing would start another fade to black.
    if( IsClosing() )
        return;
    myRestartChosen = true;
    FadeToBlack( restart_fade_ms );
    Close();
}

void CRestartLevelMenu::Command_Decline()
{
    if( !IsClosing() )
        Close();
}

void CRestartLevelMenu::Close()
{
    myOverlay.StartClosing();
    // The desktop may already have deleted the target, so the caption fade starts only while it
    // still exists.
    if( ceng::ui::CButtonWidget* target = GetTapTarget() )
        StartAlphaFade( target->GetSprite().Get(), 0, caption_fade_ms );
}

} // namespace quillo
