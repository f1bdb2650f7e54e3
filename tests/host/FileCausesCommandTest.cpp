// A job that cannot make or write its files names the file or folder the user knows (the final file, never a
// temporary name) and the true cause, each path on one line; and a job whose output folder is named through
// a link and ".." writes where that name leads.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "JobPairFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The lines of stderr that tell a fault (the summary's lines of bars left out are not looked at).
bool HasLine(const std::string& strErr, const std::string& strBegin, const std::string& strHolds)
{
    for (size_t nAt = 0; nAt < strErr.size();) {
        const size_t nEnd = std::min(strErr.find('\n', nAt), strErr.size());
        const std::string strLine = strErr.substr(nAt, nEnd - nAt);
        if (strLine.find(strBegin) != std::string::npos && strLine.find(strHolds) != std::string::npos)
            return true;
        nAt = nEnd + 1;
    }
    return false;
}

} // namespace

// Each setting or folder that stops the job is named by what it is, on one line: a TMPDIR that does not
// exist (with a line break in its name, shown escaped), a job file that cannot be written in the temporary
// folder (named by its final name, never by its temporary one), and an empty folder of the automatic test,
// which is no fault of OutputDirectory. The demo project splits a bar for its length, so its job file is written first
// in the temporary folder.
TEST(FileCausesCommandTest, ASettingThatStopsTheJobIsNamedOnOneLine)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    const fs::path pathNumbered = folder.Write("numbered.json", std::string("{}"));
    const fs::path pathAuto = folder.Write(
        "auto.json", nlohmann::json{{"Company", {{"Product", {{"MCAutoTest", 1}, {"MCAutoTestDirectory", ""}, {"MCAutoTestPbzFileName", "Auto.pbz"}}}}}});
    const std::string strMissing = (folder.Path() / "missing").string();
    const fs::path pathTemporary = folder.Path() / "jobtemp";
    fs::create_directories(pathTemporary);
    std::vector<std::string> vctTemporaryNotWritten =
        ShimEnvironment({.strCall = "fsync", .strPath = "*/jobtemp/*.tmp-*", .strAction = "fail:EIO", .lNth = 1, .bAfter = false, .strMark = ""});
    vctTemporaryNotWritten.push_back("TMPDIR=" + pathTemporary.string());
    const std::string strBroken = (folder.Path() / "a\nb").string();
    struct SCase
    {
        const char* pszCase;
        std::vector<std::string> vctArguments;
        std::vector<std::string> vctEnvironment;
        std::string strBegin; // what the line begins with
        std::string strHolds; // and what it holds further on
    };
    const SCase aCases[] = {
        {"a TMPDIR that does not exist", PairJobArguments(pathOut, pathNumbered), {"TMPDIR=" + strMissing},
         "The temporary folder " + strMissing + " (from TMPDIR) cannot be used: ", "; the job file was not written"},
        {"a TMPDIR with a line break", PairJobArguments(pathOut, pathNumbered), {"TMPDIR=" + strBroken},
         "The temporary folder " + (folder.Path() / "a\\x0ab").string() + " (from TMPDIR) cannot be used: ", "; the job file was not written"},
        {"a job file that cannot be written in the temporary folder", PairJobArguments(pathOut, pathNumbered), vctTemporaryNotWritten,
         "Die Datei " + (pathOut / "Job0000").string(), "(it is written first in the temporary folder " + pathTemporary.string() + ")"},
        {"an empty folder of the automatic test", {"job", PairDemoProject().string(), "--answer", "no", "--settings", pathAuto.string()}, {},
         "No output folder is set: MCAutoTestDirectory of the product settings is empty", "; no job was made"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SHostProgramRun run = RunHostProgram(c.vctArguments, folder.Path(), c.vctEnvironment);
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_TRUE(HasLine(run.strErr, c.strBegin, c.strHolds)) << run.strErr;
        EXPECT_EQ(run.strErr.find("OutputDirectory of the rules"), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find(".tmp-"), std::string::npos) << run.strErr;
    }
}

