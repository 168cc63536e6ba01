/*
 * Holds the shared reporter settings and the default assertion handler. The handler checks the
 * silencing rules and then writes one line to the log and to standard error.
 */
#include "ceng/utils/assert/assert.h"

#include <algorithm>
#include <cstdio>

#include "ceng/utils/logger/logger.h"

namespace ceng::ceng_assert {

// These are the defaults for the texts every report uses; they are public and can be replaced
// before assertions fire.
std::string CAssertError::myProgramName = "Cassert test program";
std::string CAssertError::myVersion = "0.8";
std::string CAssertError::myMailHeader;
std::string CAssertError::myEditBoxDesc =
    "Write a little description on what happened and then press the mail button";
std::string CAssertError::myMailSubject = "BUGBUG: Cassert test program";
std::string CAssertError::myMailAddress;
std::list<CAssertError::FuncId> CAssertError::myBanned;
bool CAssertError::myBanAll = false;

CAssertError::FuncId::FuncId() : myLine( 0 ) {}

CAssertError::FuncId::FuncId( const std::string& file, int line ) : myFile( file ), myLine( line ) {}

// Two assertions are the same only when both file and line match.
bool CAssertError::FuncId::operator==( const FuncId& other ) const
{
    return myLine == other.myLine && myFile == other.myFile;
}

CAssertError::CAssertError( const std::string& expression, const std::string& file, int line )
    : myExpression( expression ), myId( file, line )
{
}

const std::string& CAssertError::GetExpression() const
{
    return myExpression;
}

const std::string& CAssertError::GetFile() const
{
    return myId.myFile;
}

int CAssertError::GetLine() const
{
    return myId.myLine;
}

CAssertError::FuncId CAssertError::GetId() const
{
    return myId;
}

bool CAssertError::IsBanned() const
{
    // myBanAll skips the search. Otherwise the banned list is scanned in order, so the cost grows
    // with its length.
    return myBanAll || std::find( myBanned.begin(), myBanned.end(), myId ) != myBanned.end();
}

void CAssertHandlerDefault( CAssertError* error )
{
    if( error == nullptr || error->IsBanned() )
        return;
    const std::string line = std::string( error_prefix ) + " Assertion failed in " +
        CAssertError::myProgramName + " " + CAssertError::myVersion + ": " +
        error->GetExpression() + " (" + error->GetFile() + ":" +
        std::to_string( error->GetLine() ) + ")\n";
    CLog::GetSingletonPtr()->Write( line );
    std::fputs( line.c_str(), stderr );
}

} // namespace ceng::ceng_assert
