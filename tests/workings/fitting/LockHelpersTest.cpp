// The lock helpers: the install distance the lock carries to later workings, the mirrored lock, the
// fixing holes that would reach into a joined profile, and the locking plate's key and decision.

#include "FittingHelperFixture.h"

#include "dbi/DirectSQL.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzConnection.h"
#include "support/ReleaseRuleTables.h"
#include "support/TraceCapture.h"
#include "workings/fitting/TarmexDoorFittingWorking.h"
#include "workings/fitting/TarmexLockFixingHelper.h"
#include "workings/fitting/TarmexLockHelper.h"
#include "workings/fitting/TarmexLockingPlateHelper.h"

#include <map>
#include <utility>
#include <vector>

namespace {

// The map goes from measure number to value in tenths of a millimetre. A measure left out stays
// missing, which the tests use to tell a missing measure from one that is 0.
CTarmexMacro Macro(long lMacroNr, std::map<long, long> mapMasses)
{
    CTarmexMacro macro;
    macro.SetMakroNr(lMacroNr);
    macro.SetMasses(mapMasses);
    return macro;
}

// Plays the rule row that a search has found. Its first measure is a formula in text form, which
// SetExInfo evaluates.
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
    // The part starts as a lock of code 31058 with article SCHL-1. Several rules compare that
    // article with the leaf's lock, so a test decides by the leaf's lock article whether this part
    // is the leaf's own lock.
    LockHelpersTest()
    {
        m_pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(4));
        m_pPart->SetArticle(L"SCHL-1");
        m_pPart->SetFittingPartCode(31058);
    }
    // The use cases of a frame, a vent, a double vent (59) and a double door (58, of no family).
    static void SetDoorUseCases()
    {
        CPamUseCaseData frame(s_lFrameUseCase, L"Tuerblendrahmen", true);
        CPamUseCaseData vent(s_lVentUseCase, L"Tuerfluegel", true);
        vent.SetFamilies({L"Vent"});
        CPamUseCaseData doubleVent(59, L"Stulpfluegel", true);
        doubleVent.SetFamilies({L"DoubleVent"});
        CPamArticleAdmin::GetObjectW()->SetUseCases({frame, vent, doubleVent, CPamUseCaseData(58, L"Stulp", true)});
    }
    // The search key of the working with the helper, and without one.
    template <class THelper>
    std::pair<CPbzWorkArticleData, CPbzWorkArticleData> Keys(CPbzWorking* pWorking)
    {
        // The second key is made without the helper, so a test can expect an entry to be unchanged
        // without knowing its value.
        THelper helper(pWorking, m_bar.Piece(), &m_door);
        std::pair<CPbzWorkArticleData, CPbzWorkArticleData> keys;
        keys.first.SetSearchData(m_bar.Piece(), pWorking, &helper);
        keys.second.SetSearchData(m_bar.Piece(), pWorking, nullptr);
        return keys;
    }
    // A part of the code, lock number and install type puts its install type into the key's position, or not.
    struct SPosition
    {
        const char* pszName;
        long lCode;
        long lLockNumber;
        bool bNumbered;
        long lInstallType;
        // True expects the install type itself as the key's position, false the position of the
        // key made without the helper.
        bool bPosition;
    };
    // The cases change the fixture's own part, so the working passed in has to belong to that
    // part.
    template <class THelper>
    void ExpectPositions(CPbzWorking* pWorking, const std::vector<SPosition>& vctCases)
    {
        for (const SPosition& c : vctCases) {
            SCOPED_TRACE(c.pszName);
            m_pPart->SetFittingPartCode(c.lCode);
            m_pPart->SetLockNumber(c.lLockNumber, c.bNumbered);
            m_pPart->SetInstallType(c.lInstallType);
            const auto [key, plain] = Keys<THelper>(pWorking);
            EXPECT_EQ(key.GetPosition(), c.bPosition ? c.lInstallType : plain.GetPosition());
        }
    }

    CDoorWorkingPeer m_door{m_bar.Piece()};
};

