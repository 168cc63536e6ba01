#include "quillo_full/flow/cquillotaskimpl.h"

#include <cmath>
#include <ctime>

#include "ceng/designpatterns/singleton.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/inputdevice/mouse.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "mySDL/sdl_events.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cslowdrawer.h"
#include "quillo_full/flow/cquillotaskconsole.h"
#include "quillo_full/gameplay/iplayback.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/levelmap/cquillolevelmap.h"
#include "quillo_full/ui/menus/cgamemenu.h"
#include "quillo_full/ui/menus/copenmenubutton.h"
#include "quillo_full/ui/menus/crestartlevelmenu.h"
#include "quillo_full/ui/menus/ctutorialrunner.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cphysicstask.h"
#include "vo/services/cquilloutil.h"
#include "vo/services/eaglview_hooks.h"
#include "vo/services/quillogamecentermanager.h"

namespace quillo {

namespace {

const char* const open_map_level = "?open_map?";
const char* const black_hole_file = "data/gfx/black_hole.xml";
// The background element of a level's lesson plate (tools/levels/levelkit.py).
const char* const lesson_element_id = "lesson";
// A finished level fades out over this long, and the next one fades in over it (ms).
const unsigned int level_fade_ms = 1000;
// The drawings of a freshly loaded level are replayed over this long (ms).
const unsigned int slow_drawing_ms = 2000;
const int screen_w = 480;
const int screen_h = 320;
// The button of a stroke (a button bit), and its number in the input queue's records.
const unsigned int stroke_button = 1;
const Uint8 sdl_stroke_button = 1;

CQuilloLevelList* Levels()
{
    return CQuilloLevelList::GetSingletonPtr();
}

// The view's animations of the level's scripts.
CCameraAnimator* CameraAnimator()
{
    return ceng::CSingletonPtr<CCameraAnimator>::GetSingletonPtr();
}

// The repeatable generator sticks at 0 and at its modulus; the time in seconds avoids both.
void SeedRandomWithTime()
{
    const long long seconds = static_cast<long long>( std::time( nullptr ) ) % 2147483646LL;
    ceng::LGMRandom::SetSeed( static_cast<double>( seconds > 0 ? seconds : 1 ) );
}

// The shell's loading overlay shows from the scope's start to its end.
class CLoadingOverlayScope
{
public:
    CLoadingOverlayScope() { EAGLViewStartNowLoading(); }
    ~CLoadingOverlayScope() { EAGLViewStopNowLoading(); }
    CLoadingOverlayScope( const CLoadingOverlayScope& ) = delete;
    CLoadingOverlayScope& operator=( const CLoadingOverlayScope& ) = delete;
};

// Everything a level load does runs with the level's drawings replayed stroke by stroke.
class CSlowDrawingScope
{
public:
    explicit CSlowDrawingScope( bool holdDrawing ) : myHoldDrawing( holdDrawing )
    {
        SetSlowDrawing( true, slow_drawing_ms );
        if( myHoldDrawing )
            SetCanWeDrawAlready( false );
    }
    ~CSlowDrawingScope()
    {
        SetSlowDrawing( false, slow_drawing_ms );
        if( myHoldDrawing )
            SetCanWeDrawAlready( true );
    }
    CSlowDrawingScope( const CSlowDrawingScope& ) = delete;
    CSlowDrawingScope& operator=( const CSlowDrawingScope& ) = delete;

private:
    bool myHoldDrawing;
};

} // namespace

CQuilloTask::CQuilloTaskImpl::CQuilloTaskImpl( const std::string& level ) :
    myMenuAllowed( true ),
    myPauseCount( 0 ),
    myConsole( new CQuilloTaskConsole( this ) ),
    myLevelEnding( false ),
    myHeldUntilUncovered( false ),
    myLevelEndTimer( *ceng::CGlobalAppTimer::GetSingletonPtr() ),
    myLastButtonUpMs( 0 ),
    myMouseDown( false ),
    myStrokeButtonHeld( false ),
    myTakeHeldPress( false ),
    mySwitchRequest( switch_none ),
    myRestartInProgress( false ),
    myRestorationPointValid( false )
{
    myLevelEndTimer.Pause();
    SeedRandomWithTime();
    ceng::CMouse::GetSingletonPtr()->AddConstantMouseable( this );
    myGameplay.SetQuilloGameplayInterface( this );
    if( Gameplay().mouseOnlyMenu != 0 )
        myOpenMenuButton.reset( new COpenMenuButton() );
    SetLevelMap( std::unique_ptr<ILevelMap>( new CQuilloLevelMap ) );

    // An empty name names no level: playing on from the list's current level would mark that
    // level completed with the results of no run.
    if( level.empty() )
        ceng::CLog::GetSingletonPtr()->Write(
            "[WARNING] Game: no level named; playing the first level not yet completed\n" );
    if( level.empty() || level == open_map_level )
        LoadLevel( Levels()->FindFirstLevelNotCompleted() );
    else
        LoadLevel( level );
}

CQuilloTask::CQuilloTaskImpl::~CQuilloTaskImpl()
{
    ceng::CMouse::GetSingletonPtr()->RemoveConstantMouseable( this );
}

void CQuilloTask::CQuilloTaskImpl::Update()
{
    if( myGameMenu )
        UpdateGameMenu();
    else if( myLevelMap )
    {
        myLevelMap->Update();
        if( myLevelMap->IsShown() )
        {
            // The level's tab slides away over the map, which opens its menu by Esc.
            if( myOpenMenuButton )
                myOpenMenuButton->Update();
            return;
        }
    }
    if( myRestartLevelMenu )
        UpdateRestartLevelMenu();

    CameraAnimator()->Update();
    if( myTutorialRunner )
    {
        myTutorialRunner->SetPaused( myPauseCount != 0 );
        myTutorialRunner->Update();
    }
    if( myTakeHeldPress && myPauseCount == 0 )
        TakeHeldPress();
    if( myHeldUntilUncovered && myPauseCount == 0 && GetFadeSprite() == nullptr )
        StartPlay();
    if( myPauseCount != 0 || myHeldUntilUncovered )
        myGameplay.PauseGameplayTimer();
    else
    {
        myGameplay.Update();
        CPhysicsTask* physics = myGameplay.GetPhysicsTask();
        const bool finished = physics->IsLevelFinished();
        if( finished )
        {
            myMenuAllowed = false;
            if( myOpenMenuButton )
                myOpenMenuButton->Hide();
        }

        // The level ends once the star display has shown the last star.
        if( !myLevelEnding && finished && !( myLevelMap && myLevelMap->IsSmallDisplayOpen() ) )
        {
            if( Gameplay().soundPlayOnStart )
            {
                EAGLViewPlayNextSound();
                CGlobalOptions* options = CGlobalOptions::GetSingletonPtr();
                options->gameplay->soundNo = options->gameplay->soundNo == 0 ? 1 : 0;
                options->SaveGamePlayOptions();
            }
            EndLevelSmoothly();
        }

        if( myLevelEnding && myLevelEndTimer.GetTime() > level_fade_ms )
        {
            if( Levels()->GetCurrentLevel() < Levels()->GetNumberOfLevels() - 1 )
            {
                LoadNextLevel();
                FadeFromBlack( level_fade_ms );
            }
            else
            {
                // No level follows the last one: its results are stored here, as loading the
                // next level stores those of every other.
                Levels()->GetNextLevel();
                mySwitchRequest = switch_to_menu;
            }
        }

        if( myPauseCount != 0 )
            myGameplay.PauseGameplayTimer();
    }

    if( myOpenMenuButton )
    {
        myOpenMenuButton->Update();
        if( myOpenMenuButton->ShouldWeOpenThings() )
            OpenMenu();
    }
    // The lesson's plate stands on the screen, not in the level: without this it would show
    // whole through a fade while the level under the cover is still dark. Plate and text fade
    // with the level, as one.
    myGameplay.GetPhysicsTask()->GetBackgroundHandler()->SetElementAlpha( lesson_element_id, GetUncoveredAlpha() );
}

void CQuilloTask::CQuilloTaskImpl::EndLevelSmoothly()
{
    if( myLevelEnding )
        return;
    myLevelEnding = true;
    myLevelEndTimer.Resume();
    FadeToBlack( level_fade_ms );
}

void CQuilloTask::CQuilloTaskImpl::Reset()
{
    // The first level's lessons belong to it: another level must not show them.
    if( myTutorialRunner && !myRestartInProgress )
        myTutorialRunner->EndLessons();
    // Up while the level loads, and gone before anything is drawn over it again.
    CLoadingOverlayScope loading;
    if( myGameMenu )
        myGameMenu->KillMe();
    if( CQuilloUtil::IsAutoSubmitToGameCenter() )
    {
        CQuilloGameCenterManager* service = CQuilloGameCenterManager::GetSingletonPtr();
        service->SubmitAllAchievements();
        service->ReportAllScores();
    }
    if( IsMapShown() )
        return;

    CGlobalOptions::GetSingletonPtr()->ResetGameplay();
    if( myLevelMap )
    {
        Levels()->lastPlayedLevel = myLevelFile;
        myLevelMap->SetCurrentLevel( myLevelFile );
        myLevelMap->OpenSmallDisplay();
    }
    if( !myBlackHole.Get() )
    {
        myBlackHole = ceng::CSmartPtr<ceng::CSprite>( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( black_hole_file ) );
        myBlackHole->Resize( screen_w, screen_h );
        myBlackHole->SetZoomability( false );
    }
    myMovieBars.clear();
    if( IPlayback* playback = myGameplay.GetRecorder() )
        playback->OnReset();

    CPhysicsTask* physics = myGameplay.GetPhysicsTask();
    if( myRestartInProgress && myRestorationPointValid )
        physics->Restore();
    else
    {
        // A stroke begun on the level that is left must not become a body of the new one, and
        // a file that gives no level must leave an empty world behind, not the last level,
        // which may read as finished and would end the new one at once.
        myGameplay.Reset2();
        physics->Clear();
        if( !myGameplay.LoadFromFile( myLevelFile ) )
        {
            // An empty world with the clock running would wait for ever; the loader said why.
            ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Game: the level %s could not be loaded; back to the "
                                                  "title\n",
                                                  ceng::QuotedFileName( myLevelFile ).c_str() );
            mySwitchRequest = switch_to_menu;
        }
        myRestorationPointValid = physics->CreateRestorationPoint() != 0;
    }
    // The level stands still through its fade-in, so the gameplay writes no clock yet: the
    // panel shows the new run's from the first frame, not what the last run left in the list.
    Levels()->runClearTime = myGameplay.GetGameplayTimeSec();

