// The bolt, security-bolt and drive-rod-guide helpers: the bolt's install distance from its rule row and
// its macros, the security bolt's rebate-profile test and key, the guides' offsets, keys, retry and
// reuse rules.

#include "DoorHelperFixture.h"

#include "fittings/PbzWorkArticleData.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzMDFAluFacade.h"
#include "pbz/PbzSystemData.h"
#include "support/SummaryNoteLines.h"
#include "working/TarmexJobSummary.h"
#include "workings/fitting/TarmexBoltHelper.h"
#include "workings/fitting/TarmexDriveRodGuidesHelper.h"
#include "workings/fitting/TarmexSecurityBoltHelper.h"

namespace {

// The helpers under test read process-wide data such as fabrication records, system data and
// master use cases, so the tests set what they depend on anew. Parts and workings added to m_bar
// stay there for the rest of the test.
class BoltHelpersTest : public CDoorHelperTest
{
protected:
    // The fabrication data of the bar: record 7 with the bolt's install-distance query on or off.
    void SetBoltQuery(bool bQuery)
    {
        // The piece names its fabrication data by number, so record 7 and the 7 set on the piece
        // have to agree. A piece naming a record that was not supplied counts as query off.
        CPbzMDFAluFacade fabrication;
        fabrication.SetBoltInstallDistanceQuery(bQuery);
        CPbzDBHandling::GetObjectW()->SetMDFAluFacades({{7, fabrication}});
        m_bar.Piece()->SetFabricationDataNo(7);
    }
    // A bolt working of the bar: its part's offset 0 (when bOffset), its own distance (when bPartDistance) and
    // the working's install distance.
    CPbzWorking* AddBoltWorking(bool bOffset, bool bPartDistance, double dInstall)
    {
        // A written offset of 0 differs from none: with it the bolt can move, without it not. The
        // part's 5.0 does not show up in the expected measures; the flag beside it is what counts,
        // as 300 mm of install distance become 3000 and not 50.
        CPbzFittingPart* pBolt = AddPart(9, 0, L"RIEGEL");
        if (bOffset)
            pBolt->SetInfo(One(L"BoltOffset", 0.0));
        pBolt->SetDistance(bPartDistance, 5.0);
        CPbzWorking* pWorking = AddWorking(15, pBolt);
        pWorking->SetWorkingInfo(One(L"InstallDistance", dInstall));
        return pWorking;
    }
};

} // namespace

TEST_F(BoltHelpersTest, TheBoltsInstallDistanceIsTheWorkingsPlusItsOffsetAndBecomesMeasure1)
{
    SetBoltQuery(true);
    CPbzFittingPart* pBolt = AddPart(9, 0, L"RIEGEL");
    // 300 from the working plus 12 from the part make 312 mm, and the macros receive it in tenths
    // as 3120. The row's formula names a value that nothing here supplies, so a helper that
    // evaluated it would not arrive at 312.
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

    // Macro 112 starts without measure 1, so the change has to add the entry as well as overwrite
    // the 10 of macro 105. Measure 2 stays as it was in both.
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
    // Moving the bolt takes the offset together with either the query or the part's own distance:
    // the third case moves with the query off, the last stays with it on. ChangeMeasures returns
    // true in both outcomes, so measure 1 is what tells them apart.
    const SCase aCases[] = {{true, false, true, 0.05, false}, // sum 0.05: below 0.1
                            {false, false, true, 300.0, false},
                            {false, true, true, 300.0, true},
                            {true, false, false, 300.0, false}};
    for (const SCase& c : aCases) {
        SetBoltQuery(c.bQuery);
        CPbzWorking* pWorking = AddBoltWorking(c.bOffset, c.bPartDistance, c.dInstall);
        CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 10}})};
        EXPECT_TRUE(CTarmexBoltHelper(pWorking, m_bar.Piece(), nullptr).ChangeMeasures(vctMacros));
        EXPECT_EQ(vctMacros[0].GetMasses().at(1), c.bChanged ? 3000 : 10) << c.bQuery << c.bPartDistance << c.bOffset;
    }
}

