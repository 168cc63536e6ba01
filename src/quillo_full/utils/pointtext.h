#ifndef QUILLO_UTILS_POINTTEXT_H
#define QUILLO_UTILS_POINTTEXT_H

#include <cstddef>
#include <functional>
#include <string_view>

namespace quillo {

// A level, a drawing or a recorded stroke holds its points as one text, "x,y;" a point, and
// the text may be as long as its file. Every such text is read here, in one pass without a
// string per piece or number, charged to the open work meter as it goes, and stopped as soon
// as its reader has what it may keep: nothing past a reader's bound is ever converted.

/// The bytes of point text charged to the open work meter at a time (ceng::EWork::parse_bytes),
/// ahead of reading them: the charge of a read stopped early passes what it read by less.
constexpr size_t point_text_charge_bytes = 4096;

/// How a piece of a point text (what lies between two ";") gives its two numbers.
enum class EPointForm
{
    /// The first two parts between "," (empty parts dropped), each read from its front as a
    /// default stream reads a float (blanks skipped, reading stops at what cannot continue
    /// it): "Vertices" and "PData". The last piece needs no ";".
    leading_floats,
    /// The last two fields between "," (empty fields too), each its first 20 characters read
    /// as the C conversion (strtod) reads a number, no digits giving 0: "DrawData". Only a
    /// piece that a ";" ends gives a point.
    last_two_fields,
};

/// What one piece of a point text gave.
struct CPointPiece
{
    enum EKind
    {
        point,       ///< two numbers, in x and y
        blank,       ///< nothing but blanks (line ends), or nothing
        not_numbers, ///< two parts, not both numbers: x and y hold 0 for a part that is not
        too_few,     ///< fewer than two parts, not blank
    };
    EKind kind = blank;
    double x = 0.0;
    double y = 0.0;
};

/// How a read of a point text ended.
struct CPointTextRead
{
    /// Bytes of the text walked, up to the end of the last piece handed over.
    size_t bytesRead = 0;
    /// The reader stopped it (take returned false): the rest was not read.
    bool stoppedByReader = false;
    /// The open work meter refused its charge: the rest was not read.
    bool refusedByMeter = false;
};

/// Walks text once, piece by piece in order, handing each piece that gives anything in form
/// (every piece in leading_floats, a piece with a "," ended by ";" in last_two_fields) to take,
/// which returns false to stop the read after it. The text is charged to the open work meter
/// point_text_charge_bytes at a time before it is read; a refused charge stops the read there.
CPointTextRead ReadPointText( std::string_view text, EPointForm form, const std::function<bool( const CPointPiece& )>& take );

} // namespace quillo

#endif
