// The id index of the project model: whatever order the ids come in, an id finds the first object
// entered under it, and an id never entered finds nothing.

#include "pbz/PbzIdIndex.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct SObject
{
    int iTag;
};

} // namespace

TEST(PbzIdIndexTest, EveryIdFindsTheFirstObjectEnteredUnderItInAnyOrder)
{
    struct SCase
    {
        const char* pszOrder;
        std::vector<long> vctAdded;              // the i-th object is entered under vctAdded[i]
        std::vector<std::pair<long, int>> vctFound; // id -> index of the object found, -1 for none
    };
    const std::vector<SCase> vctCases = {
        {"ascending", {1, 5, 10}, {{1, 0}, {5, 1}, {10, 2}, {0, -1}, {4, -1}, {11, -1}}},
        {"1, 10, 5: an id below an earlier one", {1, 10, 5}, {{1, 0}, {10, 1}, {5, 2}, {6, -1}, {2, -1}}},
        {"descending", {10, 5, 1}, {{10, 0}, {5, 1}, {1, 2}, {3, -1}}},
        {"an id again, in order and out of it", {1, 10, 5, 10, 5, 1}, {{1, 0}, {10, 1}, {5, 2}}},
        {"the same id twice in a row", {3, 3}, {{3, 0}}},
        {"an out-of-order id entered again after a higher one", {20, 7, 30, 7}, {{20, 0}, {7, 1}, {30, 2}}},
        {"zero and negative ids", {0, -4, 2, -4}, {{0, 0}, {-4, 1}, {2, 2}, {-3, -1}, {1, -1}}},
        {"nothing entered", {}, {{0, -1}, {1, -1}}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszOrder);
        std::vector<SObject> vctObjects(c.vctAdded.size());
        CPbzIdIndex<SObject> index;
        for (size_t i = 0; i < c.vctAdded.size(); ++i) {
            vctObjects[i].iTag = static_cast<int>(i);
            index.Add(c.vctAdded[i], &vctObjects[i]);
        }
        index.ShrinkToFit();
        for (const auto& [lID, iExpected] : c.vctFound) {
            const SObject* pFound = index.Find(lID);
            EXPECT_EQ(pFound ? pFound->iTag : -1, iExpected) << "id " << lID;
        }
    }
}
