// The one digest: 64-bit FNV-1a over bytes, the same whether the bytes come whole or in pieces (a journal
// records it and a later run of any version compares it).

#include "afx/Digest.h"

#include <gtest/gtest.h>

#include <string>

TEST(DigestTest, TheKnownValuesOfFnv1aWholeOrInPieces)
{
    const struct
    {
        std::string strBytes;
        std::uint64_t uExpected;
    } aCases[] = {
        {"", 0xcbf29ce484222325ull},
        {"a", 0xaf63dc4c8601ec8cull},
        {"foobar", 0x85944171f73967e8ull},
    };
    for (const auto& c : aCases) {
        CDigest whole;
        whole.Add(c.strBytes.data(), c.strBytes.size());
        EXPECT_EQ(whole.Value(), c.uExpected) << c.strBytes;
        CDigest pieces;
        for (char ch : c.strBytes)
            pieces.Add(&ch, 1);
        EXPECT_EQ(pieces.Value(), c.uExpected) << c.strBytes;
    }
}
