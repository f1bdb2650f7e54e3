#include "pbz/PbzInterruptedRuns.h"

#include "afx/AtomicFile.h"
#include "afx/Digest.h"
#include "afx/FileException.h"
#include "afx/FileLockWait.h"
#include "afx/FileWriters.h"
#include "afx/FolderCall.h"
#include "afx/FolderIdentity.h"
#include "afx/HeldFolder.h"
#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "afx/RunMark.h"
#include "afx/ThisMachine.h"
#include "dbi/DbiCommitMark.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiFileVfs.h"
#include "eav/EavException.h"
#include "eav/EavLockClient.h"
#include "pbz/PbzMDFRestoreRecord.h"
#include "pbz/PbzRestoreJudgement.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ETrace = CPbzInterruptedRuns::ETrace;
using ERead = CPbzMDFRestoreRecord::ERead;
using SRecord = CPbzMDFRestoreRecord::SRecord;

// No master data file comes near it.
constexpr size_t s_nHostDataBound = size_t(1) << 30;

// What the door did already in this command, by the kind of trace: a line told, a folder scanned. A second pass
// (a restore's, under its lock, after the one before its read of the host master data) neither tells a line
// again nor scans a folder again where nothing new stands in it.
enum class EDone
{
    eTold,
    eScanned,
};
bool IsFirstTime(ETrace eTrace, EDone eDone, const std::string& strWhat)
{
    static auto& s_setDone = *new std::set<std::tuple<ETrace, EDone, std::string>>;
    return s_setDone.insert({eTrace, eDone, strWhat}).second;
}

// Tells strLine on stderr ("tarmex: <line>", shown escaped), once in the command.
void Tell(ETrace eTrace, const std::string& strLine)
{
    if (!IsFirstTime(eTrace, EDone::eTold, strLine))
        return;
    std::fprintf(stderr, "tarmex: %s\n", TerminalText(strLine).c_str());
    std::fflush(stderr);
}

// The bytes of the host master data file; none when it cannot be read whole.
std::optional<std::string> ReadBytes(const fs::path& path)
{
    std::string strBytes;
    if (CFolderCall::ReadFileHeld(path, s_nHostDataBound, strBytes) != 0 || strBytes.size() > s_nHostDataBound)
        return std::nullopt;
    return strBytes;
}

// Whether two lock folders are one: by what the system tells of both where both stand, else by their names.
bool IsOneLockFolder(const fs::path& first, const fs::path& second)
{
    struct stat statFirst = {};
    struct stat statSecond = {};
    if (CFolderCall::StatHeld(first, statFirst) == 0 && CFolderCall::StatHeld(second, statSecond) == 0)
        return statFirst.st_dev == statSecond.st_dev && statFirst.st_ino == statSecond.st_ino;
    std::error_code ec;
    std::error_code ecSecond;
    return CFolderCall::WeaklyCanonicalNamed(first, ec) == CFolderCall::WeaklyCanonicalNamed(second, ecSecond) && !ec && !ecSecond;
}

// Holds the restore lock of the rules at pathRules for a look at a trace of a restore into them, when nobody
// else holds it, and says what the look found. A record names the rules its restore wrote into, and that
// restore holds the lock beside those rules: the lock of the rules this run uses tells nothing of it when they
// are others (a copy of the rules at another path, a second installation, another user's rules).
class CRestoreLockLook
{
public:
    explicit CRestoreLockLook(const fs::path& pathRules) : m_rules(pathRules)
    {
        const fs::path folder = pathRules.parent_path() / "locks";
        try {
            if (IsOneLockFolder(folder, PathFromCString(CEavLockClient::GetLockDirectory())))
                LookAtOwn();
            else
                LookAt(folder);
        } catch (CEavException& e) {
            m_eLook = ERestoreLockLook::eNotTaken;
            m_strHolder = e.GetText();
        }
    }
    ~CRestoreLockLook()
    {
        if (m_bHeld)
            CEavLockClient::GetObjectW()->CheckIn(CPbzMDFRestoreRecord::GetRestoreLockName(), CString());
        if (m_fdOther >= 0)
            ::close(m_fdOther); // lets the lock go
    }
    CRestoreLockLook(const CRestoreLockLook&) = delete;
    CRestoreLockLook& operator=(const CRestoreLockLook&) = delete;

