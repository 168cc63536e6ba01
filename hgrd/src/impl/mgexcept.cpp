/*
 * Builds the triangulator's failures and gives each kind its code and prefix; WriteInfo prints the
 * thrower's file and line, then the prefix and message, so a log shows where and what failed.
 */
#include "hgrd/src/impl/mgexcept.h"

#include "hgrd/src/impl/mgconst.h"

Except::Except( const std::string& message, const std::string& file, int line ) :
    myFile( file ),
    myLine( line ),
    myMessage( message )
{
}

void Except::WriteInfo( FILE* f )
{
    std::fprintf( f, "FILE:%s - LINE:%d;\n", myFile.c_str(), myLine );
    std::fprintf( f, "    %s: %s\n", GetExPrefix().c_str(), myMessage.c_str() );
}

int ExceptMem::GetExType() const
{
    return EX_MEMORY_CODE;
}

std::string ExceptMem::GetExPrefix() const
{
    return "MEM";
}

int ExceptInter::GetExType() const
{
    return EX_INTERNAL_CODE;
}

std::string ExceptInter::GetExPrefix() const
{
    return "INTERNAL";
}