// Fabrication data the host data lack leave the bolt's install-distance query off: noted only where that is
// what keeps the bolt where it is, never where the fitting part's own distance moves it anyway or nothing
// would move it (no offset, a distance below 0.1 mm, no macro).
TEST_F(BoltHelpersTest, AMissingQueryIsNotedOnlyWhereItKeepsTheBoltWhereItIs)
{
    struct SCase
    {
        const char* pszName;
        bool bPartDistance;
        bool bOffset;
        double dInstall;
        bool bMacros;
        bool bChanged;
        bool bNoted;
    };
    const SCase aCases[] = {
        {"the query decides", false, true, 300.0, true, false, true},
        {"the part's distance moves it", true, true, 300.0, true, true, false},
        {"no offset", false, false, 300.0, true, false, false},
        {"a distance below 0.1 mm", false, true, 0.05, true, false, false},
        {"no macro", false, true, 300.0, false, false, false},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        summary.Reinitialize();
        // Record 8 is asked for while no record is supplied, which makes the query unknown instead
        // of switched off. The summary is cleared per case because a note from an earlier one
        // would still be found in the bar's lines.
        CPbzDBHandling::GetObjectW()->SetMDFAluFacades({});
        m_bar.Piece()->SetFabricationDataNo(8);
        CPbzWorking* pWorking = AddBoltWorking(c.bOffset, c.bPartDistance, c.dInstall);
        CTVector<CTarmexMacro> vctMacros;
        if (c.bMacros)
            vctMacros.push_back(Macro(105, {{1, 10}}));
        EXPECT_TRUE(CTarmexBoltHelper(pWorking, m_bar.Piece(), nullptr).ChangeMeasures(vctMacros));
        // Without a macro the list stays empty, so element 0 may not be touched.
        if (c.bMacros) {
            EXPECT_EQ(vctMacros[0].GetMasses().at(1), c.bChanged ? 3000 : 10);
        }
        EXPECT_EQ(SummaryNoteLines(*m_bar.Piece()).find("the bolt's install distance is not asked for") != std::string::npos, c.bNoted);
    }
    summary.Reinitialize();
}

TEST_F(BoltHelpersTest, WithoutPartOffsetTheRowsMass1OverTheLocksOffsetDecides)
{
    // The offset 4 comes from the leaf's lock because the bolt part carries none. The row's
    // formula answers in tenths: (300 + 4) * 10 = 3040, stored as 304.0 mm.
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
    // A formula that fails costs only its own value. The handle offset from the same row is still
    // written, so code that reads these attributes has to reckon with an absent install distance.
    EXPECT_FALSE(pBroken->GetExInfoAttr().Includes(L"InstallDistance"));
    EXPECT_TRUE(pBroken->GetExInfoAttr().Includes(L"HandleOffsetYPassiveLeaf"));
}

