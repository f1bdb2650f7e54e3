// The door closer helpers: the top door closer's distances, guide rails and side flags, its measure
// rewrite from the row distances and the main part, and the door-close selector.

#include "DoorHelperFixture.h"

#include "dbi/DirectSQL.h"
#include "fittings/PbzWorkArticleData.h"
#include "workings/fitting/TarmexDoorCloseSelectorHelper.h"
#include "workings/fitting/TarmexTopDoorCloserHelper.h"

namespace {

// Tests the two door closer helpers directly, without the dispatcher: a test puts a working on the
// bar, builds the helper on it, calls Init and reads the formula measures the helper worked out.
// The distances come from the two joints set in the constructor, so nearly all expected numbers go
// back to those positions. Side flags are read from a door working peer, and the macro rewrite is
// tested by handing ChangeMeasures a small list of macros. Where rule rows matter, SetExInfo comes
// after Init and before ChangeMeasures, because the rewrite takes its distances from them.
// Questions to the user go to a scripted interface whose answers are queued beforehand.
class DoorCloserHelpersTest : public CDoorHelperTest
{
protected:
    // The joints must stand before a test adds a closer, because AddCloser hands both of them to
    // the working.
    DoorCloserHelpersTest()
    {
        // Joints at 100 and 1800 mm of bars with a 40 mm chamber: 120 mm to the start, 220 mm to the end.
        m_bar.Joint(1, 2, 100.0, 8).Joint(2, 2, 1800.0, 8);
        // Half of each chamber enters the distances: 100 + 20 = 120 at the start, and at the end
        // 20 on top of the 200 mm from the joint to the end of a 2000 mm bar. Changing a chamber
        // here moves the expected values of the tests below.
        m_bar.GetJoined(0)->SetChamber(40.0);
        m_bar.GetJoined(1)->SetChamber(40.0);
    }

    // Puts a closer working on the bar with joint 0 as its first and joint 1 as its second
    // connection. Without an info argument the working info is set to an empty list, so the helper
    // sees no StartEndSide and no VentSize.
    CPbzWorking* AddCloser(long lType, CPbzFittingPart* pPart, const CEavAttrList& info = CEavAttrList())
    {
        CPbzWorking* pWorking = AddWorking(lType, pPart);
        pWorking->SetConnection(m_bar.GetJoint(0));
        pWorking->SetConnection2(m_bar.GetJoint(1));
        pWorking->SetWorkingInfo(info);
        return pWorking;
    }

};

} // namespace

// StartEndSide decides which joint gives BasicDistance; BasicDistance2 is then the distance at the
// other end. The side flags are read from the peer after Init and the reference point step.
TEST_F(DoorCloserHelpersTest, TheBasicDistancesComeFromTheJointAtTheStartOrTheEnd)
{
    struct SCase
    {
        const char* pszName;
        CEavAttrList info;
        long lCode;
        double dBasic;
        double dBasic2;
        bool bStartEnd;
        bool bLeftRight;
    };
    // A missing StartEndSide acts like 2 and measures from the end: 220 first, then 120. Value 1
    // swaps the two and turns both flags on, except that code 31445 keeps the left-right flag off
    // with the same distances.
    const SCase aCases[] = {{"no StartEndSide", CEavAttrList(), 0, 220.0, 120.0, false, false},
                            {"StartEndSide 2", OneLong(L"StartEndSide", 2), 0, 220.0, 120.0, false, false},
                            {"StartEndSide 1", OneLong(L"StartEndSide", 1), 0, 120.0, 220.0, true, true},
                            {"StartEndSide 1, code 31445", OneLong(L"StartEndSide", 1), 31445, 120.0, 220.0, true, false}};
    for (const SCase& c : aCases) {
        // A new peer for each row, so flags set for one row cannot show up in the next.
        CDoorWorkingPeer door(m_bar.Piece());
        CPbzWorking* pWorking = AddCloser(21, AddPart(30, c.lCode, L"TS-1"), c.info);
        CTarmexTopDoorCloserHelper helper(pWorking, m_bar.Piece(), &door);
        ASSERT_TRUE(helper.Init()) << c.pszName;
        const CEavAttrList measures = helper.GetFormulaMeasure();
        // The default of -1 tells a stored distance of 0 from a missing one.
        EXPECT_EQ(measures.GetDouble(L"InstDist", -1.0), 0.0) << c.pszName;
        EXPECT_EQ(measures.GetDouble(L"BasicDistance"), c.dBasic) << c.pszName;
        EXPECT_EQ(measures.GetDouble(L"BasicDistance2"), c.dBasic2) << c.pszName;
        // A main-part distance keeps the left-right flag that Init set.
        CEavAttrList main;
        main.AddDouble(L"MainPartDistance", 5.0);
        pWorking->SetExInfoAttr(main);
        // False means that the door working makes no side change of its own, as with the veto
        // helper in the door fitting working's tests. The flags checked next are therefore the
        // helper's.
        EXPECT_FALSE(helper.SetRefPointChangeParameter());
        EXPECT_EQ(door.StartEnd(), c.bStartEnd) << c.pszName;
        EXPECT_EQ(door.LeftRight(), c.bLeftRight) << c.pszName;
        EXPECT_FALSE(door.FrontBack());
    }
}

