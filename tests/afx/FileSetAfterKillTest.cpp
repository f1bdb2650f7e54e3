// What a set of files (a job file and its side file) leaves when its run is killed between the renames,
// and what the clean-up of a later run makes of it; and whose temporary files the clean-up may take
// when runs of several process-number spaces share a folder.

#include "afx/AtomicFile.h"
#include "afx/FileSetParts.h"
#include "afx/RunMark.h"
#include "support/EndedProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// How a journal names the content of a file: "<modified s>.<ns>:<bytes>:<FNV-1a digest of the bytes>"; empty
// when it cannot be read.
std::string JournalIdentityOf(const fs::path& path)
{
    struct stat status = {};
    std::ifstream in(path, std::ios::binary);
    if (::stat(path.c_str(), &status) != 0 || !in)
        return std::string();
    unsigned long long nDigest = 0xcbf29ce484222325ull;
    for (char ch; in.get(ch);)
        nDigest = (nDigest ^ static_cast<unsigned char>(ch)) * 0x100000001b3ull;
    char sz[96];
    std::snprintf(sz, sizeof sz, "%lld.%09ld:%llu:%016llx", static_cast<long long>(status.st_mtim.tv_sec), static_cast<long>(status.st_mtim.tv_nsec),
                  static_cast<unsigned long long>(status.st_size), nDigest);
    return sz;
}

// How this version's journal records a file's folder, as the system gives it now: "<device>:<inode>", the
// old file's key (none here), the file system's id, the birth time, the generation and the mount.
std::string JournalFolderFields(const fs::path& folder)
{
    SFolderIdentity identity;
    EXPECT_EQ(FileSetParts::FolderIdentityAt(folder, identity), 0) << folder;
    char szBirth[48] = "";
    if (identity.bBirth)
        std::snprintf(szBirth, sizeof szBirth, "%lld.%09ld", identity.nBirthSeconds, identity.nBirthNanoseconds);
    return std::to_string(identity.nDevice) + ":" + std::to_string(identity.nInode) + "\t\t" + std::to_string(identity.nSystem) + "\t" +
           szBirth + "\t" + (identity.bGeneration ? std::to_string(identity.nGeneration) : std::string()) + "\t" +
           (identity.nMount != 0 ? (identity.bMountUnique ? "u" : "m") + std::to_string(identity.nMount) + "@" + identity.strBoot : std::string());
}

// The head of the journals that earlier versions wrote, which name a file by "<device>:<inode>".
constexpr const char* s_pszEarlierHead = "tarmex file set 2";

class FileSetAfterKillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("tarmex-fileset-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void Write(const std::string& strName, const std::string& strBytes) const { std::ofstream(m_dir / strName, std::ios::binary) << strBytes; }
    // Writes what a killed run left, journals last: each journal line of a file set gets the identity of
    // the file the run wrote, under its temporary name while that is there, else under its target (or
    // none that any file has when neither is), as the run recorded it; a journal of the earlier form gets
    // "<device>:<inode>".
    void WriteCase(const std::vector<std::pair<std::string, std::string>>& vctFiles) const
    {
        for (const auto& [strName, strBytes] : vctFiles) {
            if (!strName.ends_with(".pair"))
                Write(strName, strBytes);
        }
        for (const auto& [strName, strBytes] : vctFiles) {
            if (strName.ends_with(".pair"))
                Write(strName, WithIdentities(strBytes));
        }
    }
    std::string WithIdentities(const std::string& strJournal) const
    {
        std::string strText;
        for (size_t nAt = 0; nAt < strJournal.size();) {
            const size_t nEnd = strJournal.find('\n', nAt);
            std::string strLine = strJournal.substr(nAt, nEnd == std::string::npos ? std::string::npos : nEnd - nAt);
            nAt = nEnd == std::string::npos ? strJournal.size() : nEnd + 1;
            if (std::count(strLine.begin(), strLine.end(), '\t') == 3) {
                const size_t nStaged = strLine.find('\t') + 1;
                const size_t nTarget = strLine.find('\t', nStaged) + 1;
                const std::string strStaged = strLine.substr(nStaged, nTarget - 1 - nStaged);
                const std::string strTarget = strLine.substr(nTarget, strLine.find('\t', nTarget) - nTarget);
                if (strJournal.starts_with(s_pszEarlierHead)) {
                    struct stat status = {};
                    const bool bFound =
                        ::lstat((m_dir / strStaged).c_str(), &status) == 0 || ::lstat((m_dir / strTarget).c_str(), &status) == 0;
                    strLine += "\t" + (bFound ? std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) : std::string("0:0"));
                } else {
                    std::string strIdentity = JournalIdentityOf(m_dir / strStaged);
                    if (strIdentity.empty())
                        strIdentity = JournalIdentityOf(m_dir / strTarget);
                    strLine += "\t" + (strIdentity.empty() ? std::string("0.000000000:0:0000000000000000") : strIdentity);
                }
            }
            strText += strLine + (nEnd == std::string::npos ? "" : "\n");
        }
        return strText;
    }
    std::string Read(const std::string& strName) const
    {
        std::ifstream in(m_dir / strName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The entries of the folder but its lock file, which every run that locked it leaves.
    std::set<std::string> Entries(const fs::path& folder = fs::path()) const
    {
        std::set<std::string> setNames;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? m_dir : folder)) {
            if (entry.path().filename() != ".tarmex-lock")
                setNames.insert(entry.path().filename().string());
        }
        return setNames;
    }
    void CleanUp(const fs::path& folder = fs::path()) const
    {
        CAtomicFile::RemoveAbandoned(CString::FromUtf8((folder.empty() ? m_dir : folder).string()), [](const CString& strName) {
            return strName.Right(4) == L".pbz" || strName.Right(4) == L".cmp";
        });
    }

    fs::path m_dir;
};

// The machine part of this run's mark (with its process-number space when that is not the first one).
std::string MachineMark()
{
    const std::string strMark = CAtomicFile::RunMark();
    return strMark.substr(0, strMark.rfind('-'));
}

// A journal's lines without the identity of each new file; WriteCase adds it. pszHead: the journal's form.
std::string JournalText(const std::vector<std::string>& vctLines, const char* pszHead = "tarmex file set 3")
{
    std::string strText = std::string(pszHead) + "\n";
    for (const std::string& strLine : vctLines)
        strText += strLine + "\n";
    return strText + "end\n";
}

} // namespace

