// The job data: its options, how parts are added per optimisation article or number, how identical bars
// are summarised into groups, the order the bars are written in, the side file, and the part lookups.

#include "JobTestFixture.h"

#include "afx/StdioFile.h"
#include "dbi/DbiConnection.h"
#include "eav/Convert.h"
#include "eav/DataTransfer.h"
#include "eav/Texts.h"
#include "host/Item.h"
#include "host/Job.h"
#include "host/OptFacade.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexJobData.h"
#include "job/TarmexLineWriter.h"
#include "job/TarmexJobFile.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <random>

namespace {

// The production batch as the host is handed it, in order.
std::vector<std::pair<long, long>> TakeProductionBatch(CTarmexJobData& job)
{
    std::vector<std::pair<long, long>> vctEntries;
    job.HandOverOptimizeListProductionBatch([&](long lNumber, long lBatch) { vctEntries.emplace_back(lNumber, lBatch); });
    return vctEntries;
}

class TarmexJobDataTest : public CJobTest
{
protected:
    void SetUp() override
    {
        CJobTest::SetUp();
        AddMakroNumber(100, 1, 1);
    }

    static CTarmexMacro Macro(const wchar_t* pszReference, long lMass)
    {
        return CJobTest::Macro(100, 1, pszReference, {{1, lMass}});
    }
    // A bar of the job with its head filled in.
    static CTarmexPartData Part(CTarmexJobData* pJob, long lOptimizeNumber, CTVector<long> vctNumbers,
                                const wchar_t* pszItem = L"3", long lLength = 30000)
    {
        CTarmexPartData part(pJob);
        CTarmexHead head;
        head.SetObject(L"J1");
        head.SetItem(pszItem);
        head.SetOptimizeNumber(lOptimizeNumber);
        head.SetArticleNumber(L"322150");
        head.SetLength(lLength);
        head.SetProfileName(L"P");
        part.SetHead(head);
        part.SetOptimNumberList(vctNumbers);
        CTVector<CTarmexMacro> vct{Macro(L"ARO", 10)};
        part.AddMacros(vct, nullptr);
        return part;
    }
    // A bar of the piece as the job meets it: the piece set after its head, as the job does.
    static CTarmexPartData PieceBar(CTarmexJobData* pJob, CPbzWorkPiece& piece, long lOptimizeNumber, CTVector<long> vctNumbers,
                                    const wchar_t* pszItem = L"3")
    {
        CTarmexPartData part = Part(pJob, lOptimizeNumber, vctNumbers, pszItem);
        CTarmexHead head = part.GetHead();
        part.SetWorkPiece(&piece);
        part.SetHead(head);
        part.SetOptimNumberList(vctNumbers);
        return part;
    }
    // The optimisation numbers of the head lines of a written job, in file order.
    static std::vector<long> WrittenNumbers(const std::string& strFile)
    {
        std::vector<long> vct;
        size_t nStart = 0;
        while (nStart < strFile.size()) {
            const size_t nEnd = strFile.find("\r\n", nStart);
            const std::string strLine = strFile.substr(nStart, nEnd - nStart);
            if (strLine.size() == 69 && strLine[0] == 'S')
                vct.push_back(std::stol(strLine.substr(12, 4)));
            nStart = nEnd == std::string::npos ? strFile.size() : nEnd + 2;
        }
        return vct;
    }
    static std::string WriteJob(CTarmexJobData& job, bool bKeepOrder)
    {
        CTempFile file("job.pbz");
        CStdioFile out;
        EXPECT_TRUE(out.Open(file.Path(), CFile::modeCreate | CFile::modeWrite));
        job.CreateJob(&out, bKeepOrder);
        out.Close();
        return file.Bytes();
    }
    static std::string WriteSideFile(CTarmexJobData& job)
    {
        CTempFile file("job.cmp");
        CStdioFile out;
        EXPECT_TRUE(out.Open(file.Path(), CFile::modeCreate | CFile::modeWrite));
        job.CreateCompressListFile(&out, CString());
        out.Close();
        return file.Bytes();
    }
    // The side file's lists: the header's number and the members' numbers below it.
    static std::vector<std::pair<long, std::vector<long>>> SideLists(const std::string& strFile)
    {
        const std::string strHeader = DbiGetText(15461).ToUtf8() + " ";
        std::vector<std::pair<long, std::vector<long>>> vct;
        // After the title line: the lists, each number the last field of its line.
        for (size_t nStart = strFile.find("\r\n") + 2; nStart < strFile.size();) {
            const size_t nEnd = strFile.find("\r\n", nStart);
            std::string strLine = strFile.substr(nStart, nEnd - nStart);
            nStart = nEnd == std::string::npos ? strFile.size() : nEnd + 2;
            strLine.erase(strLine.find_last_not_of(' ') + 1);
            if (strLine.empty())
                continue;
            const long lNumber = std::stol(strLine.substr(strLine.find_last_of(' ') + 1));
            if (strLine.rfind(strHeader, 0) == 0)
                vct.push_back({lNumber, {}});
            else if (!vct.empty())
                vct.back().second.push_back(lNumber);
        }
        return vct;
    }
};

// A job whose creator's optimisation knows the given articles of its numbers. Made after the settings
// row: the creator reads it.
struct SJobWithOptArticles
{
    explicit SJobWithOptArticles(std::initializer_list<std::pair<long, const wchar_t*>> articles)
    {
        auto pFacade = std::make_shared<IOptFacade>();
        for (const auto& [lNumber, pszArticle] : articles)
            pFacade->SetOptArticle(lNumber, pszArticle);
        project.SetHostObjects(nullptr, nullptr, pFacade);
        creator.SetProject(&project);
        job.SetCreator(&creator);
    }
    CPbzProject project;
    CPbzAluCreator creator;
    CTarmexJobData job;
};

TEST_F(TarmexJobDataTest, OptionsFromTheAddInKeyAndTheSettingsRow)
{
    SetJobOptions(true, 1, 2);
    {
        CTraceCapture trace;
        CTarmexJobData job;
        EXPECT_FALSE(job.WithExWorkInfo());
        EXPECT_TRUE(job.GetWithRepetition());
        EXPECT_EQ(job.GetRepOption(), 1);
        EXPECT_EQ(job.GetInvalidTablesOption(), 2);
        EXPECT_EQ(job.GetCrossSum(), L"");
        const std::string strTrace = trace.Text();
        const std::string strNeedle = "error GetValueAsLong  PbzBearbeitungInfo";
        ASSERT_NE(strTrace.find(strNeedle), std::string::npos) << strTrace;
        EXPECT_EQ(strTrace.find(strNeedle, strTrace.find(strNeedle) + 1), std::string::npos);
    }
    for (long lValue : {1L, 2L}) {
        SetSettings(("{\"Company\": {\"PbzAddin\": {\"PbzBearbeitungInfo\": " + std::to_string(lValue) + "}}}").c_str());
        CTarmexJobData job;
        EXPECT_EQ(job.WithExWorkInfo(), lValue == 1);
    }
}

TEST_F(TarmexJobDataTest, BarsAreWrittenByNumberPriorityAndFixingPosition)
{
    SetJobOptions(false, 0, 0);
    CTarmexJobData job;
    job.SetHead(CTarmexJobHead(L"Tarmex 1"));
    const long alNumbers[] = {20, 10, 10};
    const long alPrios[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        CTarmexPartData part = Part(&job, alNumbers[i], {alNumbers[i]});
        part.SetOutputPrio(alPrios[i]);
        part.SetHead([&] { CTarmexHead h = part.GetHead(); h.SetLength(100 + i); return h; }());
        job.GetParts().push_back(part);
    }
    const std::string strKept = WriteJob(job, true);
    EXPECT_EQ(strKept.substr(0, 10), "Tarmex 1\r\n");
    EXPECT_EQ(WrittenNumbers(strKept), (std::vector<long>{20, 10, 10}));
    const std::string strSorted = WriteJob(job, false);
    EXPECT_EQ(WrittenNumbers(strSorted), (std::vector<long>{10, 10, 20}));
    // (10, 1) before (10, 2): the part of length 102 comes first.
    EXPECT_LT(strSorted.find("L00102"), strSorted.find("L00101"));
}

// Many parts with equal keys, in cycles of every length: the written order is that of a stable sort.
TEST_F(TarmexJobDataTest, ManyPartsAreWrittenInTheOrderOfAStableSort)
{
    SetJobOptions(false, 0, 0);
    CTarmexJobData job;
    job.SetHead(CTarmexJobHead(L"Tarmex 1"));
    struct SKey
    {
        long lNumber, lPrio, lFixing, lLength;
    };
    std::vector<SKey> vctKeys;
    for (long i = 0; i < 300; ++i) {
        const SKey key{1 + (i * 7919) % 13, (i * 31) % 3, (i * 17) % 4, 1000 + i};
        vctKeys.push_back(key);
        CTarmexPartData part = Part(&job, key.lNumber, {key.lNumber}, L"3", key.lLength);
        part.SetOutputPrio(key.lPrio);
        CTarmexHead head = part.GetHead();
        head.SetFixingPosition(key.lFixing);
        part.SetHead(head);
        job.GetParts().push_back(part);
    }
    std::stable_sort(vctKeys.begin(), vctKeys.end(), [](const SKey& x, const SKey& y) {
        return std::tie(x.lNumber, x.lPrio, x.lFixing) < std::tie(y.lNumber, y.lPrio, y.lFixing);
    });
    const std::string strSorted = WriteJob(job, false);
    size_t nLast = 0;
    for (const SKey& key : vctKeys) {
        char szLength[8];
        std::snprintf(szLength, sizeof szLength, "L%05ld", key.lLength);
        const size_t nAt = strSorted.find(szLength);
        ASSERT_NE(nAt, std::string::npos) << szLength;
        EXPECT_GT(nAt, nLast) << szLength;
        nLast = nAt;
    }
    ASSERT_EQ(job.GetParts().size(), vctKeys.size());
    EXPECT_EQ(std::as_const(job).GetParts().back().Head().GetLength(), vctKeys.back().lLength);
}

TEST_F(TarmexJobDataTest, WithRepetitionOnePartPerOptimisationArticle)
{
    SetJobOptions(true, 0, 0);
    // 8 is known, but without an article: the head's.
    SJobWithOptArticles withArticles{{5, L"A"}, {6, L"B"}, {7, L"A"}, {8, L""}};
    CTarmexJobData& job = withArticles.job;

    CTarmexPartData part = Part(&job, 5, {5, 6, 7, 8, 9});
    job.AddPartData(part);
    ASSERT_EQ(job.GetParts().size(), 3u);
    const CTVector<CTarmexPartData>& parts = std::as_const(job).GetParts();
    EXPECT_EQ(parts[0].Head().GetArticleNumber(), L"322150");
    EXPECT_EQ(parts[0].GetOptimNumberList(), (CTVector<long>{8, 9}));
    EXPECT_EQ(parts[0].GetOptimizeNumber(), 8);
    EXPECT_EQ(parts[0].Head().GetRepetition(), 2);
    EXPECT_EQ(parts[1].Head().GetArticleNumber(), L"A");
    EXPECT_EQ(parts[1].GetOptimNumberList(), (CTVector<long>{5, 7}));
    EXPECT_EQ(parts[1].Head().GetRepetition(), 2);
    EXPECT_EQ(parts[2].Head().GetArticleNumber(), L"B");
    EXPECT_EQ(parts[2].GetOptimNumberList(), (CTVector<long>{6}));
    EXPECT_EQ(parts[2].Head().GetRepetition(), 1);
}

// A part the creator gives up becomes the last of its copies instead of being copied once more: every
// copy still carries all of the bar's macros, and the job holds what a copied part gives.
TEST_F(TarmexJobDataTest, APartGivenUpGivesTheCopiesOfACopiedPart)
{
    SetJobOptions(true, 0, 0);
    auto macroLines = [](const CTarmexPartData& part) {
        std::vector<CString> vct;
        for (const CTarmexMacro& macro : part.GetMacros())
            vct.push_back(macro.CreateMacroString());
        return vct;
    };
    for (const bool bGivenUp : {false, true}) {
        SJobWithOptArticles withArticles{{5, L"A"}, {6, L"B"}, {7, L"A"}};
        CTarmexJobData& job = withArticles.job;
        CTarmexPartData part = Part(&job, 5, {5, 6, 7});
        part.AddMacros(CTVector<CTarmexMacro>{Macro(L"ERO", 20), Macro(L"ARO", 30)}, nullptr);
        const std::vector<CString> vctLines = macroLines(part);
        ASSERT_EQ(vctLines.size(), 3u);
        if (bGivenUp)
            job.AddPartData(std::move(part));
        else
            job.AddPartData(part);
        const CTVector<CTarmexPartData>& parts = std::as_const(job).GetParts();
        ASSERT_EQ(parts.size(), 2u) << bGivenUp;
        EXPECT_EQ(parts[0].Head().GetArticleNumber(), L"A") << bGivenUp;
        EXPECT_EQ(parts[0].GetOptimNumberList(), (CTVector<long>{5, 7})) << bGivenUp;
        EXPECT_EQ(parts[0].Head().GetRepetition(), 2) << bGivenUp;
        EXPECT_EQ(parts[1].Head().GetArticleNumber(), L"B") << bGivenUp;
        EXPECT_EQ(parts[1].GetOptimNumberList(), (CTVector<long>{6})) << bGivenUp;
        EXPECT_EQ(parts[1].Head().GetRepetition(), 1) << bGivenUp;
        for (const CTarmexPartData& copy : parts)
            EXPECT_EQ(macroLines(copy), vctLines) << bGivenUp;
    }
}

TEST_F(TarmexJobDataTest, WithoutRepetitionOnePartPerNumber)
{
    SetJobOptions(false, 0, 0);
    CTarmexJobData job;
    CTarmexPartData part = Part(&job, 1, {3, 1, 2});
    job.AddPartData(part);
    const CTVector<CTarmexPartData>& parts = std::as_const(job).GetParts();
    ASSERT_EQ(parts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(parts[i].GetOptimizeNumber(), (CTVector<long>{3, 1, 2})[i]);
        EXPECT_EQ(parts[i].Head().GetRepetition(), 1);
    }
}

TEST_F(TarmexJobDataTest, WithoutRepetitionAnotherOptimisedArticleGetsItsOwnCopy)
{
    SetJobOptions(false, 0, 0);
    SJobWithOptArticles withArticles{{1, L"322150"}, {2, L"999"}};
    CTarmexJobData& job = withArticles.job;
    CPbzWorkPiece piece;
    piece.SetID(1);
    piece.SetArticleNo(L"322150");
    CTarmexPartData part = Part(&job, 1, {1, 2, 3});
    part.SetWorkPiece(&piece);
    part.SetOptimNumberList({1, 2, 3});
    job.AddPartData(part);
    const CTVector<CTarmexPartData>& parts = std::as_const(job).GetParts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].Head().GetArticleNumber(), L"322150");
    EXPECT_EQ(parts[1].Head().GetArticleNumber(), L"999");
    EXPECT_EQ(parts[1].GetOptimizeNumber(), 2);
    EXPECT_EQ(parts[2].Head().GetArticleNumber(), L"322150");
    EXPECT_EQ(parts[2].GetOptimizeNumber(), 3);
}

