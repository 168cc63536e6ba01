#ifndef QUILLO_FUZZ_FUZZ_SUPPORT_H
#define QUILLO_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What every fuzz target shares. The support library holds libFuzzer's entry points. Before
// the first input it makes a scratch folder that serves as the bundle (its "data" a copy of the
// repository's bundle/data, so inputs may name the project's own files) and as the player's
// folder, and sends sound nowhere. Each input then runs as one pass of the engine's loop
// would: inside a release pool of the device layer, drained afterwards. Each input ends by
// emptying the player's folder and releasing the engine's caches of parsed fonts and brushes,
// so that the next is read as if it were the first and no input ends holding more memory than
// it began with (a target whose reader keeps other state by a fixed name clears that itself). The engine's log stays silent (the on-screen log is
// detached) unless QUILLO_FUZZ_LOG is set (then it goes to standard error, for reproducing a
// finding). QUILLO_FUZZ_DATA names another folder to copy as the scratch bundle's "data" (the
// check of the seeds is tested with an empty one). QUILLO_FUZZ_CPU_TIME tells on standard
// error the processor time, the wall time and the part of it spent waiting for a processor
// that each input took.

namespace fuzz {

/// Each target defines this: runs one input through its reader.
void OneInput( const uint8_t* data, size_t size );

/// A target may define this: runs once, after the scratch folder is made and before the first
/// input (nothing by default).
void Prepare();

/// The processor time the process has taken, all its threads, in ns.
long long ProcessorTimeNs();

/// The scratch folder: an absolute path without a trailing slash.
const std::string& ScratchFolder();

/// Writes the bytes to the file name in the scratch folder (replacing it); its full path.
std::string WriteScratch( const std::string& name, const uint8_t* data, size_t size );

/// The input as text.
std::string Text( const uint8_t* data, size_t size );

/// The input as bytes.
std::vector<uint8_t> Bytes( const uint8_t* data, size_t size );

/// Reads every byte of a block a reader handed out, so the address sanitizer sees any that
/// lies outside its memory.
void Touch( const unsigned char* data, size_t size );

} // namespace fuzz

#endif
