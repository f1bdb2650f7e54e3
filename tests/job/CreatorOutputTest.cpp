// Where the job creator writes, and what happens when it cannot: names and folders from the settings
// that are not usable, a file that cannot be written, a length split that cannot save its result.

#include "CreatorRunFixture.h"

#include "eav/Convert.h"
#include "eav/EavVersion.h"
#include "eav/Texts.h"
#include "host/OptFacade.h"
#include "support/FullDisk.h"
#include "support/MountNamespace.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using CreatorOutputTest = CCreatorRunTest;

// The messages shown during the last run, those of text lText among them.
bool ShownText(const CScriptedUserInterface& ui, long lText, const std::string& strArgument)
{
    CString strExpected;
    strExpected.Format(DbiGetText(lText), CString::FromUtf8(strArgument).GetString());
    for (const CScriptedUserInterface::SShown& shown : ui.GetMessages())
        if (shown.strText.Find(strExpected) >= 0)
            return true;
    return false;
}

TEST_F(CreatorOutputTest, AnEmptyJobWritesNoFile)
{
    std::unique_ptr<CPbzProject> pProject = LoadFixture("Empty.json");
    const SRun run = Run(*pProject);
    EXPECT_EQ(run.eResult, CPbzCreator::eRunNoJob);
    EXPECT_TRUE(run.vctFiles.empty());
    EXPECT_FALSE(fs::exists(m_pathTemp / "out"));
    // The host is handed its bar codes all the same: the bar's number, without workings.
    const IOptPbzBarCodeNr* pBarCodes = pProject->GetOptFacade()->GetChangedBarCodeNr();
    ASSERT_NE(pBarCodes, nullptr);
    EXPECT_EQ(pBarCodes->GetOptNrCounts(), (CTVector<std::pair<long, long>>{{101, 0}}));
}

TEST_F(CreatorOutputTest, TheHostGetsEveryOptimisationNumberWithItsBarCodeAndWorkingCount)
{
    std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
    ASSERT_EQ(Run(*pProject).eResult, CPbzCreator::eRunJobCreated);
    const IOptPbzBarCodeNr* pBarCodes = pProject->GetOptFacade()->GetChangedBarCodeNr();
    ASSERT_NE(pBarCodes, nullptr);
    std::vector<long> vctNumbers;
    for (const auto& [lNumber, strBarCode] : pBarCodes->GetBarCodeEntries())
        vctNumbers.push_back(lNumber);
    EXPECT_EQ(vctNumbers, (std::vector<long>{101, 102, 111}));
    // Comment and three macros of workgroup 1 on each bar in the job file; 102 was counted into 101.
    EXPECT_EQ(pBarCodes->GetOptNrCounts(), (CTVector<std::pair<long, long>>{{101, 4}, {102, 0}, {111, 4}}));
}

TEST_F(CreatorOutputTest, AFailedWriteRecordsNothingAndLeavesNoSideFile)
{
    // The job file's name is taken by a folder: the finished file cannot take its place.
    SetSettings("\"JobNameObjectItem\": 1");
    fs::create_directories(m_pathTemp / "out" / "4711-3.pbz");
    std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
    const SRun run = Run(*pProject);
    EXPECT_EQ(run.eResult, CPbzCreator::eRunNoJob);
    EXPECT_TRUE(run.vctFiles.empty());
    EXPECT_FALSE(fs::exists(m_pathTemp / "out" / "4711-3.cmp"));
    // No temporary file either; the folder's lock file stays.
    EXPECT_EQ(std::count_if(fs::directory_iterator(m_pathTemp / "out"), fs::directory_iterator(),
                            [](const fs::directory_entry& entry) { return entry.path().filename() != ".tarmex-lock"; }),
              1);
    ASSERT_FALSE(m_ui->GetMessages().empty());
    EXPECT_GE(m_ui->GetMessages().back().strText.Find(L"4711-3.pbz"), 0) << m_ui->GetMessages().back().strText.ToUtf8();
    fs::remove(m_pathTemp / "out" / "4711-3.pbz");
    EXPECT_EQ(Run(*pProject).vctFiles, (std::vector<std::string>{"out/4711-3.pbz", "out/4711-3.cmp"}));
}

// Answers the disk-full question after making room on the full disk.
class CRoomOnQuestion : public CScriptedUserInterface
{
public:
    explicit CRoomOnQuestion(CFullDisk& disk) : m_disk(disk) {}
    int Ask(const CString& strText, unsigned nType) override
    {
        m_disk.MakeRoom();
        return CScriptedUserInterface::Ask(strText, nType);
    }

private:
    CFullDisk& m_disk;
};