    myLevelEnding = false;
    myHeldUntilUncovered = true;
    myLevelEndTimer.Reset();
    myLevelEndTimer.Pause();
    CameraAnimator()->Clear();
    myMenuAllowed = true;
    if( myOpenMenuButton )
        myOpenMenuButton->Show();

    if( myRestartInProgress )
    {
        // What was queued or half drawn belongs to the level that was left; a press the player
        // still holds belongs to the new one, which takes it once its overlay has gone.
        myGameplay.Reset2();
        myStrokeButtonHeld = mySDL_ClearAllEventButtonHeld( sdl_stroke_button, myStrokeButtonHeld );
        myTakeHeldPress = true;
        myMouseDown = false;
        myGameplay.MouseButtonUp( stroke_button );
    }
}

void CQuilloTask::CQuilloTaskImpl::LoadNextLevel()
{
    CSlowDrawingScope slowDrawing( false );
    const std::string next = Levels()->GetNextLevel();
    if( next.empty() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Game: level %d of the list has no file; back to the title\n",
                                              Levels()->GetCurrentLevel() );
        mySwitchRequest = switch_to_menu;
        return;
    }
    const std::string finished = myLevelFile;
    myLevelFile = next;
    if( !Gameplay().showMapAfterLevelFinish || !myLevelMap )
        Reset();
    else
    {
        // The map shows the level just finished over an empty world; the player picks the
        // next level there.
        OpenMap( finished, true );
    }
}

