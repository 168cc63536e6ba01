/*
 * Implements the serialisation cursor: writing appends child elements under the current node and
 * steps back up, while reading looks children up by name. A lookup first tries the child at the
 * cursor, so members read in written order cost one comparison each, and otherwise scans from the
 * first child. The current node and the child cursor are shared state, carried from call to call.
 */
#include "ceng/utils/xml/cxmlfilesys.h"

#include "ceng/utils/xml/xmlnode.h"

namespace ceng {

CXmlFileSys::CXmlFileSys( CXmlNode* node, FileSysStatus status )
    : myStatus( status ), myRootNode( node ), myCurrentNode( node ), myChildCursor( 0 )
{}

void CXmlFileSys::AddElement( const std::string& name )
{
    if( myCurrentNode == nullptr )
        return;
    CXmlNode* element = new CXmlNode;
    element->SetName( name );
    myCurrentNode->AddChild( element );
    myCurrentNode = element;
}

void CXmlFileSys::EndElement( const std::string& /*name*/ )
{
    // Stops at the node the cursor was made on, so extra EndElement calls cannot climb out of the
    // caller's tree.
    if( myCurrentNode == nullptr || myCurrentNode == myRootNode )
        return;
    myCurrentNode = myCurrentNode->GetFather();
}

bool CXmlFileSys::HasChildNamed( const std::string& name ) const
{
    return IsAtCursor( name ) || FirstChildNamed( name ) >= 0;
}

CXmlNode* CXmlFileSys::FindChildByName( const std::string& name )
{
    // Children a, b, a: reading "a", "b", "a" returns indices 0, 1, 2, so repeated names come back
    // in document order.
    if( IsAtCursor( name ) )
        return myCurrentNode->GetChild( myChildCursor++ );

    const int first = FirstChildNamed( name );
    if( first < 0 )
        return nullptr;
    // The cursor lands on the match, not past it, so the next read of this name returns it again
    // and then moves on.
    myChildCursor = first;
    return myCurrentNode->GetChild( first );
}

bool CXmlFileSys::IsAtCursor( const std::string& name ) const
{
    if( myCurrentNode == nullptr || myChildCursor < 0 || myChildCursor >= myCurrentNode->GetChildCount() )
        return false;
    return myCurrentNode->GetChild( myChildCursor )->GetName() == name;
}

int CXmlFileSys::FirstChildNamed( const std::string& name ) const
{
    if( myCurrentNode == nullptr )
        return -1;
    for( int i = 0; i < myCurrentNode->GetChildCount(); ++i )
    {
        if( myCurrentNode->GetChild( i )->GetName() == name )
            return i;
    }
    return -1;
}

} // namespace ceng
