/*
 * Keeps each widget's subtree on one run of Z values below its own: OptimizeZTree lays the
 * children out back to front, AddToZ shifts whole subtrees, ChildsZSizeChanged re-stacks the
 * siblings in front of a resized child and climbs to the root, and Raise reorders the children.
 */
#include "ceng/ui/widgetzhandler.h"

#include <algorithm>

#include "ceng/ui/widget.h"

namespace ceng {
namespace ui {

CWidgetZHandler::CWidgetZHandler( CWidget* owner, int z, int zsize ) : myOwner( owner ), myZ( z ), myZSize( zsize ) {}

void CWidgetZHandler::OptimizeZTree( bool recurse, bool propagate )
{
    // With Z 100, a back child of size 3 and a front child of size 2, the back child gets 99, the
    // front child gets 96, and the size becomes 6. With no children the size is 1.
    int next = myZ - 1;
    const std::list<CWidget*>& children = myOwner->myChildren;
    for( auto child = children.rbegin(); child != children.rend(); ++child )
    {
        CWidgetZHandler& node = *( *child )->myZHandler;
        // The child is re-stacked before it is shifted, so its Z size is current when next is
        // computed from it.
        if( recurse )
            node.OptimizeZTree( true, false );
        node.AddToZ( next - node.myZ );
        next = node.myZ - node.myZSize;
    }
    myZSize = myZ - next;
    if( propagate && myOwner->myParent != nullptr )
        myOwner->myParent->myZHandler->ChildsZSizeChanged( myOwner );
}

void CWidgetZHandler::ChildsZSizeChanged( CWidget* child )
{
    const std::list<CWidget*>& children = myOwner->myChildren;
    const CWidgetZHandler& changed = *child->myZHandler;
    int next = changed.myZ - changed.myZSize;
    // The siblings in front of child come before it in the list; walk them towards the front.
    const auto place = std::find( children.rbegin(), children.rend(), child );
    if( place == children.rend() )
        return;
    for( auto sibling = std::next( place ); sibling != children.rend(); ++sibling )
    {
        CWidgetZHandler& node = *( *sibling )->myZHandler;
        node.AddToZ( next - node.myZ );
        next = node.myZ - node.myZSize;
    }
    myZSize = myZ - next;
    if( myOwner->myParent != nullptr )
        myOwner->myParent->myZHandler->ChildsZSizeChanged( myOwner );
}

void CWidgetZHandler::AddToZ( int d )
{
    if( d == 0 )
        return;
    myZ += d;
    myOwner->ZChanged();
    for( CWidget* child : myOwner->myChildren )
        child->myZHandler->AddToZ( d );
}

void CWidgetZHandler::Raise( CWidget* child )
{
    std::list<CWidget*>& children = myOwner->myChildren;
    const auto place = std::find( children.begin(), children.end(), child );
    if( place == children.end() )
        return;
    children.splice( children.begin(), children, place );
    // The sum of the children's sizes does not change, so there is nothing to propagate.
    OptimizeZTree( false, false );
}

} // namespace ui
} // namespace ceng
