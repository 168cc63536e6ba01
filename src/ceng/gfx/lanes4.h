#ifndef CENG_GFX_LANES4_H
#define CENG_GFX_LANES4_H

#include <cstdint>

namespace ceng {

/// Four lanes of floats, signed or unsigned 32-bit ints, for the brush's per-pixel loops. Each
/// lane's arithmetic is the scalar IEEE arithmetic (no fused or reordered operations), so a lane
/// computes exactly what the same scalar expression computes: pictures painted four pixels at
/// a time keep every byte. Comparisons give -1 (true) or 0 a lane; conversions between float
/// and int lanes (__builtin_convertvector) truncate towards zero, as static_cast does.
typedef float CFloat4 __attribute__( ( vector_size( 16 ) ) );
typedef std::int32_t CInt4 __attribute__( ( vector_size( 16 ) ) );
typedef std::uint32_t CWord4 __attribute__( ( vector_size( 16 ) ) );

} // namespace ceng

#endif
