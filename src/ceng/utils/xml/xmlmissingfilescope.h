#ifndef CENG_UTILS_XML_XMLMISSINGFILESCOPE_H
#define CENG_UTILS_XML_XMLMISSINGFILESCOPE_H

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

} // namespace ceng

#endif
