#pragma once

// The one place that judges whether a thing the program meets again is the thing it recorded (a folder, a
// file). "The same" only where every part that can tell two apart agrees and the system gave such a part;
// "another" where a part that tells differs; "cannot tell" where the system gave nothing that tells, or a look
// failed. A caller leaves what it cannot tell as it is and names it with what to do; it never takes "cannot
// tell" for either of the other two.
// (A restore's record is judged beside it: pbz/PbzRestoreJudgement.h.)

#include "afx/String.h"

#include <string>
#include <string_view>

enum class EIdentity
{
    eSame,
    eAnother,
    eCannotTell,
};

// An answer and, for "another" and "cannot tell", the part that decided it in the user's words ("its birth
// time differs", "the file system gives no birth time"), for the line that names the thing.
struct SIdentityVerdict
{
    EIdentity eAnswer = EIdentity::eCannotTell;
    CString strWhy;
    // For a folder judged "the same": by the folder itself (its birth time or generation), not only by the
    // place it is reached at (its mount), which a folder removed and made again at that place keeps.
    bool bByItself = false;
};

// What the system tells of a folder (or file) that tells it from another found at the same place later. Its
// device and inode number say where it was reached, not which one it is: a folder removed and made again on
// one disk gets the same three, and so does another FUSE share mounted at the same place (the same anonymous
// device number, the same root inode, no file-system id), or another stick at one device node. What tells
// such a replacement is the birth time and the inode's generation (given by ext4 and XFS, tmpfs gives a birth
// time) and the mount the folder was reached through. A value: copy it freely.
struct SFolderIdentity
{
    unsigned long long nDevice = 0;
    unsigned long long nInode = 0;
    unsigned long long nSystem = 0;      // the file system's id (statfs); 0: none given
    bool bBirth = false;                 // the birth time below is given
    long long nBirthSeconds = 0;
    long nBirthNanoseconds = 0;
    bool bGeneration = false;            // the generation below is given
    unsigned nGeneration = 0;
    unsigned long long nMount = 0;       // the id of the mount it was reached through; 0: none given
    bool bMountUnique = false;           // nMount is an id never given again while the system runs (else one
                                         // that a later mount may get once this one is gone)
    std::string strBoot;                 // the system's boot id, which nMount holds for: mount ids count anew at
                                         // every start; no mount id is given without it
    bool operator==(const SFolderIdentity&) const = default;
};

// The identity of the folder or file open as fd (any descriptor but O_PATH, which the generation needs);
// parts the system does not give stay "not given". False with errno when it cannot be looked at at all.
bool FolderIdentityOf(int fd, SFolderIdentity& identity);

// The text a record keeps of a folder's identity, in fields of its own: FolderKeyText gives "<device>:<inode>";
// FolderPartsText the file system's id, the birth time "<s>.<ns>", the generation and the mount ("u<id>@<boot
// id>" for an id never given again in that start of the system, "m<id>@<boot id>" for one a later mount may get),
// tab-separated, each of the last three empty where the system gave none.
std::string FolderKeyText(const SFolderIdentity& identity);
std::string FolderPartsText(const SFolderIdentity& identity);
// Reads the birth time, generation and mount fields as FolderPartsText writes them into identity; false for a
// field of another form.
bool ParseFolderParts(std::string_view strBirth, std::string_view strGeneration, std::string_view strMount, SFolderIdentity& identity);
// The whole identity as one text ("<key>\t<parts>") and back; false for a text of another form.
std::string FolderIdentityText(const SFolderIdentity& identity);
bool ParseFolderIdentityText(std::string_view strText, SFolderIdentity& identity);

// Whether now is the folder recorded. "The same" only where every part that can tell two apart agrees and
// at least one part beyond device, inode and file-system id was given on both sides (a birth time, a
// generation or the mount); "another" where the inode number, the birth time, the generation or the
// file-system id differs; "cannot tell" where none of them differs but nothing that could tell agrees (a FUSE
// share mounted again, or swapped, at the same place; a record of an earlier version without those parts).
// strWhy gets the part that decided, in words that follow "its folder ... ".
SIdentityVerdict JudgeFolder(const SFolderIdentity& recorded, const SFolderIdentity& now);
