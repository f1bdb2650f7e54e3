// The rule tables of the door fitting working, row by row: the bar use cases whose reference points turn
// with the DIN hand, the opening rule itself, the offsets of the leaf's door-vent type, the lock the
// measures are read from, the insert depth, the work distance of an outward double door, the AK offset,
// the PBZ depth offset, the rail measures of a sliding leaf, and the sliding variants' side changes.

#include "FittingHelperFixture.h"

#include "dbi/DirectSQL.h"
#include "pam/PamArticleAdmin.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "workings/fitting/TarmexWorkingHelper.h"

#include <vector>

namespace {

// A helper that may veto the side change and counts how often it was asked.
class CSideHelper : public CTarmexWorkingHelper
{
public:
    using CTarmexWorkingHelper::CTarmexWorkingHelper;
    // The count goes up whichever answer is given, so a test can tell a door working that never
    // asked from one that asked and was allowed. Where the door working does ask, an answer of
    // false leaves the reference points unturned.
    bool SetRefPointChangeParameter() override
    {
        ++m_nAsked;
        return m_bAllow;
    }
    bool m_bAllow = true;
    int m_nAsked = 0;
};

// A helper that hands the formulas one measure of its own and notes the macros it found at SetMacros.
class CMeasureHelper : public CTarmexWorkingHelper
{
public:
    using CTarmexWorkingHelper::CTarmexWorkingHelper;
    // The measure has the same name as the one the locks carry, so a test with a lock of 12 can
    // see from the result 77 which list was applied last.
    CEavAttrList GetFormulaMeasure() override
    {
        CEavAttrList measures;
        measures.AddDouble(L"BoltOffset", 77.0);
        return measures;
    }
    // Noting the number of macros at each call shows two things at once: how often the method was
    // called, by the length of the list, and whether the macros already existed at that moment, by
    // the values in it.
    void SetMacros() override { m_vctSeen.push_back(m_pAluWorking->GetMacros().size()); }
    std::vector<size_t> m_vctSeen;
};

// The codes mean nothing by themselves here: direction and hand come from the opening-code
// families that the constructor below registers for 51 and 52.
constexpr long s_lOutwardDinLeft = 51;
constexpr long s_lInwardDinRight = 52;
constexpr long s_lOrdinaryLeaf = 300; // an opening type that is no active and passive leaf door
constexpr long s_lDoubleVent = 59;    // a use case of the double-vent family
constexpr long s_lDoubleDoor = 58;    // the frame bar of a double door, of no family here

} // namespace

// Fixture for one bar with a leaf and a fitting part, on which a test changes a few inputs and
// reads back the measures or the side-change flags. Run starts with an empty door working, while
// Go keeps the lookup of the last run, so the tests of reuse call Run first and Go second. The
// bar, the leaf and the part are shared by the cases of a test, which therefore have to set every
// input that an earlier case may have changed.
class DoorWorkingRulesTest : public CFittingHelperTest
{
protected:
    DoorWorkingRulesTest()
    {
        // Article and code have to fit the rule rows added at the end of the constructor; a part
        // that matches no row makes no macro, and Run would return false.
        m_pPart->SetArticle(L"BAND-1");
        m_pPart->SetFittingPartCode(0);
        CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
        // Direction and hand are separate families, so each code is entered twice: 51 is outward
        // and DIN left, 52 is inward and DIN right. The opening rule combines the two, so a code
        // missing from one of them would be judged wrongly.
        data.GetOpeningCodeFamilies().Add(L"Outward", s_lOutwardDinLeft);
        data.GetOpeningCodeFamilies().Add(L"DIN_Links", s_lOutwardDinLeft);
        data.GetOpeningCodeFamilies().Add(L"Inward", s_lInwardDinRight);
        data.GetOpeningCodeFamilies().Add(L"DIN_Rechts", s_lInwardDinRight);
        CPamUseCaseData frame(s_lFrameUseCase, L"Tuerblendrahmen", true);
        frame.SetFamilies({L"OuterFrame"});
        CPamUseCaseData vent(s_lVentUseCase, L"Tuerfluegel", true);
        vent.SetFamilies({L"Vent"});
        CPamUseCaseData doubleVent(s_lDoubleVent, L"Stulpfluegel", true);
        doubleVent.SetFamilies({L"DoubleVent"});
        // Use cases 58 and 166 are registered without any family. What the tests expect for them
        // must therefore come from the number of the use case and not from membership in the frame
        // or vent families.
        CPamArticleAdmin::GetObjectW()->SetUseCases(
            {frame, vent, doubleVent, CPamUseCaseData(s_lDoubleDoor, L"Stulp", true), CPamUseCaseData(166, L"Tuer", true)});
        // The same article number is the key under which SetDoorVentType stores its values; the
        // two must stay equal or the leaf's door-vent type is not found.
        m_ventFrame.SetArticleNo(L"VF-1");
        // Every system that a test puts on the bar for a successful run needs its rows here.
        // Systems 12 and 99 are left out on purpose, because the last test needs systems without
        // rows. A new case with another system has to extend this list, or its ASSERT on Run
        // fails.
        for (long lSystem : {44L, 85L, 105L, 200L, 201L, 202L, 223L, 237L, 25L, 26L})
            AddWorkType2(L"PBZ", L"BAND-1", 500, L"1", L"0", lSystem);
    }
    // The component loader is a shared object that outlives the test, so the article measures set
    // by one test would otherwise still be there for the next one.
    ~DoorWorkingRulesTest() override { CPamComponentLoader::GetObjectW()->Reset(); }

