/*
 * Checks CEavAttrList, an ordered list of named values that each carry a type. The tests cover
 * replacing in place, conversion when a value is read as another type, removing and merging. The
 * later ones check that copies stay independent although they share their attributes, and that a
 * long list still finds its names after changes. Order is compared through Names(), since a lookup
 * by name would not show it.
 */
#include "eav/AttrList.h"
#include "eav/Convert.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Gives the names by position, so that a test can compare content and order in one step.
std::vector<CString> Names(const CEavAttrList& list)
{
    std::vector<CString> vct;
    for (long i = 0; i < list.GetCount(); ++i)
        vct.push_back(list.GetNameAt(i));
    return vct;
}

} // namespace

TEST(AttrList, AddingAnExistingNameReplacesTypeAndValueInPlace)
{
    CEavAttrList list;
    list.AddDouble(L"Depth", 70.0);
    list.AddLong(L"System", 12);
    // Depth keeps its first place and the count stays 2, but its type turns from double to text.
    list.AddString(L"Depth", L"80.5");

    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(Names(list), (std::vector<CString>{L"Depth", L"System"}));
    // Starts with a type other than the expected one, so the check cannot pass on an untouched
    // variable.
    CEavAttrList::EAttrType eType = CEavAttrList::eAttrLong;
    ASSERT_TRUE(list.GetType(L"Depth", eType));
    EXPECT_EQ(eType, CEavAttrList::eAttrString);
    EXPECT_DOUBLE_EQ(list.GetDouble(L"Depth", 0.0), 80.5);
}

TEST(AttrList, NamesAreExactAndMissingNamesGiveTheDefault)
{
    CEavAttrList list;
    list.AddLong(L"DrainageType", 3);
    EXPECT_TRUE(list.Includes(L"DrainageType"));
    // Upper and lower case count, so this is a missing name and the read below gives its default.
    EXPECT_FALSE(list.Includes(L"drainagetype"));
    EXPECT_EQ(list.GetLong(L"drainagetype", -1), -1);
    EXPECT_DOUBLE_EQ(list.GetDouble(L"Missing", 2.5), 2.5);
    EXPECT_TRUE(list.GetBool(L"Missing", true));
    EXPECT_EQ(list.GetString(L"Missing", L"x"), L"x");
}

// Every stored type read as every other type.
TEST(AttrList, ReadingAsAnotherTypeConverts)
{
    CEavAttrList list;
    list.AddLong(L"l", 14);
    list.AddDouble(L"d", 14.5);
    list.AddDouble(L"dn", -2.5);
    list.AddDouble(L"dz", 0.0);
    list.AddBool(L"b", true);
    list.AddString(L"s", L"14.5");
    list.AddString(L"sy", L"Yes");
    list.AddString(L"sx", L"abc");

    struct Case
    {
        const wchar_t* pszName;
        long lLong;
        double dDouble;
        bool bBool;
        const wchar_t* pszString;
    };
    // The same 14.5 reads as long 15 from a double but 14 from a text. "Yes" is true as a bool yet
    // 0 as a number.
    const Case cases[] = {
        {L"l", 14, 14.0, true, L"14"},
        {L"d", 15, 14.5, true, L"14.5"},   // halves away from zero
        {L"dn", -3, -2.5, true, L"-2.5"},
        {L"dz", 0, 0.0, false, L"0"},
        {L"b", 1, 1.0, true, L"1"},
        {L"s", 14, 14.5, true, L"14.5"},   // a text reads as long like UtilConvert: up to the point
        {L"sy", 0, 0.0, true, L"Yes"},
        {L"sx", 0, 0.0, false, L"abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pszName).ToUtf8());
        // The defaults differ from every expected value, and for the bool it is the opposite one.
        // A name that is present must never fall back to them: even "abc" reads as 0, not as 99.
        EXPECT_EQ(list.GetLong(c.pszName, 99), c.lLong);
        EXPECT_DOUBLE_EQ(list.GetDouble(c.pszName, 99.0), c.dDouble);
        EXPECT_EQ(list.GetBool(c.pszName, !c.bBool), c.bBool);
        EXPECT_EQ(list.GetString(c.pszName, L"default"), c.pszString);
    }
}

TEST(AttrList, RemoveKeepsTheOrderAndTheIndexOfTheRest)
{
    CEavAttrList list;
    list.AddLong(L"a", 1);
    list.AddLong(L"b", 2);
    list.AddLong(L"c", 3);
    EXPECT_TRUE(list.Remove(L"a"));
    // The second removal finds nothing and answers false.
    EXPECT_FALSE(list.Remove(L"a"));
    EXPECT_EQ(Names(list), (std::vector<CString>{L"b", L"c"}));
    // c has moved from position 2 to 1 and must still be found under its name.
    EXPECT_EQ(list.GetLong(L"c", 0), 3);
    list.AddLong(L"a", 4); // appended anew
    EXPECT_EQ(Names(list), (std::vector<CString>{L"b", L"c", L"a"}));
    EXPECT_EQ(list.GetLong(L"b", 0), 2);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.Includes(L"b"));
}

