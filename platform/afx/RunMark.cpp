#include "afx/RunMark.h"

#include "afx/Digest.h"
#include "afx/FileSetParts.h"
#include "afx/FolderCall.h"
#include "afx/ProcessTable.h"
#include "afx/ThisMachine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using EProcess = CRunMark::EProcess;
using ELock = CRunMark::ELock;

constexpr const char* s_pszTemporaryMark = ".tmp-";
constexpr size_t s_nRandomDigits = 12;
// The digits of the boot id a mark carries: enough to tell two starts of a machine apart.
constexpr size_t s_nBootDigits = 8;
// The digits of the machine id a mark carries: enough to tell the machines that share a folder apart.
constexpr size_t s_nMachineIdDigits = 16;

// The machine part of this run's mark: the machine's name, followed by "@<space>" for a run in another
// process-number space (a container given the host's name): a process number means something only in
// the space that gave it. "@0" when the space is unknown, a mark no run takes for its own.
const std::string& MachineMark()
{
    static const std::string& s_strMark = *new std::string(CProcessTable::PidSpace() == CProcessTable::s_nFirstPidSpace
                                                               ? CThisMachine::HostName()
                                                               : CThisMachine::HostName() + "@" + std::to_string(CProcessTable::PidSpace()));
    return s_strMark;
}

// The first digits of a hex id the system gives (the boot id, the machine id); empty where it gives none.
std::string FirstDigitsOf(const std::string& strId, size_t nDigits)
{
    if (strId.size() < nDigits || strId.find_first_not_of("0123456789abcdef") < nDigits)
        return std::string();
    return strId.substr(0, nDigits);
}

// The first digits of the id the kernel gives this start of the machine, and of the machine's id, as a mark
// carries them; empty where they cannot be read. Never destroyed, as the ids themselves.
const std::string& ThisBoot()
{
    static const std::string& s_strBoot = *new std::string(FirstDigitsOf(CThisMachine::BootId(), s_nBootDigits));
    return s_strBoot;
}
const std::string& ThisMachineId()
{
    static const std::string& s_strId = *new std::string(FirstDigitsOf(CThisMachine::MachineId(), s_nMachineIdDigits));
    return s_strId;
}

bool IsHexText(std::string_view strText, size_t nDigits)
{
    return strText.size() == nDigits && strText.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Reads a run's mark "<machine>[@<space>]-<number>[.<start>.<boot>[.<machine id>]]" into run; false where
// strMark is none.
bool ParseMark(std::string_view strMark, CRunMark::SRun& run)
{
    const size_t nDash = strMark.rfind('-');
    if (nDash == std::string_view::npos)
        return false;
    const std::string_view strMachinePart = strMark.substr(0, nDash);
    std::string_view strProcess = strMark.substr(nDash + 1);
    CRunMark::SRun parsed;
    unsigned long long nNumber = 0;
    const size_t nDot = strProcess.find('.');
    if (!CThisMachine::ParseDecimal(strProcess.substr(0, nDot), 9, nNumber))
        return false;
    parsed.lPid = static_cast<long>(nNumber);
    if (nDot != std::string_view::npos) {
        strProcess.remove_prefix(nDot + 1);
        const size_t nBootDot = strProcess.find('.');
        if (nBootDot == std::string_view::npos || !CThisMachine::ParseDecimal(strProcess.substr(0, nBootDot), 19, parsed.nStartTicks))
            return false;
        std::string_view strBoot = strProcess.substr(nBootDot + 1);
        if (const size_t nMachineDot = strBoot.find('.'); nMachineDot != std::string_view::npos) {
            if (!IsHexText(strBoot.substr(nMachineDot + 1), s_nMachineIdDigits))
                return false;
            parsed.strMachineId = strBoot.substr(nMachineDot + 1);
            strBoot = strBoot.substr(0, nMachineDot);
        }
        if (!IsHexText(strBoot, s_nBootDigits))
            return false;
        parsed.strBoot = strBoot;
    }
    const size_t nAt = strMachinePart.find('@');
    parsed.strMachine = strMachinePart.substr(0, nAt);
    if (parsed.strMachine.empty())
        return false;
    parsed.nSpace = CProcessTable::s_nFirstPidSpace;
    if (nAt != std::string_view::npos && !CThisMachine::ParseDecimal(strMachinePart.substr(nAt + 1), 19, parsed.nSpace))
        return false;
    parsed.strMark = strMark;
    run = std::move(parsed);
    return true;
}

std::string s_strKnownEnded; // the mark of the run a CEndedRun names; empty outside one

} // namespace

