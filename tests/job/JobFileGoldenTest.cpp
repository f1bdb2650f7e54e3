// A whole job file and its side file, byte for byte against tests/fixtures/jobfile/: three bars
// written by CreateJob (one with a comment group and a profile name with "ß", one with a fault line and
// a macro short of measures, one left out for its cut angle), a fourth bar counted into the first,
// and the file's end in normal and in automatic test mode.
//
// After a deliberate change of the format, TARMEX_UPDATE_GOLDEN=1 writes the fixtures anew; read the
// difference before committing it.

#include "JobTestFixture.h"

#include "afx/StdioFile.h"
#include "eav/Texts.h"
#include "job/TarmexJobData.h"
#include "job/TarmexJobFile.h"
#include "pbz/PbzWorkPiece.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

fs::path FixtureDirectory() { return fs::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "jobfile"; }

void ExpectEqualsFixture(const std::string& strActual, const char* pszName)
{
    const fs::path path = FixtureDirectory() / pszName;
    if (std::getenv("TARMEX_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << strActual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string strExpected((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(strActual, strExpected) << pszName;
}

class JobFileGoldenTest : public CJobTest
{
protected:
    void SetUp() override
    {
        CJobTest::SetUp();
        AddMakroNumber(4711, 3, 2, L"Bohrung");
        AddMakroNumber(101, 1, 1, L"Entwässerungsschlitz");
        SetJobOptions(true, 0, 1);
        m_pieceA.SetID(1);
        m_pieceB.SetID(2);
        m_pieceC.SetID(3);
        m_pieceD.SetID(4);
    }


    CTarmexPartData Bar(CTarmexJobData& job, CPbzWorkPiece& piece, const wchar_t* pszProfile, CTVector<long> vctNumbers,
                        double dAngle1, CTVector<CTarmexMacro> vctMacros)
    {
        CTarmexPartData part(&job);
        part.SetWorkPiece(&piece);
        CTarmexHead head;
        head.SetObject(L"4711");
        head.SetItem(L"3");
        head.SetArticleNumber(L"322150");
        head.SetLength(65000);
        head.SetSurface(L"EV1");
        head.SetProfileName(pszProfile);
        head.SetLocation1(dAngle1);
        head.SetLocation4(135.0);
        head.SetOptimizeNumber(vctNumbers.front());
        part.SetHead(head);
        part.AddOptimNumberList(vctNumbers);
        part.AddMacros(vctMacros, nullptr);
        return part;
    }

    // Runs the bars through the job as the job creator does and writes the job file and the side file.
    void WriteJob(bool bAutomaticTest, std::string& strJob, std::string& strSide)
    {
        CTarmexJobData job;
        job.SetHead(CTarmexJobHead(L"Tarmex 1,  4711,  3, Profilbearbeitungszentrum"));
        CTarmexMacro comment;
        comment.SetDescription(L"101, Entwässerung - ( 2 )");
        const CTVector<CTarmexMacro> vctDrainage{comment, Macro(101, 1, L"URA", {{1, 120}}),
                                                 Macro(101, 1, L"URE", {{1, 64880}})};
        const CTarmexPartData none(&job);
        const CTarmexPartData bars[] = {
            Bar(job, m_pieceA, L"Straße", {1}, 45.0, vctDrainage),
            Bar(job, m_pieceB, L"Riegel", {2}, 90.0,
                {Macro(4711, 3, L"LOA", {{1, 15}, {2, 100000}}), Macro(4711, 3, L"ROA", {{1, 15}})}),
            Bar(job, m_pieceC, L"Pfosten", {3}, 0.0, {Macro(4711, 3, L"LOA", {{1, 15}, {2, 20}})}),
            Bar(job, m_pieceD, L"Straße", {5, 4}, 45.0, vctDrainage),
        };
        for (CTarmexPartData part : bars) {
            if (!job.SummarizeSegments(part, none, none, none))
                job.AddPartData(part);
        }

        CTempFile jobFile("golden.pbz");
        CTempFile sideFile("golden.cmp");
        CStdioFile out;
        ASSERT_TRUE(out.Open(jobFile.Path(), CFile::modeCreate | CFile::modeWrite));
        job.CreateJob(&out, false);
        ASSERT_TRUE(job.HasCompressList());
        CStdioFile side;
        ASSERT_TRUE(side.Open(sideFile.Path(), CFile::modeCreate | CFile::modeWrite));
        job.CreateCompressListFile(&side, CString());
        side.Close();
        WriteJobFileEnd(&out, bAutomaticTest);
        out.Close();
        strJob = jobFile.Bytes();
        strSide = sideFile.Bytes();
    }

    CPbzWorkPiece m_pieceA, m_pieceB, m_pieceC, m_pieceD;
};

TEST_F(JobFileGoldenTest, NormalMode)
{
    std::string strJob, strSide;
    WriteJob(false, strJob, strSide);
    ExpectEqualsFixture(strJob, "ThreeBars.pbz");
    ExpectEqualsFixture(strSide, "ThreeBars.cmp");
    EXPECT_EQ(strJob.substr(strJob.size() - 4), std::string("\x1A\r\n\0", 4));
    EXPECT_NE(strJob.find("Stra\xDF"), std::string::npos);
}

TEST_F(JobFileGoldenTest, AutomaticTestMode)
{
    std::string strJob, strSide;
    WriteJob(true, strJob, strSide);
    ExpectEqualsFixture(strJob, "ThreeBarsAutoTest.pbz");
    ExpectEqualsFixture(strSide, "ThreeBars.cmp");
    EXPECT_EQ(strJob.substr(strJob.size() - 3), "\x1A\r\n");
}

TEST_F(JobFileGoldenTest, OneMessageListsTheBarLeftOutAndTheFaultyMacros)
{
    std::string strJob, strSide;
    WriteJob(false, strJob, strSide);
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    const CString& strMessage = m_ui->GetMessages()[0].strText;
    EXPECT_EQ(strMessage.Find(DbiGetText(90210)), 0);
    CString strLeftOut;
    strLeftOut.Format(DbiGetText(90211), CString(L"Pfosten"), 3L, DbiGetText(30491));
    EXPECT_NE(strMessage.Find(strLeftOut), -1) << strMessage;
    EXPECT_NE(strMessage.Find(DbiGetText(30481)), -1) << strMessage;
    EXPECT_NE(strMessage.Find(DbiGetText(90213)), -1) << strMessage;
    EXPECT_EQ(strJob.find("Pfosten"), std::string::npos);
}

} // namespace