// The carried value is the formula's result divided by 10, with Dummy worth 100. The distance
// comes from the leaf's lock attributes where they have one, otherwise from the working of the
// lock. The steps build on each other, as each leaves its value in the working for the next.
TEST_F(LockHelpersTest, TheLockCarriesTheInstallDistanceOfItsRuleRow)
{
    CPbzWorking* pWorking = AddWorking(6);
    CEavAttrList before;
    // The mark shows later whether the list was left alone or replaced.
    before.AddString(L"Mark", L"kept");
    pWorking->SetExInfoAttr(before);
    CTarmexLockHelper helper(pWorking, m_bar.Piece(), &m_door);

    // Neither the leaf's lock nor a lock part of the leaf's lock article: nothing changes.
    CPbzWorkArticleData hit = Hit(L"2 * Dummy");
    // The formula needs no install distance and would give 20, so the unchanged list shows that
    // the helper stops because the part is not the leaf's lock.
    helper.SetExInfo(&hit);
    EXPECT_TRUE(pWorking->GetExInfoAttr() == before);

    // The install distance of the lock's own pocket working.
    m_pLeaf->SetLock(L"SCHL-1", 0);
    CEavAttrList pocketInfo;
    pocketInfo.AddDouble(L"InstallDistance", 900.0);
    pWorking->SetWorkingInfo(pocketInfo);
    hit = Hit(L"InstallDistance + Dummy");
    // 900 + 100 = 1000, divided by 10 gives 100. The count of 1 shows that the mark is gone: the
    // helper replaces the list and does not add to it.
    helper.SetExInfo(&hit);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetCount(), 1);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"InstallDistance"), 100.0);

    // The leaf's lock attributes win; the hit's Mass1 over "Dummy" 100, in millimetres.
    CEavAttrList lock;
    lock.AddDouble(L"InstallDistance", 1050.0);
    // From here the attributes' 1050 counts instead of the working's 900: the plain formula
    // InstallDistance gives 105 further down, not 90.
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
    // The formula 1 would give 0.1, so the standing 105 shows that code 32107 writes nothing.
    hit = Hit(L"1");
    helper.SetExInfo(&hit);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"InstallDistance"), 105.0);
}

// A lock of code 32107 is mirrored with install type 30353 or 32108 when its side and the opening
// direction fit together: side 2 with 30398, or side 1 with 30400. Mirroring turns the end and
// measures from the other end of the 2000 mm bar, so measure 1 of 350 becomes 20000 - 350 = 19650.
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
        {"install type 32108, side 2, opening 30398", 2, 30398, 32108, true},
        {"side 2, opening 30400", 2, 30400, 30353, false},
        {"side 3, opening 30398", 3, 30398, 30353, false},
        {"no side", 0, 30398, 30353, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The turned end stays in the door working, so a case that is not mirrored needs a new one
        // after a case that was.
        m_door = CDoorWorkingPeer(m_bar.Piece());
        m_pLeaf->SetOpeningDirection(c.lOpeningDirection, 0);
        m_pPart->SetInstallType(c.lInstallType);
        CEavAttrList info;
        // A side of 0 leaves the attribute out, which tests a working that has no side at all and
        // not one whose side is 0.
        if (c.lStartEndSide != 0)
            info.AddLong(L"StartEndSide", c.lStartEndSide);
        pWorking->SetWorkingInfo(info);
        // The second macro has no measure 1. Mirrored, it gets 20000 - 0 = 20000; otherwise the
        // measure must stay missing and not appear as 0. Measure 2 is not touched in either case.
        CTVector<CTarmexMacro> vctMacros{Macro(500, {{1, 350}, {2, 40}}), Macro(192, {{2, 7}})};
        m_door.SetMacros(vctMacros);
        CTarmexLockHelper helper(pWorking, m_bar.Piece(), &m_door);
        // Called before SetMacros, in the order the helper needs: the decision to mirror comes
        // first, then the measures are changed.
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
    // One helper serves the whole test while the part changes, so code, lock number and install
    // type have to be read at each call.
    CTarmexLockHelper helper(pWorking, m_bar.Piece(), &m_door);
    CPbzWorkArticleData key;
    key.SetSearchData(m_bar.Piece(), pWorking, &helper);
    EXPECT_EQ(key.GetPosition(), 31092);
    m_pPart->SetFittingPartCode(30000);
    // The key is filled again, not extended: the position 31092 of the first search gives way to
    // 30351.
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
    // Init writes the sum 100 + 5 = 105 back into the working's own info, where later steps read
    // the install distance.
    EXPECT_TRUE(helper.Init());
    EXPECT_EQ(pWorking->GetWorkingInfo().GetDouble(L"InstallDistance"), 105.0);
    EXPECT_TRUE(helper.GetFormulaMeasure().IsEmpty());

    EXPECT_FALSE(helper.IsFittingWorkingForPassiveLeaf()) << "the active leaf";
    pWorking->SetLeafFlag(false);
    EXPECT_TRUE(helper.IsFittingWorkingForPassiveLeaf()) << "the passive leaf of an active and passive leaf door";
}

