// The door fitting working: its rule lookup and the reuse of the last one, the replacement articles,
// the door measures it hands to the formulas and its side changes.

#include "FittingHelperFixture.h"

#include "dbi/DirectSQL.h"
#include "eav/CalcFormula.h"
#include "fittings/PbzWorkArticleData.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "support/TraceCapture.h"
#include "workings/fitting/TarmexDoorFittingWorking.h"
#include "workings/fitting/TarmexWorkingHelper.h"


namespace {

// A base helper that counts the keys it sees, keeps a mark per hit in the working's extra info, and
// can change a key when nothing was found or fail on a key of a given article.
class CProbeHelper : public CTarmexWorkingHelper
{
public:
    using CTarmexWorkingHelper::CTarmexWorkingHelper;
    // Called for each key the door working searches with, so the count is the number of lookups.
    // The article is noted before the throw, so a failing key is recorded as well.
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override
    {
        ++m_nKeys;
        m_vctArticles.push_back(key.GetArticle());
        // An empty fail article switches the failure off.
        if (!m_strFailOn.IsEmpty() && key.GetArticle() == m_strFailOn)
            throw CEavException(L"probe failure");
    }
    // Raises a counter in the working's extra info for each hit. A working that takes over an
    // earlier lookup has to show the same counter without a lookup of its own.
    void SetExInfo(CPbzWorkArticleData* /*pHit*/) override
    {
        CEavAttrList info;
        info.AddLong(L"Hits", GetExInfoAttr().GetLong(L"Hits", 0) + 1);
        SetExInfoAttr(info);
    }
    // Asked when nothing was found. Returning true has the changed key searched once more; false
    // leaves the working without macros.
    bool ModifySearchData(CPbzWorkArticleData& key) override
    {
        ++m_nModified;
        if (m_strModifiedArticle.IsEmpty())
            return false;
        key.SetArticle(m_strModifiedArticle);
        return true;
    }

    int m_nKeys = 0;
    int m_nModified = 0;
    // In search order, so a test can see the original article followed by its replacement.
    std::vector<CString> m_vctArticles;
    CString m_strFailOn;
    CString m_strModifiedArticle;
};

} // namespace

// Runs single door workings through one door working object and looks at three things: the macros
// returned, the measure list its formulas saw and the side flags it set. A probe helper records
// what the lookup asked for. The object keeps its last lookup from one Run to the next within a
// test, so a second working of the same kind may be answered without a new search; tests that need
// a fresh search change the part or replace the object.
class DoorFittingWorkingTest : public CFittingHelperTest
{
protected:
    DoorFittingWorkingTest()
    {
        m_pPart->SetArticle(L"BAND-1");
        m_pPart->SetFittingPartCode(0);
    }

    // Runs the working on the bar's door working with a probe helper; the macros.
    CTVector<CTarmexMacro> Run(CPbzWorking* pWorking, CProbeHelper& helper)
    {
        // The door working gets the helper by pointer, so every Run sets its own helper before Go.
        m_door.SetWorkingHelper(&helper);
        return m_door.Go(pWorking);
    }
    CTVector<CTarmexMacro> Run(CPbzWorking* pWorking)
    {
        CProbeHelper helper(pWorking, m_bar.Piece(), &m_door);
        return Run(pWorking, helper);
    }
    // The measure list the last working's formulas saw.
    CEavAttrList Measures() const { return m_door.GetFormula().GetMeasureList(); }

    // Built from the bar of the base class, which already exists when this member is initialised.
    CDoorWorkingPeer m_door{m_bar.Piece()};
};

