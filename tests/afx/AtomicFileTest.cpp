// Temporary names against folders shared with the user's own files and with other machines, and files
// that replace their namesakes together.

#include "afx/AtomicFile.h"
#include "afx/FileException.h"
#include "afx/Path.h"
#include "afx/RunMark.h"
#include "support/EndedProcess.h"
#include "support/MountNamespace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("tarmex-atomic-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    CString PathOf(const std::string& strName) const { return CString::FromUtf8((m_dir / strName).string()); }
    static std::string ReadBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteBytes(const std::string& strName, const std::string& bytes) const
    {
        std::ofstream(m_dir / strName, std::ios::binary) << bytes;
    }
    std::set<std::string> Entries(const fs::path& folder = fs::path()) const
    {
        std::set<std::string> setNames;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? m_dir : folder)) {
            // The folder's lock file stays with every run that locked the folder.
            if (entry.path().filename() != ".tarmex-lock")
                setNames.insert(entry.path().filename().string());
        }
        return setNames;
    }

    fs::path m_dir;
};

// This machine's name as the temporary names carry it.
std::string MachineOfRunMark()
{
    const std::string strMark = CAtomicFile::RunMark();
    return strMark.substr(0, strMark.rfind('-'));
}

} // namespace

// A temporary name carries its writer's machine and process, so that a later run on the same machine
// removes what a killed run left, for the names it writes itself, and leaves everything else: files of
// running processes, of other machines (whose process ids mean nothing here) and of the user.
TEST_F(AtomicFileTest, OnlyTemporaryFilesOfEndedRunsOfThisMachineForOurNamesAreRemoved)
{
    const std::string strMachine = MachineOfRunMark();
    // The run's process as the kernel counts it: its number, its start, this start of the machine.
    EXPECT_EQ(CAtomicFile::RunMark(), strMachine + "-" + ProcessMark(::getpid(), StartTicksOf(::getpid())));
    EXPECT_FALSE(strMachine.empty());
    EXPECT_EQ(strMachine.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-"), std::string::npos);
    const std::string strEnded = strMachine + "-" + EndedRunProcess();
    const std::string strLive = CAtomicFile::RunMark();

    const std::string strTemporary = CAtomicFile::MakeTemporaryPath(PathOf("Job00001.cmp")).ToUtf8();
    const std::string strExpected = (m_dir / ("Job00001.cmp.tmp-" + strLive + "-")).string();
    EXPECT_EQ(strTemporary.substr(0, strExpected.size()), strExpected);
    EXPECT_EQ(strTemporary.size(), strExpected.size() + 12);

    struct SCase
    {
        std::string strName;
        bool bStays;
    };
    const SCase aCases[] = {
        {"Job00001.cmp.tmp-" + strEnded + "-0123456789ab", false},
        {"TarmexTemp.pbz.tmp-" + strEnded + "-0123456789ab", false},
        // a temporary file of a staged name belongs to the name the staged one was made for
        {"Job00005.pbz.tmp-" + strEnded + "-0123456789ab.tmp-" + strEnded + "-00000000abcd", false},
        {"Job00002.pbz.tmp-" + strLive + "-0123456789ab", true},                    // its writer still runs
        {"Job00003.pbz.tmp-" + strEnded + "-0123456789", true},                     // not a name of ours
        {"Job00003.pbz.tmp-x" + strEnded + "-0123456789ab", false},                 // this machine under another host name
        {"Job00006.pbz.tmp-other-" + strMachine + "-1-0123456789ab", true},         // another machine
        {"Job00007.pbz.tmp-" + strMachine + "x-1-0123456789ab", true},
        {"Job00008.pbz.tmp-" + std::to_string(EndedProcess()) + "-0123456789ab", true}, // no machine
        {"my-notes.tmp-99999999-0123456789ab", true},
        {"my-notes.tmp-" + strEnded + "-0123456789ab", true},                        // the user's name
        {"Job00004.pbz", true},
    };
    for (const SCase& c : aCases)
        WriteBytes(c.strName, "x");
    const auto isOurs = [](const CString& strName) { return strName.Left(3) == L"Job" || strName == L"TarmexTemp.pbz"; };
    CAtomicFile::RemoveAbandoned(CString::FromUtf8(m_dir.string()), isOurs);
    for (const SCase& c : aCases)
        EXPECT_EQ(fs::exists(m_dir / c.strName), c.bStays) << c.strName;
    CAtomicFile::RemoveAbandoned(CString::FromUtf8((m_dir / "missing").string()), isOurs); // no folder: nothing happens

    // A name made for a while beside a lead ("rules.new-<mark>") is abandoned only when its run ended here.
    struct SRunName
    {
        std::string strName;
        bool bAbandoned;
    };
    const SRunName aRunNames[] = {
        {"rules.new-" + strEnded, true},
        {"rules.new-" + strLive, false},
        {"rules.new-" + strMachine + "-" + OtherMachinesRunProcess(), false},
        {"rules.new-" + std::to_string(EndedProcess()), false},
        {"x.rules.new-" + strEnded, false},
        {"rules.new-" + strEnded + "x", false},
        {"rules", false},
    };
    for (const SRunName& c : aRunNames)
        EXPECT_EQ(CAtomicFile::IsAbandonedRunName(c.strName, "rules.new-"), c.bAbandoned) << c.strName;
}

// A target named with nearly as many bytes as a folder takes (230 of 255) leaves no room for the temporary
// name's mark: it stands in its temporaries shortened, by its head, its digest and its extension, so that the
// temporary fits the folder; this run knows its own by the whole name, and a later run's clean-up of that
// target finds an ended run's temporaries all the same.
TEST_F(AtomicFileTest, ATemporaryOfALongTargetNameFitsAndIsFoundByTheCleanUp)
{
    const std::string strEnded = MachineOfRunMark() + "-" + EndedRunProcess();
    const std::string strLive = CAtomicFile::RunMark();
    struct SCase
    {
        const char* pszName;
        std::string strTarget;
        bool bShortened;
    };
    const SCase aCases[] = {
        {"a short name", "Job00001.pbz", false},
        {"230 bytes", std::string(226, 'n') + ".pbz", true},
        {"229 bytes, two-byte letters across the head's end", [] {
             std::string str = "a";
             for (int i = 0; i < 112; ++i)
                 str += "\xc3\xa4";
             return str + ".xml";
         }(), true},
        {"255 bytes without an extension", std::string(255, 'b'), true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const fs::path temporary = PathFromCString(CAtomicFile::MakeTemporaryPath(PathOf(c.strTarget)));
        const std::string strName = temporary.filename().string();
        EXPECT_LE(strName.size() + 16, 255u) << strName; // room for a journal's mark too
        const std::string strCarried = c.bShortened ? CRunMark::ShortenedName(c.strTarget) : c.strTarget;
        EXPECT_EQ(strName.substr(0, strCarried.size() + 5), strCarried + ".tmp-");
        EXPECT_EQ(fs::path(strCarried).extension(), fs::path(c.strTarget).extension());
        EXPECT_EQ(CString::FromUtf8(strCarried).Find(L'\xFFFD'), -1) << "a letter cut: " << strCarried;
        std::string strTarget;
        EXPECT_TRUE(CRunMark::IsOwnName(strName, strTarget));
        EXPECT_EQ(strTarget, c.strTarget);

        const std::string strEndedTemporary = strCarried + ".tmp-" + strEnded + "-0123456789ab";
        const std::string strLiveTemporary = strCarried + ".tmp-" + strLive + "-0123456789ab";
        WriteBytes(strEndedTemporary, "x");
        WriteBytes(strLiveTemporary, "x");
        CAtomicFile::RemoveAbandonedFor(PathOf(c.strTarget));
        EXPECT_FALSE(fs::exists(m_dir / strEndedTemporary));
        EXPECT_TRUE(fs::exists(m_dir / strLiveTemporary));
        fs::remove(m_dir / strLiveTemporary);
    }
}

// Files that replace their namesakes together, in one folder or in two: when a later one cannot take its
// name, the earlier ones hold their old content again, and no temporary name or journal is left in either
// folder; when all can, no old content lingers.
TEST_F(AtomicFileTest, APairThatReplacesItsNamesakesPutsTheFirstBackWhenTheSecondFails)
{
    struct SCase
    {
        const char* pszCase;
        bool bSecondIsFolder; // a folder in the way of the second file: its rename fails
        bool bFirstExists;
        const char* pszSecondFolder; // the second file's folder, below the first's ("" for the same)
    };
    const SCase aCases[] = {
        {"the second fails, the first replaced a file", true, true, ""},
        {"the second fails, the first took a free name", true, false, ""},
        {"both take their names", false, true, ""},
        {"in two folders, the second fails, the first replaced a file", true, true, "items/"},
        {"in two folders, both take their names", false, true, "items/"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const std::string strSecond = std::string(c.pszSecondFolder) + "4711-3.pbz";
        fs::create_directories((m_dir / strSecond).parent_path());
        if (c.bFirstExists)
            WriteBytes("4711-3.cmp", "old side");
        if (c.bSecondIsFolder) {
            fs::create_directories(m_dir / strSecond);
            WriteBytes(strSecond + "/inside", "x");
        } else {
            WriteBytes(strSecond, "old job");
        }
        std::set<std::string> setBefore = Entries();
        const std::set<std::string> setSecondBefore = Entries((m_dir / strSecond).parent_path());

        std::vector<CAtomicFile::SComplete> vctFiles;
        for (const std::string& strName : {std::string("4711-3.cmp"), strSecond}) {
            const char* pszName = strName.c_str();
            const CString strTemporary = CAtomicFile::MakeTemporaryPath(PathOf(pszName));
            std::ofstream(fs::path(strTemporary.ToUtf8()), std::ios::binary) << "new " << pszName;
            vctFiles.push_back({strTemporary, PathOf(pszName), true});
        }
        bool bFailed = false;
        try {
            CAtomicFile::MoveTogether(vctFiles);
        } catch (CFileException* pException) {
            bFailed = true;
            EXPECT_EQ(pException->m_strFileName, PathOf(strSecond));
            pException->Delete();
            for (const CAtomicFile::SComplete& file : vctFiles)
                fs::remove(fs::path(file.strTemporary.ToUtf8()));
        }
        EXPECT_EQ(bFailed, c.bSecondIsFolder);
        // Nothing of the set but its files stays in either folder: no journal, witness or old content.
        EXPECT_EQ(Entries((m_dir / strSecond).parent_path()), setSecondBefore);
        if (c.bSecondIsFolder) {
            EXPECT_EQ(Entries(), setBefore);
            EXPECT_EQ(ReadBytes(m_dir / "4711-3.cmp"), c.bFirstExists ? "old side" : "");
            EXPECT_TRUE(fs::is_directory(m_dir / strSecond));
        } else {
            EXPECT_EQ(Entries(), setBefore);
            EXPECT_EQ(ReadBytes(m_dir / "4711-3.cmp"), "new 4711-3.cmp");
            EXPECT_EQ(ReadBytes(m_dir / strSecond), "new " + strSecond);
        }
    }
}

// A file rewritten through a mount that shows no ACL and keeps none (bindfs --xattr-none) over a file that has
// one beneath: the rewrite dropped its named entries without a word. It says that the ACL could not be kept,
// as where setfacl fails; through the folder beneath, and where the file has no ACL at all, nothing is said.
TEST_F(AtomicFileTest, ARewriteThroughAMountThatKeepsNoAccessListSaysSo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to mount a share";
    const fs::path beneath = m_dir / "beneath";
    const fs::path share = m_dir / "share";
    fs::create_directories(beneath);
    fs::create_directories(share);
    std::ofstream(beneath / "Hosts.json") << "{}";
    std::ofstream(beneath / "Plain.json") << "{}";
    if (std::system(("setfacl -m u:nobody:rw '" + (beneath / "Hosts.json").string() + "' >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "needs setfacl (the acl package) on a file system that keeps ACLs";
    auto rewrite = [](const fs::path& path) {
        CAtomicFile file(CString::FromUtf8(path.string().c_str()));
        const CAtomicFile::SAccessLost lost = file.KeepTargetAccess();
        file.Write("{ }", 3);
        file.Commit();
        return lost.strWhat;
    };
    const int iExit = RunInOwnMountNamespace([&] {
        if (!MountFuseShare(beneath, share, "--xattr-none"))
            ScenarioLacks("bindfs is not installed (scripts/setup.sh installs it) or FUSE is not available");
        EXPECT_NE(rewrite(share / "Hosts.json").find("its access list (ACL), where it had one beyond its mode: the file system as mounted here "
                                                     "shows none and keeps none"),
                  std::string::npos);
        UnmountFuseShare(share);
    });
    if (iExit == s_iScenarioLacks)
        GTEST_SKIP() << "see the line above";
    EXPECT_EQ(iExit, 0) << "a check failed in the mount namespace (see above)";
    EXPECT_EQ(rewrite(beneath / "Plain.json"), "");
    ASSERT_EQ(std::system(("setfacl -m u:nobody:rw '" + (beneath / "Plain.json").string() + "' >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(rewrite(beneath / "Plain.json"), "");
}

namespace {

// Whether a lock of any open file description (the run's hold included, which this process holds itself) lies on
// the file at path: a write lock asked for the whole file on a description of its own answers who is in the way.
bool IsLockedByAnyone(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool bAsked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0;
    ::close(fd);
    return bAsked && lock.l_type != F_UNLCK;
}

} // namespace

// A file is held by its run while it stands under a temporary name (a later run takes it for the run's, alive);
// once it took its final name it is no run's to judge, so the run lets its hold go, whether it took a free name
// or replaced an older file, alone or in a set with a file that removes another.
TEST_F(AtomicFileTest, AFileLetsItsRunsHoldGoOnceItTookItsFinalName)
{
    struct SCase
    {
        const char* pszCase;
        bool bOlderFile;   // the target holds an older file
        bool bWithRemoval; // a second name of the set removes its file
    };
    const SCase aCases[] = {{"a free name", false, false}, {"over an older file", true, false}, {"in a set that removes a file", true, true}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        if (c.bOlderFile)
            WriteBytes("job.pbz", "older");
        WriteBytes("job.cmp", "older side");
        CAtomicFile file(PathOf("job.pbz"));
        file.Write("new", 3);
        const fs::path staged = PathFromCString(file.GetTemporaryPath());
        ASSERT_TRUE(IsLockedByAnyone(staged)) << "the run holds no lock on its file under its temporary name";
        if (c.bWithRemoval) {
            file.Flush();
            std::vector<CAtomicFile::SComplete> vctSet{{file.GetTemporaryPath(), file.GetTarget(), true},
                                                       {CString(), PathOf("job.cmp"), true, false, true}};
            // Synced and closed as a commit leaves it, the file stays held under its temporary name.
            CAtomicFile::MoveTogether(vctSet);
            EXPECT_FALSE(fs::exists(m_dir / "job.cmp"));
        } else {
            file.Commit();
        }
        EXPECT_EQ(ReadBytes(m_dir / "job.pbz"), "new");
        EXPECT_FALSE(IsLockedByAnyone(m_dir / "job.pbz")) << "the run still holds the file under its final name";
    }
}
