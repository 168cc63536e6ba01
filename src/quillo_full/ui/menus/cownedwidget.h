#ifndef QUILLO_UI_MENUS_COWNEDWIDGET_H
#define QUILLO_UI_MENUS_COWNEDWIDGET_H

#include <memory>

#include "ceng/ui/widget.h"

namespace quillo {

/// A widget that an object owns although it hangs in the widget tree, which deletes its
/// children when their parent goes (the desktop, when the UI stops): the holder deletes the
/// widget when it ends, unless the tree has done so already. Engine thread only.
template <class T>
class COwnedWidget
{
public:
    /// Holds nothing.
    COwnedWidget() = default;
    /// Holds widget (may be null).
    explicit COwnedWidget( T* widget ) { Reset( widget ); }
    /// Deletes the widget if it still exists.
    ~COwnedWidget() { delete Get(); }

    COwnedWidget( const COwnedWidget& ) = delete;
    COwnedWidget& operator=( const COwnedWidget& ) = delete;

    /// Deletes the widget held (if it still exists) and holds widget instead.
    void Reset( T* widget )
    {
        delete Get();
        myWidget = widget;
        myWatch.reset( widget != nullptr ? new ceng::ui::CWidget::CWatch( widget ) : nullptr );
    }
    /// Lets go of the widget without deleting it: the widget tree keeps it.
    void Release()
    {
        myWidget = nullptr;
        myWatch.reset();
    }
    /// The widget, or null when none is held or the tree has deleted it.
    T* Get() const { return myWatch != nullptr && myWatch->IsAlive() ? myWidget : nullptr; }
    T* operator->() const { return Get(); }

private:
    T* myWidget = nullptr;
    std::unique_ptr<ceng::ui::CWidget::CWatch> myWatch;
};

} // namespace quillo

#endif
