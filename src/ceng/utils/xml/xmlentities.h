#ifndef CENG_UTILS_XML_XMLENTITIES_H
#define CENG_UTILS_XML_XMLENTITIES_H

#include <string>
#include <string_view>

namespace ceng {

// The writer escapes what would end a tag, a quoted value or a line, and the reader turns the
// entities back, so that any text survives a save and a load. Files without such characters
// are written byte for byte as they are.

/// The text with "&", "<", ">", the double quote and the line feed written as "&amp;",
/// "&lt;", "&gt;", "&quot;" and "&#10;".
std::string XmlEscape( const std::string& text );

/// The text with "&lt;", "&gt;", "&amp;", "&apos;", "&quot;" and "&#10;" replaced by the
/// characters they stand for, in one pass from left to right, so that replaced text is never
/// read again ("&amp;lt;" gives "&lt;"). Any other "&" stays as it is.
std::string XmlUnescape( std::string_view text );

} // namespace ceng

#endif
