/*
 * Runs the file helpers, the tracer with its scope timer and the settings' trace target against
 * real files in a folder named after the process, and reads the version data of the running
 * program. The fixture builds that folder before a test and removes it afterwards, and changes the
 * retry values in between. The tracer is one object for the whole process, so a test that moves
 * its target saves the old one first and puts it back. Trace text is judged after the target has
 * been switched away, from the file or from captured stderr.
 */
#include "eav/EavException.h"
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
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("tarmex-eavfile-" + std::to_string(::getpid()));
        // An earlier run that crashed may have left a folder under the same process id; its files
        // could make the "missing" cases below succeed.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        CEavFile::SetRetry(3, 0);
    }
    void TearDown() override
    {
        // The retry values are static, so they outlive the fixture; tests that follow in this
        // process get 3 and 200 again.
        CEavFile::SetRetry(3, 200);
        fs::remove_all(m_dir);
    }
    // Only builds the name and creates nothing; a name with a slash, such as
    // "missing-folder/job.pbz", leads into a subfolder that may not exist.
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
    // Closed first, so that the line has reached the file before a second object opens it.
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
    // One message for each of the three failed calls, although the retry count is 3: a message for
    // each attempt would give more.
    ASSERT_EQ(ui->GetMessages().size(), 3u);
    for (const auto& shown : ui->GetMessages()) {
        // MB_ICONMASK leaves just the icon bits, so the buttons of the message box do not matter
        // here.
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
        // A timer made while tracing is off reports exactly 0.0, not merely a short time.
        EXPECT_EQ(timer.GetElapsedMilliseconds(), 0.0);
    }
    const CString strTrace = PathOf("trace.log");
    tracer.SetTarget(strTrace);
    ASSERT_TRUE(tracer.IsOn());
    {
        // The timer writes its line when it is destroyed, so its block must end while the trace
        // file is still the target.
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

// A trace for the terminal shows a project's text as every terminal line does: no control character, C1
// control or line separator of it reaches stderr, and neither do those of a trace file's path that cannot be
// opened. A trace file keeps the text's bytes.
TEST_F(FileServiceTest, ATraceForTheTerminalEscapesItsTextsAndATraceFileKeepsThem)
{
    // ESC ]0; retitles a terminal, ESC [2J clears it; BEL, CSI (U+009B) and U+2028 follow.
    const CString strName = CString::FromUtf8("Rahmen\x1b]0;owned\x07\x1b[2J\xc2\x9b" "31m\xe2\x80\xa8" "Ende");
    const std::string strRaw = strName.ToUtf8();
    // Lists the raw controls found in UTF-8 text, an empty result meaning none. A newline is
    // allowed because it ends a trace line; C1 controls are the byte pairs C2 80 to C2 9F, so CSI
    // (C2 9B) gives "C1; ".
    auto Raw = [](const std::string& str) {
        std::string strFound;
        for (size_t i = 0; i < str.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(str[i]);
            if ((c < 0x20 && c != '\n') || c == 0x7f)
                strFound += "control " + std::to_string(c) + "; ";
            else if (c == 0xc2 && i + 1 < str.size() && static_cast<unsigned char>(str[i + 1]) >= 0x80 &&
                     static_cast<unsigned char>(str[i + 1]) <= 0x9f)
                strFound += "C1; ";
            else if (str.compare(i, 3, "\xe2\x80\xa8") == 0 || str.compare(i, 3, "\xe2\x80\xa9") == 0)
                strFound += "line separator; ";
        }
        return strFound;
    };
    CEavTracer& tracer = CEavTracer::GetObjectW();
    const CString strOldTarget = tracer.GetTarget();
    struct SCase
    {
        const char* pszName;
        std::function<void()> fnTrace;
    };
    // The last case traces nothing: its folder is absent, so SetTarget itself complains on stderr
    // and quotes the path.
    const SCase aCases[] = {
        {"a text with its origin", [&] { tracer.Trace(strName, L".\\TarmexWorking.cpp", 12); }},
        {"a text without origin", [&] { tracer.Trace(strName, false); }},
        {"a fault", [&] { tracer.Trace(strName, true); }},
        {"an exception", [&] { tracer.Trace(CEavException(strName), true); }},
        {"a trace file that cannot be opened", [&] { tracer.SetTarget(PathOf("missing") + L"/" + strName); }},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        tracer.SetTarget(L"stderr");
        testing::internal::CaptureStderr();
        c.fnTrace();
        tracer.SetTarget(CString());
        const std::string strErr = testing::internal::GetCapturedStderr();
        tracer.SetTarget(strOldTarget);
        // Both ends of the text must arrive, or output that dropped the text would pass the check
        // below.
        EXPECT_NE(strErr.find("Rahmen"), std::string::npos) << strErr;
        EXPECT_NE(strErr.find("Ende"), std::string::npos) << strErr;
        EXPECT_EQ(Raw(strErr), "") << strErr;
    }

    const CString strTrace = PathOf("kept.log");
    tracer.SetTarget(strTrace);
    tracer.Trace(strName, L".\\TarmexWorking.cpp", 12);
    tracer.SetTarget(strOldTarget);
    std::ifstream in(fs::path(strTrace.ToUtf8()));
    const std::string str((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(str.find(strRaw + " [.\\TarmexWorking.cpp(12)]\n"), std::string::npos) << str;
}

// The settings may name the trace target (unless the environment already does).
TEST_F(FileServiceTest, SettingsSwitchTracingOn)
{
    if (std::getenv("TARMEX_TRACE"))
        GTEST_SKIP() << "TARMEX_TRACE decides the target in this run";
    CEavTracer& tracer = CEavTracer::GetObjectW();
    const CString strOldTarget = tracer.GetTarget();
    const std::string strTrace = (m_dir / "from-settings.log").string();
    // The path is pasted into the JSON unescaped, so it must contain no quote or backslash.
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
    // The search is for lower-case "test", so the test program's file name must keep that word.
    EXPECT_NE(CEavPathManager::GetApplicationFileName().Find(L"test"), -1);
    EXPECT_FALSE(CEavPathManager::GetApplicationDirectory().IsEmpty());
}
