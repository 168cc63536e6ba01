#include "ceng/tasks/task_debug/taskdebug.h"

#include "ceng/applicationfactory.h"
#include "ceng/gfx/cfont.h"
#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/font/csystemfontloader.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/p2gui/guielement.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/task_debug/consolewindow.h"
#include "ceng/tasks/task_debug/debugcommands.h"
#include "ceng/tasks/task_debug/playbackmouse.h"
#include "ceng/tasks/task_debug/recordmouse.h"
#include "ceng/ui/windowwidget.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/math/color.h"
#include "ceng/utils/string/cast.h"

namespace ceng {

namespace {

const CTaskRegisterer<CTaskDebug> theRegisterer( "debug" );

// The counter: its backdrop, and the box its text is written into, in pixels.
const int backdrop_width = 125;
const int backdrop_height = 25;
const unsigned char backdrop_alpha = 128;
const int counter_width = 75;
const int counter_height = 20;
const int backdrop_z = -5;
const int counter_z = -6;
// The counter shows the passes counted once this much task time has gone by, ms.
const unsigned int sample_period_ms = 999;

} // namespace

CTaskDebug::CTaskDebug() : myLastSampleTime( 0 ), myFrameCount( 0 ) {}

CTaskDebug::~CTaskDebug()
{
    Stop();
}

bool CTaskDebug::Start()
{
    myConsole.reset( CApplicationFactory::GetSingletonPtr()->GetNewConsole() );
    myToggleConsole.reset( new CConsoleCmdToggleConsole( this ) );
    myBanAsserts.reset( new CConsoleCmdBanAsserts );
    myRecordInput.reset( new CConsoleCmdRecordInput( this ) );
    myPlaybackInput.reset( new CConsoleCmdPlaybackInput( this ) );
    myConsole->AddCommand( "ToggleConsole", myToggleConsole.get() );
    myConsole->AddCommand( "BanAsserts", myBanAsserts.get() );
    myConsole->AddCommand( "RecordInput", myRecordInput.get() );
    myConsole->AddCommand( "PlaybackInput", myPlaybackInput.get() );

    myTimer.Reset();
    myLastSampleTime = 0;
    myFrameCount = 0;
    BuildCounter();
    return true;
}

void CTaskDebug::BuildCounter()
{
    CFont* font = new CFont;
    CSystemFontLoader( font, "" );

    // The backdrop is a sprite of its own: the screen layer draws it, the text moves it.
    CSprite* backdrop = new CSprite( Gfx::NewImage( backdrop_width, backdrop_height, types::global_color_key ) );
    backdrop->SetAlpha( backdrop_alpha );
    backdrop->SetZ( backdrop_z );
    backdrop->SetSpriteLayer( CScreenLayer::GetSingletonPtr() );

    myCounterText.reset( new CTextSprite( font, counter_width, counter_height, backdrop ) );
    // Text drawn straight onto the screen gives the sprite no image size of its own; the
    // counter takes its box, so that the pointer can grab it.
    myCounterText->Resize( counter_width, counter_height );
    myCounterText->SetZ( counter_z );
    myCounterText->SetSpriteLayer( CScreenLayer::GetSingletonPtr() );
    myCounterElement.reset( new p2gui::CGuiElement( myCounterText.get() ) );
}

void CTaskDebug::Update()
{
    if( myConsoleWindow && myConsoleWindow->GetWindow() != nullptr && myConsoleWindow->GetWindow()->IsDead() )
        myConsoleWindow->ToggleConsole();

    ++myFrameCount;
    const unsigned int now = myTimer.GetTime();
    if( now - myLastSampleTime > sample_period_ms && myCounterText )
    {
        myCounterText->SetText( "Fps: " + CastToString( myFrameCount ) );
        myFrameCount = 0;
        myLastSampleTime = now;
    }
    if( myRecordingDevice )
        myRecordingDevice->Update();
}

void CTaskDebug::Stop()
{
    // The element borrows the text, the console the commands.
    myConsoleWindow.reset();
    myCounterElement.reset();
    myCounterText.reset();
    myConsole.reset();
    myToggleConsole.reset();
    myBanAsserts.reset();
    myRecordInput.reset();
    myPlaybackInput.reset();
    myRecordingDevice.reset();
}

bool CTaskDebug::Execute( const std::string& line )
{
    if( myConsole )
        myConsole->Execute( line, false );
    return true;
}

void CTaskDebug::ToggleConsole()
{
    if( !myConsoleWindow )
        myConsoleWindow.reset( new CConsoleWindow );
    myConsoleWindow->ToggleConsole();
}

void CTaskDebug::RecordInput( const std::string& file )
{
    // The old device goes first: a player gives the clock back before a new one takes it.
    myRecordingDevice.reset();
    myRecordingDevice.reset( new CRecordMouse( file ) );
}

void CTaskDebug::PlaybackInput( const std::string& file )
{
    myRecordingDevice.reset();
    myRecordingDevice.reset( new CPlaybackMouse( file ) );
}

} // namespace ceng
