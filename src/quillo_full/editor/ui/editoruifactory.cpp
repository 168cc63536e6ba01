// The editor's toolbar and menus, handed to the level editor through its UI seam.
#include "quillo_full/editor/editoruiseam.h"
#include "quillo_full/editor/ui/ceditormenus.h"
#include "quillo_full/editor/ui/cleveleditortoolbar.h"

namespace quillo {

namespace {

class CEditorUiFactory : public IEditorUiFactory
{
public:
    CEditorUiFactory() { SetEditorUiFactory( this ); }

    std::unique_ptr<ILevelEditorToolbar> CreateToolbar() override
    {
        return std::make_unique<CLevelEditorToolbar>();
    }
    std::unique_ptr<IEditorMenus> CreateMenus( CLevelEditor& editor, COpenMenuButton* openMenuButton ) override
    {
        return std::make_unique<CEditorMenus>( editor, openMenuButton );
    }
};

const CEditorUiFactory theEditorUiFactory;

} // namespace

} // namespace quillo
