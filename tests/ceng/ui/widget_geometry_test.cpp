/*
 * Checks how a widget's rectangle follows its parent. It covers placement from a relative
 * rectangle, moves that carry the subtree, and resizes that reposition children by each child's
 * resize type. It also covers position strings, which are either plain numbers applied once or
 * expressions over parent and this that are evaluated again on every parent resize. Children are
 * created with new under a stack-allocated parent and are not deleted by the tests themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/ui/widget.h"
#include "ceng/ui/widgetpositionhandler.h"
#include "widget_probe.h"

namespace {

using ceng::CPoint;
using ceng::CRect;
using ceng::ui::CWidget;
using testsupport::CProbeWidget;
using testsupport::Log;

// A widget that counts the resizes of its parent it hears about.
class CListeningChild : public CWidget
{
public:
    CListeningChild( CWidget* parent, const CRect<int>& rect ) : CWidget( parent, rect, false, "child", "" ) {}
    // Counts each notification and still calls the base, so the child is repositioned like any
    // other child.
    void OnParentRectChange( const CRect<int>& old ) override
    {
        ++parentChanges;
        CWidget::OnParentRectChange( old );
    }
    int parentChanges = 0;
};

// A root whose children may follow by a chosen resize type.
class CTypedChild : public CWidget
{
public:
    // Sets the resize type in the constructor so it is in force before the first parent resize.
    CTypedChild( CWidget* parent, const CRect<int>& rect, int type ) : CWidget( parent, rect, false, "typed", "" )
    {
        SetResizeType( type );
    }
};

TEST( WidgetPlacement, ARelativeChildIsPlacedFromItsParentsCorner )
{
    CWidget parent( nullptr, CRect<int>( 100, 50, 300, 200 ), false, "parent", "" );
    CWidget* child = new CWidget( &parent, CRect<int>( 10, 10, 20, 30 ), true, "child", "" );
    // The absolute place is the parent's corner plus the offset: (100 + 10, 50 + 10).
    EXPECT_EQ( child->GetRect(), CRect<int>( 110, 60, 20, 30 ) );
    EXPECT_EQ( child->GetRelativeRect(), CRect<int>( 10, 10, 20, 30 ) );
    EXPECT_EQ( child->GetParent(), &parent );
    EXPECT_EQ( parent.GetRelativeRect(), parent.GetRect() );
}

TEST( WidgetPlacement, TheSpriteFollowsThePositionAndTheZ )
{
    // Without a graphics factory the sprite has no image to scale (see the graphics handler's
    // tests for the size).
    CWidget parent( nullptr, CRect<int>( 0, 0, 300, 200 ), false, "parent", "" );
    CWidget* child = new CWidget( &parent, CRect<int>( 10, 20, 30, 40 ), false, "child", "" );
    ASSERT_NE( child->GetSprite().Get(), nullptr );
    child->MoveBy( 5, 6 );
    // The absolute corner (10, 20) moved by (5, 6) puts the sprite at (15, 26).
    EXPECT_EQ( child->GetSprite()->GetX(), 15 );
    EXPECT_EQ( child->GetSprite()->GetY(), 26 );
    EXPECT_EQ( child->GetSprite()->GetZ(), child->GetZ() );
    EXPECT_EQ( CWidget().GetSprite().Get(), nullptr );
}

TEST( WidgetMove, ChildrenMoveWithTheirParentBeyondItsOwnClamp )
{
    CWidget root( nullptr, CRect<int>( 0, 0, 400, 300 ), false, "root", "" );
    CWidget* child = new CWidget( &root, CRect<int>( 10, 10, 100, 100 ), false, "child", "" );
    CWidget* grandchild = new CWidget( child, CRect<int>( 20, 20, 10, 10 ), false, "grandchild", "" );
    // The grandchild keeps its (10, 10) offset from the child: (50 + 10, 40 + 10).
    child->MoveTo( 50, 40 );
    EXPECT_EQ( child->GetRect(), CRect<int>( 50, 40, 100, 100 ) );
    EXPECT_EQ( grandchild->GetRect(), CRect<int>( 60, 50, 10, 10 ) );
    // A root may go to a negative x; the child moves to (45, 40) and the grandchild to (55, 50).
    root.MoveBy( -5, 0 );
    EXPECT_EQ( root.GetRect(), CRect<int>( -5, 0, 400, 300 ) );
    EXPECT_EQ( grandchild->GetRect(), CRect<int>( 55, 50, 10, 10 ) );
}

TEST( WidgetResize, ResizingToTheCurrentSizeChangesNothingAndNotifiesNoChild )
{
    CWidget root( nullptr, CRect<int>( 0, 0, 200, 100 ), false, "root", "" );
    CListeningChild* child = new CListeningChild( &root, CRect<int>( 10, 10, 20, 20 ) );
    root.Resize( 200, 100 );
    EXPECT_EQ( child->parentChanges, 0 );
    // One pixel wider counts as a change and notifies the child exactly once.
    root.Resize( 201, 100 );
    EXPECT_EQ( child->parentChanges, 1 );
}

TEST( WidgetResize, ChildrenFollowTheirParentByResizeType )
{
    // Parent at the origin, resized from 200 x 100 to 400 x 200 (factor 2 both ways).
    const struct
    {
        int type;
        CRect<int> before;
        CRect<int> after;
        const char* why;
    } cases[] = {
        { 1, { 10, 20, 30, 40 }, { 20, 40, 60, 80 }, "scale: relative place and size double" },
        { 1, { 5, 5, 5, 5 }, { 10, 10, 10, 10 }, "scale: odd sizes" },
        { 2, { 90, 40, 20, 20 }, { 190, 90, 20, 20 }, "keep centre: moves by (100, 50), same size" },
        { 0, { 150, 50, 40, 40 }, { 150, 50, 40, 40 }, "keep inside: a plain parent clamps nothing" },
        { 3, { 10, 20, 30, 40 }, { 10, 20, 30, 40 }, "any other type stays" },
    };
    // Each case builds a fresh root so no earlier resize shifts the next. For keep centre, the
    // child's centre (100, 50) in 200 x 100 becomes (200, 100) in 400 x 200, so its corner goes to
    // (190, 90).
    for( const auto& c : cases )
    {
        CWidget root( nullptr, CRect<int>( 0, 0, 200, 100 ), false, "root", "" );
        CTypedChild* child = new CTypedChild( &root, c.before, c.type );
        root.Resize( 400, 200 );
        EXPECT_EQ( child->GetRect(), c.after ) << c.why;
    }
}

TEST( WidgetResize, ScalingTruncatesTowardsZeroAndUsesTheRelativePlace )
{
    // Parent at (100, 100), 300 x 300 -> 200 x 100: factors 2/3 and 1/3.
    CWidget root( nullptr, CRect<int>( 100, 100, 300, 300 ), false, "root", "" );
    CWidget* child = new CWidget( &root, CRect<int>( 110, 130, 50, 50 ), false, "child", "" );
    // Only the offset from the parent's corner and the size are scaled, so 106 is 100 + 6 and 110
    // is 100 + 10.
    root.Resize( 200, 100 );
    // rel (10, 30) -> (6, 10); size (33, 16).
    EXPECT_EQ( child->GetRect(), CRect<int>( 106, 110, 33, 16 ) );
}

TEST( WidgetResize, AParentThatHadNoWidthOrHeightLeavesItsChildrenAsTheyAre )
{
    // Each start has a zero width or height; the root takes the new size, but neither scale nor
    // keep centre moves or resizes the child.
    for( const CRect<int>& start : { CRect<int>( 0, 0, 0, 100 ), CRect<int>( 0, 0, 200, 0 ), CRect<int>( 0, 0, 0, 0 ) } )
    {
        for( int type : { 1, 2 } )
        {
            CWidget root( nullptr, start, false, "root", "" );
            CTypedChild* child = new CTypedChild( &root, CRect<int>( 10, 20, 30, 40 ), type );
            root.Resize( 400, 200 );
            EXPECT_EQ( root.GetRect(), CRect<int>( 0, 0, 400, 200 ) );
            EXPECT_EQ( child->GetRect(), CRect<int>( 10, 20, 30, 40 ) ) << start << " type " << type;
        }
    }
}

TEST( WidgetPosition, PlainNumbersSetTheRectangleOnceAndDropTheExpressions )
{
    CWidget root( nullptr, CRect<int>( 0, 0, 200, 100 ), false, "root", "" );
    CWidget* child = new CWidget( &root, CRect<int>(), false, "child", "" );
    child->SetPosition( "10", "-5", "+30", " 40 " );
    EXPECT_EQ( child->GetRect(), CRect<int>( 10, -5, 30, 40 ) );
    child->SetPosition( "parent.x + 2", "0", "10", "10" );
    // An expression in one field is evaluated at once: parent.x is 0, so x is 2.
    EXPECT_EQ( child->GetRect(), CRect<int>( 2, 0, 10, 10 ) );
    child->SetPosition( "12.5", "", "3", "4" ); // read as a stream reads them; nothing gives 0
    EXPECT_EQ( child->GetRect(), CRect<int>( 12, 0, 3, 4 ) );
    root.Resize( 400, 200 ); // no expressions left: it scales like any child
    EXPECT_EQ( child->GetRect(), CRect<int>( 24, 0, 6, 8 ) );
}

TEST( WidgetPosition, ExpressionsAreEvaluatedNowAndAgainOnEveryParentResize )
{
    CWidget root( nullptr, CRect<int>( 0, 0, 200, 100 ), false, "root", "" );
    CWidget* window = new CWidget( &root, CRect<int>( 50, 20, 100, 60 ), false, "window", "" );
    CWidget* close = new CWidget( window, CRect<int>(), false, "close", "" );
    // Evaluated against the window: x = 50 + 100 - 25 = 125 and y = 20 + 2 = 22.
    close->SetPosition( "parent.x + parent.w - 25", "parent.y + 2", "20", "20" );
    EXPECT_EQ( close->GetRect(), CRect<int>( 125, 22, 20, 20 ) );
    window->Resize( 150, 60 );
    // Only the width changed: 50 + 150 - 25 = 175.
    EXPECT_EQ( close->GetRect(), CRect<int>( 175, 22, 20, 20 ) );
    window->MoveTo( -100, 10 ); // a move carries it along; negative numbers evaluate too
    window->Resize( 120, 80 );
    // After the move the window is at (-100, 10) and 120 wide, so x = -100 + 120 - 25 = -5 and y =
    // 10 + 2 = 12.
    EXPECT_EQ( close->GetRect(), CRect<int>( -5, 12, 20, 20 ) );
}

TEST( WidgetPosition, ThisStandsForTheWidgetsOwnRectangle )
{
    CWidget root( nullptr, CRect<int>( 0, 0, 200, 100 ), false, "root", "" );
    CWidget* child = new CWidget( &root, CRect<int>( 10, 10, 40, 20 ), false, "child", "" );
    child->SetPosition( "this.x + 5", "parent.h - this.h", "parent.w / 2", "this.h" );
    // x = 10 + 5, y = 100 - 20, w = 200 / 2, and h stays 20.
    EXPECT_EQ( child->GetRect(), CRect<int>( 15, 80, 100, 20 ) );
    // this is the rectangle as it stands at each evaluation, so x grows again to 15 + 5 = 20 while
    // w follows the new width: 300 / 2 = 150.
    root.Resize( 300, 100 );
    EXPECT_EQ( child->GetRect(), CRect<int>( 20, 80, 150, 20 ) );
}

TEST( WidgetPosition, TellsExpressionsFromNumbers )
{
    const struct
    {
        const char* text;
        bool expression;
    } cases[] = {
        { "10", false },  { "-5", false },      { "+30", false },   { " 4 0 ", false }, { "1.5", false },
        { "", false },    { "-", true },        { "+", true },      { "--5", true },    { "1+1", true },
        { "parent.x", true }, { "5e3", true }, { "- 5", false },
    };
    // Spaces inside a signed or split number keep it a number ("- 5", " 4 0 "), and so does a
    // decimal. A sign alone, a doubled sign, an operator after a digit, a letter or an exponent
    // make it an expression.
    for( const auto& c : cases )
        EXPECT_EQ( ceng::ui::CWidgetPositionHandler::IsExpression( c.text ), c.expression ) << '"' << c.text << '"';
}

} // namespace
