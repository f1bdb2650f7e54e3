// The bolt, security-bolt and drive-rod-guide helpers: the bolt's install distance from its rule row and
// its macros, the security bolt's rebate-profile test and key, the guides' offsets, keys, retry and
// reuse rules.

#include "DoorHelperFixture.h"

#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzMDFAluFacade.h"
#include "pbz/PbzSystemData.h"
#include "workings/fitting/TarmexBoltHelper.h"
#include "workings/fitting/TarmexDriveRodGuidesHelper.h"
#include "workings/fitting/TarmexSecurityBoltHelper.h"

namespace {

class BoltHelpersTest : public CDoorHelperTest
{
protected:
    // The fabrication data of the bar: record 7 with the bolt's install-distance query on or off.
    void SetBoltQuery(bool bQuery)
    {
        CPbzMDFAluFacade fabrication;
        fabrication.SetBoltInstallDistanceQuery(bQuery);
        CPbzDBHandling::GetObjectW()->SetMDFAluFacades({{7, fabrication}});
        m_bar.Piece()->SetFabricationDataNo(7);
    }
};

} // namespace

TEST_F(BoltHelpersTest, TheBoltsInstallDistanceIsTheWorkingsPlusItsOffsetAndBecomesMeasure1)
{
    SetBoltQuery(true);
    CPbzFittingPart* pBolt = AddPart(9, 0, L"RIEGEL");
    pBolt->SetInfo(One(L"BoltOffset", 12.0));
    CPbzWorking* pWorking = AddWorking(15, pBolt);
    pWorking->SetWorkingInfo(One(L"InstallDistance", 300.0));
    CTarmexBoltHelper helper(pWorking, m_bar.Piece(), nullptr);
    CPbzWorkArticleData row;
    row.SetMass1(L"2 * Dummy"); // not read: the part's offset decides
    row.SetHandleOffsetYPassiveLeaf(6.5);
    helper.SetExInfo(&row);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"InstallDistance"), 312.0);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"HandleOffsetYPassiveLeaf"), 6.5);

    CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 10}, {2, 20}}), Macro(112, {{2, 5}})};
    EXPECT_TRUE(helper.ChangeMeasures(vctMacros));
    EXPECT_EQ(vctMacros[0].GetMasses(), (std::map<long, long>{{1, 3120}, {2, 20}}));
    EXPECT_EQ(vctMacros[1].GetMasses(), (std::map<long, long>{{1, 3120}, {2, 5}}));
}

TEST_F(BoltHelpersTest, TheBoltsMacrosStayWithoutQueryOffsetOrDistance)
{
    struct SCase
    {
        bool bQuery;
        bool bPartDistance;
        bool bOffset;
        double dInstall;
        bool bChanged;
    };
    const SCase aCases[] = {{true, false, true, 0.05, false}, // sum 0.05: below 0.1
                            {false, false, true, 300.0, false},
                            {false, true, true, 300.0, true},
                            {true, false, false, 300.0, false}};
    for (const SCase& c : aCases) {
        SetBoltQuery(c.bQuery);
        CPbzFittingPart* pBolt = AddPart(9, 0, L"RIEGEL");
        if (c.bOffset)
            pBolt->SetInfo(One(L"BoltOffset", 0.0));
        pBolt->SetDistance(c.bPartDistance, 5.0);
        CPbzWorking* pWorking = AddWorking(15, pBolt);
        pWorking->SetWorkingInfo(One(L"InstallDistance", c.dInstall));
        CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 10}})};
        EXPECT_TRUE(CTarmexBoltHelper(pWorking, m_bar.Piece(), nullptr).ChangeMeasures(vctMacros));
        EXPECT_EQ(vctMacros[0].GetMasses().at(1), c.bChanged ? 3000 : 10) << c.bQuery << c.bPartDistance << c.bOffset;
    }
}

TEST_F(BoltHelpersTest, WithoutPartOffsetTheRowsMass1OverTheLocksOffsetDecides)
{
    m_pLeaf->AddLock(0.0, 1, One(L"BoltOffset", 4.0));
    CPbzFittingPart* pBolt = AddPart(9, 30442, L"RIEGEL");
    CPbzWorking* pWorking = AddWorking(15, pBolt);
    pWorking->SetWorkingInfo(One(L"InstallDistance", 300.0));
    CTarmexBoltHelper helper(pWorking, m_bar.Piece(), nullptr);
    CPbzWorkArticleData row;
    row.SetMass1(L"(InstallDistance + BoltOffset) * 10");
    helper.SetExInfo(&row);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"InstallDistance"), 304.0);
    EXPECT_EQ(pWorking->GetWorkingInfo().GetDouble(L"VentOffset"), 50.0); // code 30442, no panel door

    // A Mass1 that cannot be evaluated is traced and its install distance left out.
    CPbzWorking* pBroken = AddWorking(15, AddPart(9, 0, L"RIEGEL"));
    CPbzWorkArticleData brokenRow;
    brokenRow.SetMass1(L"Unbekannt * 2");
    CTarmexBoltHelper(pBroken, m_bar.Piece(), nullptr).SetExInfo(&brokenRow);
    EXPECT_FALSE(pBroken->GetExInfoAttr().Includes(L"InstallDistance"));
    EXPECT_TRUE(pBroken->GetExInfoAttr().Includes(L"HandleOffsetYPassiveLeaf"));
}

