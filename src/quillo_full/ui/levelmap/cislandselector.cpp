/*
 * Builds and runs the sea map on which the player picks an island. The constructor loads the
 * island data and the sea camera's zoom, builds the sea sprite, and builds one button per island,
 * with lock and star-text sprites when the island is locked. It then creates a mouse controller
 * that feeds myUi and routes each widget's click signal to PrivateSignalCaller. Update steps the
 * animator, replays mouse input and completes a pending choice; the chosen island is collected
 * once with TakeChosenIsland. Buttons are disabled while a lock opens or the player draws, and
 * Hide keeps the old controller alive for one more frame.
 */
#include "quillo_full/ui/levelmap/cislandselector.h"

#include <string>

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/content/levelthumbnails.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/drawing/cquillodrawingresourcemanager.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/levelmap/ccameramanager.h"
#include "quillo_full/ui/levelmap/ccheapmousecontroller.h"
#include "quillo_full/ui/levelmap/cmousemovecamera.h"
#include "quillo_full/ui/levelmap/simpleanimations.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/utils/numericfilters.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;

const int sea_z = 58;
const int button_z = 58;
const int lock_z = 57;
const int lock_text_z = 56;
// The animator's step, ms; it steps once more than this has passed.
const unsigned int animator_step_ms = 16;
// The fade length Hide uses; Show takes its fade length from its caller.
const unsigned int hide_fade_ms = 1500;
// The lock of an island that opens: over this long it fades, grows and rises.
const unsigned int lock_open_ms = 1500;
// The lock ends at 2.5 times its drawn size: a 40 by 40 lock grows to 100 by 100 while it rises
// 750 units and fades.
const float lock_open_growth = 2.5f;
const float lock_open_rise = 750.0f;
// How much the island drawings are roughened for their buttons.
const float button_roughness = 1.5f;
const char* const island_button_png = "data/gfx/ui/map_island_button_";

const options::COptionsDebug& DebugOptions()
{
    return *CGlobalOptions::GetSingletonPtr()->debug;
}

int StarCount()
{
    return ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr()->stars.GetStarCount();
}

ceng::CSmartPtr<ceng::CSprite> LoadSprite( const std::string& file )
{
    return ceng::CSmartPtr<ceng::CSprite>( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
}

// The sprite's drawn size in map units.
Vec DrawnSize( const ceng::CSprite& sprite )
{
    const ceng::CRect<int> rect = sprite.GetRect();
    // Takes the sprite's own scale factors into account: a 64 by 32 rect at scale 0.5 is drawn as
    // 32 by 16.
    return Vec( static_cast<float>( rect.w ) * sprite.GetScaleX(), static_cast<float>( rect.h ) * sprite.GetScaleY() );
}

// Draws the sprite scale times its size with its middle at centre.
void PlaceScaled( ceng::CSprite& sprite, const Vec& centre, float scale )
{
    const ceng::CRect<int> rect = sprite.GetRect();
    sprite.Resize( static_cast<int>( static_cast<float>( rect.w ) * scale ),
                   static_cast<int>( static_cast<float>( rect.h ) * scale ) );
    // The size is read back after Resize, so centring uses the resized rect times the scale
    // factors; a drawn size of 40 by 20 centred at (100, 100) puts the corner at (80, 90).
    const Vec size = DrawnSize( sprite );
    sprite.MoveTo( static_cast<int>( centre.x - size.x * 0.5f ), static_cast<int>( centre.y - size.y * 0.5f ) );
}

// Draws the sprite scale times its size about the map's origin, so a drawing made at the
// camera's zoom shows where and as large as it was drawn.
void ScaleAboutOrigin( ceng::CSprite& sprite, float scale )
{
    const ceng::CRect<int> rect = sprite.GetRect();
    sprite.Resize( static_cast<int>( static_cast<float>( rect.w ) * scale ),
                   static_cast<int>( static_cast<float>( rect.h ) * scale ) );
    // The position is scaled as well: a sprite at (200, 100) moved with scale 0.5 goes to (100,
    // 50).
    sprite.MoveTo( static_cast<int>( static_cast<float>( rect.x ) * scale ),
                   static_cast<int>( static_cast<float>( rect.y ) * scale ) );
}

// The description of a saved island button picture, written for map authors.
struct CButtonDescription
{
    std::string image;
    ceng::CRect<int> rect;

    void Serialize( ceng::CXmlFileSys* fs )
    {
        // Only image and rect are members; type and Z are bound through locals, so they are
        // written as fixed values and anything read for them is discarded.
        std::string type = "sprite_base";
        ceng::XmlBindAttribute( fs, "type", type );
        ceng::XmlBindChild( fs, "ImageFilename", image );
        ceng::XmlBindChild( fs, "ImageRect", rect );
        int z = button_z;
        ceng::XmlBindChild( fs, "Z", z );
    }
};

// 1 / the zoom of the sea's camera file; 1 when there is none.
float SeaInverseCameraScale( CXmlResourceManager& cache )
{
    CIslandCameraTable cameras;
    cache.XmlLoadFromFile( cameras, islands_and_cameras_file, islands_and_cameras_root );
    // Index 0 is the entry this function treats as the sea's camera.
    const std::string file = cameras.GetCameraFilenameForIsland( 0 );
    if( file.empty() )
        return 1.0f;
    // The camera's reader refuses a zoom that is not a positive number.
    CMouseMoveCamera camera;
    cache.XmlLoadFromFile( camera, file, mouse_move_camera_root );
    // A camera zoom of 2 gives 0.5, so the sea drawing and the buttons are placed at half size and
    // half distance from the origin.
    return 1.0f / camera.GetCameraScale();
}

} // namespace

