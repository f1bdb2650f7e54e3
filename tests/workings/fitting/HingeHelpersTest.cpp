// The hinge helpers: the hinge distances and key of the hinge helper, the machining decision and key of
// the barrel-hinge helper, and the reference point and dropped macro of the peg-hinge helper.

#include "FittingHelperFixture.h"

#include "dbi/DirectSQL.h"
#include "pam/PamArticleAdmin.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "workings/fitting/TarmexBarrelHingeHelper.h"
#include "workings/fitting/TarmexDoorFittingWorking.h"
#include "workings/fitting/TarmexHingeHelper.h"
#include "workings/fitting/TarmexPegHingeHelper.h"

#include <memory>
#include <vector>

namespace {

// Measure 1 serves as a tag: the peg-hinge test numbers its macros 1, 2, 3 there and reads the
// tags back to see which macro was dropped.
CTarmexMacro Macro(long lMacroNr, long lFirst)
{
    CTarmexMacro macro;
    macro.SetMakroNr(lMacroNr);
    macro.SetMasses({{1, lFirst}});
    return macro;
}

} // namespace

// A test picks its door profile by article number alone: the constructor enters 480010 and 480030
// as door profiles and 480020 as a door outer frame, while 470010 is in none of these three
// families. The leaf starts with opening direction 30398, which the rebate-profile rows of these
// tests also carry.
class HingeHelpersTest : public CFittingHelperTest
{
protected:
    HingeHelpersTest()
    {
        CPbzDBHandling::GetObjectW()->GetSystemData()->GetArticleFamilies().Add(L"DoorOutward", L"480010");
        CPbzDBHandling::GetObjectW()->GetSystemData()->GetArticleFamilies().Add(L"DoorOuterFrame", L"480020");
        CPbzDBHandling::GetObjectW()->GetSystemData()->GetArticleFamilies().Add(L"DoorInward", L"480030");
        m_rebateProfile.SetArticleNo(L"RP-1");
        m_pLeaf->SetOpeningDirection(30398, 30400);
    }

    // The search data receives the helper as its third argument, which is how the helper's entries
    // get into the key. This method does not call Init itself, so a key can be read even for a
    // working that Init would refuse, such as a frame hinge without a rebate row.
    template <class THelper>
    CPbzWorkArticleData Key(CPbzWorking* pWorking)
    {
        THelper helper(pWorking, m_bar.Piece(), &m_door);
        CPbzWorkArticleData key;
        key.SetSearchData(m_bar.Piece(), pWorking, &helper);
        return key;
    }
    // A row of the rebate-profile table for RP-1 and the opening direction 30398.
    static void AddRebateRow(long lWorking, const wchar_t* pszLengthOffset = L"0")
    {
        // The row is added, not exchanged, and a rule table that has been read is kept until it is
        // released. So this belongs before the first Init that asks for the row.
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        // The question marks bind in the order of the Add calls: the length offset first, passed
        // as text, then the working. That is the reverse of this method's arguments.
        sql.Execute(L"INSERT INTO RebateProfileData (Article, OpeningDirection, LengthOffset, Working) VALUES "
                    L"('RP-1', '30398', ?, ?)",
                    CDbiParams().Add(CString(pszLengthOffset)).Add(lWorking));
    }

    // System 45 of the Ovin family; no other system.
    static void SetOvinSystem45()
    {
        CPamSystem ovin(45, L"Ovin", 3);
        ovin.SetFamilies({L"Ovin"});
        CPamArticleAdmin::GetObjectW()->SetSystemVector(CPamSystemVector{ovin});
    }

    // Built from the base fixture's bar, which exists before this member. The helpers leave
    // changed macros and the turned end in it, so a test with several cases has to set it again
    // before the next helper runs.
    CDoorWorkingPeer m_door{m_bar.Piece()};
    // The leaf is handed this object's address, so it is a member and lives through the whole test
    // body.
    CPbzWorkPiece m_rebateProfile;
};

