#ifndef CENG_UI_WIDGETZHANDLER_H
#define CENG_UI_WIDGETZHANDLER_H

namespace ceng {
namespace ui {

class CWidget;

/// A widget's place in the depth order. The subtree of a widget with Z value z and Z size n
/// uses the values z down to z - n + 1: the widget lies behind its children, the back child's
/// subtree comes next below z, and the front child's subtree gets the lowest values.
class CWidgetZHandler
{
public:
    /// The Z node of owner (not owned) with Z value z and Z size zsize.
    CWidgetZHandler( CWidget* owner, int z, int zsize );

    /// The Z value.
    int GetZ() const { return myZ; }
    /// The number of Z values the owner's subtree uses.
    int GetZSize() const { return myZSize; }
    /// The widget this node belongs to.
    CWidget* GetOwner() const { return myOwner; }

    /// Re-stacks the owner's children below its Z value, back child first. recurse also
    /// re-stacks each child's own subtree; propagate tells the ancestors when the Z size
    /// changed.
    void OptimizeZTree( bool recurse, bool propagate );
    /// A child's Z size changed: the siblings in front of it move down (or up) to follow, and
    /// the change travels up to the root.
    void ChildsZSizeChanged( CWidget* child );
    /// Shifts the Z values of the owner's whole subtree by d, telling each widget (ZChanged).
    void AddToZ( int d );
    /// Makes child the owner's front child and re-stacks the children.
    void Raise( CWidget* child );

private:
    CWidget* myOwner;
    int myZ;
    int myZSize;
};

} // namespace ui
} // namespace ceng

#endif
