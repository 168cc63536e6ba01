// The "How to play" window: pages side by side, arrows that leave the screen at either end,
// and an exit that closes once.
#include "quillo_full/ui/menus/chelpwidget.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/widget_probe.h"
#include "quillo_full/flow_fixture.h"
#include "quillo_full/ui/cblackfader.h"

namespace {

using quillo::CHelpWidget;

class HelpWidget : public flowtest::FlowFixture
{
protected:
    HelpWidget() : help( new CHelpWidget( testsupport::Desktop(), ceng::CRect<int>( 0, 0, 480, 320 ), "help Window" ) )
    {
    }
    ~HelpWidget() override { delete ceng::ui::CDesktopWidget::GetSingletonPtr(); }

    // The page centred on the screen, 0 to 3; -1 when none is.
    int ShownPage() const
    {
        int shown = -1;
        for( int i = 0; i < CHelpWidget::page_count; ++i )
        {
            const ceng::CRect<int> r = help->myPages[ i ]->GetRect();
            if( std::abs( r.x + r.w / 2 - 240 ) <= 1 && std::abs( r.y + r.h / 2 - 160 ) <= 1 )
                shown = i;
        }
        return shown;
    }
    bool PrevShown() const { return help->myPrevButton->GetRect().x == 9; }
    bool NextShown() const { return help->myNextButton->GetRect().x == 442; }

    CHelpWidget* help;
};

TEST_F( HelpWidget, NextAndPreviousStepThroughTheFourPagesAndHideTheArrowsAtTheEnds )
{
    // After n presses of "next": the page shown and whether each arrow is in place.
    const struct
    {
        int nexts;
        int page;
        bool prev;
        bool next;
    } cases[] = { { 0, 0, false, true }, { 1, 1, true, true }, { 2, 2, true, true },
                  { 3, 3, true, false }, { 4, 3, true, false }, { 5, 3, true, false } };
    for( const auto& c : cases )
    {
        while( help->myPageOffset != 0 )
            help->OnPrev();
        for( int i = 0; i < c.nexts; ++i )
            help->OnNext();
        EXPECT_EQ( ShownPage(), c.page ) << c.nexts << " presses";
        EXPECT_EQ( PrevShown(), c.prev ) << c.nexts << " presses";
        EXPECT_EQ( NextShown(), c.next ) << c.nexts << " presses";
        // A hidden arrow waits exactly one screen to the left.
        if( !c.prev )
        {
            EXPECT_EQ( help->myPrevButton->GetRect().x, 9 - 480 );
        }
        if( !c.next )
        {
            EXPECT_EQ( help->myNextButton->GetRect().x, 442 - 480 );
        }
    }
    // Back from the last page to the first; a further "previous" changes nothing.
    for( int i = 0; i < 4; ++i )
        help->OnPrev();
    EXPECT_EQ( ShownPage(), 0 );
    EXPECT_FALSE( PrevShown() );
    EXPECT_TRUE( NextShown() );
}

TEST_F( HelpWidget, TheArrowButtonsTurnThePagesWhenTapped )
{
    testsupport::Click( 442 + 14, 207 + 18 );
    EXPECT_EQ( ShownPage(), 1 );
    testsupport::Click( 9 + 14, 207 + 18 );
    EXPECT_EQ( ShownPage(), 0 );
}

TEST_F( HelpWidget, ExitClosesOnceAndReportsClosedAfterTheWait )
{
    Threads( 100 );
    testsupport::Click( 9 + 33, 35 + 27 );
    ASSERT_TRUE( help->myIsDying );
    const unsigned int dyingTime = help->myDyingTime;
    Threads( 700 );
    help->KillMe(); // a second tap during the fade
    EXPECT_EQ( help->myDyingTime, dyingTime );
    Threads( 750 );
    EXPECT_FALSE( help->IsClosed() ); // exactly 1450 ms
    Threads( 1 );
    EXPECT_TRUE( help->IsClosed() );
}

} // namespace
