// Whole jobs through CPbzCreator::Run on the small projects of tests/fixtures/creator/: which files a
// job makes, where, in which order they are recorded, and their bytes against the golden files there.
// The job head's product name and build number stand in the golden files as "{PRODUCT}" and "{BUILD}".
//
// After a deliberate change of the format, TARMEX_UPDATE_GOLDEN=1 writes the golden files anew; read
// the difference before committing it.

#include "CreatorRunFixture.h"

#include "eav/Convert.h"
#include "eav/EavSettings.h"
#include "eav/EavVersion.h"
#include "eav/Texts.h"
#include "job/TarmexExecuteFilter.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The version as the head line shows it, with and without the build number.
std::string ProductText() { return CEavVersion().GetProductName().ToUtf8(); }
std::string BuildText() { return ToString(CEavVersion().GetBuildNo()).ToUtf8(); }

void ExpectEqualsGolden(const fs::path& pathActual, const std::string& strGolden)
{
    const fs::path pathGolden = CreatorFixtureDirectory() / strGolden;
    std::string strActual = ReadBytes(pathActual);
    const std::string strVersion = ProductText() + " " + BuildText() + ",";
    if (std::getenv("TARMEX_UPDATE_GOLDEN")) {
        if (strActual.rfind(strVersion, 0) == 0)
            strActual.replace(0, strVersion.size(), "{PRODUCT} {BUILD},");
        else if (strActual.rfind(ProductText() + " ", 0) == 0)
            strActual.replace(0, ProductText().size(), "{PRODUCT}");
        std::ofstream(pathGolden, std::ios::binary) << strActual;
        return;
    }
    std::string strExpected = ReadBytes(pathGolden);
    ASSERT_FALSE(strExpected.empty()) << pathGolden;
    if (strExpected.rfind("{PRODUCT} {BUILD},", 0) == 0)
        strExpected.replace(0, 18, strVersion);
    else if (strExpected.rfind("{PRODUCT}", 0) == 0)
        strExpected.replace(0, 9, ProductText());
    EXPECT_EQ(strActual, strExpected) << pathActual << " against " << strGolden;
}

// The host's filter choice: sets "Filterstatus" (and "Filtername" when given) and counts its calls.
class CFilterChoice : public CTarmexExecuteFilter
{
public:
    CFilterChoice(long lStatus, int* piCalls, const wchar_t* pszName = nullptr)
        : m_lStatus(lStatus), m_piCalls(piCalls), m_pszName(pszName)
    {
    }
    void Execute() override
    {
        EavSettings settings;
        settings.Open(EavSettings::GetCompanyPath() + L"\\PbzAddin", true);
        settings.SetValue(L"Filterstatus", m_lStatus);
        if (m_pszName)
            settings.SetValue(L"Filtername", m_pszName);
        ++*m_piCalls;
    }

private:
    long m_lStatus;
    int* m_piCalls;
    const wchar_t* m_pszName;
};

using CreatorRunGoldenTest = CCreatorRunTest;

struct SGoldenCase
{
    const char* pszName;
    const char* pszProject;
    std::string strAddin;                // the add-in's values
    std::string strProduct;              // the product's values
    long lMachineType;
    std::vector<int> vctAnswers;         // to the filter question
    long lHookStatus;                    // -1: no hook attached; else the "Filterstatus" it sets
    // Recorded files in the order recorded (relative to {tmp}) with their golden files. A job file made
    // after writing (by the filter or the length split) comes after its side file.
    std::vector<std::pair<std::string, std::string>> vctFiles;
};

