// What the door fittings read of the host model beyond its plain values: the locks of a leaf, the
// fitting parts of a leaf by type and info, and the value-entry dialog.

#include "eav/UserInterface.h"
#include "pbz/PbzExecuteUniversalDlg.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace {

// Each lock gets its own distance, which lets the tests tell which lock an answer came from.
CEavAttrList Attributes(double dInstallDistance)
{
    CEavAttrList attributes;
    attributes.AddDouble(L"InstallDistance", dInstallDistance);
    return attributes;
}

double InstallDistance(const CEavAttrList& attributes)
{
    // The fallback of -1 is no distance used here, so a missing attribute cannot pass for a found
    // lock.
    return attributes.GetDouble(L"InstallDistance", -1.0);
}

} // namespace

TEST(PbzFieldTest, ALockIsFoundByNumberByPositionOrByItsFittingPart)
{
    CPbzField empty;
    // The type of the argument picks the lookup: a double is a position, a long is a lock number.
    // That is why the number is written 1L.
    EXPECT_TRUE(empty.GetLockAttr(1050.0).IsEmpty());
    EXPECT_TRUE(empty.GetLockAttr(1L).IsEmpty());

    CPbzField leaf;
    // The higher lock is entered first, so the cases below show that the first lock means the
    // first one added, not the lowest.
    leaf.AddLock(1050.0, 1, Attributes(1050.0));
    leaf.AddLock(400.0, 2, Attributes(400.0));
    struct SCase
    {
        const char* pszName;
        double dPosition;
        double dExpected;
    };
    // A position that matches no lock falls back to the first one, not to the nearest: 400.001
    // lies close to the lock at 400 and still gives 1050.
    const SCase aCases[] = {
        {"exact position", 400.0, 400.0},
        {"within the tolerance", 400.0 + 1e-7, 400.0},
        {"beyond the tolerance: the first lock", 400.001, 1050.0},
        {"no position: the first lock", 0.0, 1050.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(InstallDistance(leaf.GetLockAttr(c.dPosition)), c.dExpected);
    }
    EXPECT_EQ(InstallDistance(leaf.GetLockAttr(2L)), 400.0);
    // Unlike a position, an unknown number has no fallback and gives an empty list.
    EXPECT_TRUE(leaf.GetLockAttr(3L).IsEmpty()) << "a number no lock has";

    // The part names the position of lock 1 but the number of lock 2, so the distance returned
    // shows which of the two was used.
    CPbzFittingPart byNumber(1);
    byNumber.SetLockPosition(1050.0);
    byNumber.SetLockNumber(2, true);
    EXPECT_EQ(InstallDistance(leaf.GetLockAttr(&byNumber)), 400.0) << "the number wins when its flag is set";
    byNumber.SetLockNumber(2, false);
    EXPECT_EQ(InstallDistance(leaf.GetLockAttr(&byNumber)), 1050.0) << "else the position";
    EXPECT_TRUE(leaf.GetLockAttr(static_cast<const CPbzFittingPart*>(nullptr)).IsEmpty());
}

TEST(PbzFieldTest, FittingsOfATypeAreNarrowedByAnInfoValue)
{
    CPbzField leaf;
    CPbzFittingPart lockA(1), lockB(2), hinge(3);
    lockA.SetFittingType(static_cast<PBZ::EPbzFittingType>(4));
    lockB.SetFittingType(static_cast<PBZ::EPbzFittingType>(4));
    hinge.SetFittingType(static_cast<PBZ::EPbzFittingType>(1));
    CEavAttrList info;
    info.AddString(L"Side", L"links");
    lockB.SetInfo(info);
    // The hinge goes in between the two locks, so the result must leave it out and still keep the
    // order of entry.
    for (CPbzFittingPart* p : {&lockA, &hinge, &lockB})
        leaf.AddFitting(p);

    // An empty info name means no narrowing. With "Side" given, lockA drops out because it carries
    // no such info.
    EXPECT_EQ(leaf.GetFittings(4, L"", L""), (CTVector<CPbzFittingPart*>{&lockA, &lockB}));
    EXPECT_EQ(leaf.GetFittings(4, L"Side", L"links"), (CTVector<CPbzFittingPart*>{&lockB}));
    EXPECT_TRUE(leaf.GetFittings(4, L"Side", L"Links").empty()) << "text compared exactly";
    EXPECT_TRUE(leaf.GetFittings(9, L"", L"").empty());

    EXPECT_EQ(leaf.GetHightAdjustmentUnit(0), nullptr);
    leaf.AddHightAdjustmentUnit(&hinge);
    EXPECT_EQ(leaf.GetHightAdjustmentUnit(0), &hinge);
    EXPECT_EQ(leaf.GetHightAdjustmentUnit(1), nullptr);
    // An index below zero gives null just like one past the end.
    EXPECT_EQ(leaf.GetHightAdjustmentUnit(-1), nullptr);
}

TEST(PbzExecuteUniversalDlgTest, OnlyAWholeFiniteNumberIsAValue)
{
    struct SCase
    {
        const wchar_t* pszEntered;
        bool bValue;
        double dValue;
    };
    // Blanks around the number are accepted, but text after it or a decimal comma is not. 1e400 is
    // too large for a double and is refused like "inf".
    const SCase aCases[] = {
        {L"850", true, 850.0},     {L" 12.5 ", true, 12.5}, {L"-3", true, -3.0},  {L"+4", true, 4.0},
        {L"0", true, 0.0},         {L"", false, 0.0},       {L"12 mm", false, 0.0}, {L"1,5", false, 0.0},
        {L"abc", false, 0.0},      {L"nan", false, 0.0},    {L"inf", false, 0.0}, {L"1e400", false, 0.0},
        {L"12\u00e4", false, 0.0},
    };
    for (const SCase& c : aCases) {
        // A new scope for each case, so the prompts compared below are those of this one dialog.
        CScriptedUserInterfaceScope ui;
        ui->QueueValue(c.pszEntered);
        CPbzExecuteUniversalDlg dlg(L"Einbauabstand = 0.");
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(ui->GetPrompts(), std::vector<CString>{L"Einbauabstand = 0."});
        // A mark to show that a refused entry leaves the caller's variable untouched: after "12
        // mm" it must still be -99.
        double dValue = -99.0;
        EXPECT_EQ(dlg.GetDoubleValue(dValue), c.bValue) << CString(c.pszEntered).ToUtf8();
        EXPECT_EQ(dValue, c.bValue ? c.dValue : -99.0);
    }
    CScriptedUserInterfaceScope ui;
    ui->QueueDecline();
    CPbzExecuteUniversalDlg declined(L"?", L"7");
    EXPECT_EQ(declined.DoModal(), IDCANCEL);
    EXPECT_EQ(declined.GetValue(), CString(L"7")) << "the proposal stays";
}
