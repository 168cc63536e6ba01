/*
 * Checks the singleton factory that makes widgets by class name. The toolkit's classes are
 * registered at start-up, unknown names give null, a name keeps its first maker, and GetClassName
 * maps a type back to its registered name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/modifiedbuttonwidget.h"
#include "ceng/ui/widget.h"
#include "ceng/ui/widgetfactory.h"

namespace {

using ceng::ui::CWidget;
using ceng::ui::CWidgetFactory;

class CFirstKind : public CWidget
{
};
class CSecondKind : public CWidget
{
};

TEST( WidgetFactory, TheToolkitsClassesAreRegisteredAtStartUp )
{
    CWidgetFactory* factory = CWidgetFactory::GetSingletonPtr();
    // Made widgets are new objects held by the caller, hence unique_ptr; the desktop's result is
    // not wrapped because it is the singleton.
    std::unique_ptr<CWidget> widget( factory->GetWidget( "CWidget" ) );
    std::unique_ptr<CWidget> button( factory->GetWidget( "CButtonWidget" ) );
    std::unique_ptr<CWidget> modified( factory->GetWidget( "CModifiedButtonWidget" ) );
    ASSERT_NE( widget, nullptr );
    EXPECT_EQ( typeid( *widget ), typeid( CWidget ) );
    ASSERT_NE( dynamic_cast<ceng::ui::CButtonWidget*>( button.get() ), nullptr );
    EXPECT_EQ( button->GetResizeType(), 2 );
    ASSERT_NE( dynamic_cast<ceng::ui::CModifiedButtonWidget*>( modified.get() ), nullptr );
    EXPECT_EQ( factory->GetClassName( typeid( ceng::ui::CButtonWidget ) ), "CButtonWidget" );
    // The desktop's maker hands out the one desktop.
    EXPECT_EQ( factory->GetWidget( "CDesktopWidget" ), ceng::ui::CDesktopWidget::GetSingletonPtr() );
    EXPECT_EQ( factory->GetWidget( "CNoSuchWidget" ), nullptr );
}

TEST( WidgetFactory, ANameKeepsItsFirstMaker )
{
    CWidgetFactory* factory = CWidgetFactory::GetSingletonPtr();
    // A null pointer of the wanted type selects the maker.
    factory->RegisterWidget( "Kind", static_cast<const CFirstKind*>( nullptr ) );
    factory->RegisterWidget( "Kind", static_cast<const CSecondKind*>( nullptr ) );
    std::unique_ptr<CWidget> made( factory->GetWidget( "Kind" ) );
    EXPECT_EQ( typeid( *made ), typeid( CFirstKind ) );
    // The second registration does not replace the maker but still maps CSecondKind to the name.
    EXPECT_EQ( factory->GetClassName( typeid( CSecondKind ) ), "Kind" );
    EXPECT_EQ( factory->GetClassName( typeid( int ) ), "" );
}

} // namespace
