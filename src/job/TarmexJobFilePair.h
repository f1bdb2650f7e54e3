#pragma once

// CTarmexJobFilePair: a job file and its side file as one pair on their way to their names. The side file lists
// the bars behind the job file's groups of identical bars, so it is true only beside the job file it was written
// with: both are staged under temporary names of this run beside their final names, the side file may be
// written again or dropped while staged, and Publish puts both in place as one. A side file that stands under
// the pair's side name from an earlier run, and that the pair neither replaces nor keeps, goes with the publish:
// it would list bars the new job file may not hold. Files the run made for a while on the way (the temporary job
// file a filter run or length split reads, a step's result that a later step rewrote) belong to the pair too and
// go when it ends. Destroying a pair that was not published removes what it staged; the final names are
// untouched then.
//
// The pair also decides the side file's fate, for every command that writes a job file alike: whose the side
// name is (DecideSideNameOwner), and from what the job file holds once written (CHeldBars, DecideSide) whether
// the side file stays, is written again, or goes. Each verdict has its words (Tell); the callers supply the facts
// and tell what the pair answers.
//
// Used for one job: Begin, perhaps DecideSideNameOwner, write the staged files (GetStagedJob, GetStagedSide),
// perhaps Restage, DecideSide, then Publish (or nothing: the destructor discards). Faults throw CFileException*.

#include "afx/AtomicFile.h"
#include "afx/String.h"

#include <functional>
#include <vector>

class CStdioFile;

class CTarmexJobFilePair
{
public:
    // What becomes of the side file under the pair's side name.
    enum class ESide
    {
        eNone,    // no side file: an earlier one under the name goes with the publish
        eWritten, // the staged side file takes the name
        eKept,    // the side file under the name stays: it still lists only bars the job file holds
    };

    // What the job file holds of the bars it was written from (the records the job wrote, the bars a filter read):
    // for each bar, the bars its head line stands for (its repetition) and whether it stands in the file written;
    // or that this cannot be told (a file read back holds other bars than were written). A side file lists a head
    // line only where it stands for more than one bar, so only such a bar left out can make a side file untrue. A
    // value; it keeps no list of bars.
    class CHeldBars
    {
    public:
        // Nothing can be told of the file, bar by bar.
        static CHeldBars CannotBeTold()
        {
            CHeldBars held;
            held.m_bTold = false;
            return held;
        }
        // A bar whose head line stands for lRepetition bars, and whether it stands in the file written.
        void Bar(long lRepetition, bool bStands)
        {
            if (lRepetition > 1 && !bStands)
                m_bListedLeftOut = true;
        }
        // A bar that a side file may list is not in the file written, as Bar of such a bar tells.
        void ListedBarLeftOut() { m_bListedLeftOut = true; }
        bool CanBeTold() const { return m_bTold; }
        // A bar that a side file may list is not in the file written.
        bool IsListedBarLeftOut() const { return m_bListedLeftOut; }

    private:
        bool m_bTold = true;
        bool m_bListedLeftOut = false;
    };

    // What the pair decided of the side file; each verdict has its words (Tell).
    enum class EVerdict
    {
        eUnchanged,       // nothing to change: the side file at hand (written, or under the name) still lists only bars
                          // the job file holds, or there is none to judge
        eRewritten,       // a listed bar was left out: the side file was written again without it (where nothing was
                          // left to list, the pair has none now, and an earlier one under the name goes)
        eRemoved,         // a listed bar was left out and nobody could write the list again: the side file under the
                          // name went with the publish
        eCannotBeTold,    // what the job file holds cannot be told: no side file goes with it (the staged one dropped,
                          // the one under the name removed with the publish)
        eEarlierRemoved,  // the pair writes no side file, and the earlier one under the name went with the publish
        eLeftToItsJob,    // the side name belongs to the job file beside it (see DecideSideNameOwner): the pair, which
                          // writes no side file, leaves it as it is
        eRefusedForItsJob, // the side name belongs to the job file beside it, and the pair's side file would replace it:
                           // nothing may be published
        eUnreadable,       // the side file under the name is no side file whose list can be read (DecideSideUnreadable):
                           // it went with the publish
        eCarried           // the side file of the job file the pair's was made from (a released job file filtered into
                           // the output folder beside its side file) stays beside the pair's job file, listing only
                           // bars it holds (told by the caller, who knows it was carried)
    };
    // Writes the side file's list again for the bars that stand into the file given; answers whether it listed a
    // group.
    using SideRewriter = std::function<bool(CStdioFile&)>;

    CTarmexJobFilePair() = default;
    ~CTarmexJobFilePair(); // Discard unless published
    CTarmexJobFilePair(const CTarmexJobFilePair&) = delete;
    CTarmexJobFilePair& operator=(const CTarmexJobFilePair&) = delete;

