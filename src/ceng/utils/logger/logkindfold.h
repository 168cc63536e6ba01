#ifndef CENG_UTILS_LOGGER_LOGKINDFOLD_H
#define CENG_UTILS_LOGGER_LOGKINDFOLD_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ceng {

/// The kind of a log line: its text with what it names left out, each quoted value (from a
/// double quote to the next, as QuotedText writes one) and each run of digits. So the lines
/// one warning writes about different items ("body 3, shape 5", "sprite \"a.xml\"") are of
/// one kind, and different warnings, or one warning with different reasons, of different
/// kinds. Given as a 64-bit digest of that text: equal kinds, equal digests.
uint64_t LogLineKind( const std::string& line );

/// Folds the "[WARNING]" and "[ERROR]" lines of a piece of work (a file's load) by kind
/// (LogLineKind): the first lines_shown_per_kind different lines of a kind are written, a
/// line written already and every later line of the kind only counted; then each kind held
/// back is told in one line with its count. Its memory is bounded whatever is written: at
/// most max_kinds kinds are told apart, each by the lines it wrote; lines of further kinds
/// are only counted, and told in one line.
class CLogKindFold
{
public:
    static constexpr size_t lines_shown_per_kind = 3;
    static constexpr size_t max_kinds = 200;

    /// Whether line (one finished line, ending in "\n") is to be written: true for a line that
    /// is no warning or error, or the first of its text within the first lines of its kind;
    /// false for a line counted instead.
    bool Admit( const std::string& line );

    /// The lines that tell what was held back, each ending in "\n", in the order their kinds
    /// came: "<line> (N times)" for a kind of one text written N times, "<its first line> (and
    /// N more like this)" for a kind of several texts, N lines of it not written, and one line
    /// for the lines of kinds past max_kinds. Then counts from nothing again.
    std::vector<std::string> TakeSummary();

private:
    struct CKind
    {
        // The different lines written, the first first.
        std::vector<std::string> shown;
        size_t count = 0;
        bool varied = false;
    };

    std::vector<CKind> myKinds;
    std::unordered_map<uint64_t, size_t> myKindIndex;
    size_t myOtherKinds = 0;
};

} // namespace ceng

#endif
