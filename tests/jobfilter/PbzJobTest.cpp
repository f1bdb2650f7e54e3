#include "jobfilter/PbzJob.h"

#include "JobFileText.h"
#include "eav/EavException.h"
#include "eav/EavFile.h"
#include "eav/EavSettings.h"
#include "eav/Texts.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace JobFileText;

namespace {

class PbzJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("tarmex-job-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        CEavFile::SetRetry(1, 0);
        EavSettings::LoadFromJson("{}");
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        EavSettings::Reset();
    }

    CString PathOf(const char* pszName) const { return CString::FromUtf8((m_dir / pszName).string()); }
    // Writes the lines as a job file and reads it into job.
    CString WriteJob(const char* pszName, std::initializer_list<CString> lines, bool bAutoTest = false)
    {
        const CString strPath = PathOf(pszName);
        WriteBytes(fs::path(strPath.ToUtf8()), FileBytes(lines, bAutoTest));
        return strPath;
    }
    static std::string Bytes(const CString& strPath) { return ReadBytes(fs::path(strPath.ToUtf8())); }

    fs::path m_dir;
    CScriptedUserInterfaceScope m_ui;
};

const CString s_strFirst = L"Tarmex 1, JOB1, 7, Velmora PBZ 10";

} // namespace

TEST_F(PbzJobTest, ReadsOneBlockPerBarAndWritesTheSameBytes)
{
    const CString strM1 = MacroLine(10, 1, L"ARO", {1000, 20}), strM2 = MacroLine(11, 2, L"ELU", {500}),
                  strM3 = MacroLine(12, 3, L"OLA", {});
    const std::initializer_list<CString> lines = {s_strFirst,  HeadLine(6000), AngleLine(), strM1, strM2, strM3,
                                                  HeadLine(7000), AngleLine(), L"* Gruppe - ( 1 )", strM1};
    const CString strPath = WriteJob("job.pbz", lines);
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    EXPECT_EQ(job.GetFirstLine(), s_strFirst);
    ASSERT_EQ(job.GetBlocks().size(), 2u);
    EXPECT_EQ(Texts(job.GetBlocks()[0]), (std::vector<CString>{HeadLine(6000), AngleLine(), strM1, strM2, strM3}));
    EXPECT_FALSE(job.GetBlocks()[0].IsEndOfFile());
    EXPECT_TRUE(job.GetBlocks()[1].IsEndOfFile());

    const CString strOut = PathOf("out.pbz");
    ASSERT_TRUE(job.Save(strOut, true));
    EXPECT_EQ(Bytes(strOut), FileBytes(lines));
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

TEST_F(PbzJobTest, WithoutWriteAllBarsWithoutMachiningLinesAreLeftOut)
{
    const CString strM = MacroLine(10, 1, L"ARO", {1000});
    const CString strPath = WriteJob("job.pbz", {s_strFirst, HeadLine(6000), AngleLine(), L"* nur Text",
                                                 HeadLine(7000), AngleLine(), strM, HeadLine(8000), AngleLine()});
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    ASSERT_TRUE(job.Save(PathOf("all.pbz"), true));
    EXPECT_EQ(Bytes(PathOf("all.pbz")), Bytes(strPath));
    ASSERT_TRUE(job.Save(PathOf("some.pbz"), false));
    EXPECT_EQ(Bytes(PathOf("some.pbz")), FileBytes({s_strFirst, HeadLine(7000), AngleLine(), strM}));
}

TEST_F(PbzJobTest, NotAJobFile)
{
    struct SCase
    {
        const char* pszName;
        std::string bytes;
    };
    const SCase aCases[] = {
        {"comment.pbz", FileBytes({s_strFirst, AngleLine(), HeadLine()})},
        {"empty.pbz", std::string()},
        {"oneline.pbz", FileBytes({s_strFirst})},
        {"oneline-noend.pbz", "Tarmex 1"},
        {"badhead.pbz", FileBytes({s_strFirst, L"X" + HeadLine().Mid(1), AngleLine()})},
    };
    for (const SCase& c : aCases) {
        CScriptedUserInterfaceScope ui;
        const CString strPath = PathOf(c.pszName);
        WriteBytes(fs::path(strPath.ToUtf8()), c.bytes);
        CPbzJob job;
        EXPECT_FALSE(job.LoadFromFile(strPath)) << c.pszName;
        EXPECT_TRUE(job.GetBlocks().empty());
        ASSERT_EQ(ui->GetMessages().size(), 1u) << c.pszName;
        EXPECT_EQ(ui->GetMessages()[0].strText, DbiGetText(30678));
        // The file is closed again: it can be replaced at once.
        fs::remove(fs::path(strPath.ToUtf8()));
    }
}

TEST_F(PbzJobTest, AMissingFileLeavesTheJobAsItWas)
{
    const CString strPath = WriteJob("job.pbz", {s_strFirst, HeadLine(), AngleLine()});
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    EXPECT_FALSE(job.LoadFromFile(PathOf("missing.pbz")));
    EXPECT_EQ(job.GetFirstLine(), s_strFirst);
    EXPECT_TRUE(job.GetBlocks().empty());
}

// A head line with a wrong column and an empty line stay in their bar as invalid lines, are written back
// as they were, and are listed once with their line numbers.
TEST_F(PbzJobTest, RejectedLinesAreListedOnceAndWrittenBackUnchanged)
{
    CString strBadHead = HeadLine(7000);
    strBadHead.SetAt(16, L'Q');
    const CString strM = MacroLine(10, 1, L"ARO", {1000});
    const std::initializer_list<CString> lines = {s_strFirst, HeadLine(6000), AngleLine(), strM, strBadHead,
                                                  AngleLine(), L"",           strM};
    const CString strPath = WriteJob("job.pbz", lines);
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    ASSERT_EQ(job.GetBlocks().size(), 1u);
    EXPECT_EQ(job.GetBlocks()[0].GetLines().size(), 7u);
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText,
              DbiGetText(30673) + L" (2):\n5: \"" + strBadHead + L"\"\n7: \"\"");
    ASSERT_TRUE(job.Save(PathOf("out.pbz"), true));
    EXPECT_EQ(Bytes(PathOf("out.pbz")), FileBytes(lines));
}

