#ifndef QUILLO_UTILS_LEVELXML_H
#define QUILLO_UTILS_LEVELXML_H

#include <string>
#include <vector>

#include "ceng/utils/math/vector2.h"

namespace ceng {
class CXmlFileSys;
class CXmlNode;
}

namespace quillo {

/// The children of node named name, in document order (none for a null node). Level lists
/// skip children of other names.
std::vector<ceng::CXmlNode*> ChildrenNamed( const ceng::CXmlNode* node, const std::string& name );

// Numbers of a level file are checked before they reach the physics world. The engine's
// reader turns a text that is no number into 0, which would pass every check; these readers
// give NaN for it instead, so that the caller's check refuses the record with a warning.

/// Binds value to the child element name of the current element. Writing: as the engine
/// writes a float. Reading, only when the child is present: the number at the front of its
/// text ("nan" and "inf" included); a text that begins with no number reads as NaN.
void BindLevelFloat( ceng::CXmlFileSys* fs, const std::string& name, float& value );
/// The same for the attribute name of the current element.
void BindLevelFloatAttribute( ceng::CXmlFileSys* fs, const std::string& name, float& value );

/// A point (metres) as the attributes "x" and "y" of the current element, each bound by
/// BindLevelFloatAttribute: a missing one keeps its value.
class CLevelPointSerializer
{
public:
    /// point: read or written, not owned.
    explicit CLevelPointSerializer( ceng::math::CVector2<float>& point ) : myPoint( point ) {}

    void Serialize( ceng::CXmlFileSys* fs );

private:
    ceng::math::CVector2<float>& myPoint;
};

/// True when both components are finite numbers.
bool IsFinitePoint( const ceng::math::CVector2<float>& point );

/// Logs "[WARNING] Level \"source\": what." ("Level: what." for a tree in memory, source "").
void WarnLevel( const std::string& source, const std::string& what );

} // namespace quillo

#endif
