/*
 * Routes mouse events through a small tree of probe widgets with two children. It checks the hit
 * test, which widget handles each event, and the over and out events sent as the pointer changes
 * widget. The hit test returns one candidate per call, front child first and then the parent, and
 * routing takes the first candidate that does not ignore the event's code.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/ui/widget.h"
#include "widget_probe.h"

namespace {

using ceng::CPoint;
using ceng::CRect;
using ceng::ui::CMouseEvent;
using ceng::ui::CWidget;
using testsupport::CProbeWidget;
using testsupport::Log;
namespace types = ceng::ui::types;

// A root at the origin with two overlapping children; B was added last, so it is on top.
//   root (0, 0, 200, 100); A (10, 10, 50, 50); B (40, 10, 50, 50); overlap x 40..59.
struct CTree
{
    // The root is owned here; a and b are created with new under it and are not deleted
    // separately.
    CTree() :
        root( new CProbeWidget( log, nullptr, CRect<int>( 0, 0, 200, 100 ), "root" ) ),
        a( new CProbeWidget( log, root.get(), CRect<int>( 10, 10, 50, 50 ), "A" ) ),
        b( new CProbeWidget( log, root.get(), CRect<int>( 40, 10, 50, 50 ), "B" ) )
    {
    }

    void Send( types::event type, int x, int y, unsigned int buttons = 0 )
    {
        CMouseEvent event( type, x, y, buttons, nullptr );
        // Sent to the root, which does all the routing.
        root->OnEvent( &event );
    }

    Log log;
    std::unique_ptr<CProbeWidget> root;
    CProbeWidget* a;
    CProbeWidget* b;
};

TEST( WidgetHitTest, ChainedCallsListTheCandidatesTopToBottomThenTheWidgetThenNull )
{
    CTree tree;
    const CPoint<int> overlap( 45, 20 );
    CWidget* first = tree.root->ChildAtNotRecursive( overlap, nullptr );
    // Each call takes the previous answer and returns the candidate below it; after the root
    // itself comes null.
    CWidget* second = tree.root->ChildAtNotRecursive( overlap, first );
    CWidget* third = tree.root->ChildAtNotRecursive( overlap, second );
    EXPECT_EQ( first, tree.b );
    EXPECT_EQ( second, tree.a );
    EXPECT_EQ( third, tree.root.get() );
    EXPECT_EQ( tree.root->ChildAtNotRecursive( overlap, third ), nullptr );
}

TEST( WidgetHitTest, LeftAndTopEdgesAreInsideRightAndBottomEdgesAreNot )
{
    CTree tree;
    const struct
    {
        CPoint<int> p;
        const char* expected;
        const char* why;
    } cases[] = {
        { { 10, 10 }, "A", "left and top edge" },
        { { 9, 10 }, "root", "one left of A" },
        { { 89, 59 }, "B", "last pixel of B" },
        { { 90, 30 }, "root", "B's right edge (x + w)" },
        { { 70, 60 }, "root", "B's bottom edge (y + h)" },
        { { 199, 99 }, "root", "the root's last pixel" },
        { { 200, 50 }, "none", "the root's right edge" },
        { { 50, 100 }, "none", "the root's bottom edge" },
    };
    // Rectangles are half-open: A's (10, 10, 50, 50) covers x 10..59 and y 10..59.
    for( const auto& c : cases )
    {
        CWidget* hit = tree.root->ChildAtNotRecursive( c.p, nullptr );
        EXPECT_EQ( hit == nullptr ? std::string( "none" ) : hit->GetName(), c.expected ) << c.why;
    }
}

TEST( WidgetRouting, OnlyTheTopmostWidgetUnderThePointerHandlesAMouseEvent )
{
    CTree tree;
    tree.Send( types::mouse_button_down, 45, 20, 1 );
    tree.Send( types::mouse_button_down, 15, 20, 1 );
    tree.Send( types::mouse_button_down, 150, 20, 1 );
    // The last press produces nothing, not even an out for the root.
    tree.Send( types::mouse_button_down, 500, 20, 1 ); // outside everything: lost
    EXPECT_EQ( tree.log, ( Log{ "B over 45 20", "B down 45 20", "B out 15 20", "A over 15 20", "A down 15 20",
                                "A out 150 20", "root over 150 20", "root down 150 20" } ) );
}

TEST( WidgetRouting, AChildIgnoringTheCodeLetsTheEventFallThroughToTheNextCandidate )
{
    struct
    {
        bool bIgnores;
        bool aIgnores;
        bool rootIgnores;
        const char* handler;
    } cases[] = {
        { false, false, false, "B" },
        { true, false, false, "A" },    // B ignores: A below it
        { true, true, false, "root" },  // both ignore: the parent itself
        { true, true, true, "nobody" }, // the parent ignores too: lost
        { false, true, false, "B" },    // A's ignoring does not matter while B is on top
    };
    for( const auto& c : cases )
    {
        CTree tree;
        tree.b->SetEventIgnore( types::mouse_button_down, c.bIgnores );
        tree.a->SetEventIgnore( types::mouse_button_down, c.aIgnores );
        tree.root->SetEventIgnore( types::mouse_button_down, c.rootIgnores );
        // (45, 20) is in both A and B; the over goes to the same widget that handles the press.
        tree.Send( types::mouse_button_down, 45, 20, 1 );
        const std::string handler = c.handler;
        const Log expected = handler == "nobody" ? Log{} : Log{ handler + " over 45 20", handler + " down 45 20" };
        EXPECT_EQ( tree.log, expected ) << handler;
    }
}

TEST( WidgetRouting, MovingFromAToBGivesAMouseOutThenBAMouseOverBeforeBsMove )
{
    CTree tree;
    tree.Send( types::mouse_move, 15, 20 );
    tree.Send( types::mouse_move, 20, 20 ); // still on A: no over again
    tree.Send( types::mouse_move, 70, 20 );
    // The out carries the new position and comes before B's over and move.
    EXPECT_EQ( tree.log, ( Log{ "A over 15 20", "A move 15 20", "A move 20 20", "A out 70 20", "B over 70 20",
                                "B move 70 20" } ) );
    EXPECT_EQ( CMouseEvent::myCurrentlyOn, tree.b );
}

TEST( WidgetRouting, AWidgetIgnoringOverOrOutStillBecomesTheWidgetUnderThePointer )
{
    CTree tree;
    tree.a->SetEventIgnore( types::mouse_out, true );
    tree.b->SetEventIgnore( types::mouse_over, true );
    tree.Send( types::mouse_move, 15, 20 );
    tree.Send( types::mouse_move, 70, 20 );
    // A still loses the pointer and B still gains it; only the ignored events are not delivered.
    EXPECT_EQ( tree.log, ( Log{ "A over 15 20", "A move 15 20", "B move 70 20" } ) );
    EXPECT_EQ( CMouseEvent::myCurrentlyOn, tree.b );
}

TEST( WidgetRouting, CodesAboveTenAndUnroutedCodesReachNobody )
{
    CTree tree;
    // The probe's name table lists 2 and 3 as out and over and stops at ten; sent directly, these
    // codes reach no widget and set no current widget.
    for( types::event code : { 2, 3, 11, 42 } )
    {
        CMouseEvent event( code, 15, 20, 1, nullptr );
        tree.root->OnEvent( &event );
    }
    EXPECT_TRUE( tree.log.empty() );
    EXPECT_EQ( CMouseEvent::myCurrentlyOn, nullptr );
}

TEST( WidgetRouting, TheEndOfABatchGoesToTheWidgetUnderThePointer )
{
    CTree tree;
    tree.Send( types::event_end, 15, 20 );
    // With no widget under the pointer yet, the end first makes A current with an over.
    EXPECT_EQ( tree.log, ( Log{ "A over 15 20", "A end 15 20" } ) );
}

TEST( WidgetEvents, FocusCodesAreIgnoredUntilAWidgetAsksForThem )
{
    Log log;
    CProbeWidget widget( log, nullptr, CRect<int>( 0, 0, 10, 10 ), "W" );
    EXPECT_TRUE( widget.IgnoresEvent( types::focus_gained ) );
    EXPECT_TRUE( widget.IgnoresEvent( types::focus_lost ) );
    // Focus codes start ignored, so setting ignore again adds nothing and a single false is enough
    // to clear it.
    widget.SetEventIgnore( types::focus_gained, true ); // already ignored: one entry stays
    widget.SetEventIgnore( types::focus_gained, false );
    EXPECT_FALSE( widget.IgnoresEvent( types::focus_gained ) );
    EXPECT_TRUE( widget.IgnoresEvent( types::focus_lost ) );
    EXPECT_FALSE( widget.IgnoresEvent( types::mouse_move ) );

    // A default-constructed widget ignores the focus codes as well.
    const CWidget plain;
    EXPECT_TRUE( plain.IgnoresEvent( types::focus_gained ) );
    EXPECT_TRUE( plain.IgnoresEvent( types::focus_lost ) );
}

} // namespace