TEST_F(CreatorRunGoldenTest, JobAndSideFilesByteForByte)
{
    const std::string strInstall = "\"InstallDirectory\": \"{tmp}/install\"";
    const SGoldenCase aCases[] = {
        {"direct under the default name", "Pair.json", strInstall, "", 30342, {}, -1,
         {{"out/Job00001.pbz", "Pair.pbz"}, {"out/Job00001.cmp", "Pair.cmp"}}},
        {"named after job and item", "Pair.json", strInstall + ", \"JobNameObjectItem\": 1", "", 30342, {}, -1,
         {{"out/4711-3.pbz", "Pair.pbz"}, {"out/4711-3.cmp", "Pair.cmp"}}},
        {"release: the job file under ModelItems, the side file in the output folder", "Pair.json",
         strInstall + ", \"Freigabe\": 4", "", 30342, {}, -1,
         {{"install/ModelItems/4711-3.pbz", "Pair.pbz"}, {"out/4711-3.cmp", "Pair.cmp"}}},
        {"automatic test mode: no build number, no 0x00", "Pair.json", strInstall,
         "\"MCAutoTest\": 1, \"MCAutoTestPbzFileName\": \"Auto.pbz\", \"MCAutoTestDirectory\": \"{tmp}/auto\"", 30342, {}, -1,
         {{"auto/Auto.pbz", "PairAutoTest.pbz"}, {"auto/Auto.cmp", "Pair.cmp"}}},
        {"over-long bar on the PBS: split with start and end exchanged", "OverLong.json", strInstall, "", 30343, {}, -1,
         {{"out/Job00001.pbz", "OverLong30343.pbz"}}},
        {"over-long bar on the PBZ: split as it lies", "OverLong.json", strInstall, "", 30342, {}, -1,
         {{"out/Job00001.pbz", "OverLong30342.pbz"}}},
        {"filter declined, the hook switches filtering off", "Pair.json", strInstall + ", \"Filterstatus\": 1, \"Filtername\": \"1\"",
         "", 30342, {IDNO}, 0, {{"out/Job00001.pbz", "Pair.pbz"}, {"out/Job00001.cmp", "Pair.cmp"}}},
        {"filter run", "Pair.json", strInstall + ", \"Filterstatus\": 1, \"Filtername\": \"1\"", "", 30342, {IDYES}, -1,
         {{"out/Job00001.cmp", "Pair.cmp"}, {"out/Job00001.pbz", "PairFilter1.pbz"}}},
        {"filter question cancelled", "Pair.json", strInstall + ", \"Filterstatus\": 1, \"Filtername\": \"1\"", "", 30342,
         {IDCANCEL}, -1, {{"out/Job00001.pbz", "Pair.pbz"}, {"out/Job00001.cmp", "Pair.cmp"}}},
        {"filter declined without a hook: no filter", "Pair.json", strInstall + ", \"Filterstatus\": 1, \"Filtername\": \"1\"",
         "", 30342, {IDNO}, -1, {{"out/Job00001.pbz", "Pair.pbz"}, {"out/Job00001.cmp", "Pair.cmp"}}},
    };
    for (const SGoldenCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        TearDown();
        SetUp();
        SetSettings(c.strAddin, c.strProduct);
        UseMachineType(c.lMachineType);
        for (int iAnswer : c.vctAnswers)
            m_ui->QueueAnswer(iAnswer);
        int iHookCalls = 0;
        if (c.lHookStatus >= 0)
            CTarmexExecuteFilter::Attach(new CFilterChoice(c.lHookStatus, &iHookCalls));
        std::unique_ptr<CPbzProject> pProject = LoadFixture(c.pszProject);
        const size_t nQuestionsBefore = m_ui->GetQuestions().size();
        const SRun run = Run(*pProject);
        EXPECT_EQ(run.eResult, CPbzCreator::eRunJobCreated);
        EXPECT_EQ(m_ui->GetQuestions().size() - nQuestionsBefore, c.vctAnswers.size());
        EXPECT_EQ(iHookCalls, c.lHookStatus >= 0 ? 1 : 0);
        std::vector<std::string> vctExpected;
        for (const auto& [strFile, strGolden] : c.vctFiles)
            vctExpected.push_back(strFile);
        EXPECT_EQ(run.vctFiles, vctExpected);
        for (const auto& [strFile, strGolden] : c.vctFiles)
            ExpectEqualsGolden(m_pathTemp / strFile, strGolden);
        // No temporary file stays behind.
        EXPECT_FALSE(fs::exists(m_pathTemp / "install" / "Temp") && !fs::is_empty(m_pathTemp / "install" / "Temp"));
    }
}

TEST_F(CreatorRunGoldenTest, AfterTheHookTheQuestionNamesTheFilterChosenAndYesRunsIt)
{
    SetSettings("\"InstallDirectory\": \"{tmp}/install\", \"Filterstatus\": 1, \"Filtername\": \"1\"");
    int iHookCalls = 0;
    CTarmexExecuteFilter::Attach(new CFilterChoice(1, &iHookCalls, L"2"));
    m_ui->QueueAnswer(IDNO);
    m_ui->QueueAnswer(IDYES);
    std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
    const SRun run = Run(*pProject);
    EXPECT_EQ(run.eResult, CPbzCreator::eRunJobCreated);
    EXPECT_EQ(iHookCalls, 1);
    ASSERT_EQ(m_ui->GetQuestions().size(), 2u);
    CString strFirst;
    strFirst.Format(DbiGetText(30550), L"\"1\": \"Griffbohrung als Kundenbohrung\"");
    CString strSecond;
    strSecond.Format(DbiGetText(30550), L"\"2\": \"Fassadenpfosten von beiden Enden\"");
    EXPECT_EQ(m_ui->GetQuestions()[0].strText, strFirst);
    EXPECT_EQ(m_ui->GetQuestions()[1].strText, strSecond);
    // Filter 2 splits facade posts only: the frame bars pass unchanged.
    EXPECT_EQ(run.vctFiles, (std::vector<std::string>{"out/Job00001.cmp", "out/Job00001.pbz"}));
    ExpectEqualsGolden(m_pathTemp / "out" / "Job00001.pbz", "Pair.pbz");
}

} // namespace