TEST_F(BoltHelpersTest, TheSecurityBoltAsksTheRebateProfileTableSaveForDoorVents)
{
    CTestBarBuilder rebate(8, 500.0, L"FALZ-1", 40);
    CTestBarBuilder rebateW1(8, 500.0, L"FALZ-W1", 40);
    // 30400 is the direction Init is expected to put on the working, checked for the refused cases
    // too, and also the one the rebate rows are filed under. FALZ-1 carries Working 2, FALZ-W1
    // Working 1.
    m_pLeaf->SetOpeningDirection(30400, 30398);
    AddRebateRow(L"FALZ-1", 30400, 2);
    AddRebateRow(L"FALZ-W1", 30400, 1);
    struct SCase
    {
        long lUseCase;
        bool bExpected;
        CTestBarBuilder* pRebate;
        bool bNineDoubleVent = false; // the host data make use case 9 a double vent
    };
    // Use case 58 asks the row with use case 58 (Working above 0: taken), any other with use case 8
    // (Working 2 only), a double vent of another use case (59) too; 31 and 166 never ask. Use case 8 is
    // asked as itself: were it another, one the host data make a double vent (9), FALZ-W1 would be taken.
    const SCase aCases[] = {{8, true, &rebate},     {58, true, &rebate},   {31, true, &rebate},    {58, true, &rebateW1},
                            {8, false, &rebateW1},  {30, false, &rebateW1}, {166, true, &rebateW1}, {31, true, &rebateW1},
                            {59, false, &rebateW1}, {59, true, &rebate},   {30, false, &rebateW1, true}};
    // The use cases are shared master data. The list is kept so that cases can switch between it
    // and the one with 9 as a double vent, and so that it can be put back after the loop.
    const CTVector<CPamUseCaseData> vctUseCases = CPamArticleAdmin::GetObjectW()->GetUseCases();
    CTVector<CPamUseCaseData> vctNineDoubleVent = vctUseCases;
    CPamUseCaseData nine(9, L"Pfosten", true);
    nine.SetFamilies({L"DoubleVent"});
    vctNineDoubleVent.push_back(nine);
    for (const SCase& c : aCases) {
        CPamArticleAdmin::GetObjectW()->SetUseCases(c.bNineDoubleVent ? vctNineDoubleVent : vctUseCases);
        m_pLeaf->SetRebateProfiles(c.pRebate->Piece(), c.pRebate->Piece());
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        CPbzWorking* pWorking = AddWorking(20, AddPart(20, 30712, L"SICHERUNG"));
        EXPECT_EQ(CTarmexSecurityBoltHelper(pWorking, m_bar.Piece(), nullptr).Init(), c.bExpected)
            << c.lUseCase << "/" << c.pRebate->Piece()->GetArticle().ToUtf8();
        EXPECT_EQ(pWorking->GetOpeningDirection(), 30400);
    }
    CPamArticleAdmin::GetObjectW()->SetUseCases(vctUseCases);
    // Working 0 turns use case 8 away. The same profile passes for 166, since that use case does
    // not ask the table.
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
    // A difference needs an installation type on both sides: 30373 against 30374 counts, while
    // pThird, which was given no working info, is taken as equal.
    EXPECT_TRUE(helper.IsDifferentWorking(pSecond));
    EXPECT_FALSE(helper.IsDifferentWorking(pThird)); // only one of them gives it
    EXPECT_FALSE(helper.IsDifferentWorking(pFirst));

    // Only code 30712 keys the working's installation type.
    CPbzWorking* pOther = AddWorking(20, AddPart(20, 30713, L"SICHERUNG"));
    info.AddLong(L"InstallationType", 30373);
    pOther->SetWorkingInfo(info);
    CPbzWorkArticleData otherKey;
    CTarmexSecurityBoltHelper(pOther, m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(otherKey);
    // The working does carry 30373, so the 0 shows that the code of the part, not the absence of a
    // type, keeps it out of the key.
    EXPECT_EQ(otherKey.GetInstallationType(), 0);
}

TEST_F(BoltHelpersTest, TheDriveRodGuidesMeasureTheSystemWorkDistanceByDoorVentType)
{
    CTestBarBuilder ventFrame(31, 2000.0, L"FLUEGEL-1", 40);
    // Door vent types are filed under FLUEGEL-1, the vent frame's article, not the bar's own, so
    // the leaf needs this vent frame before the helper can find its type.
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
        long lProfileCode = 0;
    };
    // In system 85 inward with use case 31 and outward with use case 8 share 21.5, and the swapped
    // pairs share 13.0. In system 40 the door system's 20 is kept for use case 8, while use case
    // 31 inward gives 30.0. The 25.0 needs system, profile code and type together, as changing one
    // of them falls back to 20.0.
    const SCase aCases[] = {{L"Tuerfluegel, nach innen aufschlagend", 85, 31, 21.5},
                            {L"Tuerfluegel, nach innen aufschlagend", 85, 8, 13.0},
                            {L"Tuerfluegel, nach aussen aufschlagend", 85, 31, 13.0},
                            {L"Tuerfluegel, nach aussen aufschlagend", 85, 8, 21.5},
                            {L"Tuerfluegel, nach innen aufschlagend", 40, 31, 30.0},
                            {L"Tuerfluegel, nach innen aufschlagend", 40, 8, 20.0},
                            {L"Paneel", 85, 8, 16.0},
                            {L"Paneel", 40, 8, 20.0},
                            // The double vent of systems 25, 26, 200 and 201 with profile code 79 or 80.
                            {L"Paneel", 25, 58, 25.0, 79},
                            {L"Paneel", 26, 58, 25.0, 80},
                            {L"Paneel", 200, 58, 25.0, 79},
                            {L"Paneel", 201, 58, 25.0, 80},
                            {L"Paneel", 201, 58, 20.0, 81},
                            {L"Paneel", 202, 58, 20.0, 79},
                            {L"Tuerfluegel, nach innen aufschlagend", 25, 58, 20.0, 79}};
    for (const SCase& c : aCases) {
        values.strDoorVentType = c.pszType;
        data.SetArticleValues(L"FLUEGEL-1", values);
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_bar.Piece()->SetProfileCode(c.lProfileCode);
        CTarmexDriveRodGuidesHelper helper(AddWorking(14, AddPart(14, 0, L"FUEHRUNG")), m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init()) << c.pszType;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"SystemWorkDistance"), c.dWorkDistance)
            << CString(c.pszType).ToUtf8() << "/" << c.lSystem << "/" << c.lUseCase << "/" << c.lProfileCode;
        // The offset is the handle distance of the door system and does not follow the vent type,
        // so 100.0 holds for every case.
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"Offset"), 100.0);
    }
}

