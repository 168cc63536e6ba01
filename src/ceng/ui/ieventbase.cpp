/*
 * Keeps the process-wide constant listeners: a list that gets pointer events and one receiver that
 * gets key events. Receivers take themselves out of both when destroyed, and the mouse walk works
 * on a copy of the list, so listeners may change it during a walk.
 */
#include "ceng/ui/ieventbase.h"

#include <algorithm>
#include <vector>

namespace ceng {
namespace ui {

IEventBase* IKeyboard::myConstantListener = nullptr;

// Runs for every receiver, listed or not; both removals do nothing for a receiver that is not
// registered.
IEventBase::~IEventBase()
{
    IMouse::RemoveConstantEventListeners( this );
    IKeyboard::RemoveConstantEventListener( this );
}

std::list<IEventBase*>& IMouse::myConstantListeners()
{
    // A function-local static is built on its first call, so the list exists even when this is
    // reached during another file's static initialization.
    static std::list<IEventBase*> listeners;
    return listeners;
}

void IMouse::AddConstantEventListeners( IEventBase* listener )
{
    std::list<IEventBase*>& listeners = myConstantListeners();
    // The find keeps each listener in the list at most once, so it is never called twice per
    // event.
    if( listener != nullptr && std::find( listeners.begin(), listeners.end(), listener ) == listeners.end() )
        listeners.push_back( listener );
}

void IMouse::RemoveConstantEventListeners( IEventBase* listener )
{
    // An unlisted receiver leaves the list unchanged.
    myConstantListeners().remove( listener );
}

void IMouse::OnMouseEvent( CMouseEvent* event )
{
    // A snapshot: a listener may remove or destroy any listener, itself or the next one
    // included, so each is looked up again before its call.
    const std::vector<IEventBase*> snapshot( myConstantListeners().begin(), myConstantListeners().end() );
    for( IEventBase* listener : snapshot )
    {
        const std::list<IEventBase*>& listeners = myConstantListeners();
        if( std::find( listeners.begin(), listeners.end(), listener ) != listeners.end() )
            listener->OnMouseEvent( event );
    }
}

void IKeyboard::SetConstantEventListerer( IEventBase* listener )
{
    myConstantListener = listener;
}

void IKeyboard::RemoveConstantEventListener( IEventBase* listener )
{
    // Clearing only on a match means destroying some other receiver leaves the focused one in
    // place.
    if( myConstantListener == listener )
        myConstantListener = nullptr;
}

bool IKeyboard::IsConstantEventListener( IEventBase* listener )
{
    return myConstantListener == listener;
}

void IKeyboard::OnKeyboardEvent( CKeyboardEvent* event )
{
    if( myConstantListener != nullptr )
        myConstantListener->OnKeyboardEvent( event );
}

} // namespace ui
} // namespace ceng
