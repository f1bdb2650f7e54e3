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
// Used for one job: Begin, write the staged files (GetStagedJob, GetStagedSide), perhaps RewriteSide,
// DropSide or Restage, then Publish (or nothing: the destructor discards). Faults throw CFileException*.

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

    CTarmexJobFilePair() = default;
    ~CTarmexJobFilePair(); // Discard unless published
    CTarmexJobFilePair(const CTarmexJobFilePair&) = delete;
    CTarmexJobFilePair& operator=(const CTarmexJobFilePair&) = delete;

    // Begins a pair for strJobPath with its side file under strSidePath (beside the job file as a rule; a
    // released job's side file lies in the output folder while the job file lies elsewhere). eSide eWritten
    // stages a side file to be written; bReplace false: neither file may replace an existing one (a numbered
    // job's new files). What an earlier Begin staged is discarded first.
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

    // Writes the side file again under a new temporary name through fnWrite, which answers whether it listed
    // a group; the old staged side file goes, and where nothing was listed the pair has no side file. On a
    // fault the new file goes, the old staged one stays and CFileException* passes on. REQUIRES: HasSideFile.
    void RewriteSide(const std::function<bool(CStdioFile&)>& fnWrite);
    // Runs fnWrite, a writer of file: a fault of the file's own write that the writer's catch chain turned into a
    // general exception (CEavException) passes on as the CFileException* it is, naming the file, so that a full
    // disk is told as one. Every other exception passes on as it is.
    static void RunWriter(const CStdioFile& file, const std::function<void()>& fnWrite);
    // The pair has no side file: the staged one goes.
    void DropSide() noexcept;
    // The side file that stands under the side name stays as it is (see ESide::eKept); a staged one goes.
    void KeepSide() noexcept;

    // Moves the staged job file and, with eWritten, the staged side file onto their names together (the side
    // file first, so that whoever sees the job file finds its side file), as CAtomicFile::MoveTogether does;
    // with eNone an earlier side file under the side name is a file of the same set that the set removes: it
    // leaves its name before the job file takes its own and stays aside, named by the set's journal, until the
    // set is whole, so that at no moment a side file stands beside a job file it does not belong to, and a kill
    // at any point leaves the earlier pair for the next run to put back. fnRenaming as for MoveTogether.
    // Answers the earlier side file that was removed (empty: none), for the caller to tell. On a fault the
    // earlier side file is back under its name, the staged files are as they were (see IsJournalStanding) and
    // CFileException* passes on. REQUIRES: not published.
    CString Publish(const std::function<void()>& fnRenaming = {});
    // Whose the side name is: where the side file lies in another folder than the job file (a released job's
    // side file in the output folder) and a job file of the pair's job file name stands beside it there (an
    // earlier job under the same name), the side name belongs to that job file, and this pair neither writes
    // nor removes it. Answers that job file, empty where the side name is the pair's. Throws CFileException*
    // where the name cannot be looked at.
    CString SideNameOwner() const;

    // After a failed Publish: whether the set's journal stands, so that its files are the journal's and the
    // staged names must not be removed (see CAtomicFile::IsJournalStanding).
    bool IsJournalStanding() const;
    // Forgets the staged files without removing them: they are a standing journal's now.
    void LeaveToJournal() noexcept;

    // Removes what the pair staged and made for a while, unless published, and its intermediate files; never
    // throws. Afterwards the pair is empty.
    void Discard() noexcept;

private:
    // The files of the set Publish moves: the staged side file (eWritten), the staged job file, and with eNone
    // an earlier side file under the side name, to be removed. Throws CFileException* where the side name
    // cannot be looked at.
    std::vector<CAtomicFile::SComplete> SetFiles() const;
    // The staged files alone, the first of which names the set's journal.
    std::vector<CAtomicFile::SComplete> StagedFiles() const;

    CString m_strJobPath;
    CString m_strSidePath;
    CString m_strStagedJob;              // empty once published or discarded
    CString m_strStagedSide;             // empty without a staged side file
    std::vector<CString> m_vctIntermediate;
    ESide m_eSide = ESide::eNone;
    bool m_bReplace = true;
};