TEST_F(BoltHelpersTest, TheDriveRodGuidesStayOffBesideATopLockOfTheActiveLeaf)
{
    CPbzFittingPart* pTopLock = AddPart(13, 0, L"OBEN");
    // The lock's working sits on the same bar as the guides. It blocks a guide of the active leaf,
    // which is what a new working belongs to here; setting the leaf flag to false lifts the block.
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
    // 0x1004 and 0x2004 share the low bits 4 of a bottom bar; 0x1000 marks a first leaf, 0x2000 a
    // second. On the second leaf the first lookup keeps the key's use case 0, and ModifySearchData
    // then offers 14 for another try. The first leaf already has 12 and gets no second try, nor
    // does code 30755.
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
    // Neither working has an installation type, yet they differ, because the two sides use
    // different fallbacks. The comparison is therefore not symmetric: the pair pZero and pWithout
    // below gives false one way round and true the other, so swapping the helper's working with
    // the argument changes the answer.
    CPbzFittingPart* pPart = AddPart(14, 0, L"FUEHRUNG");
    CPbzWorking* pFirst = AddWorking(14, pPart);
    CPbzWorking* pSecond = AddWorking(14, pPart);
    EXPECT_TRUE(CTarmexDriveRodGuidesHelper(pSecond, m_bar.Piece(), nullptr).IsDifferentWorking(pFirst));
    CEavAttrList info;
    info.AddLong(L"InstallationType", 30798);
    pFirst->SetWorkingInfo(info);
    pSecond->SetWorkingInfo(info);
    EXPECT_FALSE(CTarmexDriveRodGuidesHelper(pSecond, m_bar.Piece(), nullptr).IsDifferentWorking(pFirst));
    // A missing type counts -1 on this working and 0 on the last one.
    CPbzWorking* pZero = AddWorking(14, pPart);
    pZero->SetWorkingInfo(OneLong(L"InstallationType", 0));
    CPbzWorking* pWithout = AddWorking(14, pPart);
    EXPECT_FALSE(CTarmexDriveRodGuidesHelper(pZero, m_bar.Piece(), nullptr).IsDifferentWorking(pWithout));
    EXPECT_TRUE(CTarmexDriveRodGuidesHelper(pWithout, m_bar.Piece(), nullptr).IsDifferentWorking(pZero));
    CPbzWorking* pOther = AddWorking(14, pPart);
    pOther->SetWorkingInfo(OneLong(L"InstallationType", 30799));
    EXPECT_TRUE(CTarmexDriveRodGuidesHelper(pOther, m_bar.Piece(), nullptr).IsDifferentWorking(pFirst));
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
    // Side 1 turns start and end. On a bar with low bits 1, fitting type 35 turns left and right
    // but type 14 does not; the last row shows type 14 turning them with low bits 4.
    const SCase aCases[] = {{1, 14, 2, true, false}, {2, 35, 1, false, true}, {2, 14, 1, false, false}, {0, 14, 4, false, true}};
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetPositionCode(c.lLowBits);
        CPbzWorking* pWorking = AddWorking(14, AddPart(c.lFittingType));
        CEavAttrList info;
        info.AddLong(L"StartEndSide", c.lStartEndSide);
        pWorking->SetWorkingInfo(info);
        CDoorWorkingPeer door(m_bar.Piece());
        // False is expected even where a flag is turned; the effect has to be read from the door
        // working, which is why a new peer is made per case.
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
    struct SCase
    {
        const wchar_t* pszType;
        long lDirection;
        long lFace;
        long lKeyDirection;
        long lSystem = 85;
    };
    // For an outward door 30398 gives face 30407 and 30400 gives 30406; for an inward door the two
    // are swapped. A direction outside the pair, 31000, falls to 30406 and leaves the key's
    // direction at 0. System 86 changes neither field.
    const SCase aCases[] = {{L"Tuerfluegel, nach aussen aufschlagend", 30398, 30407, 30398},
                            {L"Tuerfluegel, nach aussen aufschlagend", 30400, 30406, 30400},
                            {L"Tuerfluegel, nach aussen aufschlagend", 31000, 30406, 0},
                            {L"Tuerfluegel, nach innen aufschlagend", 30400, 30407, 30400},
                            {L"Tuerfluegel, nach innen aufschlagend", 30398, 30406, 30398},
                            {L"Tuerfluegel, nach aussen aufschlagend", 30398, 30404, 0, 86}}; // 30404: the key's own
    for (const SCase& c : aCases) {
        values.strDoorVentType = c.pszType;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"FLUEGEL-1", values);
        m_pLeaf->SetOpeningDirection(c.lDirection, 0);
        CPbzWorkArticleData key;
        // The system that switches this rule on is read from the key, not from the bar, so it has
        // to be set before SetWorkArticleSearchInfo runs.
        key.SetSystem(c.lSystem);
        CTarmexDriveRodGuidesHelper(AddWorking(14, AddPart(14, 30755)), m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetProfileFaceFitted(), c.lFace) << CString(c.pszType).ToUtf8() << "/" << c.lDirection << "/" << c.lSystem;
        EXPECT_EQ(key.GetOpeningDirection(), c.lKeyDirection) << CString(c.pszType).ToUtf8() << "/" << c.lDirection;
        EXPECT_EQ(key.GetPBZUseCaseID(), 0); // code 30755 keeps the use case
    }
}