// Two separate rules meet here. The distances are 16.5 and 44.5 for fitting type 1 with code 30302
// on a door profile of system 41, 44 or 45, and 17 and 44 otherwise; both pairs add up to 61. The
// offset is 25 when the bar has its offset flag and the system is 100 or 123, and 0 otherwise.
TEST_F(HingeHelpersTest, TheHingeDistancesDependOnSystemCodeAndDoorProfile)
{
    struct SCase
    {
        const char* pszName;
        long lSystem;
        long lCode;
        const wchar_t* pszArticle;
        bool bOffset;
        double dDistBl, dDistTr, dOffset;
        // The default stands last so that a row can leave it out; the row for fitting type 2 is
        // the one that sets it.
        long lFittingType = 1;
    };
    // Most refusing rows change one condition of the first row, so a failure points at that
    // condition: code 30303 for 30302, article 470010 for 480010, system 12 for 44. The last row
    // meets the distance rule but not the offset rule, as system 44 gives no offset even with the
    // flag set.
    const SCase aCases[] = {
        {"system 44, code 30302, door profile", 44, 30302, L"480010", false, 16.5, 44.5, 0.0},
        {"system 41", 41, 30302, L"480010", false, 16.5, 44.5, 0.0},
        {"another code", 44, 30303, L"480010", false, 17.0, 44.0, 0.0},
        {"no door profile", 44, 30302, L"470010", false, 17.0, 44.0, 0.0},
        {"system 12", 12, 30302, L"480010", false, 17.0, 44.0, 0.0},
        {"system 100 with the offset", 100, 0, L"470010", true, 17.0, 44.0, 25.0},
        {"system 100 without", 100, 0, L"470010", false, 17.0, 44.0, 0.0},
        {"system 44 with the offset", 44, 0, L"470010", true, 17.0, 44.0, 0.0},
        {"system 45", 45, 30302, L"480010", false, 16.5, 44.5, 0.0},
        {"system 42", 42, 30302, L"480010", false, 17.0, 44.0, 0.0},
        {"system 40", 40, 30302, L"480010", false, 17.0, 44.0, 0.0},
        {"an inward door profile", 44, 30302, L"480030", false, 16.5, 44.5, 0.0},
        {"a part of fitting type 2", 44, 30302, L"480010", false, 17.0, 44.0, 0.0, 2},
        {"system 123 with the offset", 123, 0, L"470010", true, 17.0, 44.0, 25.0},
        {"system 123 without", 123, 0, L"470010", false, 17.0, 44.0, 0.0},
        {"system 124 with the offset", 124, 0, L"470010", true, 17.0, 44.0, 0.0},
        {"both rules", 44, 30302, L"480010", true, 16.5, 44.5, 0.0},
    };
    CPbzWorking* pWorking = AddWorking(1);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        m_bar.Piece()->SetArticleNo(c.pszArticle);
        m_bar.Piece()->SetOffset(c.bOffset);
        m_pPart->SetFittingPartCode(c.lCode);
        m_pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(c.lFittingType));
        // The helper is made after the bar and the part are set, so the case holds whether the
        // values are read in the constructor or later.
        CTarmexHingeHelper helper(pWorking, m_bar.Piece(), &m_door);
        EXPECT_TRUE(helper.Init());
        const CEavAttrList measures = helper.GetFormulaMeasure();
        // The count shows that the offset is reported even where it is 0; the value check alone
        // might not tell a zero from a missing entry.
        EXPECT_EQ(measures.GetCount(), 3);
        // Comparing doubles exactly is fine here, since 16.5, 44.5, 17, 44 and 25 all have an
        // exact binary form.
        EXPECT_EQ(measures.GetDouble(L"DistBl"), c.dDistBl);
        EXPECT_EQ(measures.GetDouble(L"DistTr"), c.dDistTr);
        EXPECT_EQ(measures.GetDouble(L"Offset"), c.dOffset);
    }
    EXPECT_TRUE(m_ui->GetPrompts().empty());
}

