// Fixed-vent fixing: the face, the key of system 9 with its fitting, and the intermediate fixings
// between the rule's first and last.

#include "LayoutWorkingsFixture.h"

#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "support/SummaryNoteLines.h"
#include "support/TestHostData.h"
#include "working/TarmexJobSummary.h"
#include "workings/general/TarmexFixedVentFixing.h"

namespace {

// Holds the rule rows the cases match against and sends one bar through the driver. Rows for
// system 9 name a fitting and carry macro 642, rows for use case 8 carry macro 701, so the macro
// and the places show which key was found. Run returns the first measures only and leaves the full
// placements in m_vctLast for cases that also check macro and reference point.
class FixedVentFixingTest : public LayoutWorkingsTest
{
protected:
    FixedVentFixingTest()
    {
        // Adds one row per measure under the same key, so every measure in the list becomes a
        // fixing of that fitting. FV-2 gives two places, FV-3 three, and FV-U two with an odd gap
        // of 1001.
        auto Rows = [](const wchar_t* pszFitting, std::initializer_list<const wchar_t*> lstMeasures) {
            for (const wchar_t* pszMeasure : lstMeasures)
                AddRule({.lWorkID = 107, .lUseCaseID = 27, .lSystem = 9, .strName2 = L"Fitting", .strWert2 = pszFitting},
                        642, L"AOL", {pszMeasure});
        };
        Rows(L"FV-2", {L"1000", L"9000"});
        Rows(L"FV-3", {L"1000", L"5000", L"9000"});
        Rows(L"FV-U", {L"1000", L"2001"});
        AddRule({.lWorkID = 107, .lUseCaseID = 8}, 701, L"AOL", {L"1000"});
        AddRule({.lWorkID = 107, .lUseCaseID = 8}, 701, L"AOL", {L"9000"});
    }
    // The first measures for a bar of the system whose working has a fitting of the article and amount.
    std::vector<long> Run(long lSystem, const wchar_t* pszFitting, long lAmount, long lJointSide = 4)
    {
        // Outside system 9 the bar's own use case is 8 while the working below says 27. The rows
        // added for 27 all belong to system 9, so a result for another system has to come from the
        // bar's use case.
        CTestBarBuilder bar(lSystem == 9 ? 27 : 8, 1000.0, L"470010", lSystem);
        Join(bar);
        bar.Joint(lJointSide, 101, 500.0, 8);
        // The working is given the address of this local fitting, so Go has to finish before Run
        // returns. Only the SPlaced values are kept afterwards.
        CPbzFittingPart fitting(1);
        fitting.SetArticle(pszFitting);
        CEavAttrList info;
        info.AddLong(L"Amount", lAmount);
        fitting.SetInfo(info);
        CPbzWorking working = General(107);
        working.SetPbzUseCase(27);
        working.SetFittingPart(&fitting);
        m_vctLast = Placed(CTarmexFixedVentFixing(bar.Piece()).Go(&working));
        std::vector<long> vct;
        for (const SPlaced& placed : m_vctLast)
            vct.push_back(placed.lMass1);
        return vct;
    }
    // Overwritten by each Run, so it has to be read before the next one. The order is that in
    // which the driver returned the macros.
    std::vector<SPlaced> m_vctLast;
};

} // namespace

