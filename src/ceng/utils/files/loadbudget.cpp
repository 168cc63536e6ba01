#include "ceng/utils/files/loadbudget.h"

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {

namespace {

// Loads run on the thread that opened them: the engine's, or a tool's own.
thread_local CLoadBudget* theBudget = nullptr;

} // namespace

CLoadBudget::CLoadBudget( size_t maxBytes ) : myMaxBytes( maxBytes ) {}

void CLoadBudget::Reset( const std::string& owner )
{
    myOwner = owner;
    myChargedBytes = 0;
    myRefusalSaid = false;
    myCharged.clear();
    myRefused.clear();
}

bool CLoadBudget::Charge( const std::string& file, size_t bytes )
{
    if( myCharged.count( file ) != 0 )
        return true;
    // Refused once, refused for the rest of the load: whether a file shows must not depend
    // on which smaller files came before its next naming.
    if( myRefused.count( file ) != 0 )
        return false;
    if( bytes > myMaxBytes - myChargedBytes )
    {
        if( !myRefusalSaid )
            CLog::GetSingletonPtr()->Write( "%s %s: the file \"%s\" is not loaded: the files it names would hold "
                                            "more than %zu bytes in all.\n",
                                            warning_prefix, myOwner.c_str(), PrintableText( file ).c_str(), myMaxBytes );
        myRefusalSaid = true;
        myRefused.insert( file );
        return false;
    }
    myChargedBytes += bytes;
    myCharged.insert( file );
    return true;
}

CLoadBudgetScope::CLoadBudgetScope( CLoadBudget* budget ) : myOuter( theBudget )
{
    theBudget = budget;
}

CLoadBudgetScope::~CLoadBudgetScope()
{
    theBudget = myOuter;
}

bool LoadBudgetAllows( const std::string& file, size_t bytes )
{
    return theBudget == nullptr || theBudget->Charge( file, bytes );
}

} // namespace ceng