TEST_F(LockHelpersTest, FixingHolesThatReachIntoAJoinedProfileAreDropped)
{
    // The joined bars lie at 100 and 1900 mm, and half of a chamber of 40 reaches 20 mm to each
    // side. Measured from the lock at 1000 mm, the near edges are 120 and 1880.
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
    // Measure 3 is the hole below the lock, measure 4 the one above. 8200 is 820 mm and with the
    // 60 mm exactly fills the 880, so it stays; 8210 needs 881 and becomes 0. On a mullion (9) the
    // room runs to the far edges, 1000 - 80 = 920 mm, so 8600 still fits.
    const SCase aCases[] = {
        {"both fit exactly", 0, {{3, 8200}, {4, 8200}}, {{3, 8200}, {4, 8200}}},
        {"both reach beyond", 0, {{3, 8210}, {4, 8300}}, {{3, 0}, {4, 0}}},
        {"missing measures are written as 0", 0, {{1, 5}}, {{1, 5}, {3, 0}, {4, 0}}},
        {"a mullion counts the far halves", 9, {{3, 8600}, {4, 8600}}, {{3, 8600}, {4, 8600}}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        pWorking->SetPbzUseCase(c.lUseCase);
        // Macro 500 carries 9990 in both measures, far more than the room allows. That it survives
        // shows that the check is limited to macro 112.
        CTVector<CTarmexMacro> vctMacros{Macro(112, c.mapBefore), Macro(500, {{3, 9990}, {4, 9990}})};
        CTarmexLockFixingHelper helper(pWorking, m_bar.Piece(), &m_door);
        // The measures are changed in the vector passed in. The result is true even when both
        // holes are dropped, so it does not tell whether something changed.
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
    // A new helper for each call, so the answer comes from the present state of bar, part and
    // table and not from an earlier Init.
    const auto Init = [&] { return CTarmexLockingPlateHelper(pWorking, m_bar.Piece(), &m_door).Init(); };
    EXPECT_FALSE(Init()) << "no row: no recess";
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lVentUseCase));
    EXPECT_TRUE(Init()) << "a vent never asks";
    // Back to the frame, because a vent is accepted without the table and the checks below would
    // then prove nothing about the row.
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lFrameUseCase));

    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO RebateProfileData (Article, OpeningDirection, LengthOffset, Working) VALUES "
                L"('RP-1', '30398', '25', 2)");
    ReleaseRuleTables(); // the table is read again
    EXPECT_TRUE(Init());
    // The same row has just been accepted for code 31058. Its offset of 25 lies above the limit,
    // which counts for plate 30403.
    m_pPart->SetFittingPartCode(30403);
    EXPECT_FALSE(Init()) << "plate 30403 with a length offset above 24.99";
}

