// The top lock, electric door opener, door seal, cable inlet and contact plate helpers: depths, refusals
// by the rebate-profile table, keys, the opener's lock rows and mirrored emergency locks, side changes.

#include "DoorHelperFixture.h"

#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzTools.h"
#include "workings/fitting/TarmexCableInletHelper.h"
#include "workings/fitting/TarmexContactPlateHelper.h"
#include "workings/fitting/TarmexDoorSealHelper.h"
#include "workings/fitting/TarmexElectricDoorOpenerHelper.h"
#include "workings/fitting/TarmexLockHelper.h"
#include "workings/fitting/TarmexTopLockHelper.h"

namespace {

// Runs the helpers against the bar, leaf and parts that CDoorHelperTest provides and adds a rebate
// bar to them. The leaf gets the same piece for both of its rebate profiles, so a helper finds
// FALZ-1 whichever of the two it reads.
class TopLockOpenerSealHelpersTest : public CDoorHelperTest
{
protected:
    // The expected depths in the tests below are worked out from these two figures, for example 20
    // + 80 - 70 = 30, so a change of the door system here shifts them all together.
    TopLockOpenerSealHelpersTest()
    {
        m_pLeaf->SetDoorSystem(40, 40); // work distance 20, depth 70
        m_pLeaf->SetRebateProfiles(m_rebate.Piece(), m_rebate.Piece());
    }
    // The member is built before the constructor body runs, so Piece() can already be handed to
    // the leaf there. Its article FALZ-1 is what the rebate rows are looked up by and what the
    // search key must return.
    CTestBarBuilder m_rebate{8, 500.0, L"FALZ-1", 40};
};

} // namespace

// Three top locks of working type 52 go through Init. Code 30305 is accepted without measures,
// code 32107 is refused with install type 31092 and accepted with 30353. Only the accepted
// emergency lock goes on to have its macros mirrored.
TEST_F(TopLockOpenerSealHelpersTest, TheTopLockRefusesOtherEmergencyInstallTypesAndMirrorsItsMacros)
{
    CPbzFittingPart* pPlain = AddPart(13, 30305);
    CTarmexTopLockHelper plain(AddWorking(52, pPlain), m_bar.Piece(), nullptr);
    EXPECT_TRUE(plain.Init());
    EXPECT_TRUE(plain.GetFormulaMeasure().IsEmpty());
    CPbzFittingPart* pOther = AddPart(13, 32107);
    // Only the install type separates this part from the accepted one further down, so the refusal
    // has to come from it and not from the code.
    pOther->SetInstallType(31092);
    EXPECT_FALSE(CTarmexTopLockHelper(AddWorking(52, pOther), m_bar.Piece(), nullptr).Init());

    // The odd length checks the conversion to macro units, which are tenths: 2000.05 becomes
    // 20000.5, and less the measure of 1500 that is 18500.5. The test expects 18500, so the half
    // must not be rounded up.
    m_bar.Piece()->SetLength(2000.05);
    m_pLeaf->SetOpeningDirection(30398, 0);
    CPbzFittingPart* pEmergency = AddPart(13, 32107);
    pEmergency->SetInstallType(30353);
    CPbzWorking* pWorking = AddWorking(52, pEmergency);
    CEavAttrList info;
    info.AddLong(L"StartEndSide", 2);
    pWorking->SetWorkingInfo(info);
    CDoorWorkingPeer door(m_bar.Piece());
    // The macro carries one measure, number 1 with the value 1500. It is given to the peer and not
    // to the helper, because SetMacros works on the peer's list and the result is read back from
    // there.
    CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 1500}})};
    door.SetMacros(vctMacros);
    CTarmexTopLockHelper helper(pWorking, m_bar.Piece(), &door);
    // An assertion rather than an expectation: the mirroring below means nothing for a working
    // that Init refused.
    ASSERT_TRUE(helper.Init());
    EXPECT_TRUE(helper.GetFormulaMeasure().IsEmpty());
    helper.SetMacros();
    EXPECT_EQ(door.GetMacros()[0].GetMasses().at(1), 18500);
    EXPECT_FALSE(helper.SetRefPointChangeParameter()); // code 32107 adds its own side changes only
}

// The depth comes from the table once and is then kept on the bar. The test changes the kept value
// between two helpers to see which source the second one reads.
TEST_F(TopLockOpenerSealHelpersTest, TheTopLocksRecessDepthCachesTheBarsDepth)
{
    // The row is keyed by the bar's own article 480010, not by the leaf's rebate profile. Its last
    // value, 80, is the depth the first helper has to find for direction 30400.
    AddRebateRow(L"480010", 30400, 2, L"0", L"80");
    m_pLeaf->SetOpeningDirection(30400, 0);
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(58));
    CTarmexTopLockHelper first(AddWorking(22, AddPart(13)), m_bar.Piece(), nullptr);
    ASSERT_TRUE(first.Init());
    EXPECT_EQ(first.GetFormulaMeasure().GetDouble(L"DepthDistance"), 30.0); // 20 + 80 - 70
    EXPECT_EQ(m_bar.Piece()->GetPbzDepth(), 80.0);
    // The table still says 80, which would give 30 again. With 90 the sum is 20 + 90 - 70 = 40, so
    // the result shows that the bar's value wins over the row.
    m_bar.Piece()->SetPbzDepth(90.0); // a second working reads the bar's cached depth
    CTarmexTopLockHelper second(AddWorking(22, AddPart(13)), m_bar.Piece(), nullptr);
    ASSERT_TRUE(second.Init());
    EXPECT_EQ(second.GetFormulaMeasure().GetDouble(L"DepthDistance"), 40.0);

    // Direction 30398 on a vent: the work distance itself, not the depth less it.
    m_pLeaf->SetOpeningDirection(30398, 0);
    // The depth of 90 is still on the bar, so a helper that took the depth less the distance would
    // report 70 here instead of 20.
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(31));
    CTarmexTopLockHelper vent(AddWorking(22, AddPart(13)), m_bar.Piece(), nullptr);
    ASSERT_TRUE(vent.Init());
    EXPECT_EQ(vent.GetFormulaMeasure().GetDouble(L"DepthDistance"), 20.0);

    // The type changes after Init has already run on this helper, and the key must still show it.
    // The search info therefore has to read the bar when it is called and not rely on anything
    // kept from Init.
    m_bar.Piece()->SetProfileType(248);
    CPbzWorkArticleData key;
    vent.SetWorkArticleSearchInfo(key);
    EXPECT_EQ(key.GetProfil_PBZ(), 31464);
    EXPECT_EQ(key.GetRebateProfile(), CString(L"FALZ-1"));
}