// In the door-profile and high-door entries 30406 stands for yes and 30407 for no. The first key
// shows the defaults, the second changes all four inputs at once, and the last one goes back to a
// door profile without a high door.
TEST_F(HingeHelpersTest, TheHingeKeyTakesInstallTypeOpeningCodeDoorProfileAndHighDoor)
{
    CPbzWorking* pWorking = AddWorking(1);
    CPbzWorkArticleData key = Key<CTarmexHingeHelper>(pWorking);
    EXPECT_EQ(key.GetInstallationType(), 31130) << "a hinge without install type";
    EXPECT_EQ(key.GetProfil_PBZ(), 30406);
    EXPECT_EQ(key.GetHDProfile(), 30407);
    EXPECT_EQ(key.GetOpeningDirection(), 30398);

    m_pPart->SetInstallType(30376);
    m_bar.Piece()->SetHighDoor(true);
    m_bar.Piece()->SetArticleNo(L"470010");
    // Opening codes 15 and 25 replace the leaf's direction 30398 in the key, by 31466 and 31465.
    m_pLeaf->SetOpeningCode(15);
    key = Key<CTarmexHingeHelper>(pWorking);
    EXPECT_EQ(key.GetInstallationType(), 30376);
    EXPECT_EQ(key.GetHDProfile(), 30406);
    EXPECT_EQ(key.GetProfil_PBZ(), 30407);
    EXPECT_EQ(key.GetOpeningDirection(), 31466);
    m_pLeaf->SetOpeningCode(25);
    EXPECT_EQ(Key<CTarmexHingeHelper>(pWorking).GetOpeningDirection(), 31465);
    m_bar.Piece()->SetArticleNo(L"480030");
    m_bar.Piece()->SetHighDoor(false);
    m_pLeaf->SetOpeningCode(s_lOutwardDinRight);
    key = Key<CTarmexHingeHelper>(pWorking);
    EXPECT_EQ(key.GetProfil_PBZ(), 30406) << "an inward door profile";
    EXPECT_EQ(key.GetHDProfile(), 30407);
    EXPECT_EQ(key.GetOpeningDirection(), 30398) << "another opening code keeps the leaf's direction";
}

TEST_F(HingeHelpersTest, TheBarrelHingeIsMachinedWhereTheRebateProfileTableSaysSo)
{
    m_pLeaf->SetRebateProfiles(&m_rebateProfile, nullptr);
    CPbzWorking* pWorking = AddWorking(24);
    // Each call makes a new helper, and the captures are references, so a call sees whatever the
    // test has changed on the part, the bar or the leaf since the last one.
    const auto Init = [&] {
        CTarmexBarrelHingeHelper helper(pWorking, m_bar.Piece(), &m_door);
        const bool bInit = helper.Init();
        EXPECT_TRUE(helper.GetFormulaMeasure().IsEmpty());
        return bInit;
    };
    EXPECT_FALSE(Init()) << "no row for the rebate profile";
    // The direction is written even though Init has just returned false, so a refusal does not
    // leave the working untouched.
    EXPECT_EQ(pWorking->GetOpeningDirection(), 30398) << "written for the later steps of the working";

    m_pPart->SetFittingPartCode(31526);
    EXPECT_TRUE(Init()) << "code 31526 does not ask the table";
    // Each exemption is taken back before the next is tried: the code returns to 0 here and the
    // use case to the frame below. Otherwise the earlier exemption would still let Init succeed
    // and hide a broken later one.
    m_pPart->SetFittingPartCode(0);
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lVentUseCase));
    EXPECT_TRUE(Init()) << "a door vent is always machined";
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lFrameUseCase));
    m_pLeaf->SetRebateProfiles(nullptr, nullptr);
    EXPECT_TRUE(Init()) << "no rebate profile";
}