    // Runs a fresh door fitting working (nothing kept from an earlier one) on a new working of the type;
    // false when it made no macro.
    bool Run(long lType = 2, CTarmexWorkingHelper* pHelper = nullptr, CPbzWorking* pWorking = nullptr)
    {
        // Assigning a new peer drops the rows and lock data of the last lookup but keeps the
        // object at its address, so a helper that was built with a pointer to m_door before the
        // call still points to the right door working.
        m_door = CDoorWorkingPeer(m_bar.Piece());
        // The type counts only when no working is passed; a working handed in keeps the type it
        // was created with.
        return Go(pWorking ? pWorking : AddWorking(lType), pHelper);
    }
    // Runs the working on the same door fitting working, which keeps its last lookup.
    bool Go(CPbzWorking* pWorking, CTarmexWorkingHelper* pHelper = nullptr)
    {
        // The helper is set on every call, also when it is null, so that a helper local to an
        // earlier test step is not used after it has gone out of scope.
        m_door.SetWorkingHelper(pHelper);
        return !m_door.Go(pWorking).empty();
    }
    CEavAttrList Measures() const { return m_door.GetFormula().GetMeasureList(); }
    void SetUseCase(long lUseCase) { m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase)); }
    // The type belongs to the article of the leaf's vent frame, not to the bar being worked. The
    // values are stored under that article first, then the leaf is pointed at the frame, which is
    // a member of the fixture and so stays alive during the run.
    void SetDoorVentType(const wchar_t* pszType)
    {
        CPbzSystemData::SArticleValues values;
        values.strDoorVentType = pszType;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"VF-1", values);
        m_pLeaf->SetVentFrame(&m_ventFrame);
    }
    // Appends to the caller's list only; the system becomes known once the list is handed to
    // SetSystemVector. Distances left at their default are 0 and add nothing to the measures under
    // test.
    static void AddSystem(CPamSystemVector& vctSystems, long lID, double dWorkDistance, double dDepth,
                          double dLockCylinderDistance = 0.0, const CTVector<CString>& vctFamilies = {})
    {
        CPamSystem system(lID, L"System", 3);
        system.SetWorkDistance(dWorkDistance);
        system.SetDepth(dDepth);
        system.SetLockCylinderDistance(dLockCylinderDistance);
        system.SetFamilies(vctFamilies);
        vctSystems.push_back(system);
    }

    // Lock 1 at 400 mm with "BoltOffset" 1, lock 2 at 1050 mm with "BoltOffset" 2.
    void AddTwoLocks()
    {
        // The two values differ so that the measure read back tells which lock was chosen: 1 means
        // the lock at 400 mm, 2 the lock at 1050 mm.
        m_pLeaf->AddLock(400.0, 1, One(L"BoltOffset", 1.0));
        m_pLeaf->AddLock(1050.0, 2, One(L"BoltOffset", 2.0));
    }
    static CEavAttrList One(const wchar_t* pszName, double dValue)
    {
        CEavAttrList list;
        list.AddDouble(pszName, dValue);
        return list;
    }

    // Built from the bar of the base fixture, which is constructed before the members of this
    // class.
    CDoorWorkingPeer m_door{m_bar.Piece()};
    CPbzWorkPiece m_ventFrame;
};

TEST_F(DoorWorkingRulesTest, OnlyTheListedBarUseCasesTurnWithTheDinHand)
{
    // The leaf is an active and passive leaf door hinged DIN right: the rule holds; the use case decides.
    m_bar.Piece()->SetPositionCode(1);
    const long alTurned[] = {8, 9, 10, 11, 22, 23, 27, 30, 31, 58, 59, 159, 166, 168, 169, 172, 178, 193, 204, 205, 206, 378, 394};
    // These are mostly the direct neighbours of the turned use cases: 27 turns while 26 and 28 do
    // not, and 58 and 59 turn while 57 and 60 do not. A range written in place of single numbers
    // would be caught here.
    const long alKept[] = {7, 12, 21, 24, 26, 28, 29, 32, 57, 60, 158, 160, 165, 167, 170, 171, 173, 177, 179, 192, 194, 203, 207,
                           377, 379, 393, 395};
    for (long lUseCase : alTurned) {
        SetUseCase(lUseCase);
        ASSERT_TRUE(Run());
        EXPECT_TRUE(m_door.LeftRight()) << "use case " << lUseCase;
    }
    for (long lUseCase : alKept) {
        SetUseCase(lUseCase);
        // Without this check the two expectations below could pass for the wrong reason, since a
        // run that ends early because it finds no rows may leave both flags false.
        ASSERT_TRUE(Run());
        EXPECT_FALSE(m_door.LeftRight()) << "use case " << lUseCase;
        EXPECT_FALSE(m_door.StartEnd()) << "use case " << lUseCase;
    }
}

