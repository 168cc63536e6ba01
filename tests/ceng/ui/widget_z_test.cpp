/*
 * Checks the z values a widget tree keeps. A root starts at 25, and each widget's subtree takes a
 * run of consecutive lower values just below it, with front subtrees getting the lowest. Adding,
 * raising or deleting a widget renumbers its siblings so the runs stay packed. GetZSize counts a
 * widget together with all its descendants.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/ui/widget.h"

namespace {

using ceng::CRect;
using ceng::ui::CWidget;

CWidget* Child( CWidget* parent, const std::string& name )
{
    // An absolute rectangle at the origin; only the position in the tree matters here.
    return new CWidget( parent, CRect<int>( 0, 0, 10, 10 ), false, name, "" );
}

// "name:z" for the widget and its subtree, front child first.
std::string Stack( const CWidget* widget )
{
    // Depth first, with children in GetChildren order, which is front first.
    std::string text = widget->GetName() + ":" + std::to_string( widget->GetZ() );
    for( const CWidget* child : widget->GetChildren() )
        text += " " + Stack( child );
    return text;
}

TEST( WidgetZ, ANewChildGoesInFrontWithTheLowestValue )
{
    CWidget root( nullptr, CRect<int>( 0, 0, 100, 100 ), false, "root", "" );
    EXPECT_EQ( root.GetZ(), 25 );
    EXPECT_EQ( root.GetZSize(), 1 );
    CWidget* first = Child( &root, "first" );
    EXPECT_EQ( first->GetZ(), 24 );
    EXPECT_EQ( root.GetZSize(), 2 );
    CWidget* second = Child( &root, "second" );
    EXPECT_EQ( second->GetZ(), 23 );
    EXPECT_EQ( first->GetZ(), 24 );
    EXPECT_EQ( root.GetZSize(), 3 );
    EXPECT_EQ( root.GetChildren().front(), second );
}

TEST( WidgetZ, AGrowingSubtreePushesTheSiblingsInFrontOfItDownToTheRoot )
{
    CWidget root( nullptr, CRect<int>( 0, 0, 100, 100 ), false, "root", "" );
    CWidget* a = Child( &root, "A" );
    CWidget* b = Child( &root, "B" );
    // A1 takes 23, right below A, which pushes B in front down to 22.
    Child( a, "A1" );
    EXPECT_EQ( Stack( &root ), "root:25 B:22 A:24 A1:23" );
    EXPECT_EQ( root.GetZSize(), 4 );
    Child( Child( b, "B1" ), "B11" );
    EXPECT_EQ( Stack( &root ), "root:25 B:22 B1:21 B11:20 A:24 A1:23" );
    EXPECT_EQ( a->GetZSize(), 2 );
    EXPECT_EQ( b->GetZSize(), 3 );
    EXPECT_EQ( root.GetZSize(), 6 );
}

TEST( WidgetZ, RaiseBringsAWidgetAndItsSubtreeToTheFront )
{
    CWidget root( nullptr, CRect<int>( 0, 0, 100, 100 ), false, "root", "" );
    CWidget* a = Child( &root, "A" );
    Child( a, "A1" );
    CWidget* b = Child( &root, "B" );
    Child( &root, "C" );
    EXPECT_EQ( Stack( &root ), "root:25 C:21 B:22 A:24 A1:23" );
    // A and A1 take the lowest values; C and B, now behind, move up to 23 and 24.
    a->Raise();
    EXPECT_EQ( Stack( &root ), "root:25 A:22 A1:21 C:23 B:24" );
    b->Raise();
    EXPECT_EQ( Stack( &root ), "root:25 B:21 A:23 A1:22 C:24" );
    root.Raise(); // a root has nowhere to go
    EXPECT_EQ( root.GetZ(), 25 );
}

TEST( WidgetZ, RemovingAChildClosesTheGap )
{
    CWidget root( nullptr, CRect<int>( 0, 0, 100, 100 ), false, "root", "" );
    CWidget* a = Child( &root, "A" );
    Child( a, "A1" );
    Child( &root, "B" );
    // Deleting A removes A1 too, and B rises to 24, next to the root.
    delete a;
    EXPECT_EQ( Stack( &root ), "root:25 B:24" );
    EXPECT_EQ( root.GetZSize(), 2 );
}

TEST( WidgetZ, SpritesTakeTheirWidgetsZ )
{
    CWidget root( nullptr, CRect<int>( 0, 0, 100, 100 ), false, "root", "" );
    CWidget* a = Child( &root, "A" );
    CWidget* b = Child( &root, "B" );
    a->Raise();
    for( const CWidget* widget : { a, b } )
    {
        ASSERT_NE( widget->GetSprite().Get(), nullptr );
        // The sprites follow the renumbering done by Raise.
        EXPECT_EQ( widget->GetSprite()->GetZ(), widget->GetZ() ) << widget->GetName();
    }
}

} // namespace