TEST_F(BoltHelpersTest, TheBoltKeysTheProfileFaceByTheLeafsDoorVentType)
{
    CTestBarBuilder ventFrame(31, 2000.0, L"FLUEGEL-1", 40);
    m_pLeaf->SetVentFrame(ventFrame.Piece());
    struct SCase
    {
        const wchar_t* pszType;
        long lWorkingType;
        long lFace; // 30404: the key's own
    };
    // Inward and outward door vents both get 30407 here, unlike the guides, whose face also
    // follows the opening direction. A panel door vent gets 30406, and working type 16 leaves the
    // key's face alone.
    const SCase aCases[] = {{L"Tuerfluegel, nach aussen aufschlagend", 15, 30407},
                            {L"Tuerfluegel, nach innen aufschlagend", 15, 30407},
                            {L"Paneeltuerfluegel", 15, 30406},
                            {L"Tuerfluegel, nach aussen aufschlagend", 16, 30404}};
    for (const SCase& c : aCases) {
        CPbzSystemData::SArticleValues values;
        values.strDoorVentType = c.pszType;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"FLUEGEL-1", values);
        CPbzWorkArticleData key;
        CTarmexBoltHelper(AddWorking(c.lWorkingType, AddPart(9, 0, L"RIEGEL")), m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetProfileFaceFitted(), c.lFace) << CString(c.pszType).ToUtf8() << "/" << c.lWorkingType;
    }
}

TEST_F(BoltHelpersTest, ABoltOfCode30442GetsTheVentOffsetOfItsBarsDoorVentType)
{
    struct SCase
    {
        const wchar_t* pszType; // of the bar's article 480010
        long lCode;
        long lWorkingType;
        double dVentOffset; // < 0: none written
    };
    // Code 30442 and working type 15 are both needed for the offset: 35.0 for outward, 50.0 for
    // inward. The type is filed under the bar's own article this time, while the face of the
    // search key comes from the vent frame's.
    const SCase aCases[] = {{L"Paneeltuerfluegel, nach aussen aufschlagend", 30442, 15, 35.0},
                            {L"Paneeltuerfluegel, nach innen aufschlagend", 30442, 15, 50.0},
                            {L"Paneeltuerfluegel, nach aussen aufschlagend", 30443, 15, -1.0},
                            {L"Paneeltuerfluegel, nach aussen aufschlagend", 30442, 16, -1.0}};
    for (const SCase& c : aCases) {
        CPbzSystemData::SArticleValues values;
        values.strDoorVentType = c.pszType;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"480010", values);
        CPbzFittingPart* pBolt = AddPart(9, c.lCode, L"RIEGEL");
        pBolt->SetInfo(One(L"BoltOffset", 2.0));
        CPbzWorking* pWorking = AddWorking(c.lWorkingType, pBolt);
        pWorking->SetWorkingInfo(One(L"InstallDistance", 300.0));
        CPbzWorkArticleData row;
        row.SetHandleOffsetYPassiveLeaf(1.0);
        CTarmexBoltHelper(pWorking, m_bar.Piece(), nullptr).SetExInfo(&row);
        // -1.0 is the fallback handed to GetDouble, so it stands for an attribute that was not
        // written, as distinct from a written 0.
        EXPECT_EQ(pWorking->GetWorkingInfo().GetDouble(L"VentOffset", -1.0), c.dVentOffset) << CString(c.pszType).ToUtf8() << "/" << c.lCode;
        // Only working type 15 writes its install distance.
        EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"InstallDistance", -1.0), c.lWorkingType == 15 ? 302.0 : -1.0);
    }
}

