// The job's pool of attribute lists for the project's workings: equal lists come back as one kept
// list, any difference (a value, a type, the order, the sign of a zero) as another.

#include "working/TarmexSharedAttrLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The pool is one object shared by the whole process. Emptying it before and after each test keeps
// lists of one test from being found by another.
class SharedAttrListsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pool.Reinitialize(); }
    void TearDown() override { m_pool.Reinitialize(); }

    CTarmexSharedAttrLists& m_pool = CTarmexSharedAttrLists::GetObjectW();
};

// Top is added before bottom; since order counts for equality, the tests rely on this fixed order.
CEavAttrList Hinge(double dTop, double dBottom)
{
    CEavAttrList list;
    list.AddDouble(L"dInstallDistanceHingeTop", dTop);
    list.AddDouble(L"dInstallDistanceHingeBottom", dBottom);
    return list;
}

TEST_F(SharedAttrListsTest, EqualListsComeBackAsOneKeptList)
{
    // The argument is a temporary that is gone after this statement, so the reference must point
    // to the pool's own list.
    const CEavAttrList& first = m_pool.Shared(Hinge(1200.0, 250.0));
    const CEavAttrList& second = m_pool.Shared(Hinge(1200.0, 250.0));
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, Hinge(1200.0, 250.0));
    // Empty lists are pooled like others and share one address.
    EXPECT_EQ(&m_pool.Shared(CEavAttrList()), &m_pool.Shared(CEavAttrList()));
}

TEST_F(SharedAttrListsTest, AnyDifferenceKeepsItsOwnList)
{
    struct SCase
    {
        const char* pszWhat;
        std::function<CEavAttrList()> fnOther;
    };
    const SCase aCases[] = {
        {"another value", [] { return Hinge(1200.0, 251.0); }},
        {"another order",
         [] {
             CEavAttrList list;
             list.AddDouble(L"dInstallDistanceHingeBottom", 250.0);
             list.AddDouble(L"dInstallDistanceHingeTop", 1200.0);
             return list;
         }},
        {"another type",
         [] {
             CEavAttrList list = Hinge(1200.0, 250.0);
             // The number stays 250; only its type changes from double to long.
             list.AddLong(L"dInstallDistanceHingeBottom", 250);
             return list;
         }},
        {"one more attribute",
         [] {
             CEavAttrList list = Hinge(1200.0, 250.0);
             list.AddString(L"Article", L"H1");
             return list;
         }},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        const CEavAttrList& kept = m_pool.Shared(Hinge(1200.0, 250.0));
        const CEavAttrList other = c.fnOther();
        const CEavAttrList& otherKept = m_pool.Shared(other);
        EXPECT_NE(&kept, &otherKept);
        EXPECT_EQ(otherKept, other);
        // The first list must still be intact after a second one was added to the pool.
        EXPECT_EQ(kept, Hinge(1200.0, 250.0));
    }
}

TEST_F(SharedAttrListsTest, ZeroKeepsItsSign)
{
    // 0.0 and -0.0 compare equal, yet a measure written from one reads "-0".
    const CEavAttrList& positive = m_pool.Shared(Hinge(0.0, 0.0));
    // Comparing values could not tell these lists apart, so the test checks the addresses and then
    // the sign bits.
    const CEavAttrList& negative = m_pool.Shared(Hinge(-0.0, 0.0));
    EXPECT_NE(&positive, &negative);
    EXPECT_FALSE(std::signbit(positive.GetDouble(L"dInstallDistanceHingeTop")));
    EXPECT_TRUE(std::signbit(negative.GetDouble(L"dInstallDistanceHingeTop")));
}

TEST_F(SharedAttrListsTest, ListsGivenOutOutliveTheNextJob)
{
    // Held by value, not by reference, because the next line empties the pool. An equal list must
    // then be accepted afresh.
    const CEavAttrList held = m_pool.Shared(Hinge(1200.0, 250.0));
    m_pool.Reinitialize();
    EXPECT_EQ(held, Hinge(1200.0, 250.0));
    EXPECT_EQ(m_pool.Shared(Hinge(1200.0, 250.0)), held);
}

} // namespace
