/*
 * Prepares what the pair tests start from and judges the folder they end with. The argument, file
 * and rule helpers do their work before the program is started, and WholePairsOf reads the folder
 * afterwards. Its checks report through gtest without stopping, so one call can tell of several
 * broken pairs and still answer the names.
 */
#include "JobPairFiles.h"

#include "ExampleProjectRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

fs::path PairDemoProject() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json"; }

std::vector<std::string> PairJobArguments(const fs::path& pathOut, const fs::path& pathSettings)
{
    // The project path must stay second: the release test overwrites element 1 with a project of
    // its own.
    return {"job", PairDemoProject().string(), "--out", pathOut.string(), "--answer", "no", "--settings", pathSettings.string()};
}

std::set<std::string> WholePairsOf(const fs::path& pathOut)
{
    std::set<std::string> setJobs;
    for (const std::string& strName : FolderEntryNames(pathOut)) {
        const fs::path path = pathOut / strName;
        const std::string strStem = path.stem().string();
        if (path.extension() == ".pbz") {
            EXPECT_TRUE(fs::exists(pathOut / (strStem + ".cmp"))) << strName;
            const std::string strBytes = ReadBytes(path);
            // A file under 4 bytes is compared whole and fails here, where size minus 4 would wrap
            // and make substr throw.
            EXPECT_EQ(strBytes.substr(strBytes.size() < 4 ? 0 : strBytes.size() - 4), std::string("\x1a\r\n\0", 4)) << strName;
            setJobs.insert(strStem);
        } else if (path.extension() == ".cmp") {
            EXPECT_TRUE(fs::exists(pathOut / (strStem + ".pbz"))) << strName;
        } else {
            ADD_FAILURE() << "left over: " << strName;
        }
    }
    return setJobs;
}

// 7 bytes of text and 4 end bytes make 11; without the count the string would lose its closing
// zero byte.
std::string OldNamedJobBytes() { return std::string("old job\x1a\r\n\0", 11); }

void WriteOldNamedPair(const fs::path& pathOut)
{
    std::ofstream(pathOut / "4711-3.cmp", std::ios::binary) << "old side";
    std::ofstream(pathOut / "4711-3.pbz", std::ios::binary) << OldNamedJobBytes();
}

const char* const s_pszWithout310 =
    "INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES ('', 'Ohne310', 0, 'BS000310??04???" "-');";

void AddFilterOfEveryMachiningLine(CExampleProjectRun& run, const std::string& strName, const std::string& strHead)
{
    for (int i = 1; i <= 12; ++i) {
        // Padding keeps the count two characters wide: 3 gives 03, 12 stays 12.
        const std::string strCount = (i < 10 ? "0" : "") + std::to_string(i);
        run.ChangeRules(("INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES ('', '" + strName + "', " +
                         std::to_string(i) + ", '" + strHead + "BS????????" + strCount + "???" "-');")
                            .c_str(),
                        "pbzuser1");
    }
}

void SetUpGroupedDemoJob(CExampleProjectRun& run)
{
    run.Settings()["Company"]["PbzAddin"]["JobNameObjectItem"] = 1;
    run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 0;", "pbzuser1");
    run.ChangeRules(s_pszWithout310, "pbzuser1");
    AddFilterOfEveryMachiningLine(run, "Ohne0102", "&&&470010??&&14800&$");
}

std::filesystem::path SetUpRelease(CExampleProjectRun& run)
{
    const std::filesystem::path pathInstall = run.Folder().Path() / "install";
    // Makes the install folder along the way and accepts folders that already exist.
    std::filesystem::create_directories(pathInstall / "ModelItems");
    run.Settings()["Company"]["PbzAddin"]["Freigabe"] = 4;
    run.Settings()["Company"]["PbzAddin"]["InstallDirectory"] = pathInstall.string();
    return pathInstall;
}
