#ifndef CENG_UTILS_XML_XMLATTRIBUTES_H
#define CENG_UTILS_XML_XMLATTRIBUTES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ceng {

/// One attribute of a start tag: its name and its value's text.
struct CXmlAttribute
{
    std::string name;
    std::string value;
};

/// A start tag's attributes as the reader hands them to its handler and the writer writes
/// them: once put in order (Order), by name (bytes, so upper case first), each name once with
/// the first value added for it. The reader keeps one list for a whole document and refills
/// it for each tag, so that its names and values keep their room from tag to tag; a handler
/// may take a value out of it (move it), the list is refilled before it is read again.
class CXmlAttributes
{
public:
    CXmlAttributes();

    /// The number of attributes: every one added until Order, then each name once.
    size_t Size() const { return myOrder.size(); }
    /// The i-th attribute, i below Size(): in the order added until Order, then by name.
    CXmlAttribute& operator[]( size_t i ) { return myAdded[ myOrder[ i ] ]; }
    const CXmlAttribute& operator[]( size_t i ) const { return myAdded[ myOrder[ i ] ]; }

    /// Empties the list; the room of the names and values it held is kept for the next.
    void Clear();
    /// Adds an attribute at the end.
    void Add( std::string_view name, std::string_view value );
    /// Puts the attributes in name order and drops each one whose name came earlier: the
    /// first value added for a name is the one that stays.
    void Order();

private:
    // Up to this many attributes are put in order by insertion.
    static constexpr size_t max_placed_one_by_one = 16;

    // The attributes added, the first myAddedCount in use: the slots past them keep their
    // room for the next tag's.
    std::vector<CXmlAttribute> myAdded;
    size_t myAddedCount;
    // Which of myAdded the list holds, in its order: sorting these never moves a string.
    std::vector<uint32_t> myOrder;
};

} // namespace ceng

#endif