TEST(AttrList, MergeReplacesInPlaceAndAppendsNewNames)
{
    CEavAttrList list;
    list.AddLong(L"a", 1);
    list.AddLong(L"b", 2);
    CEavAttrList other;
    other.AddString(L"c", L"x");
    other.AddDouble(L"a", 7.5);
    // The order of the other list matters only for new names: a is replaced at its old place, now
    // as a double, and c goes to the end.
    list.Merge(other);
    EXPECT_EQ(Names(list), (std::vector<CString>{L"a", L"b", L"c"}));
    EXPECT_DOUBLE_EQ(list.GetDouble(L"a", 0.0), 7.5);
    EXPECT_EQ(list.GetString(L"c"), L"x");

    list.Merge(list); // merging a list into itself changes nothing
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(AttrList, CopiesAreIndependent)
{
    CEavAttrList list;
    list.AddLong(L"a", 1);
    CEavAttrList copy = list;
    copy.AddLong(L"a", 2);
    copy.AddLong(L"b", 3);
    EXPECT_EQ(list.GetLong(L"a", 0), 1);
    EXPECT_FALSE(list.Includes(L"b"));
    EXPECT_FALSE(list == copy);
    // Assigning drops what the copy had changed: a is 1 again and b is gone.
    copy = list;
    EXPECT_TRUE(list == copy);
    EXPECT_EQ(copy.GetLong(L"a", 0), 1);
}

TEST(AttrList, GetDoubleAddReadsTheQualifiedName)
{
    CEavAttrList list;
    list.AddDouble(L"lWallAttachment", 2.0);
    list.AddDouble(L"lWallAttachmentLeft", 5.0);
    EXPECT_DOUBLE_EQ(list.GetDoubleAdd(L"lWallAttachment", 0.0, L""), 2.0);
    // The last argument is appended to the name, so this reads lWallAttachmentLeft.
    EXPECT_DOUBLE_EQ(list.GetDoubleAdd(L"lWallAttachment", 0.0, L"Left"), 5.0);
    // No attribute ends in Right, and the default is given: the unqualified 2.0 is not used
    // instead.
    EXPECT_DOUBLE_EQ(list.GetDoubleAdd(L"lWallAttachment", -1.0, L"Right"), -1.0);
}

// Copies share their attributes until one changes: every kind of change must leave the other copies
// as they were, and must not be lost itself.
TEST(AttrList, EveryChangeOfACopyLeavesTheListItWasCopiedFromAlone)
{
    CEavAttrList original;
    original.AddLong(L"a", 1);
    original.AddString(L"b", L"text");
    struct SCase
    {
        const char* pszName;
        std::function<void(CEavAttrList&)> fnChange;
    };
    // Each change must really alter the list, since the loop below checks that it no longer equals
    // its former state. A new changing method needs a case here.
    const SCase aCases[] = {
        {"add long", [](CEavAttrList& l) { l.AddLong(L"a", 2); }},
        {"add double", [](CEavAttrList& l) { l.AddDouble(L"c", 2.5); }},
        {"add bool", [](CEavAttrList& l) { l.AddBool(L"b", true); }},
        {"add text", [](CEavAttrList& l) { l.AddString(L"a", L"x"); }},
        {"remove", [](CEavAttrList& l) { l.Remove(L"a"); }},
        {"clear", [](CEavAttrList& l) { l.Clear(); }},
        {"merge", [](CEavAttrList& l) {
             CEavAttrList other;
             other.AddLong(L"b", 9);
             l.Merge(other);
         }},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CEavAttrList copy = original;
        CEavAttrList assigned;
        assigned = original;
        CEavAttrList merged; // an empty list takes a merged list as it is
        merged.Merge(original);
        // Three ways to come by the same attributes: copy construction, assignment, and merging
        // into an empty list.
        for (CEavAttrList* pList : {&copy, &assigned, &merged}) {
            // A second holder of the same attributes, taken just before the change, so the list is
            // checked against a copy of itself as well as against the original.
            const CEavAttrList before = *pList;
            c.fnChange(*pList);
            // Guards against the opposite mistake: a change made on a detached copy and then lost.
            EXPECT_FALSE(*pList == before);
            EXPECT_EQ(Names(original), (std::vector<CString>{L"a", L"b"}));
            EXPECT_EQ(original.GetLong(L"a"), 1);
            EXPECT_EQ(original.GetString(L"b"), L"text");
            EXPECT_EQ(before.GetLong(L"a"), 1);
        }
    }
    // Built separately and sharing nothing with the original, so equality and hash must come from
    // the content.
    CEavAttrList same;
    same.AddLong(L"a", 1);
    same.AddString(L"b", L"text");
    EXPECT_TRUE(same == original);
    EXPECT_EQ(same.GetHash(), original.GetHash());
}

// A long list is looked up through an index beside the ordered list: after removes and replacements
// in its middle every name must still find its own value, in the order a plain list keeps.
TEST(AttrList, ALongListFindsEveryNameAfterRemovesAndReplacements)
{
    CEavAttrList list;
    // A plain model of the list: each change is repeated on it by simple means, and both are
    // compared at the end.
    std::vector<std::pair<CString, long>> vctExpected;
    for (long i = 0; i < 40; ++i) {
        const CString strName = CString(L"n") + ToString(i);
        list.AddLong(strName, i);
        vctExpected.emplace_back(strName, i);
    }
    // Taken before the removals, to show at the end that they did not reach it.
    const CEavAttrList copy = list;
    // Removes the first entry, the last and some between, in mixed order, so that positions shift
    // several times.
    for (long i : {3L, 17L, 0L, 39L, 20L}) {
        EXPECT_TRUE(list.Remove(CString(L"n") + ToString(i)));
        std::erase_if(vctExpected, [&](const auto& entry) { return entry.first == CString(L"n") + ToString(i); });
    }
    // n5 is still there and is replaced in place; n3 was removed above, so it goes to the end.
    list.AddLong(L"n5", 500);
    list.AddLong(L"n3", 300); // appended anew
    for (auto& entry : vctExpected) {
        if (entry.first == CString(L"n5"))
            entry.second = 500;
    }
    vctExpected.emplace_back(L"n3", 300);
    // 40 entries less 5 removed plus n3 again make 36.
    ASSERT_EQ(list.GetCount(), static_cast<long>(vctExpected.size()));
    for (size_t i = 0; i < vctExpected.size(); ++i) {
        // Position and lookup are checked separately: a stale index could give a wrong value while
        // the order is still right.
        EXPECT_EQ(list.GetNameAt(static_cast<long>(i)), vctExpected[i].first);
        EXPECT_EQ(list.GetLong(vctExpected[i].first, -1), vctExpected[i].second) << vctExpected[i].first.ToUtf8();
    }
    EXPECT_FALSE(list.Includes(L"n17"));
    EXPECT_EQ(copy.GetCount(), 40);
    EXPECT_EQ(copy.GetLong(L"n17", -1), 17);
}