TEST_F(DoorCloserHelpersTest, AMissingJointLeavesTheCloserUnmachined)
{
    // AddCloser would set both joints, so the working is built by hand with the first one alone.
    // Init has to refuse it, since the second distance has no joint to start from.
    CPbzWorking* pWorking = AddWorking(21, AddPart(30, 0, L"TS-1"));
    pWorking->SetConnection(m_bar.GetJoint(0));
    EXPECT_FALSE(CTarmexTopDoorCloserHelper(pWorking, m_bar.Piece(), nullptr).Init());
}

// Starting from 220 mm, the offset is the difference to the expected value. It depends on the
// system of the bar and on the code of a hinge in the leaf.
TEST_F(DoorCloserHelpersTest, TheHingeOffsetFollowsSystemAndHinge)
{
    struct SCase
    {
        long lSystem;
        long lHingeCode; // 0: no hinge
        double dBasic;
    };
    // System 235 adds 2.5 even without a hinge (222.5). In system 30 hinge 31819 adds 3 (223),
    // while hinge 31822 adds nothing; hinge 30302 in system 40 leaves 220 as well.
    const SCase aCases[] = {{235, 0, 222.5}, {30, 0, 220.0}, {30, 31819, 223.0}, {30, 31822, 220.0}, {40, 30302, 220.0}};
    for (const SCase& c : aCases) {
        // The system is a constructor argument of the builder, so every row needs its own bar. It
        // repeats the joints and chambers of the fixture to keep the same 220 mm base.
        CTestBarBuilder bar(8, 2000.0, L"480010", c.lSystem);
        bar.Field(1, 0).Joint(1, 2, 100.0, 8).Joint(2, 2, 1800.0, 8);
        bar.GetJoined(0)->SetChamber(40.0);
        bar.GetJoined(1)->SetChamber(40.0);
        CPbzField* pLeaf = bar.GetField(1);
        // Both parts are locals passed by address, so neither the leaf nor the working may take
        // ownership of them.
        CPbzFittingPart closer(1), hinge(2);
        closer.SetField(pLeaf);
        hinge.SetFittingPartCode(c.lHingeCode);
        // For code 0 the leaf stays without a hinge, which is a different case from a hinge whose
        // code is 0.
        if (c.lHingeCode != 0)
            pLeaf->AddHinge(&hinge);
        // The fixture's AddWorking is not used because the working belongs on this local bar. The
        // bar takes the unique_ptr, and the returned pointer serves for setup.
        CPbzWorking* pWorking = bar.Piece()->AddWorking(
            std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(21), PBZ::eSideLeft));
        pWorking->SetFittingPart(&closer);
        pWorking->SetConnection(bar.GetJoint(0));
        pWorking->SetConnection2(bar.GetJoint(1));
        CTarmexTopDoorCloserHelper helper(pWorking, bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"BasicDistance"), c.dBasic) << c.lSystem << "/" << c.lHingeCode;
    }
}