// Two workings with the same part and type share one lookup: the second brings its own helper,
// which must not see a key, and receives the first one's extra info.
TEST_F(DoorFittingWorkingTest, TheNextWorkingOfTheSameKindReusesTheLookupAndItsExtraInfo)
{
    // The formula is the bar's length, which gives 2000 as measure 1.
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"Length");
    CPbzWorking* pFirst = AddWorking(2);
    CPbzWorking* pSecond = AddWorking(2);
    CProbeHelper first(pFirst, m_bar.Piece(), &m_door);
    ASSERT_EQ(Run(pFirst, first).size(), 1u);
    EXPECT_EQ(first.m_nKeys, 1);
    EXPECT_EQ(pFirst->GetExInfoAttr().GetLong(L"Hits"), 1);

    CProbeHelper second(pSecond, m_bar.Piece(), &m_door);
    const CTVector<CTarmexMacro> vctMacros = Run(pSecond, second);
    ASSERT_EQ(vctMacros.size(), 1u);
    // The reused rule still goes through its formula and gives a finished measure for the second
    // working.
    EXPECT_EQ(vctMacros[0].GetMasses().at(1), 2000);
    EXPECT_EQ(second.m_nKeys, 0) << "no second lookup";
    EXPECT_EQ(pSecond->GetExInfoAttr().GetLong(L"Hits"), 1) << "the first working's extra info";

    // Another install type is another working: looked up anew.
    CPbzFittingPart* pOther = AddPart(1, 0, L"BAND-1");
    // Article, code and working type stay the same, so the install type alone has to prevent the
    // reuse.
    pOther->SetInstallType(30376);
    CPbzWorking* pThird = AddWorking(2, pOther);
    CProbeHelper third(pThird, m_bar.Piece(), &m_door);
    Run(pThird, third);
    EXPECT_EQ(third.m_nKeys, 1);
}

// The lookup first tries the full article and takes off a final capital K when that finds nothing.
// The shorter article is used for the search alone, and the part has its own article again
// afterwards.
TEST_F(DoorFittingWorkingTest, AnArticleEndingInKIsSearchedWithoutItAndGetsItsArticleBack)
{
    AddWorkType2(L"PBZ", L"SCHL-4", 500, L"1");
    m_pPart->SetArticle(L"SCHL-4K");
    CPbzWorking* pWorking = AddWorking(2);
    CTraceCapture trace;
    CProbeHelper helper(pWorking, m_bar.Piece(), &m_door);
    EXPECT_EQ(Run(pWorking, helper).size(), 1u);
    EXPECT_EQ(helper.m_vctArticles, (std::vector<CString>{L"SCHL-4K", L"SCHL-4"}));
    // The replacement found a rule, so the helper was not asked to change the key.
    EXPECT_EQ(helper.m_nModified, 0);
    EXPECT_TRUE(trace.Contains(L"ERSATZ: SCHL-4 fuer SCHL-4K"));
    EXPECT_EQ(m_pPart->GetArticle(), CString(L"SCHL-4K"));

    // A lower-case k is no cylinder extension: the helper may change the key instead.
    CPbzFittingPart* pLower = AddPart(1, 0, L"SCHL-4k");
    CPbzWorking* pLowerWorking = AddWorking(2, pLower);
    CProbeHelper lower(pLowerWorking, m_bar.Piece(), &m_door);
    // The rule for SCHL-4 is in the table, so an empty result shows that the lower-case k was not
    // taken off.
    EXPECT_TRUE(Run(pLowerWorking, lower).empty());
    EXPECT_EQ(lower.m_vctArticles, (std::vector<CString>{L"SCHL-4k"}));
    EXPECT_EQ(lower.m_nModified, 1);
    EXPECT_TRUE(trace.Contains(L"NOT WORKING: "));
}

// Nothing is in the rule table, so the first key finds nothing and the shortened one follows. The
// helper throws on that second key, while the part carries the replacement article.
TEST_F(DoorFittingWorkingTest, TheArticleComesBackAlsoWhenTheReplacementLookupFails)
{
    m_pPart->SetArticle(L"SCHL-4K");
    CPbzWorking* pWorking = AddWorking(2);
    CProbeHelper helper(pWorking, m_bar.Piece(), &m_door);
    helper.m_strFailOn = L"SCHL-4";
    EXPECT_THROW(Run(pWorking, helper), CEavException);
    // The exception must not leave SCHL-4 in the part, since later workings of the same part would
    // then search with the wrong article.
    EXPECT_EQ(m_pPart->GetArticle(), CString(L"SCHL-4K"));
}

