#ifndef QUILLO_TESTS_SUPPORT_WRITTEN_BYTES_H
#define QUILLO_TESTS_SUPPORT_WRITTEN_BYTES_H

#include <cstdint>
#include <vector>

namespace testsupport {

/// A write function for stb_image_write's *_to_func calls: appends the size bytes at data to
/// the std::vector<uint8_t> that out points to.
inline void AppendWrittenBytes( void* out, void* data, int size )
{
    auto* bytes = static_cast<std::vector<uint8_t>*>( out );
    bytes->insert( bytes->end(), static_cast<uint8_t*>( data ), static_cast<uint8_t*>( data ) + size );
}

} // namespace testsupport

#endif