// Each case builds a fresh helper on the same bar and leaf, so every input that can influence the
// depth has to be set again in the loop, including the depth kept on the bar.
TEST_F(TopLockOpenerSealHelpersTest, TheTopLocksRecessDepthByOpeningDirectionUseCaseAndSystem)
{
    // Bar 480010: depth 80 opened outward, 95 opened inward; bar 480011: a work distance of its own
    // opened outward and no depth.
    AddRebateRow(L"480010", 30400, 2, L"0", L"80");
    AddRebateRow(L"480010", 30398, 2, L"0", L"95");
    // This article has a distance of 33 but a depth of 0, and no row at all for direction 30398.
    // The first fact makes the outward double vent return 33 as it stands. The second makes the
    // inward one fall back to the door system: 70 - 20 = 50.
    AddRebateRow(L"480011", 30400, 2, L"0", L"0", L"33");
    // lSystem is the system of the bar. The leaf keeps the door system 40 from the fixture, so the
    // cases for systems 25, 26, 200 and 201 differ in the bar alone.
    struct SCase
    {
        const char* pszName;
        const wchar_t* pszArticle;
        long lDirection;
        long lUseCase;
        long lSystem;
        double dDepth;
    };
    // Door system 40: work distance 20, depth 70; the bar is 100 deep with 5 of outside reinforcement.
    const SCase aCases[] = {
        {"outward, double vent: the rebate's work distance", L"480011", 30400, 58, 40, 33.0},
        {"outward, double vent: distance + its outward depth - system depth", L"480010", 30400, 58, 40, 30.0},
        {"outward, frame: the distance", L"480010", 30400, 8, 40, 20.0},
        {"outward, vent of system 26: 22.5", L"480010", 30400, 31, 26, 22.5},
        {"inward, double vent: its inward depth less the distance", L"480010", 30398, 58, 40, 75.0},
        {"inward, double vent without a depth: the system depth", L"480011", 30398, 58, 40, 50.0},
        {"inward, frame: depth and reinforcement less the distance", L"480010", 30398, 8, 40, 85.0},
        {"inward, vent: the distance", L"480010", 30398, 31, 40, 20.0},
        {"inward, vent of system 200: 22.5", L"480010", 30398, 31, 200, 22.5},
        {"inward, vent of system 201: 22.5", L"480010", 30398, 31, 201, 22.5},
        {"inward, vent of system 25: 22.5", L"480010", 30398, 31, 25, 22.5},
        {"inward, frame of system 200: its depth less 20", L"480010", 30398, 8, 200, 85.0},
        {"another direction: the distance", L"480010", 0, 58, 40, 20.0},
    };
    // Both values enter the inward frame cases: 100 + 5 - 20 = 85. Without the reinforcement the
    // result would be 80, so the 5 proves that it is counted.
    m_bar.Piece()->SetDepth(100.0);
    m_bar.Piece()->SetOutReinforce(5.0);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_bar.Piece()->SetArticleNo(c.pszArticle);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        // Clears the depth that an earlier case may have left on the bar. Otherwise the 80 from
        // the outward double vent could be used again for the inward one and give 80 - 20 = 60
        // instead of 95 - 20 = 75.
        m_bar.Piece()->SetPbzDepth(0.0);
        m_pLeaf->SetOpeningDirection(c.lDirection, 0);
        CTarmexTopLockHelper helper(AddWorking(22, AddPart(13)), m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        EXPECT_NEAR(helper.GetFormulaMeasure().GetDouble(L"DepthDistance"), c.dDepth, 1e-9);
    }
}

// The opener asks the row of the leaf's rebate profile whether it may be fitted. The answer
// depends on the row's working value, on its length offset and on the code of the fitting part.
TEST_F(TopLockOpenerSealHelpersTest, TheOpenerRefusesRebateProfilesWithoutOpenerOrTooLongAnOffset)
{
    m_pLeaf->SetOpeningDirection(30400, 0);
    struct SCase
    {
        const wchar_t* pszRebate;
        long lWorking;
        const wchar_t* pszLengthOffset;
        long lCode;
        bool bInit;
    };
    // With code 30304 an offset of 24.99 passes and 25 does not, so the limit itself is already
    // refused. Code 30000 passes with the same 25, so the limit does not hold for it, but a
    // working value of 0 refuses it. Code 32107 passes even with that 0.
    const SCase aCases[] = {{L"FALZ-A", 2, L"24.99", 30304, true}, {L"FALZ-B", 2, L"25", 30304, false},
                            {L"FALZ-C", 2, L"25", 30000, true},    {L"FALZ-D", 0, L"0", 30000, false},
                            {L"FALZ-E", 0, L"0", 32107, true}};
    // The rebate-profile table is read once: every row first.
    for (const SCase& c : aCases)
        AddRebateRow(c.pszRebate, 30400, c.lWorking, c.pszLengthOffset);
    for (const SCase& c : aCases) {
        // The builder's article name selects the row, so each case needs a rebate bar of its own.
        // The leaf has to be pointed at it before the helper's Init runs.
        CTestBarBuilder rebate(8, 500.0, c.pszRebate, 40);
        m_pLeaf->SetRebateProfiles(rebate.Piece(), rebate.Piece());
        EXPECT_EQ(CTarmexElectricDoorOpenerHelper(AddWorking(18, AddPart(18, c.lCode)), m_bar.Piece(), nullptr).Init(), c.bInit)
            << CString(c.pszRebate).ToUtf8();
    }
}