// A cylinder with no rules of its own is searched again under a default article, which depends on
// system and code. As with the K articles, the replacement goes to the trace and the part keeps
// its article.
TEST_F(DoorFittingWorkingTest, AProfileCylinderWithoutRulesIsMachinedAsTheDefaultCylinder)
{
    AddWorkType2(L"PBZ", L"833150", 500, L"1");
    // This rule belongs to system 111 and has another macro number, so the result shows which
    // default article was used: 192 for 833201, 500 for 833150.
    AddWorkType2(L"PBZ", L"833201", 192, L"1", L"0", 111);
    struct SCase
    {
        const char* pszName;
        long lSystem;
        long lCode;
        long lExpectedMacro;
        const wchar_t* pszTrace;
    };
    const SCase aCases[] = {
        {"any system", 44, 0, 500, L"ERSATZ: 833150 fuer ZYL-1"},
        {"system 111, code 31302", 111, 31302, 192, L"ERSATZ: 833201 fuer ZYL-1"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_door = CDoorWorkingPeer(m_bar.Piece()); // no last lookup to reuse
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        // Fitting type 5 makes this part a cylinder; the same article with another type would not
        // get the default article.
        CPbzFittingPart* pCylinder = AddPart(5, c.lCode, L"ZYL-1");
        CPbzWorking* pWorking = AddWorking(2, pCylinder);
        CTraceCapture trace;
        CProbeHelper helper(pWorking, m_bar.Piece(), &m_door);
        const CTVector<CTarmexMacro> vctMacros = Run(pWorking, helper);
        ASSERT_EQ(vctMacros.size(), 1u) << trace.Text();
        EXPECT_EQ(vctMacros[0].GetMakroNr(), c.lExpectedMacro);
        EXPECT_TRUE(trace.Contains(c.pszTrace));
        // The default article was enough, so the helper's change of key is not needed.
        EXPECT_EQ(helper.m_nModified, 0);
        EXPECT_EQ(pCylinder->GetArticle(), CString(L"ZYL-1"));
    }
}

// Two fallbacks follow a failed search, and they exclude each other: a part with a replacement
// article uses that, and other parts may have their key changed by the helper.
TEST_F(DoorFittingWorkingTest, NothingFoundGoesToTheHelperOnlyWithoutAReplacement)
{
    AddWorkType2(L"PBZ", L"BAND-2", 500, L"1");
    // Another fitting type: the helper's changed key is searched once more.
    CPbzWorking* pWorking = AddWorking(2);
    CProbeHelper helper(pWorking, m_bar.Piece(), &m_door);
    helper.m_strModifiedArticle = L"BAND-2";
    EXPECT_EQ(Run(pWorking, helper).size(), 1u);
    // Asked once: the changed key is searched and found, and the helper gets no second turn.
    EXPECT_EQ(helper.m_nModified, 1);

    // A cylinder whose replacement finds nothing either: the helper is not asked.
    CPbzFittingPart* pCylinder = AddPart(5, 0, L"ZYL-9");
    CPbzWorking* pCylinderWorking = AddWorking(2, pCylinder);
    CProbeHelper cylinder(pCylinderWorking, m_bar.Piece(), &m_door);
    // BAND-2 has a rule, so the cylinder would get a macro if the helper were asked. The empty
    // result and the count of 0 both rule that out.
    cylinder.m_strModifiedArticle = L"BAND-2";
    CTraceCapture trace;
    EXPECT_TRUE(Run(pCylinderWorking, cylinder).empty());
    EXPECT_EQ(cylinder.m_nModified, 0);
    EXPECT_TRUE(trace.Contains(L"NOT WORKING: " + m_bar.Piece()->GetProfileName() + L", 1, 480010, "));
    EXPECT_TRUE(trace.Contains(L"( ZYL-9)"));
    // Executed says the working was dealt with, found says a rule matched. A search without result
    // sets the first and not the second.
    EXPECT_FALSE(pCylinderWorking->IsFound());
    EXPECT_TRUE(pCylinderWorking->IsExecuted());
}

// Without a part there is no article to search for. The working comes back without macros but
// marked as executed, and the trace gives the reason.
TEST_F(DoorFittingWorkingTest, AWorkingWithoutFittingPartIsNotMachined)
{
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"1");
    CPbzWorking* pWorking = AddWorking(2);
    pWorking->SetFittingPart(nullptr);
    CTraceCapture trace;
    // No helper is set either, so this path must get by without one.
    m_door.SetWorkingHelper(nullptr);
    EXPECT_TRUE(m_door.Go(pWorking).empty());
    EXPECT_TRUE(pWorking->IsExecuted());
    EXPECT_TRUE(trace.Contains(L"without fitting part"));
}

