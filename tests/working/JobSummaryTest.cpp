// The job's summary: what it counts when a bar meets the job more than once (a second plane, a retried
// write), how a record left out at writing is counted, which left-out bars it names, and which rule keys
// a working that made nothing is named with.

#include "job/TarmexHead.h"
#include "job/TarmexMacro.h"
#include "job/WorkingTypeName.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexJobSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

class CJobSummaryTest : public ::testing::Test
{
protected:
    void SetUp() override { Summary().Reinitialize(); }
    void TearDown() override { Summary().Reinitialize(); }

    static CTarmexJobSummary& Summary() { return CTarmexJobSummary::GetObjectW(); }

    // A cause as a working reports it, without the profile and fitting part it may name.
    static CTarmexJobSummary::SCause Cause(CTarmexJobSummary::ECause eCause, std::initializer_list<long> al, double dValue = 0.0,
                                           const wchar_t* pszName = nullptr, bool bFlag = false)
    {
        CTarmexJobSummary::SCause c;
        c.eCause = eCause;
        std::copy(al.begin(), al.end(), c.al);
        c.dValue = dValue;
        c.pszName = pszName;
        c.bFlag = bFlag;
        return c;
    }

    CPbzWorkPiece& Piece(long lID, const wchar_t* pszName)
    {
        m_vctPieces.push_back(std::make_unique<CPbzWorkPiece>());
        CPbzWorkPiece& piece = *m_vctPieces.back();
        piece.SetID(lID);
        piece.SetProfileName(pszName);
        piece.SetArticleNo(L"470010");
        return piece;
    }

    static std::string Text()
    {
        std::string str;
        for (const CString& strLine : Summary().GetLines())
            str += strLine.ToUtf8() + "\n";
        return str;
    }

    std::vector<std::unique_ptr<CPbzWorkPiece>> m_vctPieces;
};

} // namespace

TEST_F(CJobSummaryTest, ABarCountsOnceAndAnEarlierPlanesRecordsKeepItWritten)
{
    CPbzWorkPiece& kept = Piece(1, L"Pfosten");
    CPbzWorkPiece& late = Piece(2, L"Riegel");
    // Plane 1: the first bar is machined, the second has nothing yet.
    Summary().BarMachined(kept, false);
    Summary().BarMachined(late, true);
    // Plane 2: the first bar has nothing more, the second gets its macros there.
    Summary().BarMachined(kept, true);
    Summary().BarMachined(late, false);
    EXPECT_EQ(Summary().GetBarsConsidered(), 2);
    EXPECT_EQ(Summary().GetBarsWritten(), 2);
    EXPECT_EQ(Summary().GetBarsLeftOut(CTarmexJobSummary::eNoMacro), 0);
    EXPECT_EQ(Text(), "Job summary: 2 bar(s) considered, 2 written, 0 left out.\n");
}

TEST_F(CJobSummaryTest, BarsKeptForAJobFileThatWasNotMadeAreNotCountedWritten)
{
    Summary().BarMachined(Piece(1, L"Stab"), false);
    Summary().BarMachined(Piece(2, L"Stab"), false);
    Summary().BarLeftOut(Piece(3, L"Stab"), CTarmexJobSummary::eNoOptimisationNumber);
    Summary().JobFileNotMade();
    EXPECT_EQ(Summary().GetBarsKept(), 2);
    EXPECT_EQ(Summary().GetBarsWritten(), 0);
    EXPECT_EQ(Text(), "Job summary: 3 bar(s) considered, 0 written (no job file was made for the 2 kept), 1 left out.\n"
                      "  1 left out without an optimisation number: piece 3 \"Stab\" (470010)\n");
    // The next job starts with its file to be made.
    Summary().Reinitialize();
    Summary().BarMachined(Piece(4, L"Stab"), false);
    EXPECT_EQ(Summary().GetBarsWritten(), 1);
}

// Where what the job file holds could not be told (the file read back held other bars than were written), the
// summary says so instead of counting the kept bars as written; a job file not made counts none all the same.
TEST_F(CJobSummaryTest, WhatTheJobFileHoldsIsNotClaimedWhereItCannotBeTold)
{
    Summary().BarMachined(Piece(1, L"Stab"), false);
    Summary().BarMachined(Piece(2, L"Stab"), false);
    Summary().BarLeftOut(Piece(3, L"Stab"), CTarmexJobSummary::eNoOptimisationNumber);
    Summary().WrittenCannotBeTold();
    EXPECT_EQ(Text(), "Job summary: 3 bar(s) considered, 2 kept for the job file, 1 left out; how many of the kept the job file "
                      "holds cannot be told: the file read back after the filter run or the length split holds other bars than "
                      "the job wrote.\n"
                      "  1 left out without an optimisation number: piece 3 \"Stab\" (470010)\n");
    Summary().JobFileNotMade();
    EXPECT_EQ(Text().substr(0, Text().find('\n')), "Job summary: 3 bar(s) considered, 0 written (no job file was made for the 2 kept), 1 left out.");
}

TEST_F(CJobSummaryTest, ARecordLeftOutAtWritingCountsTheIdenticalBarsItStoodFor)
{
    CPbzWorkPiece& group = Piece(1, L"Sprosse");
    CPbzWorkPiece& angled = Piece(2, L"Schraeg");
    for (long lID = 3; lID < 3 + CTarmexHead::s_lMaxRepetition; ++lID)
        Summary().BarMachined(Piece(lID, L"Sprosse"), false); // grouped into the record of the first
    Summary().BarMachined(group, false);
    Summary().BarMachined(angled, false);

    CTarmexHead head;
    head.SetRepetition(CTarmexHead::s_lMaxRepetition + 1);
    Summary().RecordLeftOut(&group, head, L"Wiederholung außerhalb 1 bis 999, 1000");
    // A retry of the write after a full disk reports the same record again.
    Summary().RecordLeftOut(&group, head, L"Wiederholung außerhalb 1 bis 999, 1000");
    CTarmexHead single;
    Summary().RecordLeftOut(&angled, single, L"Winkel außerhalb 0 bis 180 Grad");

    EXPECT_EQ(Summary().GetBarsConsidered(), 1001);
    // A repetition the head line cannot count is a head fault like the angle's, and the record counts
    // every bar it stood for.
    EXPECT_EQ(Summary().GetBarsLeftOut(CTarmexJobSummary::eHeadOrAngleFault), 1001);
    EXPECT_EQ(Summary().GetBarsWritten(), 0);
    const std::string strText = Text();
    EXPECT_NE(strText.find("1001 left out whose head or angle line could not be built: piece 1 \"Sprosse\" (470010: Wiederholung "
                           "außerhalb 1 bis 999, 1000), piece 2 \"Schraeg\" (470010: Winkel außerhalb 0 bis 180 Grad)"),
              std::string::npos)
        << strText;
    EXPECT_EQ(Summary().GetEmptyJobCause().ToUtf8(), "every bar was left out: 1001 whose head or angle line could not be built");
}

