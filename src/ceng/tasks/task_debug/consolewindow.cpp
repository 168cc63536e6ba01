/*
 * Implements the developer console window. ToggleConsole creates or deletes a window widget with
 * an input line, and a CWatch tracks whether that widget tree still exists, since the ui task may
 * throw it away. The input's Enter, Up and Down signals drive ExecuteLine and the history travel.
 * The history is a vector with a position counting back from the newest line, and it survives
 * reopening. GetWindow and GetInput return null while closed, and each handler returns early on
 * null.
 */
#include "ceng/tasks/task_debug/consolewindow.h"

#include "ceng/applicationfactory.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/textinputwidget.h"
#include "ceng/ui/windowwidget.h"
#include "ceng/utils/console/console.h"

namespace ceng {

CConsoleWindow::CConsoleWindow() : myWindow( nullptr ), myInput( nullptr ), myHistoryPosition( 0 ) {}

CConsoleWindow::~CConsoleWindow()
{
    delete GetWindow();
}

ui::CWindowWidget* CConsoleWindow::GetWindow() const
{
    // The raw pointer alone cannot tell whether the widget was deleted elsewhere; the watch can.
    return myWindowWatch && myWindowWatch->IsAlive() ? myWindow : nullptr;
}

ui::CTextInputWidget* CConsoleWindow::GetInput() const
{
    return GetWindow() != nullptr ? myInput : nullptr;
}

void CConsoleWindow::ToggleConsole()
{
    if( GetWindow() == nullptr )
    {
        CreateConsoleWindow( this );
        return;
    }
    // The input line is the window's grandchild and goes with it.
    delete myWindow;
    myWindow = nullptr;
    myInput = nullptr;
    myWindowWatch.reset();
}

void CConsoleWindow::CreateConsoleWindow( CConsoleWindow* console )
{
    ui::CWindowWidget* window = new ui::CWindowWidget( ui::CDesktopWidget::GetSingletonPtr(), CRect<int>( 10, 10, 400, 200 ),
                                                       false, "Dev-tool", "data/gui/background.png" );
    ui::CTextInputWidget* input =
        new ui::CTextInputWidget( window->GetHandle(), CRect<int>( 10, 190, 400, 20 ), false, "Dev-tool: input",
                                  "data/gui/text_input.xml", "data/gui/text_cursor.png" );
    // Binds the input to the parent's bottom 20 pixels at full width, replacing the rectangle
    // given at construction.
    input->SetPosition( "parent.x", "parent.y + parent.h - 20", "parent.w", "20" );
    input->myReturnSignal.Connect( new CSlot( console, &CConsoleWindow::ExecuteLine ) );
    input->myUpSignal.Connect( new CSlot( console, &CConsoleWindow::TravelHistoryUp ) );
    input->myDownSignal.Connect( new CSlot( console, &CConsoleWindow::TravelHistoryDown ) );

    console->myWindow = window;
    console->myInput = input;
    console->myWindowWatch.reset( new ui::CWidget::CWatch( window ) );
    // Browsing restarts at the newest line after each reopening.
    console->myHistoryPosition = 0;
}

void CConsoleWindow::ExecuteLine()
{
    ui::CTextInputWidget* input = GetInput();
    if( input == nullptr )
        return;
    const std::string line = input->GetText();
    input->SetText( "" );
    myHistory.push_back( line );
    // Running a line ends any browsing.
    myHistoryPosition = 0;
    // Last: the line may close this window or end the debug task that owns this object.
    CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( line, true );
}

void CConsoleWindow::TravelHistoryUp()
{
    ui::CTextInputWidget* input = GetInput();
    if( input == nullptr )
        return;
    const std::string typed = input->GetText();
    // With history [a, b] and "c" typed at position 0, c is pushed, the position becomes 1 and b
    // is shown; Down then returns to c.
    if( myHistoryPosition == 0 )
    {
        if( typed.empty() )
        {
            // Nothing typed: the newest line first, still at position 0.
            if( !myHistory.empty() )
                input->SetText( myHistory.back() );
            return;
        }
        // The unsent line is kept, so that Down comes back to it.
        if( myHistory.empty() || typed != myHistory.back() )
            myHistory.push_back( typed );
    }
    // With [a, b, c] the oldest position is 2, and Up beyond it stays at 2.
    const int oldest = static_cast<int>( myHistory.size() ) - 1;
    if( ++myHistoryPosition > oldest )
        myHistoryPosition = oldest;
    ShowHistoryEntry();
}

void CConsoleWindow::TravelHistoryDown()
{
    if( GetInput() == nullptr || myHistoryPosition <= 0 )
        return;
    --myHistoryPosition;
    ShowHistoryEntry();
}

void CConsoleWindow::ShowHistoryEntry()
{
    // Position 0 is the newest entry; Up's clamp and Down's check keep the position within 0 to
    // size - 1.
    const size_t index = myHistory.size() - 1 - static_cast<size_t>( myHistoryPosition );
    myInput->SetText( myHistory[ index ] );
}

} // namespace ceng