// The lock data of the leaf reach the formulas twice: as they are, and worked into distances of
// their own.
TEST_F(DoorFittingWorkingTest, TheLockDataOfTheLeafBecomeMeasures)
{
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"CylinderDistance");
    CEavAttrList lock;
    // CylinderDistance comes from this X offset but is held at 0 or more, so -3 gives 0.
    // XLockCylinderOffset itself stays at -3.
    lock.AddDouble(L"XLockCylinderOffset", -3.0);
    lock.AddDouble(L"YLockCylinderOffset", 4.5);
    lock.AddDouble(L"BoltOffset", 12.0);
    m_pLeaf->AddLock(1050.0, 1, lock);
    CPbzWorking* pWorking = AddWorking(2);
    Run(pWorking);
    const CEavAttrList measures = Measures();
    // With a default of -1, the 0 must have been written by the door working and cannot be a
    // missing measure. The same holds for LockBoltDistance below.
    EXPECT_EQ(measures.GetDouble(L"CylinderDistance", -1.0), 0.0) << "a negative offset counts as 0";
    EXPECT_EQ(measures.GetDouble(L"BoltOffset", -1.0), 12.0);
    EXPECT_EQ(measures.GetDouble(L"LockBoltDistance", -1.0), 0.0);
    EXPECT_EQ(measures.GetDouble(L"SideDistance", -1.0), 4.5) << "a frame bar: the lock's Y offset";
    EXPECT_EQ(measures.GetDouble(L"XLockCylinderOffset", 0.0), -3.0) << "the lock data themselves too";
}

// The depth comes from the rebate profile table by article and opening direction, and is then
// stored on the bar for later workings.
TEST_F(DoorFittingWorkingTest, ThePbzDepthIsWorkedOutOnceAndKeptWithTheBar)
{
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"PBZDepth");
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO RebateProfileData (Article, OpeningDirection, PBZDepth, Working) VALUES ('480010', '30398', '61.5', 2)");
    // Has to match the direction in the inserted row, or the row with 61.5 is not the one for this
    // leaf.
    m_pLeaf->SetOpeningDirection(30398, 0);
    CPbzWorking* pWorking = AddWorking(2);
    Run(pWorking);
    EXPECT_EQ(Measures().GetDouble(L"PBZDepth"), 61.5);
    EXPECT_EQ(m_bar.Piece()->GetPbzDepth(), 61.5);

    // A cached depth: the table is not asked again.
    m_bar.Piece()->SetPbzDepth(70.0);
    Run(AddWorking(2));
    EXPECT_EQ(Measures().GetDouble(L"PBZDepth"), 70.0);
}

