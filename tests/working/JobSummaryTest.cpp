// The job's summary: what it counts when a bar meets the job more than once (a second plane, a retried
// write), how a record left out at writing is counted, and which rule keys a working that made nothing
// is named with.

#include "job/TarmexHead.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexJobSummary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CJobSummaryTest : public ::testing::Test
{
protected:
    void SetUp() override { Summary().Reinitialize(); }
    void TearDown() override { Summary().Reinitialize(); }

    static CTarmexJobSummary& Summary() { return CTarmexJobSummary::GetObjectW(); }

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
    EXPECT_EQ(Summary().GetBarsLeftOut(CTarmexJobSummary::eOverRepetitionLimit), 1000);
    EXPECT_EQ(Summary().GetBarsLeftOut(CTarmexJobSummary::eHeadOrAngleFault), 1);
    EXPECT_EQ(Summary().GetBarsWritten(), 0);
    const std::string strText = Text();
    EXPECT_NE(strText.find("1000 left out over the repetition limit of a bar record: piece 1 \"Sprosse\" (1000 identical bars)"),
              std::string::npos)
        << strText;
    EXPECT_NE(strText.find("1 left out whose head or angle line could not be built: piece 2 \"Schraeg\" (470010: Winkel außerhalb "
                           "0 bis 180 Grad)"),
              std::string::npos)
        << strText;
    EXPECT_EQ(Summary().GetEmptyJobCause().ToUtf8(),
              "every bar was left out: 1000 over the repetition limit of a bar record, 1 whose head or angle line could not be built");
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
    Summary().NoRuleRow(L"WorkID=101 AND System=12");
    Summary().WorkingDone(drainage, vctOne);
    // Two workings that made nothing, the same key missed by both and named once.
    for (int i = 0; i < 2; ++i) {
        Summary().NoRuleRow(L"WorkID=101 AND System=7");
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
