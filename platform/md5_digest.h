#ifndef PLATFORM_MD5_DIGEST_H
#define PLATFORM_MD5_DIGEST_H

#include <array>
#include <string>

namespace platform {

/// The system's MD5 digest (RFC 1321) of the bytes of text, all of them, zero bytes included.
std::array<unsigned char, 16> Md5Digest( const std::string& text );
/// Md5Digest as 32 lower-case hexadecimal digits (a byte below 16 keeps its leading 0).
std::string Md5Hex( const std::string& text );

} // namespace platform

#endif
