/*
 * Runs the level map across its showings: Show builds a fresh implementation object from the level
 * callback and the shared caches, Hide destroys it, and Update steps it and then delivers any
 * level it has handed over. The star display and the caches outlive the showings. As the
 * collectable listener, the map records stars newly collected in the level being played in the
 * level list's star manager and updates the star display.
 */
#include "quillo_full/ui/levelmap/cquillolevelmap.h"

#include "ceng/ui/uiconfig.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/levelmap/cquillolevelmapimpl.h"
#include "quillo_full/ui/levelmap/iquillolevelcallback.h"
#include "quillo_full/utils/cquillolevellist.h"

namespace quillo {

namespace {

// The small star display opens while the pointer hovers this corner of the screen.
const int display_corner_max_x = 199;
const int display_corner_max_y = 79;

} // namespace

CQuilloLevelMap::CQuilloLevelMap() : myCallback( nullptr )
{
    Collectable::mGlobalListener = this;
    if( CGlobalOptions::GetSingletonPtr()->debug->mapDeveloperMode )
        ceng::ui::config::SetIsFixedCamera( false );
}

CQuilloLevelMap::~CQuilloLevelMap()
{
    // The implementation goes first because its destructor saves colours, and in map editing the
    // map, through the caches; the flush after it then writes those saves too.
    myImpl.reset();
    myCaches.FlushSavedFiles();
    if( Collectable::mGlobalListener == this )
        Collectable::mGlobalListener = nullptr;
}

void CQuilloLevelMap::Show( bool justFinished )
{
    // The old showing is destroyed before the new one is built, so its cursor pop and mouse
    // unregistration run before the new one pushes and registers.
    myImpl.reset();
    myImpl.reset( new CQuilloLevelMapImpl( myCallback, myCaches ) );
    // Init falls back to the first level only when this name is empty, so an empty myFinishedLevel
    // opens the map on the first level.
    myImpl->SetLevelName( myFinishedLevel );
    myFinishedLevel.clear();
    myImpl->Init( map_data_file, justFinished );
    myImpl->CalculateCameraPositions();
    // The level's panel stays with the level: the map shows its own.
    myStarDisplay.SetHidden( true );
}

void CQuilloLevelMap::Hide()
{
    myImpl.reset();
    myStarDisplay.SetHidden( false );
}

void CQuilloLevelMap::Update()
{
    if( myImpl )
    {
        myImpl->Update();
        // TakeHandOver clears what it returns, so each handed-over level reaches the callback only
        // once.
        IQuilloLevelCallback* callback = nullptr;
        std::string level;
        // The callback usually hides the map, so the showing is not touched after it.
        if( myImpl->TakeHandOver( callback, level ) )
            callback->SelectedLevel( level );
    }
    myStarDisplay.Update();
}

void CQuilloLevelMap::OpenSmallDisplay()
{
    myStarDisplay.OpenDisplay();
}

bool CQuilloLevelMap::IsSmallDisplayOpen() const
{
    return myStarDisplay.IsOpen() || myStarDisplay.IsShowingAnimation();
}

void CQuilloLevelMap::MouseMove( const ceng::CPoint<int>& point )
{
    // Both bounds are inclusive: (199, 79) opens the display, while (200, 79) or (199, 80) closes
    // it.
    if( point.x <= display_corner_max_x && point.y <= display_corner_max_y )
        myStarDisplay.MouseOpenDisplay();
    else
        myStarDisplay.MouseCloseDisplay();
}

void CQuilloLevelMap::SetMouseDrawingEnabled( bool enabled )
{
    if( myImpl )
        myImpl->SetMouseDrawingEnabled( enabled );
}

void CQuilloLevelMap::RemovePathAt()
{
    if( myImpl )
        myImpl->RemoveConnectionsAtPos();
}

void CQuilloLevelMap::CollectableKilled( int id, const ceng::math::CVector2<float>& pos )
{
    CStarManager& stars = ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr()->stars;
    // An old star does not change the stored stars or the count; only a new one does.
    if( stars.IsCollected( myPlayingLevel, id ) )
        myStarDisplay.CollectedAnOldStar( pos );
    else
    {
        stars.SetCollected( myPlayingLevel, id );
        myStarDisplay.CollectedAStar( pos );
        myStarDisplay.IncreaseStarCount();
    }
    myStarDisplay.OpenDisplay();
}

} // namespace quillo