TEST_F(DoorWorkingRulesTest, TheOpeningRuleAndThePositionCodeChooseTheSideChange)
{
    struct SCase
    {
        const char* pszName;
        long lOpeningType;
        long lOpeningCode;
        long lPositionCode;
        bool bStartEnd, bLeftRight;
    };
    // Two decisions are crossed. An active and passive leaf door turns when it is DIN right,
    // whatever its direction; an ordinary leaf turns for inward DIN right and outward DIN left. If
    // it turns, position codes 1 and 3 swap left and right, 2 and 4 swap start and end, and 0
    // swaps nothing.
    const SCase aCases[] = {
        {"active and passive leaf, DIN right, vertical", s_lAstDoor, s_lOutwardDinRight, 1, false, true},
        {"active and passive leaf, DIN right, vertical 3", s_lAstDoor, s_lOutwardDinRight, 3, false, true},
        {"active and passive leaf, DIN right, horizontal", s_lAstDoor, s_lOutwardDinRight, 2, true, false},
        {"active and passive leaf, DIN right, horizontal 4", s_lAstDoor, s_lOutwardDinRight, 4, true, false},
        {"active and passive leaf, DIN right, neither direction", s_lAstDoor, s_lOutwardDinRight, 0, false, false},
        {"active and passive leaf, inward DIN right", s_lAstDoor, s_lInwardDinRight, 1, false, true},
        {"active and passive leaf, DIN left", s_lAstDoor, s_lInwardDinLeft, 1, false, false},
        {"active and passive leaf, outward DIN left", s_lAstDoor, s_lOutwardDinLeft, 1, false, false},
        {"ordinary leaf, inward DIN right", s_lOrdinaryLeaf, s_lInwardDinRight, 1, false, true},
        {"ordinary leaf, outward DIN left", s_lOrdinaryLeaf, s_lOutwardDinLeft, 2, true, false},
        {"ordinary leaf, outward DIN right", s_lOrdinaryLeaf, s_lOutwardDinRight, 1, false, false},
        {"ordinary leaf, inward DIN left", s_lOrdinaryLeaf, s_lInwardDinLeft, 1, false, false},
    };
    // Use case 8 is one of those that turn with the hand, so a false flag in a case below comes
    // from the opening rule or the position code.
    SetUseCase(8);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_pLeaf->SetOpeningType(L"", c.lOpeningType);
        m_pLeaf->SetOpeningCode(c.lOpeningCode);
        m_bar.Piece()->SetPositionCode(c.lPositionCode);
        ASSERT_TRUE(Run());
        EXPECT_EQ(m_door.StartEnd(), c.bStartEnd);
        EXPECT_EQ(m_door.LeftRight(), c.bLeftRight);
    }
}