// Half the amount, rounded down, is the total wanted, and the rule's own two places count towards
// it. Amount 10 gives 5, so three go in between: the gap of 8000 / 4 is 2000, hence 3000, 5000 and
// 7000. Amount 5 halves to 2 and adds nothing. Added places come after those of the rule, so the
// list is not sorted by position.
TEST_F(FixedVentFixingTest, HalfTheAmountOfFixingsIsSpreadBetweenTheFirstAndTheLast)
{
    struct SCase
    {
        const wchar_t* pszFitting;
        long lAmount;
        std::vector<long> vctExpected;
    };
    // Amount 6 asks for three fixings, so one lands in the middle at 5000. The middle of FV-U is
    // 1500.5 and is expected as 1500. FV-3 has three rows of its own and gets no more, although
    // half of 10 is 5. Amounts too small to cover the rule's places, 0 and 3, do not remove them.
    const std::vector<SCase> vctCases = {
        {L"FV-2", 10, {1000, 9000, 3000, 5000, 7000}},
        {L"FV-2", 5, {1000, 9000}},
        {L"FV-2", 3, {1000, 9000}},
        {L"FV-2", 0, {1000, 9000}},
        {L"FV-2", 6, {1000, 9000, 5000}},
        {L"FV-3", 10, {1000, 5000, 9000}},
        {L"FV-U", 6, {1000, 2001, 1500}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(testing::Message() << CString(c.pszFitting).GetString() << " " << c.lAmount);
        EXPECT_EQ(Run(9, c.pszFitting, c.lAmount), c.vctExpected);
    }
}

TEST_F(FixedVentFixingTest, OtherSystemsKeyThePlacesUseCaseAndNeverAddFixings)
{
    // An amount of 10 would add three places on system 9; here the two rows of use case 8 stay
    // alone.
    EXPECT_EQ(Run(12, L"FV-2", 10), (std::vector<long>{1000, 9000}));
}

TEST_F(FixedVentFixingTest, ASideSixFixingHasLeftAndRightExchangedAndNoJointsGiveNothing)
{
    // Amount 6 makes one intermediate fixing, so the check covers both kinds: the rule's AOL
    // becomes AOR on the added one as well. The added fixing also takes over macro 642.
    Run(9, L"FV-2", 6, 6);
    EXPECT_EQ(m_vctLast, (std::vector<SPlaced>{{642, 1000, L"AOR"}, {642, 9000, L"AOR"}, {642, 5000, L"AOR"}}));
    // A joint on side 1 does not count as one for this fixing, so matching rule rows alone are not
    // enough to make a macro.
    EXPECT_TRUE(Run(9, L"FV-2", 6, 1).empty());
}

TEST_F(FixedVentFixingTest, System9WithoutFittingKeysTheWorkingsUseCaseAlone)
{
    // These rows have no Fitting pair. Without a fitting part on the working the key has none
    // either, so the FV rows of the same use case and system do not match.
    AddRule({.lWorkID = 107, .lUseCaseID = 27, .lSystem = 9}, 701, L"AOL", {L"1000"});
    AddRule({.lWorkID = 107, .lUseCaseID = 27, .lSystem = 9}, 701, L"AOL", {L"9000"});
    CTestBarBuilder bar(8, 1000.0, L"470010", 9);
    Join(bar);
    bar.Joint(4, 101, 500.0, 8);
    CPbzWorking working = General(107);
    working.SetPbzUseCase(27);
    EXPECT_EQ(Placed(CTarmexFixedVentFixing(bar.Piece()).Go(&working)),
              (std::vector<SPlaced>{{701, 1000, L"AOL"}, {701, 9000, L"AOL"}}));
}

TEST_F(FixedVentFixingTest, FittingsWithoutAnAmountAddNothing)
{
    CTestBarBuilder bar(27, 1000.0, L"470010", 9);
    Join(bar);
    bar.Joint(4, 101, 500.0, 8);
    // The fitting has an article but no info list. The article still selects the FV-2 rows, and
    // the absent amount acts like 0.
    CPbzFittingPart fitting(1);
    fitting.SetArticle(L"FV-2");
    CPbzWorking working = General(107);
    working.SetPbzUseCase(27);
    working.SetFittingPart(&fitting);
    EXPECT_EQ(Mass1(CTarmexFixedVentFixing(bar.Piece()).Go(&working)), (std::vector<long>{1000, 9000}));
}

namespace {

// The PBZ use case of an outer frame at position code 5 of leaf 3 is 44; "DEPTH7" has the insert depth 7.
const char* const s_pszFixedVentHostData = R"({
  "format": "tarmex-host-data",
  "systems": [ { "id": 12, "name": "W 72", "kind": 2 } ],
  "useCases": [ { "id": 8, "name": "Blendrahmen", "families": ["OuterFrame"] } ],
  "profiles": [ { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0 },
                { "article": "DEPTH7", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "dInsertDepth": 7.0 } } ],
  "lookups": { "pbzUseCase": [ { "useCase": 8, "positionCode": 5, "side": 0, "openingType": -1, "sideIndicator": 3,
                                 "result": 44 } ] }
})";

// Loads host data with a single use case lookup, so that a bar's place and leaf can lead to a use
// case other than its own.
class FixedVentFixingPlaceTest : public LayoutWorkingsTest
{
protected:
    FixedVentFixingPlaceTest() { LoadTestHostData(s_pszFixedVentHostData); }
};

} // namespace