// A run killed at each point of its set's arrival leaves its journal; the next clean-up takes the set
// back, so that the final names hold the old pair (or, for names that were free, nothing), and no
// temporary name or journal stays.
TEST_F(FileSetAfterKillTest, ASetKilledAtAnyPointOfItsRenamesIsTakenBackToTheOldFiles)
{
    const std::string strRun = MachineMark() + "-" + EndedRunProcess();
    const std::string strStagedSide = "4711-3.cmp.tmp-" + strRun + "-00000000000a";
    const std::string strStagedJob = "4711-3.pbz.tmp-" + strRun + "-00000000000b";
    const std::string strAsideSide = "4711-3.cmp.tmp-" + strRun + "-00000000000c";
    const std::string strAsideJob = "4711-3.pbz.tmp-" + strRun + "-00000000000d";
    const std::string strJournal = strStagedSide + ".pair";
    const std::string strReplacing = JournalText({"r\t" + strStagedSide + "\t4711-3.cmp\t" + strAsideSide,
                                                  "r\t" + strStagedJob + "\t4711-3.pbz\t" + strAsideJob});
    const std::string strNumberedSide = "Job00004.cmp.tmp-" + strRun + "-00000000000e";
    const std::string strNumberedJob = "Job00004.pbz.tmp-" + strRun + "-00000000000f";
    const std::string strNumbered =
        JournalText({"n\t" + strNumberedSide + "\tJob00004.cmp\t", "n\t" + strNumberedJob + "\tJob00004.pbz\t"});

    struct SCase
    {
        const char* pszPoint;
        std::vector<std::pair<std::string, std::string>> vctFiles; // what the killed run left
        std::set<std::string> setAfter;
        std::string strSide; // 4711-3.cmp and 4711-3.pbz afterwards, when they are there
        std::string strJob;
    };
    const SCase aCases[] = {
        {"journal written, nothing renamed",
         {{"4711-3.cmp", "old side"}, {"4711-3.pbz", "old job"}, {strStagedSide, "new side"}, {strStagedJob, "new job"}, {strJournal, strReplacing}},
         {"4711-3.cmp", "4711-3.pbz"}, "old side", "old job"},
        {"old side file linked aside",
         {{"4711-3.cmp", "old side"}, {strAsideSide, "old side"}, {"4711-3.pbz", "old job"}, {strStagedSide, "new side"},
          {strStagedJob, "new job"}, {strJournal, strReplacing}},
         {"4711-3.cmp", "4711-3.pbz"}, "old side", "old job"},
        {"side file in place",
         {{"4711-3.cmp", "new side"}, {strAsideSide, "old side"}, {"4711-3.pbz", "old job"}, {strStagedJob, "new job"}, {strJournal, strReplacing}},
         {"4711-3.cmp", "4711-3.pbz"}, "old side", "old job"},
        {"both in place, journal not yet gone",
         {{"4711-3.cmp", "new side"}, {strAsideSide, "old side"}, {"4711-3.pbz", "new job"}, {strAsideJob, "old job"}, {strJournal, strReplacing}},
         {"4711-3.cmp", "4711-3.pbz"}, "old side", "old job"},
        {"journal cut while written",
         {{"4711-3.cmp", "old side"}, {"4711-3.pbz", "old job"}, {strStagedSide, "new side"}, {strStagedJob, "new job"},
          {strJournal, "tarmex file set 3\nr\t" + strStagedSide}},
         {"4711-3.cmp", "4711-3.pbz"}, "old side", "old job"},
        {"a journal of the earlier form, side file in place",
         {{"4711-3.cmp", "new side"}, {strAsideSide, "old side"}, {"4711-3.pbz", "old job"}, {strStagedJob, "new job"},
          {strJournal, JournalText({"r\t" + strStagedSide + "\t4711-3.cmp\t" + strAsideSide, "r\t" + strStagedJob + "\t4711-3.pbz\t" + strAsideJob},
                                   s_pszEarlierHead)}},
         {"4711-3.cmp", "4711-3.pbz"}, "old side", "old job"},
        {"numbered: side file in place",
         {{"Job00004.cmp", "new side"}, {strNumberedJob, "new job"}, {strNumberedSide + ".pair", strNumbered}},
         {}, "", ""},
        {"numbered: both in place",
         {{"Job00004.cmp", "new side"}, {"Job00004.pbz", "new job"}, {strNumberedSide + ".pair", strNumbered}},
         {}, "", ""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszPoint);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        WriteCase(c.vctFiles);
        CleanUp();
        EXPECT_EQ(Entries(), c.setAfter);
        if (!c.strSide.empty()) {
            EXPECT_EQ(Read("4711-3.cmp"), c.strSide);
            EXPECT_EQ(Read("4711-3.pbz"), c.strJob);
        }
    }
}

// A set taken back before any of its files took its name is told by its files, the unfinished ones removed
// now, so that nobody looks for files that were never made.
TEST_F(FileSetAfterKillTest, ASetTakenBackBeforeAnyNameChangedIsToldByItsFiles)
{
    const std::string strRun = MachineMark() + "-" + EndedRunProcess();
    struct SCase
    {
        const char* pszCase;
        bool bJobFileMade; // the side file is made in each case
        std::string strTold; // after "were taken back: "
    };
    const SCase aCases[] = {
        {"both new files under their temporary names", true,
         "none of them had taken its name; the unfinished files for " + (m_dir / "Job00005.cmp").string() + " and " +
             (m_dir / "Job00005.pbz").string() + " were removed"},
        {"one new file under its temporary name, the other never made", false,
         "none of them had taken its name; the unfinished file for " + (m_dir / "Job00005.cmp").string() + " was removed"},
    };
    char chRandom = 'a';
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // Each case a run of its own: what a run tells of a journal is told once.
        const std::string strStagedSide = "Job00005.cmp.tmp-" + strRun + "-00000000002" + chRandom++;
        const std::string strStagedJob = "Job00005.pbz.tmp-" + strRun + "-00000000002" + chRandom++;
        std::vector<std::pair<std::string, std::string>> vctFiles{{strStagedSide, "new side"}};
        if (c.bJobFileMade)
            vctFiles.push_back({strStagedJob, "new job"});
        vctFiles.push_back({strStagedSide + ".pair",
                            JournalText({"n\t" + strStagedSide + "\tJob00005.cmp\t", "n\t" + strStagedJob + "\tJob00005.pbz\t"})});
        WriteCase(vctFiles);
        ::testing::internal::CaptureStderr();
        CleanUp();
        const std::string strErr = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Entries(), std::set<std::string>());
        EXPECT_NE(strErr.find("the files of a run that ended before they were all in place were taken back: " + c.strTold + "\n"), std::string::npos)
            << strErr;
    }
}