TEST_F(CJobSummaryTest, AWorkingThatMadeNothingIsNamedWithTheKeysItsLookupsMissed)
{
    const CPbzWorking drainage(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft);
    CTVector<CTarmexMacro> vctNone;
    CTarmexMacro comment;
    comment.SetDescription(L"101, Entwässerung");
    vctNone.push_back(comment); // a comment is no machining
    CTVector<CTarmexMacro> vctOne;
    vctOne.push_back(CTarmexMacro()); // macro number 0 without a text: still a machining line

    // A first key that missed and a second that found rows: the working made macros, no key is named.
    Summary().NoRuleRow(L"WorkID=101 AND System=12", std::hash<std::wstring_view>()(L"WorkID=101 AND System=12"));
    Summary().WorkingDone(drainage, vctOne);
    // Two workings that made nothing, the same key missed by both and named once.
    for (int i = 0; i < 2; ++i) {
        Summary().NoRuleRow(L"WorkID=101 AND System=7", std::hash<std::wstring_view>()(L"WorkID=101 AND System=7"));
        Summary().WorkingDone(drainage, vctNone);
    }
    Summary().UnknownWorkingType(CPbzWorking(static_cast<PBZ::EWorkingSort>(7), static_cast<PBZ::EWorkingType>(5), PBZ::eSideLeft));

    const std::string strText = Text();
    EXPECT_NE(strText.find("  2 x general working 101 \"Entwässerung\"; no rule row for WorkID=101 AND System=7\n"),
              std::string::npos)
        << strText;
    EXPECT_EQ(strText.find("System=12"), std::string::npos) << strText;
    EXPECT_NE(strText.find("  1 x not machined working 5: no machining class for this sort and type\n"), std::string::npos)
        << strText;
}