// The depth is checked for two openings, three systems and two ways of being measured from the
// bar's own depth. The last part then follows an emergency lock's offset from the fitting part
// into the working.
TEST_F(TopLockOpenerSealHelpersTest, TheOpenersDepthAddsOnSystem86AndTheLockingOffsetGoesIntoTheInstallDistance)
{
    // These two rows only let the opener past the rebate check in both directions. The depths come
    // from the rows of the bar's article 480010 further down.
    AddRebateRow(L"FALZ-1", 30400, 2);
    AddRebateRow(L"FALZ-1", 30398, 2);
    // The bar's own depths by opening direction: 80 opened outward, 95 opened inward.
    AddRebateRow(L"480010", 30400, 2, L"0", L"80");
    AddRebateRow(L"480010", 30398, 2, L"0", L"95");
    // The defaults describe a frame bar with an ordinary working, so a case with three values is
    // measured from the profile depth. A fourth or fifth value switches to the depth in the bar's
    // row.
    struct SCase
    {
        long lSystem;
        long lDirection;
        double dDepth;
        long lUseCase = 8;
        long lWorkingUseCase = 0;
    };
    // Frame bars: 30400 the work distance; 30398 profile depth 100 less it. A double vent, or a working
    // of use case 5, measures from the bar's depth of its opening direction.
    const SCase aCases[] = {{40, 30400, 20.0},
                            {86, 30400, 21.2},
                            {86, 30398, 81.2},
                            {85, 30400, 21.0},
                            {40, 30398, 75.0, 58},     // 95 - 20
                            {40, 30400, 30.0, 58},     // 20 + 80 - 70
                            {40, 30398, 75.0, 8, 5},   // 95 - 20
                            {40, 30400, 30.0, 8, 5},   // 20 + 80 - 70
                            {85, 30398, 74.0, 58},     // 95 - 21
                            {85, 30400, 31.0, 58},     // 21 + 80 - 70
                            {86, 30398, 76.2, 58}};    // 95 - 20 + 1.2
    // On system 86 the extra 1.2 is added after the subtraction: 100 - 20 + 1.2 = 81.2. On system
    // 85 the distance itself is 21, so it is subtracted inward, 95 - 21 = 74, and added outward,
    // 21 + 80 - 70 = 31.
    m_bar.Piece()->SetDepth(100.0);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lSystem << "/" << c.lDirection << "/" << c.lUseCase << "/" << c.lWorkingUseCase);
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        // The cases alternate between the two directions with different depths. If the 95 of an
        // inward case stayed on the bar, the next outward case would give 20 + 95 - 70 = 45
        // instead of 30.
        m_bar.Piece()->SetPbzDepth(0.0);
        m_pLeaf->SetOpeningDirection(c.lDirection, 0);
        CPbzWorking* pWorking = AddWorking(18, AddPart(18));
        // The use case belongs to the working and not to the bar. The value 5 must lead to the
        // bar's row although the bar itself is still a frame with use case 8.
        pWorking->SetPbzUseCase(c.lWorkingUseCase);
        CTarmexElectricDoorOpenerHelper helper(pWorking, m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        // Compared with a tolerance because sums with 1.2 have no exact binary value.
        EXPECT_NEAR(helper.GetFormulaMeasure().GetDouble(L"DepthDistance"), c.dDepth, 1e-9);
    }
    // The loop ends on a double vent, so the bar is made a frame again before the emergency lock
    // is tried.
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(8));
    CPbzFittingPart* pEmergency = AddPart(18, 32107);
    // The offset is given to the fitting part, while the result is read from the working.
    pEmergency->SetInfo(One(L"EmLockingOffset", 3.0));
    CPbzWorking* pWorking = AddWorking(18, pEmergency);
    ASSERT_TRUE(CTarmexElectricDoorOpenerHelper(pWorking, m_bar.Piece(), nullptr).Init());
    // No install distance was set on this working, so the offset alone becomes the value. It is
    // read after the temporary helper is gone, which is why Init has to store it in the working
    // itself.
    EXPECT_EQ(pWorking->GetWorkingInfo().GetDouble(L"InstallDistance"), 3.0);
}

