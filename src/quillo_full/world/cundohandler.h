#ifndef QUILLO_WORLD_CUNDOHANDLER_H
#define QUILLO_WORLD_CUNDOHANDLER_H

#include <list>

#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {
class CXmlNode;
}

namespace quillo {

/// An undo store of whole-level snapshots ("Level" elements of the level format): the
/// physics task pushes one after each change it reports (CPhysicsTask::UpdateUndoState), and
/// Undo and Redo step through them. Both histories are unbounded; snapshots are shared and
/// released with their last holder. While disabled nothing changes and nothing is returned.
class CUndoHandler
{
public:
    /// Empty and enabled.
    CUndoHandler() : myEnabled( true ) {}
    virtual ~CUndoHandler() = default;
    CUndoHandler( const CUndoHandler& ) = delete;
    CUndoHandler& operator=( const CUndoHandler& ) = delete;

    /// Appends state as the current state and forgets every redoable one.
    virtual void PushNewState( const ceng::CSmartPtr<ceng::CXmlNode>& state );
    /// Moves the current state to the redo history and returns the one before it, which
    /// becomes current; empty when there is none (the world is then left as it is).
    ceng::CSmartPtr<ceng::CXmlNode> Undo();
    /// Moves the state undone last back and returns it; empty when nothing was undone.
    ceng::CSmartPtr<ceng::CXmlNode> Redo();
    /// Forgets every redoable state.
    void ClearRedoQueue();

    /// Editing enables the store, simulating disables it.
    void SetEnabled( bool enabled ) { myEnabled = enabled; }
    bool IsEnabled() const { return myEnabled; }
    /// States held for undoing (the last is current) and for redoing.
    size_t GetUndoCount() const { return myUndo.size(); }
    size_t GetRedoCount() const { return myRedo.size(); }

private:
    std::list<ceng::CSmartPtr<ceng::CXmlNode> > myUndo;
    std::list<ceng::CSmartPtr<ceng::CXmlNode> > myRedo;
    bool myEnabled;
};

} // namespace quillo

#endif