    // Whether a restore into these rules may still run.
    SRestoreRunVerdict Judge() const { return JudgeRecordsRestoreRunning(m_eLook, m_strHolder); }
    bool IsEnded() const { return Judge().eRun == CRunMark::ERun::eEnded; }
    bool IsHeldByAnother() const { return m_eLook == ERestoreLockLook::eHeld; }
    const fs::path& GetRules() const { return m_rules; }

private:
    // The rules in use: their lock is the lock service's, which this process may hold already (its own
    // restore, cut off by an error, settles its record).
    void LookAtOwn()
    {
        CEavLockClient* pClient = CEavLockClient::GetObjectW();
        const CString strName = CPbzMDFRestoreRecord::GetRestoreLockName();
        const bool bOurs = pClient->IsCheckedOut(strName);
        m_bHeld = pClient->CheckOut(strName, L"a look at a restore cut off", &m_strHolder);
        if (!m_bHeld)
            m_eLook = ERestoreLockLook::eHeld;
        else if (!pClient->KeepsOthersOut(strName))
            m_eLook = ERestoreLockLook::eNotKept, m_strHolder = L"lock folder " + CEavLockClient::GetLockDirectory();
        else
            m_eLook = bOurs ? ERestoreLockLook::eHeldByUs : ERestoreLockLook::eFree;
    }
    // Other rules: their lock file is taken as the lock service takes one, and held until the look ends.
    void LookAt(const fs::path& folder)
    {
        const CString strFolder = L"lock folder " + CStringFromPath(folder);
        m_fdOther = CEavLockClient::OpenLockFileOf(folder, CPbzMDFRestoreRecord::GetRestoreLockName());
        const int iLock = CFileLockWait::TryLock(m_fdOther);
        if (iLock == 0) {
            m_eLook = ERestoreLockLook::eFree;
        } else if (iLock == EWOULDBLOCK) {
            m_eLook = ERestoreLockLook::eHeld;
            m_strHolder = CEavLockClient::ReadHolderOf(m_fdOther) + L" (" + strFolder + L")";
        } else {
            m_eLook = ERestoreLockLook::eNotKept;
            m_strHolder = strFolder;
        }
    }

    fs::path m_rules;
    bool m_bHeld = false; // the lock service's check-out of the own lock
    int m_fdOther = -1;   // the lock file of other rules, locked when the look took it
    ERestoreLockLook m_eLook = ERestoreLockLook::eNotTaken;
    CString m_strHolder; // the holder, the lock folder or the refusal, for the user
};

// The names of ended runs' files beside the master data file source that are the door's: the file's own and
// its record's, under temporary names or in a set they were taking their names with.
std::function<bool(const CString&)> NamesBeside(const fs::path& source)
{
    return [strSource = CStringFromPath(source.filename()), strRecord = CStringFromPath(CPbzMDFRestoreRecord::PathOf(source).filename())](
               const CString& strOf) { return strOf == strSource || strOf == strRecord; };
}

CString FolderOf(const fs::path& source) { return CStringFromPath(source.has_parent_path() ? source.parent_path() : fs::path(".")); }

// Who finishes what this run could not, where source lies in a folder this user may not write: a user who may
// (named as the system gives them), by loading the file once.
std::string WhoMayFinish(const fs::path& source, const std::string& strWhat)
{
    const fs::path folder = source.parent_path();
    SWriteRights rights;
    const std::string strWriters = WriteRightsOf(folder, rights) ? " (" + WritersText(rights) + ")" : std::string();
    return "a user who may write " + folder.string() + strWriters + " " + strWhat + " by loading " + source.string() +
           " once (tarmex check or tarmex job with --host-data)";
}

// Removes the record at record; empty once it is gone, else why it stands (the system's words).
std::string RemoveRecord(const fs::path& record)
{
    if (CFolderCall::UnlinkHeld(record) == 0)
        return std::string();
    const int iErr = errno;
    struct stat status = {};
    if (CFolderCall::LStatHeld(record, status) != 0 && CPbzMDFRestoreRecord::IsNoRecordThere(errno))
        return std::string();
    return std::strerror(iErr);
}