    // Begins a pair for strJobPath with its side file under strSidePath (beside the job file as a rule; a
    // released job's side file lies in the output folder while the job file lies elsewhere). eSide eWritten
    // stages a side file to be written; eKept keeps the side file under the name unless DecideSide finds it
    // untrue; bReplace false: neither file may replace an existing one (a numbered job's new files). What an
    // earlier Begin staged is discarded first.
    void Begin(const CString& strJobPath, const CString& strSidePath, ESide eSide, bool bReplace);
    // New final names for a pair not yet published (a numbered name another run took meanwhile): the side
    // file follows the job file. The staged files keep their names.
    void MoveTo(const CString& strJobPath);

    const CString& GetJobPath() const { return m_strJobPath; }
    const CString& GetSidePath() const { return m_strSidePath; }
    ESide GetSide() const { return m_eSide; }
    bool HasSideFile() const { return m_eSide == ESide::eWritten; }
    // Where the job file and the side file are written before they take their names.
    const CString& GetStagedJob() const { return m_strStagedJob; }
    const CString& GetStagedSide() const { return m_strStagedSide; }

    // A file the run made for a while on the pair's way; it goes when the pair ends, published or not.
    void AddIntermediate(const CString& strPath);
    // The staged job file becomes an intermediate file (a step reads it) and the job file is staged under a
    // new temporary name, which the step writes: no step rewrites a staged file in place. Answers the staged
    // file the step reads.
    CString Restage();

    // Runs fnWrite, a writer of file: a fault of the file's own write that the writer's catch chain turned into a
    // general exception (CEavException) passes on as the CFileException* it is, naming the file, so that a full
    // disk is told as one. Every other exception passes on as it is.
    static void RunWriter(const CStdioFile& file, const std::function<void()>& fnWrite);

    // Whose the side name is, decided before anything is written, both ways between a release and a job into the
    // output folder: where the side file lies in another folder than the job file (a released job's side file in
    // the output folder) and a job file of the pair's job file name stands beside it there (an earlier job under
    // the same name, a filter's target), the side name belongs to that job file; where a side file stands beside
    // the pair's job file name and no job file of that name stands there, it is no side file of a job beside it: it
    // belongs to the release whose job file the folder of released jobs (ReleasedJobsFolder) holds under that name,
    // or, where none can be found (no such folder named, none of the name in it), to a job file that cannot be told.
    // Such a side name this pair neither writes nor removes: a pair with a side file to write answers
    // eRefusedForItsJob (it must not be published), one without keeps that side file as it is and answers
    // eLeftToItsJob. eUnchanged where the side name is the pair's. Publish asks again for roads that did not ask
    // first. Throws CFileException* where a name cannot be looked at.
    // strOwnSource, when given, is the job file the pair's job file is made from (a filter's source), whose side file
    // the pair carries: an owner that is that file is the pair's own.
    EVerdict DecideSideNameOwner(const CString& strOwnSource = CString());
    // Where the side file under the name belongs to strSource, the job file the pair's is made from (a released job file
    // filtered into the output folder, where its side file lies), the pair takes it over to keep (eKept) and judge as its
    // own; answers whether. Throws CFileException* where a name cannot be looked at. REQUIRES: not published.
    bool TakeSideOf(const CString& strSource);
    // The side file under the name, which the pair was to keep (eKept), cannot be read as a side file for strWhy (words
    // that complete "… was removed: "): no side file goes with the job file, the one under the name goes with the
    // publish, and Publish answers eUnreadable. REQUIRES: not published.
    void DecideSideUnreadable(const CString& strWhy);
    // The job file whose groups the side file under the name lists, as Tell names it where that side file goes: the
    // pair's job file unless set (a side file carried from the job file the pair's was made from).
    void SetSideListsOf(const CString& strJob) { m_strSideListsOf = strJob; }
    // Decides the side file's fate from what the job file holds once it is written (held), whatever command wrote
    // it: where that cannot be told, no side file goes with the job file (eCannotBeTold); where every bar a side
    // file may list stands, the side file at hand stays (eUnchanged); where a listed bar was left out, the side
    // file is written again through fnRewrite where the caller can write the list (eRewritten; on a fault the new
    // file goes, the pair stays as it was and CFileException* passes on), and goes where it cannot (eRemoved). A
    // pair without a side file, and a side name that belongs to the job file beside it, are left as they are
    // (eUnchanged). What is decided is carried out by Publish, whose answer tells it. REQUIRES: not published.
    EVerdict DecideSide(const CHeldBars& held, const SideRewriter& fnRewrite = {});