// The job's folders on a disk of the test's own, full from the start.
TEST_F(CreatorOutputTest, AFullDiskAsksAndYesWritesBothFilesAnewNoWritesNone)
{
    std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
    for (int iAnswer : {IDNO, IDYES}) {
        SCOPED_TRACE(iAnswer);
        const int iScenario = RunWithTmpfsOfItsOwn([&] {
            CFullDisk disk(m_pathTemp);
            disk.Fill();
            CRoomOnQuestion ui(disk);
            CUserInterfaceScope scope(ui);
            ui.QueueAnswer(iAnswer);
            const SRun run = Run(*pProject);
            disk.MakeRoom();
            ASSERT_EQ(ui.GetQuestions().size(), 1u);
            // Named by the file that could not be written: the side file, written and closed first.
            const CString strPath = CString::FromUtf8((m_pathTemp / "out" / "Job00001.cmp").string());
            EXPECT_EQ(ui.GetQuestions()[0].strText, DbiGetText(30756) + L" \n(" + strPath + L")\n" + DbiGetText(30551));
            if (iAnswer == IDNO) {
                EXPECT_EQ(run.eResult, CPbzCreator::eRunNoJob);
                EXPECT_TRUE(run.vctFiles.empty());
                EXPECT_FALSE(fs::exists(m_pathTemp / "out" / "Job00001.pbz"));
                EXPECT_FALSE(fs::exists(m_pathTemp / "out" / "Job00001.cmp"));
            } else {
                EXPECT_EQ(run.eResult, CPbzCreator::eRunJobCreated);
                EXPECT_EQ(run.vctFiles, (std::vector<std::string>{"out/Job00001.pbz", "out/Job00001.cmp"}));
                EXPECT_EQ(fs::file_size(m_pathTemp / "out" / "Job00001.pbz"),
                          fs::file_size(CreatorFixtureDirectory() / "Pair.pbz") - std::string("{PRODUCT} {BUILD}").size() +
                              (CEavVersion().GetProductName() + L" " + ToString(CEavVersion().GetBuildNo())).ToUtf8().size());
            }
        });
        if (iScenario == s_iScenarioLacks)
            GTEST_SKIP() << "no mount namespace and tmpfs of the test's own here";
        EXPECT_EQ(iScenario, 0);
    }
}

// Fills the disk when the length split announces its split bars, just before it saves the final file.
class CFullDiskOnSplit : public CScriptedUserInterface
{
public:
    explicit CFullDiskOnSplit(CFullDisk& disk) : m_disk(disk) {}
    void ShowMessage(const CString& strText, unsigned nType) override
    {
        if (strText == DbiGetText(32086)) {
            m_disk.Fill();
            m_bFilled = true;
        }
        CScriptedUserInterface::ShowMessage(strText, nType);
    }
    bool IsFilled() const { return m_bFilled; }

private:
    CFullDisk& m_disk;
    bool m_bFilled = false;
};

// The split is done but its file cannot be saved: the message names the final file and the full disk,
// not the temporary name and not a split that did not happen; the unsplit file is kept beside the job
// files under the name the message gives, and nothing stays in the temporary folder. The job's folders on a
// disk of the test's own, which fills as the split's file is saved.
TEST_F(CreatorOutputTest, ASplitFileThatCannotBeSavedKeepsTheUnsplitFileBesideTheJobFilesAndNamesTheFinalFile)
{
    SetSettings("\"InstallDirectory\": \"{tmp}/install\"");
    std::unique_ptr<CPbzProject> pProject = LoadFixture("OverLong.json");
    const int iScenario = RunWithTmpfsOfItsOwn([&] {
        CFullDisk disk(m_pathTemp);
        CFullDiskOnSplit ui(disk);
        CUserInterfaceScope scope(ui);
        const SRun run = Run(*pProject);
        ASSERT_TRUE(ui.IsFilled());
        disk.MakeRoom();
        EXPECT_EQ(run.eResult, CPbzCreator::eRunNoJob);
        EXPECT_TRUE(run.vctFiles.empty());
        const fs::path pathKept = m_pathTemp / "out" / "Job00001.unsplit.pbz";
        std::vector<fs::path> vctOut;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_pathTemp / "out")) {
            if (entry.path().filename() != ".tarmex-lock") // the folder's lock file stays
                vctOut.push_back(entry.path());
        }
        EXPECT_EQ(vctOut, std::vector<fs::path>{pathKept}); // no final file, whole or half
        EXPECT_TRUE(fs::is_empty(m_pathTemp / "install" / "Temp"));
        EXPECT_TRUE(ShownText(ui, 90348, pathKept.string()));
        EXPECT_FALSE(ShownText(ui, 90346, pathKept.string()));
        ASSERT_FALSE(ui.GetMessages().empty());
        const CString strMessage = ui.GetMessages().back().strText;
        EXPECT_GE(strMessage.Find(CString::FromUtf8((m_pathTemp / "out" / "Job00001.pbz").string() + ": the disk is full")), 0)
            << strMessage.ToUtf8();
        EXPECT_LT(strMessage.Find(L".tmp-"), 0) << strMessage.ToUtf8();
        EXPECT_LT(strMessage.Find(L"MFC_EXCEPTION"), 0) << strMessage.ToUtf8();
        // The kept file carries the number: the next job takes the next one.
        EXPECT_EQ(CPbzSetFileNames().CreateTarmexFileName(), CString(L"Job00002.pbz"));
    });
    if (iScenario == s_iScenarioLacks)
        GTEST_SKIP() << "no mount namespace and tmpfs of the test's own here";
    EXPECT_EQ(iScenario, 0);
}