// Here the working already has an install distance, which must be raised and not replaced: 100 + 3
// = 103. The position and number of the entries are checked as well as the value.
TEST_F(TopLockOpenerSealHelpersTest, TheLockAndTheOpenerAddTheEmergencyOffsetToTheInstallDistanceInPlace)
{
    // The opener of a lock other than the emergency lock asks the rebate profile first.
    AddRebateRow(L"FALZ-1", 30398, 2);
    m_pLeaf->SetOpeningDirection(30398, 0);
    struct SCase
    {
        const char* pszName;
        long lWorkingType;
        long lCode;
        double dInstallDistance;
    };
    const SCase aCases[] = {
        {"lock of an emergency lock", 6, 32107, 103.0},
        {"opener of an emergency lock", 18, 32107, 103.0},
        {"opener of another lock", 18, 31058, 100.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CPbzFittingPart* pPart = AddPart(c.lWorkingType, c.lCode);
        // Every part carries the same offset, so the lock code alone decides whether it is added.
        // Code 31058 has to ignore it.
        pPart->SetInfo(One(L"EmLockingOffset", 3.0));
        CPbzWorking* pWorking = AddWorking(c.lWorkingType, pPart);
        // The install distance is put in first and a second entry after it, so that a change of
        // order can be seen.
        CEavAttrList info = One(L"InstallDistance", 100.0);
        info.AddDouble(L"StartEndSide", 1.0);
        pWorking->SetWorkingInfo(info);
        // The braces may be left out because the gtest assertion macros guard against an else
        // being bound to their own inner if.
        if (c.lWorkingType == 6)
            ASSERT_TRUE(CTarmexLockHelper(pWorking, m_bar.Piece(), nullptr).Init());
        else
            ASSERT_TRUE(CTarmexElectricDoorOpenerHelper(pWorking, m_bar.Piece(), nullptr).Init());
        const CEavAttrList& after = pWorking->GetWorkingInfo();
        // Still two entries means that the new value was not added as a second InstallDistance
        // beside the old one.
        ASSERT_EQ(after.GetCount(), 2);
        // Removing the entry and adding it again would leave the right value but put StartEndSide
        // at index 0.
        EXPECT_EQ(after.GetNameAt(0), CString(L"InstallDistance")) << "the install distance keeps its place";
        EXPECT_EQ(after.GetDouble(L"InstallDistance"), c.dInstallDistance);
    }
}

// The door profile a top lock's or an opener's rows are keyed by: profile type 248 first; the opener then
// asks the outward door family before the inward one, the top lock only whether the bar is a door outer
// frame. An opener of a working in use case 1 keys a door outer frame as one (where no family spoke) and
// any other bar by its rebate profile; its middle cut follows the leaf's double vent.
TEST_F(TopLockOpenerSealHelpersTest, TheTopLockAndTheOpenerKeyTheirRowsByTheDoorProfile)
{
    // The families are filled in the shared system data that the helpers look up, so this has to
    // be done before any key is built. Articles 480050 and 480060 each stand in two families on
    // purpose: only such articles show which family is asked first.
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    data.GetArticleFamilies().Add(L"DoorOuterFrame", L"480020");
    data.GetArticleFamilies().Add(L"DoorOuterFrame", L"480050");
    data.GetArticleFamilies().Add(L"DoorInward", L"480030");
    data.GetArticleFamilies().Add(L"DoorInward", L"480060");
    data.GetArticleFamilies().Add(L"DoorOutward", L"480040");
    data.GetArticleFamilies().Add(L"DoorOutward", L"480050");
    data.GetArticleFamilies().Add(L"DoorOutward", L"480060");
    enum EHelper { eTopLock, eOpener };
    // The rebate column separates the two helpers: the top lock writes FALZ-1 in each of its
    // cases, the opener only for a bar in use case 1 that no family or profile type claims.
    struct SCase
    {
        const char* pszName;
        EHelper eHelper;
        const wchar_t* pszArticle;
        long lProfileType;
        long lPbzUseCase;
        bool bDoubleVent;
        long lProfilPbz;
        const wchar_t* pszRebate; // the key's rebate profile (30404: any, as the record starts)
        long lMiddleCut;          // 30404: any, as the record starts
    };
    const SCase aCases[] = {
        {"opener, a bar of neither family", eOpener, L"480010", 0, 0, false, 30407, L"30404", 30300},
        {"opener, an inward door profile", eOpener, L"480030", 0, 0, false, 30400, L"30404", 30300},
        {"opener, an outward door profile", eOpener, L"480040", 0, 0, false, 30398, L"30404", 30300},
        {"opener, a profile of both families: outward is asked first", eOpener, L"480060", 0, 0, false, 30398, L"30404", 30300},
        {"opener, profile type 248 before the families", eOpener, L"480040", 248, 0, false, 31464, L"30404", 30300},
        {"opener, a door outer frame outside use case 1", eOpener, L"480020", 0, 0, false, 30407, L"30404", 30300},
        {"opener, a door outer frame in use case 1", eOpener, L"480020", 0, 1, false, 30406, L"30404", 30300},
        {"opener, an outward door outer frame in use case 1", eOpener, L"480050", 0, 1, false, 30398, L"30404", 30300},
        {"opener, another bar in use case 1: its rebate profile", eOpener, L"480010", 0, 1, false, 30407, L"FALZ-1", 30300},
        {"opener, a leaf with a double vent: the middle cut", eOpener, L"480010", 0, 0, true, 30407, L"30404", 30402},
        {"top lock, a bar of neither family", eTopLock, L"480010", 0, 0, false, 30407, L"FALZ-1", 30404},
        {"top lock, a door outer frame", eTopLock, L"480020", 0, 0, false, 30406, L"FALZ-1", 30404},
        {"top lock, an outward door profile is no family of its own", eTopLock, L"480040", 0, 0, false, 30407, L"FALZ-1", 30404},
        {"top lock, profile type 248 before the outer frame", eTopLock, L"480020", 248, 0, false, 31464, L"FALZ-1", 30404},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_bar.Piece()->SetArticleNo(c.pszArticle);
        m_bar.Piece()->SetProfileType(c.lProfileType);
        m_pLeaf->SetDoubleVentProfile(c.bDoubleVent);
        // Both helpers get a part of the same type 13, so the differences between their keys come
        // from the helper, the bar, the leaf and the working's use case.
        CPbzWorking* pWorking = AddWorking(c.eHelper == eOpener ? 18 : 22, AddPart(13));
        pWorking->SetPbzUseCase(c.lPbzUseCase);
        // A new key for each case. With a shared one, a rebate profile or middle cut written
        // earlier would remain and hide that the helper left the field alone.
        CPbzWorkArticleData key;
        // Init is not called on either helper, so the key has to be filled from the bar, the leaf
        // and the working without any state that Init prepares.
        if (c.eHelper == eOpener)
            CTarmexElectricDoorOpenerHelper(pWorking, m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(key);
        else
            CTarmexTopLockHelper(pWorking, m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetProfil_PBZ(), c.lProfilPbz);
        EXPECT_EQ(key.GetRebateProfile(), CString(c.pszRebate));
        EXPECT_EQ(key.GetDoorMiddleCut(), c.lMiddleCut);
    }
}

// CheckUp filters the rows found by the lock in the key, but falls back to the full list where
// that would leave nothing.
TEST_F(TopLockOpenerSealHelpersTest, TheOpenerKeepsOnlyTheRowsOfTheFieldsLockWhenThereAreAny)
{
    // Builds one row for each lock name and numbers the macros from 1. The number marks a row's
    // original place, so after filtering it tells which of several rows with the same lock
    // survived.
    const auto Rows = [](std::initializer_list<const wchar_t*> lstLocks) {
        CTVector<CPbzWorkArticleData> vct;
        long lMacro = 1;
        for (const wchar_t* psz : lstLocks) {
            CPbzWorkArticleData row;
            row.SetLock(psz);
            row.SetMacro(lMacro++);
            vct.push_back(row);
        }
        return vct;
    };
    CTarmexElectricDoorOpenerHelper helper(AddWorking(18, AddPart(18)), m_bar.Piece(), nullptr);
    CPbzWorkArticleData key;
    // The lock is set on the leaf first, because SetWorkArticleSearchInfo copies it into the key
    // and CheckUp is then given that key.
    m_pLeaf->SetLock(L"L1", 0);
    helper.SetWorkArticleSearchInfo(key);
    EXPECT_EQ(key.GetLock(), CString(L"L1"));
    CTVector<CPbzWorkArticleData> vctHits = Rows({L"L1", L"L2", L"L2", L"L1"});
    // The list is filtered in place. Rows 1 and 4 remain in their old order and the two L2 rows
    // between them go.
    helper.CheckUp(key, vctHits);
    ASSERT_EQ(vctHits.size(), 2u);
    EXPECT_EQ(vctHits[0].GetMacro(), 1);
    EXPECT_EQ(vctHits[1].GetMacro(), 4);
    // Neither row has lock L1. Both stay, so a field whose lock has no row of its own still gets a
    // result instead of an empty list.
    vctHits = Rows({L"L2", L"L3"});
    helper.CheckUp(key, vctHits);
    EXPECT_EQ(vctHits.size(), 2u);
}

// Goes through the door seal's Init by working type: which measures it writes, when it refuses the
// bar, and one case where it accepts the bar without any measure.
TEST_F(TopLockOpenerSealHelpersTest, TheDoorSealsOffsetsAndRefusals)
{
    CPbzWorking* pThreshold = AddWorking(26, AddPart(26, 30337));
    CTarmexDoorSealHelper seal(pThreshold, m_bar.Piece(), nullptr);
    ASSERT_TRUE(seal.Init());
    // The default of -1 separates an entry that was written as 0 from one that is absent, which a
    // default of 0 would not show.
    EXPECT_EQ(seal.GetFormulaMeasure().GetDouble(L"OKFF_Dist", -1.0), 0.0);
    EXPECT_FALSE(seal.GetFormulaMeasure().Includes(L"InstOffset"));

    // This part only has to be among the field's parts; no working is made for it. The gasket's
    // offset of 13.5 is expected with it present.
    AddPart(1, 0, L"806352");
    CTarmexDoorSealHelper gasket(AddWorking(2, AddPart(2, 30000)), m_bar.Piece(), nullptr);
    ASSERT_TRUE(gasket.Init());
    EXPECT_EQ(gasket.GetFormulaMeasure().GetDouble(L"InstOffset"), 13.5);

    // Profile type 207 refuses a working of type 2, the same type that was accepted just before.
    // The type is set back to 0 below so that it does not decide the double-vent cases too.
    m_bar.Piece()->SetProfileType(207);
    EXPECT_FALSE(CTarmexDoorSealHelper(AddWorking(2, AddPart(2)), m_bar.Piece(), nullptr).Init());

    // A double-vent bar of an inward-opening leaf: working type 4 on system 68 goes on without measures.
    m_bar.Piece()->SetProfileType(0);
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(58));
    m_bar.Piece()->SetSystemIDs(68, 0, 0);
    // The leaf's opening code is only a number. It counts as inward because 32 is entered in this
    // family, so the entry has to exist before the helper asks.
    CPbzDBHandling::GetObjectW()->GetSystemData()->GetOpeningCodeFamilies().Add(L"Inward", 32);
    m_pLeaf->SetOpeningCode(32);
    CTarmexDoorSealHelper inward(AddWorking(4, AddPart(4)), m_bar.Piece(), nullptr);
    EXPECT_TRUE(inward.Init());
    EXPECT_TRUE(inward.GetFormulaMeasure().IsEmpty());
    // Both the system and the working type change here, with the bar still a double vent and the
    // leaf still opening inward. Type 3 on system 40 is refused where type 4 on system 68 went on.
    m_bar.Piece()->SetSystemIDs(40, 0, 0);
    EXPECT_FALSE(CTarmexDoorSealHelper(AddWorking(3, AddPart(3)), m_bar.Piece(), nullptr).Init());
}

// The seal turns left and right unless the bar has position bit 0x20 or the host's use case is 2 or 6, and
// the gasket (working type 2) turns front and back on profile type 70 unless its fitting part is of type 48.
TEST_F(TopLockOpenerSealHelpersTest, TheDoorSealsSideChangesByPositionUseCaseProfileAndFittingType)
{
    struct SCase
    {
        const char* pszName;
        long lWorkingType;
        long lFittingType;
        long lProfileType;
        long lPositionCode;
        long lHostUseCase;
        bool bLeftRight;
        bool bFrontBack;
    };
    // The position code 0x21 has a second bit set beside 0x20, so the helper has to mask the bit
    // and not compare the whole code. Only the second case gives the fitting part another type
    // than the working, which shows that the front and back rule looks at the part.
    const SCase aCases[] = {
        {"the gasket on profile type 70", 2, 2, 70, 0, 0, true, true},
        {"the gasket of fitting type 48 on profile type 70", 2, 48, 70, 0, 0, true, false},
        {"the gasket on profile type 71", 2, 2, 71, 0, 0, true, false},
        {"the door end profile on profile type 70", 3, 3, 70, 0, 0, true, false},
        {"a bar with position bit 0x20", 2, 2, 70, 0x21, 0, false, true},
        {"host use case 2", 2, 2, 70, 0, 2, false, true},
        {"host use case 6", 2, 2, 70, 0, 6, false, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_bar.Piece()->SetProfileType(c.lProfileType);
        m_bar.Piece()->SetPositionCode(c.lPositionCode);
        CPbzWorking* pWorking = AddWorking(c.lWorkingType, AddPart(c.lFittingType));
        pWorking->SetPbzUseCase(c.lHostUseCase);
        // A new peer for each case, since the helper toggles marks on it. A mark left from an
        // earlier case would be turned back off.
        CDoorWorkingPeer door(m_bar.Piece());
        CTarmexDoorSealHelper helper(pWorking, m_bar.Piece(), &door);
        EXPECT_TRUE(helper.SetRefPointChangeParameter());
        EXPECT_EQ(door.LeftRight(), c.bLeftRight);
        EXPECT_EQ(door.FrontBack(), c.bFrontBack);
        EXPECT_FALSE(door.StartEnd());
    }
}

// The threshold seal (26/31557) is machined on a bar only where the field's threshold lets it: its first
// joint at the threshold's left side meets this bar with a joint of type 3, or meets another bar and the
// next joint there meets nothing, this bar, or another bar with a joint of type 3.
TEST_F(TopLockOpenerSealHelpersTest, TheThresholdSealNeedsTheThresholdsLeftJointsToLetItThrough)
{
    CPbzWorkPiece* pThis = m_bar.Piece();
    CTestBarBuilder bare(8, 1000.0, L"SCHWELLE", 40);
    CTestBarBuilder single(8, 1000.0, L"SCHWELLE", 40);
    // One joint here and two in the next builder, so that a missing next joint can be told from a
    // next joint that meets nothing.
    single.Joint(4, 3, 0.0, 8);
    CTestBarBuilder pair(8, 1000.0, L"SCHWELLE", 40);
    pair.Joint(4, 3, 0.0, 8).Joint(4, 3, 500.0, 8);
    // Taken before the loop reconnects the joints. They serve as bars that are not this one, and
    // there are two so that the next joint can meet a different bar from the first.
    CPbzProfile* const pOther = pair.GetJoined(0);
    CPbzProfile* const pOther2 = pair.GetJoined(1);
    struct SJoint
    {
        CPbzProfile* pJoined;
        long lType;
    };
    struct SCase
    {
        const char* pszName;
        CTestBarBuilder* pThreshold; // null: the field has none
        SJoint first, next;
        bool bMachined;
    };
    // The two cases without a partner differ: with no next joint at all the seal is refused, while
    // a next joint that meets nothing lets it through. The joint type counts for this bar only at
    // the first joint, since at the next one type 2 is enough.
    const SCase aCases[] = {
        {"no threshold", nullptr, {}, {}, false},
        {"a threshold without joints on its left side", &bare, {}, {}, false},
        {"the first joint meets this bar with type 3", &single, {pThis, 3}, {}, true},
        {"the first joint meets this bar with type 2", &single, {pThis, 2}, {}, false},
        {"the first joint meets another bar, no next joint", &single, {pOther, 3}, {}, false},
        {"the next joint meets this bar", &pair, {pOther, 2}, {pThis, 2}, true},
        {"the next joint meets nothing", &pair, {pOther, 2}, {nullptr, 2}, true},
        {"the next joint meets another bar with type 3", &pair, {pOther, 2}, {pOther2, 3}, true},
        {"the next joint meets another bar with type 2", &pair, {pOther, 2}, {pOther2, 2}, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_pLeaf->SetThresHold(c.pThreshold ? c.pThreshold->Piece() : nullptr);
        if (c.pThreshold == &single || c.pThreshold == &pair) {
            // The single threshold has room for the first entry only, so the second is ignored
            // there. The builders are shared between cases, and each pass overwrites both the
            // partner and the type of every joint it uses.
            const SJoint aJoints[] = {c.first, c.next};
            for (long i = 0; i < (c.pThreshold == &pair ? 2 : 1); ++i) {
                c.pThreshold->GetJoint(i)->SetConnectedProfile(aJoints[i].pJoined);
                c.pThreshold->GetJoint(i)->SetConnectionType(static_cast<CElmJointingType::EJointingType>(aJoints[i].lType));
            }
        }
        CTarmexDoorSealHelper helper(AddWorking(26, AddPart(26, 31557)), pThis, nullptr);
        EXPECT_EQ(helper.Init(), c.bMachined);
    }
    // The threshold builders are local to this test while the leaf belongs to the fixture, so the
    // leaf must not keep a pointer to a piece that ends here.
    m_pLeaf->SetThresHold(nullptr);
}

// The opening direction the door seal searches its rows by: the threshold seal (26/31557) of a door
// outer frame or a double-door bar by the way the leaf opens, of any other bar always outward; the gasket
// drilling (3/30337) of system 86 in use case 10 by the bar's own direction. Everything else keeps the
// record's direction.
TEST_F(TopLockOpenerSealHelpersTest, TheDoorSealsSearchDirection)
{
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    data.GetArticleFamilies().Add(L"DoorOuterFrame", L"480020");
    data.GetArticleFamilies().Add(L"DoorInward", L"480030");
    data.GetArticleFamilies().Add(L"DoorOutward", L"480040");
    // Opening code 0 is in neither family. For an outer frame it gives 30400, the same as inward,
    // so only a leaf known to open outward gives 30398.
    data.GetOpeningCodeFamilies().Add(L"Outward", 33);
    data.GetOpeningCodeFamilies().Add(L"Inward", 32);
    // A value that none of the cases expects the helper to write. If it is still in the key
    // afterwards, the helper left the direction alone.
    constexpr long lKept = 11111;
    struct SCase
    {
        const char* pszName;
        long lSystem;
        const wchar_t* pszArticle;
        long lUseCase;
        long lOpeningCode;
        long lType;
        long lCode;
        long lPbzUseCase;
        long lDirection;
    };
    // In the first two system 86 cases the leaf opens the opposite way to the bar's family. The
    // inward bar still gives 30400 with leaf code 33, so the bar decides there and not the leaf.
    const SCase aCases[] = {
        {"threshold, outer frame, leaf opens outward", 40, L"480020", 8, 33, 26, 31557, 0, 30398},
        {"threshold, outer frame, leaf opens inward", 40, L"480020", 8, 32, 26, 31557, 0, 30400},
        {"threshold, outer frame, no way of opening", 40, L"480020", 8, 0, 26, 31557, 0, 30400},
        {"threshold, double-door bar, leaf opens inward", 40, L"480010", 58, 32, 26, 31557, 0, 30400},
        {"threshold, double-door bar, leaf opens outward", 40, L"480010", 58, 33, 26, 31557, 0, 30398},
        {"threshold, plain bar, leaf opens inward: outward all the same", 40, L"480010", 8, 32, 26, 31557, 0, 30398},
        {"threshold seal of another code", 40, L"480020", 8, 32, 26, 30000, 0, lKept},
        {"another working type with the threshold's code", 40, L"480020", 8, 32, 3, 31557, 0, lKept},
        {"threshold on system 86", 86, L"480020", 8, 32, 26, 31557, 0, lKept},
        {"system 86 gasket, inward bar", 86, L"480030", 8, 33, 3, 30337, 10, 30400},
        {"system 86 gasket, outward bar", 86, L"480040", 8, 32, 3, 30337, 10, 30398},
        {"system 86 gasket, bar of neither way", 86, L"480010", 8, 32, 3, 30337, 10, lKept},
        {"system 86 gasket in another use case", 86, L"480030", 8, 32, 3, 30337, 11, lKept},
        {"system 86, another working type", 86, L"480030", 8, 32, 2, 30337, 10, lKept},
        {"system 86, another code", 86, L"480030", 8, 32, 3, 30336, 10, lKept},
        {"gasket of code 30337 on another system", 40, L"480030", 8, 32, 3, 30337, 10, lKept},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        m_bar.Piece()->SetArticleNo(c.pszArticle);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_pLeaf->SetOpeningCode(c.lOpeningCode);
        CTarmexDoorSealHelper helper(AddWorking(c.lType, AddPart(c.lType, c.lCode)), m_bar.Piece(), nullptr);
        CPbzWorkArticleData key;
        // The helper takes the use case from the key, so it has to be there before the call: 10
        // and 11 differ nowhere else and lead to different results.
        key.SetPBZUseCaseID(c.lPbzUseCase);
        key.SetOpeningDirection(lKept);
        helper.SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetOpeningDirection(), c.lDirection);
    }
}

// The cable inlet is limited by the length offset in the rebate row, and an accepted one gets a
// push distance taken from the bar's rebate.
TEST_F(TopLockOpenerSealHelpersTest, TheCableInletsRebateLimitAndPushDistance)
{
    m_pLeaf->SetOpeningDirection(30400, 0);
    // The 18 is the push distance expected in the first case, where the bar's rebate is used.
    m_bar.Rebate(6, 3, 18.0);
    struct SCase
    {
        const wchar_t* pszRebate;
        const wchar_t* pszLengthOffset;
        long lProfileType;
        PBZ::EProfileSide eSide;
        bool bInit;
        double dPush;
    };
    // An offset of exactly 20 is accepted and 20.01 is refused, so the limit is inclusive here,
    // unlike the opener's 25. Profile type 69 or a working without a side still passes but pushes
    // by 0 instead of 18.
    const SCase aCases[] = {{L"FALZ-A", L"20.0", 0, PBZ::eSideLeft, true, 18.0}, {L"FALZ-B", L"20.01", 0, PBZ::eSideLeft, false, 0.0},
                            {L"FALZ-C", L"0", 69, PBZ::eSideLeft, true, 0.0},     {L"FALZ-D", L"0", 0, PBZ::eSideNone, true, 0.0}};
    for (const SCase& c : aCases)
        AddRebateRow(c.pszRebate, 30400, 2, c.pszLengthOffset);
    for (const SCase& c : aCases) {
        CTestBarBuilder rebate(8, 500.0, c.pszRebate, 40);
        m_pLeaf->SetRebateProfiles(rebate.Piece(), rebate.Piece());
        m_bar.Piece()->SetProfileType(c.lProfileType);
        CPbzWorking* pWorking = AddWorking(53, AddPart(53));
        pWorking->SetProfileSide(c.eSide);
        CTarmexCableInletHelper helper(pWorking, m_bar.Piece(), nullptr);
        ASSERT_EQ(helper.Init(), c.bInit) << CString(c.pszRebate).ToUtf8();
        if (c.bInit) {
            // A missing entry would read as -1, so the cases with 0 also check that the distance
            // was written.
            EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"PushDist", -1.0), c.dPush) << CString(c.pszRebate).ToUtf8();
        }
    }
    // Use case 58: machined without measure, and its key keeps its use case.
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(58));
    CTarmexCableInletHelper doubleVent(AddWorking(53, AddPart(53)), m_bar.Piece(), nullptr);
    EXPECT_TRUE(doubleVent.Init());
    EXPECT_TRUE(doubleVent.GetFormulaMeasure().IsEmpty());
    CPbzWorkArticleData key;
    key.SetPBZUseCaseID(58);
    doubleVent.SetWorkArticleSearchInfo(key);
    EXPECT_EQ(key.GetPBZUseCaseID(), 58);
}