// On a vent bar the side distance depends on system, chamber, variant and door vent type; on a
// frame bar the rows all give the lock's 34.5. That value, 30 + 4.5, is also the result for a vent
// whose system has no special rule, such as system 12.
TEST_F(DoorFittingWorkingTest, TheSideDistanceOfAVentFollowsItsSystemAndChamber)
{
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"SideDistance");
    // The lock's Y offset 4.5 and the lock-cylinder distance 30 of the leaf's second door system 90:
    // the side distance of a lock is 34.5, the cylinder distance alone 30.
    CEavAttrList lock;
    lock.AddDouble(L"YLockCylinderOffset", 4.5);
    m_pLeaf->AddLock(0.0, 1, lock);
    CPamSystem doorSystem(90, L"Tuer 90", 3);
    doorSystem.SetLockCylinderDistance(30.0);
    // The article administration is shared by the whole program, so the system list set here is
    // emptied again at the end of the test.
    CPamArticleAdmin::GetObjectW()->SetSystemVector(CPamSystemVector{doorSystem});
    m_pLeaf->SetDoorSystem(0, 90);
    CPbzWorkPiece ventFrame;
    // The article VF-1 links this vent frame to the door vent type that each row stores under the
    // same article.
    ventFrame.SetArticleNo(L"VF-1");
    m_pLeaf->SetVentFrame(&ventFrame);
    struct SCase
    {
        long lSystem;
        double dChamber;
        bool bVariant;
        const wchar_t* pszDoorVentType;
        long lUseCase;
        double dExpected;
    };
    const wchar_t* const pszPanel = L"Paneeltuerfluegel, nach aussen aufschlagend";
    // In system 105 the chamber decides: 62 gives 39, 74 gives 49, and 13 gives 0. Systems 75, 66
    // and 67 have fixed results at chamber 20. Systems 223 and 237 differ from 34.5 just for a
    // variant leaf, and chamber 74 gives 40 in the first but 30 in the second. The panel door type
    // gives 19.5 in systems 12 and 75, while system 105 keeps its 39.
    const SCase aCases[] = {{105, 62.0, false, L"", s_lVentUseCase, 39.0},
                            {105, 54.0, false, L"", s_lVentUseCase, 22.0},
                            {105, 74.0, false, L"", s_lVentUseCase, 49.0},
                            {105, 13.0, false, L"", s_lVentUseCase, 0.0},
                            {75, 20.0, false, L"", s_lVentUseCase, 13.75},
                            {66, 20.0, false, L"", s_lVentUseCase, 15.75},
                            {67, 20.0, false, L"", s_lVentUseCase, 15.75},
                            {12, 20.0, false, L"", s_lVentUseCase, 34.5},
                            {223, 74.0, true, L"", s_lVentUseCase, 40.0},
                            {223, 62.0, true, L"", s_lVentUseCase, 30.0},
                            {223, 74.0, false, L"", s_lVentUseCase, 34.5},
                            {237, 76.0, true, L"", s_lVentUseCase, 40.0},
                            {237, 74.0, true, L"", s_lVentUseCase, 30.0},
                            {237, 76.0, false, L"", s_lVentUseCase, 34.5},
                            {12, 20.0, false, pszPanel, s_lVentUseCase, 19.5},
                            {75, 20.0, false, pszPanel, s_lVentUseCase, 19.5},
                            {105, 62.0, false, pszPanel, s_lVentUseCase, 39.0},
                            {105, 62.0, false, L"", s_lFrameUseCase, 34.5},
                            {75, 20.0, true, L"", s_lFrameUseCase, 34.5},
                            {223, 74.0, true, L"", s_lFrameUseCase, 34.5}};
    // The rules are stored by system, so each of the seven systems in the table needs a row;
    // without one the working would find no rule.
    for (long lSystem : {105L, 75L, 66L, 67L, 12L, 223L, 237L})
        AddWorkType2(L"PBZ", L"BAND-1", 500, L"SideDistance", L"0", lSystem);
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        m_bar.Piece()->SetChamber(c.dChamber);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        // Leaf and bar are shared by all rows, so every value a row depends on is set again,
        // including the ones that stay the same.
        m_pLeaf->SetVariant(c.bVariant);
        CPbzSystemData::SArticleValues values;
        values.strDoorVentType = c.pszDoorVentType;
        // Written for every row, so the panel type of one row does not carry over to the next.
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"VF-1", values);
        Run(AddWorking(2));
        EXPECT_EQ(Measures().GetDouble(L"SideDistance", -1.0), c.dExpected)
            << c.lSystem << " " << c.dChamber << " " << c.bVariant << " " << CString(c.pszDoorVentType).ToUtf8() << " "
            << c.lUseCase;
    }
    CPamArticleAdmin::GetObjectW()->SetSystemVector(CPamSystemVector{});
}

// Two measures that depend on the system: the work distance of the door system, which a door vent
// replaces, and the offset of a bar whose system belongs to the AK family.
TEST_F(DoorFittingWorkingTest, WorkDistanceAndAkOffset)
{
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"SystemWorkDistance");
    // A door vent of door system 25: the system's work distance gives way to 17.
    CPamSystem doorSystem(25, L"Tuer 25", 3);
    doorSystem.SetWorkDistance(9.0);
    CPamSystem ak(44, L"AK 44", 3);
    // System 44 is put into the AK family, which the offset below depends on along with the
    // profile type and the rebate.
    ak.SetFamilies({L"AK"});
    CPamArticleAdmin::GetObjectW()->SetSystemVector(CPamSystemVector{doorSystem, ak});
    m_pLeaf->SetDoorSystem(25, 25);
    Run(AddWorking(2));
    EXPECT_EQ(Measures().GetDouble(L"SystemWorkDistance", -1.0), 9.0) << "a frame bar: the system's work distance";
    // Stays set for the rest of the test, so the offset cases below also run on a vent bar.
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(s_lVentUseCase));
    Run(AddWorking(2));
    EXPECT_EQ(Measures().GetDouble(L"SystemWorkDistance", -1.0), 17.0);

    // An AK bar of profile type 506 with a left rebate 14 deep.
    EXPECT_EQ(Measures().GetDouble(L"OffsetAK", -1.0), 0.0);
    m_bar.Piece()->SetProfileType(506);
    // A depth of 14 gives an offset of 9. The second rebate differs in depth alone, and at 16 the
    // offset is back to 0.
    m_bar.Rebate(4, 3, 20.0, 14.0);
    Run(AddWorking(2));
    EXPECT_EQ(Measures().GetDouble(L"OffsetAK", -1.0), 9.0);
    m_bar.Rebate(4, 3, 20.0, 16.0);
    Run(AddWorking(2));
    EXPECT_EQ(Measures().GetDouble(L"OffsetAK", -1.0), 0.0);
    CPamArticleAdmin::GetObjectW()->SetSystemVector(CPamSystemVector{});
}

