#include "ceng/inputdevice/keyboard.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <list>
#include <map>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/inputdevice/ikeyevent.h"
#include "ceng/utils/logger/logger.h"

namespace ceng {

namespace {

bool IsInTable( int key )
{
    return key >= 0 && key < CKeyboard::key_count;
}

} // namespace

bool CMultiKeyEvent::IsKeyDown( int key ) const
{
    return myKeyTable != nullptr && IsInTable( key ) && myKeyTable[ key ];
}

bool CMultiKeyEvent::CheckKeys( int ) const
{
    if( myKeyTable == nullptr )
        return false;
    for( int key : myKeys )
        if( !IsKeyDown( key ) )
            return false;
    return true;
}

class CKeyboard::CKeyboardImpl : public IKeyboardListener
{
public:
    typedef std::list<CSmartPtr<IKeyEvent> > Handlers;

    void KeyDown( int key ) override
    {
        if( IsInTable( key ) )
            myPressed.push_back( key );
    }

    void KeyUp( int key ) override
    {
        if( IsInTable( key ) )
            myReleased.push_back( key );
    }

    void Bind( int key, const CSmartPtr<IKeyEvent>& handler )
    {
        if( !IsInTable( key ) )
        {
            CLog::GetSingletonPtr()->Write( "[WARNING] Keyboard: key number %d does not exist; nothing bound to it\n", key );
            return;
        }
        // After the last handler of a lower level: ascending levels, newest first among equals.
        Handlers& handlers = myBindings[ key ];
        const int level = handler->GetLevel();
        Handlers::iterator place = handlers.begin();
        for( Handlers::iterator i = handlers.begin(); i != handlers.end(); ++i )
            if( ( *i )->GetLevel() < level )
                place = std::next( i );
        handlers.insert( place, handler );
    }

    void AddConstant( IKeyEvent* handler )
    {
        // After the last handler of a lower or equal level: registration order among equals.
        const int level = handler->GetLevel();
        std::list<IKeyEvent*>::iterator place = myConstants.begin();
        for( std::list<IKeyEvent*>::iterator i = myConstants.begin(); i != myConstants.end(); ++i )
            if( ( *i )->GetLevel() <= level )
                place = std::next( i );
        myConstants.insert( place, handler );
    }

    // Drains one queue; `down` tells presses from releases.
    void Drain( std::deque<int>& queue, bool down )
    {
        while( !queue.empty() )
        {
            // Taken off first: a handler may queue keys or bind handlers while it runs.
            const int key = queue.front();
            queue.pop_front();
            // Set before any handler runs, so combinations see the key as down; cleared before
            // the release handlers, so a combination is no longer complete then.
            myKeyTable[ key ] = down;
            const std::map<int, Handlers>::const_iterator bound = myBindings.find( key );
            if( bound == myBindings.end() )
                continue;
            Dispatch( key, bound->second, down );
        }
    }

    // Key-down flags, one per key number.
    bool myKeyTable[ key_count ] = {};
    // Keys pressed and released since the last update, oldest first.
    std::deque<int> myPressed;
    std::deque<int> myReleased;
    // Each key's handlers in ascending level.
    std::map<int, Handlers> myBindings;
    // Not owned; ascending level, registration order among equals.
    std::list<IKeyEvent*> myConstants;

private:
    // Runs the key's handlers merged with the constant handlers until one blocks. Walks
    // copies: a handler may bind more handlers to this very key while it runs. A constant
    // handler removed meanwhile (its owner may be gone) is skipped.
    void Dispatch( int key, Handlers handlers, bool down )
    {
        const std::list<IKeyEvent*> constants( myConstants );
        std::list<IKeyEvent*>::const_iterator constant = constants.begin();
        for( const CSmartPtr<IKeyEvent>& handler : handlers )
        {
            for( ; constant != constants.end(); ++constant )
            {
                if( !IsConstant( *constant ) )
                    continue;
                if( ( *constant )->GetLevel() > handler->GetLevel() )
                    break;
                if( Handle( *constant, key, down ) )
                    return;
            }
            if( Handle( handler.Get(), key, down ) )
                return;
        }
        for( ; constant != constants.end(); ++constant )
            if( IsConstant( *constant ) && Handle( *constant, key, down ) )
                return;
    }

    bool IsConstant( const IKeyEvent* handler ) const
    {
        return std::find( myConstants.begin(), myConstants.end(), handler ) != myConstants.end();
    }

    // Runs one handler if it takes this kind of event; true when it then blocks the key.
    static bool Handle( IKeyEvent* handler, int key, bool down )
    {
        if( down )
        {
            if( !handler->UpdateDown() )
                return false;
            handler->OnKeyDown( key );
        }
        else
        {
            if( !handler->UpdateUp() )
                return false;
            handler->OnKeyUp( key );
        }
        return handler->BlockEvents();
    }
};

CKeyboard::CKeyboard() : myImpl( new CKeyboardImpl )
{
    CEventBridge::GetSingletonPtr()->AddKeyboardListener( myImpl.get() );
}

// The implementation's listener base leaves the bridge; the bindings release their handlers.
CKeyboard::~CKeyboard() = default;

void CKeyboard::BindKey( int key, const CSmartPtr<IKeyEvent>& handler, int level )
{
    if( handler.Get() == nullptr )
        return;
    handler->SetLevel( level );
    myImpl->Bind( key, handler );
}

void CKeyboard::BindKey( const std::vector<int>& keys, const CSmartPtr<IKeyEvent>& handler, int level )
{
    if( handler.Get() == nullptr )
        return;
    handler->SetLevel( level );
    handler->SetKeyTable( myImpl->myKeyTable );
    for( int key : keys )
        myImpl->Bind( key, handler );
}

void CKeyboard::AddConstantUpdate( IKeyEvent* handler, int level )
{
    if( handler == nullptr )
        return;
    handler->SetLevel( level );
    myImpl->AddConstant( handler );
}

void CKeyboard::RemoveConstantUpdate( IKeyEvent* handler )
{
    myImpl->myConstants.remove( handler );
}

void CKeyboard::Update()
{
    myImpl->Drain( myImpl->myPressed, true );
    myImpl->Drain( myImpl->myReleased, false );
}

} // namespace ceng
