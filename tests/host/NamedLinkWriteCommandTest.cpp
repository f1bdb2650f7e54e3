// A file the user names to be rewritten is the file the name leads to: `restore --host-data`, `tarmex filter` in
// place and `backup` over a file that stands write the file a symbolic link (relative, absolute, a link to a
// link) leads to, beside it in its own folder, and the link stays the link it was; a file of several names (a
// hard link) is refused, naming it, and nothing is changed. A workshop whose HostData.json is a link to the
// shared drive restores into the shared file every workstation reads.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include "RulesFileContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// How the name the user gives reaches the file in shared/.
enum class ELink
{
    eRelative, // a symbolic link whose text is relative to its folder
    eAbsolute, // a symbolic link whose text is the whole path
    eChained,  // a link to a link to the file
    eHard,     // a second name of the file
};

struct SLinkCase
{
    const char* pszCase;
    ELink eLink;
};

const SLinkCase s_aLinkCases[] = {
    {"a relative symbolic link", ELink::eRelative},
    {"an absolute symbolic link", ELink::eAbsolute},
    {"a link to a link", ELink::eChained},
    {"a hard link", ELink::eHard},
};

// Makes the name pathName for the file pathFile as the case says.
void MakeName(ELink eLink, const fs::path& pathFile, const fs::path& pathName)
{
    switch (eLink) {
    case ELink::eRelative: fs::create_symlink(pathFile.lexically_relative(pathName.parent_path()), pathName); break;
    case ELink::eAbsolute: fs::create_symlink(pathFile, pathName); break;
    case ELink::eChained:
        fs::create_symlink(pathFile, pathName.parent_path() / ("via-" + pathName.filename().string()));
        fs::create_symlink("via-" + pathName.filename().string(), pathName);
        break;
    case ELink::eHard: fs::create_hard_link(pathFile, pathName); break;
    }
}

// What a rewrite through the name must leave: written through a symbolic link, the link still a link to the file
// that holds the new text; refused for a hard link, naming it, both names holding the old text.
void ExpectWrittenThrough(ELink eLink, const SHostProgramRun& run, const fs::path& pathFile, const fs::path& pathName,
                          const std::string& strOld, const std::function<bool(const std::string&)>& fnIsNew)
{
    if (eLink == ELink::eHard) {
        EXPECT_EQ(run.iExit, 1) << run.strOut << run.strErr;
        EXPECT_NE(run.strErr.find(" is one file of 2 names (a hard link"), std::string::npos) << run.strErr;
        // The way out keeps the other names (a snapshot's) with the old text, never removes them.
        const std::string strFile = "'" + fs::weakly_canonical(pathName).string() + "'",
                          strCopy = "'" + fs::weakly_canonical(pathName).string() + ".new'";
        EXPECT_NE(run.strErr.find("cp -p " + strFile + " " + strCopy + " && mv " + strCopy + " " + strFile), std::string::npos) << run.strErr;
        EXPECT_EQ(run.strErr.find("remove its other names"), std::string::npos) << run.strErr;
        EXPECT_EQ(ReadBytes(pathFile), strOld);
        EXPECT_EQ(ReadBytes(pathName), strOld);
        EXPECT_TRUE(fs::equivalent(pathFile, pathName)) << "the two names were parted";
        return;
    }
    EXPECT_EQ(run.iExit, 0) << run.strOut << run.strErr;
    EXPECT_TRUE(fs::is_symlink(pathName)) << "the link was replaced by a plain file";
    EXPECT_TRUE(fs::equivalent(pathFile, pathName)) << "the link leads elsewhere";
    EXPECT_TRUE(fnIsNew(ReadBytes(pathFile))) << "the file the link leads to keeps its old text";
}

// A rules folder and settings of the test's own, and the shared folder the names lead into.
struct SLinkedFolders
{
    CTemporaryFolder folder;
    fs::path pathRules = folder.Path() / "rules";
    fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    fs::path pathShared = folder.Path() / "shared";
    fs::path pathLocal = folder.Path() / "local";

    SLinkedFolders()
    {
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathRules, fs::copy_options::recursive);
        fs::create_directories(pathShared);
        fs::create_directories(pathLocal);
    }
    SHostProgramRun Run(std::vector<std::string> vctArguments) const
    {
        vctArguments.insert(vctArguments.end(), {"--rules", pathRules.string(), "--settings", pathSettings.string()});
        return RunHostProgram(vctArguments, folder.Path());
    }
};

