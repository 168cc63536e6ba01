/*
 * Keeps handler prototypes as per-object-name lists, looks them up by the name pair, and names a
 * slot by scanning every prototype for one that binds the same handler. The factory owns the
 * prototypes and deletes them when it is destroyed.
 */
#include "ceng/utils/signalslot/cssslotfactory.h"

#include <set>

namespace ceng {
namespace css {

CCSSSlotFactory::~CCSSSlotFactory()
{
    // One prototype may have been added under several names.
    std::set<CSlot*> prototypes;
    // The set keeps each distinct pointer once, so a pair that was appended again is still deleted
    // only once.
    for( const auto& entry : mySlots.myDataMap )
    {
        for( const std::pair<std::string, CSlot*>& handler : entry.second )
            prototypes.insert( handler.second );
    }
    for( CSlot* prototype : prototypes )
        delete prototype;
}

void CCSSSlotFactory::AddSlot( const std::string& objectName, const std::string& handlerName, CSlot* prototype )
{
    mySlots.Insert( objectName, std::make_pair( handlerName, prototype ) );
}

CSlot* CCSSSlotFactory::GetSlot( const std::string& objectName, const std::string& handlerName )
{
    const auto list = mySlots.myDataMap.find( objectName );
    if( list == mySlots.myDataMap.end() )
        return nullptr;
    CSlot* found = nullptr;
    // The scan does not stop at the first match, so the last matching entry wins and a
    // re-registered pair returns its newer prototype.
    for( const std::pair<std::string, CSlot*>& handler : list->second )
    {
        if( handler.first == handlerName )
            found = handler.second;
    }
    return found;
}

std::pair<std::string, std::string> CCSSSlotFactory::GetSlotName( CSlot* slot )
{
    if( slot == nullptr || slot->GetEvent() == nullptr )
        return std::pair<std::string, std::string>();
    for( const auto& entry : mySlots.myDataMap )
    {
        for( const std::pair<std::string, CSlot*>& handler : entry.second )
        {
            const CSlot* prototype = handler.second;
            // Null prototypes and prototypes without an event are skipped rather than compared.
            if( prototype == nullptr || prototype->GetEvent() == nullptr )
                continue;
            if( prototype->GetEvent()->CheckEvent( slot->GetEvent() ) )
                return std::make_pair( entry.first, handler.first );
        }
    }
    return std::pair<std::string, std::string>();
}

} // namespace css
} // namespace ceng
