// The lock helpers: the install distance the lock carries to later workings, the mirrored lock, the
// fixing holes that would reach into a joined profile, and the locking plate's key and decision.

#include "FittingHelperFixture.h"

#include "dbi/DirectSQL.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzConnection.h"
#include "support/ReleaseRuleTables.h"
#include "support/TraceCapture.h"
#include "workings/fitting/TarmexDoorFittingWorking.h"
#include "workings/fitting/TarmexLockFixingHelper.h"
#include "workings/fitting/TarmexLockHelper.h"
#include "workings/fitting/TarmexLockingPlateHelper.h"

#include <map>

namespace {

CTarmexMacro Macro(long lMacroNr, std::map<long, long> mapMasses)
{
    CTarmexMacro macro;
    macro.SetMakroNr(lMacroNr);
    macro.SetMasses(mapMasses);
    return macro;
}

CPbzWorkArticleData Hit(const wchar_t* pszMass1)
{
    CPbzWorkArticleData hit;
    hit.SetMass1(pszMass1);
    return hit;
}

} // namespace

class LockHelpersTest : public CFittingHelperTest
{
protected:
    LockHelpersTest()
    {
        m_pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(4));
        m_pPart->SetArticle(L"SCHL-1");
        m_pPart->SetFittingPartCode(31058);
    }
    CDoorWorkingPeer m_door{m_bar.Piece()};
};

TEST_F(LockHelpersTest, TheLockCarriesTheInstallDistanceOfItsRuleRow)
{
    CPbzWorking* pWorking = AddWorking(6);
    CEavAttrList before;
    before.AddString(L"Mark", L"kept");
    pWorking->SetExInfoAttr(before);
    CTarmexLockHelper helper(pWorking, m_bar.Piece(), &m_door);

    // Neither the leaf's lock nor a lock part of the leaf's lock article: nothing changes.
    CPbzWorkArticleData hit = Hit(L"2 * Dummy");
    helper.SetExInfo(&hit);
    EXPECT_TRUE(pWorking->GetExInfoAttr() == before);

    // The install distance of the lock's own pocket working.
    m_pLeaf->SetLock(L"SCHL-1", 0);
    CEavAttrList pocketInfo;
    pocketInfo.AddDouble(L"InstallDistance", 900.0);
    pWorking->SetWorkingInfo(pocketInfo);
    hit = Hit(L"InstallDistance + Dummy");
    helper.SetExInfo(&hit);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetCount(), 1);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"InstallDistance"), 100.0);

    // The leaf's lock attributes win; the hit's Mass1 over "Dummy" 100, in millimetres.
    CEavAttrList lock;
    lock.AddDouble(L"InstallDistance", 1050.0);
    m_pLeaf->AddLock(0.0, 1, lock);
    hit = Hit(L"2 * Dummy");
    helper.SetExInfo(&hit);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"InstallDistance"), 20.0);
    hit = Hit(L"InstallDistance");
    helper.SetExInfo(&hit);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"InstallDistance"), 105.0) << "the last hit's value stands";

    // A formula that cannot be evaluated is traced and changes nothing.
    CTraceCapture trace;
    hit = Hit(L"Unbekannt + 1");
    EXPECT_NO_THROW(helper.SetExInfo(&hit));
    EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"InstallDistance"), 105.0);
    EXPECT_TRUE(trace.Contains(L"Unbekannt"));

    // Another code: nothing at all.
    m_pPart->SetFittingPartCode(32107);
    hit = Hit(L"1");
    helper.SetExInfo(&hit);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"InstallDistance"), 105.0);
}

