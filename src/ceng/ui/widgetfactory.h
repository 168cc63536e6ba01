#ifndef CENG_UI_WIDGETFACTORY_H
#define CENG_UI_WIDGETFACTORY_H

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "ceng/designpatterns/singleton.h"

namespace ceng {
namespace ui {

class CWidget;

namespace impl {

/// Makes one kind of widget.
class IGenericMaker
{
public:
    virtual ~IGenericMaker() = default;
    /// A widget of the maker's kind; the caller owns it unless the kind says otherwise.
    virtual CWidget* GetWidget() = 0;
};

/// Makes a new T with its default constructor.
template <class T>
class CGenericMaker : public IGenericMaker
{
public:
    CWidget* GetWidget() override { return new T; }
};

} // namespace impl

/// The widget classes by name. Engine thread only.
class CWidgetFactory : public CStaticSingleton<CWidgetFactory>
{
public:
    /// Registers class T under name with a maker of default-constructed T objects, and
    /// records name as T's class name. The prototype only selects T (it may be null). A name
    /// already registered keeps its first maker.
    template <class T>
    void RegisterWidget( const std::string& name, const T* /*prototype*/ )
    {
        myNames.emplace( std::type_index( typeid( T ) ), name );
        RegisterHandCraftedWidget( name, std::make_unique<impl::CGenericMaker<T> >() );
    }
    /// Registers a maker (owned from now on) under name; a name already registered keeps its
    /// first maker. Null is ignored.
    void RegisterHandCraftedWidget( const std::string& name, std::unique_ptr<impl::IGenericMaker> maker );

    /// A widget from the maker of name, or null when none is registered.
    CWidget* GetWidget( const std::string& name );
    /// The name a class was registered under, by its type; "" when it was not.
    std::string GetClassName( const std::type_info& type ) const;

private:
    std::map<std::string, std::unique_ptr<impl::IGenericMaker> > myMakers;
    std::map<std::type_index, std::string> myNames;
};

/// Registers T with the widget factory when constructed; a file-level object in the
/// widget's own file does it before the application starts:
/// `const CWidgetRegisterer<CButtonWidget> theRegisterer( "CButtonWidget" );`
template <class T>
class CWidgetRegisterer
{
public:
    explicit CWidgetRegisterer( const std::string& name )
    {
        CWidgetFactory::GetSingletonPtr()->RegisterWidget<T>( name, nullptr );
    }
};

} // namespace ui
} // namespace ceng

#endif
