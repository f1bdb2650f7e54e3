#pragma once

// The one rule of whom a file the program did not make in this run may come from (a record, a journal, a copy
// kept to finish a rewrite, SQLite's side files, a script the program runs, a rules file and a link to one): a
// user who may write the file it serves (the rules file for SQLite's side files and the update script, the
// rules folder for a rules file, the host master data for a restore's record, the settings file for its copy,
// the folder for a file set's journal, what a link leads to for the link). Such a user could change the served
// file directly, so a file of theirs brings nothing they could not have written into it (a workshop's group
// sharing one rules folder rolls back each other's cut-off changes).
//
// Who may write a file is asked of the system as the kernel decides a write: the file's owner, the
// administrator, and the entries of its access ACL, where it has one, each named user and group (the owning
// group included) under the ACL's mask, a user's groups as the system's name service gives them (getgrouplist),
// then everybody else. The owner counts whatever the mode says (the owner may change it), and so does this
// user. A folder with the sticky bit lets nobody but its owner take another user's names away, so there only
// its owner counts beyond this user and the administrator. Where the system cannot tell and the answer hangs on
// it, the answer is "cannot tell", never "may not write": a user id the name service knows no user by (so no
// groups either), or whose groups it cannot give; a file whose group the name service does not give its maker,
// so that the maker's process may have held that group beside them (newgrp, a container's added group); an
// owner a user namespace does not map, which shows as the overflow id (see IsKnownUserId); an ACL that cannot
// be read.

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// One entry of an ACL in the kernel's form: its tag (s_uAcl...), its permissions (4 read, 2 write, 1 execute)
// and, for a named user or group, its id.
struct SAccessEntry
{
    unsigned uTag = 0;
    unsigned uPermissions = 0;
    unsigned uId = 0;
};
constexpr unsigned s_uAclUserObject = 0x01;
constexpr unsigned s_uAclUser = 0x02;
constexpr unsigned s_uAclGroupObject = 0x04;
constexpr unsigned s_uAclGroup = 0x08;
constexpr unsigned s_uAclMask = 0x10;
constexpr unsigned s_uAclOther = 0x20;

// The kernel's form of an ACL (the attribute system.posix_acl_access or _default: the version word 2, then
// each entry as its tag and permissions, 16 bits each, and its id, 32 bits, all little-endian) into its
// entries. False where the bytes are no such ACL: shorter than the version, another version, a length that is
// no whole number of entries, an unknown tag.
bool ParseAccessList(std::string_view strBytes, std::vector<SAccessEntry>& vctEntries);
// The kernel's form of the entries (the inverse of ParseAccessList); the owner's, the owning group's and
// everybody's entries carry no id.
std::string AccessListBytes(const std::vector<SAccessEntry>& vctEntries);
// The named entries and the mask of an ACL as `setfacl -m` takes them: "u:bob:rw-,g:werkstatt:r--,m::rw-";
// empty where it has none.
std::string AccessListArgument(const std::vector<SAccessEntry>& vctEntries);

// What the system tells of who may write a file: its owner, group and mode, and the write right of each entry
// of its access ACL. A value: copy it freely.
struct SWriteRights
{
    struct stat status = {};
    // The write right of the owning group's entry and of everybody else, as the ACL (or, without one, the mode)
    // gives them.
    bool bGroupWrite = false;
    bool bOtherWrite = false;
    // Whether the ACL has a mask (the mode's group bits are then the mask's), and whether it lets write.
    bool bHasMask = false;
    bool bMaskWrite = true;
    // The named entries of the ACL with their write right before the mask.
    std::vector<std::pair<uid_t, bool>> vctUsers;
    std::vector<std::pair<gid_t, bool>> vctGroups;
    // False where the ACL could not be read: then the mode alone is known, and whether it has named entries or
    // a mask is not.
    bool bAclKnown = true;
};

// Who may write the file at path (a link at its end followed), its ACL read by name (the file is not opened):
// true, or false with errno where it cannot be looked at.
bool WriteRightsOf(const std::filesystem::path& path, SWriteRights& rights);
// The same of the file pszName in the folder open as fdFolder (an O_PATH descriptor will do; "." for the folder
// itself), a link at its end not followed.
bool WriteRightsIn(int fdFolder, const char* pszName, SWriteRights& rights);
// The rights the mode alone gives, as on a file system that keeps no ACLs (for a status recorded earlier).
SWriteRights WriteRightsOfMode(const struct stat& status);

// What the rule tells of the maker of a file and the file it serves.
enum class EWriterVerdict
{
    eMay,
    eMayNot,
    eCannotTell,
};

// Whether the maker of a file whose status is made (its owner; the group it carries tells a group the maker's
// process may have held) may write the file whose rights are served, as the rule above decides it.
EWriterVerdict WriterVerdict(const struct stat& made, const SWriteRights& served);
// The same, taking only "may" (where a file is taken or not). pServed null: the served file cannot be looked
// at (removed since), so only this user or the administrator count (see IsThisUserOrAdministrator).
bool MayHaveWritten(const struct stat& made, const SWriteRights* pServed);
// Whether anybody but the file's owner and the administrator may write it (a folder: add names to it).
bool OthersMayWrite(const SWriteRights& served);

// The one text of that rule, for the line that names a file it did not take: "it belongs to another user, bob
// (user id 1002), who may not write /r/pbzuser1.sqlite (its owner anna (user id 1000), root (user id 0) or a
// member of the group werkstatt (group id 1001) may)", or, where the rule cannot tell, why not and how that is
// made known. pServed null: the served file could not be looked at; served empty: none was named (the words end
// after the user).
std::string NotFromAWriterText(const struct stat& made, const std::filesystem::path& served, const SWriteRights* pServed);
// Who may write the file whose rights are served, in the user's words: "its owner anna (user id 1000), root
// (user id 0) or a member of the group werkstatt (group id 1001)" (or "... or any user"), each named once.
std::string WritersText(const SWriteRights& served);
