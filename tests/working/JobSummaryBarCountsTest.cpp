// The job summary counts bars as the job file does: a work piece is as many bars as its distinct
// optimisation numbers, and the records the writer left out count their identical bars once each,
// whether a bar was written in passes, a group in several records or a piece under several articles.

#include "job/TarmexHead.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class CJobSummaryBarCountsTest : public ::testing::Test
{
protected:
    void SetUp() override { Summary().Reinitialize(); }
    void TearDown() override { Summary().Reinitialize(); }

    static CTarmexJobSummary& Summary() { return CTarmexJobSummary::GetObjectW(); }

    CPbzWorkPiece& Piece(long lID, std::vector<long> vctNumbers)
    {
        m_vctPieces.push_back(std::make_unique<CPbzWorkPiece>());
        CPbzWorkPiece& piece = *m_vctPieces.back();
        piece.SetID(lID);
        piece.SetProfileName(L"Riegel");
        piece.SetArticleNo(L"470010");
        CTVector<long> vct;
        for (long lNumber : vctNumbers)
            vct.push_back(lNumber);
        piece.SetOptimNumbers(vct);
        return piece;
    }

    static CTarmexHead Head(long lNumber, long lRepetition)
    {
        CTarmexHead head;
        head.SetOptimizeNumber(lNumber);
        head.SetRepetition(lRepetition);
        return head;
    }

    std::vector<std::unique_ptr<CPbzWorkPiece>> m_vctPieces;
};

} // namespace

TEST_F(CJobSummaryBarCountsTest, APieceIsAsManyBarsAsItsDistinctOptimisationNumbers)
{
    Summary().BarLeftOut(Piece(1, {}), CTarmexJobSummary::eNoOptimisationNumber);
    Summary().BarMachined(Piece(2, {3}), false);
    Summary().BarMachined(Piece(3, {4, 5, 5}), false); // the job keeps a number once
    Summary().BarMachined(Piece(4, {6, 7, 8}), true);
    EXPECT_EQ(Summary().GetBarsConsidered(), 7);
    EXPECT_EQ(Summary().GetBarsWritten(), 3);
    EXPECT_EQ(Summary().GetBarsLeftOut(CTarmexJobSummary::eNoOptimisationNumber), 1);
    EXPECT_EQ(Summary().GetBarsLeftOut(CTarmexJobSummary::eNoMacro), 3);
    EXPECT_EQ(Summary().GetLines().front().ToUtf8(), "Job summary: 7 bar(s) considered, 3 written, 4 left out.");
}

TEST_F(CJobSummaryBarCountsTest, EachLeftOutRecordCountsItsBarsOnce)
{
    struct SRecordLeftOut
    {
        long lNumber;
        long lRepetition;
        long lRecord;
    };
    struct SCase
    {
        const char* pszName;
        std::vector<SRecordLeftOut> vctRecords; // all of the first piece, in the order the writer met them
        long lLeftOut;
    };
    const SCase aCases[] = {
        {"a bar in two passes: one record for each pass, counted once", {{1, 500, 0}, {1, 500, 0}}, 500},
        {"a group of 2,500 in three records", {{1, 999, 0}, {1000, 999, 1}, {1999, 502, 2}}, 2500},
        {"a group whose records keep one number", {{1, 999, 0}, {1, 999, 1}, {1, 502, 2}}, 2500},
        {"a piece under two articles: a record each", {{1, 600, 0}, {2, 400, 0}}, 1000},
        {"the write retried after a full disk", {{1, 999, 0}, {1000, 1, 1}, {1, 999, 0}, {1000, 1, 1}}, 1000},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Summary().Reinitialize();
        m_vctPieces.clear();
        // 2,500 pieces of one number each, the first standing in the job for its group.
        for (long lID = 1; lID <= 2500; ++lID)
            Summary().BarMachined(Piece(lID, {lID}), false);
        const CString strFault = L"Optimierungsnummer außerhalb 1 bis 9999";
        for (const SRecordLeftOut& record : c.vctRecords)
            Summary().RecordLeftOut(m_vctPieces.front().get(), Head(record.lNumber, record.lRepetition), strFault,
                                    record.lRecord);
        EXPECT_EQ(Summary().GetBarsConsidered(), 2500);
        EXPECT_EQ(Summary().GetBarsLeftOut(CTarmexJobSummary::eHeadOrAngleFault), c.lLeftOut);
        EXPECT_EQ(Summary().GetBarsWritten(), 2500 - c.lLeftOut);
    }
}
