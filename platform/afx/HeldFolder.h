#pragma once

// CHeldFolder: a folder a run writes into, held open from the moment it was checked, so that every file of the
// run lands in the folder that was checked, whatever its name leads to later. Another user who owns the folder
// in a folder everybody may write (such as /tmp) may swap it for a link to a folder of the run's user after
// the check; a run that named its files by the folder's name would follow that link.
// While a hold lives, At turns a path in the folder into the held folder's descriptor and the name in it, and
// every call of this layer that names a file asks the system relative to that descriptor (see CFolderCall),
// which needs no /proc; messages and journals keep the names the user knows. Not copyable; a hold lets go
// when the object goes.

#include "afx/NameChange.h"
#include "afx/String.h"

#include <filesystem>

class CHeldFolder
{
public:
    CHeldFolder() = default;
    ~CHeldFolder();
    CHeldFolder(CHeldFolder&& other) noexcept;
    CHeldFolder& operator=(CHeldFolder&& other) noexcept;
    CHeldFolder(const CHeldFolder&) = delete;
    CHeldFolder& operator=(const CHeldFolder&) = delete;

    // Holds the folder the name leads to now, as the system takes the name (a link the user made is followed,
    // also before a "..": the name was checked before)
    // and looks at the name again: a link another user planted since the check (see DescribePlantedLink) is
    // refused as at the check, and so is a name that leads to another folder than a hold of the same name
    // that lives already (the host's, from its check before the job). Empty, or the refusal ("The <what>
    // <folder> is not used: ..."); nothing is held then.
    CString Hold(const std::filesystem::path& folder, const wchar_t* pszWhat);
    // Lets go; a hold never taken is no fault.
    void Release() noexcept;

    // The folder's name and what it is for, as given to Hold; empty while nothing is held.
    const std::filesystem::path& GetFolder() const { return m_folder; }
    const CString& GetWhat() const { return m_strWhat; }
    // eYes while the name leads to the held folder, eNo when it leads to another or to nothing, eCannotTell
    // when it cannot be looked at.
    CNameChange::ELook IsStillNamed() const;
    // Where the held folder stands now, as the system names it (through /proc, or without it by walking up
    // from the folder); empty when it was removed or cannot be told.
    std::filesystem::path CurrentPath() const;

    // A path as a descriptor-relative call takes it: the descriptor of the deepest held folder it lies in and
    // the name below that folder ("." for the folder itself), or AT_FDCWD and the path as given.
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
};