TEST_F(CJobSummaryTest, ItNamesTheFirstBarsStillLeftOutAtTheEndInTheOrderFirstMet)
{
    using J = CTarmexJobSummary;
    std::map<long, CPbzWorkPiece*> mapPieces;
    const auto bar = [&](long lID) -> CPbzWorkPiece& {
        CPbzWorkPiece*& pPiece = mapPieces[lID];
        if (!pPiece) {
            pPiece = &Piece(lID, L"Stab");
            pPiece->SetProfileType(lID);
        }
        return *pPiece;
    };
    const auto recordOf = [&](long lID, long lRepetition, const wchar_t* pszFault) {
        CTarmexHead head;
        head.SetRepetition(lRepetition);
        Summary().RecordLeftOut(&bar(lID), head, pszFault);
    };
    struct SCase
    {
        const char* pszName;
        std::function<void()> fnReport;
        const char* pszText;
    };
    const SCase aCases[] = {
        {"kept on a later plane: no longer named, and the fourth takes its place",
         [&] {
             for (long lID : {4, 2, 9, 7})
                 Summary().BarMachined(bar(lID), true);
             Summary().BarMachined(bar(2), false);
         },
         "Job summary: 4 bar(s) considered, 1 written, 3 left out.\n"
         "  3 left out without any machining macro: piece 4 \"Stab\" (470010), piece 9 \"Stab\" (470010), piece 7 \"Stab\" (470010)\n"},
        {"left out twice with different causes: named once, with its last cause and its detail",
         [&] {
             Summary().BarLeftOut(bar(5), J::eUseCaseLeftOut);
             Summary().BarMachined(bar(6), false);
             Summary().BarLeftOut(bar(5), J::eNoClampingRow);
         },
         "Job summary: 2 bar(s) considered, 1 written, 1 left out.\n"
         "  1 left out without a clamping row for the article or its profile type: piece 5 \"Stab\" (article 470010, profile type 5)\n"},
        {"a record left out at writing stands for its group, and one whose bar is left out again no longer does",
         [&] {
             for (long lID : {1, 2, 3})
                 Summary().BarMachined(bar(lID), false);
             recordOf(2, 1200, L"Wiederholung außerhalb 1 bis 999, 1200");
             recordOf(3, 1500, L"Wiederholung außerhalb 1 bis 999, 1500");
             Summary().BarMachined(bar(3), true); // still out, now for want of macros: one bar
         },
         // The head line stays within the bars considered; the cause's line counts the whole group.
         "Job summary: 3 bar(s) considered, 0 written, 3 left out.\n"
         "  1 left out without any machining macro: piece 3 \"Stab\" (470010)\n"
         "  1200 left out whose head or angle line could not be built: piece 2 \"Stab\" (470010: Wiederholung außerhalb 1 bis 999, "
         "1200), ...\n"},
        {"the same record left out again: its last fault is named and its last count counted",
         [&] {
             recordOf(8, 1200, L"");
             recordOf(8, 1, L"Winkel außerhalb 0 bis 180 Grad");
         },
         "Job summary: 1 bar(s) considered, 0 written, 1 left out.\n"
         "  1 left out whose head or angle line could not be built: piece 8 \"Stab\" (470010: Winkel außerhalb 0 bis 180 Grad)\n"},
        {"more than three for a cause end with \", ...\"",
         [&] {
             for (long lID : {30, 10, 20, 50, 40})
                 Summary().BarLeftOut(bar(lID), J::eNoOptimisationNumber);
         },
         "Job summary: 5 bar(s) considered, 0 written, 5 left out.\n"
         "  5 left out without an optimisation number: piece 30 \"Stab\" (470010), piece 10 \"Stab\" (470010), piece 20 \"Stab\" "
         "(470010), ...\n"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Summary().Reinitialize();
        c.fnReport();
        EXPECT_EQ(Text(), c.pszText);
    }
}

TEST_F(CJobSummaryTest, ThousandsOfBarsWhoseIdsShareTheirLowBitsAreEachFoundAgain)
{
    // Ids a hash of the low bits would pile into one slot: multiples of 2^32 and of 1024, negative ones
    // and 0. Each bar is met twice, as on a second plane; every third is left out there.
    std::vector<long> vctIDs;
    for (long i = 0; i < 1000; ++i) {
        vctIDs.push_back(i << 32);
        vctIDs.push_back(-(i + 1) * 1024);
        vctIDs.push_back(i * 1024 + 1);
    }
    for (long lID : vctIDs)
        Summary().BarMachined(Piece(lID, L"Stab"), false);
    for (size_t i = 0; i < vctIDs.size(); ++i) {
        if (i % 3 == 0)
            Summary().BarLeftOut(*m_vctPieces[i], CTarmexJobSummary::eUseCaseLeftOut);
        else
            Summary().BarMachined(*m_vctPieces[i], true);
    }
    EXPECT_EQ(Summary().GetBarsConsidered(), 3000);
    EXPECT_EQ(Summary().GetBarsLeftOut(CTarmexJobSummary::eUseCaseLeftOut), 1000);
    EXPECT_EQ(Summary().GetBarsLeftOut(CTarmexJobSummary::eNoMacro), 0);
    EXPECT_EQ(Summary().GetBarsWritten(), 2000);
    EXPECT_EQ(Summary().GetLines().at(1).ToUtf8(),
              "  1000 left out of a use case the job does not machine: piece 0 \"Stab\" (470010), piece 4294967296 \"Stab\" "
              "(470010), piece 8589934592 \"Stab\" (470010), ...");
}

TEST_F(CJobSummaryTest, EachCauseOfAWorkingThatMadeNothingIsNamedInWordsWithItsNumbers)
{
    using J = CTarmexJobSummary;
    CPbzFittingPart hinge;
    hinge.SetArticle(L"HB-100");
    CPbzWorkPiece& rebate = Piece(9, L"Falzprofil");
    rebate.SetArticleNo(L"480010");
    const auto cause = [&](J::ECause eCause, std::initializer_list<long> al, double dValue, const wchar_t* pszName, bool bFlag) {
        J::SCause c = Cause(eCause, al, dValue, pszName, bFlag);
        c.pFittingPart = &hinge;
        c.pProfile = &rebate;
        return c;
    };
    struct SCase
    {
        J::SCause cause;
        const char* pszWords;
    };
    const std::vector<SCase> vctCases = {
        {cause(J::eCauseConditions, {}, 0, nullptr, false), "its own conditions did not take the bar"},
        {cause(J::eCauseConditions, {}, 0, L"no window field along the bar's face 6", false),
         "its own conditions did not take the bar: no window field along the bar's face 6"},
        {cause(J::eCauseSystemFamily, {12}, 0, L"KorsaPlus", false),
         "its own conditions did not take the bar: the system 12 is not of the family KorsaPlus"},
        {cause(J::eCauseProfileValue, {}, 2, L"drainageLevel", false),
         "its own conditions did not take the bar: the profile value drainageLevel of 480010 is 2"},
        {cause(J::eCauseProfileValue, {3}, 2, L"drainageLevel", true),
         "its own conditions did not take the bar: the profile value drainageLevel of 480010 is 2, the joined profile's 3"},
        {cause(J::eCauseNoFacadeFileRow, {}, 0, nullptr, false), "the facade file has no row for article 480010"},
        {cause(J::eCauseNoFacadeFileRow, {802517}, 0, nullptr, false),
         "the facade file has no row for article 480010 and T-cleat type number 802517"},
        {cause(J::eCauseNoFacadeFileRow, {-1}, 0, nullptr, false),
         "the facade file has no row for article 480010 (the joint names no T-cleat type number)"},
        {cause(J::eCauseNoFittingPart, {0}, 0, nullptr, false), "it has no fitting part"},
        {cause(J::eCauseNoFittingPart, {1}, 0, nullptr, false), "its fitting part lies in no field"},
        {cause(J::eCauseRebateProfile, {30400, 8}, 0, nullptr, false),
         "its own conditions did not take the bar: the rebate profile 480010 has no rebate-profile row for opening "
         "direction 30400 and use case 8"},
        {cause(J::eCauseFittingHelper, {}, 0, nullptr, false),
         "its own conditions did not take the bar: the helper of fitting HB-100 did not take it"},
        {cause(J::eCauseNoDoorFittingRow, {1, 30}, 0, nullptr, false),
         "no door-fitting rule row in WorkType1A/WorkType1B for article HB-100, system 30"},
        {cause(J::eCauseNoDoorFittingRow, {24, 30}, 0, nullptr, false),
         "no door-fitting rule row in WorkType24 for article HB-100, system 30"},
        {cause(J::eCauseNoWindowFittingRow, {31, 2, 0, 27}, 0, nullptr, false),
         "no window-fittings catalogue row for article HB-100, working type 31, profile type 2, system 0, use case 27"},
        {cause(J::eCauseMacroNotOnMachine, {404, 1}, 0, nullptr, false), "the machine type 1 does not take macro 404"},
        {cause(J::eCauseMeasureRefused, {1, 101, 1}, -92.0, nullptr, true),
         "measure 1 of rule row 1 (macro 101) is out of range: -92 mm; the bar's rule rows after it were skipped"},
        {cause(J::eCauseMeasureRefused, {2, 101, 3}, -0.5, nullptr, false),
         "measure 3 of rule row 2 (macro 101) is out of range: -0.5 mm"},
        // A fitting catalogue's row has no number: it is named by its place among its key's rows.
        {cause(J::eCauseMeasureRefused, {0, 101, 3, 2}, -0.5, nullptr, false),
         "measure 3 of its key's rule row 2 (macro 101) is out of range: -0.5 mm"},
    };
    const CTVector<CTarmexMacro> vctNone;
    long lType = 500;
    for (const SCase& c : vctCases) {
        Summary().Reinitialize();
        const CPbzWorking working(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(++lType), PBZ::eSideLeft);
        Summary().WorkingStarted(working);
        Summary().Cause(c.cause);
        EXPECT_EQ(Summary().GetPendingCauses().ToUtf8(), c.pszWords); // the trace's words
        Summary().WorkingDone(working, vctNone);
        const std::string strText = Text();
        EXPECT_NE(strText.find("  1 x door fitting working " + std::to_string(lType) + " \""), std::string::npos) << strText;
        EXPECT_NE(strText.find("\"; " + std::string(c.pszWords) + "\n"), std::string::npos) << strText;
    }
}

TEST_F(CJobSummaryTest, ACauseReportedOutsideADispatchedWorkingReachesNoWorking)
{
    using J = CTarmexJobSummary;
    const CPbzWorking hinge(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(24), PBZ::eSideLeft);
    const CTVector<CTarmexMacro> vctNone;
    {
        // A working driven on its own, whose bar is gone before the next one is dispatched.
        auto pProfile = std::make_unique<CPbzProfile>();
        J::SCause gone;
        gone.eCause = J::eCauseNoFacadeFileRow;
        gone.pProfile = pProfile.get();
        Summary().Cause(gone);
    }
    EXPECT_EQ(Summary().GetPendingCauses().ToUtf8(), "");
    J::SCause machine;
    machine.eCause = J::eCauseMacroNotOnMachine;
    machine.al[0] = 404;
    machine.al[1] = 1;
    Summary().WorkingStarted(hinge);
    Summary().Cause(machine);
    Summary().WorkingDone(hinge, vctNone);
    const std::string strText = Text();
    EXPECT_NE(strText.find("\"Rollenbandbohrung am Blendrahmen\"; the machine type 1 does not take macro 404\n"), std::string::npos)
        << strText;
}

TEST_F(CJobSummaryTest, AWorkingTypeNamesEachDistinctCauseOnceAndAHelperOnlyWhenNothingSaidWhy)
{
    using J = CTarmexJobSummary;
    const CPbzWorking hinge(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(24), PBZ::eSideLeft);
    const CTVector<CTarmexMacro> vctNone;
    CTVector<CTarmexMacro> vctOne;
    vctOne.push_back(CTarmexMacro());
    J::SCause machine;
    machine.eCause = J::eCauseMacroNotOnMachine;
    machine.al[0] = 404;
    machine.al[1] = 1;
    J::SCause helper;
    helper.eCause = J::eCauseFittingHelper;
    // Three workings with the same cause, the helper's fallback after it; one that still made a macro.
    for (int i = 0; i < 3; ++i) {
        Summary().WorkingStarted(hinge);
        Summary().Cause(machine);
        Summary().Cause(helper);
        Summary().WorkingDone(hinge, vctNone);
    }
    Summary().WorkingStarted(hinge);
    Summary().Cause(machine);
    Summary().WorkingDone(hinge, vctOne);
    // A working that reported nothing: its own conditions.
    Summary().WorkingStarted(hinge);
    Summary().WorkingDone(hinge, vctNone);
    // Each cause its own line, counting its own workings.
    const std::string strText = Text();
    EXPECT_NE(strText.find("  3 x door fitting working 24 \"Rollenbandbohrung am Blendrahmen\"; the machine type 1 does not take "
                           "macro 404\n  1 x door fitting working 24 \"Rollenbandbohrung am Blendrahmen\"; its own conditions "
                           "did not take the bar\n"),
              std::string::npos)
        << strText;
}

// A working type stopped by several of its own conditions (on one bar or on several) names them after one
// head, not the head again before each.
TEST_F(CJobSummaryTest, AWorkingTypeStoppedBySeveralOfItsOwnConditionsNamesThemAfterOneHead)
{
    using J = CTarmexJobSummary;
    const CPbzWorking hinge(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(24), PBZ::eSideLeft);
    const CTVector<CTarmexMacro> vctNone;
    J::SCause family;
    family.eCause = J::eCauseSystemFamily;
    family.al[0] = 12;
    family.pszName = L"KorsaPlus";
    Summary().WorkingStarted(hinge);
    Summary().Condition(L"no window field along the bar's face 6");
    Summary().WorkingDone(hinge, vctNone);
    Summary().WorkingStarted(hinge);
    Summary().Condition(L"no window field along the bar's face 6");
    Summary().Cause(family);
    Summary().WorkingDone(hinge, vctNone);
    const std::string strText = Text();
    EXPECT_NE(strText.find("  2 x door fitting working 24 \"Rollenbandbohrung am Blendrahmen\"; its own conditions did not "
                           "take the bar: no window field along the bar's face 6; the system 12 is not of the family "
                           "KorsaPlus\n"),
              std::string::npos)
        << strText;
    EXPECT_EQ(strText.find("did not take the bar: the system"), std::string::npos) << strText;
}

// Two workings of one type that met causes differing in a single member are told with both causes;
// causes equal in every member the summary compares are told once. Each row changes one member, so a
// member left out of the comparison merges a pair that must stay apart.
TEST_F(CJobSummaryTest, TwoCausesOfOneWorkingTypeThatDifferInOneMemberAreEachTold)
{
    using J = CTarmexJobSummary;
    CPbzFittingPart hinge;
    hinge.SetArticle(L"HB-100");
    CPbzFittingPart hingeAlike; // another part of the same article
    hingeAlike.SetArticle(L"HB-100");
    CPbzFittingPart stay;
    stay.SetArticle(L"ST-200");
    CPbzWorkPiece& frame = Piece(9, L"Blendrahmen");
    frame.SetArticleNo(L"480010");
    CPbzWorkPiece& frameAlike = Piece(10, L"Blendrahmen");
    frameAlike.SetArticleNo(L"480010");
    CPbzWorkPiece& vent = Piece(11, L"Fluegel");
    vent.SetArticleNo(L"470020");
    // Two arrays of the same words: distinct pointers, one condition.
    static const wchar_t s_szUseCase[] = L"the PBZ use case is {0}";
    static const wchar_t s_szUseCaseAgain[] = L"the PBZ use case is {0}";
    static const wchar_t s_szSide[] = L"the side is {0}";

    const auto cause = [](J::ECause eCause, std::initializer_list<long> al, double dValue = 0.0, const wchar_t* pszName = nullptr,
                          bool bFlag = false) { return Cause(eCause, al, dValue, pszName, bFlag); };
    const auto withParts = [](J::SCause c, const CPbzProfile* pProfile, const CPbzFittingPart* pPart) {
        c.pProfile = pProfile;
        c.pFittingPart = pPart;
        return c;
    };
    const J::SCause row = cause(J::eCauseNoWindowFittingRow, {31, 2, 50, 27});
    struct SCase
    {
        const char* pszName;
        J::SCause first;
        J::SCause second;
        bool bBothTold;
    };
    const std::vector<SCase> vctCases = {
        {"the kind alone", cause(J::eCauseConditions, {}), cause(J::eCauseNoFittingPart, {}), true},
        {"the first number", row, cause(J::eCauseNoWindowFittingRow, {32, 2, 50, 27}), true},
        {"the second number", row, cause(J::eCauseNoWindowFittingRow, {31, 3, 50, 27}), true},
        {"the third number", row, cause(J::eCauseNoWindowFittingRow, {31, 2, 51, 27}), true},
        {"the fourth number", row, cause(J::eCauseNoWindowFittingRow, {31, 2, 50, 28}), true},
        {"the name", cause(J::eCauseConditions, {5}, 0.0, s_szUseCase), cause(J::eCauseConditions, {5}, 0.0, s_szSide), true},
        {"a name against none", cause(J::eCauseConditions, {}), cause(J::eCauseConditions, {5}, 0.0, s_szUseCase), true},
        {"the profile's article", withParts(cause(J::eCauseNoFacadeFileRow, {}), &frame, nullptr),
         withParts(cause(J::eCauseNoFacadeFileRow, {}), &vent, nullptr), true},
        {"the fitting part's article", withParts(row, nullptr, &hinge), withParts(row, nullptr, &stay), true},
        {"nothing", row, row, false},
        {"the same words under another pointer", cause(J::eCauseConditions, {5}, 0.0, s_szUseCase),
         cause(J::eCauseConditions, {5}, 0.0, s_szUseCaseAgain), false},
        {"another bar of the same article", withParts(cause(J::eCauseNoFacadeFileRow, {}), &frame, nullptr),
         withParts(cause(J::eCauseNoFacadeFileRow, {}), &frameAlike, nullptr), false},
        {"another fitting part of the same article", withParts(row, nullptr, &hinge), withParts(row, nullptr, &hingeAlike),
         false},
    };

    const CPbzWorking working(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(24), PBZ::eSideLeft);
    const CTVector<CTarmexMacro> vctNone;
    const std::string strHead = "door fitting working 24 \"Rollenbandbohrung am Blendrahmen\"";
    // The summary's line of the working type after one working that reported the causes given: its count
    // and causes. One working's causes are one line, whatever their kinds.
    const auto line = [&](std::initializer_list<const J::SCause*> causes) {
        Summary().Reinitialize();
        Summary().WorkingStarted(working);
        for (const J::SCause* pCause : causes)
            Summary().Cause(*pCause);
        Summary().WorkingDone(working, vctNone);
        const std::string strText = Text();
        const size_t nHead = strText.find(strHead);
        if (nHead == std::string::npos)
            return "no line in:\n" + strText;
        const size_t nStart = strText.rfind('\n', nHead) + 1;
        return strText.substr(nStart, strText.find('\n', nHead) - nStart);
    };
    const auto causes = [&](const std::string& strLine) { return strLine.substr(strLine.find(strHead) + strHead.size()); };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        const std::string strFirst = causes(line({&c.first}));
        std::string strSecond = causes(line({&c.second}));
        // Conditions of one type follow one head.
        const std::string strConditions = "; its own conditions did not take the bar: ";
        if (strFirst.rfind(strConditions, 0) == 0 && strSecond.rfind(strConditions, 0) == 0)
            strSecond = "; " + strSecond.substr(strConditions.size());
        const std::string strExpected = "  1 x " + strHead + strFirst + (c.bBothTold ? strSecond : "");
        EXPECT_EQ(line({&c.first, &c.second}), strExpected);
    }
}