TEST_F(TarmexJobDataTest, WithoutRepetitionNothingIsSummarised)
{
    SetJobOptions(false, 0, 0);
    CTarmexJobData job;
    CTarmexPartData a = Part(&job, 1, {1, 2, 3});
    CPbzWorkPiece piece;
    a.SetWorkPiece(&piece);
    job.GetParts().push_back(a);
    EXPECT_FALSE(job.SummarizeSegments(a, CTarmexPartData(&job), CTarmexPartData(&job), CTarmexPartData(&job)));
    EXPECT_EQ(TakeProductionBatch(job),
              (std::vector<std::pair<long, long>>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_FALSE(job.HasCompressList());
}

TEST_F(TarmexJobDataTest, AnIdenticalBarIsCountedIntoTheJobPart)
{
    SetJobOptions(true, 0, 0);
    CTarmexJobData job;
    CPbzWorkPiece pieceA, pieceB;
    pieceA.SetID(1);
    pieceB.SetID(2);
    auto bar = [&](CPbzWorkPiece& piece, long lNumber, CTVector<long> vctNumbers) { return PieceBar(&job, piece, lNumber, vctNumbers); };
    const CTarmexPartData none(&job);
    CTarmexPartData first = bar(pieceA, 7, {7});
    EXPECT_FALSE(job.SummarizeSegments(first, none, none, none));
    job.AddPartData(first);
    EXPECT_FALSE(job.HasCompressList());

    CTarmexPartData second = bar(pieceB, 12, {12, 13});
    EXPECT_TRUE(job.SummarizeSegments(second, none, none, none));
    ASSERT_EQ(job.GetParts().size(), 1u);
    EXPECT_EQ(std::as_const(job).GetParts()[0].Head().GetRepetition(), 3);
    EXPECT_EQ(TakeProductionBatch(job),
              (std::vector<std::pair<long, long>>{{7, 7}, {12, 7}, {13, 7}}));
    ASSERT_TRUE(job.HasCompressList());

    const CString strHeader = DbiGetText(15461);
    const CString strMember = DbiGetText(31441);
    CString strExpected = DbiGetText(31438) + L"\r\n\r\n";
    strExpected.AppendFormat(L"%-10s J1                   3                    P               007 \r\n\r\n", strHeader);
    for (const wchar_t* pszNumber : {L"007", L"012", L"013"})
        strExpected.AppendFormat(L"%-10s J1                   3                    P               %s \r\n", strMember,
                                 pszNumber);
    EXPECT_EQ(WriteSideFile(job), strExpected.ToCodePage());

    // A bar on another item is another bar under option 0.
    CTarmexPartData third = bar(pieceB, 20, {20});
    CTarmexHead head = third.GetHead();
    head.SetItem(L"4");
    third.SetHead(head);
    EXPECT_FALSE(job.SummarizeSegments(third, none, none, none));
}

TEST_F(TarmexJobDataTest, TheSideFileNamesEachNumberByTheLastBarThatBroughtIt)
{
    // Any item (option 2): bars of items 3, 4 and 5 are one group. Number 13 comes twice, the second
    // time from item 5, which its line then names; the header is the group's own bar.
    SetJobOptions(true, 2, 0);
    CTarmexJobData job;
    CPbzWorkPiece piece;
    piece.SetID(1);
    auto bar = [&](long lNumber, CTVector<long> vctNumbers, const wchar_t* pszItem) { return PieceBar(&job, piece, lNumber, vctNumbers, pszItem); };
    const CTarmexPartData none(&job);
    CTarmexPartData first = bar(7, {7}, L"3");
    EXPECT_FALSE(job.SummarizeSegments(first, none, none, none));
    job.AddPartData(first);
    EXPECT_TRUE(job.SummarizeSegments(bar(13, {13, 12}, L"4"), none, none, none));
    EXPECT_TRUE(job.SummarizeSegments(bar(13, {13}, L"5"), none, none, none));

    const CString strMember = DbiGetText(31441);
    CString strExpected = DbiGetText(31438) + L"\r\n\r\n";
    strExpected.AppendFormat(L"%-10s J1                   3                    P               007 \r\n\r\n",
                             DbiGetText(15461));
    for (const auto& [pszItem, pszNumber] : {std::pair{L"3", L"007"}, {L"4", L"012"}, {L"5", L"013"}})
        strExpected.AppendFormat(L"%-10s %-20s %-20s %-15s %s \r\n", strMember, L"J1", pszItem, L"P", pszNumber);
    EXPECT_EQ(WriteSideFile(job), strExpected.ToCodePage());
}

TEST_F(TarmexJobDataTest, AGroupPastTheRepetitionLimitIsWrittenInRecordsOfItsBarsInCountingOrder)
{
    SetJobOptions(true, 0, 0);
    // The head lines of a written job: (optimisation number, repetition) in file order.
    auto records = [](const std::string& strFile) {
        std::vector<std::pair<long, long>> vct;
        for (size_t nStart = 0; nStart < strFile.size();) {
            const size_t nEnd = strFile.find("\r\n", nStart);
            const std::string strLine = strFile.substr(nStart, nEnd - nStart);
            if (strLine.size() == 69 && strLine[0] == 'S')
                vct.emplace_back(std::stol(strLine.substr(12, 4)), std::stol(strLine.substr(35, 3)));
            nStart = nEnd == std::string::npos ? strFile.size() : nEnd + 2;
        }
        return vct;
    };
    auto range = [](long lFrom, long lTo) {
        std::vector<long> vct;
        for (long l = lFrom; l <= lTo; ++l)
            vct.push_back(l);
        return vct;
    };
    struct SCase
    {
        const char* pszName;
        std::vector<CTVector<long>> vctBars; // the numbers of each bar met, in order; the first stands in the job
        std::vector<std::pair<long, long>> vctRecords;
        std::vector<std::pair<long, std::vector<long>>> vctLists;
    };
    auto bars = [](long lFirst, long lCount, long lStep, long lNumbersPerBar) {
        std::vector<CTVector<long>> vct;
        for (long i = 0; i < lCount; ++i) {
            CTVector<long> vctNumbers;
            for (long j = 0; j < lNumbersPerBar; ++j)
                vctNumbers.push_back(lFirst + (i * lNumbersPerBar + j) * lStep);
            vct.push_back(vctNumbers);
        }
        return vct;
    };
    std::vector<long> vctDescending = range(4002, 5000); // 5000 down to 4002, listed ascending
    // A first bar whose number no head line carries (10000) heads no record, in a group of any size.
    std::vector<CTVector<long>> vctFirstTooLarge = bars(1, 1000, 1, 1);
    vctFirstTooLarge.insert(vctFirstTooLarge.begin(), CTVector<long>{10000});
    std::vector<long> vctFirstRecord = range(1, 998);
    vctFirstRecord.push_back(10000);
    const SCase aCases[] = {
        {"999 bars: one record, as ever", bars(1, 999, 1, 1), {{1, 999}}, {{1, range(1, 999)}}},
        {"1,000 bars: 999 and one, whose single bar needs no list", bars(1, 1000, 1, 1), {{1, 999}, {1000, 1}},
         {{1, range(1, 999)}}},
        {"2,500 bars: 999, 999 and 502", bars(1, 2500, 1, 1), {{1, 999}, {1000, 999}, {1999, 502}},
         {{1, range(1, 999)}, {1000, range(1000, 1998)}, {1999, range(1999, 2500)}}},
        {"bars of two numbers each: a record may begin within a bar", bars(1, 600, 1, 2), {{1, 999}, {1000, 201}},
         {{1, range(1, 999)}, {1000, range(1000, 1200)}}},
        {"numbers falling: records in counting order, each list ascending", bars(5000, 1200, -1, 1),
         {{5000, 999}, {4001, 201}},
         {{5000, vctDescending}, {4001, range(3801, 4001)}}},
        {"two bars, the first numbered 10000: the one record and its list headed by 12", {{10000}, {12}}, {{12, 2}},
         {{12, {12, 10000}}}},
        {"1,001 bars, the first numbered 10000: each record headed by its first number that fits", vctFirstTooLarge,
         {{1, 999}, {999, 2}}, {{1, vctFirstRecord}, {999, {999, 1000}}}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTarmexJobData job;
        CPbzWorkPiece piece;
        piece.SetID(1);
        const CTarmexPartData none(&job);
        for (const CTVector<long>& vctNumbers : c.vctBars) {
            CTarmexPartData part = Part(&job, vctNumbers[0], vctNumbers);
            const CTarmexHead head = part.GetHead();
            part.SetWorkPiece(&piece);
            part.SetHead(head);
            part.SetOptimNumberList(vctNumbers);
            if (!job.SummarizeSegments(part, none, none, none))
                job.AddPartData(part);
        }
        ASSERT_EQ(job.GetParts().size(), 1u);
        EXPECT_EQ(records(WriteJob(job, false)), c.vctRecords);
        EXPECT_EQ(SideLists(WriteSideFile(job)), c.vctLists);
    }

    // A part past the limit that no group lists (its count set by hand) keeps its number in each record.
    CTarmexJobData job;
    CTarmexPartData part = Part(&job, 7, {7});
    part.SetRepetition(7, 1500);
    job.GetParts().push_back(part);
    EXPECT_EQ(records(WriteJob(job, false)), (std::vector<std::pair<long, long>>{{7, 999}, {7, 501}}));
}

TEST_F(TarmexJobDataTest, TheSideFileListsOnlyGroupsThatStandInTheJob)
{
    // A bar of two numbers starts a group before the job knows whether it keeps the bar. Left out (no
    // macro), its group has no record: it is listed nowhere, and a group of its number later on keeps
    // only its own bars. A piece machined again on a later plane is another matter: its group goes on.
    SetJobOptions(true, 0, 0);
    struct SBar
    {
        long lPiece;
        CTVector<long> vctNumbers;
        long lLength;
        bool bLeftOut = false;      // the job does not keep it
        bool bMachinedAgain = false; // its piece's parts are deleted first, as on a later plane
    };
    struct SCase
    {
        const char* pszName;
        std::vector<SBar> vctBars; // in the order met
        std::vector<std::pair<long, long>> vctRecords; // (number, repetition) in file order
        std::vector<std::pair<long, std::vector<long>>> vctLists;
    };
    const SCase aCases[] = {
        {"a bar left out alone", {{1, {6, 7}, 10000, true}}, {}, {}},
        {"a bar of its number written alone", {{1, {6, 7}, 10000, true}, {2, {6}, 9000}}, {{6, 1}}, {}},
        {"a group of its number",
         {{1, {6, 7}, 10000, true}, {2, {6}, 9000}, {3, {8}, 9000}},
         {{6, 2}},
         {{6, {6, 8}}}},
        {"a group of its number started by a bar of two numbers",
         {{1, {6, 7}, 10000, true}, {2, {6, 9}, 9000}},
         {{6, 2}},
         {{6, {6, 9}}}},
        {"a piece machined again on a later plane", {{1, {6, 7}, 10000}, {1, {6, 7}, 10000, false, true}}, {{6, 2}},
         {{6, {6, 7}}}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTarmexJobData job;
        std::map<long, CPbzWorkPiece> mapPieces;
        const CTarmexPartData none(&job);
        for (const SBar& bar : c.vctBars) {
            CPbzWorkPiece& piece = mapPieces[bar.lPiece];
            piece.SetID(bar.lPiece);
            piece.SetHostObjects(std::make_shared<IJob>(1, L""), std::make_shared<IItem>(3, 1, L""));
            CTarmexPartData part = PieceBar(&job, piece, bar.vctNumbers[0], bar.vctNumbers);
            CTarmexHead head = part.GetHead();
            head.SetObject(L"1");
            head.SetLength(bar.lLength);
            part.SetHead(head);
            if (bar.bMachinedAgain)
                job.DeletePart(&piece);
            if (!job.SummarizeSegments(part, none, none, none) && !bar.bLeftOut)
                job.AddPartData(part);
        }
        std::vector<std::pair<long, long>> vctRecords;
        for (const CTarmexPartData& part : std::as_const(job).GetParts())
            vctRecords.emplace_back(part.GetOptimizeNumber(), part.Head().GetRepetition());
        EXPECT_EQ(vctRecords, c.vctRecords);
        EXPECT_EQ(job.HasCompressList(), !c.vctLists.empty());
        EXPECT_EQ(SideLists(WriteSideFile(job)), c.vctLists);
    }
}

TEST_F(TarmexJobDataTest, SegmentsMatchConsecutiveParts)
{
    SetJobOptions(true, 2, 0);
    CTarmexJobData job;
    CPbzWorkPiece piece;
    piece.SetID(1);
    auto segment = [&](long lLength, CTVector<long> vctNumbers) {
        CTarmexPartData part = Part(&job, vctNumbers.front(), vctNumbers, L"3", lLength);
        CTarmexHead head = part.GetHead();
        part.SetWorkPiece(&piece);
        part.SetHead(head);
        part.SetOptimNumberList(vctNumbers);
        return part;
    };
    const CTarmexPartData none(&job);
    // The job holds the bars X Y (number 1) and X Z (number 3): a bar of X then Z fails at Y, and the
    // search goes on behind it, to match the third and fourth part.
    for (auto [lLength, lNumber] : {std::pair{100L, 1L}, {200L, 1L}, {100L, 3L}, {300L, 3L}})
        job.GetParts().push_back(segment(lLength, {lNumber}));
    EXPECT_TRUE(job.SummarizeSegments(segment(100, {9}), segment(300, {9}), none, none));
    const CTVector<CTarmexPartData>& parts = std::as_const(job).GetParts();
    EXPECT_EQ(parts[0].Head().GetRepetition(), 1);
    EXPECT_EQ(parts[2].Head().GetRepetition(), 2);
    EXPECT_EQ(parts[3].Head().GetRepetition(), 2);
    // X then Y: the first part and the second; a bar of Y then Z matches nothing.
    EXPECT_TRUE(job.SummarizeSegments(segment(100, {10}), segment(200, {10}), none, none));
    EXPECT_EQ(parts[0].Head().GetRepetition(), 2);
    EXPECT_FALSE(job.SummarizeSegments(segment(200, {11}), segment(300, {11}), none, none));
}

// The walk over all parts from the first, as the job compared bars before it had an index.
bool SummarizeByWalkingAllParts(CTVector<CTarmexPartData>& vctParts, const CTarmexPartData* apSegments[4])
{
    const size_t nParts = vctParts.size();
    size_t iStart = 0;
    while (iStart < nParts) {
        size_t iPlace = iStart;
        long lSlot = 1, lNumber = 0;
        bool bAllMatch = true;
        std::vector<size_t> vctMatched;
        for (int i = 0; i < 4; ++i, ++lSlot) {
            if (!apSegments[i]->GetWorkPiece())
                continue;
            if (!vctParts[iPlace].Summarize(*apSegments[i], lSlot, lNumber)) {
                bAllMatch = false;
                break;
            }
            vctMatched.push_back(iPlace);
            if (iPlace + 1 < nParts)
                ++iPlace;
            else if (i < 3)
                ++lSlot;
        }
        if (bAllMatch) {
            for (size_t i : vctMatched)
                vctParts[i].ChangeRepetition(apSegments[0]->GetOptimNumberList().GetSize());
            return true;
        }
        iStart = iPlace + 1;
    }
    return false;
}

TEST_F(TarmexJobDataTest, TheIndexFindsWhatTheWalkOverAllPartsFinds)
{
    SetJobOptions(true, 2, 0);
    CTarmexJobData job;
    CPbzWorkPiece piece;
    piece.SetID(1);
    std::mt19937 random(12);
    auto segment = [&](bool bPresent) {
        const long lNumber = 1 + static_cast<long>(random() % 3);
        CTarmexPartData part = Part(&job, lNumber, {lNumber}, L"3", 100 + 100 * static_cast<long>(random() % 3));
        if (bPresent) {
            CTarmexHead head = part.GetHead();
            part.SetWorkPiece(&piece);
            part.SetHead(head);
            part.SetOptimNumberList({lNumber});
        }
        return part;
    };
    for (int i = 0; i < 60; ++i)
        job.GetParts().push_back(segment(true));
    CTVector<CTarmexPartData> vctWalked = std::as_const(job).GetParts();
    int iSummarised = 0;
    for (int iBar = 0; iBar < 300; ++iBar) {
        const CTarmexPartData a = segment(true), b = segment(random() % 2 == 0), c = segment(random() % 3 == 0),
                              d = segment(random() % 4 == 0);
        const CTarmexPartData* apSegments[4] = {&a, &b, &c, &d};
        const bool bWalked = SummarizeByWalkingAllParts(vctWalked, apSegments);
        ASSERT_EQ(job.SummarizeSegments(a, b, c, d), bWalked) << iBar;
        iSummarised += bWalked;
    }
    for (size_t i = 0; i < vctWalked.size(); ++i)
        EXPECT_EQ(std::as_const(job).GetParts()[i].Head().GetRepetition(), vctWalked[i].Head().GetRepetition()) << i;
    EXPECT_GT(iSummarised, 30); // the case is worth its name: many bars were counted in
    EXPECT_LT(iSummarised, 300);
}

// A job growing as the creator builds it: bars that are not counted into the job are added to it. The
// bars are split (up to four segments, some absent), their parts are added in the order of their
// segments or the other way round (as a bar with a length-reducing working is), and they come from a few
// items and jobs with optimisation numbers that may repeat: under every repetition option the job finds
// what the walk over all its parts finds.
TEST_F(TarmexJobDataTest, AGrowingJobSummarisesAsTheWalkOverAllParts)
{
    for (long lOption : {0L, 1L, 2L}) {
        SCOPED_TRACE(lOption);
        SetJobOptions(true, lOption, 0);
        CTarmexJobData job;
        CPbzWorkPiece piece;
        piece.SetID(1);
        std::mt19937 random(40 + lOption);
        auto segment = [&](long lLength, long lNumber, const wchar_t* pszItem, const wchar_t* pszObject) {
            CTarmexPartData part = Part(&job, lNumber, {lNumber}, pszItem, lLength);
            CTarmexHead head = part.GetHead();
            head.SetObject(pszObject);
            part.SetWorkPiece(&piece);
            part.SetHead(head);
            part.SetOptimNumberList({lNumber});
            return part;
        };
        const CTarmexPartData none(&job);
        CTVector<CTarmexPartData> vctWalked;
        int iSummarised = 0;
        for (int iBar = 0; iBar < 600; ++iBar) {
            // Eight designs of up to four segments of lengths 100 to 300; 1 in 5 bars with a number that
            // an earlier bar has as well.
            const long lDesign = static_cast<long>(random() % 8);
            const long lNumber = random() % 5 == 0 ? 1 + static_cast<long>(random() % 4) : 10 + iBar;
            const wchar_t* pszItem = random() % 3 == 0 ? L"4" : L"3";
            const wchar_t* pszObject = random() % 4 == 0 ? L"J2" : L"J1";
            CTarmexPartData aSegments[4] = {none, none, none, none};
            for (long i = 0; i < 4; ++i) {
                if (i == 0 || (lDesign >> (i - 1) & 1) != 0)
                    aSegments[i] = segment(100 + 100 * ((lDesign + i) % 3), lNumber, pszItem, pszObject);
            }
            // Now and then a second pass without macros, which the creator never adds to the job.
            if (random() % 6 == 0) {
                CTarmexHead head = aSegments[0].GetHead();
                aSegments[2] = CTarmexPartData(&job);
                aSegments[2].SetWorkPiece(&piece);
                aSegments[2].SetHead(head);
            }
            const CTarmexPartData* apSegments[4] = {&aSegments[0], &aSegments[1], &aSegments[2], &aSegments[3]};
            const bool bWalked = SummarizeByWalkingAllParts(vctWalked, apSegments);
            ASSERT_EQ(job.SummarizeSegments(aSegments[0], aSegments[1], aSegments[2], aSegments[3]), bWalked) << iBar;
            iSummarised += bWalked;
            if (bWalked)
                continue;
            const bool bReversed = lDesign % 3 == 0;
            for (long i = 0; i < 4; ++i) {
                CTarmexPartData& added = aSegments[bReversed ? 3 - i : i];
                if (!added.GetWorkPiece() || added.IsEmpty())
                    continue;
                job.AddPartData(added);
                vctWalked.push_back(std::as_const(job).GetParts().back());
            }
        }
        ASSERT_EQ(std::as_const(job).GetParts().size(), vctWalked.size());
        for (size_t i = 0; i < vctWalked.size(); ++i)
            EXPECT_EQ(std::as_const(job).GetParts()[i].Head().GetRepetition(), vctWalked[i].Head().GetRepetition()) << i;
        EXPECT_GT(iSummarised, 100);
        EXPECT_LT(iSummarised, 550);
    }
}

// Groups of hundreds of identical bars: a bar whose second pass holds no macro (so the job never
// receives it) and a split bar whose parts stand in the job in another order than its segments are never
// counted into their copies, a plain bar always is, and copies on another item are bars of their own
// under option 0. However large the groups grow, a bar is compared with a few job parts only.
TEST_F(TarmexJobDataTest, ComparisonsPerBarDoNotGrowWithTheGroups)
{
    SetJobOptions(true, 0, 0);
    CTarmexJobData job;
    CPbzWorkPiece piece;
    piece.SetID(1);
    auto segment = [&](long lLength, long lNumber, const wchar_t* pszItem) {
        CTarmexPartData part = Part(&job, lNumber, {lNumber}, pszItem, lLength);
        CTarmexHead head = part.GetHead();
        part.SetWorkPiece(&piece);
        part.SetHead(head);
        part.SetOptimNumberList({lNumber});
        return part;
    };
    const CTarmexPartData none(&job);
    constexpr long s_lCopies = 400;
    const long long llBefore = CTarmexPartData::GetSummarizeCalls();
    long lSplitAdded = 0, lPlainSummarised = 0, lNotchedAdded = 0;
    for (long lCopy = 0; lCopy < s_lCopies; ++lCopy) {
        const long lNumber = 1 + 3 * lCopy;
        const wchar_t* pszItem = lCopy % 2 == 0 ? L"3" : L"4";
        // The split bar: its second segment stands in the job before its first one.
        CTarmexPartData post = segment(100, lNumber, pszItem), postEnd = segment(200, lNumber, pszItem);
        if (!job.SummarizeSegments(post, none, postEnd, none)) {
            job.AddPartData(postEnd);
            job.AddPartData(post);
            ++lSplitAdded;
        }
        CTarmexPartData transom = segment(300, lNumber + 1, pszItem);
        if (job.SummarizeSegments(transom, none, none, none))
            ++lPlainSummarised;
        else
            job.AddPartData(transom);
        CTarmexPartData notched = segment(400, lNumber + 2, pszItem);
        CTarmexPartData emptyPass(&job);
        emptyPass.SetWorkPiece(&piece);
        emptyPass.SetHead(notched.GetHead());
        if (!job.SummarizeSegments(notched, none, emptyPass, none)) {
            job.AddPartData(notched);
            ++lNotchedAdded;
        }
    }
    EXPECT_EQ(lSplitAdded, s_lCopies);
    EXPECT_EQ(lNotchedAdded, s_lCopies);
    EXPECT_EQ(lPlainSummarised, s_lCopies - 2); // one transom per item stands in the job
    const CTVector<CTarmexPartData>& parts = std::as_const(job).GetParts();
    ASSERT_EQ(parts.size(), static_cast<size_t>(3 * s_lCopies + 2));
    EXPECT_EQ(parts[2].Head().GetRepetition(), s_lCopies / 2);
    EXPECT_EQ(parts[6].Head().GetRepetition(), s_lCopies / 2);
    // The walk over all parts compares each bar with every earlier copy: over 100,000 times here.
    EXPECT_LE(CTarmexPartData::GetSummarizeCalls() - llBefore, 4 * 3 * s_lCopies);
}

// A number the optimisation knows no article for counts under the head's article; without that too,
// the number cannot be produced and is left out, as the creator's grouping of a bar leaves it out.
TEST_F(TarmexJobDataTest, ANumberWithoutAnyArticleIsLeftOut)
{
    SetJobOptions(true, 0, 0);
    SJobWithOptArticles withArticles{{5, L"A"}, {6, L""}};
    CTarmexJobData& job = withArticles.job;

    CTarmexPartData part = Part(&job, 5, {6, 5, 7});
    CTarmexHead head = part.GetHead();
    head.SetArticleNumber(L"");
    part.SetHead(head);
    job.AddPartData(part);
    ASSERT_EQ(job.GetParts().size(), 1u);
    EXPECT_EQ(std::as_const(job).GetParts()[0].Head().GetArticleNumber(), L"A");
    EXPECT_EQ(std::as_const(job).GetParts()[0].GetOptimNumberList(), (CTVector<long>{5}));
    EXPECT_EQ(std::as_const(job).GetParts()[0].Head().GetRepetition(), 1);

    CTarmexPartData unknown = Part(&job, 6, {6, 7});
    unknown.SetHead(head);
    job.AddPartData(unknown);
    EXPECT_EQ(job.GetParts().size(), 1u);
}

TEST_F(TarmexJobDataTest, AThousandBarsRunNoMoreStatementsThanTen)
{
    AddWorkgroupRow(5, 1, L"Griffloch", 100, 1, L"ROA", L",250");
    SetJobOptions(true, 0, 1);
    auto statementsFor = [&](long lBars) {
        CTarmexJobData job;
        CTarmexPartData warmUp = Part(&job, 1, {1});
        warmUp.AddWorkGroups({5}, false);
        warmUp.GetMacros()[0].CreateMacroString(); // the tables are read once, by the first bar
        const long long llBefore = CDbiConnection::GetStatementCount();
        std::vector<std::unique_ptr<CPbzWorkPiece>> vctPieces;
        const CTarmexPartData none(&job);
        for (long l = 0; l < lBars; ++l) {
            vctPieces.push_back(std::make_unique<CPbzWorkPiece>());
            vctPieces.back()->SetID(l + 1);
            CTarmexPartData part = Part(&job, 1 + l, {1 + l}, L"3", 100 + l % 7);
            CTarmexHead head = part.GetHead();
            part.SetWorkPiece(vctPieces.back().get());
            part.SetHead(head);
            part.SetOptimNumberList({1 + l});
            part.AddWorkGroups({5, 6}, l % 2 == 0);
            if (!job.SummarizeSegments(part, none, none, none))
                job.AddPartData(part);
        }
        CTempFile file("count.pbz");
        CStdioFile out;
        EXPECT_TRUE(out.Open(file.Path(), CFile::modeCreate | CFile::modeWrite));
        job.CreateJob(&out, false);
        out.Close();
        return CDbiConnection::GetStatementCount() - llBefore;
    };
    const long long llTen = statementsFor(10);
    const long long llThousand = statementsFor(1000);
    EXPECT_EQ(llTen, 0);
    EXPECT_EQ(llThousand, llTen);
}

TEST_F(TarmexJobDataTest, TheMessageListsThirtyFaultsAndCountsTheRest)
{
    SetJobOptions(false, 0, 0);
    CTarmexJobData job;
    for (long l = 1; l <= 35; ++l)
        job.GetParts().push_back(Part(&job, l, {l}, L"3", 0)); // length 0: every bar is left out
    EXPECT_EQ(WriteJob(job, false), "\r\n");
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    const CString& strMessage = m_ui->GetMessages()[0].strText;
    CString strMore;
    strMore.Format(DbiGetText(90214), 5L);
    EXPECT_EQ(strMessage.Right(strMore.GetLength()), strMore);
    long lLines = 0;
    for (wchar_t ch : strMessage.Str())
        lLines += ch == L'\n';
    EXPECT_EQ(lLines, 31); // the heading, thirty bars, the count of the rest
}

TEST_F(TarmexJobDataTest, PartsOfAPiece)
{
    SetJobOptions(false, 0, 0);
    CTarmexJobData job;
    CPbzWorkPiece pieceA, pieceB;
    pieceA.SetID(1);
    pieceB.SetID(2);
    pieceA.SetHostObjects(std::make_shared<IJob>(1, L""), std::make_shared<IItem>(3, 1, L""));
    pieceB.SetHostObjects(std::make_shared<IJob>(1, L""), std::make_shared<IItem>(3, 1, L""));
    for (auto [pPiece, lNumber] : {std::pair{&pieceA, 1L}, {&pieceB, 2L}, {&pieceA, 3L}, {&pieceB, 4L}}) {
        CTarmexPartData part(&job);
        part.SetWorkPiece(pPiece);
        part.SetRepetition(lNumber, 1);
        job.GetParts().push_back(part);
    }
    CTVector<CTarmexPartData> vct;
    EXPECT_EQ(job.GetPart(vct, &pieceA), 2);
    EXPECT_EQ(vct[1].GetOptimizeNumber(), 3);
    EXPECT_TRUE(job.HasPart(&pieceB));
    job.DeletePart(&pieceA);
    EXPECT_FALSE(job.HasPart(&pieceA));
    ASSERT_EQ(job.GetParts().size(), 2u);
    EXPECT_EQ(std::as_const(job).GetParts()[0].GetOptimizeNumber(), 2);
    EXPECT_EQ(std::as_const(job).GetParts()[1].GetOptimizeNumber(), 4);
    // A part of the same piece id on another item is not the piece's.
    pieceB.SetHostObjects(std::make_shared<IJob>(1, L""), std::make_shared<IItem>(5, 1, L""));
    EXPECT_FALSE(job.HasPart(&pieceB));
}

TEST_F(TarmexJobDataTest, NumbersAndTheirWorkings)
{
    SetJobOptions(false, 0, 0);
    CTarmexJobData job;
    job.GetParts().push_back(Part(&job, 9, {9, 11}));
    job.GetParts().push_back(Part(&job, 4, {4}));
    job.GetParts().push_back(Part(&job, 9, {9}));
    job.CreateMapOptNrToPartData();
    EXPECT_EQ(job.HasWorking(9), 2);
    EXPECT_EQ(job.HasWorking(11), 1);
    EXPECT_EQ(job.HasWorking(5), 0);

    long lNumber = 4;
    EXPECT_EQ(job.GetPartWithMinOptimNr(lNumber).GetOptimNumberList(), (CTVector<long>{9, 11}));
    EXPECT_EQ(lNumber, 9);
    lNumber = 0;
    EXPECT_EQ(job.GetPartWithMinOptimNr(lNumber).GetOptimizeNumber(), 4);
    EXPECT_EQ(lNumber, 4);
    lNumber = 9;
    EXPECT_TRUE(job.GetPartWithMinOptimNr(lNumber).IsEmpty());
    EXPECT_EQ(lNumber, 2147483647);
}

TEST_F(TarmexJobDataTest, PartIdentity)
{
    SetJobOptions(false, 0, 0);
    CTarmexJobData job;
    CTarmexPartIdentData a(Part(&job, 7, {7}));
    CTarmexPartIdentData b = a;
    b.SetObject(L"J2");
    EXPECT_NE(a.GetUniqID(), b.GetUniqID());
    EXPECT_EQ(a.GetUniqID().GetLength(), 12);
    b.SetObject(L"J1");
    EXPECT_TRUE(a == b);
    b.SetExemplarNr(2);
    EXPECT_FALSE(a == b);

    CTempFile file("line.cmp");
    CStdioFile out;
    ASSERT_TRUE(out.Open(file.Path(), CFile::modeCreate | CFile::modeWrite));
    a.SetOptNr(12345);
    a.SetObject(L"J-0123456789-0123456789");
    {
        CTarmexLineWriter writer(out);
        a.WriteLine(writer, false);
    }
    out.Close();
    CString strExpected;
    strExpected.Format(L"%-10s J-0123456789-0123456789 3                    P               12345 \r\n",
                       DbiGetText(31441));
    EXPECT_EQ(file.Bytes(), strExpected.ToCodePage());
}

TEST_F(TarmexJobDataTest, FileEndAndSideFileName)
{
    for (bool bAutoTest : {false, true}) {
        CTempFile file("end.pbz");
        CStdioFile out;
        ASSERT_TRUE(out.Open(file.Path(), CFile::modeCreate | CFile::modeWrite));
        WriteJobFileEnd(&out, bAutoTest);
        out.Close();
        EXPECT_EQ(file.Bytes(), bAutoTest ? std::string("\x1A\r\n") : std::string("\x1A\r\n\0", 4));
    }
    EXPECT_EQ(GetCompressListFilePath(L"/out/Auftrag 4711.pbz"), L"/out/Auftrag 4711.cmp");
    EXPECT_EQ(GetCompressListFilePath(L"/out/Aufträge/Müller.pbz"), L"/out/Aufträge/Müller.cmp");
    EXPECT_FALSE(IsAutomaticTestMode());
    SetSettings("{\"Company\": {\"Product\": {\"MCAutoTest\": 1}}}");
    EXPECT_TRUE(IsAutomaticTestMode());
}

TEST_F(TarmexJobDataTest, DumpHoldsTheHeadAndEveryPart)
{
    SetJobOptions(false, 0, 0);
    CTarmexJobData job;
    job.SetHead(CTarmexJobHead(L"Tarmex 1"));
    CTarmexPartData part = Part(&job, 7, {7});
    CTarmexMacro comment;
    comment.SetDescription(L"Gruppe - ( 1 )");
    part.AddMacro(comment, false);
    job.GetParts().push_back(part);
    CTarmexPartData bad = Part(&job, 0, {0});
    job.GetParts().push_back(bad);

    CEavDataTransfer transfer;
    job.TransferContent(transfer);
    EXPECT_EQ(transfer.GetDepth(), 0);
    const std::string strXml = transfer.GetXmlText();
    for (const char* pszNeedle :
         {"<CTarmexJobData>", "<JobHead>Tarmex 1</JobHead>", "<TarmexPartData>", "<PartHead>",
          "S J1     3     0007 P322150.00 |||| 0000 W001 L30000 S0000            P         </PartHead>",
          "<Angle>* BS999999 01 04 LAO M09000 M09000 M09000 M09000 </Angle>", "<Macro>BS000100 01 01 ARO M00010</Macro>",
          "<Comment>Gruppe - ( 1 )</Comment>"})
        EXPECT_NE(strXml.find(pszNeedle), std::string::npos) << pszNeedle << "\n" << strXml;
    EXPECT_NE(strXml.find(DbiGetText(30486).ToUtf8()), std::string::npos) << strXml;
}

} // namespace