TEST_F(HingeHelpersTest, TheBarrelHingeOfAFrameIsMachinedByAMachinableRow)
{
    // Working 2 lets a plain frame through. The row goes in before the helper's Init, which is the
    // first to ask for it in this test.
    AddRebateRow(2);
    m_pLeaf->SetRebateProfiles(&m_rebateProfile, nullptr);
    CTarmexBarrelHingeHelper helper(AddWorking(24), m_bar.Piece(), &m_door);
    EXPECT_TRUE(helper.Init());
}

TEST_F(HingeHelpersTest, TheBarrelHingeKeyOfAFrameTakesUnitRebateProfileAndDoorProfile)
{
    m_pLeaf->SetRebateProfiles(&m_rebateProfile, nullptr);
    CPbzWorking* pWorking = AddWorking(24);
    CPbzWorkArticleData key = Key<CTarmexBarrelHingeHelper>(pWorking);
    EXPECT_EQ(key.GetInstallationType(), 30717) << "no height-adjustment unit";
    EXPECT_EQ(key.GetRebateProfile(), CString(L"RP-1"));
    EXPECT_EQ(key.GetProfil_PBZ(), 30407);

    // A height-adjustment unit on the leaf turns the installation type from 30717 into 30716. The
    // article changed next acts on the profile entry alone.
    m_pLeaf->AddHightAdjustmentUnit(AddPart(19));
    m_bar.Piece()->SetArticleNo(L"480020");
    key = Key<CTarmexBarrelHingeHelper>(pWorking);
    EXPECT_EQ(key.GetInstallationType(), 30716);
    EXPECT_EQ(key.GetProfil_PBZ(), 30406) << "a door outer frame";

    // A vent bar keeps the key as the search data filled it.
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lVentUseCase));
    // The key made without a helper is the yardstick. The unit and the outer-frame article are
    // still set from above and would give 30716 and 30406 on a frame, so equality shows that the
    // helper leaves a vent's key alone.
    CPbzWorkArticleData plain;
    plain.SetSearchData(m_bar.Piece(), pWorking, nullptr);
    EXPECT_TRUE(Key<CTarmexBarrelHingeHelper>(pWorking) == plain);
}

// Article 815530 loses its first macro 105, article 865920 its first macro 192 or 712, whichever
// comes earlier. At most one goes: {105, 192, 192} tagged 1, 2, 3 leaves 1 and 3. Without a
// matching macro, or with another article, the list stays as it was.
TEST_F(HingeHelpersTest, ThePegHingeDropsOneMacroOfItsTwoArticlesAndTurnsTheSecondHinge)
{
    CPbzWorking* pWorking = AddWorking(75);
    struct SCase
    {
        const wchar_t* pszArticle;
        std::vector<long> vctBefore;
        std::vector<long> vctAfter; // the first measures left
    };
    const std::vector<SCase> vctCases = {
        {L"815530", {105, 105, 192}, {2, 3}},
        {L"865920", {105, 192, 192}, {1, 3}},
        {L"865920", {112, 105}, {1, 2}},
        {L"865920", {105, 712, 192}, {1, 3}},
        {L"815530", {192, 712}, {1, 2}},
        {L"470010", {105, 192}, {1, 2}},
    };
    for (const SCase& c : vctCases) {
        m_bar.Piece()->SetArticleNo(c.pszArticle);
        CTVector<CTarmexMacro> vctMacros;
        // Restarts for each case, so the tags give the position in that case's list, counted from
        // 1.
        long lFirst = 0;
        for (long lMacroNr : c.vctBefore)
            vctMacros.push_back(Macro(lMacroNr, ++lFirst));
        m_door.SetMacros(vctMacros);
        CTarmexPegHingeHelper helper(pWorking, m_bar.Piece(), &m_door);
        EXPECT_TRUE(helper.Init());
        // The helper changes the macro list held by the door working, so the list must be set
        // there first and is read back from there.
        helper.SetMacros();
        std::vector<long> vctLeft;
        for (const CTarmexMacro& macro : m_door.GetMacros())
            vctLeft.push_back(macro.GetMasses().at(1));
        EXPECT_EQ(vctLeft, c.vctAfter) << CString(c.pszArticle).ToUtf8();
    }

    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(8));
    CTarmexPegHingeHelper helper(pWorking, m_bar.Piece(), &m_door);
    EXPECT_TRUE(helper.SetRefPointChangeParameter());
    EXPECT_FALSE(m_door.StartEnd()) << "the first hinge";
    // The same helper is asked again after the part has changed, so the placement number has to be
    // read at the call. Both calls return true; whether the hinge turns shows in StartEnd alone.
    m_pPart->SetPlacementNumber(2);
    EXPECT_TRUE(helper.SetRefPointChangeParameter());
    EXPECT_TRUE(m_door.StartEnd());
}