TEST_F(BoltHelpersTest, TheDriveRodGuidesStayOffBesideEachKindOfTopLock)
{
    struct SCase
    {
        const char* pszCase;
        long lTopLockType;
        long lFittingType;
        long lCode;
        bool bInit;
    };
    // Working type 22 is required, and with it either fitting type 13 or code 30305 or 32107. The
    // last case has both fitting type 13 and a listed code but working type 52, and does not
    // block.
    const SCase aCases[] = {{"type 22 of fitting type 13", 22, 13, 0, false},
                            {"type 22 of code 30305", 22, 30, 30305, false},
                            {"type 22 of code 32107", 22, 30, 32107, false},
                            {"type 22 of another code", 22, 30, 30306, true},
                            {"fitting type 13 of type 52", 52, 13, 30305, true}};
    for (const SCase& c : aCases) {
        // A new bar per case is needed because the helper looks at the other workings of the bar;
        // a lock left from the first case would block the guides in the fourth, which expects
        // true.
        CTestBarBuilder bar(8, 2000.0, L"480010", 40);
        bar.Field(1, 0);
        CPbzField* pLeaf = bar.GetField(1);
        AddFittingWorking(*bar.Piece(), PBZ::eSortDoorFitting, c.lTopLockType,
                          AddFieldFittingPart(bar.Project(), pLeaf, 1, c.lFittingType, c.lCode, L"OBEN"));
        CPbzWorking* pWorking = AddFittingWorking(*bar.Piece(), PBZ::eSortDoorFitting, 14,
                                                  AddFieldFittingPart(bar.Project(), pLeaf, 2, 14, 0, L"FUEHRUNG"));
        EXPECT_EQ(CTarmexDriveRodGuidesHelper(pWorking, bar.Piece(), nullptr).Init(), c.bInit) << c.pszCase;
    }
}

TEST_F(BoltHelpersTest, TheDriveRodGuidesOfAnInwardVentsBottomBarStayOffBesideGuideCode31914)
{
    struct SCase
    {
        const char* pszCase;
        long lLowBits;
        long lCode;
        long lDirection;
        bool bWith31914;
        bool bInit;
    };
    // The first case meets all the conditions and each later one breaks exactly one of them, so a
    // wrong answer points to the condition concerned.
    const SCase aCases[] = {{"all conditions", 4, 30381, 30398, true, false},
                            {"no guide of code 31914", 4, 30381, 30398, false, true},
                            {"another code", 4, 30382, 30398, true, true},
                            {"outward", 4, 30381, 30400, true, true},
                            {"another bar side", 2, 30381, 30398, true, true}};
    for (const SCase& c : aCases) {
        CTestBarBuilder bar(31, 2000.0, L"480010", 40);
        bar.Piece()->SetPositionCode(c.lLowBits);
        bar.Field(1, 0);
        CPbzField* pLeaf = bar.GetField(1);
        pLeaf->SetOpeningDirection(c.lDirection, 0);
        if (c.bWith31914) {
            AddFittingWorking(*bar.Piece(), PBZ::eSortDoorFitting, 14, AddFieldFittingPart(bar.Project(), pLeaf, 1, 14, 31914, L"F2"));
        }
        CPbzWorking* pWorking = AddFittingWorking(*bar.Piece(), PBZ::eSortDoorFitting, 14,
                                                  AddFieldFittingPart(bar.Project(), pLeaf, 2, 14, c.lCode, L"FUEHRUNG"));
        EXPECT_EQ(CTarmexDriveRodGuidesHelper(pWorking, bar.Piece(), nullptr).Init(), c.bInit) << c.pszCase;
        // Init sets the opening direction even in the first case, where it returns false, so the
        // step that copies it has to come before the refusal.
        EXPECT_EQ(pWorking->GetOpeningDirection(), c.lDirection) << c.pszCase;
    }
}