TEST_F(CreatorOutputTest, NamesAndFoldersThatCannotBeUsedFailTheJobNamed)
{
    struct SCase
    {
        const char* pszName;
        std::string strAddin;
        std::string strProduct;
        bool bEmptyOutputDirectory;
        long lText;
        const char* pszArgument;
    };
    const std::string strAuto = "\"MCAutoTest\": 1, \"MCAutoTestDirectory\": \"{tmp}/auto\", \"MCAutoTestPbzFileName\": ";
    const SCase aCases[] = {
        {"empty file name", "", strAuto + "\"\"", false, 90342, ""},
        {"the folder itself", "", strAuto + "\".\"", false, 90342, "."},
        {"the folder above", "", strAuto + "\"..\"", false, 90342, ".."},
        {"a name with a folder", "", strAuto + "\"../Job.pbz\"", false, 90342, "../Job.pbz"},
        {"a name with a backslash", "", strAuto + "\"a\\\\Job.pbz\"", false, 90342, "a\\Job.pbz"},
        {"no output folder", "", "", true, 90340, ""},
        {"release without an installation folder", "\"Freigabe\": 4", "", false, 90343, ""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        TearDown();
        SetUp();
        SetSettings(c.strAddin, c.strProduct);
        if (c.bEmptyOutputDirectory)
            ExecuteSql(L"pbzuser1", L"UPDATE PbzSettings SET OutputDirectory = ''");
        std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
        const size_t nMessages = m_ui->GetMessages().size();
        const SRun run = Run(*pProject);
        EXPECT_EQ(run.eResult, CPbzCreator::eRunNoJob);
        EXPECT_TRUE(run.vctFiles.empty());
        EXPECT_GT(m_ui->GetMessages().size(), nMessages);
        EXPECT_TRUE(ShownText(m_ui.Get(), c.lText, c.pszArgument));
        // Nothing was written anywhere in the folder.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_pathTemp))
            EXPECT_FALSE(entry.is_regular_file() && entry.path().extension() != ".json") << entry.path();
    }
}

TEST_F(CreatorOutputTest, ARelativeOutputFolderCountsFromTheCurrentDirectoryAndIsMade)
{
    ExecuteSql(L"pbzuser1", L"UPDATE PbzSettings SET OutputDirectory = 'jobs\\'");
    const fs::path pathBefore = fs::current_path();
    fs::current_path(m_pathTemp);
    std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
    const SRun run = Run(*pProject);
    fs::current_path(pathBefore);
    EXPECT_EQ(run.eResult, CPbzCreator::eRunJobCreated);
    EXPECT_EQ(run.vctFiles, (std::vector<std::string>{"jobs/Job00001.pbz", "jobs/Job00001.cmp"}));
}

TEST_F(CreatorOutputTest, TheOutputFolderOfTheRunReplacesTheSettings)
{
    SetSettings("", "\"MCAutoTest\": 1, \"MCAutoTestDirectory\": \"{tmp}/auto\", \"MCAutoTestPbzFileName\": \"Auto.pbz\"");
    std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
    m_pCreator = std::make_unique<CPbzAluCreator>();
    m_pCreator->SetOutputDirectory(CString::FromUtf8((m_pathTemp / "given").string()));
    m_pCreator->SetProject(pProject.get());
    EXPECT_EQ(m_pCreator->Run(), CPbzCreator::eRunJobCreated);
    EXPECT_TRUE(fs::exists(m_pathTemp / "given" / "Auto.pbz"));
    EXPECT_TRUE(fs::exists(m_pathTemp / "given" / "Auto.cmp"));
    EXPECT_FALSE(fs::exists(m_pathTemp / "auto"));
}

TEST_F(CreatorOutputTest, TheSideFileLosesTheLastThreeCharactersOfTheJobFileName)
{
    struct SCase
    {
        const char* pszJobFile;
        const char* pszSideFile;
    };
    const SCase aCases[] = {{"Auto.pbz", "Auto.cmp"}, {"Auto.jobfile", "Auto.jobfcmp"}, {"ab", "cmp"}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszJobFile);
        TearDown();
        SetUp();
        SetSettings("", std::string("\"MCAutoTest\": 1, \"MCAutoTestDirectory\": \"{tmp}/auto\", \"MCAutoTestPbzFileName\": \"") +
                            c.pszJobFile + "\"");
        std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
        const SRun run = Run(*pProject);
        EXPECT_EQ(run.vctFiles, (std::vector<std::string>{std::string("auto/") + c.pszJobFile, std::string("auto/") + c.pszSideFile}));
    }
}

} // namespace