TEST_F(LockHelpersTest, TheLockingPlateKeyTakesTheLockOfItsPart)
{
    // The two locks share the type attribute but differ in the other one: bolt distance on the
    // first, handle height on the second. So the key shows which lock was read.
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
    // Without a lock number, the part finds its lock by position: 400 matches the first lock.
    m_pPart->SetLockPosition(400.0);
    CPbzWorkArticleData key = Key();
    EXPECT_EQ(key.GetLockType(), 31500);
    EXPECT_EQ(key.GetLockBoltDistance(), 12.5);
    EXPECT_EQ(key.GetProfil_PBZ(), 30407) << "a frame that is no door outer frame";

    // The part's position still says 400, yet the second lock is now read: a flagged number goes
    // before the position.
    m_pPart->SetLockNumber(2, true);
    m_pPart->SetInstallType(31093);
    key = Key();
    EXPECT_EQ(key.GetLockType(), 31600) << "a numbered lock";
    EXPECT_EQ(key.GetLockHandleHeight(), 1050.0);
    EXPECT_EQ(key.GetPosition(), 31093);

    // With no install type, sub type 4 gives the installation type 30351.
    m_pPart->SetInstallType(0);
    m_pPart->SetSubType(4);
    EXPECT_EQ(Key().GetInstallationType(), 30351);
}

// Side 2, opening direction 30398 and install type 30353 would mirror a lock of code 32107. With
// 31058 the same input leaves the end unturned and measure 1 at 350 instead of 19650.
TEST_F(LockHelpersTest, TheMirroredLockNeedsTheEmergencyLockCode)
{
    m_pPart->SetFittingPartCode(31058);
    m_pPart->SetInstallType(30353);
    m_pLeaf->SetOpeningDirection(30398, 0);
    CPbzWorking* pWorking = AddWorking(6);
    CEavAttrList info;
    info.AddLong(L"StartEndSide", 2);
    pWorking->SetWorkingInfo(info);
    CTVector<CTarmexMacro> vctMacros{Macro(500, {{1, 350}})};
    m_door.SetMacros(vctMacros);
    CTarmexLockHelper helper(pWorking, m_bar.Piece(), &m_door);
    EXPECT_TRUE(helper.SetRefPointChangeParameter());
    helper.SetMacros();
    EXPECT_FALSE(m_door.StartEnd());
    EXPECT_EQ(m_door.GetMacros()[0].GetMasses().at(1), 350);
}

// Codes 31058 and 32107 pass on the install types listed with true; 32110 is not among them. Any
// other code tried here needs lock number 2 together with its flag: number 1, or 2 without the
// flag, leaves the position as the search data filled it.
TEST_F(LockHelpersTest, TheLockPositionGoesIntoTheKeyOfLocksOnly)
{
    ExpectPositions<CTarmexLockHelper>(AddWorking(6), {
                                                          {"lock, 31092", 31058, 0, false, 31092, true},
                                                          {"lock, 31093", 31058, 0, false, 31093, true},
                                                          {"lock, 32109", 31058, 0, false, 32109, true},
                                                          {"lock, 32111", 31058, 0, false, 32111, true},
                                                          {"lock, 32110", 31058, 0, false, 32110, false},
                                                          {"emergency lock, 32109", 32107, 0, false, 32109, true},
                                                          {"other code, numbered", 30000, 2, true, 32111, true},
                                                          {"other code, number 1", 30000, 1, true, 32111, false},
                                                          {"other code, number 2 not flagged", 30000, 2, false, 32111, false},
                                                      });
}

