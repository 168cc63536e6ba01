#ifndef CENG_GFX_FONT_RUNLENGTHSHEET_H
#define CENG_GFX_FONT_RUNLENGTHSHEET_H

#include <string>
#include <vector>

namespace ceng {

/// Unpacks a two-colour picture of width x height pixels from its printable run-length form.
/// The text is read into numbers with ConvertStringToNumbers; pixels are visited row by row,
/// and the colour, empty first, flips after the first run of n[0] pixels and after each
/// later run of n[i] + 1 pixels (the pixel at a flip starts the new run). Once the numbers run
/// out the colour flips at every further pixel. Returns width x height flags, row by row,
/// true for the drawn colour; an empty list when a size is not positive.
std::vector<bool> UnpackRunLengthSheet( const std::string& packed, int width, int height );

} // namespace ceng

#endif
