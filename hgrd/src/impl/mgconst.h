#ifndef HGRD_SRC_IMPL_MGCONST_H
#define HGRD_SRC_IMPL_MGCONST_H

/// Tolerance of every geometric test of the triangulator (coordinates are in the caller's
/// units, usually metres).
const double ZERO = 1e-12;

/// Codes returned by Except::GetExType().
const int EX_MEMORY_CODE = 103;
const int EX_INTERNAL_CODE = 104;

#endif