TEST_F(BoltHelpersTest, TheDriveRodGuidesOfAFrameAskTheRebateProfile)
{
    // FALZ-2 is taken for use case 8 (Working 2), FALZ-1 for use case 58 only (Working 1).
    AddRebateRow(L"FALZ-1", 30400, 1);
    AddRebateRow(L"FALZ-2", 30400, 2);
    m_pLeaf->SetOpeningDirection(30400, 30400);
    struct SCase
    {
        const char* pszCase;
        const wchar_t* pszRebate; // null: no rebate profile
        double dChamber;
        long lDoorSystem;
        long lFittingType;
        long lUseCase;
        bool bInit;
    };
    // Use case 8, the frame, has to pass several checks: a taken rebate profile, a chamber of at
    // most 20 (20.0 passes, 20.5 does not) and a door system other than 68 and 203. Without a
    // rebate profile even door system 68 passes. Fitting type 35 passes with a profile that is not
    // taken, and use cases 31 and 58 pass although profile, chamber and door system would all turn
    // a frame away.
    const SCase aCases[] = {{"taken", L"FALZ-2", 20.0, 40, 14, 8, true},
                            {"not taken", L"FALZ-1", 20.0, 40, 14, 8, false},
                            {"not taken, fitting type 35", L"FALZ-1", 20.0, 40, 35, 8, true},
                            {"chamber above 20", L"FALZ-2", 20.5, 40, 14, 8, false},
                            {"door system 68", L"FALZ-2", 20.0, 68, 14, 8, false},
                            {"door system 203", L"FALZ-2", 20.0, 203, 14, 8, false},
                            {"no rebate profile", nullptr, 20.0, 68, 14, 8, true},
                            {"a vent", L"FALZ-1", 30.0, 68, 14, 31, true},
                            {"a double vent", L"FALZ-1", 30.0, 68, 14, 58, true}};
    for (const SCase& c : aCases) {
        // The builder needs an article even when the case has no rebate profile; the dash does not
        // reach the leaf, which gets null instead.
        CTestBarBuilder rebate(8, 500.0, c.pszRebate ? c.pszRebate : L"-", 40);
        rebate.Piece()->SetChamber(c.dChamber);
        m_pLeaf->SetRebateProfiles(c.pszRebate ? rebate.Piece() : nullptr, c.pszRebate ? rebate.Piece() : nullptr);
        m_pLeaf->SetDoorSystem(c.lDoorSystem, c.lDoorSystem);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        CPbzWorking* pWorking = AddWorking(14, AddPart(c.lFittingType, 0, L"FUEHRUNG"));
        EXPECT_EQ(CTarmexDriveRodGuidesHelper(pWorking, m_bar.Piece(), nullptr).Init(), c.bInit) << c.pszCase;
    }
}

TEST_F(BoltHelpersTest, TheDriveRodGuidesOffsetAddsTheBoltsPassiveOffsetForInstallType30798)
{
    m_pLeaf->SetDoorSystem(40, 40); // handle distance 100
    struct SCase
    {
        long lInstallType;
        bool bBolt;
        bool bBoltOffset;
        double dOffset;
    };
    // 107.0 is the handle distance 100 plus the 7.0 of the connected bolt. It takes install type
    // 30798, a connected bolt and the entry HandleOffsetYPassiveLeaf together; the third case
    // gives the bolt a BoltOffset of 7.0, which must not be added.
    const SCase aCases[] = {{30798, true, true, 107.0}, {30799, true, true, 100.0}, {30798, true, false, 100.0}, {30798, false, false, 100.0}};
    for (const SCase& c : aCases) {
        CPbzFittingPart* pGuide = AddPart(14, 0, L"FUEHRUNG");
        pGuide->SetInstallType(c.lInstallType);
        if (c.bBolt) {
            CPbzFittingPart* pBolt = AddPart(9, 0, L"RIEGEL");
            pBolt->SetInfo(c.bBoltOffset ? One(L"HandleOffsetYPassiveLeaf", 7.0) : One(L"BoltOffset", 7.0));
            // The bolt is found through the guide's connected parts, so it has to be attached
            // before Init works out the offset.
            pGuide->AddConnFittingPart(pBolt);
        }
        CTarmexDriveRodGuidesHelper helper(AddWorking(14, pGuide), m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"Offset"), c.dOffset) << c.lInstallType << "/" << c.bBolt << c.bBoltOffset;
    }
}

