// The work-article record: its cleared state, what its equality compares and what its whole-record
// copy leaves alone.

#include "fittings/PbzWorkArticleData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Record = CPbzWorkArticleData;

} // namespace

// Both ways to an empty record run through one list of checks: a record that was filled and then
// cleared, and one straight from its constructor. A field that only one of them initialises shows
// up as a failure in one of the two passes.
TEST(PbzWorkArticleDataTest, ANewAndAClearedRecordAreEqualAndHoldTheClearedValues)
{
    Record changed;
    changed.SetArticle(L"X");
    changed.SetLock(L"SCHL");
    changed.SetBottomRailDoor(30406);
    changed.SetMass7(L"A+1");
    changed.SetBoltOffset(3.5);
    changed.SetState(Record::eModified);
    changed.Clear();

    const Record fresh;
    for (const Record* p : {static_cast<const Record*>(&changed), &fresh}) {
        const Record& r = *p;
        // Equality does not look at State or Visible, so this line alone would accept a Clear that
        // forgets them; they are read separately at the end of the loop.
        EXPECT_TRUE(r == Record());
        // Cleared does not mean zero throughout. The lock and profile texts hold "30404", the
        // measures the text "0", the article an empty text, and the number fields either 30404 or
        // 0, so a new field needs its own cleared value.
        EXPECT_EQ(CString(L"30404"), r.GetLock());
        EXPECT_EQ(CString(L"30404"), r.GetProfile());
        EXPECT_EQ(CString(L"30404"), r.GetRebateProfile());
        EXPECT_EQ(CString(L"0"), r.GetReferencPoint());
        EXPECT_EQ(CString(L"0"), r.GetMass1());
        EXPECT_EQ(CString(L"0"), r.GetMass7());
        EXPECT_EQ(CString(L"0"), r.GetMass12());
        EXPECT_EQ(CString(L"0"), r.GetDistance());
        EXPECT_TRUE(r.GetArticle().IsEmpty());
        EXPECT_EQ(0, r.GetInstallationType());
        EXPECT_EQ(0, r.GetPosition());
        EXPECT_EQ(30404, r.GetBottomRailDoor());
        EXPECT_EQ(30404, r.GetI_Side());
        EXPECT_EQ(30404, r.GetDoubleVentDoor());
        // The lock type is cleared to 0 although the lock text is cleared to "30404"; the two do
        // not share a cleared value.
        EXPECT_EQ(0, r.GetLockType());
        EXPECT_EQ(0.0, r.GetBoltOffset());
        EXPECT_EQ(Record::eUnchanged, r.GetState());
        EXPECT_FALSE(r.GetVisible());
    }
}

TEST(PbzWorkArticleDataTest, EqualityIgnoresOnlyTheBookkeeping)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(Record&)> fnChange;
        bool bEqual;
    };
    // Each row changes one field of a copy. Doubles are compared exactly: near 450 neighbouring
    // doubles lie about 5.7e-14 apart, so 450.0 + 1e-12 is a different value and a tolerance in
    // the comparison would break that row. Texts are compared with case, so "hb-100" differs from
    // "HB-100".
    const SCase aCases[] = {
        {"LfdNr", [](Record& r) { r.SetLfdNr(7); }, true},
        {"CurrentNumber", [](Record& r) { r.SetCurrentNumber(3); }, true},
        {"State", [](Record& r) { r.SetState(Record::eDeleted); }, true},
        {"Visible", [](Record& r) { r.SetVisible(true); }, true},
        {"TextNumber", [](Record& r) { r.SetTextNumber(5); }, false},
        {"RebateProfile", [](Record& r) { r.SetRebateProfile(L"R-1"); }, false},
        {"case of an Article letter", [](Record& r) { r.SetArticle(L"hb-100"); }, false},
        {"BoltOffset by 1e-12", [](Record& r) { r.SetBoltOffset(450.0 + 1e-12); }, false},
        {"WorkNumber", [](Record& r) { r.SetWorkNumber(2); }, false},
        {"Mass12", [](Record& r) { r.SetMass12(L"1"); }, false},
        {"Distance", [](Record& r) { r.SetDistance(L"1"); }, false},
        {"WorkTypeID", [](Record& r) { r.SetWorkTypeID(2); }, false},
        {"LockBoltDistance NaN", [](Record& r) { r.SetLockBoltDistance(std::numeric_limits<double>::quiet_NaN()); },
         false},
    };
    for (const SCase& c : aCases) {
        Record a;
        a.SetArticle(L"HB-100");
        a.SetBoltOffset(450.0);
        // The copy constructor takes over the bookkeeping fields too, so the two records differ in
        // nothing but the change that follows.
        Record b(a);
        c.fnChange(b);
        EXPECT_EQ(c.bEqual, a == b) << c.pszName;
        EXPECT_EQ(c.bEqual, b == a) << c.pszName;
    }
    Record nan;
    nan.SetYCylinderOffset(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(nan == nan) << "a NaN equals nothing, itself included";
}

TEST(PbzWorkArticleDataTest, TheWholeRecordCopyKeepsLfdNrVisibleTextNumberAndRebateProfile)
{
    Record source;
    source.SetLfdNr(7);
    source.SetVisible(true);
    source.SetTextNumber(5);
    source.SetRebateProfile(L"R-470");
    source.SetState(Record::eModified);
    source.SetCurrentNumber(12);
    source.SetArticle(L"HB-100");
    source.SetWorkNumber(33);
    source.SetLockHandleHeight(1050.5);
    source.SetMass9(L"B/2");
    source.SetDistance(L"15");

    // Pass 0 lets the target pull with SetData, pass 1 lets the source push with GetData; both
    // directions must leave the same four fields alone.
    for (int iForm = 0; iForm < 2; ++iForm) {
        Record target;
        if (iForm == 0)
            target.SetData(source);
        else
            source.GetData(target);
        EXPECT_EQ(0, target.GetLfdNr());
        EXPECT_FALSE(target.GetVisible());
        EXPECT_EQ(0, target.GetTextNumber());
        EXPECT_EQ(CString(L"30404"), target.GetRebateProfile());
        // State and CurrentNumber are copied although equality ignores them, so the fields that
        // the copy skips and those that equality skips are two different sets.
        EXPECT_EQ(Record::eModified, target.GetState());
        EXPECT_EQ(12, target.GetCurrentNumber());
        EXPECT_EQ(CString(L"HB-100"), target.GetArticle());
        EXPECT_EQ(33, target.GetWorkNumber());
        EXPECT_EQ(1050.5, target.GetLockHandleHeight());
        EXPECT_EQ(CString(L"B/2"), target.GetMass9());
        EXPECT_EQ(CString(L"15"), target.GetDistance());
        // Equal but for TextNumber and RebateProfile, which stayed.
        target.SetTextNumber(5);
        target.SetRebateProfile(L"R-470");
        // LfdNr is still 0 against 7 and Visible false against true, which equality passes over.
        EXPECT_TRUE(target == source);
    }

    // Copy construction and assignment, unlike SetData and GetData, carry the four kept fields as
    // well. Replacing one kind of copy by the other therefore changes the result.
    const Record copy(source);
    EXPECT_EQ(7, copy.GetLfdNr());
    EXPECT_TRUE(copy.GetVisible());
    EXPECT_EQ(5, copy.GetTextNumber());
    EXPECT_EQ(CString(L"R-470"), copy.GetRebateProfile());
    Record assigned;
    assigned = source;
    EXPECT_EQ(7, assigned.GetLfdNr());
    EXPECT_EQ(CString(L"R-470"), assigned.GetRebateProfile());
}
