/*
 * Keeps the registered editor UI factory in one file-local pointer, null until set.
 */
#include "quillo_full/editor/editoruiseam.h"

namespace quillo {

namespace {

IEditorUiFactory* theFactory = nullptr;

} // namespace

void SetEditorUiFactory( IEditorUiFactory* factory )
{
    theFactory = factory;
}

IEditorUiFactory* GetEditorUiFactory()
{
    return theFactory;
}

} // namespace quillo
