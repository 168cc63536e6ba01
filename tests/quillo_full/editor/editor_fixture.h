#ifndef QUILLO_TESTS_QUILLO_FULL_EDITOR_EDITOR_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_EDITOR_EDITOR_FIXTURE_H

// Levels and screen points for the level editor's tests, and a stand-in for the editor's UI
// (toolbar and menus) that records what the editor asks of it.

#include <string>
#include <vector>

#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/editor/editoruiseam.h"
#include "quillo_full/level_fixture.h"

namespace editortest {

typedef ceng::math::CVector2<float> Vec;

/// A body record showing the ball's picture (so that the editor may grab it).
inline std::string PictureBody( const std::string& x, const std::string& y, const std::string& shapes,
                                const std::string& id )
{
    return "<Body><Position x=\"" + x + "\" y=\"" + y + "\"/><Rotation>0</Rotation><Shapes>" + shapes +
           "</Shapes><Gfx type=\"file\"><GameSpecificData>" + id +
           "</GameSpecificData><GfxFilename>data/gfx/the_ball.xml</GfxFilename></Gfx></Body>\n";
}

inline std::string Star( const std::string& x, const std::string& y )
{
    return "<Collectable gfx_file=\"data/gfx/collectable.xml\"><Position x=\"" + x + "\" y=\"" + y +
           "\"/><Radius>1</Radius></Collectable>";
}

inline std::string WallPin( const std::string& x, const std::string& y )
{
    return "<WallPin gfx_file=\"data/gfx/pin_02.xml\"><Position x=\"" + x + "\" y=\"" + y +
           "\"/><Radius>1</Radius></WallPin>";
}

/// The screen pixel (as a pointer position) of a physics point (metres).
inline Vec Screen( float x, float y )
{
    const ceng::CPoint<int> p = quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( Vec( x, y ) );
    return Vec( static_cast<float>( p.x ), static_cast<float>( p.y ) );
}

/// A toolbar that answers as the test sets and writes down the calls it gets.
class CFakeToolbar : public quillo::ILevelEditorToolbar
{
public:
    void SetCommandMaster( quillo::ILevelEditorCommandSet* m ) override { master = m; }
    void Update() override { ++updates; }
    void SetEditable( bool editable ) override { calls.push_back( editable ? "SetEditable 1" : "SetEditable 0" ); }
    void CloseToolbar() override { calls.push_back( "CloseToolbar" ); }
    void SetOffset( int x, int y ) override { calls.push_back( "SetOffset " + std::to_string( x ) + "," + std::to_string( y ) ); }
    void SetScale( float s ) override { calls.push_back( "SetScale " + std::to_string( s ) ); }
    bool IsMouseCursorDoingSomethingHere( const ceng::CPoint<int>& ) override { return onToolbar; }
    void CheckMouseMovement( const ceng::CPoint<int>& p ) override
    {
        calls.push_back( "CheckMouseMovement " + std::to_string( p.x ) + "," + std::to_string( p.y ) );
    }

    quillo::ILevelEditorCommandSet* master = nullptr;
    int updates = 0;
    bool onToolbar = false;
    std::vector<std::string> calls;
};

/// Menus that open and close as told and ask to quit when the test says so.
class CFakeMenus : public quillo::IEditorMenus
{
public:
    void OpenMenu() override
    {
        pause = true;
        open = true;
        calls.push_back( "OpenMenu" );
    }
    void CloseMenu() override { calls.push_back( "CloseMenu" ); }
    bool HasPauseMenu() const override { return pause; }
    bool HasAnyMenu() const override { return pause; }
    bool IsMenuOpen() const override { return open; }
    void Update() override { ++updates; }
    bool IsQuitRequested() const override { return quit; }

    bool pause = false;
    bool open = false;
    bool quit = false;
    int updates = 0;
    std::vector<std::string> calls;
};

/// Makes the fakes above and keeps the last of each; registered for its lifetime, the
/// factory registered before it comes back afterwards.
class CFakeUi : public quillo::IEditorUiFactory
{
public:
    explicit CFakeUi( bool withUi = true ) : myPrevious( quillo::GetEditorUiFactory() )
    {
        quillo::SetEditorUiFactory( withUi ? this : nullptr );
    }
    ~CFakeUi() override { quillo::SetEditorUiFactory( myPrevious ); }
    CFakeUi( const CFakeUi& ) = delete;
    CFakeUi& operator=( const CFakeUi& ) = delete;

    std::unique_ptr<quillo::ILevelEditorToolbar> CreateToolbar() override
    {
        toolbar = new CFakeToolbar;
        return std::unique_ptr<quillo::ILevelEditorToolbar>( toolbar );
    }
    std::unique_ptr<quillo::IEditorMenus> CreateMenus( quillo::CLevelEditor&, quillo::COpenMenuButton* ) override
    {
        menus = new CFakeMenus;
        return std::unique_ptr<quillo::IEditorMenus>( menus );
    }

    CFakeToolbar* toolbar = nullptr;
    CFakeMenus* menus = nullptr;

private:
    quillo::IEditorUiFactory* myPrevious;
};

} // namespace editortest

#endif
