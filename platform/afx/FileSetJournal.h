#pragma once

// CFileSetJournal: the journal of a set of files taking their names together, and the clean-up that takes a
// set whose run was killed back to its old files. The journal is written, whole and synced, before the first
// rename, and removed once every file is in place or taken back; one that outlives its run tells a later run
// which names that run had changed. A set whose files lie in several folders has a journal in each folder
// ("<temporary name of its first file there>.pair"), each naming the whole set, so that the next run in any
// of them finds it; the one of the first file's folder decides: while it stands the set is in flight, once
// it is gone (or emptied) the set is whole, and a journal left in another folder is then only removed.
// Each new file gets a second name only its run makes (its witness) while the journal stands, and the
// identity of its content; a final name holds the run's file while it and the witness name one file, or,
// where they do not (a copy of the file, a folder copied without its links, a file system without links),
// while it holds the same bytes and times the journal records.
// Each journal records the folders of the set as the system gives them (see SFolderIdentity): a folder that is
// missing, another than the one recorded, or one that cannot be told from another, leaves the set, named; a
// missing journal settles a set only in a folder known to be the run's. Only regular files of a user who may
// write the folder they lie in are trusted (see MayHaveWritten): a journal or temporary name of a user who may
// not, or a link, is left and named once on stderr. The clean-up lives in FileSetCleanUp.cpp, its words in FileSetTelling.cpp, what they share in FileSetParts.h.

#include "afx/String.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CFileSetJournal
{
public:
    // A file of the set: complete and synced under its temporary name in its target's folder.
    struct SFile
    {
        std::filesystem::path staged;
        std::filesystem::path target;
        bool bReplace = true; // false: a name that may not be replaced
        bool bRemove = false; // the set removes the file under target (staged is empty): it waits aside until
                              // the set is whole, and goes back under its name where the set is taken back
    };

    // Links the witnesses, chooses where the old file of each replaceable target waits and writes the
    // journals. Throws CFileException* naming the target concerned when that fails; nothing was renamed then,
    // and no journal or witness stays. REQUIRES: the folders of the set are locked.
    explicit CFileSetJournal(const std::vector<SFile>& vctFiles);
    ~CFileSetJournal() = default;
    CFileSetJournal(const CFileSetJournal&) = delete;
    CFileSetJournal& operator=(const CFileSetJournal&) = delete;

    // Where the old file of file i waits while the set is in flight; empty for a name that may not be replaced.
    // For a file the set removes, the name it is moved to.
    const std::filesystem::path& OldPlace(size_t i) const { return m_vctOld[i]; }

    // What became of the journals once every file is in place.
    enum class EWhole
    {
        eRemoved,     // gone: the set is whole, and nothing of it is left
        eEmptied,     // the first journal could not be removed but was emptied: the set is whole, and a later
                      // run removes what is left without undoing it
        eMarkedWhole, // the first journal could be neither removed nor emptied, but the other journals, every
                      // witness and the old files are gone: the set is whole, and a later run in any of its
                      // folders keeps its files, whatever became of them since, and removes the journal
        eStands,      // the first journal stands whole with its witnesses: a later run takes the set back
    };
    // Marks the set whole: removes the journals (the first one first, tried again once), then the witnesses
    // and the old files. Where the first journal stays whole, the other journals go before the witnesses:
    // the first journal without its witnesses is then the mark that the set is whole. strCause gets the
    // system's reason when a journal could not be removed.
    EWhole MarkWhole(CString& strCause);
    // After the set was taken back by its run and the names agree: removes the journals and the witnesses.
    // False when the first journal stays (its removal failed); the witnesses then stay with it.
    bool RemoveAfterTakingBack();

    // The first journal of a set (as MoveTogether was given it); what a caller looks at after a failure.
    static std::filesystem::path FirstJournalOf(const std::filesystem::path& firstStaged);

    // The clean-up of killed runs in folder (see CAtomicFile::RemoveAbandoned).
    static void RemoveAbandoned(const std::filesystem::path& folder, const std::function<bool(const CString&)>& fnOurs,
                                const std::function<bool(const CString&)>& fnNumbered = {});
    // The journals in folder of sets whose first file's name fnOurs accepts, of any run, living or ended, and
    // the ones no look could tell: a set in flight or left, whose final names may hold one file of each run.
    static std::vector<std::filesystem::path> StandingJournals(const std::filesystem::path& folder,
                                                               const std::function<bool(const CString&)>& fnOurs);

private:
    std::vector<std::filesystem::path> m_vctJournals; // the first folder's first
    std::vector<std::filesystem::path> m_vctWitnesses;
    std::vector<std::filesystem::path> m_vctOld;
    size_t m_nRemoved = 0; // the files the set removes: they have no witness
};