TEST_F(LockHelpersTest, AMirroredLockIsMeasuredFromTheOtherEnd)
{
    m_pPart->SetFittingPartCode(32107);
    m_pPart->SetInstallType(30353);
    m_pLeaf->SetOpeningDirection(30398, 0);
    CPbzWorking* pWorking = AddWorking(6);
    struct SCase
    {
        const char* pszName;
        long lStartEndSide;
        long lOpeningDirection;
        long lInstallType;
        bool bMirrored;
    };
    const SCase aCases[] = {
        {"side 2, opening 30398", 2, 30398, 30353, true},
        {"side 1, opening 30400", 1, 30400, 32108, true},
        {"side 1, opening 30398", 1, 30398, 30353, false},
        {"another install type", 2, 30398, 31092, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_door = CDoorWorkingPeer(m_bar.Piece());
        m_pLeaf->SetOpeningDirection(c.lOpeningDirection, 0);
        m_pPart->SetInstallType(c.lInstallType);
        CEavAttrList info;
        info.AddLong(L"StartEndSide", c.lStartEndSide);
        pWorking->SetWorkingInfo(info);
        CTVector<CTarmexMacro> vctMacros{Macro(500, {{1, 350}, {2, 40}}), Macro(192, {{2, 7}})};
        m_door.SetMacros(vctMacros);
        CTarmexLockHelper helper(pWorking, m_bar.Piece(), &m_door);
        EXPECT_TRUE(helper.SetRefPointChangeParameter());
        helper.SetMacros();
        EXPECT_EQ(m_door.StartEnd(), c.bMirrored);
        const CTVector<CTarmexMacro>& vctAfter = m_door.GetMacros();
        EXPECT_EQ(vctAfter[0].GetMasses().at(1), c.bMirrored ? 19650 : 350);
        EXPECT_EQ(vctAfter[0].GetMasses().at(2), 40);
        if (c.bMirrored)
            EXPECT_EQ(vctAfter[1].GetMasses().at(1), 20000) << "a missing measure 1 counts as 0";
        else
            EXPECT_FALSE(vctAfter[1].GetMasses().contains(1));
    }
}

TEST_F(LockHelpersTest, TheLockKeyAndTheEmergencyOffset)
{
    CPbzWorking* pWorking = AddWorking(6);
    m_pPart->SetInstallType(31092);
    CTarmexLockHelper helper(pWorking, m_bar.Piece(), &m_door);
    CPbzWorkArticleData key;
    key.SetSearchData(m_bar.Piece(), pWorking, &helper);
    EXPECT_EQ(key.GetPosition(), 31092);
    m_pPart->SetFittingPartCode(30000);
    key.SetSearchData(m_bar.Piece(), pWorking, &helper);
    EXPECT_EQ(key.GetPosition(), 30351) << "another code keeps the leaf position";
    m_pPart->SetLockNumber(2, true);
    key.SetSearchData(m_bar.Piece(), pWorking, &helper);
    EXPECT_EQ(key.GetPosition(), 31092) << "a numbered lock";

    m_pPart->SetFittingPartCode(32107);
    CEavAttrList partInfo;
    partInfo.AddDouble(L"EmLockingOffset", 5.0);
    m_pPart->SetInfo(partInfo);
    CEavAttrList info;
    info.AddDouble(L"InstallDistance", 100.0);
    pWorking->SetWorkingInfo(info);
    EXPECT_TRUE(helper.Init());
    EXPECT_EQ(pWorking->GetWorkingInfo().GetDouble(L"InstallDistance"), 105.0);
    EXPECT_TRUE(helper.GetFormulaMeasure().IsEmpty());

    EXPECT_FALSE(helper.IsFittingWorkingForPassiveLeaf()) << "the active leaf";
    pWorking->SetLeafFlag(false);
    EXPECT_TRUE(helper.IsFittingWorkingForPassiveLeaf()) << "the passive leaf of an active and passive leaf door";
}

TEST_F(LockHelpersTest, FixingHolesThatReachIntoAJoinedProfileAreDropped)
{
    m_bar.Joint(1, 2, 100.0, s_lVentUseCase).Joint(3, 2, 1900.0, s_lVentUseCase);
    m_bar.GetJoined(0)->SetChamber(40.0);
    m_bar.GetJoined(1)->SetChamber(40.0);
    CPbzWorking* pWorking = AddWorking(7);
    pWorking->SetConnection(m_bar.GetJoint(0));
    pWorking->SetConnection2(m_bar.GetJoint(1));
    CEavAttrList info;
    info.AddDouble(L"InstallDistance", 1000.0);
    pWorking->SetWorkingInfo(info);
    // The room below the lock is 1000 - 120 = 880 mm, above it 1880 - 1000 = 880 mm; a hole needs 60 mm more.
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        std::map<long, long> mapBefore;
        std::map<long, long> mapAfter;
    };
    const SCase aCases[] = {
        {"both fit exactly", 0, {{3, 8200}, {4, 8200}}, {{3, 8200}, {4, 8200}}},
        {"both reach beyond", 0, {{3, 8210}, {4, 8300}}, {{3, 0}, {4, 0}}},
        {"missing measures are written as 0", 0, {{1, 5}}, {{1, 5}, {3, 0}, {4, 0}}},
        {"a mullion counts the far halves", 9, {{3, 8600}, {4, 8600}}, {{3, 8600}, {4, 8600}}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        pWorking->SetPbzUseCase(c.lUseCase);
        CTVector<CTarmexMacro> vctMacros{Macro(112, c.mapBefore), Macro(500, {{3, 9990}, {4, 9990}})};
        CTarmexLockFixingHelper helper(pWorking, m_bar.Piece(), &m_door);
        EXPECT_TRUE(helper.ChangeMeasures(vctMacros));
        EXPECT_EQ(vctMacros[0].GetMasses(), c.mapAfter);
        EXPECT_EQ(vctMacros[1].GetMasses(), (std::map<long, long>{{3, 9990}, {4, 9990}})) << "other macros untouched";
    }
    CTarmexLockFixingHelper helper(pWorking, m_bar.Piece(), &m_door);
    EXPECT_FALSE(helper.IsFittingWorkingForPassiveLeaf());
}

TEST_F(LockHelpersTest, TheLockingPlateNeedsAMachinableRebateProfileRow)
{
    CPbzWorkPiece rebateProfile;
    rebateProfile.SetArticleNo(L"RP-1");
    m_pLeaf->SetRebateProfiles(&rebateProfile, nullptr);
    m_pLeaf->SetOpeningDirection(30398, 0);
    CPbzWorking* pWorking = AddWorking(17);
    const auto Init = [&] { return CTarmexLockingPlateHelper(pWorking, m_bar.Piece(), &m_door).Init(); };
    EXPECT_FALSE(Init()) << "no row: no recess";
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lVentUseCase));
    EXPECT_TRUE(Init()) << "a vent never asks";
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lFrameUseCase));

    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO RebateProfileData (Article, OpeningDirection, LengthOffset, Working) VALUES "
                L"('RP-1', '30398', '25', 2)");
    ReleaseRuleTables(); // the table is read again
    EXPECT_TRUE(Init());
    m_pPart->SetFittingPartCode(30403);
    EXPECT_FALSE(Init()) << "plate 30403 with a length offset above 24.99";
}

