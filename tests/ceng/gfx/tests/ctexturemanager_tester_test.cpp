#include <gtest/gtest.h>

#include <string>

#include "ceng/tester/tester.h"

namespace {

// The media library's self-tests follow each other in the run, the texture cache's slot
// after the text sprite's, and the slot passes.
TEST( MediaSelfTests, TheTextureCacheSlotFollowsTheTextSpriteAndPasses )
{
    ceng::tester::CTester* tests = ceng::tester::CTester::GetSingletonPtr();
    int textSprite = -1, textureCache = -1;
    for( unsigned int i = 0; i < tests->GetSize(); ++i )
    {
        if( tests->GetName( i ) == "CTextSpriteTest" )
            textSprite = static_cast<int>( i );
        if( tests->GetName( i ) == "CTextureManagerTest" )
            textureCache = static_cast<int>( i );
    }
    ASSERT_GE( textSprite, 0 );
    ASSERT_EQ( textureCache, textSprite + 1 );
    EXPECT_EQ( tests->GetFile( textureCache ), "ceng/gfx/tests/ctexturemanager_tester.cpp" );
    EXPECT_EQ( tests->ExecuteTest( textureCache ), 0 );
}

} // namespace