// Finishes, drops or leaves the record of a restore into the master data file source, judged under the restore
// lock of the rules it names (lock: the look taken before the scan of its folder, taken anew where the record
// names other rules now). Throws what a read or write of the files throws; the caller tells it.
void SettleRecord(const fs::path& source, std::optional<CRestoreLockLook>& lock)
{
    const fs::path pathRecord = CPbzMDFRestoreRecord::PathOf(source);
    const std::string strRecord = pathRecord.string();
    const std::string strSource = source.string();
    const std::string strAgain = "restore the backup again to finish it, or remove " + strRecord + " to keep the host master data as they are";
    SRecord record;
    std::string strWhy;
    switch (CPbzMDFRestoreRecord::Read(pathRecord, source, record, strWhy)) {
    case ERead::eNone:
        return;
    case ERead::eCannotLook:
        // Nothing was read: whether a record stands there at all is not known, so none is named as left.
        Tell(ETrace::eRestoreRecord, "warning: whether a restore into " + strSource + " is still to be finished cannot be told, as " + strRecord +
                                         ", where its record would lie, " + strWhy + "; a user who may look there (the one who ran the restore, or " +
                                         "root) settles it by loading " + strSource + " once (tarmex check or tarmex job with --host-data)");
        return;
    case ERead::eRefused:
        Tell(ETrace::eRestoreRecord, "warning: " + strRecord + " was left as it is and not read: " + strWhy + ", so it is no record of a restore " +
                                         "of a user who may write the host master data; if it is, whether the last restore into " + strSource +
                                         " was done cannot be told: " + strAgain);
        return;
    case ERead::eNotWhole:
        Tell(ETrace::eRestoreRecord, "warning: " + strRecord + " is no whole record of a restore of fabrication data, so the last restore into " +
                                         strSource + " cannot be told done or not; " + strAgain);
        return;
    case ERead::eRead:
        break;
    }
    // Any restore, of any machine or container sharing these rules, holds the lock until its file is in
    // place, and the system lets it go when the restore ends however it ends: while somebody else holds it,
    // the record may be that restore's, going on. A process number would tell nothing: it is given again to
    // a new process, and means nothing on another machine.
    if (!lock || lock->GetRules() != record.pathMarked)
        lock.emplace(record.pathMarked);
    if (const SRestoreRunVerdict running = lock->Judge(); running.eRun != CRunMark::ERun::eEnded) {
        if (lock->IsHeldByAnother())
            Tell(ETrace::eRestoreRecord, "note: " + strRecord + " is left as it is: " + running.strWhy.ToUtf8() + "; the next run looks at it again");
        else
            Tell(ETrace::eRestoreRecord, "warning: " + strRecord + " is left as it is: " + running.strWhy.ToUtf8() +
                                             "; once no restore runs on any machine sharing these rules, " + strAgain);
        return;
    }
    const CDbiCommitMark::SFound found = CDbiCommitMark::Look(record.pathMarked);
    const std::string strMarked = record.pathMarked.string();
    // The record left as it is, its commit not to be judged by the rules at the recorded path, with the step
    // that finishes it.
    auto tellUnjudged = [&](const CString& strUnjudged, const std::string& strStep) {
        Tell(ETrace::eRestoreRecord, "warning: the last restore into " + strSource + " is left as it is: it was cut off after it kept its " +
                                         "fabrication data (in " + strRecord + "), and whether its rules were committed cannot be told (" + strMarked +
                                         ": " + strUnjudged.ToUtf8() + "), so its fabrication data were not put into " + strSource + "; " + strStep);
    };
    // Where the rules it wrote into are back at their path (on the machine or in the container that restored,
    // or put back in place of a copy), the next run there judges it.
    const std::string strPutBack = "a run that finds the rules it was restored into at " + strMarked +
                                   " (on the machine or in the container that restored it, or those rules put back there) finishes it, or " +
                                   strAgain;
    if (const SIdentityVerdict rules = JudgeRulesDatabase(record.strRulesId, found.database); rules.eAnswer != EIdentity::eSame) {
        if (record.strRulesId.empty()) // no run can tell it: the record names no rules
            tellUnjudged(rules.strWhy, strAgain);
        else if (!found.database.bRead)
            tellUnjudged(rules.strWhy, "once " + strMarked + " can be read, the next run finishes it, or " + strAgain);
        else
            tellUnjudged(rules.strWhy, strPutBack);
        return;
    }
    // A set the killed restore was putting its file in place with that the scan before could not settle: what
    // the file holds now cannot be judged.
    if (const std::vector<fs::path> vctStanding = CAtomicFile::StandingSets(FolderOf(source), NamesBeside(source)); !vctStanding.empty()) {
        Tell(ETrace::eRestoreRecord, "warning: the last restore into " + strSource + " is left as it is: the set its file was being put in place " +
                                         "with (" + vctStanding.front().string() + ") could not be settled, as said above, so what " + strSource +
                                         " holds now cannot be judged; its record " + strRecord + " stays, and once that set is settled, the " +
                                         "next run finishes the restore, or " + strAgain);
        return;
    }
    // What the record leaves once it is gone, for the line that tells it: nothing, or that it stands still
    // and who removes it. Its mark goes only after it (see CPbzMDFRestoreRecord::Remove).
    auto settle = [&]() -> std::string {
        if (const std::string strStands = RemoveRecord(pathRecord); !strStands.empty())
            return "; its record " + strRecord + " could not be removed (" + strStands + ") and stays with its mark: " +
                   WhoMayFinish(source, "removes it");
        CDbiCommitMark::Remove(record.pathMarked, record.strCommitId);
        return std::string();
    };
    // A copy of a record that a run settled already (put back with a snapshot or a copy of its folder): its
    // rules keep its mark among the settled ones, so its restore is over, finished or dropped.
    if (IsSettledRestore(record.strCommitId, found.marks)) {
        const std::string strStands = RemoveRecord(pathRecord);
        Tell(ETrace::eRestoreRecord, strRecord + " is a copy of the record of a restore into " + strSource + " that was settled already (the " +
                                         "rules " + strMarked + " keep its mark among the settled ones: put back from a snapshot or a copy of " +
                                         "its folder?); " +
                                         (strStands.empty() ? "it was removed, and " + strSource + " was left as it is"
                                                            : "it could not be removed (" + strStands + "): " + WhoMayFinish(source, "removes it")));
        return;
    }
    const SIdentityVerdict committed = JudgeRestoreCommit(record.strCommitId, record.bBegunFirst, found.marks);
    if (committed.eAnswer == EIdentity::eAnother) {
        const std::string strLeft = settle();
        Tell(ETrace::eRestoreRecord, "a restore cut off before its commit left " + strRecord + "; the rules and " + strSource +
                                         " are as they were before it" + (strLeft.empty() ? ", and the record was removed" : strLeft));
        return;
    }
    if (committed.eAnswer == EIdentity::eCannotTell) {
        tellUnjudged(committed.strWhy, record.strCommitId.empty() ? strAgain : strPutBack);
        return;
    }
    const std::optional<std::string> strNow = ReadBytes(source);
    const unsigned long long nNow = strNow ? CDigest::Of(*strNow) : 0;
    if (strNow && nNow == record.nBrought) {
        // Killed after its file took its name, before it removed its record: its work stands whole.
        const std::string strLeft = settle();
        Tell(ETrace::eRestoreRecord, "the last restore was cut off after its work stood whole: its rules were committed and " + strSource +
                                         " holds its fabrication data, so it took effect" +
                                         (strLeft.empty() ? "; its record " + strRecord + " was removed" : strLeft));
        return;
    }
    if (!strNow || nNow != record.nReplaced) {
        Tell(ETrace::eRestoreRecord, "warning: the last restore is half done: its rules were committed, but " + strSource +
                                         " was changed since it was cut off, so its fabrication data (kept in " + strRecord +
                                         ") were not put into it; " + strAgain);
        return;
    }
    // A file of several names (a snapshot made by `cp -al`) would be parted from its other names by a new file
    // in its place, which every writer of a replaced file refuses: the record stays until it has one name.
    const CString strSeveral = CHeldFolder::RefuseSeveralNames(
        source, source, L"host master data file",
        CString::FromUtf8("the last restore into it, whose rules were committed, stays unfinished, its record " + strRecord +
                          " with it; once the file has a name of its own, the next run that loads it finishes the restore"));
    if (!strSeveral.IsEmpty()) {
        Tell(ETrace::eRestoreRecord, "warning: " + strSeveral.ToUtf8());
        return;
    }
    CAtomicFile file(CStringFromPath(source));
    const CAtomicFile::SAccessLost lost = file.KeepTargetAccess();
    file.Write(record.strText.data(), record.strText.size());
    file.Commit();
    CPbzMDFRestoreRecord::TellAccessLost(source, lost);
    const std::string strLeft = settle();
    Tell(ETrace::eRestoreRecord, "the last restore was cut off after its rules were committed; its fabrication data are now put into " + strSource +
                                     strLeft);
}

