#include "eav/EavFile.h"
#include "eav/EavFuncTime.h"
#include "eav/EavPathManager.h"
#include "eav/EavSettings.h"
#include "eav/EavTracer.h"
#include "eav/EavVersion.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("tarmex-eavfile-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        CEavFile::SetRetry(3, 0);
    }
    void TearDown() override
    {
        CEavFile::SetRetry(3, 200);
        fs::remove_all(m_dir);
    }
    CString PathOf(const char* pszName) const { return CString::FromUtf8((m_dir / pszName).string()); }

    fs::path m_dir;
};

} // namespace

TEST_F(FileServiceTest, CreatesWritesAndReadsBack)
{
    CScriptedUserInterfaceScope ui;
    const CString strPath = PathOf("job.pbz");
    CStdioFile file;
    ASSERT_TRUE(CEavFile::CreateFileRepeat(strPath, file));
    file.WriteString(L"S123\n");
    file.Close();
    CStdioFile reader;
    ASSERT_TRUE(CEavFile::ReadFileRepeat(strPath, reader));
    CString strLine;
    EXPECT_TRUE(reader.ReadString(strLine));
    EXPECT_EQ(strLine, L"S123");
    EXPECT_TRUE(ui->GetMessages().empty());
}

// Giving up is said clearly once, naming the file; the caller only sees false.
TEST_F(FileServiceTest, FailureTellsTheUserOnce)
{
    CScriptedUserInterfaceScope ui;
    struct SCase
    {
        CString strPath;
        bool bCreate;
    };
    const SCase aCases[] = {
        {PathOf("missing-folder/job.pbz"), true},
        {PathOf("missing.pbz"), false},
        {CString::FromUtf8(m_dir.string()), false},
    };
    for (const SCase& c : aCases) {
        CStdioFile file;
        const bool bOpened = c.bCreate ? CEavFile::CreateFileRepeat(c.strPath, file) : CEavFile::ReadFileRepeat(c.strPath, file);
        EXPECT_FALSE(bOpened) << c.strPath;
        EXPECT_FALSE(file.IsOpen());
    }
    ASSERT_EQ(ui->GetMessages().size(), 3u);
    for (const auto& shown : ui->GetMessages()) {
        EXPECT_EQ(shown.nType & MB_ICONMASK, MB_ICONERROR);
        EXPECT_EQ(shown.strText.Find(L"[text"), -1) << shown.strText; // the message texts exist
    }
    EXPECT_NE(ui->GetMessages()[0].strText.Find(L"missing-folder"), -1) << ui->GetMessages()[0].strText;
    EXPECT_NE(ui->GetMessages()[0].strText.Find(L"not found"), -1) << ui->GetMessages()[0].strText;
}

// The timer costs nothing and says nothing while tracing is off; when on, it traces its duration.
TEST_F(FileServiceTest, FunctionTimerTracesOnlyWhenTracing)
{
    CEavTracer& tracer = CEavTracer::GetObjectW();
    const CString strOldTarget = tracer.GetTarget();
    tracer.SetTarget(CString());
    {
        CEavFuncTime timer(L"CPbzWorker::Go()");
        EXPECT_EQ(timer.GetElapsedMilliseconds(), 0.0);
    }
    const CString strTrace = PathOf("trace.log");
    tracer.SetTarget(strTrace);
    ASSERT_TRUE(tracer.IsOn());
    {
        CEavFuncTime timer(L"CPbzWorker::Go()");
    }
    tracer.Trace(L"CPbzAluCreator::EndJob() - Start", L".\\PbzAluCreator.cpp", 120);
    tracer.Trace(CString(L"error importing backup"), true);
    tracer.SetTarget(strOldTarget);
    std::ifstream in(fs::path(strTrace.ToUtf8()));
    const std::string str((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(str.find("CPbzWorker::Go(): "), std::string::npos) << str;
    EXPECT_NE(str.find(" ms\n"), std::string::npos) << str;
    EXPECT_NE(str.find("CPbzAluCreator::EndJob() - Start [.\\PbzAluCreator.cpp(120)]"), std::string::npos) << str;
    EXPECT_NE(str.find("error: error importing backup"), std::string::npos) << str;
}

// The settings may name the trace target (unless the environment already does).
TEST_F(FileServiceTest, SettingsSwitchTracingOn)
{
    if (std::getenv("TARMEX_TRACE"))
        GTEST_SKIP() << "TARMEX_TRACE decides the target in this run";
    CEavTracer& tracer = CEavTracer::GetObjectW();
    const CString strOldTarget = tracer.GetTarget();
    const std::string strTrace = (m_dir / "from-settings.log").string();
    EavSettings::LoadFromJson(R"({"Company": {"Product": {"TraceTarget": ")" + strTrace + R"("}}})");
    EXPECT_EQ(tracer.GetTarget(), CString::FromUtf8(strTrace));
    tracer.SetTarget(strOldTarget);
    EavSettings::Reset();
}

TEST(Version, ComesFromTheBuild)
{
    const CEavVersion version(CEavPathManager::GetApplicationFileName());
    EXPECT_FALSE(version.GetProductName().IsEmpty());
    EXPECT_GE(version.GetBuildNo(), 0);
    EXPECT_NE(CEavPathManager::GetApplicationFileName().Find(L"test"), -1);
    EXPECT_FALSE(CEavPathManager::GetApplicationDirectory().IsEmpty());
}