void CQuilloTask::CQuilloTaskImpl::LoadLevel( const std::string& file )
{
    if( file.empty() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Game: no level named; the level goes on\n" );
        return;
    }
    myLevelFile = file;
    Levels()->LoadedThisFile( file );
    Levels()->lastPlayedLevel = file;
    if( myLevelMap )
        myLevelMap->SetCurrentLevel( file );
    CSlowDrawingScope slowDrawing( true );
    Reset();
}

void CQuilloTask::CQuilloTaskImpl::LoadLevel( int n )
{
    LoadLevel( Levels()->GetLevelFile( n ) );
}

void CQuilloTask::CQuilloTaskImpl::RestartLevel()
{
    if( bOptionsGamePlayLightDraw )
    {
        myLightDrawDots.Restart();
        myLightDrawDots.HideAll();
    }
    myRestartInProgress = true;
    {
        CSlowDrawingScope slowDrawing( true );
        Reset();
    }
    myRestartInProgress = false;
    // The menu's fade has left the screen dark: the level comes back as a new one does.
    FadeFromBlack( level_fade_ms );
}

void CQuilloTask::CQuilloTaskImpl::OpenMap( std::string level, bool justFinished )
{
    if( level.empty() )
        level = Levels()->lastPlayedLevel;
    if( !myLevelMap )
        return;
    myGameplay.GetPhysicsTask()->Clear();
    // The level's lessons and notes belong to the level that is left, not over the map; nor
    // does its tab, hidden already when the map follows the end of a level.
    myTutorialRunner.reset();
    if( myOpenMenuButton )
        myOpenMenuButton->Hide();
    myLevelMap->FinishedLevel( level );
    myLevelMap->Show( justFinished );
    ++myPauseCount;
}

