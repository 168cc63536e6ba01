// A log line built from any value read from a file: the input's bytes written into a warning
// quoted as log lines quote a value (ceng::QuotedText), raw as a call site that forgot would
// write it, and as a line written in two pieces. Each must come out as exactly one line that is
// one line to any reader (support/log_text.h decides that apart from the engine's own rule),
// and the quoted value must decode back to the input, cut at the bytes a log line shows.
#include <string>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "fuzz_support.h"
#include "support/log_capture.h"
#include "support/log_text.h"

namespace {

void Expect( bool holds )
{
    if( !holds )
        __builtin_trap();
}

// The text between the head and the tail of the only line captured.
std::string Between( const testsupport::CLogCapture& capture, const std::string& head, const std::string& tail )
{
    Expect( capture.lines.size() == 1 );
    const std::string& line = capture.lines.front();
    Expect( testsupport::IsOneLogLine( line ) );
    Expect( line.size() >= head.size() + tail.size() && line.compare( 0, head.size(), head ) == 0 &&
            line.compare( line.size() - tail.size(), tail.size(), tail ) == 0 );
    return line.substr( head.size(), line.size() - head.size() - tail.size() );
}

} // namespace

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    const std::string value = fuzz::Text( data, size );
    ceng::CLog* log = ceng::CLog::GetSingletonPtr();
    const std::string head = std::string( ceng::warning_prefix ) + " Body ";
    const std::string tail = ": a collision listener of this type is not known\n";
    {
        testsupport::CLogCapture capture;
        log->Write( "%s Body %s: a collision listener of this type is not known\n", ceng::warning_prefix,
                    ceng::QuotedText( value ).c_str() );
        const std::string quoted = Between( capture, head, tail );
        // The value ends at the next quote, and gives the input back, up to where it is cut.
        Expect( quoted.size() >= 2 && quoted.front() == '"' && quoted.find( '"', 1 ) == quoted.size() - 1 );
        const bool cut = value.size() > ceng::printable_text_bytes;
        const std::string shown = cut ? value.substr( 0, ceng::printable_text_bytes ) + "..." : value;
        Expect( testsupport::DecodeLogText( quoted.substr( 1, quoted.size() - 2 ) ) == shown );
    }
    {
        testsupport::CLogCapture capture;
        log->Write( head + value + tail );
        const std::string raw = Between( capture, head, tail );
        // Without a backslash of its own a raw value decodes back too.
        Expect( value.find( '\\' ) != std::string::npos || testsupport::DecodeLogText( raw ) == value );
    }
    // A line written in pieces is still one line, the value's own line ends escaped (a piece
    // that ends in one ends the line there, by design).
    if( value.empty() || value.back() != '\n' )
    {
        testsupport::CLogCapture capture;
        log->Write( head );
        log->Write( value );
        log->Write( tail );
        Between( capture, head, tail );
    }
}