std::string CRunMark::Mark()
{
    std::string strMark = MachineMark() + "-" + std::to_string(static_cast<long>(::getpid()));
    if (CProcessTable::OwnStartTicks() != 0 && !ThisBoot().empty()) {
        strMark += "." + std::to_string(CProcessTable::OwnStartTicks()) + "." + ThisBoot();
        if (!ThisMachineId().empty())
            strMark += "." + ThisMachineId();
    }
    return strMark;
}

// "<target>.tmp-<mark>-<random>": the mark tells a later run whether the writer still lives.
namespace {

// The longest name a folder takes (NAME_MAX of the file systems the program writes to).
constexpr size_t s_nMaxNameBytes = 255;
// What a temporary name adds to its target's name: the mark, the run's mark and "-" with the random digits,
// and room for what a name made of the temporary name adds to it (a journal's mark).
constexpr size_t s_nDerivedNameBytes = 16;
static_assert(std::string_view(FileSetParts::s_pszJournalMark).size() <= s_nDerivedNameBytes);
size_t TemporarySuffixBytes()
{
    return std::string_view(s_pszTemporaryMark).size() + CRunMark::Mark().size() + 1 + s_nRandomDigits + s_nDerivedNameBytes;
}

// The targets this run gave a shortened name in its temporaries, by that name: this run's own temporary
// names are known by their targets' whole names.
struct SShortened
{
    std::mutex mutex;
    std::map<std::string, std::string> mapTargets;
};
SShortened& Shortened()
{
    static SShortened& s_shortened = *new SShortened;
    return s_shortened;
}

} // namespace

std::string CRunMark::ShortenedName(const std::string& strTarget)
{
    // Its first bytes, "~" and the digest of the whole name, and its extension where it is a short one, so
    // that a clean-up that takes temporaries by their target's extension finds it. The head is of a fixed
    // length, whatever the run's mark: every run shortens a name alike.
    constexpr size_t s_nHeadBytes = 96;
    char szDigest[20];
    std::snprintf(szDigest, sizeof szDigest, "~%016llx", CDigest::Of(strTarget));
    const std::string strExtension = fs::path(strTarget).extension().string();
    std::string strHead = strTarget.substr(0, std::min(s_nHeadBytes, strTarget.size()));
    // Never a part of a UTF-8 sequence: the name stays one a user can read.
    if (strHead.size() < strTarget.size()) {
        while (!strHead.empty() && (static_cast<unsigned char>(strHead.back()) & 0xC0) == 0x80)
            strHead.pop_back();
        if (!strHead.empty() && static_cast<unsigned char>(strHead.back()) >= 0xC0)
            strHead.pop_back();
    }
    return strHead + szDigest + (strExtension.size() <= 16 ? strExtension : std::string());
}

bool CRunMark::CarriesTarget(const std::string& strCarried, const std::string& strTarget)
{
    return strCarried == strTarget || strCarried == ShortenedName(strTarget);
}

fs::path CRunMark::TemporaryPathFor(const fs::path& target)
{
    // A random part keeps two writers of the same target apart, also threads of one process.
    static std::mt19937_64 s_random{std::random_device{}()};
    char szRandom[32];
    std::snprintf(szRandom, sizeof szRandom, "-%012llx", static_cast<unsigned long long>(s_random() & 0xFFFFFFFFFFFFull));
    // A target whose name leaves no room for the suffix is carried by a shortened name: the folder takes
    // every name up to its limit, and a target it takes must not be refused for its temporary's length.
    const std::string strTarget = target.filename().string();
    const bool bFits = strTarget.size() + TemporarySuffixBytes() <= s_nMaxNameBytes;
    const std::string strCarried = bFits ? strTarget : ShortenedName(strTarget);
    if (!bFits) {
        SShortened& shortened = Shortened();
        const std::lock_guard<std::mutex> lock(shortened.mutex);
        shortened.mapTargets[strCarried] = strTarget;
    }
    fs::path temp = bFits ? target : target.parent_path() / strCarried;
    temp += s_pszTemporaryMark + CRunMark::Mark() + szRandom;
    return temp;
}