// Settles what cut-off runs left beside the master data file source (named whole): its folder's sets and
// temporary files first, then its record.
void SettleHostData(const fs::path& source) noexcept
{
    try {
        // The record's run is judged by its lock before the folder is scanned: a restore whose lock is free has
        // ended, whatever process has its number now, so what it left beside the file goes with the one scan,
        // before anything reads the file. Judged the other way round, the record would be settled by the new
        // text a moment before the set's clean-up puts the old one back.
        const fs::path pathRecord = CPbzMDFRestoreRecord::PathOf(source);
        SRecord early;
        std::string strWhy;
        const ERead eEarly = CPbzMDFRestoreRecord::Read(pathRecord, source, early, strWhy);
        std::optional<CRestoreLockLook> lock;
        if (eEarly == ERead::eRead)
            lock.emplace(early.pathMarked);
        // A folder is scanned once a command, and again only where a record stands: a restore of this command
        // that failed around its commit, or one that committed while this command read, left its files since.
        if (IsFirstTime(ETrace::eFileSetJournal, EDone::eScanned, source.string()) || eEarly != ERead::eNone) {
            std::optional<CRunMark::CEndedRun> ended;
            if (lock && lock->IsEnded())
                ended.emplace(early.strRun);
            CAtomicFile::RemoveAbandoned(FolderOf(source), NamesBeside(source));
        }
        SettleRecord(source, lock);
    } catch (CFileException* pException) {
        Tell(ETrace::eRestoreRecord, "warning: the last restore is half done: its fabrication data could not be put into " + source.string() +
                                         " (" + pException->GetMessage().ToUtf8() + "); " + WhoMayFinish(source, "finishes it") +
                                         ", or restore the backup again");
        pException->Delete();
    } catch (CEavException& e) {
        Tell(ETrace::eRestoreRecord, "warning: the last restore into " + source.string() + " cannot be told done or not: " + e.GetText().ToUtf8());
    } catch (const std::exception& e) {
        Tell(ETrace::eRestoreRecord, std::string("warning: the last restore into ") + source.string() + " cannot be told done or not: " + e.what());
    }
}

