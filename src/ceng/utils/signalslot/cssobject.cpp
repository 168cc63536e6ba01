/*
 * Finds live registering objects by id through the auto-list, and maps a slot back to its
 * receiver's id and handler name.
 */
#include "ceng/utils/signalslot/cssobject.h"

namespace ceng {

ICCSSObject* ICCSSObject::GetCCSSObject( const std::string& id )
{
    // A null list is treated as no live objects.
    if( myAutoListPointerList == nullptr )
        return nullptr;
    for( ICCSSObject* object : *myAutoListPointerList )
    {
        // The first match in list order is returned, so a later object with the same id is never
        // found.
        if( object->CssGetId() == id )
            return object;
    }
    return nullptr;
}

CSlot* ICCSSObject::GetSlot( const std::string& id, const std::string& handlerName )
{
    ICCSSObject* object = GetCCSSObject( id );
    return object == nullptr ? nullptr : object->CssCreateSlot( handlerName );
}

std::pair<std::string, std::string> ICCSSObject::GetObjectName( CSlot* slot )
{
    std::pair<std::string, std::string> name = css::CCSSSlotFactory::GetSingletonPtr()->GetSlotName( slot );
    if( name.first.empty() )
        return name;
    void* receiver = slot->GetEvent()->GetPointer();
    if( receiver == nullptr )
        return name;
    // The event knows its receiver only untyped: find the live object at that address.
    name.first.clear();
    if( myAutoListPointerList != nullptr )
    {
        for( ICCSSObject* object : *myAutoListPointerList )
        {
            // The dynamic_cast to void* gives the most-derived object's address, which matches the
            // T* address CssCreateSlot stored when T is the most-derived class.
            if( dynamic_cast<void*>( object ) == receiver )
            {
                name.first = object->CssGetId();
                break;
            }
        }
    }
    return name;
}

} // namespace ceng
