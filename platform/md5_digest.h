#ifndef PLATFORM_MD5_DIGEST_H
#define PLATFORM_MD5_DIGEST_H

#include <array>
#include <string>

namespace platform {

/// The system's MD5 digest (RFC 1321) of the bytes of text, all of them, zero bytes included.
std::array<unsigned char, 16> Md5Digest( const std::string& text );

} // namespace platform

#endif