// What a look for the record a mark names found, from where this run stands.
struct SRecordLook
{
    enum class EThere
    {
        eStands,     // a record stands at the mark's place (or one that cannot be read)
        eNone,       // the place is this run's and stands, and holds no record
        eCannotTell, // the place is not this run's, or not as the restore met it: strWhy says why
    } eThere = EThere::eCannotTell;
    std::string strWhy; // words after "whether its record <record> still stands cannot be told here: "
};

// Whether a record stands for mark, looked for only where this run sees the mark's place: the machine that
// restored, and there the very folder the record was to lie in. A mark of an earlier version names a path
// alone; it is looked for only by a run that loads the file it names (setLoaded: their notes), whose folder
// the user named.
SRecordLook LookForRecord(const CDbiCommitMark::SMark& mark, const std::set<std::string>& setLoaded)
{
    using EThere = SRecordLook::EThere;
    const fs::path source(mark.strNote);
    const fs::path record = CPbzMDFRestoreRecord::PathOf(source);
    auto there = [](int iLook, int iErr) {
        if (iLook == 0)
            return SRecordLook{EThere::eStands, std::string()};
        if (CPbzMDFRestoreRecord::IsNoRecordThere(iErr))
            return SRecordLook{EThere::eNone, std::string()};
        return SRecordLook{EThere::eCannotTell, std::string("it cannot be looked at (") + std::strerror(iErr) + ")"};
    };
    if (mark.strPlace.empty()) {
        if (!setLoaded.count(mark.strNote))
            return {EThere::eCannotTell, "the mark, of an earlier version, names the record by its path alone, so only a run that loads " +
                                             mark.strNote + " looks for it there"};
        struct stat status = {};
        const int iLook = CFolderCall::LStatHeld(record, status);
        return there(iLook, errno);
    }
    CPbzMDFRestoreRecord::SPlace place;
    if (!CPbzMDFRestoreRecord::ParsePlace(mark.strPlace, place))
        return {EThere::eCannotTell, "the mark's place is no place this program writes"};
    const std::string& strMachine = CThisMachine::MachineId();
    if (strMachine.empty())
        return {EThere::eCannotTell, "this machine has no machine id, so no place can be told to be on it"};
    if (place.strMachine != strMachine)
        return {EThere::eCannotTell, "it lies on another machine (machine id " + place.strMachine + ")"};
    const fs::path folder = source.parent_path();
    const int fd = CFolderCall::OpenHeld(folder, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int iErr = errno;
        if (iErr == ENOENT || iErr == ENOTDIR)
            return {EThere::eCannotTell, "its folder " + folder.string() + " is not there (a share not mounted yet, a folder renamed?)"};
        return {EThere::eCannotTell, "its folder " + folder.string() + " cannot be opened (" + std::strerror(iErr) + ")"};
    }
    SFolderIdentity now;
    SRecordLook look{EThere::eCannotTell, std::string()};
    if (!FolderIdentityOf(fd, now)) {
        look.strWhy = "its folder " + folder.string() + " cannot be looked at (" + std::strerror(errno) + ")";
    } else if (const SIdentityVerdict verdict = JudgeFolder(place.folder, now); verdict.eAnswer != EIdentity::eSame) {
        look.strWhy = "its folder " + folder.string() + " here " + verdict.strWhy.ToUtf8();
    } else {
        struct stat status = {};
        const int iLook = CFolderCall::LStatIn(fd, record.filename().c_str(), status);
        look = there(iLook, errno);
    }
    ::close(fd);
    return look;
}

