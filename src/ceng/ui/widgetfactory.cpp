/*
 * Stores widget makers by class name and class names by type. Because emplace leaves an existing
 * entry untouched, the first registration of a name wins.
 */
#include "ceng/ui/widgetfactory.h"

namespace ceng {
namespace ui {

void CWidgetFactory::RegisterHandCraftedWidget( const std::string& name, std::unique_ptr<impl::IGenericMaker> maker )
{
    if( maker )
        myMakers.emplace( name, std::move( maker ) );
}

CWidget* CWidgetFactory::GetWidget( const std::string& name )
{
    const auto maker = myMakers.find( name );
    // An unknown name yields null without calling any maker.
    return maker == myMakers.end() ? nullptr : maker->second->GetWidget();
}

std::string CWidgetFactory::GetClassName( const std::type_info& type ) const
{
    const auto name = myNames.find( std::type_index( type ) );
    return name == myNames.end() ? std::string() : name->second;
}

} // namespace ui
} // namespace ceng