CIslandSelector::CIslandSelector( CQuilloDrawingResourceManager& caches ) :
    myHidden( true ),
    myChosenIsland( -1 ),
    myPendingIsland( -1 ),
    myCaches( caches ),
    myLockAnimation( false ),
    myDrawing( false ),
    myLastAnimatorStepMs( 0 ),
    myInvCameraScale( 1.0f )
{
    // The order matters: the island data and the inverse scale must be known before any sprite is
    // placed, and every widget must exist before Init connects the click signals.
    myCaches.XmlLoadFromFile( myIslands, island_data_file, island_data_root );
    myInvCameraScale = SeaInverseCameraScale( myCaches );
    BuildSea();
    const int stars = StarCount();
    // Buttons are built in file order, so each widget's id equals its index in myIslands.islands,
    // and PrivateSignalCaller relies on that.
    for( int index = 0; index < static_cast<int>( myIslands.islands.size() ); ++index )
        BuildIsland( index, stars );
    // This controller starts disabled if a lock started opening inside BuildIsland.
    NewMouseController();
    Init( this );
}

CIslandSelector::~CIslandSelector() = default;

void CIslandSelector::Init( CIslandSelector* target )
{
    // Connects only the widgets that exist at call time; a widget created later gets no click
    // slot.
    for( const std::unique_ptr<CCheapWidget>& widget : myUi.GetWidgets() )
        widget->myClickSignal.Connect( new ceng::CSlot( target, &CIslandSelector::PrivateSignalCaller ) );
}

void CIslandSelector::BuildSea()
{
    mySeaDrawing = myCaches.LoadDrawing( sea_drawing_file );
    // If the drawing yields no sprite, nothing is listed for the sea, so FadeAll has nothing of
    // the sea to fade.
    const ceng::CSmartPtr<ceng::CSprite> sea = CreateDrawing( mySeaDrawing.Get(), false, 1.0f );
    if( sea.Get() == nullptr )
        return;
    ScaleAboutOrigin( *sea.Get(), myInvCameraScale );
    sea->SetZ( sea_z );
    // Everything starts at alpha 0: the map starts hidden, and Show fades it in.
    sea->SetAlpha( 0 );
    mySeaSprites.push_back( sea );
}

void CIslandSelector::BuildIsland( int index, int starCount )
{
    const IslandData& island = myIslands.islands[ static_cast<size_t>( index ) ];
    const Vec centre( static_cast<float>( island.GfxPosition.x ), static_cast<float>( island.GfxPosition.y ) );
    CIslandButton sprites;
    sprites.button = ButtonSprite( island );
    PlaceScaled( *sprites.button.Get(), centre, myInvCameraScale );
    sprites.button->SetZ( button_z );
    sprites.button->SetAlpha( 0 );

    // For an island that needs 5 stars: with 4 stars it is locked and stays closed, with exactly 5
    // it is opening, and with 6 it is open and has no lock sprites.
    const bool opening = starCount == island.star_amount && starCount != 0;
    // In map-editing mode no lock opens: the island is simply open.
    const bool locked = starCount < island.star_amount || ( opening && !DebugOptions().mapDeveloperMode );
    if( locked )
    {
        sprites.lock = LoadSprite( map_lock_sprite );
        PlaceScaled( *sprites.lock.Get(), centre, myInvCameraScale );
        sprites.lock->SetZ( lock_z );
        sprites.text = LoadSprite( map_lock_text_sprite );
        sprites.text->SetText( ceng::CastToString( island.star_amount ) );
        // The star text goes half the lock's drawn height below the lock's centre, so a
        // 60-unit-tall lock puts it 30 units lower.
        const float below = DrawnSize( *sprites.lock.Get() ).y * 0.5f;
        PlaceScaled( *sprites.text.Get(), centre + Vec( 0.0f, below ), myInvCameraScale );
        sprites.text->SetZ( lock_text_z );
        // Recorded so that FadeAll leaves this lock to its opening animation.
        sprites.opening = opening;
        if( opening )
            OpenLock( sprites );
        else
        {
            // A closed lock starts invisible like the button and fades in together with it.
            sprites.lock->SetAlpha( 0 );
            sprites.text->SetAlpha( 0 );
        }
    }
    myButtons.push_back( sprites );
    // The widget id is the island's position in the list, not its island_id; PrivateSignalCaller
    // maps it back.
    myUi.CreateNewWidget( sprites.button )->SetId( index );
}