// An output folder (with a line break in its name) removed while the job writes: the job fails naming its
// final job file, never a temporary name, and the folder that was removed, each on one line.
TEST(FileCausesCommandTest, AnOutputFolderRemovedMidJobIsNamedWithTheFinalFile)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "o\nut";
    fs::create_directories(pathOut);
    const fs::path pathMark = folder.Path() / "stopped";
    const fs::path pathGo = folder.Path() / "go";
    // Named job files: no temporary folder, the job file is made in the output folder itself.
    const fs::path pathNamed = folder.Write("named.json", nlohmann::json{{"Company", {{"PbzAddin", {{"JobNameObjectItem", 1}}}}}});
    std::vector<std::string> vctArguments = PairJobArguments(pathOut, pathNamed);
    vctArguments[1] = (fs::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "creator" / "Pair.json").string();
    vctArguments.insert(vctArguments.end(), {"--host-data", (PairDemoProject().parent_path() / "HostData.json").string()});
    SHostProgramRun run;
    std::thread job([&] {
        run = RunHostProgram(vctArguments, folder.Path(),
                             ShimEnvironment({.strCall = "open", .strPath = "*/4711-3.pbz.tmp-*", .strAction = "wait:" + pathGo.string(), .lNth = 1,
                                              .bAfter = false, .strMark = pathMark.string()}));
    });
    for (int i = 0; i < 3000 && !fs::exists(pathMark); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool bStopped = fs::exists(pathMark);
    fs::remove_all(pathOut);
    std::ofstream(pathGo) << "go";
    job.join();
    ASSERT_TRUE(bStopped) << run.strErr;
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    const std::string strShownOut = (folder.Path() / "o\\x0aut").string();
    EXPECT_TRUE(HasLine(run.strErr, strShownOut + "/4711-3.pbz", "; the output folder " + strShownOut + " was removed or renamed while the job was written"))
        << run.strErr;
    EXPECT_EQ(run.strErr.find(".tmp-"), std::string::npos) << run.strErr;
}

// "--out l/../o" with l a link to a folder elsewhere: the system reaches the folder "o" beside the link's
// target, which is made, checked, held and written into, and the files are listed where they are; the folder
// "o" beside the link stays empty.
TEST(FileCausesCommandTest, AnOutputFolderNamedThroughALinkAndItsParentIsWhereTheNameLeads)
{
    CTemporaryFolder folder;
    fs::create_directories(folder.Path() / "deep" / "inner");
    fs::create_directories(folder.Path() / "o");
    fs::create_directory_symlink(folder.Path() / "deep" / "inner", folder.Path() / "l");
    const fs::path pathGiven = folder.Path() / "l" / ".." / "o";
    const fs::path pathReached = fs::canonical(folder.Path() / "deep") / "o";
    const SHostProgramRun run = RunHostProgram(PairJobArguments(pathGiven, folder.Write("numbered.json", std::string("{}"))), folder.Path());
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_EQ(WholePairsOf(pathReached), (std::set<std::string>{"Job00001"}));
    EXPECT_EQ(FolderEntryNames(folder.Path() / "o"), std::set<std::string>{});
    EXPECT_NE(run.strOut.find((pathReached / "Job00001.pbz").string() + "\n"), std::string::npos) << run.strOut;
}

// The list of files made is one file a line on stdout, for programs that read it: a line break in a folder's
// name is shown escaped, never as a second line.
TEST(FileCausesCommandTest, AFolderWithALineBreakIsListedOnOneLine)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "o\nut";
    const SHostProgramRun run = RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path());
    ASSERT_EQ(run.iExit, 0) << run.strErr;
    EXPECT_EQ(WholePairsOf(pathOut), (std::set<std::string>{"Job00001"}));
    const std::string strShownOut = (folder.Path() / "o\\x0aut").string();
    EXPECT_EQ(run.strOut, strShownOut + "/Job00001.cmp\n" + strShownOut + "/Job00001.pbz\n");
}

