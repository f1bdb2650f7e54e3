// The profile cylinder and rosette helpers: distances from the lock data and the lock's own rule row
// (nested lookup), the window road, the rosette's question, keys, reuse and the cylinder offset.

#include "DoorHelperFixture.h"

#include "dbi/DbiConnection.h"
#include "dbi/DirectSQL.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzMDFAluFacade.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexTools.h"
#include "workings/fitting/TarmexProfileCylinderHelper.h"
#include "workings/fitting/TarmexProfileCylinderRosetteHelper.h"

namespace {

// Builds a working info that holds nothing but the install distance, so a test can tell a value
// the helper rewrote from one it left alone.
CEavAttrList InstallDistance(double d)
{
    CEavAttrList list;
    list.AddDouble(L"InstallDistance", d);
    return list;
}

class ProfileCylinderHelpersTest : public CDoorHelperTest
{
protected:
    // A lock part of code 31058 with its type-6 working, whose rule row's Mass1 gives the install
    // distance in tenths of a millimetre, and a cylinder connected to it.
    CPbzFittingPart* AddLockAndCylinder(const wchar_t* pszLock, double dXCylinderOffset)
    {
        // The text 5000 is in tenths, so it comes back as the 500.0 on which the expected
        // InstallDistance measures are built.
        AddLockRow(pszLock, L"5000", dXCylinderOffset);
        CPbzFittingPart* pLock = AddPart(4, 31058, pszLock);
        pLock->SetLockNumber(1, true); // the lock helper reads the lock part itself
        AddWorking(6, pLock);
        CPbzFittingPart* pCylinder = AddPart(5, 0, L"PZ-1");
        // The link runs from the cylinder to the lock; the helper gets from its own part to the
        // lock data through this connection, so a cylinder without it yields no measures.
        pCylinder->AddConnFittingPart(pLock);
        return pCylinder;
    }
};

} // namespace

TEST_F(ProfileCylinderHelpersTest, TheCylinderMeasuresFromTheLockDataAndTheLocksRuleRow)
{
    struct SCase
    {
        const wchar_t* pszLock;
        double dXOffset;
        double dCylinderDistance;
        // Expected in the working's own info, which starts at 1000.0 and is changed in place by
        // the helper.
        double dWorkingInstall;
        // Expected in the formula measures, where the distance comes from the lock's rule row and
        // not from the working.
        double dMeasureInstall;
    };
    // The sign of the offset decides where it goes. With -3.0 the cylinder distance is 0 and both
    // install distances grow by 3: 1000 to 1003 and 500 to 503. With 4.0 the offset itself becomes
    // the cylinder distance and both install distances stay as they were. Each case has its own
    // article, because lock data are kept per article once read.
    const SCase aCases[] = {{L"SCHLOSS-A", -3.0, 0.0, 1003.0, 503.0}, {L"SCHLOSS-B", 4.0, 4.0, 1000.0, 500.0}};
    for (const SCase& c : aCases) {
        CPbzFittingPart* pCylinder = AddLockAndCylinder(c.pszLock, c.dXOffset);
        CPbzWorking* pWorking = AddWorking(8, pCylinder);
        pWorking->SetWorkingInfo(InstallDistance(1000.0));
        CTarmexProfileCylinderHelper helper(pWorking, m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        const CEavAttrList measures = helper.GetFormulaMeasure();
        // The default of -1.0 tells a missing entry from a real 0.0, which is what the first case
        // expects.
        EXPECT_EQ(measures.GetDouble(L"CylinderDistance", -1.0), c.dCylinderDistance) << c.pszLock;
        EXPECT_EQ(pWorking->GetWorkingInfo().GetDouble(L"InstallDistance"), c.dWorkingInstall) << c.pszLock;
        EXPECT_EQ(measures.GetDouble(L"InstallDistance", -1.0), c.dMeasureInstall) << c.pszLock;
    }
}

// A missing lock is no failure for the cylinder: Init succeeds and the measure list stays empty.
// The rosette helper answers the same situation with false.
TEST_F(ProfileCylinderHelpersTest, ACylinderWithoutLockIsMachinedWithoutMeasures)
{
    CTarmexProfileCylinderHelper helper(AddWorking(8, AddPart(5, 0, L"PZ-1")), m_bar.Piece(), nullptr);
    EXPECT_TRUE(helper.Init());
    EXPECT_TRUE(helper.GetFormulaMeasure().IsEmpty());
}

TEST_F(ProfileCylinderHelpersTest, AWindowCylinderPrefersTheFieldsLockAttributes)
{
    CPbzFittingPart* pCylinder = AddLockAndCylinder(L"SCHLOSS-W", 4.0);
    CPbzWorking* pWorking = AddWorking(8, pCylinder);
    // The sort alone switches the helper to the window road; parts, lock row and working info are
    // built as for a door.
    pWorking->SetWorkingSort(PBZ::eSortWindowFitting);
    pWorking->SetWorkingInfo(InstallDistance(1000.0));
    {
        // This helper runs while the leaf has no lock attributes yet, so the lock data serve as
        // fallback. The second one below is built anew after the lock has been added.
        CTarmexProfileCylinderHelper helper(pWorking, m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"CylinderDistance"), 4.0); // the lock data's
        EXPECT_FALSE(helper.GetFormulaMeasure().Includes(L"InstallDistance"));
    }
    CEavAttrList lock;
    lock.AddDouble(L"XLockCylinderOffset", -2.5);
    m_pLeaf->AddLock(0.0, 1, lock);
    CTarmexProfileCylinderHelper helper(pWorking, m_bar.Piece(), nullptr);
    ASSERT_TRUE(helper.Init());
    // On the window road a negative offset is passed on as it is. It is not turned into 0 with a
    // shift of the install distance, so the working keeps its 1000.0.
    EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"CylinderDistance"), -2.5);
    EXPECT_EQ(pWorking->GetWorkingInfo().GetDouble(L"InstallDistance"), 1000.0);
}

