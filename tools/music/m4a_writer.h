#ifndef TOOLS_MUSIC_M4A_WRITER_H
#define TOOLS_MUSIC_M4A_WRITER_H

#include <string>
#include <vector>

namespace tools {

/// Encodes mono samples (-1.0 .. 1.0, sampleRateHz frames per second) as AAC at bitRate bits
/// per second into an M4A file at path, replacing it. Returns false with a reason in error.
bool WriteM4a( const std::string& path, const std::vector<float>& samples, int sampleRateHz, int bitRate,
               std::string& error );

} // namespace tools

#endif
