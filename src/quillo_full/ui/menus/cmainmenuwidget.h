#ifndef QUILLO_UI_MENUS_CMAINMENUWIDGET_H
#define QUILLO_UI_MENUS_CMAINMENUWIDGET_H

#include <array>
#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/ui/widget.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {
namespace ui {
class CButtonWidget;
}
} // namespace ceng

namespace quillo {

/// The one panel behind every button menu of the game: the title menu with its illustrated
/// buttons, and the text menus (pause menu, map menu, editor menu, test menu). It builds and
/// shows buttons and decorative sprites, fades them, and keeps the pause menu's buttons still
/// on the screen while the game camera zooms. It connects no button: its owner reads the
/// button members and connects their click signals. Exactly one Create...Menu call is made on
/// a new panel. Rectangles and positions are screen pixels; buttons are placed relative to
/// the panel. Engine thread only.
class CMainMenuWidget : public ceng::ui::CWidget
{
public:
    /// Slots of myTitleSprites, in order; slot 5 is filled by no menu.
    enum title_slot
    {
        title_continue = 0,
        title_new_game = 1,
        title_select_level = 2,
        title_level_editor = 3,
        title_option = 4,
        title_unused = 5,
        title_how_to_play = 6,
        title_slot_count = 7
    };

    /// An empty panel under parent at rect (absolute), with no sprite of its own.
    CMainMenuWidget( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const std::string& name );
    /// Lets go of the sprites; the buttons go with the widget tree.
    ~CMainMenuWidget() override;

    /// The title menu: label sprites, buttons, the service items when the platform has the
    /// leaderboard service, the flower; then a fade-in and a pointer move to (0, 0) queued,
    /// so that no button keeps a hover state from an earlier pointer. withContinue adds the
    /// continue label and button.
    void CreateMainMenu( bool withContinue );
    /// The pause menu: "Resume Game", "Restart Game", "Select Level", "To the Map", "Quit to
    /// Title" and, while the leaderboards can be used, "Leaderboard"; held still against the
    /// camera zoom.
    void CreateGameMenu();
    /// The map menu: "To the Map", "Quit to Title", in the pause menu's first two rows.
    void CreateMapMenu();
    /// The editor menu: "Resume Editor", "Clear File", "Load File", "Save File", "Quit to Title".
    void CreateEditorMenu();
    /// The test menu: "Resume Menu", "File 1", "File 2", "File 3".
    void CreateTestMenu();

    /// Fades in every button sprite, title sprite and the flower (not the butterflies).
    void CreateFadeIn();
    /// Fades out the same sprites.
    void CreateFadeOut();
    /// Sets the sprite's alpha to 0, then fades it to 255 over 5000 ms; nothing for an empty one.
    void FadeIn( const ceng::CSmartPtr<ceng::CSprite>& sprite );
    /// Fades the sprite from its alpha to 0 over 1200 ms; nothing for an empty one.
    void FadeOut( const ceng::CSmartPtr<ceng::CSprite>& sprite );

    /// Plays the named animation on the sprite of every button.
    void SetAnimationAll( const std::string& animation );
    /// Sets the select type of every button (0 makes them ignore presses).
    void SetSelectTipeAll( char type ) override;
    /// Shows the leaderboard and achievement items (butterflies and button sprites) while the
    /// leaderboards can be used, hides them otherwise.
    void UpdateMainMenuItemsForGameCenter();

    // The buttons: children of the panel, null until a menu makes them (see each menu).
    ceng::ui::CButtonWidget* myContinueButton;
    ceng::ui::CButtonWidget* myNewGameButton;
    ceng::ui::CButtonWidget* mySelectLevelButton;
    ceng::ui::CButtonWidget* myEditorButton;
    ceng::ui::CButtonWidget* myQuitButton;
    ceng::ui::CButtonWidget* myRestartButton;
    ceng::ui::CButtonWidget* mySaveButton;
    ceng::ui::CButtonWidget* myFile1Button;
    ceng::ui::CButtonWidget* myFile2Button;
    ceng::ui::CButtonWidget* myFile3Button;
    ceng::ui::CButtonWidget* myWebButton;
    ceng::ui::CButtonWidget* myHowToPlayButton;
    ceng::ui::CButtonWidget* myOptionButton;
    ceng::ui::CButtonWidget* myLeaderboardButton;
    ceng::ui::CButtonWidget* myAchievementsButton;
    /// The pause menu's way to the level map.
    ceng::ui::CButtonWidget* myMapButton;

    ceng::CSmartPtr<ceng::CSprite> myTitleSprites[ title_slot_count ];
    ceng::CSmartPtr<ceng::CSprite> myFlowerSprite;
    ceng::CSmartPtr<ceng::CSprite> myLeaderboardButterfly;
    ceng::CSmartPtr<ceng::CSprite> myAchievementsButterfly;

private:
    // One text button of a menu: where its pointer goes and its label.
    struct CTextButton
    {
        ceng::ui::CButtonWidget* CMainMenuWidget::*member;
        const char* label;
    };

    // A button of the panel, placed relative to it, select type 1.
    ceng::ui::CButtonWidget* NewButton( const ceng::CRect<int>& rect, const std::string& sprite_file );
    // The first count buttons, top to bottom at x and the matching rows, each w x h pixels,
    // with the text button sprite; the labels are written once all of them exist.
    void CreateTextMenu( int x, const int* rows, int w, int h, const CTextButton* buttons, int count );
    // Applies fade to every button sprite, title sprite and the flower.
    void FadeAll( void ( CMainMenuWidget::*fade )( const ceng::CSmartPtr<ceng::CSprite>& ) );
    // Every button member, made or not, in member order.
    std::array<ceng::ui::CButtonWidget*, 16> Buttons() const;
};

} // namespace quillo

#endif
