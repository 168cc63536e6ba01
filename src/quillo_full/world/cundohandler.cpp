/*
 * Keeps undo and redo stacks of shared level snapshots; Undo and Redo move the newest snapshot
 * between them, and disabling freezes both.
 */
#include "quillo_full/world/cundohandler.h"

#include "ceng/utils/xml/xmlnode.h"

namespace quillo {

void CUndoHandler::PushNewState( const ceng::CSmartPtr<ceng::CXmlNode>& state )
{
    if( !myEnabled )
        return;
    myUndo.push_back( state );
    ClearRedoQueue();
}

ceng::CSmartPtr<ceng::CXmlNode> CUndoHandler::Undo()
{
    if( !myEnabled || myUndo.empty() )
        return ceng::CSmartPtr<ceng::CXmlNode>();
    myRedo.push_back( myUndo.back() );
    myUndo.pop_back();
    // After pushes A and B, Undo returns A; a second Undo moves A to redo and returns empty.
    return myUndo.empty() ? ceng::CSmartPtr<ceng::CXmlNode>() : myUndo.back();
}

ceng::CSmartPtr<ceng::CXmlNode> CUndoHandler::Redo()
{
    if( !myEnabled || myRedo.empty() )
        return ceng::CSmartPtr<ceng::CXmlNode>();
    myUndo.push_back( myRedo.back() );
    myRedo.pop_back();
    return myUndo.back();
}

void CUndoHandler::ClearRedoQueue()
{
    if( myEnabled )
        myRedo.clear();
}

} // namespace quillo