TEST_F(BoltHelpersTest, TheSecurityBoltAsksTheRebateProfileTableSaveForDoorVents)
{
    CTestBarBuilder rebate(8, 500.0, L"FALZ-1", 40);
    m_pLeaf->SetRebateProfiles(rebate.Piece(), rebate.Piece());
    m_pLeaf->SetOpeningDirection(30400, 30398);
    AddRebateRow(L"FALZ-1", 30400, 2);
    struct SCase
    {
        long lUseCase;
        bool bExpected;
    };
    // Use case 8 asks the row with use case 8 (Working 2: taken); 58 needs Working above 0 as well; 31
    // never asks.
    const SCase aCases[] = {{8, true}, {58, true}, {31, true}};
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        CPbzWorking* pWorking = AddWorking(20, AddPart(20, 30712, L"SICHERUNG"));
        EXPECT_EQ(CTarmexSecurityBoltHelper(pWorking, m_bar.Piece(), nullptr).Init(), c.bExpected) << c.lUseCase;
        EXPECT_EQ(pWorking->GetOpeningDirection(), 30400);
    }
    CDoorHelperTest::AddRebateRow(L"FALZ-2", 30400, 0);
    CTestBarBuilder refused(8, 500.0, L"FALZ-2", 40);
    m_pLeaf->SetRebateProfiles(refused.Piece(), refused.Piece());
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(8));
    EXPECT_FALSE(CTarmexSecurityBoltHelper(AddWorking(20, AddPart(20)), m_bar.Piece(), nullptr).Init());
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(166));
    EXPECT_TRUE(CTarmexSecurityBoltHelper(AddWorking(20, AddPart(20)), m_bar.Piece(), nullptr).Init());
}

TEST_F(BoltHelpersTest, TheSecurityBoltKeysAndComparesTheWorkingsInstallationType)
{
    CPbzFittingPart* pPart = AddPart(20, 30712, L"SICHERUNG");
    CEavAttrList info;
    info.AddLong(L"InstallationType", 30373);
    CPbzWorking* pFirst = AddWorking(20, pPart);
    pFirst->SetWorkingInfo(info);
    CPbzWorking* pSecond = AddWorking(20, pPart);
    info.AddLong(L"InstallationType", 30374);
    pSecond->SetWorkingInfo(info);
    CPbzWorking* pThird = AddWorking(20, pPart);

    CTarmexSecurityBoltHelper helper(pFirst, m_bar.Piece(), nullptr);
    CPbzWorkArticleData key;
    helper.SetWorkArticleSearchInfo(key);
    EXPECT_EQ(key.GetInstallationType(), 30373);
    EXPECT_TRUE(helper.IsDifferentWorking(pSecond));
    EXPECT_FALSE(helper.IsDifferentWorking(pThird)); // only one of them gives it
    EXPECT_FALSE(helper.IsDifferentWorking(pFirst));
}

TEST_F(BoltHelpersTest, TheDriveRodGuidesMeasureTheSystemWorkDistanceByDoorVentType)
{
    CTestBarBuilder ventFrame(31, 2000.0, L"FLUEGEL-1", 40);
    m_pLeaf->SetVentFrame(ventFrame.Piece());
    m_pLeaf->SetDoorSystem(40, 40); // work distance 20, handle distance 100
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    CPbzSystemData::SArticleValues values;
    struct SCase
    {
        const wchar_t* pszType;
        long lSystem;
        long lUseCase;
        double dWorkDistance;
    };
    const SCase aCases[] = {{L"Tuerfluegel, nach innen aufschlagend", 85, 31, 21.5},
                            {L"Tuerfluegel, nach innen aufschlagend", 85, 8, 13.0},
                            {L"Tuerfluegel, nach aussen aufschlagend", 85, 31, 13.0},
                            {L"Tuerfluegel, nach innen aufschlagend", 40, 31, 30.0},
                            {L"Paneel", 85, 8, 16.0},
                            {L"Paneel", 40, 8, 20.0}};
    for (const SCase& c : aCases) {
        values.strDoorVentType = c.pszType;
        data.SetArticleValues(L"FLUEGEL-1", values);
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        CTarmexDriveRodGuidesHelper helper(AddWorking(14, AddPart(14, 0, L"FUEHRUNG")), m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init()) << c.pszType;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"SystemWorkDistance"), c.dWorkDistance) << c.pszType << "/" << c.lSystem;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"Offset"), 100.0);
    }
}