// Workings of one type stopped by different causes are told a line per cause, each with its own count
// and its own first bar: a bar is never named beside the words of another bar's cause. A cause is the
// one that stopped the working first, whatever numbers it names (the same condition at other joints is
// one line), and a missed rule key is one cause whatever key.
TEST_F(CJobSummaryTest, EachCauseOfAWorkingTypeIsALineWithItsOwnCountAndFirstBar)
{
    CPbzWorkPiece& jambLeft = Piece(1, L"BS-Zarge links");
    CPbzWorkPiece& jambRight = Piece(2, L"BS-Zarge rechts");
    CPbzWorkPiece& transom = Piece(3, L"BS-Kaempfer");
    CPbzWorkPiece& head = Piece(4, L"BS-Zarge oben");
    static const wchar_t s_szNoPartner[] = L"the joint {0} at {1} mm names no partner joint";
    const CTVector<CTarmexMacro> vctNone;
    // The jambs' joints name no partner, the transom and the head miss their rule rows (other keys).
    const auto dispatch = [&](CPbzWorkPiece& piece, const std::function<void()>& fnReport) {
        CPbzWorking screw(PBZ::eSortJoint, static_cast<PBZ::EWorkingType>(203), PBZ::eSideLeft);
        screw.SetWorkPiece(&piece);
        Summary().WorkingStarted(screw);
        fnReport();
        Summary().WorkingDone(screw, vctNone);
    };
    dispatch(jambLeft, [] { Summary().Condition(s_szNoPartner, {1, 500}); });
    dispatch(transom, [] { Summary().NoRuleRow(L"WorkID=203 AND JointID=6", std::hash<std::wstring_view>()(L"WorkID=203 AND JointID=6")); });
    dispatch(jambRight, [] { Summary().Condition(s_szNoPartner, {3, 500}); });
    dispatch(head, [] { Summary().NoRuleRow(L"WorkID=203 AND JointID=2", std::hash<std::wstring_view>()(L"WorkID=203 AND JointID=2")); });
    // A cause after the key: the key stopped it first.
    dispatch(head, [] {
        Summary().NoRuleRow(L"WorkID=203 AND JointID=2", std::hash<std::wstring_view>()(L"WorkID=203 AND JointID=2"));
        Summary().Cause(Cause(CTarmexJobSummary::eCauseSystemFamily, {68}, 0.0, L"KorsaPlus"));
    });
    const std::string strName = GetWorkingTypeName(203).ToUtf8();
    EXPECT_NE(Text().find("Workings that made no machining macro:\n"
                          "  2 x joint working 203 \"" + strName + "\" (first on piece 1 \"BS-Zarge links\"); its own "
                          "conditions did not take the bar: the joint 1 at 500 mm names no partner joint; the joint 3 at "
                          "500 mm names no partner joint\n"
                          "  3 x joint working 203 \"" + strName + "\" (first on piece 3 \"BS-Kaempfer\"); no rule row "
                          "for WorkID=203 AND JointID=6, WorkID=203 AND JointID=2; its own conditions did not take the bar: "
                          "the system 68 is not of the family KorsaPlus\n"),
              std::string::npos)
        << Text();
}

