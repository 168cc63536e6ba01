/*
 * Holds the level editor screen together: the CLevelEditor core, a private console with four
 * parameterised commands and four bool variables, the open-menu button, menus when an editor UI
 * factory exists, the cannot-draw notice and a light-draw trail. A console line first tries a
 * fixed table of verbs. Anything else goes to the private console and then to the editor, and
 * after every line the bool variables are copied into the editor. Pointer events arrive through
 * the mouse singleton and are dropped while a menu is open. The quit and swap flags are only set
 * here; the owning task reads them.
 */
#include "quillo_full/editor/cleveleditortaskimpl.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "ceng/applicationfactory.h"
#include "ceng/commands/consolecommand.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/inputdevice/mouse.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/string/string_utils.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/editor/ceditormousecontroller.h"
#include "quillo_full/editor/cleveleditor.h"
#include "quillo_full/editor/editoruiseam.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/menus/copenmenubutton.h"

namespace quillo {

namespace {

typedef ceng::CColor<unsigned char> Colour;

const char* const cant_create_notice_file = "data/gfx/text_cant_draw_anymore.xml";
// Screen pixels: 240 is the middle of the 480-pixel-wide screen, and 20 is near its top.
const int notice_x = 240;
const int notice_y = 20;
// The finger's button bit, released on the editor when a light-draw trail fills up.
const unsigned int stroke_button = 1;

// The repeatable generator sticks at 0 and at its modulus; the time in seconds avoids both.
void SeedRandomWithTime()
{
    // Taken as long long before the modulus, so the width of time_t plays no part; a result of 0
    // or below is replaced by 1.
    const long long seconds = static_cast<long long>( std::time( nullptr ) ) % 2147483646LL;
    ceng::LGMRandom::SetSeed( static_cast<double>( seconds > 0 ? seconds : 1 ) );
}

// Parameter i as a colour channel: a number cut to an integer and then to its low 8 bits;
// missing, not a number or out of the integers' range counts as 0.
unsigned char Channel( const ceng::CParameterList* params, int i )
{
    // e.g. SetDrawingColor( 10, 20 ) has no element 2, so its red channel is 0.
    if( static_cast<size_t>( i ) >= params->size() || !params->IsOfType( i, ceng::CV_NUMBER ) )
        return 0;
    const double value = params->GetNum( i );
    // Checked before the conversion to long long, since converting a double outside that range is
    // undefined.
    if( !std::isfinite( value ) || value <= static_cast<double>( std::numeric_limits<long long>::min() ) ||
        value >= static_cast<double>( std::numeric_limits<long long>::max() ) )
        return 0;
    // Going through unsigned long long keeps the low 8 bits in two's complement: -1 gives 255, 300
    // gives 44 and 12.9 gives 12.
    return static_cast<unsigned char>( static_cast<unsigned long long>( static_cast<long long>( value ) ) & 0xFFu );
}

// The first parameter when it is a string.
bool FirstString( const ceng::CParameterList* params, std::string& text )
{
    // On any of these the text is left untouched.
    if( !params || params->size() == 0 || !params->IsOfType( 0, ceng::CV_STRING ) )
        return false;
    text = params->GetStr( 0 );
    return true;
}

// The colours "RandomDrawingColor()" picks from (red, green, blue, alpha 0).
const Colour global_drawing_colours[] = {
    Colour( 55, 68, 223, 0 ),  Colour( 221, 107, 23, 0 ), Colour( 102, 162, 26, 0 ), Colour( 1, 92, 247, 0 ),
    Colour( 0, 0, 211, 0 ),    Colour( 207, 61, 6, 0 ),   Colour( 205, 143, 73, 0 ), Colour( 205, 143, 73, 0 ),
    Colour( 71, 33, 144, 0 ),  Colour( 71, 33, 144, 0 ),  Colour( 18, 90, 77, 0 ) };

// The private console's commands; each keeps the editor.
class CEditorCmd : public ceng::CConsoleCommand
{
public:
    // The editor is not owned here; the task implementation keeps both the commands and the
    // editor.
    explicit CEditorCmd( CLevelEditor* editor, const char* usage ) : myEditor( editor ), myUsage( usage ) {}
    // Called without parameters, a command only returns its usage text.
    std::string Execute() override { return myUsage; }

protected:
    CLevelEditor* myEditor;
    const char* myUsage;
};

class CEditorChangeColorCmd : public CEditorCmd
{
public:
    explicit CEditorChangeColorCmd( CLevelEditor* editor ) : CEditorCmd( editor, "Error: parameters required (r, g, b)" ) {}
    using CEditorCmd::Execute;
    // The numbers come blue first: ( b, g, r ).
    std::string Execute( ceng::CParameterList* params ) override
    {
        // e.g. SetDrawingColor( 10, 20, 30 ) gives red 30, green 20 and blue 10; alpha is always
        // 0.
        myEditor->SetDrawingColor( Colour( Channel( params, 2 ), Channel( params, 1 ), Channel( params, 0 ), 0 ) );
        return std::string();
    }
};

class CEditorLoadBrushFromFile : public CEditorCmd
{
public:
    explicit CEditorLoadBrushFromFile( CLevelEditor* editor ) :
        CEditorCmd( editor, "Error: LoadBrushFromFile( file ) - at least one parameter required." )
    {
    }
    using CEditorCmd::Execute;
    std::string Execute( ceng::CParameterList* params ) override
    {
        std::string file;
        // Without a string first parameter, the usage text is returned and no brush is loaded.
        if( !FirstString( params, file ) )
            return Execute();
        myEditor->LoadBrushFromFile( file );
        return std::string();
    }
};

class CEditorImportObjectCmd : public CEditorCmd
{
public:
    explicit CEditorImportObjectCmd( CLevelEditor* editor ) :
        CEditorCmd( editor, "Error: ImportObject() - parameters required ( file )" )
    {
    }
    using CEditorCmd::Execute;
    std::string Execute( ceng::CParameterList* params ) override
    {
        std::string file;
        // The result is ignored: without a string parameter the editor is asked to add from the
        // empty file name instead of returning the usage text.
        FirstString( params, file );
        myEditor->AddObjectFromFile( file );
        return std::string();
    }
};

class CEditorExportObjectCmd : public CEditorCmd
{
public:
    explicit CEditorExportObjectCmd( CLevelEditor* editor ) :
        CEditorCmd( editor, "Error: ExportObject() - parameters required ( file )" )
    {
    }
    using CEditorCmd::Execute;
    std::string Execute( ceng::CParameterList* params ) override
    {
        std::string file;
        FirstString( params, file );
        // An absent name is likewise passed on empty; only a failed write produces an error text,
        // with the name quoted.
        if( !myEditor->SaveObjectToFile( file ) )
            return "Error: ExportObject( file ) - " + ceng::QuotedFileName( file ) + " could not be written";
        return std::string();
    }
};

} // namespace

typedef CLevelEditorTask::CLevelEditorTaskImpl Impl;

// The editor is built for file first, then the application hands over a new console that holds
// only this editor's commands and variables.
Impl::CLevelEditorTaskImpl( const std::string& file ) :
    myEditor( new CLevelEditor( file ) ),
    myConsole( ceng::CApplicationFactory::GetSingletonPtr()->GetNewConsole() ),
    myDrawingToBackground( false ),
    myDrawingStatic( false ),
    myDraggingEverybody( false ),
    myDrawingRope( false ),
    myCommands{ std::make_unique<CEditorChangeColorCmd>( myEditor.get() ),
                std::make_unique<CEditorLoadBrushFromFile>( myEditor.get() ),
                std::make_unique<CEditorImportObjectCmd>( myEditor.get() ),
                std::make_unique<CEditorExportObjectCmd>( myEditor.get() ) },
    myQuit( false ),
    mySwap( false ),
    myTrailOn( false )
{
    SeedRandomWithTime();
    // Registers this object as a constant mouseable so that pointer events reach it; the
    // destructor takes it out again.
    ceng::CMouse::GetSingletonPtr()->AddConstantMouseable( this );
    const char* const names[ 4 ] = { "SetDrawingColor", "LoadBrushFromFile", "ImportObject", "ExportObject" };
    // names[i] goes with myCommands[i], so this order must match the order in which the commands
    // are built above.
    for( int i = 0; i < 4; ++i )
        myConsole->AddCommand( names[ i ], myCommands[ i ].get() );
    // The console writes these fields; PushVariables copies them into the editor after each line.
    myConsole->AddVariable( "drawingToBackground", myDrawingToBackground );
    myConsole->AddVariable( "drawingStatic", myDrawingStatic );
    myConsole->AddVariable( "draggingEverybody", myDraggingEverybody );
    myConsole->AddVariable( "drawingRope", myDrawingRope );
    myOpenMenuButton.reset( new COpenMenuButton() );
    // Without a UI factory, myMenus stays null and IsMenuOpen is always false.
    if( IEditorUiFactory* ui = GetEditorUiFactory() )
        myMenus = ui->CreateMenus( *myEditor, myOpenMenuButton.get() );
    myCantCreateNotice = ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( cant_create_notice_file );
    // A missing sprite leaves the notice unused; Show and Hide check for it the same way.
    if( myCantCreateNotice.Get() )
    {
        myCantCreateNotice->MoveCenterTo( notice_x, notice_y );
        myCantCreateNotice->SetVisibility( false );
    }
}

Impl::~CLevelEditorTaskImpl()
{
    // Taken out first, so no pointer event reaches an object being destroyed.
    ceng::CMouse::GetSingletonPtr()->RemoveConstantMouseable( this );
    // The menus act on the editor, and the console must not outlive its commands.
    myMenus.reset();
    myConsole.reset();
}

bool Impl::IsMenuOpen() const
{
    return myMenus && myMenus->IsMenuOpen();
}

void Impl::Update()
{
    // While a menu is open, the editor is neither updated nor given input, so the world stands
    // still behind it.
    if( !IsMenuOpen() )
    {
        myEditor->Update();
        if( !myMenus || !myMenus->HasAnyMenu() )
            myOpenMenuButton->Show();
    }
    if( myMenus )
    {
        myMenus->Update();
        // Latched: nothing here clears myQuit, and the task deletes this object once it sees it.
        if( myMenus->IsQuitRequested() )
            myQuit = true;
    }
    myOpenMenuButton->Update();
    // A press on the button opens the menus only when they exist.
    if( myOpenMenuButton->ShouldWeOpenThings() && myMenus )
        myMenus->OpenMenu();
}

void Impl::Execute( const std::string& line )
{
    // Verbs are used up here; any other line reaches both the private console and the editor, so
    // one line can act on both.
    if( !ExecuteVerb( line ) )
    {
        myConsole->Execute( line, false );
        myEditor->Execute( line );
    }
    // Runs after every line, verb or not, so ToggleDrawingStatic and console variable changes
    // reach the editor at once.
    PushVariables();
}

bool Impl::ExecuteVerb( const std::string& line )
{
    // Built once; lines are matched exactly, so a verb spelled with extra spaces falls through to
    // the consoles.
    static const struct
    {
        const char* verb;
        void ( *run )( Impl& );
    } verbs[] = {
        { "ToggleSimulation()", []( Impl& t ) { t.myEditor->ToggleSimulation(); } },
        { "AddAWallPin()", []( Impl& t ) { t.myEditor->AddAWallPin(); } },
        { "AddAGamePin()", []( Impl& t ) { t.myEditor->AddAGamePin(); } },
        { "AddCollectable()", []( Impl& t ) { t.myEditor->AddCollectable(); } },
        { "AddTheBall()", []( Impl& t ) { t.myEditor->AddTheBall(); } },
        { "RandomDrawingColor()", []( Impl& t ) { t.RandomDrawingColor(); } },
        { "TogglePhysicsCollisions()",
          []( Impl& ) {
              // A program-wide debug option, so the toggle stays after the editor is gone.
              bool& wireframe = CGlobalOptions::GetSingletonPtr()->debug->physicsShowWireframeCollisions;
              wireframe = !wireframe;
          } },
        { "SaveToFileWithoutDialog()", []( Impl& t ) { t.SaveToFileWithoutDialog(); } },
        { "ToggleDrawingToBackground()", []( Impl& t ) { t.myDrawingToBackground = !t.myDrawingToBackground; } },
        { "ToggleDrawingStatic()", []( Impl& t ) { t.myDrawingStatic = !t.myDrawingStatic; } },
        { "EscPressed()", []( Impl& t ) { t.EscPressed(); } },
        { "Undo()", []( Impl& t ) { t.myEditor->Undo(); } },
        { "Redo()", []( Impl& t ) { t.myEditor->Redo(); } },
        { "SwapToBetweenEditorAndGame()", []( Impl& t ) { t.mySwap = true; } },
        { "ShowCantCreateAnymore()", []( Impl& t ) { t.ShowCantCreateAnymore(); } },
        { "HideCantCreateAnymore()", []( Impl& t ) { t.HideCantCreateAnymore(); } },
    };
    for( const auto& verb : verbs )
    {
        if( line == verb.verb )
        {
            // The first match runs; each name in the table is distinct.
            verb.run( *this );
            return true;
        }
    }
    return false;
}

void Impl::PushVariables()
{
    myEditor->SetDrawingToBackground( myDrawingToBackground );
    myEditor->SetDrawingStatic( myDrawingStatic );
    myEditor->SetDraggingEverybody( myDraggingEverybody );
    myEditor->SetDrawingRope( myDrawingRope );
}

void Impl::RandomDrawingColor()
{
    // The table has 11 entries, indices 0 to 10.
    myEditor->SetDrawingColor( global_drawing_colours[ ceng::Random( 0, 10 ) ] );
}

void Impl::SaveToFileWithoutDialog()
{
    // Writes over the current file; on failure, SaveForThePlayer shows the player the not-saved
    // notice.
    SaveForThePlayer( *myEditor, myEditor->GetFilename() );
}

void Impl::ShowCantCreateAnymore()
{
    if( myCantCreateNotice.Get() )
        myCantCreateNotice->SetVisibility( true );
}

void Impl::HideCantCreateAnymore()
{
    if( myCantCreateNotice.Get() )
        myCantCreateNotice->SetVisibility( false );
}

void Impl::EscPressed()
{
    // While simulating, Esc returns to editing. While editing, it opens the menus when
    // HasPauseMenu is false and closes them otherwise; without menus it does nothing.
    if( !myEditor->GetEditorRunning() )
        myEditor->ToggleSimulation();
    else if( myMenus && !myMenus->HasPauseMenu() )
        myMenus->OpenMenu();
    else if( myMenus )
        myMenus->CloseMenu();
}

void Impl::MouseMove( int x, int y )
{
    if( IsMenuOpen() )
        return;
    // The editor and the trail get camera-converted positions; the open-menu button gets the raw
    // screen point.
    myEditor->MouseMove( CCamera::GetSingletonPtr()->ConvertMousePosition( ceng::CPoint<int>( x, y ) ) );
    LightDrawTo( x, y );
    myOpenMenuButton->MouseMove( ceng::CPoint<int>( x, y ) );
}

void Impl::LightDrawTo( int x, int y )
{
    // A dot is added only while a trail runs, the active controller reports a held button and the
    // trail has room.
    if( !myTrailOn || !myEditor->GetMouseController()->IsMouseDown() || myLightDrawDots.IsFull() )
        return;
    // The cast is null for a controller that is not the editor's, and then dragging does not stop
    // the trail.
    const CEditorMouseController* editing = dynamic_cast<CEditorMouseController*>( myEditor->GetMouseController() );
    if( editing && editing->IsDragging() )
        return;
    const ceng::math::CVector2<float> p = CCamera::GetSingletonPtr()->ConvertMousePosition( ceng::CPoint<int>( x, y ) );
    // Rounded to whole pixels: lround takes halves away from zero, so 12.5 becomes 13.
    myLightDrawDots.AddPoint( ceng::CPoint<int>( static_cast<int>( std::lround( p.x ) ), static_cast<int>( std::lround( p.y ) ) ) );
    // When this dot fills the trail, the stroke ends as if the finger lifted: the trail is off,
    // its dots are hidden and button 1 is released on the editor.
    if( !myLightDrawDots.IsFull() )
        return;
    myTrailOn = false;
    myLightDrawDots.HideAll();
    myEditor->MouseButtonUp( stroke_button );
}

void Impl::MouseButtonDown( unsigned int button )
{
    if( IsMenuOpen() )
        return;
    myEditor->MouseButtonDown( button );
    // Light draw is a global gameplay option; each press starts a new trail from empty.
    if( bOptionsGamePlayLightDraw )
    {
        myTrailOn = true;
        myLightDrawDots.Restart();
    }
}

void Impl::MouseButtonUp( unsigned int button )
{
    if( IsMenuOpen() )
        return;
    // The trail is cleared before the editor gets the release.
    if( bOptionsGamePlayLightDraw )
    {
        myTrailOn = false;
        myLightDrawDots.HideAll();
    }
    myEditor->MouseButtonUp( button );
}

void Impl::MouseScroll( int dx, int dy )
{
    if( !IsMenuOpen() )
        myEditor->MouseScroll( dx, dy );
}

void Impl::MouseZoom( int unused, int amount )
{
    if( !IsMenuOpen() )
        myEditor->MouseZoom( unused, amount );
}

// Like every pointer event here, the positioned form of the zoom is dropped while a menu is open.
void Impl::MouseZoom( unsigned short x, unsigned short y, int amount )
{
    if( !IsMenuOpen() )
        myEditor->MouseZoom( x, y, amount );
}

} // namespace quillo