TEST_F(BoltHelpersTest, TheDriveRodGuidesStayOffBesideATopLockOfTheActiveLeaf)
{
    CPbzFittingPart* pTopLock = AddPart(13, 0, L"OBEN");
    AddWorking(22, pTopLock);
    CPbzWorking* pActive = AddWorking(14, AddPart(14));
    EXPECT_FALSE(CTarmexDriveRodGuidesHelper(pActive, m_bar.Piece(), nullptr).Init());
    CPbzWorking* pPassive = AddWorking(14, AddPart(14));
    pPassive->SetLeafFlag(false);
    EXPECT_TRUE(CTarmexDriveRodGuidesHelper(pPassive, m_bar.Piece(), nullptr).Init());
}

TEST_F(BoltHelpersTest, TheDriveRodGuidesOfAVentsBottomBarRetryWithUseCase14)
{
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(31));
    struct SCase
    {
        long lPositionCode;
        long lCode;
        bool bRetry;
        long lKeyUseCase; // after SetWorkArticleSearchInfo from a key of use case 0
    };
    const SCase aCases[] = {{0x2004, 0, true, 0}, {0x2004, 30755, false, 0}, {0x2001, 0, false, 0}, {0x1004, 0, false, 12}};
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetPositionCode(c.lPositionCode);
        CTarmexDriveRodGuidesHelper helper(AddWorking(14, AddPart(14, c.lCode)), m_bar.Piece(), nullptr);
        CPbzWorkArticleData key;
        helper.SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetPBZUseCaseID(), c.lKeyUseCase) << c.lPositionCode;
        EXPECT_EQ(key.GetInstallationType(), 30799); // the active leaf without "InstallationType"
        EXPECT_EQ(helper.ModifySearchData(key), c.bRetry) << c.lPositionCode << "/" << c.lCode;
        EXPECT_EQ(key.GetPBZUseCaseID(), c.bRetry ? 14 : c.lKeyUseCase);
    }
}

TEST_F(BoltHelpersTest, TwoDriveRodGuideWorkingsWithoutInstallationTypeNeverShareALookup)
{
    CPbzFittingPart* pPart = AddPart(14, 0, L"FUEHRUNG");
    CPbzWorking* pFirst = AddWorking(14, pPart);
    CPbzWorking* pSecond = AddWorking(14, pPart);
    EXPECT_TRUE(CTarmexDriveRodGuidesHelper(pSecond, m_bar.Piece(), nullptr).IsDifferentWorking(pFirst));
    CEavAttrList info;
    info.AddLong(L"InstallationType", 30798);
    pFirst->SetWorkingInfo(info);
    pSecond->SetWorkingInfo(info);
    EXPECT_FALSE(CTarmexDriveRodGuidesHelper(pSecond, m_bar.Piece(), nullptr).IsDifferentWorking(pFirst));
}

TEST_F(BoltHelpersTest, TheDriveRodGuidesTurnByTheirOwnRulesOnly)
{
    struct SCase
    {
        long lStartEndSide;
        long lFittingType;
        long lLowBits;
        bool bStartEnd;
        bool bLeftRight;
    };
    const SCase aCases[] = {{1, 14, 2, true, false}, {2, 35, 1, false, true}, {2, 14, 1, false, false}, {0, 14, 4, false, true}};
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetPositionCode(c.lLowBits);
        CPbzWorking* pWorking = AddWorking(14, AddPart(c.lFittingType));
        CEavAttrList info;
        info.AddLong(L"StartEndSide", c.lStartEndSide);
        pWorking->SetWorkingInfo(info);
        CDoorWorkingPeer door(m_bar.Piece());
        EXPECT_FALSE(CTarmexDriveRodGuidesHelper(pWorking, m_bar.Piece(), &door).SetRefPointChangeParameter());
        EXPECT_EQ(door.StartEnd(), c.bStartEnd) << c.lStartEndSide << "/" << c.lFittingType << "/" << c.lLowBits;
        EXPECT_EQ(door.LeftRight(), c.bLeftRight) << c.lStartEndSide << "/" << c.lFittingType << "/" << c.lLowBits;
    }
}

TEST_F(BoltHelpersTest, OnSystem85TheGuidesKeyTheProfileFaceByOpeningDirection)
{
    CTestBarBuilder ventFrame(31, 2000.0, L"FLUEGEL-1", 40);
    m_pLeaf->SetVentFrame(ventFrame.Piece());
    CPbzSystemData::SArticleValues values;
    values.strDoorVentType = L"Tuerfluegel, nach aussen aufschlagend";
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"FLUEGEL-1", values);
    struct SCase
    {
        long lDirection;
        long lFace;
        long lKeyDirection;
    };
    const SCase aCases[] = {{30398, 30407, 30398}, {30400, 30406, 30400}, {31000, 30406, 0}};
    for (const SCase& c : aCases) {
        m_pLeaf->SetOpeningDirection(c.lDirection, 0);
        CPbzWorkArticleData key;
        key.SetSystem(85);
        CTarmexDriveRodGuidesHelper(AddWorking(14, AddPart(14, 30755)), m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetProfileFaceFitted(), c.lFace) << c.lDirection;
        EXPECT_EQ(key.GetOpeningDirection(), c.lKeyDirection) << c.lDirection;
        EXPECT_EQ(key.GetPBZUseCaseID(), 0); // code 30755 keeps the use case
    }
}