TEST_F(DoorWorkingRulesTest, TheDoorVentTypeOfTheLeafGivesTheWorkAndSideOffsets)
{
    // No door system: the system's work distance and lock-cylinder distance are 0, so the work distance
    // is the work offset and a bar's side distance the side offset.
    struct SCase
    {
        const char* pszName;
        const wchar_t* pszDoorVentType;
        long lUseCase;
        long lSystem;
        long lProfileType;
        bool bDoorVariant;
        double dWorkOffset, dSideOffset;
    };
    const wchar_t* const pszInward = L"Tuerfluegel, nach innen aufschlagend";
    const wchar_t* const pszOutward = L"Tuerfluegel, nach aussen aufschlagend";
    // Which offset applies depends on the door-vent type, the use-case family and the system
    // together. In system 85, for example, an inward vent gets a work offset of 1.5 and its frame
    // -7, and an outward door has the two exchanged, while the vent's side offset stays 5.5. The
    // double-door offset of 5 needs use case 58, a system of 25, 26, 200 or 201, profile type 79
    // or 80, and no door variant.
    const SCase aCases[] = {
        {"inward, vent", pszInward, s_lVentUseCase, 44, 0, false, 10.0, 10.0},
        {"inward, vent of system 85", pszInward, s_lVentUseCase, 85, 0, false, 1.5, 5.5},
        {"inward, double vent", pszInward, s_lDoubleVent, 44, 0, false, 10.0, 0.0},
        {"inward, double vent of system 85", pszInward, s_lDoubleVent, 85, 0, false, -7.0, 0.0},
        {"inward, frame", pszInward, s_lFrameUseCase, 44, 0, false, 0.0, 0.0},
        {"inward, frame of system 85", pszInward, s_lFrameUseCase, 85, 0, false, -7.0, 0.0},
        {"outward, vent of system 85", pszOutward, s_lVentUseCase, 85, 0, false, -7.0, 5.5},
        {"outward, frame of system 85", pszOutward, s_lFrameUseCase, 85, 0, false, 1.5, 0.0},
        {"outward, vent of another system", pszOutward, s_lVentUseCase, 44, 0, false, 0.0, 0.0},
        {"a text that only contains the outward type", L"Tuerfluegel, nach aussen aufschlagend, Glas", s_lVentUseCase, 85, 0,
         false, 0.0, 0.0},
        {"double door 200, type 79", L"", s_lDoubleDoor, 200, 79, false, 5.0, 0.0},
        {"double door 25, type 80", L"", s_lDoubleDoor, 25, 80, false, 5.0, 0.0},
        {"double door 26, type 79", L"", s_lDoubleDoor, 26, 79, false, 5.0, 0.0},
        {"double door 201, type 80", L"", s_lDoubleDoor, 201, 80, false, 5.0, 0.0},
        {"double door 200, door variant", L"", s_lDoubleDoor, 200, 79, true, 0.0, 0.0},
        {"double door 200, type 81", L"", s_lDoubleDoor, 200, 81, false, 0.0, 0.0},
        {"double door 202", L"", s_lDoubleDoor, 202, 79, false, 0.0, 0.0},
        {"frame of 200, type 79", L"", s_lFrameUseCase, 200, 79, false, 0.0, 0.0},
        {"inward type wins over the double door", pszInward, s_lDoubleDoor, 200, 79, false, 0.0, 0.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        SetDoorVentType(c.pszDoorVentType);
        SetUseCase(c.lUseCase);
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        m_bar.Piece()->SetProfileType(c.lProfileType);
        m_bar.Piece()->SetDoorVariant(c.bDoorVariant);
        ASSERT_TRUE(Run());
        const CEavAttrList measures = Measures();
        // The fallback -99 is none of the expected offsets, so a measure missing from the list
        // cannot pass for a 0 or a -7.
        EXPECT_EQ(measures.GetDouble(L"SystemWorkDistance", -99.0), c.dWorkOffset);
        EXPECT_EQ(measures.GetDouble(L"SideDistance", -99.0), c.dSideOffset);
    }
}

TEST_F(DoorWorkingRulesTest, TheLockOfThePartGivesTheLockMeasures)
{
    AddTwoLocks();
    struct SCase
    {
        const char* pszName;
        double dLockPosition;
        long lLockNumber;
        bool bNumbered;
        double dBoltOffset;
    };
    // The order is position, then number, then the lock at 0. A position of 0.1 still counts as
    // none, and a number counts only if it is flagged as given and is not 0. So position 400 with
    // number 2 reads lock 1, while position 0.1 with number 2 reads lock 2.
    const SCase aCases[] = {
        {"by the position", 1050.0, 0, false, 2.0},
        {"a position of 0.1 is none: by the number", 0.1, 2, true, 2.0},
        {"neither: the lock at 0, so the first", 0.0, 2, false, 1.0},
        {"by the number", 0.0, 2, true, 2.0},
        {"number 0: the lock at 0", 0.0, 0, true, 1.0},
        {"the position before the number", 400.0, 2, true, 1.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_pPart->SetLockPosition(c.dLockPosition);
        m_pPart->SetLockNumber(c.lLockNumber, c.bNumbered);
        ASSERT_TRUE(Run());
        EXPECT_EQ(Measures().GetDouble(L"BoltOffset", -1.0), c.dBoltOffset);
    }
}

TEST_F(DoorWorkingRulesTest, AReusedLookupReadsTheLockAgainOnlyForAnotherLock)
{
    AddTwoLocks();
    struct SCase
    {
        const char* pszName;
        double dFirstPosition;
        long lFirstNumber;
        bool bFirstNumbered;
        double dSecondPosition;
        long lSecondNumber;
        bool bSecondNumbered;
        double dSecondBoltOffset;
    };
    // A second part is taken to have another lock if its position differs, or if both parts are
    // numbered and the numbers differ. In the last case only the second part is numbered, so the
    // lock data of the first is kept and the result stays 1 although lock 2 carries 2.
    const SCase aCases[] = {
        {"another position", 400.0, 0, false, 1050.0, 0, false, 2.0},
        {"the same position", 400.0, 0, false, 400.0, 2, true, 1.0},
        {"both numbered, other numbers", 0.0, 1, true, 0.0, 2, true, 2.0},
        {"only the second numbered", 0.0, 1, false, 0.0, 2, true, 1.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_pPart->SetLockPosition(c.dFirstPosition);
        m_pPart->SetLockNumber(c.lFirstNumber, c.bFirstNumbered);
        CPbzFittingPart* pSecond = AddPart(1, 0, L"BAND-1");
        pSecond->SetLockPosition(c.dSecondPosition);
        pSecond->SetLockNumber(c.lSecondNumber, c.bSecondNumbered);
        ASSERT_TRUE(Run());
        // Go and not Run: the door working has to keep the lookup of the first part, or the lock
        // would be read afresh in every case and nothing about reuse would be tested.
        ASSERT_TRUE(Go(AddWorking(2, pSecond)));
        EXPECT_EQ(Measures().GetDouble(L"BoltOffset", -1.0), c.dSecondBoltOffset);
    }
}

TEST_F(DoorWorkingRulesTest, AReusedLookupReadsTheLockOfAnotherFieldAgain)
{
    // The second part sits at the same lock position, but in a leaf of its own whose lock differs.
    AddTwoLocks();
    m_bar.Field(2, s_lAstDoor, s_lOutwardDinRight);
    CPbzField* pOtherLeaf = m_bar.GetField(2);
    pOtherLeaf->AddLock(400.0, 1, One(L"BoltOffset", 5.0));
    m_pPart->SetLockPosition(400.0);
    CPbzFittingPart* pSecond = AddPart(1, 0, L"BAND-1");
    pSecond->SetField(pOtherLeaf);
    pSecond->SetLockPosition(400.0);
    ASSERT_TRUE(Run());
    // This first reading proves that lock data of the first leaf is held before the second part is
    // run; only then does the 5 below show that a change of field leads to a new reading at an
    // equal position.
    EXPECT_EQ(Measures().GetDouble(L"BoltOffset", -1.0), 1.0);
    ASSERT_TRUE(Go(AddWorking(2, pSecond)));
    EXPECT_EQ(Measures().GetDouble(L"BoltOffset", -1.0), 5.0);
}

TEST_F(DoorWorkingRulesTest, TheInsertDepthComesWithTheVentsOfThreeSystems)
{
    CEavAttrList profile;
    profile.AddDouble(L"dInsertDepth", 23.5);
    CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"480010", profile);
    struct SCase
    {
        long lSystem;
        long lUseCase;
        bool bInsertDepth;
    };
    // System and family must both fit: 223 gives the depth to a vent but not to a double vent, and
    // 105 gives it to a vent but not to a frame.
    const SCase aCases[] = {{105, s_lVentUseCase, true},  {223, s_lVentUseCase, true},   {237, s_lVentUseCase, true},
                            {44, s_lVentUseCase, false},  {105, s_lFrameUseCase, false}, {223, s_lDoubleVent, false}};
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        SetUseCase(c.lUseCase);
        ASSERT_TRUE(Run());
        const CEavAttrList measures = Measures();
        // Presence is checked and not a default value, because the rule is that the entry is left
        // out altogether, which a formula can tell from a depth of 0.
        EXPECT_EQ(measures.Includes(L"InsertDepth"), c.bInsertDepth) << c.lSystem << " " << c.lUseCase;
        if (c.bInsertDepth) {
            EXPECT_EQ(measures.GetDouble(L"InsertDepth"), 23.5);
        }
    }
    // A vent of system 105 whose profile has no insert depth gets none.
    CPamComponentLoader::GetObjectW()->Reset();
    m_bar.Piece()->SetSystemIDs(105, 0, 0);
    SetUseCase(s_lVentUseCase);
    ASSERT_TRUE(Run());
    EXPECT_FALSE(Measures().Includes(L"InsertDepth"));
}

TEST_F(DoorWorkingRulesTest, TheWorkDistanceOfAnOutwardDoubleDoor)
{
    // Door system 90: work distance 20, depth 60; 91 the same with the Dorvik HD profiles. The bar's
    // PBZ depth is 70, so the depth difference is 10.
    CPamSystemVector vctSystems;
    AddSystem(vctSystems, 90, 20.0, 60.0);
    AddSystem(vctSystems, 91, 20.0, 60.0, 0.0, {L"Dorvik_HD"});
    CPamArticleAdmin::GetObjectW()->SetSystemVector(vctSystems);
    // The Dorvik HD exception needs the family on both sides, on the door system (91) and on the
    // article of the leaf's vent frame (VF-HD). With one of them alone the distance of the table
    // still applies.
    CPbzDBHandling::GetObjectW()->GetSystemData()->GetArticleFamilies().Add(L"Dorvik_HD", L"VF-HD");
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // The row is for article 480011 and direction 30400; the cases marked "no row" use article
    // 480010 and so fall through to the rebates.
    sql.Execute(L"INSERT INTO RebateProfileData (Article, OpeningDirection, PBZWorkDistance, Working) VALUES "
                L"('480011', '30400', '12.5', 2)");
    m_pLeaf->SetVentFrame(&m_ventFrame);
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lOpeningDirection;
        const wchar_t* pszArticle; // 480011 has a work distance in the rebate-profile table
        long lDoorSystem;
        const wchar_t* pszVentFrame;
        long lSystem;
        long lRebate4Kind;
        double dRebate4Depth;
        long lRebate6Kind;
        double dRebate6Depth;
        double dExpected;
    };
    // On an outward double door the table's 12.5 comes first. Without a row, a rebate of kind 4 or
    // 9 decides, number 4 before number 6, and the result is 15 plus its depth: 3 gives 18, 5
    // gives 20. If neither fits, or the depth is only 0.1, or the bar is of system 85, it is the
    // system's 20 plus the depth difference 10, so 30. The last four cases use door systems
    // missing from the list, whose own distance is 0.
    const SCase aCases[] = {
        {"double door, the table's distance", s_lDoubleDoor, 30400, L"480011", 90, L"VF-1", 44, 0, 0.0, 0, 0.0, 12.5},
        {"double vent, the table's distance", s_lDoubleVent, 30400, L"480011", 90, L"VF-1", 44, 0, 0.0, 0, 0.0, 12.5},
        {"Dorvik HD system and leaf", s_lDoubleDoor, 30400, L"480011", 91, L"VF-HD", 44, 0, 0.0, 0, 0.0, 20.0},
        {"Dorvik HD system only", s_lDoubleDoor, 30400, L"480011", 91, L"VF-1", 44, 0, 0.0, 0, 0.0, 12.5},
        {"Dorvik HD leaf only", s_lDoubleDoor, 30400, L"480011", 90, L"VF-HD", 44, 0, 0.0, 0, 0.0, 12.5},
        {"no row, rebate 4 of kind 4", s_lDoubleDoor, 30400, L"480010", 90, L"VF-1", 44, 4, 3.0, 0, 0.0, 18.0},
        {"no row, rebate 4 of kind 9", s_lDoubleDoor, 30400, L"480010", 90, L"VF-1", 44, 9, 4.0, 0, 0.0, 19.0},
        {"no row, rebate 6 of kind 9", s_lDoubleDoor, 30400, L"480010", 90, L"VF-1", 44, 3, 3.0, 9, 5.0, 20.0},
        {"no row, rebate 6 of kind 4", s_lDoubleDoor, 30400, L"480010", 90, L"VF-1", 44, 0, 0.0, 4, 2.0, 17.0},
        {"no row, rebate 4 before 6", s_lDoubleDoor, 30400, L"480010", 90, L"VF-1", 44, 4, 3.0, 4, 5.0, 18.0},
        {"no row, a rebate 0.1 deep", s_lDoubleDoor, 30400, L"480010", 90, L"VF-1", 44, 4, 0.1, 0, 0.0, 30.0},
        {"no row, no work rebate", s_lDoubleDoor, 30400, L"480010", 90, L"VF-1", 44, 3, 3.0, 5, 3.0, 30.0},
        {"no row, system 85", s_lDoubleDoor, 30400, L"480010", 90, L"VF-1", 85, 4, 3.0, 0, 0.0, 30.0},
        {"inward", s_lDoubleDoor, 30398, L"480011", 90, L"VF-1", 44, 4, 3.0, 0, 0.0, 20.0},
        {"a frame", s_lFrameUseCase, 30400, L"480011", 90, L"VF-1", 44, 4, 3.0, 0, 0.0, 20.0},
        {"door vent 166 of door system 201", 166, 30398, L"480010", 201, L"VF-1", 44, 0, 0.0, 0, 0.0, 17.0},
        {"door vent 31 of door system 26", s_lVentUseCase, 30398, L"480010", 26, L"VF-1", 44, 0, 0.0, 0, 0.0, 17.0},
        {"door vent 31 of door system 27", s_lVentUseCase, 30398, L"480010", 27, L"VF-1", 44, 0, 0.0, 0, 0.0, 0.0},
        {"frame of door system 200", s_lFrameUseCase, 30398, L"480010", 200, L"VF-1", 44, 0, 0.0, 0, 0.0, 0.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        SetUseCase(c.lUseCase);
        m_bar.Piece()->SetArticleNo(c.pszArticle);
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        m_bar.Piece()->SetPbzDepth(70.0);
        // Both rebates are set in every case, with kind 0 and depth 0 where the case has none,
        // since the bar still carries those of the case before.
        m_bar.Rebate(4, c.lRebate4Kind, 20.0, c.dRebate4Depth).Rebate(6, c.lRebate6Kind, 20.0, c.dRebate6Depth);
        m_ventFrame.SetArticleNo(c.pszVentFrame);
        m_pLeaf->SetDoorSystem(c.lDoorSystem, c.lDoorSystem);
        CPbzWorking* pWorking = AddWorking(2);
        // The direction belongs to the working, so it must be set before the run; that is why the
        // working is made here and handed to Run.
        pWorking->SetOpeningDirection(c.lOpeningDirection);
        ASSERT_TRUE(Run(2, nullptr, pWorking));
        EXPECT_EQ(Measures().GetDouble(L"SystemWorkDistance", -99.0), c.dExpected);
    }

    // Working types 18 and 22 keep the work distance on an outward double door.
    SetUseCase(s_lDoubleDoor);
    m_bar.Piece()->SetArticleNo(L"480011");
    m_bar.Piece()->SetSystemIDs(44, 0, 0);
    m_ventFrame.SetArticleNo(L"VF-1");
    m_pLeaf->SetDoorSystem(90, 90);
    struct SType
    {
        long lType;
        double dExpected;
    };
    for (const SType& c : {SType{18, 20.0}, SType{22, 20.0}, SType{21, 12.5}, SType{17, 12.5}}) {
        CPbzWorking* pWorking = AddWorking(c.lType);
        pWorking->SetOpeningDirection(30400);
        // The measures alone, as the working's run makes them once its rows are found.
        CDoorWorkingPeer door(m_bar.Piece());
        // Working and helper have to be set before SetWorkingConditions, and the conditions have
        // to hold before the measures are made. Calling the steps directly leaves out the row
        // lookup, so these types need no rule rows.
        door.SetWorking(pWorking);
        door.SetWorkingHelper(nullptr);
        ASSERT_TRUE(door.SetWorkingConditions());
        door.SetFormulaMeasure();
        EXPECT_EQ(door.GetFormula().GetMeasureList().GetDouble(L"SystemWorkDistance", -99.0), c.dExpected) << c.lType;
    }
}

TEST_F(DoorWorkingRulesTest, TheAkOffsetOfTheFamiliesProfileTypesAndRebateDepths)
{
    CPamSystemVector vctSystems;
    AddSystem(vctSystems, 44, 0.0, 0.0, 0.0, {L"AK"});
    AddSystem(vctSystems, 105, 0.0, 0.0, 0.0, {L"SL"});
    CPamArticleAdmin::GetObjectW()->SetSystemVector(vctSystems);
    struct SCase
    {
        long lSystem;
        long lProfileType;
        double dRebateDepth;
        double dExpected;
    };
    // The offset is the depth of rebate 4 less 5, so 14 gives 9 and 15 gives 10. It needs a system
    // of family AK or SL, profile type 506, 514 or 515, and one of these two depths; 13 and 16
    // already give 0. System 223 is not in the list and so has no family.
    const SCase aCases[] = {
        {44, 506, 14.0, 9.0}, {44, 514, 15.0, 10.0}, {44, 515, 14.0, 9.0}, {105, 506, 15.0, 10.0}, {105, 515, 14.0, 9.0},
        {44, 506, 16.0, 0.0}, {44, 506, 13.0, 0.0},  {44, 507, 14.0, 0.0}, {44, 505, 14.0, 0.0},   {223, 506, 14.0, 0.0},
    };
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        m_bar.Piece()->SetProfileType(c.lProfileType);
        m_bar.Rebate(4, 3, 20.0, c.dRebateDepth);
        ASSERT_TRUE(Run());
        EXPECT_EQ(Measures().GetDouble(L"OffsetAK", -1.0), c.dExpected)
            << c.lSystem << " " << c.lProfileType << " " << c.dRebateDepth;
    }
}

