// The job creator's files and job numbers against what lies in the folder already and against a settings
// file that cannot take the reserved number.

#include "CreatorRunFixture.h"

#include "eav/EavException.h"
#include "eav/EavSettings.h"
#include "eav/Texts.h"
#include "support/FullDisk.h"
#include "support/MountNamespace.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace {

namespace fs = std::filesystem;

using CreatorJobFilesTest = CCreatorRunTest;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A numbered job file is new: a number whose job or side file lies in the folder is passed over, and
// nothing is replaced. A file named after job and item replaces its namesake.
TEST_F(CreatorJobFilesTest, NumberedJobsReplaceNothingJobAndItemNamesReplaceTheirNamesake)
{
    fs::create_directories(m_pathTemp / "out");
    std::ofstream(m_pathTemp / "out" / "Job00001.pbz") << "earlier job";
    std::ofstream(m_pathTemp / "out" / "Job00002.cmp") << "earlier side file";
    std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
    EXPECT_EQ(Run(*pProject).vctFiles, (std::vector<std::string>{"out/Job00003.pbz", "out/Job00003.cmp"}));
    EXPECT_EQ(ReadBytes(m_pathTemp / "out" / "Job00001.pbz"), "earlier job");
    EXPECT_EQ(ReadBytes(m_pathTemp / "out" / "Job00002.cmp"), "earlier side file");
    EXPECT_FALSE(fs::exists(m_pathTemp / "out" / "Job00002.pbz"));
    EXPECT_EQ(CPbzSetFileNames().GetLastJobNr(), 3);

    SetSettings("\"JobNameObjectItem\": 1");
    std::ofstream(m_pathTemp / "out" / "4711-3.pbz") << "earlier job";
    EXPECT_EQ(Run(*pProject).vctFiles, (std::vector<std::string>{"out/4711-3.pbz", "out/4711-3.cmp"}));
    EXPECT_EQ(ReadBytes(m_pathTemp / "out" / "4711-3.pbz"), ReadBytes(m_pathTemp / "out" / "Job00003.pbz"));
}

// The number is saved before any file is written: when the settings file cannot take it, the job fails
// naming that file, writes nothing, and the number stays free for the next job.
TEST_F(CreatorJobFilesTest, ASettingsFileThatCannotTakeTheNumberStopsTheJobBeforeAnyFile)
{
    // The job's folder on a disk of the test's own, full from the start.
    const int iScenario = RunWithTmpfsOfItsOwn([&] {
        CFullDisk disk(m_pathTemp);
        const fs::path pathSettings = m_pathTemp / "settings.json";
        const std::string strSettings = "{\"Company\": {\"PbzAddin\": {}, \"Product\": {}}}";
        std::ofstream(pathSettings) << strSettings;
        struct SSettingsFileScope
        {
            explicit SSettingsFileScope(const fs::path& path) { EavSettings::SetSettingsFile(CString::FromUtf8(path.string())); }
            ~SSettingsFileScope() { EavSettings::SetSettingsFile(CString()); }
        } settingsFile(pathSettings);
        std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
        CString strFault;
        disk.Fill();
        try {
            Run(*pProject);
        } catch (const CEavException& e) {
            strFault = e.GetFullText();
        }
        disk.MakeRoom();
        EXPECT_GE(strFault.Find(CString::FromUtf8(pathSettings.string())), 0) << strFault.ToUtf8();
        EXPECT_GE(strFault.Find(L"the disk is full"), 0) << strFault.ToUtf8();
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_pathTemp))
            EXPECT_FALSE(entry.is_regular_file() && entry.path() != pathSettings && entry.path().extension() != ".lock") << entry.path();
        EXPECT_EQ(ReadBytes(pathSettings), strSettings);

        EXPECT_EQ(Run(*pProject).vctFiles, (std::vector<std::string>{"out/Job00001.pbz", "out/Job00001.cmp"}));
        EavSettings::Reset();
        EXPECT_EQ(CPbzSetFileNames().GetLastJobNr(), 1); // read back from the file
    });
    if (iScenario == s_iScenarioLacks)
        GTEST_SKIP() << "no mount namespace and tmpfs of the test's own here";
    EXPECT_EQ(iScenario, 0);
}

// A filtered job's final file that cannot take its name takes its side file with it: neither appears.
TEST_F(CreatorJobFilesTest, AFinalJobFileThatCannotTakeItsNameLeavesNoSideFile)
{
    SetSettings("\"InstallDirectory\": \"{tmp}/install\", \"Filterstatus\": 1, \"Filtername\": \"1\", \"JobNameObjectItem\": 1");
    fs::create_directories(m_pathTemp / "out" / "4711-3.pbz");
    m_ui->QueueAnswer(IDYES);
    std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
    const SRun run = Run(*pProject);
    EXPECT_EQ(run.eResult, CPbzCreator::eRunNoJob);
    EXPECT_TRUE(run.vctFiles.empty());
    std::vector<std::string> vctLeft;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_pathTemp / "out")) {
        if (entry.path().filename() != ".tarmex-lock") // the folder's lock file stays
            vctLeft.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(vctLeft, std::vector<std::string>{"4711-3.pbz"});
    ASSERT_FALSE(m_ui->GetMessages().empty());
    const CString strMessage = m_ui->GetMessages().back().strText;
    EXPECT_GE(strMessage.Find(CString::FromUtf8((m_pathTemp / "out" / "4711-3.pbz").string())), 0) << strMessage.ToUtf8();
    EXPECT_GE(strMessage.Find(L"Is a directory"), 0) << strMessage.ToUtf8();
}

// A filter run that fails keeps the unfiltered file for the user beside the job files, under a name
// that is never taken for the job file, and says where; the temporary folder keeps nothing of the run,
// and the kept file's number is not given to the next job.
TEST_F(CreatorJobFilesTest, AFailedFilterRunKeepsTheUnfilteredFileBesideTheJobFiles)
{
    SetSettings("\"InstallDirectory\": \"{tmp}/install\", \"Filterstatus\": 1, \"Filtername\": \"no such filter\"");
    m_ui->QueueAnswer(IDYES);
    std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
    const SRun run = Run(*pProject);
    EXPECT_EQ(run.eResult, CPbzCreator::eRunNoJob);
    std::vector<std::string> vctLeft;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_pathTemp / "out")) {
        if (entry.path().filename() != ".tarmex-lock") // the folder's lock file stays
            vctLeft.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(vctLeft, std::vector<std::string>{"Job00001.unfiltered.pbz"});
    EXPECT_TRUE(fs::is_empty(m_pathTemp / "install" / "Temp"));
    CString strExpected;
    strExpected.Format(DbiGetText(90345), CString::FromUtf8((m_pathTemp / "out" / "Job00001.unfiltered.pbz").string()).GetString());
    ASSERT_FALSE(m_ui->GetMessages().empty());
    EXPECT_GE(m_ui->GetMessages().back().strText.Find(strExpected), 0) << m_ui->GetMessages().back().strText.ToUtf8();
    EXPECT_NE(ReadBytes(m_pathTemp / "out" / "Job00001.unfiltered.pbz").find('\x1a'), std::string::npos);

    SetSettings("");
    EXPECT_EQ(Run(*pProject).vctFiles, (std::vector<std::string>{"out/Job00002.pbz", "out/Job00002.cmp"}));
}

} // namespace