TEST_F(TopLockOpenerSealHelpersTest, TheContactPlatesSideChangeCancelsOnAnActiveVent)
{
    struct SCase
    {
        long lUseCase;
        bool bLeaf;
        bool bLeftRight;
    };
    // The mark is set when exactly one of the two holds, use case 31 or the leaf flag. With both,
    // the two changes cancel out, and with neither there is none.
    const SCase aCases[] = {{31, true, false}, {31, false, true}, {8, true, true}, {8, false, false}};
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        CPbzWorking* pWorking = AddWorking(19, AddPart(19));
        pWorking->SetLeafFlag(c.bLeaf);
        CDoorWorkingPeer door(m_bar.Piece());
        CTarmexContactPlateHelper helper(pWorking, m_bar.Piece(), &door);
        // True is returned even in the last case, where the mark stays unset, so the return value
        // does not say whether a side was changed.
        EXPECT_TRUE(helper.SetRefPointChangeParameter());
        EXPECT_EQ(door.LeftRight(), c.bLeftRight) << c.lUseCase << "/" << c.bLeaf;
    }
    // Use case 31 is machined without asking the table; the opening direction is written all the same.
    m_pLeaf->SetOpeningDirection(30400, 30398);
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(31));
    CPbzWorking* pWorking = AddWorking(19, AddPart(19));
    EXPECT_TRUE(CTarmexContactPlateHelper(pWorking, m_bar.Piece(), nullptr).Init());
    EXPECT_EQ(pWorking->GetOpeningDirection(), 30400);
    // Without a row for the rebate profile a frame bar gets no contact plate.
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(8));
    // No rebate row is added anywhere in this test. The vent above passed all the same, so it is
    // the frame's use case 8 that makes Init ask the table.
    EXPECT_FALSE(CTarmexContactPlateHelper(AddWorking(19, AddPart(19)), m_bar.Piece(), nullptr).Init());
}