// Position code 5 on leaf 3 finds the lookup entry with result 44 and so macro 642. When either
// differs there is no entry, and the bar's own use case 8 gives macro 701. The working's 27 has no
// row here, so keying by it would fail the size check.
TEST_F(FixedVentFixingPlaceTest, OtherSystemsKeyThePbzUseCaseOfPlaceAndLeaf)
{
    AddRule({.lWorkID = 107, .lUseCaseID = 44}, 642, L"AOL", {L"1000"});
    AddRule({.lWorkID = 107, .lUseCaseID = 8}, 701, L"AOL", {L"1000"});
    struct SCase
    {
        long lPositionCode;
        long lLeaf;
        long lExpectedMacro;
    };
    for (const SCase& c : {SCase{5, 3, 642}, SCase{6, 3, 701}, SCase{5, 2, 701}}) {
        SCOPED_TRACE(testing::Message() << c.lPositionCode << "/" << c.lLeaf);
        CTestBarBuilder bar(8, 1000.0);
        Join(bar);
        bar.Piece()->SetPositionCode(c.lPositionCode);
        bar.Piece()->SetLeafNo(c.lLeaf);
        bar.Joint(4, 101, 500.0, 8);
        CPbzWorking working = General(107);
        working.SetPbzUseCase(27);
        const std::vector<SPlaced> vct = Placed(CTarmexFixedVentFixing(bar.Piece()).Go(&working));
        ASSERT_EQ(vct.size(), 1u);
        EXPECT_EQ(vct[0].lMacroNr, c.lExpectedMacro);
    }
}

// A profile without an insert depth fixes its sash at InsertDepth 0, which the summary notes at the bar where
// a rule row's formula reads it.
TEST_F(FixedVentFixingPlaceTest, FormulasSeeInsertDepthChamberAndTheWorkingsJoints)
{
    // Each system number selects its own rows, which lets the cases below share one set of rules
    // while evaluating different formulas.
    AddRule({.lWorkID = 107, .lUseCaseID = 8, .lSystem = 30}, 642, L"AOL",
            {L"InsertDepth * 1000 + Chamber * 10 + Conn1 - Conn2"});
    AddRule({.lWorkID = 107, .lUseCaseID = 8, .lSystem = 29}, 642, L"AOL", {L"InsertDepth * 1000 + Chamber * 10"});
    AddRule({.lWorkID = 107, .lUseCaseID = 8, .lSystem = 31}, 642, L"AOL", {L"Chamber * 10"});
    // A row whose macro is not made (its measure below 0 skips it) read nothing the job file holds.
    AddRule({.lWorkID = 107, .lUseCaseID = 8, .lSystem = 32}, 642, L"AOL", {L"Chamber * 10"});
    // Without an insert depth this comes to 0 * 1000 - 5 = -5, which is below 0, so the row is
    // skipped and the other row's 240 is the only result.
    AddRule({.lWorkID = 107, .lUseCaseID = 8, .lSystem = 32}, 642, L"AOL", {L"InsertDepth * 1000 - 5"});
    struct SCase
    {
        const char* pszName;
        long lSystem;
        const wchar_t* pszArticle;
        bool bJoints;
        long lExpected;
        bool bNoted; // the summary says InsertDepth was read as 0
    };
    // Chamber 24 gives 24 * 10 = 240, and the joints at 500 and 300 add 500 - 300 = 200. An insert
    // depth of 7 adds 7 * 1000, for 7440 in total.
    const std::vector<SCase> vctCases = {
        {"a profile without insert depth, both joints", 30, L"470010", true, 240 + 200, true},
        {"a profile with insert depth 7", 30, L"DEPTH7", true, 7000 + 240 + 200, false},
        {"no joints on the working: no names for them", 29, L"470010", false, 240, true},
        {"a formula that does not read InsertDepth", 31, L"470010", false, 240, false},
        {"only a row whose macro is not made reads it", 32, L"470010", false, 240, false},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        // The summary is one shared object. Without clearing it here, a note from the case before
        // would show up in this one.
        summary.Reinitialize();
        CTestBarBuilder bar(8, 1000.0, c.pszArticle, c.lSystem);
        Join(bar);
        bar.Piece()->SetChamber(24.0);
        bar.Joint(4, 101, 500.0, 8).Joint(4, 101, 300.0, 8);
        CPbzWorking working = General(107);
        // The bar has both joints in every case; only the working's connections are left out. The
        // names Conn1 and Conn2 come from the working, so the row of system 29 avoids them.
        if (c.bJoints) {
            working.SetConnection(bar.GetJoint(0));
            working.SetConnection2(bar.GetJoint(1));
        }
        EXPECT_EQ(Mass1(CTarmexFixedVentFixing(bar.Piece()).Go(&working)), (std::vector<long>{c.lExpected}));
        // A missing insert depth may leave a note, but it must not lead to a question to the user.
        EXPECT_TRUE(m_ui->GetQuestions().empty());
        const std::string strNotes = SummaryNoteLines(*bar.Piece());
        EXPECT_EQ(strNotes, c.bNoted ? "  note: the profile master has no dInsertDepth for the profile \"470010\", so the fixing of "
                                       "the fixed sash (working 107) reads InsertDepth as 0 in its rule rows' formulas (on piece 1 \"Stab\")\n"
                                     : "");
    }
    // Leaves no notes behind for tests that run later in the same process.
    summary.Reinitialize();
}