// Removes the marks of ended restores in strMarkDatabase whose records are gone from a place this run sees (a
// kill between a record's removal and its mark's, a removal the rules refused, a restore cut off before it
// wrote its record), and names once each mark whose place it does not see. own: the look at the restore lock
// of those rules, taken before the marks are read.
void SettleMarks(const CString& strMarkDatabase, const fs::path& rules, const CRestoreLockLook& own, const std::set<std::string>& setLoaded)
{
    // A restore writes its record after its mark and before its commit, under this lock, and removes its
    // record before its mark: while nobody else holds it, a mark without a record is a settled restore's or
    // one cut off before its record.
    if (!own.IsEnded())
        return;
    std::vector<CDbiCommitMark::SMark> vctMarks;
    try {
        vctMarks = CDbiCommitMark::ReadMarks(strMarkDatabase);
    } catch (CEavException&) {
        return; // rules that cannot be read keep their marks: the command's own read of them names why, once
    }
    for (const CDbiCommitMark::SMark& mark : vctMarks) {
        // A mark of an earlier version names no record before its commit: whether one holds it cannot be told.
        if (mark.strNote.empty())
            continue;
        const std::string strRecord = CPbzMDFRestoreRecord::PathOf(mark.strNote).string();
        const SRecordLook look = LookForRecord(mark, setLoaded);
        if (look.eThere == SRecordLook::EThere::eStands)
            continue;
        if (look.eThere == SRecordLook::EThere::eCannotTell) {
            Tell(ETrace::eCommitMark,
                 "note: the mark of a restore into " + mark.strNote +
                     (mark.bCommitted ? " whose rules were committed" : " that was cut off before its commit") + " stays in " + rules.string() +
                     ": whether its record " + strRecord + " still stands cannot be told here, as " + look.strWhy + "; " +
                     (mark.bCommitted ? "a run that sees that folder as the restore left it (on the machine that restored) finishes the restore "
                                        "where it is not finished and removes the mark: tarmex check with --host-data " + mark.strNote + " there"
                                      : "it misleads nobody, and a run that sees that folder as the restore left it (on the machine that "
                                        "restored) removes it"));
            continue;
        }
        CString strWhy;
        if (!CDbiCommitMark::Remove(rules, mark.strId, &strWhy)) {
            Tell(ETrace::eCommitMark, "note: the mark of an ended restore into " + mark.strNote + " could not be removed from " + rules.string() +
                                          " (" + strWhy.ToUtf8() + "); it misleads nobody, as its record is gone, and the next run of a user who " +
                                          "may write the rules removes it");
            continue;
        }
        Tell(ETrace::eCommitMark, mark.bCommitted ? "the mark of an ended restore into " + mark.strNote + " was removed from the rules: its record " +
                                                        strRecord + " is gone (settled already, or removed by hand)"
                                                  : "the mark of a restore into " + mark.strNote + " that was cut off before its commit was removed " +
                                                        "from the rules: no record of it stands (it was cut off before it wrote one, or its record " +
                                                        "was dropped already), so nothing of that restore stands in the rules or in that file");
    }
}

