/*
 * Lets the keyboard device run its key handlers each pass, and gives the task a console whose
 * three bind commands attach console lines to keys. A bind call parses its arguments and builds a
 * single-key or combination handler that holds the line and its direction. It registers that
 * handler with the keyboard device at a level. When the device fires the handler during Update,
 * the line runs on the application console.
 */
#include "ceng/tasks/task_input/taskkeyboard.h"

#include <vector>

#include "ceng/applicationfactory.h"
#include "ceng/commands/commandargs.h"
#include "ceng/config/keynames.h"
#include "ceng/inputdevice/ikeyevent.h"
#include "ceng/inputdevice/keyboard.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {

namespace {

// Makes the type "keyboard" known to the task factory when this file's static objects are
// constructed.
const CTaskRegisterer<CTaskKeyboard> theRegisterer( "keyboard" );

const char* const bind_error = "[ERROR] You cannot bind unless you give us something to bind to something\n";
const int default_level = 10;

// Bound lines run on the application console, not on this task's console, so they can reach the
// commands of any task; false asks for no echo.
void RunLine( const std::string& line )
{
    CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( line, false );
}

// Runs a console line when its key goes down or up.
class CKeyEventCommand : public IKeyEvent
{
public:
    // Exactly one of the two flags is set, so a press binding answers only to UpdateDown and a
    // release binding only to UpdateUp.
    CKeyEventCommand( bool onDown, const std::string& line ) : myOnUp( !onDown ), myOnDown( onDown ), myLine( line )
    {
        SetLevel( default_level );
    }

    bool UpdateDown() override { return myOnDown; }
    bool UpdateUp() override { return myOnUp; }
    void Update( int ) override { RunLine( myLine ); }

private:
    bool myOnUp;
    bool myOnDown;
    std::string myLine;
};

// Runs a console line when its combination of keys is complete. For presses that is when
// the last missing key goes down; for releases, when a key goes up while the others are
// still down (the device has already marked the released key up). A complete combination
// keeps the key from later handlers.
class CMultiKeyEventCommand : public CMultiKeyEvent
{
public:
    CMultiKeyEventCommand( const std::vector<int>& keys, bool onDown, const std::string& line ) :
        CMultiKeyEvent( keys ), myOnUp( !onDown ), myOnDown( onDown ), myLine( line )
    {}

    bool UpdateDown() override { return myOnDown; }
    bool UpdateUp() override { return myOnUp; }

    void Update( int key ) override
    {
        // CheckKeys gets the key that just went down; the result is kept because BlockEvents reads
        // it afterwards.
        myComplete = CheckKeys( key );
        if( myComplete )
            RunLine( myLine );
    }

    void OnKeyUp( int released ) override
    {
        myComplete = true;
        // Example: for left_ctrl s, releasing s while left_ctrl is held passes both keys and runs
        // the line; if left_ctrl is already up, nothing runs.
        for( int key : GetKeys() )
            myComplete = myComplete && ( key == released || IsKeyDown( key ) );
        if( myComplete )
            RunLine( myLine );
    }

    bool BlockEvents() override { return myComplete; }

private:
    bool myOnUp;
    bool myOnDown;
    std::string myLine;
    bool myComplete = false;
};

} // namespace

std::string CTaskKeyboard::CCommandBindBase::Execute()
{
    return bind_error;
}

std::string CTaskKeyboard::CCommandBindBase::Execute( CParameterList* params )
{
    // Index 1, the line, must be a string; with fewer than two arguments nothing is bound.
    if( params == nullptr || params->size() < 2 || !ArgIs( params, 1, CV_STRING ) )
        return bind_error;
    const std::string line = params->GetStr( 1 );
    // A level given as 7.9 becomes 7; without a number at index 2 the level is 10.
    const int level = ArgIs( params, 2, CV_NUMBER ) ? TruncateToInt( params->GetNum( 2 ) ) : default_level;
    CKeyboard* keyboard = CKeyboard::GetSingletonPtr();

    // A numeric first argument is taken as the key id itself, truncated, with no name lookup.
    if( ArgIs( params, 0, CV_NUMBER ) )
    {
        keyboard->BindKey( TruncateToInt( params->GetNum( 0 ) ), CSmartPtr<IKeyEvent>( new CKeyEventCommand( myOnDown, line ) ), level );
        return std::string();
    }

    const std::string keys = ArgIs( params, 0, CV_STRING ) ? params->GetStr( 0 ) : std::string();
    if( keys.empty() )
        return bind_error;
    // A name with no space is a single key; "left_ctrl s" goes on to the combination branch, which
    // keeps the key ids in the order written.
    if( keys.find( ' ' ) == std::string::npos )
    {
        keyboard->BindKey( ceng_keys::GetId( keys ), CSmartPtr<IKeyEvent>( new CKeyEventCommand( myOnDown, line ) ), level );
        return std::string();
    }

    std::vector<int> combination;
    for( const std::string& name : StringSplit( " ", keys ) )
        combination.push_back( ceng_keys::GetId( name ) );
    // Spaces and nothing else name no key at all.
    if( combination.empty() )
        return bind_error;
    keyboard->BindKey( combination, CSmartPtr<IKeyEvent>( new CMultiKeyEventCommand( combination, myOnDown, line ) ), level );
    return std::string();
}

CTaskKeyboard::CTaskKeyboard() = default;

CTaskKeyboard::~CTaskKeyboard() = default;

bool CTaskKeyboard::Start()
{
    myConsole.reset( CApplicationFactory::GetSingletonPtr()->GetNewConsole() );
    myConsole->AddCommand( "Bind", &myBind );
    myConsole->AddCommand( "BindOnDown", &myBindOnDown );
    myConsole->AddCommand( "BindOnUp", &myBindOnUp );
    return true;
}

void CTaskKeyboard::Update()
{
    CKeyboard::GetSingletonPtr()->Update();
}

void CTaskKeyboard::Stop() {}

bool CTaskKeyboard::Execute( const std::string& line )
{
    if( !myConsole )
        return false;
    myConsole->Execute( line, false );
    return true;
}

} // namespace ceng
