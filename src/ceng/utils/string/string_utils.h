#ifndef CENG_UTILS_STRING_STRING_UTILS_H
#define CENG_UTILS_STRING_STRING_UTILS_H

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace ceng {

// Small text jobs of the console, the XML reader and the calculator. Everything works on
// bytes; "blanks" are the blank and the tab only. The searched text or separator always
// comes first and the subject text second.

/// The text without leading and trailing blanks and tabs (line ends stay).
std::string RemoveWhiteSpace( std::string text );
/// RemoveWhiteSpace as a view into text.
std::string_view TrimBlanks( std::string_view text );

/// Makes target hold text, within the room it has where that is enough: emptied and appended
/// to, which takes fewer steps than an assignment.
void AssignText( std::string& target, std::string_view text );

/// The text with one quote character (double or single) removed at each end where present;
/// the ends are handled independently, so the quotes need not match. A view into text.
std::string_view RemoveQuotes( std::string_view text );

/// Position of the first occurrence of what at or after pos that lies outside double-quoted
/// stretches (quotes paired from pos on; an unclosed quote hides the rest), or npos.
/// what must not contain a double quote.
size_t StringFind( const std::string& what, const std::string& text, unsigned long pos );

/// As StringFind, for the first byte that is one of chars.
size_t StringFindFirstOf( const std::string& chars, const std::string& text, unsigned long pos );

/// A copy of text with what replaced by with at most count times (a negative count: no
/// limit). Each search restarts where the last replacement began, so replacing "a" by "ab"
/// three times in "a" gives "abbb". Without a limit, a with that contains what is searched
/// past instead, so the call always ends. An empty what replaces nothing.
std::string StringReplace( const std::string& what, const std::string& with, const std::string& text,
                           int count = -1 );

/// True when what occurs in text (an empty what occurs in every text, the empty one too).
bool ContainsString( const std::string& what, const std::string& text );

/// The non-empty pieces of text between separators. An empty separator does not cut.
std::vector<std::string> Split( const std::string& separator, std::string text );

/// As Split with at most maxPieces - 1 cuts; a cut that drops an empty piece still counts, and
/// the rest, separators and all, is the last piece. maxPieces of 1 or less makes no cut.
std::vector<std::string> Split( const std::string& separator, std::string text, int maxPieces );

/// As Split, but separators inside double-quoted stretches do not cut.
std::vector<std::string> StringSplit( const std::string& separator, std::string text );

/// As Split with maxPieces, but separators inside double-quoted stretches do not cut.
std::vector<std::string> StringSplit( const std::string& separator, std::string text, int maxPieces );

/// printf-style formatting into a string as long as the result needs, so no argument is ever
/// cut short; "" when the format cannot be applied.
std::string FormatString( const char* format, ... ) __attribute__(( format( printf, 1, 2 ) ));
/// FormatString with the arguments as a va_list, which stays the caller's to va_end.
std::string FormatStringV( const char* format, va_list args );
/// FormatStringV into result, which it replaces: formatted in result's own storage, so a string
/// kept from text to text is formatted once, without allocating, once it has held a long one.
/// No argument may point into result.
void FormatStringInto( std::string& result, const char* format, va_list args );

/// A copy with every ASCII letter made lower case, other bytes as they are (the "C" locale's
/// tolower, without a call per byte: console names are looked up through it).
std::string Lowercase( const std::string& text );

/// A copy with every ASCII letter made upper case, other bytes as they are.
std::string Uppercase( const std::string& text );

/// The bytes of a text or file name a log line shows at most.
constexpr size_t printable_text_bytes = 200;

/// Text read from a file, fit to stand in a log line: each byte that could end a line to some
/// reader written as "\xNN" (control characters, C0 and C1 alike, the Unicode line and
/// paragraph separators, and every byte of no well-formed UTF-8 character), and anything
/// beyond maxBytes of the text cut off and replaced by "...". Other UTF-8 stays as it is.
/// Undoing each "\xNN" gives the text back, where it holds no "\x" of its own.
std::string PrintableText( const std::string& text, size_t maxBytes = printable_text_bytes );
/// PrintableText of the whole text (nothing cut) appended to result: what the log makes of
/// every write. Runs of printable ASCII are appended as they stand, byte for byte the same.
void AppendPrintableText( std::string& result, std::string_view text );

/// A value read from a file (an id, a type, a field) as every log line shows one: PrintableText
/// of it in double quotes, with each double quote inside written "\x22" and each backslash
/// "\x5C", so that a reader of the log finds the whole value between the first quote and the
/// next and can undo every escape. Build it only for a line that is written.
std::string QuotedText( const std::string& text, size_t maxBytes = printable_text_bytes );

/// A file or folder name as every log line names one: QuotedText of it (the fuzz seeds' check
/// reads the names so).
std::string QuotedFileName( const std::string& name );

/// True when text is non-empty and made only of "0123456789.+-".
bool IsNumericString( const std::string& text );

/// The compact text of a number of 0 or more: one "~" per full 94, then the byte 32 + the rest.
std::string convertNumberToString( int number );

/// The compact texts of all numbers, one after the other.
std::string ConvertNumbersToString( const std::vector<int>& numbers );

/// Decodes a compact text. The result always ends with one open 0 beyond the numbers encoded.
std::vector<int> ConvertStringToNumbers( const std::string& text );

} // namespace ceng

#endif
