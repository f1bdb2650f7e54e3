#pragma once

// CHeldFolder: a folder a run reads its own files from or writes into (the rules folder, an output folder, the
// folder of the host master data or of a backup), held open from the moment its name was walked and judged, so
// that every file of the run is read from and lands in the folder that was judged, whatever its name leads to
// later. Another user who may change a folder on the way (who owns the output folder in /tmp, a member of a
// group folder that holds the shared rules) may swap it for a link to a folder of the run's user after the
// walk; a run that named its files by the folder's name would follow that link.
// While a hold lives, At turns a path in the folder into the held folder's descriptor and the name in it, and
// every call of this layer that names a file asks the system relative to that descriptor (see CFolderCall),
// which needs no /proc; messages and journals keep the names the user knows. Not copyable; a hold lets go
// when the object goes.

#include "afx/NameChange.h"
#include "afx/String.h"

#include <filesystem>

struct stat;

class CHeldFolder
{
public:
    CHeldFolder() = default;
    ~CHeldFolder();
    CHeldFolder(CHeldFolder&& other) noexcept;
    CHeldFolder& operator=(CHeldFolder&& other) noexcept;
    CHeldFolder(const CHeldFolder&) = delete;
    CHeldFolder& operator=(const CHeldFolder&) = delete;

    // Walks the folder's name from its first name (see CPathWalk: every link on the way followed only where its
    // maker may write what it leads to, in every folder), makes the folders that are missing with bMake, each in
    // the folder judged above it, and holds the folder reached. A name that leads to another folder than a hold
    // of the same name that lives already (the host's, from its check before the job) is refused. Empty, or the
    // refusal "The <what> <folder> is not used: <why>; <pszLeft>" (the folder named whole and shown escaped);
    // nothing is held then. With bMake, a folder the walk could not make or enter is told as "The <what> <folder>
    // cannot be made: <why>; <pszLeft>" ("Permission denied", "/srv/out is a link to /mnt/gone, where nothing is"), and
    // pstrNotMade, where given, gets that why for the caller's own words.
    CString Hold(const std::filesystem::path& folder, const wchar_t* pszWhat, bool bMake = false,
                 const wchar_t* pszLeft = L"no job was made", std::string* pstrNotMade = nullptr);
    // Holds the folder the file at path lies in, walked as Hold walks it (nothing made), the file's own name
    // judged where it is a link (CPathWalk::FolderOf): the file is then read, made or replaced through the
    // held folder, by its name in it. Empty, or the refusal as Hold words it, naming the file.
    CString HoldFolderOf(const std::filesystem::path& path, const wchar_t* pszWhat, const wchar_t* pszLeft);
    // Holds the folder the file at path stands in once a link at its name is followed (CPathWalk::FolderOfTarget:
    // every link on the way and at the name judged by its maker), for a file that is read and rewritten where it
    // stands, through a link too (a settings file); name gets the file's name in the held folder. Empty, or the
    // refusal as Hold words it, naming the file; piErr, where given, gets the walk's errno (ENOENT where a
    // folder on the way is missing and no link was refused).
    CString HoldFolderOfTarget(const std::filesystem::path& path, const wchar_t* pszWhat, const wchar_t* pszLeft,
                               std::filesystem::path& name, int* piErr = nullptr);
    // How a command writes the file a name the user gave leads to.
    enum class EWrite
    {
        eRead,     // it only reads it
        eInPlace,  // it rewrites the file itself (the settings file under its hold)
        eReplaced, // it writes a new file beside it and renames that over the name (a backup, a filtered job, the host data)
    };
    // The one door for a name the user gives to a file: held as HoldFolderOfTarget holds it (every link on the way
    // and at the name followed only where its maker may write what it leads to), and file set to the file, by the
    // held folder's whole name, which the command then reads and writes there (a new text renamed in beside it), so
    // that a link the user named stays that link. A file of several names (a hard link, as a snapshot of the drive
    // made by `cp -al` gives every file) is one file to all of them and is never parted from them: eInPlace writes
    // all of them, and eReplaced refuses it (RefuseSeveralNames), since a new file under one name would leave the
    // others with the old text. Empty, or the refusal naming the name, where it leads and pszLeft; piErr as for
    // HoldFolderOfTarget.
    CString HoldFileNamed(const std::filesystem::path& named, const wchar_t* pszWhat, const wchar_t* pszLeft, EWrite eWrite,
                          std::filesystem::path& file, int* piErr = nullptr);
    // Whether a file, as the system describes it, is a file of several names that a rewrite must keep together.
    static bool HasSeveralNames(const struct stat& status);
    // The refusal of HoldFileNamed with eReplaced, of file (named by the user as named), with the way that keeps
    // every name (a copy of the file in place of this name); empty where file has one name or cannot be looked at
    // (the write then tells). For a command that first puts back what a killed run of its own left, which kept the
    // earlier file under a second name of its journal until the next run put it back.
    static CString RefuseSeveralNames(const std::filesystem::path& file, const std::filesystem::path& named, const wchar_t* pszWhat,
                                      const wchar_t* pszLeft);
    // Keeps the hold until the process ends, taken out of this object: the rules' connections close as the
    // process ends, after the program's static objects may have ended, and still work from a hold kept so.
    void KeepUntilProcessEnds();

    // Lets go; a hold never taken is no fault.
    void Release() noexcept;

    // The folder's name and what it is for, as given to Hold; empty while nothing is held.
    const std::filesystem::path& GetFolder() const { return m_folder; }
    // The folder's whole name (WholePath, taken once as it was held): a path made from it is asked for through
    // the hold, whatever a link before a ".." in the name given leads to now.
    const std::filesystem::path& GetWhole() const { return m_whole; }
    const CString& GetWhat() const { return m_strWhat; }
    // eYes while the name leads to the held folder, eNo when it leads to another or to nothing, eCannotTell
    // when it cannot be looked at.
    CNameChange::ELook IsStillNamed() const;
    // Where the held folder stands now, as the system names it (through /proc, or without it by walking up
    // from the folder); empty when it was removed or cannot be told.
    std::filesystem::path CurrentPath() const;

    // A path as a descriptor-relative call takes it: the descriptor of the deepest held folder it lies in and
    // the name below that folder ("." for the folder itself), or AT_FDCWD and the path as given. A name of more
    // than one part below the hold is never handed to the system as it stands: CFolderCall walks it from the
    // hold, every link on the way judged. A held folder
    // is known by its whole name and by the name the walk reached it by, every link on the way resolved: SQLite
    // resolves a rules file's name so before it opens it, and its opens still land in the folder judged.
    struct SAt
    {
        int fd;
        std::filesystem::path name;
    };
    static SAt At(const std::filesystem::path& path);

private:
    std::filesystem::path m_folder; // as given
    CString m_strWhat;
    std::filesystem::path m_whole;  // whole (WholePath): what At compares with
    int m_fd = -1;

    // Takes the walk's end as this hold: refused where a hold of the same name holds another folder.
    CString Take(const std::filesystem::path& folder, const std::filesystem::path& whole, int fd, const std::filesystem::path& physical,
                 const wchar_t* pszWhat, const wchar_t* pszLeft);
};