std::optional<CRunMark::SRun> CRunMark::MakerOf(const std::string& strName, std::string& strTarget)
{
    if (strName.size() < s_nRandomDigits + 1 || strName[strName.size() - s_nRandomDigits - 1] != '-')
        return std::nullopt;
    for (size_t i = strName.size() - s_nRandomDigits; i < strName.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(strName[i])))
            return std::nullopt;
    }
    // "<target>.tmp-<machine>[@<space>]-<process>": the process part holds no "-", a machine's name may.
    const std::string_view strMarked = std::string_view(strName).substr(0, strName.size() - s_nRandomDigits - 1);
    const size_t nDash = strMarked.rfind('-');
    if (nDash == std::string_view::npos)
        return std::nullopt;
    const size_t nLead = strMarked.substr(0, nDash).rfind(s_pszTemporaryMark);
    const size_t nMarkAt = nLead + std::string_view(s_pszTemporaryMark).size();
    SRun run;
    if (nLead == std::string_view::npos || nLead == 0 || !ParseMark(strMarked.substr(nMarkAt), run))
        return std::nullopt;
    strTarget = strName.substr(0, nLead);
    return run;
}

bool CRunMark::IsOwnName(const std::string& strName, std::string& strTarget)
{
    const std::optional<SRun> maker = MakerOf(strName, strTarget);
    if (!maker || maker->strMark != Mark())
        return false;
    SShortened& shortened = Shortened();
    const std::lock_guard<std::mutex> lock(shortened.mutex);
    if (const auto it = shortened.mapTargets.find(strTarget); it != shortened.mapTargets.end())
        strTarget = it->second;
    return true;
}

CRunMark::CEndedRun::CEndedRun(const std::string& strRun)
{
    // Only a run of this machine (by its machine id) and space, never this one: what the system freed tells of
    // a run here alone.
    SRun run;
    SRun own;
    if (ParseMark(strRun, run) && ParseMark(Mark(), own) && !own.strMachineId.empty() && run.strMachineId == own.strMachineId &&
        run.nSpace == own.nSpace && run.strMark != own.strMark)
        s_strKnownEnded = run.strMark;
}

CRunMark::CEndedRun::~CEndedRun() { s_strKnownEnded.clear(); }

namespace {

// The files this run holds a lock on, by device and inode, each with the descriptor that holds it.
struct SHold
{
    unsigned long long nDevice = 0;
    unsigned long long nInode = 0;
    int fd = -1;
};
std::mutex s_mutexHolds;
std::vector<SHold> s_vctHolds;
// A run holds the files it makes for a while, a few at once; a run that makes many in turn (a filter over
// many job files) lets each go when it takes its name. The bound keeps a run that forgets one from running
// out of descriptors: the oldest hold goes first.
constexpr size_t s_nMaxHolds = 512;

// The run's lock is a write lock on one byte far beyond any file of this program, held on the open file
// (not the process): the program's other locks lock whole files with flock, and a name that is a second name
// of such a file (a settings file linked aside) must not look like a live run's for their sake.
constexpr off_t s_nRunLockByte = 0x7ffffff0;

// Takes the run's lock on fd without waiting: 0, or the errno (EAGAIN while another description holds it).
int TakeRunLock(int fd)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = s_nRunLockByte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

} // namespace

void CRunMark::HoldWhileRunning(int fd)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    // A descriptor of its own: the caller closes its one when the file is written, the lock stays with this.
    const int fdHold = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (fdHold < 0)
        return;
    if (TakeRunLock(fdHold) != 0) {
        ::close(fdHold);
        return;
    }
    const std::lock_guard<std::mutex> lock(s_mutexHolds);
    if (s_vctHolds.size() >= s_nMaxHolds) {
        ::close(s_vctHolds.front().fd);
        s_vctHolds.erase(s_vctHolds.begin());
    }
    s_vctHolds.push_back({static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino), fdHold});
}

void CRunMark::Release(unsigned long long nDevice, unsigned long long nInode)
{
    const std::lock_guard<std::mutex> lock(s_mutexHolds);
    std::erase_if(s_vctHolds, [&](const SHold& hold) {
        if (hold.nDevice != nDevice || hold.nInode != nInode)
            return false;
        ::close(hold.fd);
        return true;
    });
}

void CRunMark::ReleaseAt(const fs::path& path)
{
    struct stat status = {};
    if (CFolderCall::LStatHeld(path, status) == 0 && S_ISREG(status.st_mode))
        Release(status.st_dev, status.st_ino);
}