void CQuilloTask::CQuilloTaskImpl::SelectedLevel( std::string level )
{
    if( myLevelMap )
    {
        --myPauseCount;
        myLevelMap->Hide();
        FadeFromBlack( level_fade_ms );
    }
    LoadLevel( level );
}

bool CQuilloTask::CQuilloTaskImpl::Execute( const std::string& line )
{
    if( !myConsole->Execute( line ) )
        myGameplay.Execute( line );
    return true;
}

void CQuilloTask::CQuilloTaskImpl::MouseMove( int x, int y )
{
    if( myPauseCount != 0 )
        return;
    myGameplay.MouseMove( x, y );
    LightDrawTo( x, y );
    if( myOpenMenuButton )
        myOpenMenuButton->MouseMove( ceng::CPoint<int>( x, y ) );
    if( !myMouseDown && myLevelMap )
        myLevelMap->MouseMove( ceng::CPoint<int>( x, y ) );
}

void CQuilloTask::CQuilloTaskImpl::MouseButtonDown( unsigned int button )
{
    // Only a press an overlay kept from the level is one for the restarted level to take; a
    // stroke the level took ends with the level it was drawn on.
    if( button == stroke_button )
        myStrokeButtonHeld = myPauseCount != 0;
    if( myPauseCount != 0 )
        return;
    // The level can be seen from the first frame of its fade-in: a press there is the
    // player's first move, and the level plays from it.
    if( myHeldUntilUncovered )
        StartPlay();
    myGameplay.MouseButtonDown( button );
    myMouseDown = true;
    myLightDrawDots.Restart();
}