// A rule row the machine cannot follow as written (a macro no macro-number table holds, a measure beyond
// its macro's count) is one line per working type and macro, naming its rows by their numbers and the
// first three different bars, however many bars met it.
TEST_F(CJobSummaryTest, ARuleRowTheMachineCannotFollowIsOneLineNamingItsRowsAndDifferentBars)
{
    struct SMeeting
    {
        long lPiece;
        long lRow; // CurrentNr; 0 for a row of no number
    };
    struct SCase
    {
        const char* pszName;
        bool bUnknownMacro; // else a measure 5 beyond a macro of 4
        std::vector<SMeeting> vctMet;
        const char* pszLine; // after the working's name
    };
    const SCase aCases[] = {
        {"an unknown macro on one bar", true, {{1, 3102}},
         ": its rule row 3102 names macro 4055 (table 2), which neither macro-number table holds, so the machine gets it "
         "without measures (on piece 1 \"Stab 1\"): give the macro its row in the customer's macro-number table, or the "
         "rule row a macro the tables hold"},
        {"an unknown macro of two rows on four bars, one of them twice", true, {{1, 3102}, {1, 3102}, {2, 3104}, {3, 3102}, {4, 3102}},
         ": its rule rows 3102 and 3104 name macro 4055 (table 2), which neither macro-number table holds, so the machine "
         "gets it without measures (first on piece 1 \"Stab 1\", piece 2 \"Stab 2\", piece 3 \"Stab 3\"): give the "
         "macro its row in the customer's macro-number table, or the rule row a macro the tables hold"},
        {"an unknown macro of a row of no number", true, {{1, 0}},
         ": a rule row its key found names macro 4055 (table 2), which neither macro-number table holds, so the machine "
         "gets it without measures (on piece 1 \"Stab 1\"): give the macro its row in the customer's macro-number table, "
         "or the rule row a macro the tables hold"},
        {"a measure beyond of four rows", false, {{1, 101}, {2, 105}, {3, 102}, {4, 110}},
         ": its rule rows 101, 102, 105 and 1 more give macro 310 measure 5 (\"Chamber*10\"), but the macro takes 4 "
         "measure(s) (QuantityMasses of the macro-number tables), so it is made without it (first on piece 1 \"Stab 1\", "
         "piece 2 \"Stab 2\", piece 3 \"Stab 3\")"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Summary().Reinitialize();
        const CPbzWorking working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft);
        for (const SMeeting& met : c.vctMet) {
            const std::wstring strName = L"Stab " + std::to_wstring(met.lPiece);
            CPbzWorkPiece& piece = Piece(met.lPiece, strName.c_str());
            Summary().WorkingStarted(working);
            if (c.bUnknownMacro)
                Summary().MacroWithoutMeasures(piece, met.lRow, 4055, 2);
            else
                Summary().MeasureBeyondMacro(piece, met.lRow, 310, 4, 5, L"Chamber*10");
            Summary().WorkingDone(working, CTVector<CTarmexMacro>{CTarmexMacro()});
        }
        const long lMet = static_cast<long>(c.vctMet.size());
        EXPECT_EQ(c.bUnknownMacro ? Summary().GetMacrosWithoutMeasures() : Summary().GetMeasuresBeyondMacros(), lMet);
        const std::string strText = Text();
        const std::string strHead = "  " + std::to_string(lMet) +
                                    (c.bUnknownMacro ? " macro(s) written without measures: " : " measure(s) left out: ") +
                                    "general working 101 \"" + GetWorkingTypeName(101).ToUtf8() + "\"";
        EXPECT_NE(strText.find(strHead + c.pszLine + "\n"), std::string::npos) << strText;
    }
}