// A run is alive while it holds its lock, whatever its number means here: a file whose name carries the
// number of a process that ended on this machine (the number of a live run of another machine of the same
// name, sharing the folder) is left while its lock is held, and removed once nobody holds it.
TEST_F(FileSetAfterKillTest, AFileOfARunIsLeftWhileItsLockIsHeldWhateverItsNumber)
{
    const std::string strName = "Job00007.pbz.tmp-" + MachineMark() + "-" + EndedRunProcess() + "-00000000005a";
    Write(strName, "half a job");
    const int fd = ::open((m_dir / strName).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    CRunMark::HoldWhileRunning(fd);
    ::close(fd);
    CleanUp();
    EXPECT_EQ(Entries(), (std::set<std::string>{strName})) << "a live run's file was removed";
    CRunMark::ReleaseAt(m_dir / strName);
    CleanUp();
    EXPECT_EQ(Entries(), std::set<std::string>());
}

// A run is alive while any sign says so: the lock it holds on its file, or its very process as the kernel counts
// it (its machine id, its number, its start, this start of the machine). A lock may be free to a look through a
// second path to the same folder (a FUSE share and the folder beneath, whose locks never meet); the process then
// tells, unless a process of another start has its number now, or it has ended. A file is removed only where
// every sign says its run ended; where no sign read can tell (another machine, whatever its host name; the mark
// of an earlier version of another start, or of none, which names no machine id), it is left and named with its
// age. A mark of this very start (its boot id) is of this kernel, whatever else it names.
TEST_F(FileSetAfterKillTest, AFileOfARunIsLeftWhileAnySignSaysItRuns)
{
    enum class EProcess
    {
        eLives,          // the very process lives
        eNumberTaken,    // a process of another start has its number now
        eNotReaped,      // ended, its parent has not yet reaped it
        eEnded,
        eEarlierStart,   // of a start of the machine before this one (its machine id, another boot id)
        eEarlierVersion, // an earlier version's mark, its number only, which a live process has now
        eEarlierVersionEnded, // the same, its number nobody's
        eNoMachineId,    // the previous version's mark, its start and this boot but no machine id, of an ended process
        eNoMachineIdOtherStart, // the same of another start of a kernel: this machine's or another's
        eAnotherMachine, // another machine id and host name
        eAnotherMachineOfThisName, // another machine id, this host name
    };
    struct SCase
    {
        const char* pszCase;
        EProcess eProcess;
        bool bLockHeld;
        bool bLeft;
        const char* pszTold; // what the line that names it says; null: nothing is told
    };
    const SCase aCases[] = {
        {"its process lives, its lock free to this look", EProcess::eLives, false, true, nullptr},
        {"its number given to a process of another start", EProcess::eNumberTaken, false, false, nullptr},
        {"its process ended, not yet reaped", EProcess::eNotReaped, false, false, nullptr},
        {"its process ended, its lock held (a path whose locks meet)", EProcess::eEnded, true, true, nullptr},
        {"its process ended, its lock free", EProcess::eEnded, false, false, nullptr},
        {"a run of this machine before it started, its lock free", EProcess::eEarlierStart, false, false, nullptr},
        {"a run of this machine before it started, its lock held (a machine given this one's id)", EProcess::eEarlierStart, true, true, nullptr},
        {"an earlier version's mark whose number a process has now", EProcess::eEarlierVersion, false, true,
         "by a mark that names no machine id (an earlier version's, or a run's on a machine without /etc/machine-id), last written "},
        {"an earlier version's mark whose number is nobody's", EProcess::eEarlierVersionEnded, false, true,
         "by a mark that names no machine id (an earlier version's, or a run's on a machine without /etc/machine-id), last written "},
        {"the previous version's mark of an ended process of this start", EProcess::eNoMachineId, false, false, nullptr},
        {"the previous version's mark of another start", EProcess::eNoMachineIdOtherStart, false, true,
         "by a mark that names no machine id (an earlier version's, or a run's on a machine without /etc/machine-id), last written "},
        {"another machine's run, its lock free", EProcess::eAnotherMachine, false, true,
         "of the machine other-machine, last written "},
        {"another machine's run, its lock held", EProcess::eAnotherMachine, true, true, nullptr},
        {"a run of another machine of this host name, its lock free", EProcess::eAnotherMachineOfThisName, false, true,
         "of another machine of this host name, "},
    };
    // A process that lives until the test ends it.
    auto startProcess = [] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (;;)
                ::pause();
        }
        return pid;
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        pid_t pidChild = 0;
        if (c.eProcess == EProcess::eLives || c.eProcess == EProcess::eNumberTaken || c.eProcess == EProcess::eEarlierVersion)
            pidChild = startProcess();
        if (c.eProcess == EProcess::eNotReaped) {
            pidChild = ::fork();
            if (pidChild == 0)
                ::_exit(0);
            // Ended once it is a zombie; the test reaps it only after the clean-up.
            for (int i = 0; i < 500; ++i) {
                siginfo_t info = {};
                if (::waitid(P_PID, static_cast<id_t>(pidChild), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pidChild)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        const long lPid = pidChild > 0 ? static_cast<long>(pidChild) : static_cast<long>(EndedProcess());
        // The start the mark carries: the process's own, or, for a number given again, one tick before it.
        const unsigned long long nStart = pidChild > 0 ? StartTicksOf(pidChild) - (c.eProcess == EProcess::eNumberTaken ? 1 : 0) : 4711;
        std::string strMark = MachineMark() + "-" + ProcessMark(lPid, nStart);
        if (c.eProcess == EProcess::eEarlierStart)
            strMark = MachineMark() + "-" + ProcessMark(lPid, nStart, ThisBootOfMarks() == "0123abcd" ? "4567cdef" : "0123abcd");
        if (c.eProcess == EProcess::eEarlierVersion || c.eProcess == EProcess::eEarlierVersionEnded)
            strMark = MachineMark() + "-" + std::to_string(lPid);
        if (c.eProcess == EProcess::eNoMachineId)
            strMark = MachineMark() + "-" + ProcessMark(lPid, nStart, ThisBootOfMarks(), "");
        if (c.eProcess == EProcess::eNoMachineIdOtherStart)
            strMark = MachineMark() + "-" + ProcessMark(lPid, nStart, OtherBootOfMarks(), "");
        if (c.eProcess == EProcess::eAnotherMachine)
            strMark = "other-machine-" + ProcessMark(lPid, nStart, OtherBootOfMarks(), OtherMachineOfMarks());
        if (c.eProcess == EProcess::eAnotherMachineOfThisName)
            strMark = MachineMark() + "-" + ProcessMark(lPid, nStart, OtherBootOfMarks(), OtherMachineOfMarks());
        const std::string strName = "Job00007.pbz.tmp-" + strMark + "-00000000005a";
        Write(strName, "half a job");
        if (c.bLockHeld) {
            const int fd = ::open((m_dir / strName).c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            CRunMark::HoldWhileRunning(fd);
            ::close(fd);
        }
        ::testing::internal::CaptureStderr();
        CleanUp();
        const std::string strErr = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Entries(), c.bLeft ? std::set<std::string>{strName} : std::set<std::string>());
        if (c.pszTold) {
            EXPECT_NE(strErr.find((m_dir / strName).string() + " is left alone: it was made by process " + std::to_string(lPid)), std::string::npos)
                << strErr;
            EXPECT_NE(strErr.find(c.pszTold), std::string::npos) << strErr;
            EXPECT_NE(strErr.find("seconds ago, and whether that run has ended cannot be told here"), std::string::npos) << strErr;
        } else {
            EXPECT_EQ(strErr.find("is left alone"), std::string::npos) << strErr;
        }
        CRunMark::ReleaseAt(m_dir / strName);
        if (pidChild > 0) {
            ::kill(pidChild, SIGKILL);
            ::waitpid(pidChild, nullptr, 0);
        }
        fs::remove(m_dir / strName);
    }
}

// A folder is named whole in what the clean-up tells, also where the file it cleans up for was given by a
// name relative to the working folder, as the journals name their folders: one folder, one name.
TEST_F(FileSetAfterKillTest, AFolderCleanedUpIsNamedWholeWhateverNameItWasGivenBy)
{
    const std::string strEnded = "Job00006.pbz.tmp-" + MachineMark() + "-" + EndedRunProcess() + "-00000000003a";
    Write(strEnded, "half a job");
    const fs::path before = fs::current_path();
    fs::current_path(m_dir);
    ::testing::internal::CaptureStderr();
    CAtomicFile::RemoveAbandonedFor(L"Job00006.pbz");
    const std::string strErr = ::testing::internal::GetCapturedStderr();
    fs::current_path(before);
    EXPECT_EQ(Entries(), std::set<std::string>());
    EXPECT_NE(strErr.find("unfinished files of runs that ended were removed from " + fs::canonical(m_dir).string() + ", for Job00006.pbz;"),
              std::string::npos)
        << strErr;
}

// A journal is only trusted as far as it names its own run's temporary names for names of ours in its own
// folder; the set of a run that still lives, of another machine or of a process-number space that cannot be
// known is not touched. A journal of an ended run of ours that is not trusted stays, and with it every
// temporary file of that run: its old contents may be among them.
TEST_F(FileSetAfterKillTest, AJournalThatIsNotAnEndedRunsOwnMovesNothing)
{
    const std::string strEnded = MachineMark() + "-" + EndedRunProcess();
    const std::string strOtherEnded = MachineMark() + "-" + EndedRunProcess();
    const std::string strLive = CAtomicFile::RunMark();
    auto leftOver = [&](const std::string& strRun, const std::string& strLine, const std::string& strHead = "tarmex file set 3") {
        const std::string strStaged = "4711-3.cmp.tmp-" + strRun + "-00000000000a";
        std::string strJournal = JournalText({strLine});
        strJournal.replace(0, strJournal.find('\n'), strHead);
        return std::vector<std::pair<std::string, std::string>>{{"4711-3.cmp", "new side"},
                                                                {"4711-3.pbz", "old job"},
                                                                {"4711-3.cmp.tmp-" + strRun + "-00000000000b", "old side"},
                                                                {strStaged + ".pair", strJournal}};
    };
    const std::string strSpace = MachineMark() + "@0-" + EndedRunProcess();
    const std::string strOtherMachine = "other-machine-" + OtherMachinesRunProcess();
    struct SCase
    {
        const char* pszCase;
        std::vector<std::pair<std::string, std::string>> vctFiles;
    };
    const SCase aCases[] = {
        {"its run still lives", leftOver(strLive, "n\t4711-3.cmp.tmp-" + strLive + "-00000000000a\t4711-3.cmp\t")},
        {"a process-number space its run could not read", leftOver(strSpace, "n\t4711-3.cmp.tmp-" + strSpace + "-00000000000a\t4711-3.cmp\t")},
        {"another machine", leftOver(strOtherMachine, "n\t4711-3.cmp.tmp-" + strOtherMachine + "-00000000000a\t4711-3.cmp\t")},
        {"a name of another run", leftOver(strEnded, "n\t4711-3.cmp.tmp-" + strOtherEnded + "-00000000000a\t4711-3.cmp\t")},
        {"a staged name for another target", leftOver(strEnded, "n\t4711-3.pbz.tmp-" + strEnded + "-00000000000a\t4711-3.cmp\t")},
        {"a name not of ours", leftOver(strEnded, "n\tnotes.txt.tmp-" + strEnded + "-00000000000a\tnotes.txt\t")},
        {"a path out of the folder", leftOver(strEnded, "n\t4711-3.cmp.tmp-" + strEnded + "-00000000000a\t../4711-3.cmp\t")},
        {"an unknown kind", leftOver(strEnded, "x\t4711-3.cmp.tmp-" + strEnded + "-00000000000a\t4711-3.cmp\t")},
        {"a journal of an older form",
         leftOver(strEnded, "r\t4711-3.cmp.tmp-" + strEnded + "-00000000000a\t4711-3.cmp\t4711-3.cmp.tmp-" + strEnded + "-00000000000b",
                  "tarmex file set 1")},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::set<std::string> setBefore;
        for (const auto& [strName, strBytes] : c.vctFiles)
            setBefore.insert(strName);
        WriteCase(c.vctFiles);
        CleanUp();
        EXPECT_EQ(Entries(), setBefore);
        EXPECT_EQ(Read("4711-3.cmp"), "new side");
    }
}

// A final name that no longer holds what the killed run put there (a run of another machine or
// container wrote a whole pair under the same names since) keeps what it holds: that entry of the
// journal is dropped, with its old content, and only names still holding the run's own files are taken
// back. A newer file is told from the run's by what it holds and when it was written, also where the file
// system gave it the run's inode number again (here: the newer file written into the very inode). A name
// found empty (its file taken away) gets its old file back.
TEST_F(FileSetAfterKillTest, ANameFilledByAnotherRunSinceKeepsItsFile)
{
    const std::string strRun = MachineMark() + "-" + EndedRunProcess();
    const std::string strStagedSide = "4711-3.cmp.tmp-" + strRun + "-00000000000a";
    const std::string strStagedJob = "4711-3.pbz.tmp-" + strRun + "-00000000000b";
    const std::string strAsideSide = "4711-3.cmp.tmp-" + strRun + "-00000000000c";
    const std::string strAsideJob = "4711-3.pbz.tmp-" + strRun + "-00000000000d";
    enum class ESince
    {
        eNothing,      // the name still holds the killed run's file
        eRenamedOver,  // the newer pair renamed over the names, as a run does
        eSameInode,    // the newer side file in the killed run's inode, as a reused inode number gives it
        eTakenAway,    // the killed run's side file removed
    };
    struct SCase
    {
        const char* pszCase;
        char chKind;
        bool bOldSide;       // the side file's old content linked aside by the killed run
        ESince eSince;
        const char* pszHead; // the journal's form
        std::string strSide; // 4711-3.cmp afterwards, empty: gone
        bool bOldJob = false; // the job file's old content linked aside by the killed run, the name never reached
    };
    const char* const pszHead = "tarmex file set 3";
    const SCase aCases[] = {
        // Its old file kept aside, in a folder that cannot be judged the one recorded: the name holds another
        // file than the old one, so it was written since, and is told so.
        {"a replaced name never reached, filled again since", 'r', true, ESince::eRenamedOver, pszHead, "newer side", true},
        {"a replaced name, filled again since", 'r', true, ESince::eRenamedOver, pszHead, "newer side"},
        {"a free name, filled again since", 'f', false, ESince::eRenamedOver, pszHead, "newer side"},
        {"a name that may not be replaced, filled again since", 'n', false, ESince::eRenamedOver, pszHead, "newer side"},
        {"a replaced name, filled again in the killed run's inode", 'r', true, ESince::eSameInode, pszHead, "newer side"},
        {"a free name, filled again in the killed run's inode", 'f', false, ESince::eSameInode, pszHead, "newer side"},
        {"an earlier journal's replaced name, filled again in the killed run's inode", 'r', true, ESince::eSameInode, s_pszEarlierHead,
         "newer side"},
        {"a replaced name still holding the killed run's file", 'r', true, ESince::eNothing, pszHead, "old side"},
        {"a free name still holding the killed run's file", 'f', false, ESince::eNothing, pszHead, ""},
        {"a replaced name found empty", 'r', true, ESince::eTakenAway, pszHead, "old side"},
        {"an earlier journal's replaced name found empty", 'r', true, ESince::eTakenAway, s_pszEarlierHead, "old side"},
        {"a free name found empty", 'f', false, ESince::eTakenAway, pszHead, ""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The killed run's side file took its name; its job file did not.
        Write("4711-3.cmp", "killed run's side");
        if (c.bOldSide)
            Write(strAsideSide, "old side");
        if (c.bOldJob) {
            Write("4711-3.pbz", "old job");
            fs::create_hard_link(m_dir / "4711-3.pbz", m_dir / strAsideJob);
        }
        Write(strStagedJob, "killed run's job");
        const bool bAside = c.chKind != 'n';
        Write(strStagedSide + ".pair",
              WithIdentities(JournalText({std::string(1, c.chKind) + "\t" + strStagedSide + "\t4711-3.cmp\t" + (bAside ? strAsideSide : ""),
                                          std::string(1, c.chKind) + "\t" + strStagedJob + "\t4711-3.pbz\t" + (bAside ? strAsideJob : "")},
                                         c.pszHead)));
        // Later than the journal by more than the file system's clock step.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        struct stat before = {};
        ::lstat((m_dir / "4711-3.cmp").c_str(), &before);
        switch (c.eSince) {
        case ESince::eNothing: break;
        case ESince::eRenamedOver:
            Write("newer.cmp", "newer side");
            Write("newer.pbz", "newer job");
            fs::rename(m_dir / "newer.cmp", m_dir / "4711-3.cmp");
            fs::rename(m_dir / "newer.pbz", m_dir / "4711-3.pbz");
            break;
        case ESince::eSameInode: {
            Write("4711-3.cmp", "newer side");
            Write("newer.pbz", "newer job");
            fs::rename(m_dir / "newer.pbz", m_dir / "4711-3.pbz");
            struct stat after = {};
            ::lstat((m_dir / "4711-3.cmp").c_str(), &after);
            ASSERT_EQ(after.st_ino, before.st_ino);
            break;
        }
        case ESince::eTakenAway: fs::remove(m_dir / "4711-3.cmp"); break;
        }
        const bool bNewerPair = c.eSince == ESince::eRenamedOver || c.eSince == ESince::eSameInode;
        ::testing::internal::CaptureStderr();
        CleanUp();
        const std::string strErr = ::testing::internal::GetCapturedStderr();
        if (c.bOldJob) {
            EXPECT_NE(strErr.find((m_dir / "4711-3.pbz").string() + " keeps the file written there since"), std::string::npos) << strErr;
        }
        std::set<std::string> setAfter;
        if (!c.strSide.empty())
            setAfter.insert("4711-3.cmp");
        if (bNewerPair)
            setAfter.insert("4711-3.pbz");
        EXPECT_EQ(Entries(), setAfter);
        if (!c.strSide.empty()) {
            EXPECT_EQ(Read("4711-3.cmp"), c.strSide);
        }
        if (bNewerPair) {
            EXPECT_EQ(Read("4711-3.pbz"), "newer job");
        }
    }
}

// A killed run's new file is told by the second name its run kept of it while its journal stood (its
// witness) while that names the final name's file. Where it names another, the final name may hold a copy of
// the run's file, which is the run's file too, or another machine's file: on a file system of whole seconds,
// one of the same bytes written within the same second holds the same size, time and bytes as a copy would.
// Such a set is left, with every file of its run, and so is one without a witness.
TEST_F(FileSetAfterKillTest, AFileOfTheSameBytesAndSecondIsToldByTheWitnessOrLeft)
{
    const std::string strRun = MachineMark() + "-" + EndedRunProcess();
    const std::string strStagedSide = "4711-3.cmp.tmp-" + strRun + "-00000000000a";
    const std::string strStagedJob = "4711-3.pbz.tmp-" + strRun + "-00000000000b";
    const std::string strAsideSide = "4711-3.cmp.tmp-" + strRun + "-00000000000c";
    const std::string strAsideJob = "4711-3.pbz.tmp-" + strRun + "-00000000000d";
    const std::string strWitnessSide = "4711-3.cmp.tmp-" + strRun + "-00000000000e";
    const std::string strWitnessJob = "4711-3.pbz.tmp-" + strRun + "-00000000000f";
    struct SCase
    {
        const char* pszCase;
        const char* pszHead;
        bool bWitness;
        bool bOtherMachine; // the side file's name holds another machine's file of the same bytes and second
        bool bLeft;         // the journal and every file of its run stay
        const char* pszSide; // 4711-3.cmp afterwards
    };
    const SCase aCases[] = {
        {"witnessed, another machine's file", "tarmex file set 4", true, true, true, "new side"},
        {"witnessed, the killed run's file", "tarmex file set 4", true, false, false, "old side"},
        {"no witness, whole seconds", "tarmex file set 4", false, true, true, "new side"},
        {"a journal of the content's identity, whole seconds", "tarmex file set 3", false, true, true, "new side"},
    };
    const struct timespec aWholeSecond[2] = {{1700000000, 0}, {1700000000, 0}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The killed run's side file took its name over the old one, linked aside; its job file did not.
        Write("4711-3.cmp", "new side");
        ASSERT_EQ(::utimensat(AT_FDCWD, (m_dir / "4711-3.cmp").c_str(), aWholeSecond, 0), 0);
        Write(strAsideSide, "old side");
        Write("4711-3.pbz", "old job");
        Write(strStagedJob, "new job");
        const bool bWitnessed = std::string(c.pszHead) == "tarmex file set 4";
        if (c.bWitness) {
            fs::create_hard_link(m_dir / "4711-3.cmp", m_dir / strWitnessSide);
            fs::create_hard_link(m_dir / strStagedJob, m_dir / strWitnessJob);
        }
        auto line = [&](const std::string& strStaged, const std::string& strTarget, const std::string& strAside,
                        const std::string& strWitness, const std::string& strIdentityOf) {
            return "r\t" + strStaged + "\t" + strTarget + "\t" + strAside + "\t" + (bWitnessed ? strWitness + "\t" : std::string()) +
                   JournalIdentityOf(m_dir / strIdentityOf);
        };
        Write(strStagedSide + ".pair",
              JournalText({line(strStagedSide, "4711-3.cmp", strAsideSide, c.bWitness ? strWitnessSide : "", "4711-3.cmp"),
                           line(strStagedJob, "4711-3.pbz", strAsideJob, c.bWitness ? strWitnessJob : "", strStagedJob)},
                          c.pszHead));
        if (c.bOtherMachine) {
            Write("other", "new side");
            ASSERT_EQ(::utimensat(AT_FDCWD, (m_dir / "other").c_str(), aWholeSecond, 0), 0);
            fs::rename(m_dir / "other", m_dir / "4711-3.cmp");
        }
        struct stat before = {};
        ::lstat((m_dir / "4711-3.cmp").c_str(), &before);
        const std::set<std::string> setBefore = Entries();
        CleanUp();
        if (c.bLeft) {
            EXPECT_EQ(Entries(), setBefore);
        } else {
            EXPECT_EQ(Entries(), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
        }
        EXPECT_EQ(Read("4711-3.cmp"), c.pszSide);
        EXPECT_EQ(Read("4711-3.pbz"), "old job");
        struct stat after = {};
        ::lstat((m_dir / "4711-3.cmp").c_str(), &after);
        if (c.bOtherMachine) {
            EXPECT_EQ(after.st_ino, before.st_ino) << "the other machine's file was replaced";
        }
    }
}

// The journal names each file by what it holds and when it was written, never by where it lies: a folder
// mounted again (a network share after a reboot, a removable disk) has another device number and may give
// its files other inode numbers. Here the killed run's folder is copied, with its files' times, to another
// file system where there is one: the clean-up there puts the old pair back all the same.
TEST_F(FileSetAfterKillTest, AKilledSetIsTakenBackInAFolderMountedAnew)
{
    const std::string strRun = MachineMark() + "-" + EndedRunProcess();
    const std::string strStagedSide = "4711-3.cmp.tmp-" + strRun + "-00000000000a";
    const std::string strStagedJob = "4711-3.pbz.tmp-" + strRun + "-00000000000b";
    const std::string strAsideSide = "4711-3.cmp.tmp-" + strRun + "-00000000000c";
    const std::string strAsideJob = "4711-3.pbz.tmp-" + strRun + "-00000000000d";
    WriteCase({{"4711-3.cmp", "new side"},
               {strAsideSide, "old side"},
               {"4711-3.pbz", "old job"},
               {strStagedJob, "new job"},
               {strStagedSide + ".pair", JournalText({"r\t" + strStagedSide + "\t4711-3.cmp\t" + strAsideSide,
                                                      "r\t" + strStagedJob + "\t4711-3.pbz\t" + strAsideJob})}});
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : m_dir.parent_path();
    const fs::path mounted = base / (m_dir.filename().string() + "-mounted");
    fs::remove_all(mounted, ec);
    ASSERT_EQ(std::system(("cp -a '" + m_dir.string() + "' '" + mounted.string() + "'").c_str()), 0);
    struct stat original = {};
    struct stat copy = {};
    ::lstat((m_dir / "4711-3.cmp").c_str(), &original);
    ::lstat((mounted / "4711-3.cmp").c_str(), &copy);
    EXPECT_NE(std::make_pair(original.st_dev, original.st_ino), std::make_pair(copy.st_dev, copy.st_ino));
    CleanUp(mounted);
    EXPECT_EQ(Entries(mounted), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
    std::ifstream side(mounted / "4711-3.cmp", std::ios::binary);
    std::ifstream job(mounted / "4711-3.pbz", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(side), {}), "old side");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(job), {}), "old job");
    fs::remove_all(mounted, ec);
}

namespace {

// A process in a process-number space of its own (a container's first process), living until the test ends it:
// its number as this space counts it; 0 where no such space can be made here (no privilege). pidHelper gets the
// process that made the space, which waits for it.
pid_t StartProcessInASpaceOfItsOwn(pid_t& pidHelper)
{
    int afd[2];
    if (::pipe(afd) != 0)
        return 0;
    pidHelper = ::fork();
    if (pidHelper == 0) {
        ::close(afd[0]);
        pid_t pidInside = 0;
        if (::unshare(CLONE_NEWPID) == 0) {
            pidInside = ::fork();
            if (pidInside == 0) {
                for (;;)
                    ::pause();
            }
        }
        [[maybe_unused]] const ssize_t n = ::write(afd[1], &pidInside, sizeof pidInside);
        ::close(afd[1]);
        if (pidInside > 0)
            ::waitpid(pidInside, nullptr, 0);
        ::_exit(0);
    }
    ::close(afd[1]);
    pid_t pidInside = 0;
    if (pidHelper < 0 || ::read(afd[0], &pidInside, sizeof pidInside) != sizeof pidInside)
        pidInside = 0;
    ::close(afd[0]);
    return pidInside;
}

} // namespace

// A process number means something only in its own process-number space: a run in a container that carries
// the host's name marks its names with its space, and a run that lives in the first space keeps the plain mark
// that runs always wrote. From the first space every process can be seen, so a run there tells a container's
// run by its very process: its names go once that process is gone (its container stopped), and stay while it
// lives. A run that cannot see into that space (in a container itself), or a name of a run that could not read
// its own space, cannot tell: the name stays and is named.
TEST_F(FileSetAfterKillTest, TemporaryFilesOfAnotherProcessNumberSpaceGoOnceItsRunIsGone)
{
    struct stat status = {};
    ASSERT_EQ(::stat("/proc/self/ns/pid", &status), 0);
    const std::string strMark = MachineMark();
    const size_t nAt = strMark.find('@');
    if (status.st_ino == 0xEFFFFFFCull)
        EXPECT_EQ(nAt, std::string::npos) << strMark;
    else
        EXPECT_EQ(strMark.substr(nAt), "@" + std::to_string(status.st_ino));
    const std::string strMachine = strMark.substr(0, nAt);
    const long lEnded = EndedProcess();
    // Where this test sees every process, as a run of the machine's first space does (every space's entries of
    // /proc, the first process's among them).
    const bool bSeesEvery = status.st_ino == 0xEFFFFFFCull && ::access("/proc/1/stat", R_OK) == 0;
    pid_t pidHelper = 0;
    const pid_t pidInside = StartProcessInASpaceOfItsOwn(pidHelper);
    std::string strLiveInside;
    if (pidInside > 0) {
        struct stat space = {};
        ASSERT_EQ(::stat(("/proc/" + std::to_string(pidInside) + "/ns/pid").c_str(), &space), 0);
        // Its first process: number 1 in its space.
        strLiveInside = strMachine + "@" + std::to_string(space.st_ino) + "-" + ProcessMark(1, StartTicksOf(pidInside));
    }

    struct SCase
    {
        std::string strName;
        bool bStays;
        bool bTold;
    };
    std::vector<SCase> vctCases = {
        {"Job00001.pbz.tmp-" + strMark + "-" + ProcessMark(lEnded, 4711) + "-0123456789ab", false, false},
        {"Job00002.pbz.tmp-" + strMachine + "@1-" + ProcessMark(lEnded, 4711) + "-0123456789ab", !bSeesEvery, !bSeesEvery},
        {"Job00003.pbz.tmp-" + strMachine + "@" + std::to_string(status.st_ino + 1) + "-" + std::to_string(lEnded) + "-0123456789ab",
         true, true}, // an earlier version's mark: it names no machine
        {"Job00004.pbz.tmp-" + strMachine + "@0-" + std::to_string(lEnded) + "-0123456789ab", true, true}, // a run that did not know its space
    };
    if (!strLiveInside.empty())
        vctCases.push_back({"Job00005.pbz.tmp-" + strLiveInside + "-0123456789ab", true, !bSeesEvery});
    for (const SCase& c : vctCases)
        Write(c.strName, "x");
    ::testing::internal::CaptureStderr();
    CleanUp();
    const std::string strErr = ::testing::internal::GetCapturedStderr();
    for (const SCase& c : vctCases) {
        EXPECT_EQ(fs::exists(m_dir / c.strName), c.bStays) << c.strName;
        EXPECT_EQ(strErr.find((m_dir / c.strName).string() + " is left alone: ") != std::string::npos, c.bTold) << c.strName << "\n" << strErr;
    }
    EXPECT_TRUE(CAtomicFile::IsAbandonedRunName("rules.new-" + strMark + "-" + ProcessMark(lEnded, 4711), "rules.new-"));
    EXPECT_EQ(CAtomicFile::IsAbandonedRunName("rules.new-" + strMachine + "@1-" + ProcessMark(lEnded, 4711), "rules.new-"), bSeesEvery);
    if (!strLiveInside.empty()) {
        EXPECT_FALSE(CAtomicFile::IsAbandonedRunName("rules.new-" + strLiveInside, "rules.new-"));
        ::kill(pidInside, SIGKILL);
    }
    if (pidHelper > 0)
        ::waitpid(pidHelper, nullptr, 0);
    if (pidInside <= 0)
        GTEST_SKIP() << "the rows above ran; a live process of another space could not be made here (unshare(CLONE_NEWPID) needs the "
                        "administrator)";
}

namespace {

// What a run killed after its side file took its name over an old one left, its job file still under its
// temporary name: in folder, the new side file with its witness and the old side file kept aside, the old
// job file with the new one staged beside it and its witness, and the journal naming them (this version's).
struct SKilledSet
{
    std::string strStagedSide, strStagedJob, strAsideSide, strAsideJob, strWitnessSide, strWitnessJob, strJournal;
};

SKilledSet WriteKilledSet(const fs::path& folder, const std::string& strRun, const struct timespec* pTimes = nullptr)
{
    SKilledSet set{"4711-3.cmp.tmp-" + strRun + "-00000000000a", "4711-3.pbz.tmp-" + strRun + "-00000000000b",
                   "4711-3.cmp.tmp-" + strRun + "-00000000000c", "4711-3.pbz.tmp-" + strRun + "-00000000000d",
                   "4711-3.cmp.tmp-" + strRun + "-00000000000e", "4711-3.pbz.tmp-" + strRun + "-00000000000f", ""};
    set.strJournal = set.strStagedSide + ".pair";
    auto write = [&](const std::string& strName, const std::string& strBytes) {
        std::ofstream(folder / strName, std::ios::binary) << strBytes;
        if (pTimes)
            ::utimensat(AT_FDCWD, (folder / strName).c_str(), pTimes, 0);
    };
    write("4711-3.cmp", "new side");
    write(set.strAsideSide, "old side");
    write("4711-3.pbz", "old job");
    write(set.strStagedJob, "new job");
    fs::create_hard_link(folder / "4711-3.cmp", folder / set.strWitnessSide);
    fs::create_hard_link(folder / set.strStagedJob, folder / set.strWitnessJob);
    auto line = [&](const std::string& strStaged, const std::string& strTarget, const std::string& strAside, const std::string& strWitness,
                    const std::string& strIdentityOf) {
        return "r\t" + strStaged + "\t" + strTarget + "\t" + strAside + "\t" + strWitness + "\t" +
               JournalIdentityOf(folder / strIdentityOf) + "\t";
    };
    std::ofstream(folder / set.strJournal, std::ios::binary)
        << JournalText({line(set.strStagedSide, "4711-3.cmp", set.strAsideSide, set.strWitnessSide, "4711-3.cmp"),
                        line(set.strStagedJob, "4711-3.pbz", set.strAsideJob, set.strWitnessJob, set.strStagedJob)},
                       "tarmex file set 5");
    return set;
}

int Shell(const std::string& strCommand) { return std::system(strCommand.c_str()); }

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

} // namespace

// A copy of the killed run's file is that run's file: its witness then names another file than its final
// name, and what the final name holds decides. Equal bytes and times (cp -p, a folder copied without its
// links): the old pair comes back. Equal bytes under whole-second times, or under another time where the
// witness lost its time too (a folder copied without its times): it cannot be told from another run's file
// of the same bytes, and the set is left as it is, named, nothing deleted. Other bytes: another run's file,
// which stands.
TEST_F(FileSetAfterKillTest, ACopyOfTheKilledRunsFileIsThatRunsFile)
{
    const std::string strRun = MachineMark() + "-" + EndedRunProcess();
    enum class ECopy
    {
        eFinalNameByCopy,
        eWitnessByCopy,
        eFolderWithoutLinks,
        eFolderWithoutLinksOrTimes,
        eFinalNameByCopyInWholeSeconds,
        eFinalNameByOtherBytes,
    };
    struct SCase
    {
        const char* pszCase;
        ECopy eCopy;
        bool bLeft;          // the journal and every file of its run stay
        const char* pszSide; // 4711-3.cmp afterwards
    };
    const SCase aCases[] = {
        {"the final name replaced by a copy (cp -p)", ECopy::eFinalNameByCopy, false, "old side"},
        {"the witness replaced by a copy (cp -p)", ECopy::eWitnessByCopy, false, "old side"},
        {"the folder copied without its links (cp -r, times kept)", ECopy::eFolderWithoutLinks, false, "old side"},
        {"the folder copied without its links and times (cp -r)", ECopy::eFolderWithoutLinksOrTimes, true, "new side"},
        {"the final name replaced by a copy in whole seconds", ECopy::eFinalNameByCopyInWholeSeconds, true, "new side"},
        {"the final name replaced by another run's file", ECopy::eFinalNameByOtherBytes, false, "other side"},
    };
    const struct timespec aWholeSecond[2] = {{1700000000, 0}, {1700000000, 0}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::path folder = m_dir;
        const SKilledSet set = WriteKilledSet(m_dir, strRun, c.eCopy == ECopy::eFinalNameByCopyInWholeSeconds ? aWholeSecond : nullptr);
        const fs::path side = m_dir / "4711-3.cmp";
        switch (c.eCopy) {
        case ECopy::eFinalNameByCopy:
        case ECopy::eFinalNameByCopyInWholeSeconds:
            ASSERT_EQ(Shell("cp -p " + Quote(side) + " " + Quote(m_dir / "copy") + " && mv " + Quote(m_dir / "copy") + " " + Quote(side)), 0);
            break;
        case ECopy::eWitnessByCopy: {
            const fs::path witness = m_dir / set.strWitnessSide;
            ASSERT_EQ(Shell("cp -p " + Quote(witness) + " " + Quote(m_dir / "copy") + " && mv " + Quote(m_dir / "copy") + " " + Quote(witness)), 0);
            break;
        }
        case ECopy::eFolderWithoutLinks:
            folder = m_dir / "copied";
            ASSERT_EQ(Shell("mkdir " + Quote(folder) + " && cp -r --preserve=timestamps " + Quote(m_dir) + "/4711-3.* " + Quote(folder)), 0);
            break;
        case ECopy::eFolderWithoutLinksOrTimes:
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            folder = m_dir / "copied";
            ASSERT_EQ(Shell("mkdir " + Quote(folder) + " && cp -r " + Quote(m_dir) + "/4711-3.* " + Quote(folder)), 0);
            break;
        case ECopy::eFinalNameByOtherBytes:
            Write("copy", "other side");
            fs::rename(m_dir / "copy", side);
            break;
        }
        struct stat witnessStatus = {};
        struct stat sideStatus = {};
        ASSERT_EQ(::lstat((folder / set.strWitnessSide).c_str(), &witnessStatus), 0);
        ASSERT_EQ(::lstat((folder / "4711-3.cmp").c_str(), &sideStatus), 0);
        ASSERT_NE(witnessStatus.st_ino, sideStatus.st_ino) << "the witness still names the final name's file";
        const std::set<std::string> setBefore = Entries(folder);
        CleanUp(folder);
        if (c.bLeft) {
            EXPECT_EQ(Entries(folder), setBefore);
        } else {
            EXPECT_EQ(Entries(folder), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
        }
        std::ifstream sideIn(folder / "4711-3.cmp", std::ios::binary);
        std::ifstream jobIn(folder / "4711-3.pbz", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(sideIn), {}), c.pszSide);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(jobIn), {}), "old job");
    }
}