// An emergency top lock (code 32107) at opening direction 30400 turns front and back unless the bar is a vent
// of system 203, and start and end whatever the bar; the opener's recess (working type 22) turns a vent's
// front and back once more. A toggle given twice leaves the mark as it was.
TEST_F(TopLockOpenerSealHelpersTest, TheEmergencyTopLocksSideChangesByVentSystemAndWorkingType)
{
    m_pLeaf->SetOpeningDirection(30400, 0);
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        long lWorkingType;
        bool bFrontBack;
        bool bStartEnd;
    };
    // Front and back counted in toggles: a vent of system 40 gets one at type 52 and two at type
    // 22, which cancel. A vent of system 203 gets none at 52 and one at 22. A frame of system 203
    // gets one, since the extra toggle of type 22 is for vents only.
    const SCase aCases[] = {
        {"a vent of system 203, the lock at the top (52)", 31, 203, 52, false, true},
        {"a vent of system 203, the opener's recess (22)", 31, 203, 22, true, true},
        {"a vent of another system, the lock at the top (52)", 31, 40, 52, true, true},
        {"a vent of another system, the opener's recess (22)", 31, 40, 22, false, true},
        {"a frame of system 203, the opener's recess (22)", 8, 203, 22, true, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_bar.Piece()->SetSystemIDs(c.lSystem, c.lSystem, 0);
        // Makes sure that the use cases mean what the case names say, 31 a vent and 8 not, before
        // the marks are judged by them.
        ASSERT_EQ(CPbzTools::IsVent(c.lUseCase), c.lUseCase == 31);
        CPbzFittingPart* pEmergency = AddPart(13, 32107);
        pEmergency->SetInstallType(30353);
        CDoorWorkingPeer door(m_bar.Piece());
        CTarmexTopLockHelper helper(AddWorking(c.lWorkingType, pEmergency), m_bar.Piece(), &door);
        // False comes back although marks have been set on the peer, so a caller must read the
        // marks and not take the result as a sign that nothing changed.
        EXPECT_FALSE(helper.SetRefPointChangeParameter());
        EXPECT_EQ(door.FrontBack(), c.bFrontBack);
        EXPECT_EQ(door.StartEnd(), c.bStartEnd);
        EXPECT_FALSE(door.LeftRight());
    }
}