// Tells each change of the rules that SQLite rolled back so far in this command (see DbiTakeRolledBack).
void TellRolledBack()
{
    for (const fs::path& rules : DbiTakeRolledBack())
        Tell(ETrace::eRulesJournal, "note: a change of the rules file " + rules.string() + " was cut off in its commit (a restore, a table-number " +
                                        "update or a database tool ended as it wrote): it was rolled back as the rules were read, so nothing of " +
                                        "it stands");
}

} // namespace

void CPbzInterruptedRuns::Settle(const SReading& reading, const CString& strMarkDatabase) noexcept
{
    try {
        std::vector<fs::path> vctSources;
        std::set<std::string> setLoaded; // the marks' notes of the files the command loads
        for (const fs::path& hostData : reading.vctHostData) {
            std::error_code ec;
            vctSources.push_back(fs::absolute(hostData, ec));
            setLoaded.insert(CPbzMDFRestoreRecord::MarkNoteOf(hostData));
        }
        // Most runs find no mark and no record: the restore lock is then not taken (a look at a record or a mark
        // decides nothing before it is).
        bool bMarks = false;
        try {
            bMarks = !CDbiCommitMark::ReadMarks(strMarkDatabase).empty();
        } catch (CEavException& e) {
            if (reading.bEveryMarkedRecord)
                Tell(ETrace::eCommitMark, "warning: whether a restore was cut off cannot be told: the rules' restore marks cannot be read (" +
                                              e.GetText().ToUtf8() + ")");
        }
        // The rules are read now: a change of them that was cut off in its commit is rolled back, and told first.
        TellRolledBack();
        const bool bRecord = std::any_of(vctSources.begin(), vctSources.end(), [](const fs::path& source) {
            struct stat status = {};
            return CFolderCall::LStatHeld(CPbzMDFRestoreRecord::PathOf(source), status) == 0 || !CPbzMDFRestoreRecord::IsNoRecordThere(errno);
        });
        std::error_code ec;
        const fs::path rules = fs::absolute(DbiGetDatabasePath(strMarkDatabase), ec);
        std::optional<CRestoreLockLook> own;
        if (bMarks || bRecord)
            own.emplace(rules);
        // Under that lock, every record a mark names, for a change of the rules: a record that could not be
        // settled keeps its mark, and the restores after it add their own beside it.
        if (reading.bEveryMarkedRecord && bMarks) {
            try {
                for (const CDbiCommitMark::SMark& mark : CDbiCommitMark::ReadMarks(strMarkDatabase)) {
                    if (!mark.bCommitted || mark.strNote.empty())
                        continue;
                    const fs::path source(mark.strNote);
                    if (std::find(vctSources.begin(), vctSources.end(), source) == vctSources.end())
                        vctSources.push_back(source);
                }
            } catch (CEavException&) {
            }
        }
        for (const fs::path& source : vctSources)
            SettleHostData(source);
        if (own)
            SettleMarks(strMarkDatabase, rules, *own, setLoaded);
    } catch (...) {
        // What could not be settled is left: each step names what it leaves.
    }
    TellRolledBack(); // a change the door's own reads of the rules rolled back
}
