#ifndef CENG_UTILS_SIGNALSLOT_CSSOBJECT_H
#define CENG_UTILS_SIGNALSLOT_CSSOBJECT_H

#include <string>
#include <utility>

#include "ceng/designpatterns/autolist.h"
#include "ceng/utils/signalslot/cssrecord.h"
#include "ceng/utils/signalslot/cssslotfactory.h"
#include "ceng/utils/signalslot/signalslot.h"

namespace ceng {

/// An object that stored connections can find by its instance id: every live one is listed
/// in creation order, and each is a slot receiver. Derive from CCSSObject<T>, not from this.
class ICCSSObject : public CAutoList<ICCSSObject>
{
public:
    ~ICCSSObject() override = default;

    /// A new slot bound to the named handler of this object, recorded here but not
    /// connected (the caller owns it); null when the class has no such handler.
    virtual CSlot* CssCreateSlot( const std::string& handlerName ) = 0;
    /// A command addressed to the object.
    virtual void CssExecute( const std::string& command ) = 0;
    /// The object name its class registered its handlers under.
    virtual std::string CssGetObjectName() const = 0;
    /// The instance id that stored connections use as "target".
    virtual std::string CssGetId() const = 0;

    /// The oldest live object whose id is id, or null.
    static ICCSSObject* GetCCSSObject( const std::string& id );
    /// A new, unconnected slot bound to the named handler of the object with that id (the
    /// caller owns it), or null when no live object has the id or its class has no such
    /// handler.
    static CSlot* GetSlot( const std::string& id, const std::string& handlerName );
    /// (receiver's id, handler name) of a slot whose handler is registered; a prototype
    /// gives (object name, handler name). The first is empty when the receiver is not a
    /// live registering object; both are empty when the handler is not registered.
    static std::pair<std::string, std::string> GetObjectName( CSlot* slot );

    CMyIncomingSignals myIncomingSignals;
};

/// The base of a class T whose handlers can be stored by name: `class CMyWidget : public
/// CCSSObject<CMyWidget>`. T registers its handlers with css::CCSSSlotRegisterer<T> and
/// implements CssGetId().
template <class T>
class CCSSObject : public ICCSSObject
{
public:
    CSlot* CssCreateSlot( const std::string& handlerName ) override
    {
        const CSlot* prototype =
            css::CCSSSlotFactory::GetSingletonPtr()->GetSlot( CssGetObjectName(), handlerName );
        if( prototype == nullptr || prototype->GetEvent() == nullptr )
            return nullptr;
        CSlot* slot = new CSlot( prototype );
        slot->GetEvent()->SetPointer( static_cast<void*>( static_cast<T*>( this ) ) );
        slot->RecordIn( myIncomingSignals );
        return slot;
    }

    /// Does nothing.
    void CssExecute( const std::string& ) override {}

    std::string CssGetObjectName() const override { return css::CSSObject<T>::GetSingletonPtr()->myName; }
};

} // namespace ceng

#endif