TEST_F(LockHelpersTest, TheEmergencyOffsetIsAddedForTheEmergencyLockOnly)
{
    struct SCase
    {
        const char* pszName;
        long lCode;
        bool bOffset;
        bool bInstallDistance;
        double dExpected; // -1: no install distance
    };
    // A missing distance counts as 0 when there is an offset, so 0 + 5 = 5 is written. With
    // neither, nothing is written, and the read falls back to -1. Code 31058 keeps its 100
    // although the part has an offset.
    const SCase aCases[] = {
        {"emergency lock", 32107, true, true, 105.0},
        {"emergency lock without a distance", 32107, true, false, 5.0},
        {"emergency lock without an offset", 32107, false, true, 100.0},
        {"emergency lock with neither", 32107, false, false, -1.0},
        {"lock", 31058, true, true, 100.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // A new part and working for each case, since Init changes the working's info and an
        // earlier sum must not be counted again.
        CPbzFittingPart* pPart = AddPart(4, c.lCode, L"SCHL-1");
        CEavAttrList partInfo;
        if (c.bOffset)
            partInfo.AddDouble(L"EmLockingOffset", 5.0);
        pPart->SetInfo(partInfo);
        CPbzWorking* pWorking = AddWorking(6, pPart);
        CEavAttrList info;
        if (c.bInstallDistance)
            info.AddDouble(L"InstallDistance", 100.0);
        pWorking->SetWorkingInfo(info);
        EXPECT_TRUE(CTarmexLockHelper(pWorking, m_bar.Piece(), &m_door).Init());
        EXPECT_EQ(pWorking->GetWorkingInfo().GetDouble(L"InstallDistance", -1.0), c.dExpected);
    }
}

// The fixture's part has article SCHL-1 but the leaf's lock is SCHL-2, so the helper has to look
// for another part of the leaf. Each pocket has its own distance, so the result names the one that
// was used.
TEST_F(LockHelpersTest, TheInstallDistanceOfTheLockPartsPocketWorking)
{
    // No lock attributes with an install distance: the lock part's first pocket working (type 6) tells it.
    CPbzWorking* pWorking = AddWorking(6);
    CTarmexLockHelper helper(pWorking, m_bar.Piece(), &m_door);
    // The workings are added in the order of the calls, and that order decides which pocket counts
    // as the first.
    const auto Pocket = [&](CPbzFittingPart* pPart, long lType, double dDistance) {
        CPbzWorking* pPocket = AddWorking(lType, pPart);
        CEavAttrList info;
        info.AddDouble(L"InstallDistance", dDistance);
        pPocket->SetWorkingInfo(info);
    };
        m_pLeaf->SetLock(L"SCHL-2", 0);
    // Added first and differing in letter case alone: if case were ignored, its 300 would win and
    // the result would be 30.
    CPbzFittingPart* pLower = AddPart(4, 0, L"schl-2");
    Pocket(pLower, 6, 300.0);
    CPbzFittingPart* pLock = AddPart(4, 0, L"SCHL-2");
    // A working of type 7 on the right part is passed over although it comes first. The 600 of the
    // next one gives 60, and the 700 after it is not reached.
    Pocket(pLock, 7, 500.0);
    Pocket(pLock, 6, 600.0);
    Pocket(pLock, 6, 700.0);
    CPbzWorkArticleData hit = Hit(L"InstallDistance");
    helper.SetExInfo(&hit);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"InstallDistance", -1.0), 60.0)
        << "the first pocket of the part with the leaf's lock article, letter case included";

    // Any flagged number will do here, even 1, unlike the key's position, which needs more than
    // that. The working's own 1000 now gives 100, and the pockets of the other part no longer
    // count.
    m_pPart->SetLockNumber(1, true);
    CEavAttrList own;
    own.AddDouble(L"InstallDistance", 1000.0);
    pWorking->SetWorkingInfo(own);
    helper.SetExInfo(&hit);
    EXPECT_EQ(pWorking->GetExInfoAttr().GetDouble(L"InstallDistance", -1.0), 100.0) << "the numbered lock is its own part";
}

TEST_F(LockHelpersTest, WhichLeafTheLockHelpersServe)
{
    struct SCase
    {
        const char* pszName;
        long lOpeningType;
        bool bLeafFlag;
        bool bLock, bFixing, bPlate;
    };
    // Lock and fixing serve the passive leaf when the door has an active and a passive leaf and
    // the flag is clear. The plate differs on an ordinary leaf, where it answers true whatever the
    // flag says.
    const SCase aCases[] = {
        {"active and passive leaf, flag set", s_lAstDoor, true, false, false, false},
        {"active and passive leaf, flag clear", s_lAstDoor, false, true, true, true},
        {"ordinary leaf, flag set", 300, true, false, false, true},
        {"ordinary leaf, flag clear", 300, false, false, true, true},
    };
    CPbzWorking* pWorking = AddWorking(6);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_pLeaf->SetOpeningType(L"", c.lOpeningType);
        pWorking->SetLeafFlag(c.bLeafFlag);
        EXPECT_EQ(CTarmexLockHelper(pWorking, m_bar.Piece(), &m_door).IsFittingWorkingForPassiveLeaf(), c.bLock);
        EXPECT_EQ(CTarmexLockFixingHelper(pWorking, m_bar.Piece(), &m_door).IsFittingWorkingForPassiveLeaf(), c.bFixing);
        EXPECT_EQ(CTarmexLockingPlateHelper(pWorking, m_bar.Piece(), &m_door).IsFittingWorkingForPassiveLeaf(), c.bPlate);
    }
}