// The rail length "a" is picked by article name, install type and active leaf width. A width
// outside the bands makes Init refuse the working instead of falling back to a nearby length.
TEST_F(DoorCloserHelpersTest, AGuideRailsLengthFollowsTheActiveLeafsWidthBand)
{
    struct SCase
    {
        const wchar_t* pszArticle;
        long lInstallType;
        double dWidth;
        bool bInit;
        double dRail; // 0: no "a"
        // Rows that leave the code out get 30370; two rows set another one.
        long lCode = 30370;
    };
    // For the first article the bands run from 900 to below 1007 and from there to below 1250:
    // install type 30365 gives 605 and 705, type 30366 gives 705 and 805. The second article
    // changes at 1000 instead, from 706 to 820. Upper limits are exclusive, so 1249.9 passes and
    // 1250 is refused. Install type 30367 is refused with code 30370 but accepted with 30371, then
    // without a length. The plain rail name has no bands and gets no "a".
    const SCase aCases[] = {{L"Veskor Gleitschiene", 30365, 1006.9, true, 605.0}, {L"Veskor Gleitschiene", 30365, 1007.0, true, 705.0},
                            {L"Veskor Gleitschiene", 30365, 1250.0, false, 0.0},  {L"Veskor Gleitschiene", 30365, 899.0, false, 0.0},
                            {L"Veskor Gleitschiene", 30365, 900.0, true, 605.0},  {L"Veskor Gleitschiene", 30366, 1000.0, true, 705.0},
                            {L"Veskor Gleitschiene", 30366, 1007.0, true, 805.0}, {L"Veskor Gleitschiene", 30366, 1249.9, true, 805.0},
                            {L"Veskor Gleitschiene", 30366, 1250.0, false, 0.0},  {L"Veskor Gleitschiene", 30366, 899.9, false, 0.0},
                            {L"Veskor Gleitschiene", 30367, 1000.0, false, 0.0},  {L"Veskor Gleitschiene", 30365, 1000.0, true, 605.0, 31462},
                            {L"Veskor Gleitschiene", 30367, 1000.0, true, 0.0, 30371},
                            {L"Lunaro Gleitschiene", 30999, 1000.0, true, 820.0}, {L"Lunaro Gleitschiene", 30365, 999.9, true, 706.0},
                            {L"Lunaro Gleitschiene", 30365, 900.0, true, 706.0},  {L"Lunaro Gleitschiene", 30365, 1249.9, true, 820.0},
                            {L"Lunaro Gleitschiene", 30365, 899.9, false, 0.0},   {L"Lunaro Gleitschiene", 30365, 1250.0, false, 0.0},
                            {L"Schiene", 30365, 1000.0, true, 0.0}};
    for (const SCase& c : aCases) {
        CPbzFittingPart* pPart = AddPart(30, c.lCode, c.pszArticle);
        pPart->SetInstallType(c.lInstallType);
        CEavAttrList info;
        // The width comes in through the working info as VentSize and must come out unchanged as
        // ActiveLeafWidth.
        info.AddDouble(L"VentSize", c.dWidth);
        CTarmexTopDoorCloserHelper helper(AddCloser(21, pPart, info), m_bar.Piece(), nullptr);
        ASSERT_EQ(helper.Init(), c.bInit) << CString(c.pszArticle).ToUtf8() << " " << c.dWidth;
        // A refused working has no measures worth reading, so the row ends with the Init result.
        if (!c.bInit)
            continue;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"ActiveLeafWidth"), c.dWidth);
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"a", 0.0), c.dRail) << CString(c.pszArticle).ToUtf8() << " " << c.dWidth;
    }
    // Install type 30367 of another rail: "B" by the clear width between the joints (1660 mm here).
    CPbzFittingPart* pRail = AddPart(30, 31462, L"Schiene");
    pRail->SetInstallType(30367);
    // No VentSize is passed, so the width has to come from the joints: 1800 - 100 leaves 1700,
    // less 20 mm of chamber at each side gives 1660.
    CTarmexTopDoorCloserHelper helper(AddCloser(21, pRail), m_bar.Piece(), nullptr);
    ASSERT_TRUE(helper.Init());
    EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"B"), 34.0);
}