void CQuilloTask::CQuilloTaskImpl::MouseButtonUp( unsigned int button )
{
    if( button == stroke_button )
        myStrokeButtonHeld = false;
    // A release of a press the level did not take answers no lesson either.
    if( myPauseCount != 0 || myHeldUntilUncovered )
        return;
    myMouseDown = false;
    if( bOptionsGamePlayLightDraw )
        myLightDrawDots.HideAll();
    myGameplay.MouseButtonUp( button );
    const unsigned int now = ceng::CGlobalAppTimer::GetSingletonPtr()->GetTime();
    if( myTutorialRunner )
        myTutorialRunner->OnMouseReleased( button, now, myLastButtonUpMs );
    myLastButtonUpMs = now;
}

void CQuilloTask::CQuilloTaskImpl::MouseScroll( int dx, int dy )
{
    if( myPauseCount == 0 )
        myGameplay.MouseScroll( dx, dy );
}

void CQuilloTask::CQuilloTaskImpl::MouseZoom( int unused, int amount )
{
    if( myPauseCount == 0 )
        myGameplay.MouseZoom( unused, amount );
}

void CQuilloTask::CQuilloTaskImpl::MouseZoom( unsigned short x, unsigned short y, int amount )
{
    if( myPauseCount == 0 )
        myGameplay.MouseZoom( x, y, amount );
}

void CQuilloTask::CQuilloTaskImpl::LightDrawTo( int x, int y )
{
    if( !bOptionsGamePlayLightDraw || !myGameplay.GetMouseController()->IsMouseDown() )
        return;
    const ceng::math::CVector2<float> p = CCamera::GetSingletonPtr()->ConvertMousePosition( ceng::CPoint<int>( x, y ) );
    myLightDrawDots.AddPoint( ceng::CPoint<int>( static_cast<int>( std::lround( p.x ) ), static_cast<int>( std::lround( p.y ) ) ) );
    if( myLightDrawDots.IsFull() )
        ReleaseStroke();
}

void CQuilloTask::CQuilloTaskImpl::StartPlay()
{
    // Clock, world and strokes start together, over the level's drawings painted whole (what
    // their replay has not reached yet is painted at once).
    myHeldUntilUncovered = false;
    FinishAllSlowDrawings();
}

void CQuilloTask::CQuilloTaskImpl::TakeHeldPress()
{
    myTakeHeldPress = false;
    if( !myStrokeButtonHeld || myMouseDown )
        return;
    // The moves made under the overlay never reached the level: the stroke starts where the
    // pointer is now.
    const ceng::CPoint<int> at = ceng::CMouse::GetSingletonPtr()->GetPosition();
    MouseMove( at.x, at.y );
    MouseButtonDown( stroke_button );
}

void CQuilloTask::CQuilloTaskImpl::ReleaseStroke()
{
    myMouseDown = false;
    myLightDrawDots.HideAll();
    myGameplay.MouseButtonUp( stroke_button );
}

bool CQuilloTask::CQuilloTaskImpl::IsMapShown() const
{
    return myLevelMap && myLevelMap->IsShown();
}

CBackgroundHandler* CQuilloTask::CQuilloTaskImpl::GetBackgroundHandler()
{
    return myGameplay.GetBackgroundHandler();
}

CPhysicsTask* CQuilloTask::CQuilloTaskImpl::GetPhysicsTask()
{
    return myGameplay.GetPhysicsTask();
}

CScriptedEvents* CQuilloTask::CQuilloTaskImpl::GetScriptedEvents()
{
    return myGameplay.GetScriptedEvents();
}

CMouseController* CQuilloTask::CQuilloTaskImpl::GetMouseController()
{
    return myGameplay.GetMouseController();
}

void CQuilloTask::CQuilloTaskImpl::SetPlayback( IPlayback* playback )
{
    myGameplay.SetPlayback( playback );
}

void CQuilloTask::CQuilloTaskImpl::SetLevelMap( std::unique_ptr<ILevelMap> map )
{
    myLevelMap = std::move( map );
    if( myLevelMap )
    {
        myLevelMap->SetLevelCallback( this );
        myLevelMap->SetCurrentLevel( myLevelFile );
    }
}

} // namespace quillo
