// A file named with as many bytes as a folder takes, nearly: the program writes each file under a temporary
// name beside it first, and that name must fit the folder too.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A backup file and a filter's target of 230 bytes (a folder takes 255) are written, also over a file of that
// name, and nothing but the file stands beside it afterwards.
TEST(LongNamesCommandTest, AFileNamedWith230BytesIsWritten)
{
    struct SCase
    {
        const char* pszName;
        std::string strExtension;
        std::function<std::vector<std::string>(const CTemporaryFolder&, const fs::path&)> fnArguments;
    };
    const auto backup = [](const CTemporaryFolder& folder, const fs::path& pathTarget) {
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
        return std::vector<std::string>{"backup", pathTarget.string(), "--answer", "yes", "--rules",
                                        (fs::path(TARMEX_BINARY_DIR) / "rules").string(), "--settings", pathSettings.string()};
    };
    const auto filter = [](const CTemporaryFolder& folder, const fs::path& pathTarget) {
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
        return std::vector<std::string>{"filter", "--filter", "1", "--rules", (fs::path(TARMEX_BINARY_DIR) / "rules").string(),
                                        "--settings", pathSettings.string(),
                                        (fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz").string(), pathTarget.string()};
    };
    const SCase aCases[] = {{"a backup file", ".xml", backup}, {"a filter's target", ".pbz", filter}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTemporaryFolder folder;
        fs::create_directories(folder.Path() / "out");
        const std::string strName = std::string(230 - c.strExtension.size(), 'n') + c.strExtension;
        ASSERT_EQ(strName.size(), 230u);
        const fs::path pathTarget = folder.Path() / "out" / strName;
        for (const char* pszRun : {"new", "over the file of the first"}) {
            SCOPED_TRACE(pszRun);
            const SHostProgramRun run = RunHostProgram(c.fnArguments(folder, pathTarget), folder.Path());
            EXPECT_EQ(run.iExit, 0) << run.strErr;
            EXPECT_EQ(run.strErr.find("File name too long"), std::string::npos) << run.strErr;
            EXPECT_GT(fs::file_size(pathTarget), 0u);
            EXPECT_EQ(FolderEntryNames(folder.Path() / "out"), std::set<std::string>{strName});
        }
    }
}