long MinLengthOf(const std::string& strHostData)
{
    return nlohmann::json::parse(strHostData)["fabricationData"][0]["drainage"]["minLength"].get<long>();
}

} // namespace

// restore --host-data through a link restores the fabrication data into the file the link leads to and names it.
TEST(NamedLinkWriteCommandTest, ARestoreWritesTheHostDataThroughTheLinkItWasGiven)
{
    for (const SLinkCase& c : s_aLinkCases) {
        SCOPED_TRACE(c.pszCase);
        SLinkedFolders folders;
        nlohmann::json host = nlohmann::json::parse(ReadBytes(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "HostData.json"));
        const fs::path pathFile = folders.pathShared / "HostData.json";
        folders.folder.Write("shared/HostData.json", host.dump(2));
        const long lBacked = MinLengthOf(ReadBytes(pathFile));
        const fs::path pathBackup = folders.folder.Path() / "rules.xml";
        const SHostProgramRun backup = folders.Run({"backup", pathBackup.string(), "--host-data", pathFile.string()});
        ASSERT_EQ(backup.iExit, 0) << backup.strErr;
        host["fabricationData"][0]["drainage"]["minLength"] = lBacked + 33;
        const std::string strOld = host.dump(2);
        folders.folder.Write("shared/HostData.json", strOld);
        const std::string strRulesBefore = RulesContent(folders.pathRules / "pbzuser1.sqlite");

        const fs::path pathName = folders.pathLocal / "HostData.json";
        MakeName(c.eLink, pathFile, pathName);
        const SHostProgramRun restore =
            folders.Run({"restore", pathBackup.string(), "--host-data", pathName.string(), "--answer", "yes"});
        ExpectWrittenThrough(c.eLink, restore, pathFile, pathName, strOld,
                             [&](const std::string& strNow) { return MinLengthOf(strNow) == lBacked; });
        if (c.eLink == ELink::eHard) {
            EXPECT_TRUE(RulesContent(folders.pathRules / "pbzuser1.sqlite") == strRulesBefore) << "the rules changed";
        } else {
            EXPECT_NE(restore.strOut.find("rewritten: " + fs::canonical(pathFile).string()), std::string::npos) << restore.strOut;
        }
    }
}

// tarmex filter without a target replaces the job file the name leads to.
TEST(NamedLinkWriteCommandTest, AFilterInPlaceWritesTheJobFileThroughTheLink)
{
    const fs::path pathDemoJob = fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz";
    const std::string strFiltered =
        ReadBytes(fs::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "jobfilter" / "DemoJob.filter1.pbz");
    for (const SLinkCase& c : s_aLinkCases) {
        SCOPED_TRACE(c.pszCase);
        SLinkedFolders folders;
        const fs::path pathFile = folders.pathShared / "Auftrag.pbz";
        fs::copy_file(pathDemoJob, pathFile);
        const std::string strOld = ReadBytes(pathFile);
        const fs::path pathName = folders.pathLocal / "Auftrag.pbz";
        MakeName(c.eLink, pathFile, pathName);
        const SHostProgramRun filter = folders.Run({"filter", "--filter", "1", "--answer", "yes", pathName.string()});
        ExpectWrittenThrough(c.eLink, filter, pathFile, pathName, strOld,
                             [&](const std::string& strNow) { return strNow == strFiltered; });
    }
}

// backup over a file that stands writes the new backup into the file the name leads to.
TEST(NamedLinkWriteCommandTest, ABackupOverALinkWritesTheFileItLeadsTo)
{
    for (const SLinkCase& c : s_aLinkCases) {
        SCOPED_TRACE(c.pszCase);
        SLinkedFolders folders;
        const std::string strOld = "<?xml version=\"1.0\"?>\n<EavSerialize version=\"1\"/>\n";
        const fs::path pathFile = folders.folder.Write("shared/rules.xml", strOld);
        const fs::path pathName = folders.pathLocal / "rules.xml";
        MakeName(c.eLink, pathFile, pathName);
        const SHostProgramRun backup = folders.Run({"backup", pathName.string(), "--answer", "yes"});
        ExpectWrittenThrough(c.eLink, backup, pathFile, pathName, strOld, [&](const std::string& strNow) {
            return strNow != strOld && strNow.find("CTarmexFilterBackup") != std::string::npos;
        });
    }
}