TEST_F(BoltHelpersTest, TheDriveRodGuidesKeyTheirUseCaseByBarPlaceAndLeaf)
{
    struct SCase
    {
        const char* pszCase;
        long lUseCase;
        bool bDoubleVent58; // use case 58 counts as a double vent in the master data
        long lPositionCode;
        long lPlaceCode;
        bool bLeaf;
        long lInstallType;
        long lKeyUseCase; // after a key of 0
    };
    // Place code 4 raises the result by one where it counts: 12 becomes 13 at the bottom of a
    // first leaf, and 3 becomes 4 for a frame with low bits 4 on the active leaf. For 31643 the
    // part's install type decides between 7 (30798) and 3 (30799). The other vent places and the
    // double vent leave the key at 0.
    const SCase aCases[] = {{"vent, bottom of a first leaf", 31, true, 0x1004, 0, true, 0, 12},
                            {"vent, bottom of a first leaf, place 4", 31, true, 0x1004, 4, true, 0, 13},
                            {"vent, bottom of a second leaf", 31, true, 0x2004, 4, true, 0, 0},
                            {"vent, top of a first leaf", 31, true, 0x1002, 4, true, 0, 0},
                            {"double vent", 58, true, 31643, 4, true, 30798, 0},
                            {"58 not a double vent, 31643 and 30798", 58, false, 31643, 0, true, 30798, 7},
                            {"58 not a double vent, 31643 and 30799", 58, false, 31643, 0, true, 30799, 3},
                            {"58 not a double vent, another bar", 58, false, 0x1004, 4, true, 30798, 3},
                            {"frame, place 4, leaf, low bits 4", 8, true, 0x4, 4, true, 0, 4},
                            {"frame, place 4, passive leaf", 8, true, 0x4, 4, false, 0, 3},
                            {"frame, place 0", 8, true, 0x4, 0, true, 0, 3},
                            {"frame, place 4, low bits 2", 8, true, 0x2, 4, true, 0, 3}};
    for (const SCase& c : aCases) {
        // The family, not the number, makes 58 a double vent: the same use case gives 0 with the
        // DoubleVent family and 7 or 3 without it.
        CPamUseCaseData doubleVent(58, L"Stulp", true);
        if (c.bDoubleVent58)
            doubleVent.SetFamilies({L"DoubleVent"});
        CPamUseCaseData vent(31, L"Tuerfluegel", true);
        vent.SetFamilies({L"Vent"});
        CPamArticleAdmin::GetObjectW()->SetUseCases({CPamUseCaseData(8, L"Tuerrahmen", true), vent, doubleVent});
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_bar.Piece()->SetPositionCode(c.lPositionCode);
        CPbzFittingPart* pGuide = AddPart(14, 0, L"FUEHRUNG");
        pGuide->SetPlaceCode(c.lPlaceCode);
        pGuide->SetInstallType(c.lInstallType);
        CPbzWorking* pWorking = AddWorking(14, pGuide);
        pWorking->SetLeafFlag(c.bLeaf);
        CPbzWorkArticleData key;
        CTarmexDriveRodGuidesHelper(pWorking, m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetPBZUseCaseID(), c.lKeyUseCase) << c.pszCase;
        // The key's installation type follows the leaf flag, not the install type of the part. The
        // 31643 case with 30798 on an active leaf therefore still keys 30799.
        EXPECT_EQ(key.GetInstallationType(), c.bLeaf ? 30799 : 30798) << c.pszCase;
    }
    // The working's own installation type wins over the leaf's.
    CPbzWorking* pWorking = AddWorking(14, AddPart(14, 0, L"FUEHRUNG"));
    CEavAttrList info;
    // 31000 is neither of the two values the leaf flag gives, so finding it in the key shows that
    // it came from the working.
    info.AddLong(L"InstallationType", 31000);
    pWorking->SetWorkingInfo(info);
    CPbzWorkArticleData key;
    CTarmexDriveRodGuidesHelper(pWorking, m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(key);
    EXPECT_EQ(key.GetInstallationType(), 31000);
}
