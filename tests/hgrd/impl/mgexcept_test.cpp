/*
 * Checks that the memory and internal exception classes report their numeric code and text prefix.
 * It also checks that WriteInfo prints the file and line, then the indented prefix and message.
 */
#include <gtest/gtest.h>

#include "hgrd/src/impl/mgconst.h"
#include "hgrd/src/impl/mgexcept.h"
#include "support/hgrd_mesh.h"

using testsupport::CaptureFile;

TEST( HgrdExcept, ClassesCarryTheirCodeAndPrefix )
{
    ExceptMem mem( "allocation error: 'ptri = MGNEW HGrdTri'", "hgrid.cpp", 12 );
    ExceptInter inter( "Flat triangle !!!", "hgrid.cpp", 34 );
    EXPECT_EQ( mem.GetExType(), 103 );
    EXPECT_EQ( mem.GetExType(), EX_MEMORY_CODE );
    EXPECT_EQ( mem.GetExPrefix(), "MEM" );
    EXPECT_EQ( inter.GetExType(), 104 );
    EXPECT_EQ( inter.GetExType(), EX_INTERNAL_CODE );
    EXPECT_EQ( inter.GetExPrefix(), "INTERNAL" );
}

TEST( HgrdExcept, WriteInfoGivesPlaceThenPrefixAndMessage )
{
    ExceptInter inter( "Flat triangle !!!", "hgrid.cpp", 217 );
    // Runs the lambda with a FILE* and returns everything written to it as a string.
    const std::string text = CaptureFile( [&]( FILE* f ) { inter.WriteInfo( f ); } );
    EXPECT_EQ( text, "FILE:hgrid.cpp - LINE:217;\n    INTERNAL: Flat triangle !!!\n" );
}
