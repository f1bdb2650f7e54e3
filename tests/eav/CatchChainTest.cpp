#include "eav/CatchChain.h"
#include "eav/TVector.h"

#include <gtest/gtest.h>

TEST(CatchChain, SmokeOutOfRange)
{
    try {
        EavCatchChain(L".\\Test.cpp", 10, [] { CTVector<int> v; return v[3]; });
        FAIL();
    } catch (const CEavException& e) {
        EXPECT_EQ(e.GetText().Left(15), L"STL_EXCEPTION::");
        EXPECT_EQ(e.GetLevel(), 1);
    }
}
