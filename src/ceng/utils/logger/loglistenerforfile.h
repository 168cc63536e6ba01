#ifndef CENG_UTILS_LOGGER_LOGLISTENERFORFILE_H
#define CENG_UTILS_LOGGER_LOGLISTENERFORFILE_H

#include <cstdio>
#include <memory>
#include <string>

#include "ceng/utils/logger/logger.h"

namespace ceng {

/// Writes every log line to standard error and, when a file name is given, appends it to
/// that file as well (flushed per line, so a crash keeps what came before it). Registers
/// itself with the log on construction and leaves it on destruction.
class CLogListenerForFile : public ILogListener
{
public:
    /// filePath: the file to append to, or "" for none. toStderr: also echo to stderr.
    explicit CLogListenerForFile( const std::string& filePath = "", bool toStderr = true );
    ~CLogListenerForFile() override;

    CLogListenerForFile( const CLogListenerForFile& ) = delete;
    CLogListenerForFile& operator=( const CLogListenerForFile& ) = delete;

    void WriteLine( const std::string& line, int type ) override;

    /// False when a file was asked for and could not be opened.
    bool IsFileOpen() const { return myFile != nullptr; }

private:
    struct CFileCloser { void operator()( std::FILE* f ) const { std::fclose( f ); } };
    std::unique_ptr<std::FILE, CFileCloser> myFile;
    bool myToStderr;
};

} // namespace ceng

#endif