TEST_F(LockHelpersTest, TheLockingPlateKeyTakesTheLockOfItsPart)
{
    CEavAttrList first;
    first.AddLong(L"LockType", 31500);
    first.AddDouble(L"LockBoltDistance", 12.5);
    CEavAttrList second;
    second.AddLong(L"LockType", 31600);
    second.AddDouble(L"LockHandleHeight", 1050.0);
    m_pLeaf->AddLock(400.0, 1, first);
    m_pLeaf->AddLock(1050.0, 2, second);
    CPbzWorking* pWorking = AddWorking(17);
    const auto Key = [&] {
        CTarmexLockingPlateHelper helper(pWorking, m_bar.Piece(), &m_door);
        CPbzWorkArticleData key;
        key.SetSearchData(m_bar.Piece(), pWorking, &helper);
        return key;
    };
    m_pPart->SetLockPosition(400.0);
    CPbzWorkArticleData key = Key();
    EXPECT_EQ(key.GetLockType(), 31500);
    EXPECT_EQ(key.GetLockBoltDistance(), 12.5);
    EXPECT_EQ(key.GetProfil_PBZ(), 30407) << "a frame that is no door outer frame";

    m_pPart->SetLockNumber(2, true);
    m_pPart->SetInstallType(31093);
    key = Key();
    EXPECT_EQ(key.GetLockType(), 31600) << "a numbered lock";
    EXPECT_EQ(key.GetLockHandleHeight(), 1050.0);
    EXPECT_EQ(key.GetPosition(), 31093);

    m_pPart->SetInstallType(0);
    m_pPart->SetSubType(4);
    EXPECT_EQ(Key().GetInstallationType(), 30351);
}