ceng::CSmartPtr<ceng::CSprite> CIslandSelector::ButtonSprite( const IslandData& island )
{
    const options::COptionsDebug& debug = DebugOptions();
    // Developer mode without island debug uses the prebuilt image; in every other case the button
    // is made from the island's drawing.
    if( debug.mapDeveloperMode && !debug.mapIslandDebug )
        return LoadSprite( island.ImageFile );

    const ceng::CSmartPtr<CQuilloDrawingDataCollection> drawing =
        myCaches.LoadDrawing( GetDrawingFilenameForIsland( island.island_id ) );
    // The cached drawing stays as drawn: only the button's copy is roughened.
    std::unique_ptr<CQuilloDrawingData> rough( CQuilloDrawingData::CreateClone( drawing.Get() ) );
    DrawingDataAddRandomness( rough.get(), button_roughness );
    ceng::CSmartPtr<ceng::CSprite> button = CreateDrawing( rough.get(), false, 1.0f );
    // If the drawing yields no sprite, an empty sprite is used instead, so the callers that
    // dereference the button still get one.
    if( button.Get() == nullptr )
        button = ceng::CSmartPtr<ceng::CSprite>( new ceng::CSprite );
    // Island debug also exports the button as a PNG. Only when the PNG is saved does it write a
    // sprite description next to the island's image file, with an "_out" suffix.
    if( debug.mapIslandDebug )
    {
        const std::string png = island_button_png + ceng::CastToString( island.island_id ) + ".png";
        CButtonDescription description{ png, ceng::CRect<int>( 0, 0, button->GetRect().w, button->GetRect().h ) };
        if( SaveSpriteToPng( button, png ) )
            ceng::XmlSaveToFile( description, island.ImageFile + "_out", "Sprite" );
    }
    return button;
}

void CIslandSelector::OpenLock( const CIslandButton& sprites )
{
    // Set before the animations start, so the controller made after the islands are built comes up
    // disabled; EndLockAnimation clears the flag.
    myLockAnimation = true;
    const Vec size = DrawnSize( *sprites.lock.Get() );
    const ceng::CRect<int> rect = sprites.lock->GetRect();
    // The middle is the rect's corner plus half the drawn, scaled size, which matches how
    // PlaceScaled centred the lock.
    const Vec centre( static_cast<float>( rect.x ) + size.x * 0.5f, static_cast<float>( rect.y ) + size.y * 0.5f );
    // The mover comes after the resizer, so the lock grows about its rising middle.
    myAnimator.CreateNewAnimation( sprites.lock, lock_open_ms )
        ->ResetAnimation( new animations::CAlphaSetter( 255, 0, nullptr ), lock_open_ms );
    myAnimator.CreateNewAnimation( sprites.lock, lock_open_ms )
        ->ResetAnimation( new animations::CResizerWithScale( size, size * lock_open_growth, nullptr ), lock_open_ms );
    myAnimator.CreateNewAnimation( sprites.lock, lock_open_ms )
        ->ResetAnimation( new animations::CMover( centre, centre - Vec( 0.0f, lock_open_rise ), nullptr, true ),
                          lock_open_ms );
    // The star text only fades; it neither grows nor rises.
    myAnimator.CreateNewAnimation( sprites.text, lock_open_ms )
        ->ResetAnimation( new animations::CAlphaSetter( 255, 0, nullptr ), lock_open_ms );
}

void CIslandSelector::Update()
{
    // A controller retired by Hide is destroyed here, at the start of the next update, after its
    // own Update call has returned.
    myRetiredMouseController.reset();
    const unsigned int now = myTimer.GetTime();
    // The animator steps only after more than 16 ms have passed, and then always by exactly 16 ms
    // whatever the real gap: updates at 20 ms and 40 ms give two steps, 32 ms of animation.
    if( now - myLastAnimatorStepMs > animator_step_ms )
    {
        myAnimator.Update( animator_step_ms );
        myLastAnimatorStepMs = now;
    }
    // After Hide the pointer is empty, so the null test also covers the hidden state.
    if( !myHidden && myMouseController )
        myMouseController->Update();
    // A pending island waits until the timer passes pending_island_delay_ms. It then becomes the
    // chosen island and Hide runs before the pending value is reset.
    if( myPendingIsland != -1 && myTimer.GetTime() > pending_island_delay_ms )
    {
        myChosenIsland = myPendingIsland;
        Hide();
        myPendingIsland = -1;
    }
}

