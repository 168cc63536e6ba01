/*
 * Computes MD5 digests of strings with the system's md5.h functions, either as raw bytes or as
 * hexadecimal text built from them.
 */
#include "platform/md5_digest.h"

#include <md5.h>

#include <cstdint>

namespace platform {

std::array<unsigned char, 16> Md5Digest( const std::string& text )
{
    // The returned array holds 16 bytes, and this check ties that size to the library's digest
    // length when compiling.
    static_assert( MD5_DIGEST_LENGTH == 16, "an MD5 digest is 16 bytes" );
    MD5_CTX context;
    MD5Init( &context );
    MD5Update( &context, reinterpret_cast<const uint8_t*>( text.data() ), text.size() );
    std::array<unsigned char, 16> digest{};
    MD5Final( digest.data(), &context );
    return digest;
}

std::string Md5Hex( const std::string& text )
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve( 32 );
    for( unsigned char byte : Md5Digest( text ) )
    {
        // High half first: the byte 0x0a gives "0a".
        hex += digits[ byte >> 4 ];
        hex += digits[ byte & 0x0f ];
    }
    return hex;
}

} // namespace platform
