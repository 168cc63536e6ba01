// Storing a signal's connections needs the registry of named objects; the signal itself does
// not, so this part lives apart from it.
#include "ceng/utils/signalslot/cssobject.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"

namespace ceng {

namespace {

const char* const slot_element = "Slot";
const char* const target_attribute = "target";
const char* const function_attribute = "function";

} // namespace

// Writing emits one Slot element per connected slot; reading appends a slot for each matching
// child of the cursor's current node, so the cursor must already stand on the signal's element.
void CSignal::Serialize( CXmlFileSys* cursor )
{
    if( cursor == nullptr )
        return;

    if( cursor->IsWriting() )
    {
        for( CSlot* slot : GetSlots() )
        {
            if( !slot->IsSerializable() )
                continue;
            // The pair is the receiver's id and the handler's name; a slot with either one empty
            // could not be found again on reading, so it is left out.
            const std::pair<std::string, std::string> name = ICCSSObject::GetObjectName( slot );
            if( name.first.empty() || name.second.empty() )
                continue;
            // The attributes go on the current node between AddElement and EndElement, so each
            // slot gets its own element.
            cursor->AddElement( slot_element );
            cursor->GetCurrentNode()->AddAttribute( target_attribute, CAnyContainer( name.first ) );
            cursor->GetCurrentNode()->AddAttribute( function_attribute, CAnyContainer( name.second ) );
            cursor->EndElement( slot_element );
        }
        return;
    }

    const CXmlNode* node = cursor->GetCurrentNode();
    if( node == nullptr )
        return;
    for( int i = 0; i < node->GetChildCount(); ++i )
    {
        const CXmlNode* child = node->GetChild( i );
        // Children with another name, or missing either attribute, are skipped without error.
        if( child->GetName() != slot_element || !child->HasAttribute( target_attribute ) ||
            !child->HasAttribute( function_attribute ) )
            continue;
        const std::string target = CAnyContainerCast<std::string>( child->GetAttributeValue( target_attribute ) );
        const std::string function = CAnyContainerCast<std::string>( child->GetAttributeValue( function_attribute ) );
        // When GetSlot gives null, Connect ignores it, so the element adds no slot.
        Connect( ICCSSObject::GetSlot( target, function ) );
    }
}

} // namespace ceng