// The rewrite replaces measure 2 by the main part's distance and, if there is a row distance,
// moves other measures as well. Install type 30368 lets the distance of the closer's own rule row
// stand in for the main part, so no question is asked of the user.
TEST_F(DoorCloserHelpersTest, TheRewriteTakesMeasure2FromTheRowDistances)
{
    // Rebates on sides 4 (vents, use case 31) and 6 (frames) with overlap side 3; install type 30368:
    // the own main-part distance serves without a main part (frames, and vents without row distance).
    m_bar.Piece()->SetWidth(200.0);
    m_bar.Rebate(4, 3, 0.0, 0.0, 3).Rebate(6, 3, 0.0, 0.0, 3);
    struct SCase
    {
        long lUseCase;
        const wchar_t* pszMain;
        const wchar_t* pszRow;
        const wchar_t* pszShift;
        std::map<long, long> mapExpected;
    };
    // The six starting values all differ, so a change written to the wrong index shows up in the
    // comparison.
    const std::map<long, long> mapBefore{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 6}};
    // Measure 2 loses its decimals by cutting, not rounding: 1234.56 becomes 1234 and 1999.95
    // becomes 1999. Cutting goes toward zero, so -0.7 gives 0 and not -1.
    const SCase aCases[] = {
        {31, L"1234.56", L"0", L"0", {{1, 10}, {2, 1234}, {3, 30}, {4, 40}, {5, 50}, {6, 6}}},
        {31, L"-0.7", L"0", L"0", {{1, 10}, {2, 0}, {3, 30}, {4, 40}, {5, 50}, {6, 6}}},
        // A row distance below 0.1 counts as none; from 0.1 on it shifts beyond the bar's width.
        {8, L"1999.95", L"0.09", L"0", {{1, 10}, {2, 1999}, {3, 30}, {4, 40}, {5, 50}, {6, 6}}},
        {8, L"1999.95", L"0.1", L"0", {{1, 16}, {2, 1999}, {3, 44}, {4, 0}, {5, 50}, {6, 0}}},
        {8, L"1999.95", L"0.1", L"3", {{1, 16}, {2, 1999}, {3, 44}, {4, 0}, {5, 0}, {6, 0}}},
    };
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        // A part and working of its own for each row, because the helper keeps what it read from
        // the rule rows and must not meet the values of the row before.
        CPbzFittingPart* pPart = AddPart(30, 0, L"TS-1");
        pPart->SetInstallType(30368);
        CTarmexTopDoorCloserHelper helper(AddCloser(21, pPart), m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        // If this first hit were used, measure 2 would be 999 in every row.
        CPbzWorkArticleData first = CloserDistanceRow(L"999", L"999", L"999", L"999");
        CPbzWorkArticleData last = CloserDistanceRow(L"0", c.pszRow, c.pszMain, c.pszShift);
        helper.SetExInfo(&first);
        helper.SetExInfo(&last); // the last hit counts
        helper.SetRefPointChangeParameter();
        CTVector<CTarmexMacro> vctMacros = {Macro(105, mapBefore)};
        ASSERT_TRUE(helper.ChangeMeasures(vctMacros)) << CString(c.pszMain).ToUtf8() << " " << CString(c.pszRow).ToUtf8();
        // With a row distance of 0.1, measure 1 goes from 10 to 16 and measure 3 from 30 to 44,
        // while 4 and 6 drop to 0. A shift of 3 changes one thing more: measure 5 goes from 50 to
        // 0.
        EXPECT_EQ(vctMacros[0].GetMasses(), c.mapExpected) << CString(c.pszMain).ToUtf8() << " " << CString(c.pszRow).ToUtf8();
    }
}

// Without a main part and without install type 30368 the helper has no distance of its own to use,
// so it asks. No drops the macros, yes keeps them with distances of 0.
TEST_F(DoorCloserHelpersTest, WithoutMainPartTheUserDecidesAndUseCase204AlwaysDrops)
{
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(31));
    m_bar.Rebate(4, 3, 0.0, 0.0, 3);
    for (const int iAnswer : {IDNO, IDYES}) {
        CTarmexTopDoorCloserHelper helper(AddCloser(21, AddPart(30, 0, L"TS-1")), m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        // The answer has to be waiting before ChangeMeasures, because the question is asked inside
        // that call.
        m_ui.Get().QueueAnswer(iAnswer);
        CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 10}, {2, 20}})};
        EXPECT_EQ(helper.ChangeMeasures(vctMacros), iAnswer == IDYES);
        if (iAnswer == IDYES) {
            EXPECT_EQ(vctMacros[0].GetMasses().at(2), 0); // the main part's distances taken as 0
        }
    }
    // One question for each pass of the loop, counted before use case 204 is tried.
    EXPECT_EQ(m_ui.Get().GetQuestions().size(), 2u);
    EXPECT_NE(m_ui.Get().GetQuestions().front().strText.Find(L"TS-1"), -1);

    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(204));
    CTarmexTopDoorCloserHelper helper(AddCloser(21, AddPart(30, 0, L"TS-1")), m_bar.Piece(), nullptr);
    ASSERT_TRUE(helper.Init());
    CTVector<CTarmexMacro> vctMacros = {Macro(105, {{2, 20}})};
    EXPECT_FALSE(helper.ChangeMeasures(vctMacros));
    // Working type 56 keeps its macros as found.
    CTarmexTopDoorCloserHelper closer56(AddCloser(56, AddPart(30, 0, L"TS-1")), m_bar.Piece(), nullptr);
    // Init is not called for this closer: the rewrite returns the macros untouched for type 56.
    // They are the ones use case 204 has just refused, so the 20 also shows that the refusal did
    // not alter them.
    EXPECT_TRUE(closer56.ChangeMeasures(vctMacros));
    EXPECT_EQ(vctMacros[0].GetMasses().at(2), 20);
}

