#ifndef QUILLO_TESTS_SUPPORT_LOG_CAPTURE_H
#define QUILLO_TESTS_SUPPORT_LOG_CAPTURE_H

#include <string>
#include <vector>

#include "ceng/utils/logger/logger.h"

namespace testsupport {

/// Records every log line while it lives, so a test can check what the engine reported.
class CLogCapture : public ceng::ILogListener
{
public:
    CLogCapture() { ceng::CLog::GetSingletonPtr()->AddListener( this ); }
    ~CLogCapture() override { ceng::CLog::GetSingletonPtr()->RemoveListener( this ); }

    void WriteLine( const std::string& line, int type ) override
    {
        lines.push_back( line );
        types.push_back( type );
    }

    /// True when some line contains the text.
    bool Contains( const std::string& text ) const
    {
        for( const std::string& line : lines )
            if( line.find( text ) != std::string::npos )
                return true;
        return false;
    }

    std::vector<std::string> lines;
    std::vector<int> types;
};

} // namespace testsupport

#endif
