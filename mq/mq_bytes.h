#ifndef MQ_MQ_BYTES_H
#define MQ_MQ_BYTES_H

#include <cstddef>
#include <cstdint>
#include <vector>

/// A block of file or sound bytes, as the device layer's readers pass it around.
using MqBytes = std::vector<unsigned char>;

/// The largest file the device layer's sound readers take in, and the largest block they
/// unpack: 64 MiB, some six minutes of 44.1 kHz 16-bit stereo. Sizes read from a file are
/// never trusted beyond this.
constexpr size_t mq_max_sound_bytes = size_t( 64 ) << 20;

/// Reads the whole file at path (absolute, or relative to the working folder) into out.
/// Returns false, leaving out empty, when path is null or the file cannot be opened or read,
/// is no regular file (a pipe is not waited on) or is larger than mq_max_sound_bytes. Logs
/// nothing: callers say which file failed.
bool MqReadFileBytes( const char* path, MqBytes& out );

/// The little-endian 16-bit number at bytes[ at ] and bytes[ at + 1 ]; the caller checks that
/// they are there.
uint16_t MqReadU16( const MqBytes& bytes, size_t at );

/// The little-endian 32-bit number at bytes[ at ] .. bytes[ at + 3 ]; the caller checks that
/// they are there.
uint32_t MqReadU32( const MqBytes& bytes, size_t at );

#endif