TEST_F(ProfileCylinderHelpersTest, TheRosetteAsksOnlyForAnOutsideRosetteOnAnInsideCylinder)
{
    struct SCase
    {
        long lRosetteInstall;
        long lCylinderInstall;
        bool bAsked;
    };
    // Only rosette type 30374 leads to a question, and only on cylinder types 30373 and 30376.
    // Cylinder type 30375, or a rosette of type 30373, goes through without one.
    const SCase aCases[] = {{30374, 30373, true}, {30374, 30376, true}, {30374, 30375, false}, {30373, 30373, false}};
    for (const SCase& c : aCases) {
        CPbzFittingPart* pCylinder = AddLockAndCylinder(L"SCHLOSS-R", 4.0);
        pCylinder->SetInstallType(c.lCylinderInstall);
        CPbzFittingPart* pRosette = AddPart(6, 0, L"ROSETTE");
        pRosette->SetInstallType(c.lRosetteInstall);
        pRosette->AddConnFittingPart(pCylinder);
        CPbzWorking* pWorking = AddWorking(9, pRosette);
        // An answer is queued only where a question is expected; a leftover IDNO could otherwise
        // be taken by a later question, such as the one meant to get IDYES.
        if (c.bAsked)
            m_ui.Get().QueueAnswer(IDNO);
        // The list of questions keeps growing over the cases, so the check compares with the count
        // before Init rather than with 0 or 1.
        const size_t nShown = m_ui.Get().GetQuestions().size();
        // The answer no makes Init fail; where nothing is asked, Init succeeds.
        EXPECT_EQ(CTarmexProfileCylinderRosetteHelper(pWorking, m_bar.Piece(), nullptr).Init(), !c.bAsked) << c.lCylinderInstall;
        EXPECT_EQ(m_ui.Get().GetQuestions().size(), nShown + (c.bAsked ? 1 : 0)) << c.lCylinderInstall;
    }
    // The question names the rosette, the cylinder and the cylinder's install type.
    EXPECT_NE(m_ui.Get().GetQuestions().front().strText.Find(L"ROSETTE"), -1);
    EXPECT_NE(m_ui.Get().GetQuestions().front().strText.Find(L"PZ-1"), -1);
    // A yes goes on; without a cylinder, or a cylinder without lock, no rosette.
    CPbzFittingPart* pCylinder = AddLockAndCylinder(L"SCHLOSS-S", 4.0);
    pCylinder->SetInstallType(30373);
    CPbzFittingPart* pRosette = AddPart(6, 0, L"ROSETTE");
    pRosette->SetInstallType(30374);
    pRosette->AddConnFittingPart(pCylinder);
    // The answer has to be queued before Init, since the question is asked in there.
    m_ui.Get().QueueAnswer(IDYES);
    CTarmexProfileCylinderRosetteHelper helper(AddWorking(9, pRosette), m_bar.Piece(), nullptr);
    EXPECT_TRUE(helper.Init());
    // The rosette gets its distance over two links, rosette to cylinder and cylinder to lock, and
    // ends with the lock's offset of 4.0.
    EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"CylinderDistance"), 4.0);
    EXPECT_FALSE(CTarmexProfileCylinderRosetteHelper(AddWorking(9, AddPart(6)), m_bar.Piece(), nullptr).Init());
    CPbzFittingPart* pLonely = AddPart(5, 0, L"PZ-2");
    CPbzFittingPart* pRosette2 = AddPart(6);
    pRosette2->AddConnFittingPart(pLonely);
    EXPECT_FALSE(CTarmexProfileCylinderRosetteHelper(AddWorking(9, pRosette2), m_bar.Piece(), nullptr).Init());
}