TEST_F(PbzJobTest, ALongListOfRejectedLinesIsShortened)
{
    CString strFile = s_strFirst + L"\r\n" + HeadLine() + L"\r\n" + AngleLine() + L"\r\n";
    for (int i = 0; i < 25; ++i)
        strFile += L"kaputt\r\n";
    WriteBytes(m_dir / "job.pbz", strFile.ToCodePage());
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(PathOf("job.pbz")));
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    const CString strText = m_ui->GetMessages()[0].strText;
    EXPECT_TRUE(strText.Find(L"(25):") > 0) << strText;
    EXPECT_TRUE(strText.Find(L"\n13: \"kaputt\"") > 0) << strText;
    EXPECT_TRUE(strText.Find(L"\n14: ") < 0) << strText;
    EXPECT_EQ(strText.Right(4), CString(L"\n..."));
}

TEST_F(PbzJobTest, SourceAndTargetMayBeTheSameFile)
{
    const std::initializer_list<CString> lines = {s_strFirst, HeadLine(6000), AngleLine(),
                                                  MacroLine(1, 1, L"ARO", {5})};
    const CString strPath = WriteJob("job.pbz", lines);
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    ASSERT_TRUE(job.Save(strPath, false));
    EXPECT_EQ(Bytes(strPath), FileBytes(lines));
}

// A full disk while saving: the exception reaches the caller, and the target keeps its old content.
TEST_F(PbzJobTest, AFailedSaveLeavesTheTargetUntouched)
{
    const CString strPath = WriteJob("job.pbz", {s_strFirst, HeadLine(6000), AngleLine(),
                                                 MacroLine(1, 1, L"ARO", {5})});
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    for (int i = 0; i < 200; ++i)
        job.GetBlocks().push_back(job.GetBlocks()[0]);
    const std::string before = Bytes(strPath);

    bool bThrown = false;
    {
        CFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.IsActive());
        try {
            job.Save(strPath, true);
        } catch (CEavException&) {
            bThrown = true;
        }
    }

    EXPECT_TRUE(bThrown);
    EXPECT_EQ(Bytes(strPath), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 1);
}

TEST_F(PbzJobTest, SplitForMaxLengthSplitsOnlyBarsBeyondTheMaximum)
{
    const CString strA = MacroLine(10, 1, L"ARO", {1000}), strE = MacroLine(11, 1, L"ERO", {1000});
    const CString strPath = WriteJob("job.pbz", {s_strFirst, HeadLine(6000), AngleLine(), strA, strE, HeadLine(6001),
                                                 AngleLine(), strA, strE});
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    EXPECT_TRUE(job.SplitForMaxLength(600.0, 0, false));
    ASSERT_EQ(job.GetBlocks().size(), 3u);
    EXPECT_EQ(Texts(job.GetBlocks()[0]), (std::vector<CString>{HeadLine(6000), AngleLine(), strA, strE}));
    EXPECT_EQ(Texts(job.GetBlocks()[1]), (std::vector<CString>{HeadLine(6001), AngleLine(), strA}));
    EXPECT_EQ(Texts(job.GetBlocks()[2]), (std::vector<CString>{HeadLine(6001), AngleLine(), strE}));
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, DbiGetText(32086));
    EXPECT_EQ(m_ui->GetMessages()[0].nType, MB_ICONINFORMATION);
}

TEST_F(PbzJobTest, SplitForMaxLengthWithoutLimitOrWithoutEndHalf)
{
    const CString strA = MacroLine(10, 1, L"ARO", {1000}), strE = MacroLine(11, 1, L"ERO", {1000});
    const CString strPath = WriteJob("job.pbz", {s_strFirst, HeadLine(9000), AngleLine(), strA, strE, HeadLine(9000),
                                                 AngleLine(), strA});
    for (double dMax : {0.0, -1.0}) {
        CPbzJob job;
        ASSERT_TRUE(job.LoadFromFile(strPath));
        EXPECT_TRUE(job.SplitForMaxLength(dMax, 0, false));
        EXPECT_EQ(job.GetBlocks().size(), 2u);
    }
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    EXPECT_TRUE(job.SplitForMaxLength(600.0, 0, false));
    EXPECT_EQ(job.GetBlocks().size(), 3u); // the second bar has no end half
    EXPECT_EQ(m_ui->GetMessages().size(), 1u);

    CScriptedUserInterfaceScope ui;
    CPbzJob onlyStart;
    ASSERT_TRUE(onlyStart.LoadFromFile(WriteJob("start.pbz", {s_strFirst, HeadLine(9000), AngleLine(), strA})));
    EXPECT_TRUE(onlyStart.SplitForMaxLength(600.0, 0, false));
    EXPECT_EQ(onlyStart.GetBlocks().size(), 1u);
    EXPECT_TRUE(ui->GetMessages().empty());
}