TEST_F(LockHelpersTest, TheFixingHolesOfATransomAndOfABarWithOneJoint)
{
    m_bar.Joint(1, 2, 100.0, s_lVentUseCase);
    m_bar.GetJoined(0)->SetChamber(40.0);
    CPbzWorking* pWorking = AddWorking(7);
    // No second connection is set, so the room above the lock runs to the end of the bar.
    pWorking->SetConnection(m_bar.GetJoint(0));
    CEavAttrList info;
    info.AddDouble(L"InstallDistance", 1000.0);
    pWorking->SetWorkingInfo(info);
    // Below the lock: 1000 - (100 + 20) = 880 mm, on a transom 1000 - (100 - 20) = 920 mm; above it the
    // bar's end, 2000 - 1000 = 1000 mm.
    struct SCase
    {
        long lUseCase;
        long lBelow, lAbove;
        long lBelowAfter, lAboveAfter;
    };
    // Use case 10 gets the wider room: 860 + 60 = 920 fits there, while 861 + 60 = 921 does not.
    // Use case 11 is treated like 0, so the same 8600 is dropped. Above, 940 + 60 = 1000 just fits
    // and 941 does not. Each side is decided on its own.
    const SCase aCases[] = {
        {0, 8210, 9400, 0, 9400},
        {10, 8600, 9400, 8600, 9400},
        {10, 8610, 9410, 0, 0},
        {11, 8600, 9400, 0, 9400},
    };
    for (const SCase& c : aCases) {
        pWorking->SetPbzUseCase(c.lUseCase);
        CTVector<CTarmexMacro> vctMacros{Macro(112, {{3, c.lBelow}, {4, c.lAbove}})};
        EXPECT_TRUE(CTarmexLockFixingHelper(pWorking, m_bar.Piece(), &m_door).ChangeMeasures(vctMacros));
        EXPECT_EQ(vctMacros[0].GetMasses(), (std::map<long, long>{{3, c.lBelowAfter}, {4, c.lAboveAfter}}))
            << c.lUseCase << " " << c.lBelow << " " << c.lAbove;
    }
}

TEST_F(LockHelpersTest, TheLockingPlateAsksTheTableByUseCase)
{
    // The families are needed for the double vent: 59 is accepted without a row, while 58, which
    // has no family, has to find one in the table.
    SetDoorUseCases();
    CPbzWorkPiece rebateProfile;
    rebateProfile.SetArticleNo(L"RP-1");
    m_pLeaf->SetRebateProfiles(&rebateProfile, nullptr);
    m_pLeaf->SetOpeningDirection(30398, 0);
    CPbzWorking* pWorking = AddWorking(17);
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lWorking; // of the rebate profile's row; 0: no row
        const wchar_t* pszLengthOffset;
        long lCode;
        bool bExpected;
    };
    // The length offset is checked for plate 30403 on a frame: 24.99 passes, 25 does not. The
    // double door takes the same plate with 25, and the frame takes plate 30404 with 25.
    const SCase aCases[] = {
        {"frame, double-door row", s_lFrameUseCase, 1, L"0", 31058, false},
        {"double door, double-door row", 58, 1, L"0", 31058, true},
        {"double door, no row", 58, 0, L"0", 31058, false},
        {"double vent, no row", 59, 0, L"0", 31058, true},
        {"double door, plate 30403 with a long offset", 58, 2, L"25", 30403, true},
        {"frame, plate 30403 with an offset of 24.99", s_lFrameUseCase, 2, L"24.99", 30403, true},
        {"frame, plate 30403 with an offset of 25", s_lFrameUseCase, 2, L"25", 30403, false},
        {"frame, another plate with an offset of 25", s_lFrameUseCase, 2, L"25", 30404, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        ReplaceRebateProfileRow(L"RP-1", 30398, c.lWorking, c.pszLengthOffset);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_pPart->SetFittingPartCode(c.lCode);
        EXPECT_EQ(CTarmexLockingPlateHelper(pWorking, m_bar.Piece(), &m_door).Init(), c.bExpected);
    }
}

