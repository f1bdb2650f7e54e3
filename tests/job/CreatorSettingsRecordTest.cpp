// The job's record in the settings file after its files took their names: a record that fails then no
// longer turns a made job into a failed one.

#include "CreatorRunFixture.h"

#include "eav/EavSettings.h"
#include "eav/UserInterface.h"
#include "support/FullDisk.h"
#include "support/MountNamespace.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

using CreatorSettingsRecordTest = CCreatorRunTest;

std::string ReadRecordBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// A record that fails after the files are made (here a full disk of the settings file's own that leaves room
// for the number the numbered job reserved before its files, not for the folder recorded after them) is a
// warning that names the job file and what was not recorded; the job stands with its files. A failure reported although the
// files were made would have whoever trusts it run the job again.
TEST_F(CreatorSettingsRecordTest, ARecordThatFailsAfterTheFilesIsAWarningAndTheJobStands)
{
    struct SCase
    {
        const char* pszName;
        long lJobNameObjectItem;
        std::vector<std::string> vctFiles;
    };
    const SCase aCases[] = {
        {"named after job and item", 1, {"out/4711-3.pbz", "out/4711-3.cmp"}},
        {"numbered", 0, {"out/Job00002.pbz", "out/Job00002.cmp"}},
    };
    constexpr size_t s_nPage = 4096;
    // The settings file on a disk of its own.
    fs::create_directories(m_pathTemp / "config");
    const int iScenario = RunWithTmpfsOfItsOwn([&] {
        CFullDisk disk(m_pathTemp / "config");
        for (const SCase& c : aCases) {
            SCOPED_TRACE(c.pszName);
            fs::remove_all(m_pathTemp / "out");
            const fs::path pathSettings = m_pathTemp / "config" / "settings.json";
            std::ofstream(pathSettings, std::ios::binary | std::ios::trunc)
                << "{\"Company\": {\"PbzAddin\": {\"JobNameObjectItem\": " + std::to_string(c.lJobNameObjectItem) +
                       "}, \"Product\": {}, \"Notes\": \"" + std::string(16000, 'n') + "\"}}";
            struct SSettingsFileScope
            {
                explicit SSettingsFileScope(const fs::path& path) { EavSettings::SetSettingsFile(CString::FromUtf8(path.string())); }
                ~SSettingsFileScope() { EavSettings::SetSettingsFile(CString()); }
            } settingsFile(pathSettings);
            std::unique_ptr<CPbzProject> pProject = LoadFixture("Pair.json");
            // A first job stores every default the job reads and records number 1; its record of the folder
            // is taken out again, so that the next job's record has something to write.
            ASSERT_EQ(Run(*pProject).eResult, CPbzCreator::eRunJobCreated);
            fs::remove_all(m_pathTemp / "out");
            nlohmann::json settings = nlohmann::json::parse(ReadRecordBytes(pathSettings));
            settings["Company"]["Pbz"].erase("LastJobDirectory");
            // Padded to end just short of a whole page: the number (of as many digits) fits the pages the file
            // takes, the folder's name does not.
            settings["Notes"] = "";
            settings["Notes"] = std::string((s_nPage + s_nPage - 6 - settings.dump().size() % s_nPage) % s_nPage, 'n');
            const std::string strSettings = settings.dump();
            ASSERT_EQ(strSettings.size() % s_nPage, s_nPage - 6);
            std::ofstream(pathSettings, std::ios::binary | std::ios::trunc) << strSettings;
            EavSettings::SetSettingsFile(CString::FromUtf8(pathSettings.string()));
            const size_t nShownBefore = m_ui->GetMessages().size();
            SRun run;
            // Room for the rewrite beside the file it replaces, as many pages as the file takes.
            disk.Fill(static_cast<unsigned>((strSettings.size() + s_nPage - 1) / s_nPage));
            run = Run(*pProject);
            disk.MakeRoom();
            EXPECT_EQ(run.eResult, CPbzCreator::eRunJobCreated);
            EXPECT_EQ(run.vctFiles, c.vctFiles);
            for (const std::string& strFile : c.vctFiles)
                EXPECT_TRUE(fs::exists(m_pathTemp / strFile)) << strFile;
            bool bWarned = false;
            for (size_t i = nShownBefore; i < m_ui->GetMessages().size(); ++i) {
                const CScriptedUserInterface::SShown& shown = m_ui->GetMessages()[i];
                if ((shown.nType & MB_ICONMASK) == MB_ICONWARNING && shown.strText.Find(L"was made, but its folder is not recorded") >= 0 &&
                    shown.strText.Find(L"LastJobDirectory") >= 0 &&
                    shown.strText.Find(CString::FromUtf8((m_pathTemp / c.vctFiles[0]).string())) >= 0)
                    bWarned = true;
            }
            EXPECT_TRUE(bWarned);
            EavSettings::Reset();
            const std::string strAfter = ReadRecordBytes(pathSettings);
            EXPECT_EQ(strAfter.find("LastJobDirectory"), std::string::npos);
            EXPECT_EQ(strAfter.find("\"LastJobNr\":2") != std::string::npos, c.lJobNameObjectItem == 0) << "the numbered job's number";
        }
    });
    if (iScenario == s_iScenarioLacks)
        GTEST_SKIP() << "no mount namespace and tmpfs of the test's own here";
    EXPECT_EQ(iScenario, 0);
}
