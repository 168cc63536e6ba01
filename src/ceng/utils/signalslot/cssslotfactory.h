#ifndef CENG_UTILS_SIGNALSLOT_CSSSLOTFACTORY_H
#define CENG_UTILS_SIGNALSLOT_CSSSLOTFACTORY_H

#include <string>
#include <utility>

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/containers/maphelper.h"
#include "ceng/utils/signalslot/cssrecord.h"
#include "ceng/utils/signalslot/signalslot.h"

namespace ceng {
namespace css {

/// The registry of named handlers: for each object name (a receiver class's registered
/// name), its handlers by name, each as a prototype slot with no receiver. A stored
/// connection names a handler this way, and loading turns the name back into a slot.
class CCSSSlotFactory : public CStaticSingleton<CCSSSlotFactory>
{
public:
    /// Deletes the prototypes.
    ~CCSSSlotFactory() override;

    /// Appends (handlerName, prototype) to objectName's list and takes the prototype;
    /// a pair already present is appended again.
    void AddSlot( const std::string& objectName, const std::string& handlerName, CSlot* prototype );
    /// The prototype registered last under the pair, or null.
    CSlot* GetSlot( const std::string& objectName, const std::string& handlerName );
    /// (object name, handler name) of the first registration, in object-name order, whose
    /// prototype binds the same handler as slot (CheckEvent); two empty strings when none
    /// does or slot is null or has no event.
    std::pair<std::string, std::string> GetSlotName( CSlot* slot );

private:
    CMapHelper<std::string, std::pair<std::string, CSlot*> > mySlots;
};

/// Registers one handler of the receiver class T under (objectName, handlerName) when
/// constructed; a file-level object in T's source file registers it before the program
/// starts: `const CCSSSlotRegisterer<CMyWidget> theOnClick( "CMyWidget", "OnClick",
/// &CMyWidget::OnClick );`. T derives from CCSSObject<T>.
template <class T>
class CCSSSlotRegisterer
{
public:
    template <class R, class... A>
    CCSSSlotRegisterer( const std::string& objectName, const std::string& handlerName, R ( T::*handler )( A... ) )
    {
        // Built before the class counts as registered, so T's first prototype is not
        // serialisable; slots copied from it by CssCreateSlot are not either.
        CSlot* prototype = new CSlot( nullptr, handler );
        CSSObject<T>* record = CSSObject<T>::GetSingletonPtr();
        record->myName = objectName;
        record->myRegistered = true;
        CCSSSlotFactory::GetSingletonPtr()->AddSlot( objectName, handlerName, prototype );
    }
};

} // namespace css
} // namespace ceng

#endif
