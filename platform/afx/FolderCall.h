#pragma once

// CFolderCall: the one set of calls through which the program names a file. A path in a folder a run holds
// (see CHeldFolder) is asked for relative to the held folder's descriptor (openat, fstatat, unlinkat,
// renameat2, linkat), so that the file lands in the folder that was checked whatever its name leads to now,
// with no help of /proc; any other path is asked for as given: the "Held" calls. The "Named" calls look at a name as the system
// takes it now, never through a hold: for the checks that judge a name itself (a planted link, a hold of the
// same name). The "In" calls name a file in a folder the caller opened. Each answers as its system call does:
// -1 (or false, or null) with errno set. No other file of the program calls the system with a file's name:
// tests/afx/FileCallSeamTest.cpp finds such a call.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <sys/stat.h>
#include <vector>

class CFolderCall
{
public:
    // The bytes of the file open as fd from where it stands, up to nLimit and one more (so that a larger file
    // shows), grown as they come and never to the bound at once: 0, or the errno of the read that failed.
    // The one read of a whole file: every reader of the program reads through it.
    static int ReadOpen(int fd, size_t nLimit, std::string& strBytes);
    // statx(2) of the file open as fd (AT_EMPTY_PATH) with the parts uMask asks for: 0, or -1 with errno.
    static int StatOpen(int fd, unsigned uMask, struct statx& status);
    // The file system's handle of the file open as fd (name_to_handle_at, AT_EMPTY_PATH), its type and bytes:
    // what tells two files of one mount apart where their numbers agree (a share's node, a disk's generation).
    // Empty where the file system gives none.
    static std::string HandleOpen(int fd);

    // ---- Through a hold (the calls named "...Held"): a path in a folder a run holds is asked for relative to the
    // hold's descriptor, any other path as given. SQLite's calls by name come here too (see DbiFileVfs.h). ----

    // openat: a descriptor, or -1 with errno. In a held folder a link at the name's end (where iFlags has no
    // O_NOFOLLOW) is followed only where its maker may write what it leads to (see CPathWalk::OpenIn; EACCES
    // where not), and the file is opened from the folder the walk judged.
    static int OpenHeld(const std::filesystem::path& path, int iFlags, mode_t mode = 0);
    // fstatat without following a link at the end (LStatHeld) or following it (StatHeld): 0, or -1 with errno.
    static int LStatHeld(const std::filesystem::path& path, struct stat& status);
    static int StatHeld(const std::filesystem::path& path, struct stat& status);
    // unlinkat of a file: 0, or -1 with errno.
    static int UnlinkHeld(const std::filesystem::path& path);
    // renameat (uFlags 0) or renameat2 (RENAME_NOREPLACE): 0, or -1 with errno.
    static int RenameHeld(const std::filesystem::path& from, const std::filesystem::path& to, unsigned uFlags);
    // linkat of from's file (not followed) under to: 0, or -1 with errno.
    static int LinkHeld(const std::filesystem::path& from, const std::filesystem::path& to);
    // The names in folder ("." and ".." left out), in the order the system gives them; false with errno when
    // it cannot be read.
    static bool NamesHeld(const std::filesystem::path& folder, std::vector<std::string>& vctNames);
    // The id of the file system the file open as fd lies on, as statfs gives it; 0 where it gives none. A
    // disk's id outlives a mount (ext's is taken from its UUID); a tmpfs gets a new one at every mount.
    static unsigned long long FileSystemIdOf(int fd);
    // Whether path is a regular file or a folder (a link at the end followed, as StatHeld follows it), asked
    // through the hold: false for a name that is not there, and false with ec set where the look itself failed.
    // The same look as std::filesystem's status (StatusHeld, a link at the end followed) and symlink_status
    // (LinkStatusHeld), through the hold: file_type::not_found for a name that is not there, with ec clear.
    static std::filesystem::file_status StatusHeld(const std::filesystem::path& path, std::error_code& ec);
    static std::filesystem::file_status LinkStatusHeld(const std::filesystem::path& path, std::error_code& ec);
    static bool IsRegularFileHeld(const std::filesystem::path& path, std::error_code& ec);
    static bool IsFolderHeld(const std::filesystem::path& path, std::error_code& ec);
    // The size of the file at path (a link at the end followed), through the hold: 0 with ec set where the look
    // failed.
    static std::uintmax_t FileSizeHeld(const std::filesystem::path& path, std::error_code& ec);
    // readlinkat(2) of the link at path into pszBuffer as the system call answers: the bytes (no NUL added), or
    // -1 with errno.
    static ssize_t ReadLinkHeld(const std::filesystem::path& path, char* pszBuffer, size_t nBuffer);
    // access(2) with the effective ids (faccessat, AT_EACCESS): 0, or -1 with errno.
    static int AccessHeld(const std::filesystem::path& path, int iMode);
    // The access ACL of the file at path (a link at the end followed) in the kernel's form (its attribute
    // system.posix_acl_access, see ParseAccessList), read by the file's name and never through a descriptor of
    // the file: closing any descriptor of a file lets go of every POSIX lock this process holds on it (SQLite's
    // on a rules file). In a folder a run holds, the name is read relative to the hold's descriptor
    // (getxattrat; on a system without it, through that descriptor's entry in /proc). 0 with strBytes (empty
    // where the file has no ACL beyond its mode), or the errno: ENOTSUP where the file system keeps no ACLs,
    // ENOSYS where the system gives no way to read it by name relative to the hold.
    static int AccessListHeld(const std::filesystem::path& path, std::string& strBytes);
    // The same of the file pszName in the folder open as fdFolder (an O_PATH descriptor will do; "." for the
    // folder itself), never through a descriptor of the file.
    static int AccessListIn(int fdFolder, const char* pszName, std::string& strBytes);
    // Gives the file or folder open as fd the ACL strBytes (the kernel's form) as its access ACL, or with
    // bDefault as the default ACL a folder passes on to what is made in it; empty: none beyond the mode. 0, or
    // the errno.
    static int SetAccessListOpen(int fd, const std::string& strBytes, bool bDefault);
    // The folder and the folders above it that are missing, made (as std::filesystem::create_directories);
    // false with ec set when one cannot be made.
    static bool MakeFoldersHeld(const std::filesystem::path& folder, std::error_code& ec);
    // The folder from and all it holds copied to the new folder to, through the holds of both (every name of the
    // copy made in the folder judged above it, nothing under to followed): folders and regular files, each with
    // its mode less the umask; anything else (a link, a device) is not copied and fails with ENOTSUP. False with
    // ec set where a part cannot be read or made; what was copied before stays for the caller to remove.
    static bool CopyTreeHeld(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);
    // fopen of path through OpenHeld (the mode's "r", "w" or "a", "+" and "e"): a stream, or null with errno.
    static std::FILE* OpenStreamHeld(const std::filesystem::path& path, const char* pszMode);
    // The bytes of the file at path, up to nLimit and one more (so that a larger file shows): 0, or the
    // errno of the open or read that failed.
    static int ReadFileHeld(const std::filesystem::path& path, size_t nLimit, std::string& strBytes, int iFlags = 0);