// A set whose journal its run could not remove once every file was in place is whole: the run empties the
// journal, which reads as one cut before any name changed. A kill before the run tidied the rest leaves the
// witnesses and the old files as well: the next clean-up removes all of it and leaves the new files.
TEST_F(FileSetAfterKillTest, ASetWithAnEmptiedJournalStaysWhole)
{
    const std::string strRun = MachineMark() + "-" + EndedRunProcess();
    const SKilledSet set = WriteKilledSet(m_dir, strRun);
    // The job file in place as well: every file of the set stands.
    fs::rename(m_dir / "4711-3.pbz", m_dir / set.strAsideJob);
    fs::rename(m_dir / set.strStagedJob, m_dir / "4711-3.pbz");
    std::ofstream(m_dir / set.strJournal, std::ios::binary | std::ios::trunc);
    CleanUp();
    EXPECT_EQ(Entries(), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"}));
    EXPECT_EQ(Read("4711-3.cmp"), "new side");
    EXPECT_EQ(Read("4711-3.pbz"), "new job");
}

// A set whose files lie in two folders (a released job file and its side file in the output folder) has a
// journal in each, each naming the whole set, the first file's folder's one deciding. The clean-up of either
// folder takes a set killed between its renames back to the old pair in both; a journal left in the other
// folder once the first one is gone or emptied (the set was whole) only goes; so does one whose first journal
// was never written (nothing was renamed).
TEST_F(FileSetAfterKillTest, ASetInTwoFoldersIsTakenBackFromEither)
{
    const fs::path out = m_dir / "out";
    const fs::path items = m_dir / "items";
    enum class EFirst
    {
        eStands,
        eGone,
        eEmptied,
        eFolderPutBack, // gone, and the output folder holds what it held before the run
        eFolderCopied,  // gone, and the output folder copied (its times and links kept) to a new folder at its place
        eForeignPutBack, // gone, and the output folder holds another user's file under the side file's name
        eColleaguePutBack, // gone, and the output folder holds a file of another user who may write it (its owner)
        eForeignJournal, // stands, a file of a user who may not write its folder
        eOtherCopiedBack, // stands, and the other folder holds only the final name's file (copied back without the rest)
    };
    struct SCase
    {
        const char* pszCase;
        bool bSideMoved;   // the side file took its name
        bool bJobMoved;    // the job file took its name
        EFirst eFirst;     // the journal in the output folder
        bool bFromItems;   // the clean-up is that of the folder of released jobs
        const char* pszSide;
        const char* pszJob;
    };
    const SCase aCases[] = {
        {"killed between the renames, cleaned from the output folder", true, false, EFirst::eStands, false, "old side", "old job"},
        {"killed between the renames, cleaned from the other folder", true, false, EFirst::eStands, true, "old side", "old job"},
        {"both in place, cleaned from the other folder", true, true, EFirst::eStands, true, "old side", "old job"},
        {"whole, its first journal gone", true, true, EFirst::eGone, true, "new side", "new job"},
        {"whole, its first journal emptied", true, true, EFirst::eEmptied, true, "new side", "new job"},
        {"nothing renamed, its first journal not yet written", false, false, EFirst::eGone, true, "old side", "old job"},
        // An image of the output folder from before the run put back at its place: its journal is gone and its
        // name holds the old file, while the other folder holds the run's file. No pair of one run.
        {"whole, the output folder then put back as it was before the run", true, true, EFirst::eFolderPutBack, true, "old side", "new job"},
        // Another folder than the run's by its number, but every name holds what the run wrote: the set is whole
        // where it stands, its journal and old file go, and it is told once.
        {"whole, the output folder then copied to a new folder at its place", true, true, EFirst::eFolderCopied, true, "new side", "new job"},
        // Another user's file under the side file's name is no copy of the folder: it is named as what it is.
        {"whole, another user's file then under the side file's name", true, true, EFirst::eForeignPutBack, true, "old side", "new job"},
        // A colleague's file (the folder's owner, who may write it) under that name is named as the colleague's.
        {"whole, a colleague's file then under the side file's name", true, true, EFirst::eColleaguePutBack, true, "old side", "new job"},
        // The first journal of a user who may not write its folder is not taken, and says why, never whose it is not.
        {"both in place, the first journal another user's", true, true, EFirst::eForeignJournal, true, "new side", "new job"},
        // Taking the set back from the output folder alone would put the old side file back beside the new job
        // file: a pair of two runs. Nothing is taken back, no old file goes.
        {"both in place, the other folder then holding only its final name's file", true, true, EFirst::eOtherCopiedBack, false, "new side",
         "new job"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        if ((c.eFirst == EFirst::eForeignPutBack || c.eFirst == EFirst::eColleaguePutBack || c.eFirst == EFirst::eForeignJournal) &&
            ::geteuid() != 0)
            continue; // only the administrator can give a file to another user
        // A run of its own for each case: what the clean-up tells of a journal is told once per process.
        const std::string strRun = MachineMark() + "-" + EndedRunProcess();
        const std::string strStagedSide = "4711-3.cmp.tmp-" + strRun + "-00000000000a";
        const std::string strAsideSide = "4711-3.cmp.tmp-" + strRun + "-00000000000c";
        const std::string strWitnessSide = "4711-3.cmp.tmp-" + strRun + "-00000000000e";
        const std::string strStagedJob = "4711-3.pbz.tmp-" + strRun + "-00000000000b";
        const std::string strAsideJob = "4711-3.pbz.tmp-" + strRun + "-00000000000d";
        const std::string strWitnessJob = "4711-3.pbz.tmp-" + strRun + "-00000000000f";
        fs::remove_all(m_dir);
        fs::create_directories(out);
        fs::create_directories(items);
        auto write = [](const fs::path& path, const std::string& strBytes) { std::ofstream(path, std::ios::binary) << strBytes; };
        write(out / (c.bSideMoved ? strAsideSide : "4711-3.cmp"), "old side");
        write(out / (c.bSideMoved ? "4711-3.cmp" : strStagedSide), "new side");
        write(items / (c.bJobMoved ? strAsideJob : "4711-3.pbz"), "old job");
        write(items / (c.bJobMoved ? "4711-3.pbz" : strStagedJob), "new job");
        fs::create_hard_link(out / (c.bSideMoved ? "4711-3.cmp" : strStagedSide), out / strWitnessSide);
        fs::create_hard_link(items / (c.bJobMoved ? "4711-3.pbz" : strStagedJob), items / strWitnessJob);
        auto line = [&](const std::string& strStaged, const std::string& strTarget, const std::string& strAside,
                        const std::string& strWitness, const fs::path& witness, const std::string& strFolder) {
            return "r\t" + strStaged + "\t" + strTarget + "\t" + strAside + "\t" + strWitness + "\t" +
                   JournalIdentityOf(witness) + "\t" + strFolder + "\t" + JournalFolderFields(witness.parent_path());
        };
        auto journal = [&](bool bInOut) {
            return JournalText({line(strStagedSide, "4711-3.cmp", strAsideSide, strWitnessSide, out / strWitnessSide, bInOut ? "" : out.string()),
                                line(strStagedJob, "4711-3.pbz", strAsideJob, strWitnessJob, items / strWitnessJob, bInOut ? items.string() : "")},
                               "tarmex file set 8");
        };
        write(items / (strStagedJob + ".pair"), journal(false));
        if (c.eFirst == EFirst::eStands || c.eFirst == EFirst::eOtherCopiedBack || c.eFirst == EFirst::eForeignJournal)
            write(out / (strStagedSide + ".pair"), journal(true));
        if (c.eFirst == EFirst::eForeignJournal) {
            ASSERT_EQ(::chown((out / (strStagedSide + ".pair")).c_str(), 65534, 65534), 0);
        }
        else if (c.eFirst == EFirst::eEmptied)
            write(out / (strStagedSide + ".pair"), "");
        const bool bPutBack = c.eFirst == EFirst::eFolderPutBack || c.eFirst == EFirst::eForeignPutBack || c.eFirst == EFirst::eColleaguePutBack;
        if (bPutBack) {
            // The same folder (every part of its identity agrees), holding what it held before the run.
            for (const std::string& strName : Entries(out))
                fs::remove(out / strName);
            write(out / "4711-3.cmp", "old side");
            if (c.eFirst == EFirst::eForeignPutBack || c.eFirst == EFirst::eColleaguePutBack) {
                ASSERT_EQ(::chown((out / "4711-3.cmp").c_str(), 65534, 65534), 0);
            }
            if (c.eFirst == EFirst::eColleaguePutBack) {
                ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
            }
        }
        if (c.eFirst == EFirst::eOtherCopiedBack) {
            for (const std::string& strName : Entries(items)) {
                if (strName != "4711-3.pbz")
                    fs::remove(items / strName);
            }
        }
        if (c.eFirst == EFirst::eFolderCopied) {
            const fs::path copied = m_dir / "out-copied";
            ASSERT_EQ(std::system(("cp -a '" + out.string() + "' '" + copied.string() + "'").c_str()), 0);
            fs::remove_all(out);
            fs::rename(copied, out);
        }
        ::testing::internal::CaptureStderr();
        CleanUp(c.bFromItems ? items : out);
        const std::string strErr = ::testing::internal::GetCapturedStderr();
        if (bPutBack) {
            // Left and named, the old job file kept with it.
            EXPECT_EQ(Entries(items), (std::set<std::string>{"4711-3.pbz", strAsideJob, strWitnessJob, strStagedJob + ".pair"}));
            EXPECT_EQ(Read("items/" + strAsideJob), "old job");
            const std::string strPair = (items / (strStagedJob + ".pair")).string() + " is left alone: its set is no one run's pair: " +
                                        (items / "4711-3.pbz").string() + " holds what its run wrote, but " + (out / "4711-3.cmp").string();
            if (c.eFirst == EFirst::eFolderPutBack) {
                EXPECT_NE(strErr.find(strPair + " holds another file of this user (a copy of its folder from before that run put back"),
                          std::string::npos)
                    << strErr;
            } else if (c.eFirst == EFirst::eColleaguePutBack) {
                EXPECT_NE(strErr.find(strPair + " holds another file, of nobody (user id 65534), who may write its folder (a copy of its folder from "
                                                "before that run put back in its place, or a file that user's run wrote?)"),
                          std::string::npos)
                    << strErr;
                EXPECT_EQ(strErr.find("this user"), std::string::npos) << strErr;
            } else {
                EXPECT_NE(strErr.find(strPair + " (it belongs to another user, nobody (user id 65534), who may not write " + out.string()),
                          std::string::npos)
                    << strErr;
                EXPECT_NE(strErr.find(") is no file its run wrote"), std::string::npos) << strErr;
                EXPECT_EQ(strErr.find("a copy of its folder"), std::string::npos) << strErr;
            }
        } else if (c.eFirst == EFirst::eOtherCopiedBack) {
            EXPECT_EQ(Entries(out), (std::set<std::string>{"4711-3.cmp", strAsideSide, strWitnessSide, strStagedSide + ".pair"}));
            EXPECT_EQ(Read("out/" + strAsideSide), "old side");
            EXPECT_NE(strErr.find((out / (strStagedSide + ".pair")).string() + " is left alone: its folder " + items.string() +
                                  " holds neither the journal of its set nor an old file its run kept there"),
                      std::string::npos)
                << strErr;
        } else if (c.eFirst == EFirst::eForeignJournal) {
            EXPECT_EQ(Entries(items), (std::set<std::string>{"4711-3.pbz", strAsideJob, strWitnessJob, strStagedJob + ".pair"}));
            EXPECT_NE(strErr.find((items / (strStagedJob + ".pair")).string() + " is left alone: the journal of its set in " + out.string() +
                                  " is not taken: it belongs to another user, nobody (user id 65534), who may not write " + out.string()),
                      std::string::npos)
                << strErr;
        } else {
            EXPECT_EQ(strErr.find("is left alone"), std::string::npos) << strErr;
        }
        if (c.eFirst == EFirst::eFolderCopied) {
            EXPECT_NE(strErr.find("the files of a run that ended are kept: every name of its set holds what that run wrote (" +
                                  (out / "4711-3.cmp").string() + " and " + (items / "4711-3.pbz").string() + ")"),
                      std::string::npos)
                << strErr;
        }
        // The folder cleaned holds nothing of the killed run; the other, at most its temporary files, which
        // its own next clean-up takes, and never a journal.
        const fs::path cleaned = c.bFromItems ? items : out;
        const fs::path other = c.bFromItems ? out : items;
        if (!bPutBack && c.eFirst != EFirst::eOtherCopiedBack && c.eFirst != EFirst::eForeignJournal) {
            EXPECT_EQ(Entries(cleaned), (std::set<std::string>{c.bFromItems ? "4711-3.pbz" : "4711-3.cmp"}));
            for (const std::string& strName : Entries(other))
                EXPECT_FALSE(strName.ends_with(".pair") && c.eFirst != EFirst::eEmptied) << strName;
        }
        std::ifstream sideIn(out / "4711-3.cmp", std::ios::binary);
        std::ifstream jobIn(items / "4711-3.pbz", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(sideIn), {}), c.pszSide);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(jobIn), {}), c.pszJob);
    }
}