TEST_F(DoorWorkingRulesTest, TheDepthOffsetNeedsBothDepths)
{
    struct SCase
    {
        double dPbzDepth;
        double dProfileDepth;
        double dExpected;
    };
    // The offset is the profile depth less the PBZ depth, 70 - 61.5 = 8.5. It is 0 when either
    // depth is missing, and a PBZ depth of 0.1 still counts as missing, while 0.5 is used and
    // gives 69.5.
    const SCase aCases[] = {{61.5, 70.0, 8.5}, {61.5, 0.0, 0.0}, {0.1, 70.0, 0.0}, {0.5, 70.0, 69.5}};
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetPbzDepth(c.dPbzDepth);
        m_bar.Piece()->SetDepth(c.dProfileDepth);
        ASSERT_TRUE(Run());
        const CEavAttrList measures = Measures();
        EXPECT_EQ(measures.GetDouble(L"DepthPBZOffset", -1.0), c.dExpected) << c.dPbzDepth << " " << c.dProfileDepth;
        EXPECT_EQ(measures.GetDouble(L"ProfileDepth", -1.0), c.dProfileDepth);
        EXPECT_EQ(measures.GetDouble(L"Length", -1.0), 2000.0);
    }
}

TEST_F(DoorWorkingRulesTest, ASlidingLeafGetsTheRailMeasuresOfItsProfile)
{
    // The leaf counts as sliding through the family of its opening type, so the type must be
    // registered with that family before the leaf is given it.
    CPbzDBHandling::GetObjectW()->GetSystemData()->AddOpeningType({500, L"2A", {L"SlidingOpening"}});
    CEavAttrList profile;
    profile.AddDouble(L"dRailHigh", 31.0);
    profile.AddDouble(L"dOuterRailMiddle", 12.5);
    CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"480010", profile);
    m_pLeaf->SetOpeningType(L"2A", 500);
    ASSERT_TRUE(Run());
    CEavAttrList measures = Measures();
    EXPECT_EQ(measures.GetDouble(L"RailHigh", -1.0), 31.0);
    // For a sliding leaf a measure unknown to the profile is entered as 0, so a formula that names
    // it still finds a value.
    EXPECT_EQ(measures.GetDouble(L"InnerRailMiddle", -1.0), 0.0) << "absent from the profile";
    EXPECT_EQ(measures.GetDouble(L"OuterRailMiddle", -1.0), 12.5);

    // The measures of the article remain loaded; the entry disappears only because the leaf is no
    // longer of a sliding type.
    m_pLeaf->SetOpeningType(L"70", s_lAstDoor);
    ASSERT_TRUE(Run());
    EXPECT_FALSE(Measures().Includes(L"RailHigh"));
}