// The same on the way through the temporary folder (the demo's bars are split for the machine's length): the
// output folder removed just before the split file is made there. The job fails naming its final job file and
// the folder that went away, never a temporary name.
TEST(FileCausesCommandTest, AnOutputFolderRemovedBeforeTheSplitFileIsNamedWithTheFinalFile)
{
    CTemporaryFolder folder;
    const fs::path pathOut = folder.Path() / "out";
    fs::create_directories(pathOut);
    const fs::path pathMark = folder.Path() / "stopped";
    const fs::path pathGo = folder.Path() / "go";
    SHostProgramRun run;
    std::thread job([&] {
        run = RunHostProgram(PairJobArguments(pathOut, folder.Write("numbered.json", std::string("{}"))), folder.Path(),
                             ShimEnvironment({.strCall = "create", .strPath = "*/out/Job00001.pbz.tmp-*", .strAction = "wait:" + pathGo.string(),
                                              .lNth = 1, .bAfter = false, .strMark = pathMark.string()}));
    });
    for (int i = 0; i < 3000 && !fs::exists(pathMark); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool bStopped = fs::exists(pathMark);
    fs::remove_all(pathOut);
    std::ofstream(pathGo) << "go";
    job.join();
    ASSERT_TRUE(bStopped) << run.strErr;
    EXPECT_EQ(run.iExit, 1) << run.strErr;
    EXPECT_NE(run.strErr.find((pathOut / "Job00001.pbz").string() + " kann nicht angelegt werden"), std::string::npos) << run.strErr;
    EXPECT_NE(run.strErr.find("its folder " + pathOut.string() + " was not found (removed or renamed while the job was written?)"), std::string::npos)
        << run.strErr;
    EXPECT_EQ(run.strErr.find(".tmp-"), std::string::npos) << run.strErr;
}

// A filter's target named by a link whose text is a folder without a last name ("..", ".", "/") is told as a link
// to a folder by its name is: the folder it leads to is named as a folder, not a file (the root, which has no
// name in a parent, as a target that leads to a folder). Nothing is written, and no cause is left empty.
TEST(FileCausesCommandTest, AFilterTargetLinkedToAFolderIsToldAsAFolderWhateverTheLinksText)
{
    CTemporaryFolder base;
    const fs::path pathSettings = base.Write("settings.json", std::string("{}"));
    // The job file and the links in a folder of their own, where nothing but the filter writes.
    const fs::path pathFolder = base.Path() / "work";
    fs::create_directories(pathFolder / "j");
    const fs::path pathJob = pathFolder / "Auftrag.pbz";
    fs::copy_file(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz", pathJob);
    const std::string strJob = ReadBytes(pathJob);
    struct SCase
    {
        const char* pszName;
        const char* pszText;
        std::string strSaid;
    };
    const SCase aCases[] = {
        {"up", "..", pathFolder.string() + " is a folder, not a file"},
        {"self", ".", (pathFolder / "j").string() + " is a folder, not a file"},
        {"named", "../j", (pathFolder / "j").string() + " is a folder, not a file"},
        {"root", "/", "The target file " + (pathFolder / "j" / "root").string() + " is not used: it leads to a folder, not a file"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszText);
        fs::create_directory_symlink(c.pszText, pathFolder / "j" / c.pszName);
        const std::set<std::string> setBefore = FolderEntryNames(pathFolder);
        const SHostProgramRun run = RunHostProgram({"filter", "--filter", "1", "--rules", (fs::path(TARMEX_BINARY_DIR) / "rules").string(),
                                                    "--settings", pathSettings.string(), pathJob.string(),
                                                    (pathFolder / "j" / c.pszName).string()},
                                                   base.Path());
        EXPECT_EQ(run.iExit, 1) << run.strErr;
        EXPECT_NE(run.strErr.find(c.strSaid), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find("()"), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strOut, "");
        EXPECT_EQ(ReadBytes(pathJob), strJob);
        EXPECT_EQ(FolderEntryNames(pathFolder), setBefore);
    }
}