TEST_F(LockHelpersTest, TheLockingPlateKeyByProfileSystemAndPosition)
{
    SetDoorUseCases();
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    data.GetArticleFamilies().Add(L"DoorOuterFrame", L"480020");
    CPbzSystemData::SArticleValues inward;
    // The vent type text is what marks the leaf as opening inward; it is found through the article
    // of the leaf's vent frame, here VF-IN.
    inward.strDoorVentType = L"Tuerfluegel, nach innen aufschlagend";
    data.SetArticleValues(L"VF-IN", inward);
    CPbzWorkPiece ventFrame;
    // The leaf keeps working with this object, so the loop can switch between inward and other
    // leaves by changing its article number.
    m_pLeaf->SetVentFrame(&ventFrame);
    CPbzWorking* pWorking = AddWorking(17);
    struct SCase
    {
        const char* pszName;
        long lSystem;
        long lUseCase;
        const wchar_t* pszArticle;
        const wchar_t* pszVentFrame;
        // A 0 compares with the key made without the helper and so shows that the helper leaves
        // that entry alone.
        long lProfilPbz, lProfileFaceFitted; // 0: as the search data left it
    };
    // In system 44 the profile entry is 30406 for a door outer frame and for the use cases of
    // vent, double vent and double door, and 30407 for another frame. System 85 fills the
    // face-fitted entry instead, by the leaf: 30407 when it opens inward, 30406 otherwise, with
    // the profile entry left alone.
    const SCase aCases[] = {
        {"door outer frame", 44, s_lFrameUseCase, L"480020", L"VF-1", 30406, 0},
        {"vent", 44, s_lVentUseCase, L"480010", L"VF-1", 30406, 0},
        {"double vent", 44, 59, L"480010", L"VF-1", 30406, 0},
        {"double door", 44, 58, L"480010", L"VF-1", 30406, 0},
        {"another frame", 44, s_lFrameUseCase, L"480010", L"VF-1", 30407, 0},
        {"system 85, inward leaf", 85, s_lVentUseCase, L"480010", L"VF-IN", 0, 30407},
        {"system 85, other leaf", 85, s_lFrameUseCase, L"480020", L"VF-1", 0, 30406},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_bar.Piece()->SetArticleNo(c.pszArticle);
        ventFrame.SetArticleNo(c.pszVentFrame);
        const auto [key, plain] = Keys<CTarmexLockingPlateHelper>(pWorking);
        EXPECT_EQ(key.GetProfil_PBZ(), c.lProfilPbz ? c.lProfilPbz : plain.GetProfil_PBZ());
        EXPECT_EQ(key.GetProfileFaceFitted(), c.lProfileFaceFitted ? c.lProfileFaceFitted : plain.GetProfileFaceFitted());
    }

    // The key position: a lock (31058) or a numbered lock, with install type 31092 or 31093 only.
    m_bar.Piece()->SetSystemIDs(44, 0, 0);
    // The plate is stricter than the lock helper: install type 32109 and code 32107 leave the
    // position alone here, though both count for the lock. A flagged number 2 again makes up for
    // another code, and number 1 does not.
    ExpectPositions<CTarmexLockingPlateHelper>(pWorking, {
                                                             {"lock, 31092", 31058, 0, false, 31092, true},
                                                             {"lock, 31093", 31058, 0, false, 31093, true},
                                                             {"lock, 32109", 31058, 0, false, 32109, false},
                                                             {"emergency lock, 31092", 32107, 0, false, 31092, false},
                                                             {"numbered lock", 30000, 2, true, 31092, true},
                                                             {"number 1", 30000, 1, true, 31092, false},
                                                         });
}
