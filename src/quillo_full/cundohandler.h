#ifndef QUILLO_CUNDOHANDLER_H
#define QUILLO_CUNDOHANDLER_H

#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {
class CXmlNode;
}

namespace quillo {

/// The level editor's undo stack, as the physics task sees it.
class CUndoHandler
{
public:
    virtual ~CUndoHandler() = default;

    /// Pushes a whole-level snapshot (a "Level" element) onto the stack.
    virtual void PushNewState( const ceng::CSmartPtr<ceng::CXmlNode>& state ) = 0;
};

} // namespace quillo

#endif