TEST_F(DoorWorkingRulesTest, TheSlidingVariantLetsAHelperVetoOnlyForItsTwoWorkingTypes)
{
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetKindFamily(L"SlidingOpening", {9});
    m_pLeaf->SetOpeningKind(9);
    SetUseCase(198);
    m_bar.Piece()->SetPositionCode(3);
    struct SCase
    {
        long lType;
        bool bAllow;
        bool bLeftRight;
        int nAsked;
    };
    // Types 84 and 306 ask the helper once and follow its answer. The other types turn the side
    // without asking, so a helper that refuses has no effect on them; 85 and 305 are there as
    // direct neighbours.
    const SCase aCases[] = {{84, false, false, 1}, {306, false, false, 1}, {84, true, true, 1}, {306, true, true, 1},
                            {2, false, true, 0},   {85, false, true, 0},   {305, false, true, 0}};
    for (const SCase& c : aCases) {
        // The side change alone, as the working's run calls it once its rows are found.
        CPbzWorking* pWorking = AddWorking(c.lType);
        CDoorWorkingPeer door(m_bar.Piece());
        // A new helper for each case starts its count at 0. It is declared after the door working
        // it points to and is therefore destroyed before it.
        CSideHelper helper(pWorking, m_bar.Piece(), &door);
        helper.m_bAllow = c.bAllow;
        door.SetWorking(pWorking);
        door.SetWorkingHelper(&helper);
        ASSERT_TRUE(door.SetWorkingConditions());
        door.SetRefPointChangeParameter();
        EXPECT_EQ(door.LeftRight(), c.bLeftRight) << c.lType << " " << c.bAllow;
        EXPECT_EQ(helper.m_nAsked, c.nAsked) << c.lType;
    }
    // The same through a whole run of a working with rows.
    CPbzWorking* pWorking = AddWorking(2);
    CSideHelper helper(pWorking, m_bar.Piece(), &m_door);
    helper.m_bAllow = false;
    ASSERT_TRUE(Run(2, &helper, pWorking));
    EXPECT_TRUE(m_door.LeftRight());
    EXPECT_EQ(helper.m_nAsked, 0);
}