// The main part is the first candidate whose lookup finds rows, even when none of their distances can
// be read: the search stops there, and the closer goes on as without a main part (the user is asked).
TEST_F(DoorCloserHelpersTest, TheFirstMainPartWhoseLookupFindsRowsEndsTheSearch)
{
    // Rows of work type 21 for the two main parts: A's distances cannot be evaluated, B's can.
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO WorkType21A (Article, InstallationType, Macro, PBZUseCaseID, ReferencPoint, TableNumber, "
                L"[Type], WorkNumber) VALUES ('TS-MAIN-A', 30404, 105, 100, 'AOL', 1, 0, 1), "
                L"('TS-MAIN-B', 30404, 105, 100, 'AOL', 1, 0, 2)");
    // WorkNumber ties these rows to the ones above: 1 belongs to article A, 2 to article B.
    sql.Execute(L"INSERT INTO WorkType21B (Distance, InstallationType, Mass2, Mass4, Mass6, WorkNumber) VALUES "
                L"('Unknown', 30404, 'Unknown', 'Unknown', 'Unknown', 1), ('3000', 30404, '500', '0', '0', 2)");

    // The closer on the frame (use case 8), in a field of its own for each case; the main parts' workings
    // lie on the top bar of that field's leaf.
    m_bar.Rebate(6, 3, 0.0, 0.0, 3);
    // The main parts are worked on another bar than the closer, so the helper has to find them
    // through the field they share.
    CTestBarBuilder top(31, 1000.0, L"480020", 40);
    top.Piece()->SetPositionCode(2);
    top.Piece()->SetCreator(&m_creator);
    struct SCase
    {
        const char* pszCase;
        std::vector<const wchar_t*> vctMainParts; // in the field's order
        size_t nQuestions;
    };
    const SCase aCases[] = {{"B alone: its distances", {L"TS-MAIN-B"}, 0u},
                            {"A before B: A's rows end the search", {L"TS-MAIN-A", L"TS-MAIN-B"}, 1u}};
    // Running number for fields and parts. The first case uses field 900, part 901 and closer 902;
    // the second uses field 903, parts 904 and 905 and closer 906, so no number is used twice.
    long lID = 900;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        m_bar.Field(lID, 0);
        CPbzField* pField = m_bar.GetField(lID);
        for (const wchar_t* pszArticle : c.vctMainParts) {
            CPbzFittingPart* pMain = AddFieldFittingPart(m_bar.Project(), pField, ++lID, 30, 0, pszArticle);
            pMain->SetMainPart(true);
            AddWorking(21, pMain, top.Piece());
        }
        CPbzFittingPart* pCloser = AddFieldFittingPart(m_bar.Project(), pField, ++lID, 30, 0, L"TS-1");
        CTarmexTopDoorCloserHelper helper(AddCloser(21, pCloser), m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        // The scripted interface keeps its questions over both cases, so the count before the call
        // is subtracted.
        const size_t nBefore = m_ui.Get().GetQuestions().size();
        // Queued just where a question is expected, so that no unused answer is left behind.
        if (c.nQuestions)
            m_ui.Get().QueueAnswer(IDNO);
        CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 10}, {2, 20}})};
        // The return value is not looked at, since the number of questions is the result. If the
        // search went on from A to B, B's distances would serve and no question would come.
        helper.ChangeMeasures(vctMacros);
        EXPECT_EQ(m_ui.Get().GetQuestions().size() - nBefore, c.nQuestions);
        ++lID;
    }
}