    // Moves the staged job file and, with eWritten, the staged side file onto their names together (the side
    // file first, so that whoever sees the job file finds its side file), as CAtomicFile::MoveTogether does;
    // with eNone an earlier side file under the side name is a file of the same set that the set removes: it
    // leaves its name before the job file takes its own and stays aside, named by the set's journal, until the
    // set is whole, so that at no moment a side file stands beside a job file it does not belong to, and a kill
    // at any point leaves the earlier pair for the next run to put back. fnRenaming as for MoveTogether.
    // Answers what became of the side file, for the caller to tell: eCannotBeTold as DecideSide decided (and any
    // side file the publish removed with it), eLeftToItsJob where a pair without a side file left the one under
    // the name to the job file that owns it (see DecideSideNameOwner) and nobody asked before, eRemoved where the publish removed the side file DecideSide found
    // untrue, eEarlierRemoved where it removed another that the pair does not write, else eUnchanged. On a fault
    // the earlier side file is back under its name, the staged files are as they were (see IsJournalStanding) and
    // CFileException* passes on. REQUIRES: not published.
    EVerdict Publish(const std::function<void()>& fnRenaming = {});

    // The folder of released jobs ("ModelItems" of the installation folder the settings name); empty where the
    // settings name none.
    static CString ReleasedJobsFolder();
    // Where the side file of the job file strJobPath lies, decided in this one place for the job, a release and the
    // filter: a job file in the folder of released jobs (a release's) has its side file in the output folder
    // strOutputFolder, under the job file's name; any other beside it. Empty for a released job file where no output
    // folder is known (strOutputFolder empty), as where it lies cannot be told; pbReleased, when given, tells whether
    // the job file lies in the folder of released jobs.
    static CString SidePathOf(const CString& strJobPath, const CString& strOutputFolder, bool* pbReleased = nullptr);

    // Tells the user what eVerdict, an answer of DecideSideNameOwner or Publish, means for the files named: each
    // verdict its own words, shown and traced (eRefusedForItsJob as an error); nothing for eUnchanged and
    // eRewritten, whose files stand as the job's summary tells.
    void Tell(EVerdict eVerdict) const;

    // After a failed Publish: whether the set's journal stands, so that its files are the journal's and the
    // staged names must not be removed (see CAtomicFile::IsJournalStanding).
    bool IsJournalStanding() const;
    // Forgets the staged files without removing them: they are a standing journal's now.
    void LeaveToJournal() noexcept;

    // Removes what the pair staged and made for a while, unless published, and its intermediate files; never
    // throws. Afterwards the pair is empty.
    void Discard() noexcept;

private:
    // The job file whose the side name is (see DecideSideNameOwner): of the pair's name beside the side file in another
    // folder, or the release's where the side file stands alone, or the side file's own name where its owner cannot be
    // told; empty where the side name is the pair's. Throws CFileException* where a name cannot be looked at.
    CString AnySideNameOwner() const;
    // The same, where the owner is not the job file the pair's is made from (m_strOwnSource), whose side file it carries.
    CString SideNameOwner() const;
    // Whether strOwner, an owner AnySideNameOwner answered, is the job file strJob (empty: none).
    bool IsOwnerTheFile(const CString& strOwner, const CString& strJob) const;
    // Whether the side name is a release's (DecideSideNameOwner found its owner in the folder of released jobs).
    bool IsSideNameReleases() const;
    // The owner of a side name in words: "the job file … beside it, …" or "the released job file …, …".
    CString OwnerWords(const CString& strOwner) const;
    // Writes the side file again under a new temporary name through fnWrite; the old staged side file goes, and
    // where nothing was listed the pair has no side file. On a fault the new file goes, the pair stays as it was
    // and CFileException* passes on.
    void RewriteSide(const SideRewriter& fnWrite);
    // The pair has no side file: the staged one goes.
    void DropSide() noexcept;
    // The files of the set Publish moves: the staged side file (eWritten), the staged job file, and with eNone
    // an earlier side file under the side name that no other job file owns (strOwner empty), to be removed.
    // Throws CFileException* where the side name cannot be looked at, or where a side file to write has an owner.
    std::vector<CAtomicFile::SComplete> SetFiles(const CString& strOwner) const;
    // The staged files alone, the first of which names the set's journal.
    std::vector<CAtomicFile::SComplete> StagedFiles() const;

    CString m_strJobPath;
    CString m_strSidePath;
    CString m_strStagedJob;              // empty once published or discarded
    CString m_strStagedSide;             // empty without a staged side file
    CString m_strSideOwner;              // the job file whose the side name is (DecideSideNameOwner); empty: the pair's
    std::vector<CString> m_vctIntermediate;
    ESide m_eSide = ESide::eNone;
    EVerdict m_eDecided = EVerdict::eUnchanged; // what DecideSide decided, which the publish carries out
    ESide m_eJudged = ESide::eNone;               // the side file DecideSide judged: a removal is told as its only
                                                  // where it judged the one under the name
    CString m_strRemoved;                         // the side file the publish removed; empty: none
    CString m_strUnreadable;                      // why the side file under the name cannot be read (eUnreadable)
    CString m_strSideListsOf;                     // the job file whose groups it lists; empty: the pair's
    CString m_strOwnSource;                       // the job file the pair's is made from, whose side file it carries
    bool m_bReplace = true;
};