void CIslandSelector::Show( unsigned int ms )
{
    if( !myHidden )
        return;
    myHidden = false;
    FadeAll( false, ms );
    // Each Show makes a fresh controller with the finger at (0, 0) and no pending presses, enabled
    // according to ButtonsHeldBack.
    NewMouseController();
}

void CIslandSelector::Hide()
{
    if( myHidden )
        return;
    myHidden = true;
    FadeAll( true, hide_fade_ms );
    // A tap on an island hides the sea map from inside the controller's own update.
    if( myMouseController )
        myMouseController->SetEnabled( false );
    // Moved, not reset, so the controller stays alive until the next Update.
    myRetiredMouseController = std::move( myMouseController );
}

void CIslandSelector::PrivateSignalCaller( int index )
{
    // The index is the widget id set in BuildIsland; ids outside the list are ignored.
    if( index < 0 || index >= static_cast<int>( myIslands.islands.size() ) )
        return;
    const IslandData& island = myIslands.islands[ static_cast<size_t>( index ) ];
    // A click goes through whenever the requirement is at most the current star count, including
    // an island whose lock is still opening.
    if( island.star_amount > StarCount() )
        return;
    // Stores the island's island_id, not the list index that came with the signal.
    myChosenIsland = island.island_id;
    Hide();
}

bool CIslandSelector::HasSpecialStarAmount() const
{
    const int stars = StarCount();
    // Mirrors BuildIsland's opening test: true when some island needs exactly the current count,
    // never in developer mode or with zero stars.
    if( DebugOptions().mapDeveloperMode || stars == 0 )
        return false;
    for( const IslandData& island : myIslands.islands )
        if( island.star_amount == stars )
            return true;
    return false;
}

void CIslandSelector::AddDrawing( const ceng::CSmartPtr<ceng::CSprite>& sprite, CQuilloDrawingData* data )
{
    // The data joins the sea's drawing collection and the collection is saved to the sea file at
    // once; the sprite joins mySeaSprites so later fades include it.
    mySeaDrawing->AddDrawing( data );
    if( sprite.Get() != nullptr )
        mySeaSprites.push_back( sprite );
    myCaches.SaveDrawing( mySeaDrawing.Get(), sea_drawing_file );
}

void CIslandSelector::WeAreCurrentlyDrawing( bool drawing )
{
    myDrawing = drawing;
    // The enable state combines drawing and the lock animation, so finishing a doodle while a lock
    // is still opening keeps the buttons off.
    if( myMouseController )
        myMouseController->SetEnabled( !ButtonsHeldBack() );
    if( myCameraManager.Get() != nullptr )
        myCameraManager->WeAreCurrentlyDrawing( drawing );
}

void CIslandSelector::DoAlphaAnimation( const ceng::CSmartPtr<ceng::CSprite>& sprite, bool out, unsigned int ms )
{
    myAnimator.GetAnimationForSprite( sprite )
        ->ResetAnimation( new animations::CAlphaSetter( out ? 255 : 0, out ? 0 : 255, GetNumericFilter( 1 ) ), ms );
}

int CIslandSelector::TakeChosenIsland()
{
    // Returns -1 when nothing was chosen and resets to -1, so each choice is taken only once.
    const int island = myChosenIsland;
    myChosenIsland = -1;
    return island;
}

void CIslandSelector::EndLockAnimation()
{
    myLockAnimation = false;
    if( myMouseController )
        myMouseController->SetEnabled( !ButtonsHeldBack() );
}

void CIslandSelector::NewMouseController()
{
    myMouseController.reset( new CCheapMouseController( myUi ) );
    myMouseController->SetEnabled( !ButtonsHeldBack() );
}

bool CIslandSelector::ButtonsHeldBack() const
{
    return myLockAnimation || myDrawing;
}

void CIslandSelector::FadeAll( bool out, unsigned int ms )
{
    for( const ceng::CSmartPtr<ceng::CSprite>& sprite : mySeaSprites )
        DoAlphaAnimation( sprite, out, ms );
    for( const CIslandButton& sprites : myButtons )
    {
        DoAlphaAnimation( sprites.button, out, ms );
        // An opening lock is on its way out already, and stays gone once open.
        if( sprites.lock.Get() != nullptr && !sprites.opening )
        {
            DoAlphaAnimation( sprites.lock, out, ms );
            DoAlphaAnimation( sprites.text, out, ms );
        }
    }
}

} // namespace quillo