TEST_F(HingeHelpersTest, TheBarrelHingeAsksTheTableByUseCaseAndBaseSystem)
{
    // A row that machines double doors only (working 1) and one that machines every bar (working 2).
    SetOvinSystem45();
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lBaseSystem, lFirstSystem;
        long lWorking; // of the rebate profile's row; 0: no row
        bool bExpected;
    };
    // Row value 1 lets the double door (58) through but not the frame, value 2 lets the frame
    // through as well. An Ovin base system needs no row, while system 45 in the second place of
    // the bar's systems does not count.
    const SCase aCases[] = {
        {"frame, double-door row", s_lFrameUseCase, 44, 0, 1, false},
        {"double door, double-door row", 58, 44, 0, 1, true},
        {"double door, no row", 58, 44, 0, 0, false},
        {"frame, row for all", s_lFrameUseCase, 44, 0, 2, true},
        {"Ovin base system, no row", s_lFrameUseCase, 45, 0, 0, true},
        {"Ovin only as the bar's override system", s_lFrameUseCase, 44, 45, 0, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The row is exchanged before the helper asks for it, so no case sees the row of the one
        // before.
        ReplaceRebateProfileRow(L"RP-1", 30398, c.lWorking);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_bar.Piece()->SetSystemIDs(c.lBaseSystem, c.lFirstSystem, 0);
        m_pLeaf->SetRebateProfiles(&m_rebateProfile, nullptr);
        CTarmexBarrelHingeHelper helper(AddWorking(24), m_bar.Piece(), &m_door);
        EXPECT_EQ(helper.Init(), c.bExpected);
    }
}

TEST_F(HingeHelpersTest, TheBarrelHingeKeyByInstallTypeOuterFrameAndOvinVariant)
{
    SetOvinSystem45();
    struct SCase
    {
        const char* pszName;
        long lInstallType;
        const wchar_t* pszArticle; // 480020 is a door outer frame
        long lProfileType;
        long lBaseSystem;
        bool bDoorVariant;
        long lInstallationType, lProfilPbz;
    };
    // The outer frame is decided first: 32016 for profile type 72 with Ovin, otherwise 30406, even
    // with the door variant set. For other frames an Ovin bar gives 31939 with the variant and
    // 31940 without, and a bar of another system gives 30407 whatever its variant. Install types 0
    // and 30404 both become 30717; 30376 is kept.
    const SCase aCases[] = {
        {"install type any", 30404, L"470010", 0, 44, false, 30717, 30407},
        {"an install type of its own", 30376, L"470010", 0, 44, false, 30376, 30407},
        {"outer frame of type 72, Ovin", 0, L"480020", 72, 45, false, 30717, 32016},
        {"outer frame of type 72", 0, L"480020", 72, 44, false, 30717, 30406},
        {"outer frame of type 73, Ovin", 0, L"480020", 73, 45, true, 30717, 30406},
        {"Ovin bar with the door variant", 0, L"470010", 0, 45, true, 30717, 31939},
        {"Ovin bar without", 0, L"470010", 0, 45, false, 30717, 31940},
        {"door variant without Ovin", 0, L"470010", 0, 44, true, 30717, 30407},
    };
    CPbzWorking* pWorking = AddWorking(24);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_pPart->SetInstallType(c.lInstallType);
        m_bar.Piece()->SetArticleNo(c.pszArticle);
        m_bar.Piece()->SetProfileType(c.lProfileType);
        m_bar.Piece()->SetSystemIDs(c.lBaseSystem, 0, 0);
        m_bar.Piece()->SetDoorVariant(c.bDoorVariant);
        const CPbzWorkArticleData key = Key<CTarmexBarrelHingeHelper>(pWorking);
        EXPECT_EQ(key.GetInstallationType(), c.lInstallationType);
        EXPECT_EQ(key.GetProfil_PBZ(), c.lProfilPbz);
    }
}