    // ---- As named, never through a hold (the calls named "...Named") ----

    // The file or folder at path and all a folder holds removed through the hold, from descriptors only: a link
    // met on the way is removed, never followed, so a link a member of a group folder puts in place of a run's
    // folder leads the removal nowhere else. A name that is not there is no failure. False with ec set.
    static bool RemoveTreeHeld(const std::filesystem::path& path, std::error_code& ec);

    // As named, never through a hold: open(2), stat(2), lstat(2) and readlink(2) (empty when path is no link
    // or cannot be read).
    static int OpenNamed(const std::filesystem::path& path, int iFlags, mode_t mode = 0);
    static int StatNamed(const std::filesystem::path& path, struct stat& status);
    static int LStatNamed(const std::filesystem::path& path, struct stat& status);
    static std::filesystem::path ReadLinkNamed(const std::filesystem::path& path);
    // readlink(2) into pszBuffer as the system call answers: the bytes (no NUL added), or -1 with errno.
    static ssize_t ReadLinkNamed(const std::filesystem::path& path, char* pszBuffer, size_t nBuffer);

    // In the folder open as fdFolder: openat(2) and fstatat(2) without following a link at the end.
    static int OpenIn(int fdFolder, const char* pszName, int iFlags, mode_t mode = 0);
    static int LStatIn(int fdFolder, const char* pszName, struct stat& status);
    // The text of the link open as fdLink (O_PATH | O_NOFOLLOW; readlinkat with an empty name): the very link
    // that was looked at, never one a name holds by now. Empty with errno where it cannot be read.
    static std::string ReadLinkOpen(int fdLink);
    // mkdirat(2) of pszName in the folder open as fdFolder: 0, or -1 with errno.
    static int MakeFolderIn(int fdFolder, const char* pszName, mode_t mode);
    // Gives the nameless file open as fd (O_TMPFILE) the name pszName in the folder open as fdFolder
    // (linkat through /proc): 0, or -1 with errno (ENOENT where /proc is not mounted).
    static int NameNameless(int fd, int fdFolder, const char* pszName);
    // A nameless file (O_TMPFILE with iFlags) in the folder the file at path would lie in, and the name path for
    // it (NameNameless): a descriptor, or -1 with errno (EOPNOTSUPP, EISDIR or EINVAL where the file system has
    // no nameless files); 0, or -1 with errno (EEXIST where the name is taken).
    static int OpenNamelessBeside(const std::filesystem::path& path, int iFlags, mode_t mode);
    static int NameNamelessAt(int fd, const std::filesystem::path& path);

    // write(2) of all of strBytes at fd's offset, taken up again after a signal or a short write: 0, or the
    // errno of the write that failed (EIO for one that wrote nothing).
    static int WriteAll(int fd, std::string_view strBytes);

    // Looks at names, as std::filesystem's calls of the same names do, never through a hold (so "Named"): the
    // status of what a name leads to (StatusNamed) or of the name itself (LinkStatusNamed), the whole path
    // without links (CanonicalNamed: every step must exist; WeaklyCanonicalNamed: the steps that exist),
    // whether two names lead to one file, a file's size; and the folder for temporary files. A look that fails sets ec: a caller answers
    // "cannot tell", never "no file there".
    static std::filesystem::file_status StatusNamed(const std::filesystem::path& path, std::error_code& ec);
    static std::filesystem::file_status LinkStatusNamed(const std::filesystem::path& path, std::error_code& ec);
    static std::filesystem::path CanonicalNamed(const std::filesystem::path& path, std::error_code& ec);
    static std::filesystem::path WeaklyCanonicalNamed(const std::filesystem::path& path, std::error_code& ec);
    static bool EquivalentNamed(const std::filesystem::path& path1, const std::filesystem::path& path2, std::error_code& ec);
    static std::uintmax_t FileSizeNamed(const std::filesystem::path& path, std::error_code& ec);
    static std::filesystem::path TemporaryFolder(std::error_code& ec);
    // Shorthands of StatusNamed for the common questions; a look that fails answers false (and sets ec).
    static bool IsFolderNamed(const std::filesystem::path& path, std::error_code& ec);
    static bool IsRegularFileNamed(const std::filesystem::path& path, std::error_code& ec);
    static bool ExistsNamed(const std::filesystem::path& path, std::error_code& ec);
};