// When the DIN rule holds, a vertical bar is turned left-right and a horizontal one start-end. The
// bar's use case has to be one of the door's; use case 2 is left as it is.
TEST_F(DoorFittingWorkingTest, TheDinRuleTurnsTheReferencePointsOfTheDoorBars)
{
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"1");
    // Field 1: an active and passive leaf door, outward and DIN right, so the rule holds.
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lPositionCode;
        bool bStartEnd, bLeftRight;
    };
    const SCase aCases[] = {
        {"vertical frame", 8, 1, false, true},
        {"horizontal frame", 8, 2, true, false},
        {"door vent, vertical", 31, 3, false, true},
        {"use case 2", 2, 1, false, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_bar.Piece()->SetPositionCode(c.lPositionCode);
        Run(AddWorking(2));
        EXPECT_EQ(m_door.StartEnd(), c.bStartEnd);
        EXPECT_EQ(m_door.LeftRight(), c.bLeftRight);
        EXPECT_FALSE(m_door.FrontBack());
    }
    // A helper may veto the side change.
    class CVetoHelper : public CTarmexWorkingHelper
    {
    public:
        using CTarmexWorkingHelper::CTarmexWorkingHelper;
        // False here stops the side change but not the macros: the run below still returns its one
        // macro.
        bool SetRefPointChangeParameter() override { return false; }
    };
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(8));
    m_bar.Piece()->SetPositionCode(1);
    CPbzWorking* pVetoed = AddWorking(2);
    CVetoHelper veto(pVetoed, m_bar.Piece(), &m_door);
    // Set directly, because the Run functions of the fixture take a probe helper.
    m_door.SetWorkingHelper(&veto);
    EXPECT_EQ(m_door.Go(pVetoed).size(), 1u);
    EXPECT_FALSE(m_door.LeftRight());

    // An inward opening hinged right does not hold for an ordinary leaf.
    m_pLeaf->SetOpeningType(L"", 300);
    m_pLeaf->SetOpeningCode(s_lInwardDinLeft);
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(8));
    m_bar.Piece()->SetPositionCode(1);
    Run(AddWorking(2));
    EXPECT_FALSE(m_door.LeftRight());
}

// On a sliding leaf the position code and the use case decide about the turn, and it is left-right
// alone.
TEST_F(DoorFittingWorkingTest, ASlidingOpeningTurnsTheRightBarsOfItsUseCases)
{
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"1");
    // Makes opening kind 9 a member of the sliding family; the leaf gets this kind on the next
    // line.
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetKindFamily(L"SlidingOpening", {9});
    m_pLeaf->SetOpeningKind(9);
    struct SCase
    {
        long lUseCase;
        long lPositionCode;
        bool bLeftRight;
    };
    // A last hex digit of 3 in the position code stands for a right bar and 1 for a left one. The
    // higher digits do not matter here: 0x1013 and 0x23 turn like 3. Use cases 198, 200, 202 and
    // 296 turn their right bars, while 8, 199 and 201 leave them.
    const SCase aCases[] = {{198, 3, true},  {198, 0x1013, true}, {198, 1, false}, {8, 3, false},   {296, 3, true},
                            {200, 3, true},  {202, 3, true},     {202, 1, false}, {199, 3, false}, {201, 3, false},
                            {296, 0x23, true}};
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_bar.Piece()->SetPositionCode(c.lPositionCode);
        Run(AddWorking(2));
        EXPECT_EQ(m_door.LeftRight(), c.bLeftRight) << c.lUseCase << " " << c.lPositionCode;
        EXPECT_FALSE(m_door.StartEnd());
    }
}

