/*
 * Builds the "How to play" window: previous and next arrows, an exit button, page sprites laid
 * side by side, and a title plate. A single integer page offset, from 0 down to last_offset,
 * decides which page sits on screen. Each arrow moves the offset by one, then lays out the pages
 * and shows or hides the arrows again.
 */
#include "quillo_full/ui/menus/chelpwidget.h"

#include <string>

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/utils/signalslot/signalslot.h"

namespace quillo {

namespace {

// With four pages this is -3, the offset of the last page.
const int last_offset = -( CHelpWidget::page_count - 1 );
const int page_z = 1;

} // namespace

CHelpWidget::CHelpWidget( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const std::string& name ) :
    CMenuDialog( parent, rect, name, "data/gfx/ui/helpmenu_background.xml" ),
    myPageOffset( 0 ),
    myPrevButton( nullptr ),
    myNextButton( nullptr ),
    myExitButton( nullptr ),
    myPrevHomeX( 0 ),
    myNextHomeX( 0 )
{
    myPrevButton = NewDialogButton( this, ceng::CRect<int>( 9, 207, 28, 36 ), "prev_button",
                                    "data/gfx/ui/loadmenu_prev_button.xml" );
    myNextButton = NewDialogButton( this, ceng::CRect<int>( 442, 207, 28, 36 ), "next_button",
                                    "data/gfx/ui/loadmenu_next_button.xml" );
    // The arrows' x is read before SetButtonVisibility first passes it to SetArrowShown.
    myPrevHomeX = myPrevButton->GetRect().x;
    myNextHomeX = myNextButton->GetRect().x;
    SetButtonVisibility();
    myExitButton = NewExitButton( this, 0 );

    ceng::CSpriteFactory* factory = ceng::CSpriteFactory::GetSingletonPtr();
    for( int i = 0; i < page_count; ++i )
    {
        // Page file names count from 1: index 0 loads help1.jpg and index 3 loads help4.jpg.
        myPages[ i ] = factory->GetSprite( "data/gfx/ui/help" + std::to_string( i + 1 ) + ".jpg" );
        myPages[ i ]->SetZ( page_z );
    }
    LayoutPages();

    myTitle = factory->GetSprite( "data/gfx/ui/mainmenu_text_button.xml" );
    myTitle->MoveCenterTo( 240, 20 );
    myTitle->SetZ( 0 );
    myTitle->SetText( "How to play" );

    myPrevButton->myClickSignal.Connect( new ceng::CSlot( this, &CHelpWidget::OnPrev ) );
    myNextButton->myClickSignal.Connect( new ceng::CSlot( this, &CHelpWidget::OnNext ) );
    myExitButton->myClickSignal.Connect( new ceng::CSlot( this, &CHelpWidget::KillMe ) );
}

CHelpWidget::~CHelpWidget() = default;

void CHelpWidget::LayoutPages()
{
    for( int i = 0; i < page_count; ++i )
        myPages[ i ]->MoveCenterTo( 240 + 480 * ( i + myPageOffset ), 160 );
}

void CHelpWidget::OnNext()
{
    // On the last page the next arrow does nothing, so the offset never goes below last_offset.
    if( myPageOffset <= last_offset )
        return;
    --myPageOffset;
    LayoutPages();
    SetButtonVisibility();
}

void CHelpWidget::OnPrev()
{
    // On the first page the previous arrow does nothing, so the offset never goes above 0.
    if( myPageOffset >= 0 )
        return;
    ++myPageOffset;
    LayoutPages();
    SetButtonVisibility();
}

void CHelpWidget::SetButtonVisibility()
{
    // The previous arrow shows unless the first page is on screen, and the next arrow shows unless
    // the last page is.
    SetArrowShown( myPrevButton, myPrevHomeX, myPageOffset != 0 );
    SetArrowShown( myNextButton, myNextHomeX, myPageOffset != last_offset );
}

void CHelpWidget::KillMe()
{
    StartClosing( true );
}

} // namespace quillo