namespace {

// A run of another space of this start of the machine, looked for among every process (REQUIRES: this run sees
// every process): the process of its number in its space, begun at its start. A process found by number and
// start whose space cannot be looked at (another user's) is taken for it: two processes that began at one tick
// with one number in their spaces are not to be told apart by anything else either.
EProcess FindInOtherSpace(const CRunMark::SRun& run)
{
    EProcess eFound = EProcess::eGone;
    // A start counted in a time namespace shifted by a part of a tick may lie a tick from ours: a look made in
    // the tick before the recorded start may miss the run.
    const bool bLooked = CProcessTable::LookAtEveryProcess(run.nStartTicks + 1, [&](const std::vector<CProcessTable::SSeenProcess>& vctProcesses) {
        for (const CProcessTable::SSeenProcess& process : vctProcesses) {
            if (process.lPid != run.lPid || (process.nSpace != 0 && process.nSpace != run.nSpace) ||
                !CProcessTable::StartsAgreeOf(run.nStartTicks, process.lListedPid, process.nStartTicks))
                continue;
            eFound = process.bZombie ? EProcess::eGone : EProcess::eAlive;
            if (eFound == EProcess::eAlive)
                return;
        }
    });
    return bLooked ? eFound : EProcess::eUnseenSpace;
}

// What the kernel tells of run's process, as far as this run can look. A boot id is drawn anew at each start
// of a kernel, so a mark of this very start is of this kernel, a container on it included, whatever machine id
// that container gives itself. Of another start, a machine is told by its machine id: its host name is given
// to other machines too.
EProcess ProcessOf(const CRunMark::SRun& run)
{
    const bool bThisStart = !run.strBoot.empty() && !ThisBoot().empty() && run.strBoot == ThisBoot();
    if (!bThisStart) {
        if (run.strMachineId.empty())
            return EProcess::eNoMachineId;
        if (ThisMachineId().empty())
            return EProcess::eNoMachineIdHere;
        if (run.strMachineId != ThisMachineId())
            return EProcess::eAnotherMachine;
        // Of an earlier start of this very machine: every process of that start is gone.
        if (!run.strBoot.empty() && !ThisBoot().empty())
            return EProcess::eGone;
        return EProcess::eUnknownSpace;
    }
    if (run.nSpace == 0 || CProcessTable::PidSpace() == 0)
        return EProcess::eUnknownSpace;
    if (!CProcessTable::StartsCanBeTold())
        return EProcess::eStartsUncounted;
    if (run.nSpace != CProcessTable::PidSpace())
        return CProcessTable::SeesEveryProcess() ? FindInOtherSpace(run) : EProcess::eUnseenSpace;
    CProcessTable::SProcess process;
    if (CProcessTable::IsProcOfThisSpace() && CProcessTable::ReadProcess(std::to_string(run.lPid), process))
        return !process.bZombie && CProcessTable::StartsAgreeOf(run.nStartTicks, run.lPid, process.nStartTicks) ? EProcess::eAlive
                                                                                                                : EProcess::eGone;
    // ESRCH: no such process. EPERM: it lives but belongs to another user, whose entry this /proc hides.
    if (::kill(static_cast<pid_t>(run.lPid), 0) != 0 && errno == ESRCH)
        return EProcess::eGone;
    return EProcess::eHidden;
}

// The sign of the lock on the file at path, and when the file was last written (for the user: its age).
ELock LookAtLock(const fs::path& path, struct timespec& written)
{
    written = {};
    // Open for writing: a network file system grants an exclusive lock only so. Not following a link and not
    // blocking: what is no regular file of ours is the caller's to name.
    const int fd = CFolderCall::OpenHeld(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status = {};
    if (fd < 0) {
        if (CFolderCall::LStatHeld(path, status) != 0)
            return errno == ENOENT ? ELock::eMissing : ELock::eNoneToRead;
        written = status.st_mtim;
        return ELock::eNoneToRead;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return ELock::eNoneToRead;
    }
    written = status.st_mtim;
    const int iErr = TakeRunLock(fd);
    // Closing lets the look's own lock go at once.
    ::close(fd);
    if (iErr == 0)
        return ELock::eFree;
    return iErr == EAGAIN || iErr == EACCES ? ELock::eHeld : ELock::eNotKept;
}

CRunMark::SVerdict Answer(CRunMark::ERun eRun)
{
    CRunMark::SVerdict verdict;
    verdict.eRun = eRun;
    return verdict;
}

// "cannot tell", with the signs read, for the words that name the file.
CRunMark::SVerdict CannotTell(const CRunMark::SRun& run, EProcess eProcess, ELock eLock, const struct timespec& written)
{
    CRunMark::SVerdict verdict = Answer(CRunMark::ERun::eCannotTell);
    verdict.bToTell = true;
    verdict.run = run;
    verdict.eProcess = eProcess;
    verdict.eLock = eLock;
    verdict.written = written;
    return verdict;
}

} // namespace

CRunMark::SVerdict CRunMark::RunOf(const SRun& run, const fs::path& path)
{
    if (run.strMark == Mark())
        return Answer(ERun::eRunning);
    if (!s_strKnownEnded.empty() && run.strMark == s_strKnownEnded)
        return Answer(ERun::eEnded);
    struct timespec written = {};
    const ELock eLock = LookAtLock(path, written);
    if (eLock == ELock::eMissing)
        return Answer(ERun::eCannotTell); // nothing left to judge, nor to tell
    if (eLock == ELock::eHeld)
        return Answer(ERun::eRunning);
    const EProcess eProcess = ProcessOf(run);
    if (eProcess == EProcess::eAlive)
        return Answer(ERun::eRunning);
    // Its very process is gone by the kernel's count, whatever path its lock was taken through.
    if (eProcess == EProcess::eGone)
        return Answer(ERun::eEnded);
    return CannotTell(run, eProcess, eLock, written);
}

std::vector<CRunMark::SRun> CRunMark::WritersOf(const fs::path& folder, const std::string& strName, std::string& strTarget, SVerdict& verdict)
{
    verdict = Answer(ERun::eRunning);
    std::vector<SRun> vctWriters;
    strTarget = strName;
    for (std::string strInner; true; strTarget = strInner) {
        std::optional<SRun> maker = MakerOf(strTarget, strInner);
        if (!maker)
            break;
        vctWriters.push_back(std::move(*maker));
    }
    // The outermost writer made the file; while it holds its lock, the file is its own.
    if (!vctWriters.empty())
        verdict = RunOf(vctWriters.front(), folder / strName);
    return vctWriters;
}

bool CRunMark::IsOfUnknownSpace(const std::string& strName, std::string& strTarget)
{
    const std::optional<SRun> maker = MakerOf(strName, strTarget);
    return maker && (maker->nSpace == 0 ||
                     (CProcessTable::PidSpace() == 0 && (maker->strMachineId.empty() || maker->strMachineId == ThisMachineId())));
}

bool CRunMark::IsAbandonedName(const std::string& strName, const std::string& strLead)
{
    SRun run;
    if (!strName.starts_with(strLead) || !ParseMark(std::string_view(strName).substr(strLead.size()), run))
        return false;
    return run.strMark == s_strKnownEnded || (run.strMark != Mark() && ProcessOf(run) == EProcess::eGone);
}

int CRunMark::MakeHeld(const fs::path& path, int iFlags, mode_t mode)
{
    // Where the file system has no nameless files (a network file system), or no way to name one (no /proc):
    // made under its name and held at once.
    auto makeNamed = [&] {
        const int fd = CFolderCall::OpenHeld(path, iFlags | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        if (fd >= 0)
            HoldWhileRunning(fd);
        return fd;
    };
    const int fdNameless = CFolderCall::OpenNamelessBeside(path, O_RDWR | O_CLOEXEC, mode);
    if (fdNameless < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? makeNamed() : -1;
    HoldWhileRunning(fdNameless);
    struct stat made = {};
    ::fstat(fdNameless, &made);
    const int iNamed = CFolderCall::NameNamelessAt(fdNameless, path) == 0 ? 0 : errno;
    ::close(fdNameless);
    if (iNamed != 0) {
        Release(made.st_dev, made.st_ino);
        errno = iNamed;
        return iNamed == ENOENT ? makeNamed() : -1;
    }
    // Opened again by its name, so that the descriptor names the file as every other open of it does (the
    // system names a nameless file's descriptor otherwise); the hold stays with the file.
    const int fd = CFolderCall::OpenHeld(path, (iFlags & ~(O_CREAT | O_EXCL | O_TRUNC)) | O_NOFOLLOW);
    struct stat status = {};
    if (fd >= 0 && ::fstat(fd, &status) == 0 && status.st_dev == made.st_dev && status.st_ino == made.st_ino)
        return fd;
    const int iErr = fd >= 0 ? EEXIST : errno;
    if (fd >= 0)
        ::close(fd);
    // The name took the made file, which the open by its name then failed to reach (EIO, ENOSPC, a share gone
    // for a moment): this run made it and leaves nothing of it for a later run to clean, but where the name
    // holds another file now, that file stays.
    struct stat named = {};
    if (fd < 0 && CFolderCall::LStatHeld(path, named) == 0 && named.st_dev == made.st_dev && named.st_ino == made.st_ino)
        CFolderCall::UnlinkHeld(path);
    Release(made.st_dev, made.st_ino);
    errno = iErr;
    return -1;
}

namespace {

constexpr const char* s_pszRunFolderLock = ".run";

fs::path RunFolderLock(const fs::path& folder)
{
    fs::path lock = folder;
    lock += s_pszRunFolderLock;
    return lock;
}

} // namespace

int CRunMark::MakeRunFolder(const fs::path& folder)
{
    // The lock first: a folder of this version never stands without the file that tells whether its run lives.
    const fs::path lock = RunFolderLock(folder);
    std::error_code ec;
    if (!CFolderCall::MakeFoldersHeld(folder.parent_path(), ec) || ec)
        return ec ? ec.value() : ENOENT;
    const int fd = MakeHeld(lock, O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    // A folder of this name without its lock file is what an earlier version's run of the same mark left.
    CFolderCall::RemoveTreeHeld(folder, ec);
    if (!CFolderCall::MakeFoldersHeld(folder, ec) || ec) {
        const int iErr = ec ? ec.value() : EEXIST;
        EndRunFolder(folder);
        return iErr;
    }
    return 0;
}

void CRunMark::EndRunFolder(const fs::path& folder)
{
    const fs::path lock = RunFolderLock(folder);
    struct stat status = {};
    if (CFolderCall::LStatHeld(lock, status) != 0)
        return;
    CFolderCall::UnlinkHeld(lock);
    Release(status.st_dev, status.st_ino);
}

void CRunMark::RemoveAbandonedRunFolders(const fs::path& base, const std::string& strLead)
{
    const FileSetParts::SToldInBounds bounded(base);
    CProcessTable::ForgetProcesses();
    std::vector<std::string> vctNames;
    CFolderCall::NamesHeld(base, vctNames);
    for (const std::string& strName : vctNames) {
        if (!strName.starts_with(strLead) || strName.size() == strLead.size())
            continue;
        const bool bLock = FileSetParts::EndsWith(strName, s_pszRunFolderLock);
        const fs::path folder = base / (bLock ? strName.substr(0, strName.size() - std::string_view(s_pszRunFolderLock).size()) : strName);
        const fs::path lock = RunFolderLock(folder);
        struct stat lockStatus = {};
        const bool bLockStands = CFolderCall::LStatHeld(lock, lockStatus) == 0;
        struct stat folderStatus = {};
        const bool bFolderStands = CFolderCall::LStatHeld(folder, folderStatus) == 0;
        // Each pair once: from its folder, or from its lock where the folder is gone.
        if (bLock && bFolderStands)
            continue;
        std::error_code ec;
        if (!bLockStands) {
            // An earlier version's folder: its run mark is all that tells, and it names no machine.
            SRun run;
            if (IsAbandonedName(strName, strLead)) {
                CFolderCall::RemoveTreeHeld(folder, ec);
            } else if (ParseMark(std::string_view(strName).substr(strLead.size()), run) && run.strMark != Mark()) {
                const EProcess eProcess = ProcessOf(run);
                if (eProcess != EProcess::eAlive)
                    FileSetParts::TellRunUnknown(folder, CannotTell(run, eProcess, ELock::eNoLockFile, folderStatus.st_mtim),
                                                 FileSetParts::ELeftKind::eRunFolder);
            }
            continue;
        }
        SRun run;
        if (!S_ISREG(lockStatus.st_mode) || !ParseMark(folder.filename().string().substr(strLead.size()), run))
            continue; // no file this program makes: not its to judge by
        const SVerdict verdict = RunOf(run, lock);
        switch (verdict.eRun) {
        case ERun::eRunning: break;
        case ERun::eCannotTell:
            if (verdict.bToTell)
                FileSetParts::TellRunUnknown(bFolderStands ? folder : lock, verdict, FileSetParts::ELeftKind::eRunFolder);
            break;
        case ERun::eEnded:
            if (bFolderStands)
                CFolderCall::RemoveTreeHeld(folder, ec);
            if (!ec)
                CFolderCall::UnlinkHeld(lock);
            break;
        }
    }
}
