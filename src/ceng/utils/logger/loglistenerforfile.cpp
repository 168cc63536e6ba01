/*
 * Sends each finished log line to stderr, to a file opened for appending, or both; it registers
 * with the log on construction and leaves it on destruction.
 */
#include "ceng/utils/logger/loglistenerforfile.h"

#include "ceng/utils/string/string_utils.h"

namespace ceng {

CLogListenerForFile::CLogListenerForFile( const std::string& filePath, bool toStderr )
    : myToStderr( toStderr )
{
    if( !filePath.empty() )
    {
        myFile.reset( std::fopen( filePath.c_str(), "a" ) );
        // A failed open is reported straight to stderr, not through the log; the listener still
        // registers, so it can still echo to stderr.
        if( !myFile )
            std::fprintf( stderr, "%s Could not open log file %s\n", error_prefix, QuotedFileName( filePath ).c_str() );
    }
    CLog::GetSingletonPtr()->AddListener( this );
}

CLogListenerForFile::~CLogListenerForFile()
{
    CLog::GetSingletonPtr()->RemoveListener( this );
}

void CLogListenerForFile::WriteLine( const std::string& line, int )
{
    if( myToStderr )
        std::fputs( line.c_str(), stderr );
    if( myFile )
    {
        std::fputs( line.c_str(), myFile.get() );
        std::fflush( myFile.get() );
    }
}

} // namespace ceng