// A note is one line per kind however many bars meet it: counted by bar (a working that meets it twice on
// one bar is one bar), named by its first bar, and told apart only by the values that make its kind.
TEST_F(CJobSummaryTest, ANoteIsOneLinePerKindCountedByBar)
{
    const wchar_t* pszWords = L"the field {1} is of opening type {0}, which names by no words \"{w}\"";
    CPbzWorkPiece& first = Piece(1, L"Schwelle");
    CPbzWorkPiece& second = Piece(2, L"Pfosten");
    Summary().Note(first, pszWords, {310, 201}, L"Hebe-Schiebe", 1);
    Summary().Note(first, pszWords, {310, 201}, L"Hebe-Schiebe", 1);
    Summary().Note(second, pszWords, {310, 202}, L"Hebe-Schiebe", 1); // another field of the same type and words
    Summary().Note(second, pszWords, {320, 203}, L"Hebe-Schiebe", 1);
    Summary().BarMachined(first, false);
    Summary().BarMachined(second, false);
    EXPECT_EQ(Summary().GetNotes(), 3);
    EXPECT_EQ(Text(), "Job summary: 2 bar(s) considered, 2 written, 0 left out.\n"
                      "  note: the field 201 is of opening type 310, which names by no words \"Hebe-Schiebe\" (on 2 bars, "
                      "first on piece 1 \"Schwelle\")\n"
                      "  note: the field 203 is of opening type 320, which names by no words \"Hebe-Schiebe\" (on piece 2 "
                      "\"Pfosten\")\n");
}