// What the clean-up of a folder tells stays a few dozen lines, whatever it meets: 2,000 leftovers of another
// machine's runs (whose end cannot be told here) and 2,000 unfinished files of runs of this machine that ended.
// The first few of each reason get their own lines; the others are counted in one line with the first few of
// their names; the unfinished files removed are one line naming the first few and counting the rest. Every
// leftover of the other machine stays, every unfinished file goes.
TEST_F(FileSetAfterKillTest, ThousandsOfLeftoversAreToldInAFewLinesWithTheirCounts)
{
    constexpr int nEach = 2000;
    const std::string strEnded = MachineMark() + "-" + EndedRunProcess();
    std::set<std::string> setOthers;
    char szTarget[32];
    for (int i = 1; i <= nEach; ++i) {
        std::snprintf(szTarget, sizeof szTarget, "Job%05d", i);
        const std::string strOther = std::string(szTarget) + ".pbz.tmp-werk2-" +
                                     ProcessMark(100000 + i, 4711, OtherBootOfMarks(), OtherMachineOfMarks()) + "-0123456789ab";
        Write(strOther, "another machine's half job");
        setOthers.insert(strOther);
        Write(std::string(szTarget) + ".cmp.tmp-" + strEnded + "-0123456789ab", "an ended run's half side file");
    }
    ::testing::internal::CaptureStderr();
    CleanUp();
    const std::string strErr = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Entries(), setOthers);
    const size_t nLines = static_cast<size_t>(std::count(strErr.begin(), strErr.end(), '\n'));
    EXPECT_LE(nLines, 8u) << strErr.substr(0, 4000);
    EXPECT_LT(strErr.size(), 12000u) << strErr.substr(0, 4000);
    size_t nFull = 0;
    for (size_t nAt = strErr.find(" is left alone: it was made by process "); nAt != std::string::npos;
         nAt = strErr.find(" is left alone: it was made by process ", nAt + 1))
        ++nFull;
    EXPECT_EQ(nFull, 3u) << strErr.substr(0, 4000);
    EXPECT_NE(strErr.find("tarmex: 1,997 more names in " + m_dir.string() + " are left alone for the reason told of " + (m_dir / "Job").string()),
              std::string::npos)
        << strErr.substr(0, 4000);
    EXPECT_NE(strErr.find("tarmex: unfinished files of runs that ended were removed from " + m_dir.string() +
                          ", for Job00001.cmp, Job00002.cmp, Job00003.cmp and 1,997 more; none of them had taken its name"),
              std::string::npos)
        << strErr.substr(0, 4000);
}