TEST_F(DoorWorkingRulesTest, TheUnmarkedFoldSlidingBarOf292TurnsItsFaceForWorkingType18)
{
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetKindFamily(L"FoldSlidingOpening", {8});
    m_pLeaf->SetOpeningKind(8);
    SetUseCase(178);
    m_bar.Piece()->SetProfileType(292);
    m_bar.Piece()->SetPositionCode(0x101);
    struct SCase
    {
        long lType;
        long lOpeningCode;
        bool bFrontBack;
    };
    // The face turns for type 18 with an outward DIN right leaf and for type 17 with an inward DIN
    // left one, so the two types always give opposite results for the same leaf. The left and
    // right change does not depend on either.
    const SCase aCases[] = {{18, s_lOutwardDinRight, true}, {18, s_lInwardDinLeft, false}, {17, s_lOutwardDinRight, false},
                            {17, s_lInwardDinLeft, true}};
    for (const SCase& c : aCases) {
        m_pLeaf->SetOpeningCode(c.lOpeningCode);
        CPbzWorking* pWorking = AddWorking(c.lType);
        CDoorWorkingPeer door(m_bar.Piece());
        door.SetWorking(pWorking);
        door.SetWorkingHelper(nullptr);
        ASSERT_TRUE(door.SetWorkingConditions());
        door.SetRefPointChangeParameter();
        EXPECT_EQ(door.FrontBack(), c.bFrontBack) << c.lType << " " << c.lOpeningCode;
        EXPECT_TRUE(door.LeftRight()) << "the left side of its kind";
    }
}

