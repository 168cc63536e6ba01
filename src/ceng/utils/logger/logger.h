#ifndef CENG_UTILS_LOGGER_LOGGER_H
#define CENG_UTILS_LOGGER_LOGGER_H

#include <string>

#include "ceng/designpatterns/singleton.h"

namespace ceng {

/// Receives every finished line of the log.
class ILogListener
{
public:
    virtual ~ILogListener() = default;
    /// One finished line, always ending in exactly one "\n".
    virtual void WriteLine( const std::string& line, int type ) = 0;
};

/// The process-wide log. It stores nothing and adds no prefix: it joins what is written into
/// lines and hands each line to its listeners. Each write is at most one line, so a value read
/// from a file can never start a line of its own: only a write's last "\n" ends a line, and
/// every other byte that could end one to some reader is written "\xNN" (PrintableText).
/// Severity is part of the text ("[ERROR] ...", "[WARNING] ..."). Engine thread only.
class CLog : public CStaticSingleton<CLog>
{
public:
    enum LogType { log_normal = 1 };

    CLog();
    ~CLog() override;

    /// printf-style write; a message of any length is kept whole.
    void Write( const char* format, ... ) __attribute__(( format( printf, 2, 3 ) ));
    /// Appends text to the current line, escaped as PrintableText escapes it; a "\n" at its
    /// end finishes the line. Text without it waits for the next write. A message of several
    /// lines is several writes.
    void Write( const std::string& text );
    /// The lines asked to be written since the process began, written or not (a content's
    /// repeat, a folded one): a part that would do a piece of work again without its lines
    /// tells by it whether the piece said anything.
    unsigned long GetLineCount() const;

    /// Registers a listener (not owned); null is ignored, duplicates are kept.
    void AddListener( ILogListener* listener );
    /// Removes the first registration of the listener, if any.
    void RemoveListener( ILogListener* listener );

    class CLogImpl;

private:
    friend class CLogRepeatFold;
    /// Hands one finished line (one "\n", at its end) to every listener, in registration order.
    void WriteLine( const std::string& line, LogType type );

    CLogImpl* myImpl;
    int myType;
};

/// While one lives (on the engine thread), the "[WARNING]" and "[ERROR]" lines written since
/// the outermost one began are folded by kind (CLogKindFold, LogLineKind): one bad record
/// repeated a thousand times in a file, or a thousand bad records of one kind, must not flood
/// the log. Of each kind the first few different lines are written at once and unchanged,
/// the rest only counted; when the outermost ends, each kind held back is told in one line
/// with its count, "... (488 times)" or "... (and 59997 more like this)". Whatever is
/// written, what it keeps and writes is bounded.
class CLogRepeatFold
{
public:
    CLogRepeatFold();
    ~CLogRepeatFold();
    CLogRepeatFold( const CLogRepeatFold& ) = delete;
    CLogRepeatFold& operator=( const CLogRepeatFold& ) = delete;
};

/// The sink of the engine's debug-level messages: it writes nothing.
class CLogDummy : public CStaticSingleton<CLogDummy>
{
public:
    ~CLogDummy() override = default;
};

/// Prefixes that mark a line's severity.
extern const char* const error_prefix;   // "[ERROR]"
extern const char* const warning_prefix; // "[WARNING]"

} // namespace ceng

#endif
