/*
 * The title menu's leaderboard window. Its group buttons are built from a table of captions and
 * slots, and each slot calls ShowLeaderboard with its service category and button index.
 * ShowLeaderboard marks the window as waiting, dims the other buttons, stores the window in the
 * file's delegate and asks the manager for the board. When the board or an achievements view
 * finishes, the delegate clears the waiting flag and lights every button again. The destructor
 * clears the delegate's pointer, so a late callback finds no window.
 */
#include "quillo_full/ui/menus/cleaderboardwidget.h"

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "vo/services/quillogamecenterdelegate.h"
#include "vo/services/quillogamecentermanager.h"

namespace quillo {

namespace {

// Alpha of the buttons not pressed while a board is open, out of 255 for fully lit.
const unsigned char dimmed_alpha = 64;

// The one delegate of every leaderboard window: a closed board lets the window that asked
// for it take presses again, all its buttons lit.
class CLeaderboardWidgetGameCenterDelegate : public CQuilloGameCenterDelegateAdapter
{
public:
    void LeaderboardViewControllerDidFinish() override { Done(); }
    void AchievementViewControllerDidFinish() override { Done(); }

    // This pointer is not owned. ShowLeaderboard sets it, and the window's destructor clears it.
    CLeaderboardWidget* myWidget = nullptr;

private:
    void Done()
    {
        // A board that closes after its window has gone does nothing.
        if( myWidget == nullptr )
            return;
        myWidget->myIsWaiting = false;
        myWidget->DeselectButtons();
    }
};

// One object serves every window. It remembers only the window that asked last.
CLeaderboardWidgetGameCenterDelegate theDelegate;

typedef void ( CLeaderboardWidget::*GroupSlot )();

// The table order sets each button's index: row i is myGroupButtons[i], and the index each OnClick
// slot passes matches its row.
const struct
{
    const char* caption;
    GroupSlot slot;
} groups[ CLeaderboardWidget::group_count ] = {
    { "Introduction", &CLeaderboardWidget::OnClickIntroduction },
    { "Easy", &CLeaderboardWidget::OnClickEasy },
    { "Middle", &CLeaderboardWidget::OnClickMiddle },
    { "Hard", &CLeaderboardWidget::OnClickHard },
    { "Very Hard", &CLeaderboardWidget::OnClickVeryHard },
};

} // namespace

CLeaderboardWidget::CLeaderboardWidget( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect,
                                        const std::string& name ) :
    CMenuDialog( parent, rect, name, "data/gfx/ui/helpmenu_background.xml" ),
    myIsWaiting( false ),
    myExitButton( NewExitButton( this, 200 ) ),
    myGroupButtons()
{
    myExitButton->myClickSignal.Connect( new ceng::CSlot( this, &CLeaderboardWidget::KillMe ) );
    for( int i = 0; i < group_count; ++i )
    {
        // Button i is placed at (240, 80 + 35 i). For example, the fifth button (i = 4) sits at y
        // 220.
        myGroupButtons[ i ] = NewTextButton( this, "introduction_button", groups[ i ].caption, 240, 80 + 35 * i );
        myGroupButtons[ i ]->myClickSignal.Connect( new ceng::CSlot( this, groups[ i ].slot ) );
    }
    // The window's background carries a title plate; an empty plate reads as a fault.
    myTitle = ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( "data/gfx/ui/mainmenu_text_button.xml" );
    myTitle->MoveCenterTo( 240, 20 );
    myTitle->SetZ( 0 );
    myTitle->SetText( "Best Times" );
}

CLeaderboardWidget::~CLeaderboardWidget()
{
    // The pointer is cleared only if it points at this window, so it is left alone if another
    // window has asked since.
    if( theDelegate.myWidget == this )
        theDelegate.myWidget = nullptr;
}

void CLeaderboardWidget::OnMouseEvent( ceng::ui::CMouseEvent* event )
{
    // While the window is closing, mouse events are dropped before they reach any button.
    if( myIsDying )
        return;
    CMenuDialog::OnMouseEvent( event );
}

void CLeaderboardWidget::OnClickIntroduction()
{
    ShowLeaderboard( CQuilloGameCenterManager::INTRODUCTION_LEADERBORD_DOMAIN, 0 );
}

void CLeaderboardWidget::OnClickEasy()
{
    ShowLeaderboard( CQuilloGameCenterManager::EASY_LEADERBORD_DOMAIN, 1 );
}

void CLeaderboardWidget::OnClickMiddle()
{
    ShowLeaderboard( CQuilloGameCenterManager::MIDDLE_LEADERBORD_DOMAIN, 2 );
}

void CLeaderboardWidget::OnClickHard()
{
    ShowLeaderboard( CQuilloGameCenterManager::HARD_LEADERBORD_DOMAIN, 3 );
}

void CLeaderboardWidget::OnClickVeryHard()
{
    ShowLeaderboard( CQuilloGameCenterManager::VERYHARD_LEADERBORD_DOMAIN, 4 );
}

void CLeaderboardWidget::ShowLeaderboard( std::string category, int index )
{
    // A press while a board is still open is dropped until the delegate's callback clears
    // myIsWaiting.
    if( myIsDying || myIsWaiting )
        return;
    myIsWaiting = true;
    SelectOneButton( index );
    // The pointer is set before the manager is called, so a finish reported during that call
    // already reaches this window.
    theDelegate.myWidget = this;
    CQuilloGameCenterManager::GetSingletonPtr()->ShowLeaderboard( &theDelegate, category );
}

void CLeaderboardWidget::SelectOneButton( int index )
{
    // Buttons without a sprite are skipped, both here and in DeselectButtons.
    for( int i = 0; i < group_count; ++i )
        if( i != index && myGroupButtons[ i ]->GetSprite().Get() != nullptr )
            myGroupButtons[ i ]->GetSprite()->SetAlpha( dimmed_alpha );
}

void CLeaderboardWidget::DeselectButtons()
{
    for( ceng::ui::CButtonWidget* button : myGroupButtons )
        if( button->GetSprite().Get() != nullptr )
            button->GetSprite()->SetAlpha( 255 );
}

void CLeaderboardWidget::KillMe()
{
    // This passes false, where the help and level-select windows pass true. This window closes
    // without fading the screen to black.
    StartClosing( false );
}

} // namespace quillo