// The selector has two ways of working: on a vent bar it returns two overlap widths, on a frame
// bar it needs the active leaf and returns distances.
TEST_F(DoorCloserHelpersTest, TheSelectorGivesOverlapWidthsOnAVentAndNeedsAnActiveLeafElsewhere)
{
    m_bar.Rebate(4, 3, 11.0).Rebate(6, 3, 22.0);
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(31));
    m_bar.Piece()->SetSideIndicator(1);
    m_bar.Piece()->SetPositionCode(2);
    CTarmexDoorCloseSelectorHelper vent(AddCloser(21, AddPart(30, 31415)), m_bar.Piece(), nullptr);
    ASSERT_TRUE(vent.Init());
    const CEavAttrList measures = vent.GetFormulaMeasure();
    // Exactly two measures: the distances of the frame case must not appear on a vent.
    EXPECT_EQ(measures.GetCount(), 2);
    EXPECT_EQ(measures.GetDouble(L"SecondWelt"), 22.0);
    EXPECT_EQ(measures.GetDouble(L"Welt"), 11.0);

    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(8));
    CPbzWorking* pWorking = AddCloser(21, AddPart(30, 31416));
    // The two refusals are checked one condition at a time. First the creator has no project; then
    // the project is set but the leaf has no vent profiles. Giving the leaf its profiles earlier
    // would hide the second case.
    EXPECT_FALSE(CTarmexDoorCloseSelectorHelper(pWorking, m_bar.Piece(), nullptr).Init()) << "the joint's bar is no work piece";
    m_creator.SetProject(&m_bar.Project()); // the joined bars are work pieces of the job
    EXPECT_FALSE(CTarmexDoorCloseSelectorHelper(pWorking, m_bar.Piece(), nullptr).Init()) << "no active leaf";
    CPbzWorkPiece* pVent = m_bar.GetJoined(0);
    pVent->SetPositionCode(0x1002);
    m_pLeaf->AddVentProfile(m_bar.GetJoined(1), 1, 0);
    m_pLeaf->AddVentProfile(pVent, 2, 0);
    CTarmexDoorCloseSelectorHelper frame(pWorking, m_bar.Piece(), nullptr);
    ASSERT_TRUE(frame.Init());
    EXPECT_EQ(frame.GetFormulaMeasure().GetDouble(L"BasicDistance"), 220.0);
    EXPECT_EQ(frame.GetFormulaMeasure().GetDouble(L"ActiveLeafWidth"), 1000.0);
    EXPECT_EQ(frame.GetFormulaMeasure().GetDouble(L"DistanceOfVent", -1.0), 0.0);
    // Takes back the project set above, so the fixture's creator does not go on pointing to the
    // bar's project.
    m_creator.SetProject(nullptr);
}

// Type 56 works out an InstDist, which the type 21 test above expects to be 0, and adds the rebate
// profile of the leaf to the search key.
TEST_F(DoorCloserHelpersTest, AType56CloserMeasuresItsInstallDistanceAndKeysItsRebateProfile)
{
    m_pLeaf->SetOpeningDirection(30400, 0);
    CTestBarBuilder rebate(8, 500.0, L"FALZ-1", 40);
    m_pLeaf->SetRebateProfiles(rebate.Piece(), rebate.Piece());
    AddRebateRow(L"FALZ-1", 30400, 2);
    AddPart(42, 31504, L"GLEITSCHIENE");
    struct SCase
    {
        long lCode;
        long lSystem;
        double dInstall;
    };
    // The distance depends on code and system: code 31329 gives 125 in system 200 and 128 in
    // system 40, while code 30000 gives 183 in system 40.
    const SCase aCases[] = {{30000, 40, 183.0}, {31329, 200, 125.0}, {31329, 40, 128.0}};
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        CDoorWorkingPeer door(m_bar.Piece());
        CTarmexTopDoorCloserHelper helper(AddCloser(56, AddPart(30, c.lCode, L"TS-1")), m_bar.Piece(), &door);
        ASSERT_TRUE(helper.Init()) << c.lCode;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"InstDist"), c.dInstall) << c.lCode << "/" << c.lSystem;
        // Starts empty, so the opening direction, rebate profile and profile read below were put
        // in by the helper.
        CPbzWorkArticleData key;
        helper.SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetOpeningDirection(), 30400);
        EXPECT_EQ(key.GetRebateProfile(), CString(L"FALZ-1"));
        EXPECT_EQ(key.GetProfile(), CString(L"480010"));
        // Working type 56 turns neither front-back nor (with no main-part distance) left-right.
        helper.SetRefPointChangeParameter();
        EXPECT_FALSE(door.FrontBack());
        EXPECT_FALSE(door.LeftRight());
    }
}