TEST_F(ProfileCylinderHelpersTest, SystemsOfTheInsideKeyAndTheCylinderOffset)
{
    struct SCase
    {
        long lSystem;
        long lKeyBefore;
        long lCylinderKey;
        long lRosetteKey;
    };
    // An empty key (0) is filled with 30373 depending on the system: 105 and 223 do so for both
    // helpers, 237 only for the rosette, 40 for neither. A key that already has a type keeps it,
    // even on systems that would fill an empty one.
    const SCase aCases[] = {{105, 0, 30373, 30373},     {223, 0, 30373, 30373}, {237, 0, 0, 30373},
                            {40, 0, 0, 0},              {105, 30374, 30374, 30374}, {237, 30375, 30375, 30375}};
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        CPbzWorkArticleData cylinderKey, rosetteKey;
        cylinderKey.SetInstallationType(c.lKeyBefore);
        rosetteKey.SetInstallationType(c.lKeyBefore);
        CTarmexProfileCylinderHelper(AddWorking(8, AddPart(5)), m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(cylinderKey);
        CTarmexProfileCylinderRosetteHelper(AddWorking(9, AddPart(6)), m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(rosetteKey);
        EXPECT_EQ(cylinderKey.GetInstallationType(), c.lCylinderKey) << c.lSystem;
        EXPECT_EQ(rosetteKey.GetInstallationType(), c.lRosetteKey) << c.lSystem;
    }

    // The offset is added in tenths and the sum is cut afterwards: 100 + 12.5 gives 112, 100 -
    // 12.5 gives 87. Cutting the offset first would give 88 in the second case.
    for (const auto& [dOffset, lExpected] : {std::pair{1.25, 112L}, {-1.25, 87L}}) {
        CPbzMDFAluFacade fabrication;
        fabrication.SetProfileCylinderOffset(dOffset);
        CPbzDBHandling::GetObjectW()->SetMDFAluFacades({{3, fabrication}});
        // The number must match the key 3 under which the facade was stored, as the piece finds
        // its offset through it.
        m_bar.Piece()->SetFabricationDataNo(3);
        CTVector<CTarmexMacro> vctMacros = {Macro(105, {{4, 100}}), Macro(105, {{1, 7}})};
        EXPECT_TRUE(CTarmexProfileCylinderHelper(AddWorking(8, AddPart(5)), m_bar.Piece(), nullptr).ChangeMeasures(vctMacros));
        EXPECT_EQ(vctMacros[0].GetMasses().at(4), lExpected) << dOffset;
        // A macro without mass 4 gets one holding just the offset, cut towards zero to 12 or -12,
        // while its mass 1 stays untouched.
        EXPECT_EQ(vctMacros[1].GetMasses(), (std::map<long, long>{{1, 7}, {4, static_cast<long>(dOffset * 10.0)}}));
    }
}

TEST_F(ProfileCylinderHelpersTest, AWorkingOnTheSameCylinderPartReusesTheLookup)
{
    CPbzFittingPart* pCylinder = AddPart(5, 0, L"PZ-1");
    CPbzWorking* pFirst = AddWorking(8, pCylinder);
    CPbzWorking* pSecond = AddWorking(8, pCylinder);
    // Same article but another part object: reuse depends on the part itself, not on equal article
    // text.
    CPbzWorking* pOther = AddWorking(8, AddPart(5, 0, L"PZ-1"));
    CTarmexProfileCylinderHelper helper(pSecond, m_bar.Piece(), nullptr);
    EXPECT_FALSE(helper.IsDifferentWorking(pFirst));
    EXPECT_TRUE(helper.IsDifferentWorking(pOther));
    EXPECT_FALSE(CTarmexProfileCylinderRosetteHelper(pSecond, m_bar.Piece(), nullptr).IsDifferentWorking(pFirst));
    EXPECT_TRUE(CTarmexProfileCylinderRosetteHelper(pSecond, m_bar.Piece(), nullptr).IsDifferentWorking(pOther));
    // A working without fitting part, on either side, never shares a lookup.
    CPbzWorking* pWithout = AddWorking(8, nullptr);
    EXPECT_TRUE(helper.IsDifferentWorking(pWithout));
    EXPECT_TRUE(CTarmexProfileCylinderHelper(pWithout, m_bar.Piece(), nullptr).IsDifferentWorking(pFirst));
    EXPECT_TRUE(CTarmexProfileCylinderRosetteHelper(pSecond, m_bar.Piece(), nullptr).IsDifferentWorking(pWithout));
    EXPECT_TRUE(CTarmexProfileCylinderRosetteHelper(pWithout, m_bar.Piece(), nullptr).IsDifferentWorking(pFirst));
    CPbzWorking* pWithout2 = AddWorking(8, nullptr);
    // Two workings that both lack a part count as different too; a bare comparison of the two part
    // pointers would find them equal.
    EXPECT_TRUE(CTarmexProfileCylinderHelper(pWithout2, m_bar.Piece(), nullptr).IsDifferentWorking(pWithout));
}

TEST_F(ProfileCylinderHelpersTest, ALockWithoutArticleOrLockDataGivesNoOffset)
{
    // The door road: a lock without article gives no measure at all.
    CPbzFittingPart* pLock = AddPart(4, 31058, L"");
    CPbzFittingPart* pCylinder = AddPart(5, 0, L"PZ-1");
    pCylinder->AddConnFittingPart(pLock);
    CPbzWorking* pDoor = AddWorking(8, pCylinder);
    pDoor->SetWorkingInfo(InstallDistance(1000.0));
    CTarmexProfileCylinderHelper door(pDoor, m_bar.Piece(), nullptr);
    ASSERT_TRUE(door.Init());
    EXPECT_TRUE(door.GetFormulaMeasure().IsEmpty());
    // Without lock data the working's own distance must not be shifted either.
    EXPECT_EQ(pDoor->GetWorkingInfo().GetDouble(L"InstallDistance"), 1000.0);
    // The window road: neither the field nor the lock data give an offset: 0.
    CPbzFittingPart* pUnknown = AddPart(4, 31058, L"SCHLOSS-OHNE");
    CPbzFittingPart* pWindowCylinder = AddPart(5, 0, L"PZ-2");
    pWindowCylinder->AddConnFittingPart(pUnknown);
    CPbzWorking* pWindow = AddWorking(8, pWindowCylinder);
    pWindow->SetWorkingSort(PBZ::eSortWindowFitting);
    CTarmexProfileCylinderHelper window(pWindow, m_bar.Piece(), nullptr);
    ASSERT_TRUE(window.Init());
    // Unlike the door road, the window road still writes the entry, as an explicit 0.0; the
    // default of -1.0 would show if it were missing.
    EXPECT_EQ(window.GetFormulaMeasure().GetDouble(L"CylinderDistance", -1.0), 0.0);
}

TEST_F(ProfileCylinderHelpersTest, TheLockDataAreReadOncePerArticleUntilTheHubsCleanUp)
{
    AddLockRow(L"SCHLOSS-C", L"5000", 4.0);
    // This first read fills the store that the later reads are checked against.
    EXPECT_EQ(CTarmexTools::GetLockData(L"SCHLOSS-C").GetDouble(L"XLockCylinderOffset"), 4.0);
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // Changes the table behind the store's back, so the old 4.0 below can only come from memory.
    sql.Execute(L"UPDATE WorkType6B SET XCylinderOffset = 6");
    // Taken after the update, so that the comparison covers nothing but the second read, which
    // must not send a statement.
    const long long llBefore = CDbiConnection::GetStatementCount();
    EXPECT_EQ(CTarmexTools::GetLockData(L"SCHLOSS-C").GetDouble(L"XLockCylinderOffset"), 4.0);
    EXPECT_EQ(CDbiConnection::GetStatementCount(), llBefore);
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    // After the clean-up the row is read again and the changed offset of 6 shows.
    EXPECT_EQ(CTarmexTools::GetLockData(L"SCHLOSS-C").GetDouble(L"XLockCylinderOffset"), 6.0);
}
