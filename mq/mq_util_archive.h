#ifndef MQ_MQ_UTIL_ARCHIVE_H
#define MQ_MQ_UTIL_ARCHIVE_H

#include <memory>

#include "mq/mq_bytes.h"

/// Unpacks gzip-packed data (one RFC 1952 member) held in memory.
///
/// The header's optional fields (FEXTRA, FNAME, FCOMMENT, FHCRC) are skipped; the CRC-32 is
/// not checked. The unpacked size must be the trailer's ISIZE exactly and at most
/// mq_max_sound_bytes; ISIZE only sizes the first allocation, within that bound, and an ISIZE
/// more than deflate can unpack from the packed bytes (1040 a byte) is refused. Anything
/// else (short or truncated data, reserved flags, a corrupt stream, more or less data than
/// ISIZE says) is refused with an "[ERROR]" log line; nothing ends the process.
class MqUtilArchive
{
public:
    /// The unpacked bytes of the gzip member in data, or null when data is null or refused.
    static std::unique_ptr<MqBytes> decompressGzip( const MqBytes* data );

    /// Reads the whole file at path and unpacks it as decompressGzip does; null when the
    /// file cannot be read (logged with its path) or is refused.
    static std::unique_ptr<MqBytes> decompressGzipFromPath( const char* path );
};

#endif