// A note tells how the job machined a bar. A bar the job leaves out for want of any machining macro is
// counted and named with its notes, as what a note's fault cost it may be why the order goes out short; a
// bar left out for another cause (after its workings ran too) machines nothing whatever the note, so its
// notes are not told.
TEST_F(CJobSummaryTest, ANoteNamesTheBarsLeftOutWithoutAnyMacroAndNoneLeftOutOtherwise)
{
    const wchar_t* pszRow = L"the host data's lookup has no row, so the nail holes are not machined";
    const wchar_t* pszOut = L"a note met only on a bar left out for another cause";
    const wchar_t* pszAlone = L"a note met only on a bar left out without any macro";
    CPbzWorkPiece& first = Piece(1, L"Schwelle");
    CPbzWorkPiece& second = Piece(2, L"Pfosten");
    CPbzWorkPiece& third = Piece(3, L"Riegel");
    CPbzWorkPiece& fourth = Piece(4, L"Flügel");
    Summary().Note(first, pszRow);
    Summary().Note(first, pszAlone);
    Summary().BarMachined(first, true); // no macro: left out
    Summary().Note(second, pszRow);
    Summary().BarMachined(second, false);
    Summary().Note(third, pszOut);
    Summary().Note(third, pszRow);
    Summary().BarMachined(third, false);
    Summary().BarLeftOut(third, CTarmexJobSummary::eNoClampingRow); // left out after its workings ran
    Summary().Note(fourth, pszRow);
    Summary().BarMachined(fourth, true);
    EXPECT_EQ(Summary().GetNotes(), 4);
    const std::string strText = Text();
    EXPECT_NE(strText.find("  note: the host data's lookup has no row, so the nail holes are not machined (on 3 bars, first on "
                           "piece 1 \"Schwelle\"; 2 of them left out without any machining macro: piece 1 \"Schwelle\", "
                           "piece 4 \"Flügel\")\n"),
              std::string::npos)
        << strText;
    EXPECT_NE(strText.find("  note: a note met only on a bar left out without any macro (on piece 1 \"Schwelle\", left out "
                           "without any machining macro)\n"),
              std::string::npos)
        << strText;
    EXPECT_EQ(strText.find("a note met only on a bar left out for another cause"), std::string::npos) << strText;
}

// Many bars left out for a note's fault: the first few are named, the rest counted.
TEST_F(CJobSummaryTest, ANoteNamesTheFirstFewBarsLeftOutAndCountsTheRest)
{
    const wchar_t* pszRow = L"the host data's lookup has no row, so the nail holes are not machined";
    for (long lID = 1; lID <= 1000; ++lID) {
        CPbzWorkPiece& piece = Piece(lID, L"Flügel");
        Summary().Note(piece, pszRow);
        Summary().BarMachined(piece, lID % 2 == 0);
    }
    const std::string strText = Text();
    EXPECT_NE(strText.find("  note: the host data's lookup has no row, so the nail holes are not machined (on 1000 bars, first "
                           "on piece 1 \"Flügel\"; 500 of them left out without any machining macro: piece 2 \"Flügel\", "
                           "piece 4 \"Flügel\", piece 6 \"Flügel\", ...)\n"),
              std::string::npos)
        << strText;
}

// A note counts and names the bars it was met on, wherever they stand among the job's bars and notes: past
// sixty-four other notes, among bars that never met it, and on a bar reported after another bar's notes.
TEST_F(CJobSummaryTest, ANoteCountsTheBarsItWasMetOnWhateverTheirPlace)
{
    const wchar_t* pszFrame = L"the frame note {0}";
    const wchar_t* pszPost = L"the post note";
    long lID = 0;
    // Sixty-four frame bars in front, each with a note of its own.
    for (; lID < 64; ++lID) {
        CPbzWorkPiece& frame = Piece(lID + 1, L"Rahmen");
        Summary().Note(frame, pszFrame, {lID});
        Summary().BarMachined(frame, false);
    }
    // Eight posts meet the post note, each after a frame bar that does not: the note is met on the eighth
    // post before the seventh is reported.
    std::vector<CPbzWorkPiece*> vctPosts;
    for (int i = 0; i < 8; ++i) {
        CPbzWorkPiece& post = Piece(++lID, L"Pfosten");
        vctPosts.push_back(&post);
        Summary().Note(post, pszPost);
        Summary().Note(post, pszPost);
        if (i != 6)
            Summary().BarMachined(post, false);
        Summary().BarMachined(Piece(++lID + 100, L"Rahmen"), false);
    }
    Summary().BarMachined(*vctPosts[6], false);
    // A post whose note the job does not tell: it is left out before its workings ran.
    CPbzWorkPiece& leftOut = Piece(++lID, L"Pfosten");
    Summary().Note(leftOut, pszPost);
    Summary().BarLeftOut(leftOut, CTarmexJobSummary::eZeroLength);
    const std::string strText = Text();
    EXPECT_NE(strText.find("  note: the post note (on 8 bars, first on piece 65 \"Pfosten\")\n"), std::string::npos)
        << strText;
    EXPECT_EQ(Summary().GetNotes(), 64 + 8);
}

// One fault met with many values (a number the host data lack, each bar naming another) is a few lines and
// one more counting the rest, never a line per value; each note found by its key, not by a walk. What each
// working did for the fault is a kind of its own, counted apart.
TEST_F(CJobSummaryTest, ManyNotesOfOneKindAreTheFirstFewAndALineCountingTheRest)
{
    const wchar_t* pszMissing = L"the host data's fabricationData have no entry of number {0}, so {s}";
    for (long lID = 1; lID <= 10000; ++lID) {
        CPbzWorkPiece& piece = Piece(lID, L"Pfosten");
        Summary().Note(piece, pszMissing, {1000 + lID}, {}, 4, L"the drainage lays out by nothing");
        if (lID % 2 == 0)
            Summary().Note(piece, pszMissing, {1000 + lID}, {}, 4, L"the fixing lays out by nothing");
        Summary().BarMachined(piece, false);
        if (lID == 9)
            Summary().BarLeftOut(piece, CTarmexJobSummary::eNoClampingRow); // its number is not told
    }
    std::vector<std::string> vctNotes;
    for (const CString& strLine : Summary().GetLines()) {
        if (strLine.Find(L"  note: ") == 0)
            vctNotes.push_back(strLine.ToUtf8());
    }
    const size_t nKind = CTarmexJobSummary::s_nNotesPerKind;
    ASSERT_EQ(vctNotes.size(), 2 * (nKind + 1)) << Text();
    const std::string strDrainage = "  note: the host data's fabricationData have no entry of number ";
    EXPECT_EQ(vctNotes[0], strDrainage + "1001, so the drainage lays out by nothing (on piece 1 \"Pfosten\")");
    EXPECT_EQ(vctNotes[4], strDrainage + "1005, so the drainage lays out by nothing (on piece 5 \"Pfosten\")");
    EXPECT_EQ(vctNotes[5], "  note: and 9994 more notes like the one above, each for other values (on 9994 bars, first on "
                           "piece 6 \"Pfosten\")");
    EXPECT_EQ(vctNotes[6], strDrainage + "1002, so the fixing lays out by nothing (on piece 2 \"Pfosten\")");
    EXPECT_EQ(vctNotes[11], "  note: and 4995 more notes like the one above, each for other values (on 4995 bars, first "
                            "on piece 12 \"Pfosten\")");
    EXPECT_EQ(Summary().GetNotes(), 9999 + 5000);
}

