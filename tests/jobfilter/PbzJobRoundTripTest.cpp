// Job files read and saved with writeAll true come back byte for byte: the job creator's files and
// small files of the edge cases under tests/fixtures/.

#include "jobfilter/PbzJob.h"

#include "JobFileText.h"
#include "eav/EavSettings.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path Fixture(const char* pszName) { return fs::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / pszName; }

// One case: a fixture and the mode it was written in. The two must match, or the saved file
// differs from the fixture at its end.
struct SRoundTrip
{
    const char* pszFile;
    bool bAutomaticTestMode; // written without the closing 0x00
};

class PbzJobRoundTripTest : public ::testing::TestWithParam<SRoundTrip>
{
protected:
    void SetUp() override
    {
        // The setting has to be in place before the test body loads and saves the job.
        EavSettings::LoadFromJson(GetParam().bAutomaticTestMode ? "{\"Company\": {\"Product\": {\"MCAutoTest\": 1}}}"
                                                                : "{}");
        // The process id keeps test processes running side by side from writing to the same
        // target.
        m_target = fs::temp_directory_path() / ("tarmex-roundtrip-" + std::to_string(::getpid()) + ".pbz");
    }
    void TearDown() override
    {
        // Removing a file that does not exist is no error, so this also holds when the test
        // stopped before saving.
        fs::remove(m_target);
        EavSettings::Reset();
    }

    fs::path m_target;
};

} // namespace

TEST_P(PbzJobRoundTripTest, SavedAsRead)
{
    // Stands before the load, so that messages about rejected lines reach the scripted interface.
    CScriptedUserInterfaceScope ui;
    const fs::path source = Fixture(GetParam().pszFile);
    // Tells a missing fixture, with its path, apart from a file that fails to load.
    ASSERT_TRUE(fs::exists(source)) << source;
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(CString::FromUtf8(source.string())));
    // Without the true, bars that have no machining line would be left out and the bytes could not
    // match.
    ASSERT_TRUE(job.Save(CString::FromUtf8(m_target.string()), true));
    EXPECT_EQ(JobFileText::ReadBytes(m_target), JobFileText::ReadBytes(source));
}

INSTANTIATE_TEST_SUITE_P(JobFiles, PbzJobRoundTripTest,
                         ::testing::Values(SRoundTrip{"jobfile/ThreeBars.pbz", false},
                                           SRoundTrip{"jobfile/ThreeBarsAutoTest.pbz", true},
                                           SRoundTrip{"jobfilter/comment-groups.pbz", false},
                                           SRoundTrip{"jobfilter/rejected-lines.pbz", false},
                                           SRoundTrip{"jobfilter/autotest.pbz", true}));

TEST(PbzJobFixtureTest, RejectedLinesOfTheFixtureAreListedWithTheirNumbers)
{
    CScriptedUserInterfaceScope ui;
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(CString::FromUtf8(Fixture("jobfilter/rejected-lines.pbz").string())));
    // Asserted, not just expected, because the next line reads the first block.
    ASSERT_EQ(job.GetBlocks().size(), 2u);
    EXPECT_EQ(job.GetBlocks()[0].GetLines().size(), 9u);
    ASSERT_EQ(ui->GetMessages().size(), 1u);
    const CString strText = ui->GetMessages()[0].strText;
    for (const wchar_t* pszPart : {L"(5):", L"\n5: \"S4711", L"\n7: \"\"", L"\n9: \"BS0000011001ARO\"",
                                   L"\n10: \"ERROR\"", L"\n13: \"Xunbekannt\""})
        EXPECT_GE(strText.Find(pszPart), 0) << pszPart << "\n" << strText;
}
