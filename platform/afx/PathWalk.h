#pragma once

// CPathWalk: the one way this program resolves a path it reads as its own or writes into (the rules folder,
// its lock folder, an output folder, the host master data, a backup file, a filter's target): from its first
// name, one part at a time, each part opened without following it (O_PATH | O_NOFOLLOW) and looked at on that
// descriptor. A link on the way is read from the very link looked at and followed only where whoever made it
// may write what it leads to: its owner is the administrator, this user, or a user WriterVerdict (FileWriters.h)
// says may write the file or folder it leads to; "cannot tell" refuses too, with the way out. That holds in
// every folder, sticky or not: a member of a group folder who puts a link to a folder of the administrator's
// there must not lead the administrator's runs into it. ".." is taken as the system takes it, from the folder
// reached (after a link, the parent of what the link leads to). A folder made on the way is made in the folder
// judged above it, and only once that folder was judged. The walk ends in a descriptor the caller holds (see
// CHeldFolder) and works from: what was judged is what is used, whatever the names lead to later.

#include <filesystem>
#include <string>
#include <sys/types.h>

class CPathWalk
{
public:
    // Where a walk ended: the descriptor (O_PATH) of the folder reached, and the folder's name as the system
    // reaches it (every link on the way resolved), or -1 with errno in iErr and the words why in strWhy:
    //   "/srv/shared/out is a link that is not followed: it belongs to another user, bob (user id 1002), who may
    //   not write /root/private (its owner root (user id 0) may)"
    // or the system's cause where no link refused it ("No such file or directory"); bLinkRefused tells the two
    // apart. A folder that could not be made is EEXIST (a link to where nothing is, as the system's own make
    // answers) or the make's errno. Not copyable; the descriptor is the caller's once taken (Take).
    struct SEnd
    {
        int fd = -1;
        std::filesystem::path physical;
        int iErr = 0;
        std::string strWhy;
        bool bLinkRefused = false;
    };

    // Walks folder, absolute or relative to the current folder, to the folder it names. With bMake, a part
    // that is missing is made (mode 0777 less the umask, as mkdir -p makes it) in the folder judged above it;
    // a link to where nothing is is never made through.
    static SEnd Folder(const std::filesystem::path& folder, bool bMake);
    // Walks to the folder the file at path lies in, as Folder walks (nothing made), and judges the file's own
    // name where it is a link, as every link on the way is judged: a link whose maker may not write the file
    // it leads to refuses the walk. A name that holds nothing is no fault (a file to be made). The file itself
    // is never opened: the caller opens or replaces it through the folder.
    // REQUIRES: path ends in a file's name (not empty, ".", "..").
    static SEnd FolderOf(const std::filesystem::path& path);
    // Walks to the folder the file at path stands in once a link at its name is followed: path's folder walked
    // as Folder walks it (nothing made), then a link at the file's name (and every link its text meets) judged
    // as every link on the way and followed to the folder the file lies in; strName gets the file's name there.
    // A link to a file that is not there yet ends in the folder its text names, judged by whether its maker may
    // write that folder (the file a first save makes there). A name that holds nothing ends in path's folder.
    // REQUIRES: path ends in a file's name (not empty, ".", "..").
    static SEnd FolderOfTarget(const std::filesystem::path& path, std::string& strName);
    // Walks rel, a name relative to the folder open as fdFolder (a folder the run holds), to the folder it names,
    // every link on the way judged as above, nothing made. physical names fdFolder in the words why.
    static SEnd FolderIn(int fdFolder, const std::filesystem::path& physical, const std::filesystem::path& rel);
    // openat(2) of name in the folder open as fdFolder (a folder the run holds), every link on the way and at its
    // end judged as above and the file opened in the folder its last link leads to, never followed by the
    // system again: a descriptor, or -1 with errno (EACCES where a link's maker may not write what it leads
    // to, or where that cannot be told).
    static int OpenIn(int fdFolder, const std::filesystem::path& name, int iFlags, mode_t mode);
    // How many folders the walks of this process made (Folder with bMake): a caller that compares the count
    // before and after a walk it did not make itself learns whether that walk made a folder. Host thread only.
    static long FoldersMade();
};
