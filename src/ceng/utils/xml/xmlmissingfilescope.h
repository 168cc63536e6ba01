#ifndef CENG_UTILS_XML_XMLMISSINGFILESCOPE_H
#define CENG_UTILS_XML_XMLMISSINGFILESCOPE_H

#include <string>

namespace ceng {

/// While one lives on its thread, a file that ceng::XmlLoadTree (and the loaders over it, such as
/// ceng::XmlLoadSharedTree) finds missing is not told by them but noted here: its opener tells
/// it its own way, as the sprite factory tells a load's many missing sprite files in one line.
class CXmlMissingFileScope
{
public:
    CXmlMissingFileScope();
    ~CXmlMissingFileScope();
    CXmlMissingFileScope( const CXmlMissingFileScope& ) = delete;
    CXmlMissingFileScope& operator=( const CXmlMissingFileScope& ) = delete;

    /// True once a file was found missing while the scope was the innermost.
    bool Missed() const { return myMissed; }

private:
    friend class CXmlMissingFileNote;
    CXmlMissingFileScope* myOuter;
    bool myMissed = false;
};

/// Tells that a file of a kind read inside a CXmlMissingFileScope was found missing, in a line
/// naming the open load's first missing file of that kind: "[WARNING] <kind> not found (the
/// first "<first>"); <outcome>." Every missing file of the kind a load names is so told by the
/// same line, which the load's fold (ceng::CLogRepeatFold) writes once and then with its count.
/// Outside a load the line names path.
void XmlTellMissingFile( const std::string& kind, const std::string& outcome, const std::string& path );

} // namespace ceng

#endif