// The summary quotes the project's texts (a bar's name, an article a note names): a control character or a
// bidirectional mark among them is shown escaped, never run by the terminal nor made a line of its own,
// and a NUL ends no line.
TEST_F(CJobSummaryTest, TheProjectsTextsAreShownEscapedAndWhole)
{
    CPbzWorkPiece& piece = Piece(1, L"Pfosten\x1b[2J\r\ntarmex: 0 left out");
    Summary().Note(piece, L"the article \"{w}\" is noted", {}, std::wstring_view(L"4700\u202e10\0tail", 12));
    Summary().BarMachined(piece, false);
    CPbzWorkPiece& left = Piece(2, std::wstring(L"Riegel\0B", 8).c_str());
    left.SetProfileName(CString(std::wstring_view(L"Riegel\0B", 8)));
    Summary().BarLeftOut(left, CTarmexJobSummary::eZeroLength);
    const std::string strText = Text();
    EXPECT_NE(strText.find("  note: the article \"4700\\u202e10\\x00tail\" is noted (on piece 1 "
                           "\"Pfosten\\x1b[2J\\x0d\\x0atarmex: 0 left out\")\n"),
              std::string::npos)
        << strText;
    EXPECT_NE(strText.find("piece 2 \"Riegel\\x00B\" (470010)"), std::string::npos) << strText;
    EXPECT_EQ(strText.find('\x1b'), std::string::npos);
    EXPECT_EQ(std::count(strText.begin(), strText.end(), '\n'), static_cast<std::ptrdiff_t>(Summary().GetLines().size()));
}

// A faulty rule row is one cause of its working type, whatever its measure came out on each bar or whether
// it kept the bar's rows after it: each value is told once, the first few, then "and more".
TEST_F(CJobSummaryTest, AFaultyRuleRowIsOneCauseWithEachOfItsValuesOnce)
{
    using J = CTarmexJobSummary;
    const CPbzWorking working(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(24), PBZ::eSideLeft);
    const CTVector<CTarmexMacro> vctNone;
    const auto measure = [](double dValue, bool bSkipped) {
        J::SCause cause;
        cause.eCause = J::eCauseMeasureRefused;
        cause.al[0] = 2;
        cause.al[1] = 101;
        cause.al[2] = 3;
        cause.dValue = dValue;
        cause.bFlag = bSkipped;
        return cause;
    };
    struct SCase
    {
        const char* pszName;
        std::vector<J::SCause> vctCauses; // one working each
        const char* pszCauses;
    };
    const SCase aCases[] = {
        {"the same value, once skipping", {measure(-0.5, false), measure(-0.5, true)},
         "; measure 3 of rule row 2 (macro 101) is out of range: -0.5 mm"},
        {"two values", {measure(-0.5, false), measure(-0.6, false), measure(-0.5, false)},
         "; measure 3 of rule row 2 (macro 101) is out of range: -0.5 mm and -0.6 mm"},
        {"more values than told",
         {measure(-1, false), measure(-2, false), measure(-3, false), measure(-4, false)},
         "; measure 3 of rule row 2 (macro 101) is out of range: -1 mm, -2 mm, -3 mm and more"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Summary().Reinitialize();
        for (const J::SCause& cause : c.vctCauses) {
            Summary().WorkingStarted(working);
            Summary().Cause(cause);
            Summary().WorkingDone(working, vctNone);
        }
        EXPECT_NE(Text().find("x door fitting working 24 \"Rollenbandbohrung am Blendrahmen\"" + std::string(c.pszCauses) + "\n"),
                  std::string::npos)
            << Text();
    }
}

// A cause that decides alone (the working could never machine the bar) is told without the causes the
// working met on the way, which decide nothing: none of them crowds it out of the line's few causes.
TEST_F(CJobSummaryTest, ACauseThatDecidesAloneIsNeverCrowdedOut)
{
    const CPbzWorking drilling(PBZ::eSortJoint, static_cast<PBZ::EWorkingType>(233), PBZ::eSideLeft);
    const CTVector<CTarmexMacro> vctNone;
    Summary().WorkingStarted(drilling);
    for (long lJoint = 1; lJoint <= 3; ++lJoint)
        Summary().Condition(L"the joint {0} names no partner joint", {lJoint});
    Summary().CauseAlone(Cause(CTarmexJobSummary::eCauseSystemFamily, {111}, 0.0, L"Korsa50Plus or Korsa60Plus"));
    Summary().WorkingDone(drilling, vctNone);
    EXPECT_NE(Text().find("  1 x joint working 233 \"" + GetWorkingTypeName(233).ToUtf8() +
                          "\"; its own conditions did not take the bar: the system 111 is not of the family Korsa50Plus or "
                          "Korsa60Plus\n"),
              std::string::npos)
        << Text();
}

// A working type stopped by more different causes than it has lines for names the first few causes a line
// each, and the workings of every further cause on one more line.
TEST_F(CJobSummaryTest, CausesBeyondTheLinesOfAWorkingTypeShareOneMoreLine)
{
    static const wchar_t* const s_apszConditions[] = {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H"};
    const CPbzWorking screw(PBZ::eSortJoint, static_cast<PBZ::EWorkingType>(203), PBZ::eSideLeft);
    const CTVector<CTarmexMacro> vctNone;
    for (const wchar_t* pszCondition : s_apszConditions) {
        Summary().WorkingStarted(screw);
        Summary().Condition(pszCondition);
        Summary().WorkingDone(screw, vctNone);
    }
    const std::string strHead = "joint working 203 \"" + GetWorkingTypeName(203).ToUtf8() + "\"";
    EXPECT_NE(Text().find("  1 x " + strHead + "; its own conditions did not take the bar: F\n  2 x " + strHead +
                          " for other causes; its own conditions did not take the bar: G; H\n"),
              std::string::npos)
        << Text();
}
