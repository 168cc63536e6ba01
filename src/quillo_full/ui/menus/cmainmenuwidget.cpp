/*
 * Builds the game's button menus on one panel: the title menu from static tables of placed label
 * sprites and image buttons, and the text menus through CreateTextMenu. Tables name their target
 * field with a pointer to a button member, so one loop fills any field, and a skipped entry leaves
 * its field null. Every menu ends with CreateFadeIn, which walks Buttons(), the title slots and
 * the flower as they stand at that moment, so it must come after the buttons and sprites are made.
 * The pause menu then pulls its buttons back through the camera so they keep their screen size
 * while zoomed.
 */
#include "quillo_full/ui/menus/cmainmenuwidget.h"

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/uiconfig.h"
#include "mySDL/sdl_events.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/ui/menus/spriteanimations.h"
#include "vo/services/cquilloutil.h"
#include "vo/services/quillogamecentermanager.h"

namespace quillo {

namespace {

// Lets a table entry say which button field of the panel receives the new button.
typedef ceng::ui::CButtonWidget* CMainMenuWidget::*ButtonMember;

// Every button made by NewButton gets this same name, so code tells buttons apart by member, not
// by name.
const char* const button_name = "budget_button";
const char* const text_button_sprite = "data/gfx/ui/gamemenu_text_button.xml";
// Title sprites sit in front of the panel's widgets, behind nothing else of the menu.
const int title_z = 24;

// Durations in milliseconds for FadeIn and FadeOut.
const unsigned int fade_in_ms = 5000;
const unsigned int fade_out_ms = 1200;

// A sprite of the title menu at its top-left corner (screen pixels).
struct CPlacedSprite
{
    const char* file;
    int x;
    int y;
};

// Takes the sprite from the factory singleton and moves its top-left corner to the given spot.
ceng::CSmartPtr<ceng::CSprite> LoadPlaced( const CPlacedSprite& placed )
{
    ceng::CSmartPtr<ceng::CSprite> sprite( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( placed.file ) );
    sprite->MoveTo( placed.x, placed.y );
    return sprite;
}

// Keeps a button at its place and size on the screen while the game camera zooms: its
// rectangle is taken back through the camera, and it and its sprite shrink by the zoom.
// Nothing for a null button or while widgets are drawn without the camera.
void SET_CAMERA_FIXED( ceng::ui::CButtonWidget* button )
{
    // The button's top-left is mapped through the camera like a pointer position, and sizes are
    // scaled by the inverse zoom.
    if( button == nullptr || ceng::ui::config::IsFixedCamera() )
        return;
    CCamera* camera = CCamera::GetSingletonPtr();
    const ceng::CRect<int> r = button->GetRect();
    const ceng::math::CVector2<float> p = camera->ConvertMousePosition( ceng::CPoint<int>( r.x, r.y ) );
    const float s = 1.0f / camera->GetTransformScale();
    // The sprite's size before the widget resize, which already sizes the sprite to the widget.
    const ceng::CSmartPtr<ceng::CSprite> sprite = button->GetSprite();
    const ceng::CRect<int> spriteRect = sprite.Get() != nullptr ? sprite->GetRect() : ceng::CRect<int>();
    // Example: with a transform scale of 2, a 197 x 28 button becomes 98 x 14, and a 197 x 28
    // sprite shrinks the same way.
    button->MoveTo( static_cast<int>( p.x ), static_cast<int>( p.y ) );
    button->Resize( static_cast<int>( static_cast<float>( r.w ) * s ), static_cast<int>( static_cast<float>( r.h ) * s ) );
    if( sprite.Get() != nullptr )
        sprite->Resize( static_cast<int>( static_cast<float>( spriteRect.w ) * s ),
                        static_cast<int>( static_cast<float>( spriteRect.h ) * s ) );
}

} // namespace

// Every button starts null; Buttons() callers and SET_CAMERA_FIXED skip null ones, so menus that
// make only some buttons work.
CMainMenuWidget::CMainMenuWidget( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const std::string& name ) :
    CWidget( parent, rect, false, name, "" ),
    myContinueButton( nullptr ),
    myNewGameButton( nullptr ),
    mySelectLevelButton( nullptr ),
    myEditorButton( nullptr ),
    myQuitButton( nullptr ),
    myRestartButton( nullptr ),
    mySaveButton( nullptr ),
    myFile1Button( nullptr ),
    myFile2Button( nullptr ),
    myFile3Button( nullptr ),
    myWebButton( nullptr ),
    myHowToPlayButton( nullptr ),
    myOptionButton( nullptr ),
    myLeaderboardButton( nullptr ),
    myAchievementsButton( nullptr ),
    myMapButton( nullptr )
{
}

CMainMenuWidget::~CMainMenuWidget() = default;

// Must list every button member; one left out here is missed by fades, animations and select type.
std::array<ceng::ui::CButtonWidget*, 16> CMainMenuWidget::Buttons() const
{
    return { myContinueButton, myNewGameButton, mySelectLevelButton, myEditorButton, myQuitButton,
             myRestartButton,  mySaveButton,    myFile1Button,       myFile2Button,  myFile3Button,
             myWebButton,      myHowToPlayButton, myOptionButton,    myLeaderboardButton, myAchievementsButton,
             myMapButton };
}

ceng::ui::CButtonWidget* CMainMenuWidget::NewButton( const ceng::CRect<int>& rect, const std::string& sprite_file )
{
    return new ceng::ui::CButtonWidget( this, rect, true, button_name, sprite_file, 1 );
}

void CMainMenuWidget::CreateMainMenu( bool withContinue )
{
    // Slot title_unused is in no row, so it stays empty; the SetZ loop and FadeIn both skip empty
    // sprites.
    static const struct
    {
        title_slot slot;
        CPlacedSprite placed;
    } labels[] = {
        { title_continue, { "data/gfx/ui/title_apple_continue.xml", 376, 62 } },
        { title_new_game, { "data/gfx/ui/title_apple_newgame.xml", 254, 37 } },
        { title_select_level, { "data/gfx/ui/title_apple_selectlevel.xml", 225, 74 } },
        { title_level_editor, { "data/gfx/ui/title_apple_leveleditor.xml", 335, 120 } },
        { title_option, { "data/gfx/ui/title_apple_option.xml", 231, 130 } },
        { title_how_to_play, { "data/gfx/ui/title_apple_howtoplay.xml", 264, 170 } },
    };
    // Without withContinue the continue label is never loaded and its slot stays empty.
    for( const auto& label : labels )
        if( label.slot != title_continue || withContinue )
            myTitleSprites[ label.slot ] = LoadPlaced( label.placed );
    for( ceng::CSmartPtr<ceng::CSprite>& sprite : myTitleSprites )
        if( sprite.Get() != nullptr )
            sprite->SetZ( title_z );

    // Rectangles are relative to the panel.
    static const struct
    {
        ButtonMember member;
        const char* file;
        ceng::CRect<int> rect;
    } buttons[] = {
        { &CMainMenuWidget::myContinueButton, "data/gfx/ui/title_continue_button.xml", { 363, 71, 86, 23 } },
        { &CMainMenuWidget::myNewGameButton, "data/gfx/ui/title_newgame_button.xml", { 268, 54, 90, 23 } },
        { &CMainMenuWidget::mySelectLevelButton, "data/gfx/ui/title_selectlevel_button.xml", { 234, 92, 121, 22 } },
        { &CMainMenuWidget::myEditorButton, "data/gfx/ui/title_leveleditor_button.xml", { 348, 127, 121, 23 } },
        { &CMainMenuWidget::myOptionButton, "data/gfx/ui/title_option_button.xml", { 239, 142, 61, 21 } },
        { &CMainMenuWidget::myWebButton, "data/gfx/ui/title_webto_button.xml", { 371, 235, 100, 75 } },
        { &CMainMenuWidget::myHowToPlayButton, "data/gfx/ui/title_howtoplay_button.xml", { 275, 176, 120, 26 } },
    };
    // Comparing member pointers skips the continue button, which stays null, when withContinue is
    // false.
    for( const auto& button : buttons )
        if( button.member != &CMainMenuWidget::myContinueButton || withContinue )
            this->*button.member = NewButton( button.rect, button.file );

    // Availability decides whether the items exist; UpdateMainMenuItemsForGameCenter then hides
    // them when CanUseGameCenter is false, so they can exist yet be hidden.
    if( CQuilloGameCenterManager::GetSingletonPtr()->IsGameCenterAvailable() )
    {
        myLeaderboardButton =
            NewButton( ceng::CRect<int>( 83, 65, 115, 22 ), "data/gfx/ui/title_leaderboard_button.xml" );
        myAchievementsButton =
            NewButton( ceng::CRect<int>( 44, 95, 115, 22 ), "data/gfx/ui/title_achievements_button.xml" );
        myLeaderboardButterfly = LoadPlaced( { "data/gfx/ui/title_butterfly_leaderboard.xml", 67, 50 } );
        myAchievementsButterfly = LoadPlaced( { "data/gfx/ui/title_butterfly_achievments.xml", 28, 80 } );
        myLeaderboardButterfly->SetZ( title_z );
        myAchievementsButterfly->SetZ( title_z );
        UpdateMainMenuItemsForGameCenter();
    }

    myFlowerSprite = LoadPlaced( { "data/gfx/ui/title_flower.xml", 376, 234 } );
    myFlowerSprite->SetZ( title_z );

    // The butterflies are not in FadeAll's walk, so they are not faded in.
    CreateFadeIn();

    // Zero-initialised, so the motion event carries coordinates (0, 0).
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    mySDL_PushEventAt( move, 1 );
}

// Only sprite visibility changes; the button widgets themselves stay in place.
void CMainMenuWidget::UpdateMainMenuItemsForGameCenter()
{
    const bool visible = CQuilloUtil::CanUseGameCenter();
    for( const ceng::CSmartPtr<ceng::CSprite>& butterfly : { myLeaderboardButterfly, myAchievementsButterfly } )
        if( butterfly.Get() != nullptr )
            butterfly->SetVisibility( visible );
    for( ceng::ui::CButtonWidget* button : { myLeaderboardButton, myAchievementsButton } )
        if( button != nullptr && button->GetSprite().Get() != nullptr )
            button->GetSprite()->SetVisibility( visible );
}

// rows and buttons must each hold at least count entries; a button whose sprite is empty keeps no
// label.
void CMainMenuWidget::CreateTextMenu( int x, const int* rows, int w, int h, const CTextButton* buttons, int count )
{
    for( int i = 0; i < count; ++i )
        this->*buttons[ i ].member = NewButton( ceng::CRect<int>( x, rows[ i ], w, h ), text_button_sprite );
    for( int i = 0; i < count; ++i )
    {
        const ceng::CSmartPtr<ceng::CSprite> sprite = ( this->*buttons[ i ].member )->GetSprite();
        if( sprite.Get() != nullptr )
            sprite->SetText( buttons[ i ].label );
    }
}

void CMainMenuWidget::CreateGameMenu()
{
    static const int rows[] = { 126, 150, 174, 198, 222, 246 };
    static const CTextButton buttons[] = {
        { &CMainMenuWidget::myContinueButton, "Resume Game" },
        { &CMainMenuWidget::myRestartButton, "Restart Game" },
        { &CMainMenuWidget::mySelectLevelButton, "Select Level" },
        { &CMainMenuWidget::myMapButton, "To the Map" },
        { &CMainMenuWidget::myQuitButton, "Quit to Title" },
        { &CMainMenuWidget::myLeaderboardButton, "Leaderboard" },
    };
    // The last row, "Leaderboard", only while the leaderboards can be used.
    const int count = CQuilloUtil::CanUseGameCenter() ? 6 : 5;
    // Rows step by 24 pixels while each button is 28 tall, so neighbouring rectangles overlap by 4
    // pixels.
    CreateTextMenu( 140, rows, 197, 28, buttons, count );
    // When only five rows are made, myLeaderboardButton is null here and SET_CAMERA_FIXED returns
    // at once for it.
    for( ceng::ui::CButtonWidget* button :
         { myContinueButton, myRestartButton, mySelectLevelButton, myMapButton, myQuitButton, myLeaderboardButton } )
        SET_CAMERA_FIXED( button );
    CreateFadeIn();
}

void CMainMenuWidget::CreateMapMenu()
{
    // Where the pause menu's first two rows lie: on the 480 x 320 screen, so that Esc on the
    // map shows a menu to choose from and not only its dimming.
    static const int rows[] = { 126, 150 };
    static const CTextButton buttons[] = {
        { &CMainMenuWidget::mySelectLevelButton, "To the Map" },
        { &CMainMenuWidget::myQuitButton, "Quit to Title" },
    };
    // The "To the Map" label goes on mySelectLevelButton, not myMapButton, so whatever is
    // connected to mySelectLevelButton answers it in this menu.
    CreateTextMenu( 140, rows, 197, 28, buttons, 2 );
    CreateFadeIn();
}

void CMainMenuWidget::CreateEditorMenu()
{
    static const int rows[] = { 26, 50, 74, 98, 122 };
    // Text buttons reuse the members of the pause menu: myRestartButton is "Clear File" and
    // mySelectLevelButton is "Load File".
    static const CTextButton buttons[] = {
        { &CMainMenuWidget::myContinueButton, "Resume Editor" },
        { &CMainMenuWidget::myRestartButton, "Clear File" },
        { &CMainMenuWidget::mySelectLevelButton, "Load File" },
        { &CMainMenuWidget::mySaveButton, "Save File" },
        { &CMainMenuWidget::myQuitButton, "Quit to Title" },
    };
    // Placed at x 20 from row 26, near the top-left, unlike the centred pause menu.
    CreateTextMenu( 20, rows, 197, 28, buttons, 5 );
    CreateFadeIn();
}

void CMainMenuWidget::CreateTestMenu()
{
    static const int rows[] = { 26, 50, 74, 98 };
    // The test menu fills the three file members that no other menu makes.
    static const CTextButton buttons[] = {
        { &CMainMenuWidget::myContinueButton, "Resume Menu" },
        { &CMainMenuWidget::myFile1Button, "File 1" },
        { &CMainMenuWidget::myFile2Button, "File 2" },
        { &CMainMenuWidget::myFile3Button, "File 3" },
    };
    CreateTextMenu( 20, rows, 197, 28, buttons, 4 );
    CreateFadeIn();
}

void CMainMenuWidget::FadeIn( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    // Empty title slots and missing button sprites reach here from FadeAll and are skipped.
    if( sprite.Get() == nullptr )
        return;
    StartFadeIn( sprite.Get(), fade_in_ms );
}

void CMainMenuWidget::FadeOut( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    if( sprite.Get() == nullptr )
        return;
    // Starts from the sprite's current alpha, so a sprite still fading in fades out from where it
    // is.
    StartAlphaFade( sprite.Get(), 0, fade_out_ms );
}

// One walk serves both fades through a pointer to a member function; null buttons are skipped
// here, empty sprites inside the fade.
void CMainMenuWidget::FadeAll( void ( CMainMenuWidget::*fade )( const ceng::CSmartPtr<ceng::CSprite>& ) )
{
    for( ceng::ui::CButtonWidget* button : Buttons() )
        if( button != nullptr )
            ( this->*fade )( button->GetSprite() );
    for( const ceng::CSmartPtr<ceng::CSprite>& sprite : myTitleSprites )
        ( this->*fade )( sprite );
    ( this->*fade )( myFlowerSprite );
}

void CMainMenuWidget::CreateFadeIn()
{
    FadeAll( &CMainMenuWidget::FadeIn );
}

void CMainMenuWidget::CreateFadeOut()
{
    FadeAll( &CMainMenuWidget::FadeOut );
}

// Buttons without a sprite are skipped.
void CMainMenuWidget::SetAnimationAll( const std::string& animation )
{
    for( ceng::ui::CButtonWidget* button : Buttons() )
        if( button != nullptr && button->GetSprite().Get() != nullptr )
            button->GetSprite()->PlayAnimation( animation );
}

// Only buttons that exist are changed; buttons made later keep the select type NewButton gives
// them.
void CMainMenuWidget::SetSelectTipeAll( char type )
{
    for( ceng::ui::CButtonWidget* button : Buttons() )
        if( button != nullptr )
            button->SetSelectTipe( type );
}

} // namespace quillo