// A set that removes an earlier side file (it waits aside under a name of its run) and gives the job file its
// name, killed once both steps were done; then the job file's name emptied (a machine picked the file up). The
// clean-up puts the earlier side file back where the job file's name gets back what it held before the run: no
// file where the name was free, the old job file where it held one. Nothing of the killed run stays.
TEST_F(FileSetAfterKillTest, ARemovedSideFileComesBackWhereTheJobFilesNameGetsItsOldStateBack)
{
    struct SCase
    {
        const char* pszCase;
        bool bJobNameWasFree; // else it held an old job file, which waits aside
    };
    const SCase aCases[] = {{"the job file's name was free before the run", true}, {"the job file's name held an old job file", false}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const std::string strRun = MachineMark() + "-" + EndedRunProcess();
        const std::string strStagedJob = "4711-3.pbz.tmp-" + strRun + "-00000000001a";
        const std::string strAsideJob = "4711-3.pbz.tmp-" + strRun + "-00000000001b";
        const std::string strWitnessJob = "4711-3.pbz.tmp-" + strRun + "-00000000001c";
        const std::string strAsideSide = "4711-3.cmp.tmp-" + strRun + "-00000000001d";
        for (const std::string& strName : Entries())
            fs::remove_all(m_dir / strName);
        // As the killed run left them: the old side file aside, the new job file under its name and its witness.
        Write(strAsideSide, "old side");
        Write("4711-3.pbz", "new job");
        fs::create_hard_link(m_dir / "4711-3.pbz", m_dir / strWitnessJob);
        if (!c.bJobNameWasFree)
            Write(strAsideJob, "old job");
        const std::string strFolder = JournalFolderFields(m_dir);
        const std::string strJobLine = std::string(c.bJobNameWasFree ? "f" : "r") + "\t" + strStagedJob + "\t4711-3.pbz\t" + strAsideJob + "\t" +
                                       strWitnessJob + "\t" + JournalIdentityOf(m_dir / strWitnessJob) + "\t\t" + strFolder;
        const std::string strSideLine =
            "d\t" + strAsideSide + "\t4711-3.cmp\t" + strAsideSide + "\t\t" + JournalIdentityOf(m_dir / strAsideSide) + "\t\t" + strFolder;
        Write(strStagedJob + ".pair", JournalText({strJobLine, strSideLine}, "tarmex file set 8"));
        // A machine takes the job file away.
        fs::remove(m_dir / "4711-3.pbz");

        ::testing::internal::CaptureStderr();
        CleanUp();
        const std::string strErr = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Read("4711-3.cmp"), "old side") << strErr;
        EXPECT_NE(strErr.find((m_dir / "4711-3.cmp").string() + " has its old file again"), std::string::npos) << strErr;
        EXPECT_EQ(strErr.find("stays removed"), std::string::npos) << strErr;
        if (c.bJobNameWasFree) {
            EXPECT_EQ(Entries(), std::set<std::string>{"4711-3.cmp"}) << strErr;
        } else {
            EXPECT_EQ(Read("4711-3.pbz"), "old job") << strErr;
            EXPECT_EQ(Entries(), (std::set<std::string>{"4711-3.cmp", "4711-3.pbz"})) << strErr;
        }
    }
}
