#ifndef CENG_UTILS_ASSERT_ASSERT_H
#define CENG_UTILS_ASSERT_ASSERT_H

#include <list>
#include <string>

namespace ceng::ceng_assert {

/// One failed assertion: the condition's text and where it stands in the source. The
/// static members are the reporter's settings, shared by every report.
class CAssertError
{
public:
    /// Identity of one assertion in the source, for silencing it.
    class FuncId
    {
    public:
        FuncId();
        FuncId( const std::string& file, int line );
        bool operator==( const FuncId& other ) const;

        std::string myFile;
        int myLine;
    };

    /// A failed condition (its source text) at file and line.
    CAssertError( const std::string& expression, const std::string& file, int line );

    const std::string& GetExpression() const;
    const std::string& GetFile() const;
    int GetLine() const;
    /// The identity to put in myBanned to silence this assertion.
    FuncId GetId() const;
    /// True when this assertion is silenced (myBanAll, or its identity in myBanned).
    bool IsBanned() const;

    static std::string myProgramName;
    static std::string myVersion;
    // Report-mail texts. Reports go to the log and standard error; nothing is mailed.
    static std::string myMailHeader;
    static std::string myEditBoxDesc;
    static std::string myMailSubject;
    static std::string myMailAddress;
    /// Assertions silenced one by one.
    static std::list<FuncId> myBanned;
    /// When true, every assertion is silenced.
    static bool myBanAll;

private:
    std::string myExpression;
    FuncId myId;
};

/// Reports a failed assertion unless it is silenced: one "[ERROR]" line in the log and the
/// same line on standard error, naming the program, its version, the condition and where it
/// is. A null error is ignored.
void CAssertHandlerDefault( CAssertError* error );

} // namespace ceng::ceng_assert

#endif