TEST_F(HingeHelpersTest, TheBarrelHingeOfAnOvinDoubleDoorReadsTheVariantOfTheHingesOtherBar)
{
    SetOvinSystem45();
    m_bar.Piece()->SetSystemIDs(45, 0, 0);
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(58));
    m_bar.Piece()->SetArticleNo(L"470010");
    // The bar's own variant is set on purpose: if the helper read it, the case without another bar
    // would give 31939 instead of 31940.
    m_bar.Piece()->SetDoorVariant(true);
    struct SCase
    {
        const char* pszName;
        std::vector<std::pair<long, bool>> vctOtherBars; // use case and door variant of the hinge's other bars
        long lExpected;
    };
    const std::vector<SCase> vctCases = {
        {"no other bar: the own variant is not read", {}, 31940},
        {"a frame with the variant", {{s_lFrameUseCase, true}}, 31939},
        {"a frame without", {{s_lFrameUseCase, false}}, 31940},
        {"a vent is passed over", {{s_lVentUseCase, true}}, 31940},
        {"another double door is passed over", {{58, true}}, 31940},
        {"the first fitting bar decides", {{s_lVentUseCase, false}, {s_lFrameUseCase, true}, {s_lFrameUseCase, false}}, 31939},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        // The other bars are found through the hinge's workings, so each case takes a new part;
        // bars of an earlier case, destroyed by then, are not linked to it.
        CPbzFittingPart* pHinge = AddPart(1, 0, L"BAND-9");
        CPbzWorking* pWorking = AddWorking(24, pHinge);
        // Holding the bars by pointer keeps their addresses fixed while the vector grows, and they
        // live until the key has been read.
        std::vector<std::unique_ptr<CPbzWorkPiece>> vctBars;
        for (const auto& [lUseCase, bVariant] : c.vctOtherBars) {
            vctBars.push_back(std::make_unique<CPbzWorkPiece>());
            vctBars.back()->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
            vctBars.back()->SetDoorVariant(bVariant);
            // The bars are linked in the order of the list, which the last case relies on: the
            // vent is skipped, the first frame gives 31939, and the second frame is not asked.
            AddFittingWorking(*vctBars.back(), PBZ::eSortDoorFitting, 24, pHinge);
        }
        EXPECT_EQ(Key<CTarmexBarrelHingeHelper>(pWorking).GetProfil_PBZ(), c.lExpected);
    }
}

TEST_F(HingeHelpersTest, OnlyTheSecondPegHingeOfAFrameTurns)
{
    CPbzWorking* pWorking = AddWorking(75);
    m_pPart->SetPlacementNumber(2);
    struct SCase
    {
        long lUseCase;
        long lPlacement;
        bool bTurned;
    };
    const SCase aCases[] = {{8, 2, true}, {8, 3, false}, {s_lFrameUseCase, 2, false}, {9, 2, false}};
    for (const SCase& c : aCases) {
        // A turn stays in the door working. Without a new one, the first case's true would still
        // stand in the second, which expects false.
        m_door = CDoorWorkingPeer(m_bar.Piece());
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_pPart->SetPlacementNumber(c.lPlacement);
        CTarmexPegHingeHelper helper(pWorking, m_bar.Piece(), &m_door);
        EXPECT_TRUE(helper.SetRefPointChangeParameter());
        EXPECT_EQ(m_door.StartEnd(), c.bTurned) << c.lUseCase << " " << c.lPlacement;
    }
}