TEST_F(DoorWorkingRulesTest, TheFoldSlidingBarsOf201LeaveTheSideToTheHelper)
{
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetKindFamily(L"FoldSlidingOpening", {8});
    m_pLeaf->SetOpeningKind(8);
    m_bar.Piece()->SetPositionCode(0x13);
    for (long lUseCase : {201L, 198L}) {
        SetUseCase(lUseCase);
        CPbzWorking* pWorking = AddWorking(2);
        CSideHelper helper(pWorking, m_bar.Piece(), &m_door);
        // The helper always refuses, so for use case 201 the unturned side is its doing, and for
        // 198 the turned side shows that it was not consulted.
        helper.m_bAllow = false;
        ASSERT_TRUE(Run(2, &helper, pWorking));
        EXPECT_EQ(helper.m_nAsked, lUseCase == 201 ? 1 : 0) << lUseCase;
        EXPECT_EQ(m_door.LeftRight(), lUseCase == 198) << lUseCase;
    }
}

TEST_F(DoorWorkingRulesTest, TheBarsOwnMeasuresAndTheOrderOfTheLists)
{
    // The working info first, the bar's values over it, the lock data over those, the helper's last.
    m_bar.Piece()->SetChamber(62.0);
    m_bar.Piece()->SetEmergencyProfile(true);
    m_bar.Piece()->SetOutReinforce(3.5);
    m_bar.Piece()->SetDepth(80.0);
    CEavAttrList lock;
    lock.AddDouble(L"BoltOffset", 12.0);
    // This collides with the bar's own depth of 80 on purpose, as the working info's length of 1
    // below collides with the bar's 2000: the value that survives shows which list was written
    // later.
    lock.AddDouble(L"ProfileDepth", 1.0);
    // The part has no lock position or number here, so the lock at 0 is the one that is read.
    m_pLeaf->AddLock(0.0, 1, lock);
    CPbzWorking* pWorking = AddWorking(2);
    CEavAttrList info;
    info.AddDouble(L"Marke", 5.0);
    info.AddDouble(L"Length", 1.0);
    pWorking->SetWorkingInfo(info);
    ASSERT_TRUE(Run(2, nullptr, pWorking));
    CEavAttrList measures = Measures();
    EXPECT_EQ(measures.GetDouble(L"Marke", -1.0), 5.0);
    EXPECT_EQ(measures.GetDouble(L"Length", -1.0), 2000.0) << "the bar's length over the working info";
    EXPECT_EQ(measures.GetDouble(L"Chamber", -1.0), 62.0);
    EXPECT_EQ(measures.GetDouble(L"ProfileDepth", -1.0), 1.0) << "the lock data over the bar's depth";
    EXPECT_TRUE(measures.GetBool(L"bEmergencyProfile", false));
    EXPECT_EQ(measures.GetDouble(L"Reinforce", -1.0), 3.5);
    EXPECT_EQ(measures.GetDouble(L"BoltOffset", -1.0), 12.0);

    m_bar.Piece()->SetEmergencyProfile(false);
    pWorking = AddWorking(2);
    CMeasureHelper helper(pWorking, m_bar.Piece(), &m_door);
    ASSERT_TRUE(Run(2, &helper, pWorking));
    measures = Measures();
    // The fallback is true, so this passes only if the flag is really entered as false and not
    // simply left out.
    EXPECT_FALSE(measures.GetBool(L"bEmergencyProfile", true));
    EXPECT_EQ(measures.GetDouble(L"BoltOffset", -1.0), 77.0) << "the helper's measures last";
    EXPECT_EQ(helper.m_vctSeen, std::vector<size_t>{1}) << "the helper's SetMacros after the template's";
}

TEST_F(DoorWorkingRulesTest, ABarWithoutRowsForItsSystemIsLookedUpAgainWithItsBaseSystem)
{
    // Rows for system 44 only; the bar's second override system 99 has none.
    m_bar.Piece()->SetSystemIDs(44, 0, 99);
    CPbzWorking* pWorking = AddWorking(2);
    ASSERT_TRUE(Run(2, nullptr, pWorking));
    // The run itself sets the flag when the first lookup finds nothing and the second one, with
    // the base system 44, succeeds.
    EXPECT_TRUE(pWorking->IsSecondSystem());

    // The next working of the same kind on a bar whose own system has rows is looked up anew too when
    // its flag is set, since the rows of the last lookup belong to another system.
    m_bar.Piece()->SetSystemIDs(44, 0, 0);
    CPbzWorking* pFirst = AddWorking(2);
    ASSERT_TRUE(Run(2, nullptr, pFirst));
    m_bar.Piece()->SetSystemIDs(12, 0, 0);
    CPbzWorking* pSecond = AddWorking(2);
    // The flag is set by hand before the run. Go keeps the door working and thus the rows found
    // for system 44; reusing them would make a macro, so the empty result proves that a new lookup
    // took place for system 12.
    pSecond->SetSecondSystem(true);
    EXPECT_FALSE(Go(pSecond)) << "system 12 has no rows: the first working's rows are not reused";
}