// The fold-sliding rules form a decision table. Use case 178 also looks at profile type, sub-type
// and opening code, and it is the one use case here that turns front-back.
TEST_F(DoorFittingWorkingTest, AFoldSlidingOpeningTurnsByUseCaseProfileAndPositionCode)
{
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"1");
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetKindFamily(L"FoldSlidingOpening", {8});
    m_pLeaf->SetOpeningKind(8);
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lProfileType;
        long lSubType;
        long lPositionCode;
        long lOpeningCode;
        bool bLeftRight, bFrontBack;
    };
    // In the position code the last digit gives left (1) or right (3), 0x10 is the mark and 0x100
    // a further position. In use case 200 marked bars turn on the right, but unmarked ones at
    // 0x100 turn on the left. In use case 178 profile 292 follows the same pattern, whereas
    // profile 286 at 0x100 turns on the right. Front-back is decided apart from that: sub-type 72
    // at 0x103 turns front-back without left-right.
    const SCase aCases[] = {
        {"200, marked, right", 200, 0, 0, 0x13, 0, true, false},
        {"200, unmarked 0x100, left", 200, 0, 0, 0x101, 0, true, false},
        {"200, unmarked, left", 200, 0, 0, 0x001, 0, false, false},
        {"198, right", 198, 0, 0, 0x003, 0, true, false},
        {"296, left", 296, 0, 0, 0x001, 0, false, false},
        {"178, 292 sub-type 4, marked, right", 178, 292, 4, 0x13, s_lOutwardDinRight, true, true},
        {"178, 292 sub-type 7 outside 0x100", 178, 292, 7, 0x13, s_lOutwardDinRight, true, false},
        {"178, 286 at 0x100, right, inward", 178, 286, 0, 0x103, s_lInwardDinLeft, true, true},
        {"178, unmarked outside 0x100", 178, 286, 0, 0x003, s_lInwardDinLeft, false, false},
        {"178, other profile at 0x100, left", 178, 1, 0, 0x101, s_lInwardDinLeft, true, false},
        {"178, 292 sub-type 71 at 0x100, left", 178, 292, 71, 0x101, s_lOutwardDinRight, true, true},
        {"178, 292 sub-type 72 at 0x100, right", 178, 292, 72, 0x103, s_lOutwardDinRight, false, true},
        {"178, 292 sub-type 73 at 0x100", 178, 292, 73, 0x101, s_lOutwardDinRight, true, true},
        {"178, 292 sub-type 74 at 0x100", 178, 292, 74, 0x101, s_lOutwardDinRight, true, true},
        {"178, 292 sub-type 7 at 0x100, inward", 178, 292, 7, 0x101, s_lInwardDinLeft, true, false},
        {"178, 292 sub-type 8, marked, left", 178, 292, 8, 0x11, s_lOutwardDinRight, false, true},
        {"178, 292 sub-type 81, marked, left", 178, 292, 81, 0x11, s_lOutwardDinRight, false, true},
        {"178, 292 sub-type 5, marked, right", 178, 292, 5, 0x13, s_lOutwardDinRight, true, false},
        {"178, 292, marked, inward", 178, 292, 0, 0x11, s_lInwardDinLeft, false, true},
        {"178, 286, marked, inward", 178, 286, 0, 0x11, s_lInwardDinLeft, false, false},
        {"178, 286 at 0x100, left", 178, 286, 0, 0x101, s_lOutwardDinRight, false, false},
        {"178, other profile at 0x100, right", 178, 1, 0, 0x103, s_lInwardDinLeft, false, false},
        {"178, 292 at 0x200 unmarked", 178, 292, 0, 0x201, s_lInwardDinLeft, false, false},
        {"200, marked, left", 200, 0, 0, 0x11, 0, false, false},
        {"200, unmarked 0x100, right", 200, 0, 0, 0x103, 0, false, false},
        {"198, left", 198, 0, 0, 0x001, 0, false, false},
        {"296, right", 296, 0, 0, 0x003, 0, true, false},
        {"another use case", 8, 0, 0, 0x13, 0, false, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Each row sets all five values, because bar and leaf keep what the row before left in
        // them.
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_bar.Piece()->SetProfileType(c.lProfileType);
        m_bar.Piece()->SetSubType(c.lSubType);
        m_bar.Piece()->SetPositionCode(c.lPositionCode);
        m_pLeaf->SetOpeningCode(c.lOpeningCode);
        Run(AddWorking(2));
        // The same door object runs all rows, and rows without a turn follow rows with one. The
        // flags must therefore be worked out anew in each Go.
        EXPECT_EQ(m_door.LeftRight(), c.bLeftRight);
        EXPECT_EQ(m_door.FrontBack(), c.bFrontBack);
        EXPECT_FALSE(m_door.StartEnd());
    }
}
