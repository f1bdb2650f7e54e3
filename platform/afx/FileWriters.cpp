#include "afx/FileWriters.h"

#include "afx/FolderCall.h"
#include "afx/String.h"

#include <acl/libacl.h>
#include <sys/acl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The entry the system's name service keeps of user uid, its texts in vctBuffer; null where it knows none.
const struct passwd* UserEntryOf(uid_t uid, struct passwd& entry, std::vector<char>& vctBuffer)
{
    struct passwd* pEntry = nullptr;
    vctBuffer.assign(16384, '\0');
    if (::getpwuid_r(uid, &entry, vctBuffer.data(), vctBuffer.size(), &pEntry) != 0 || !pEntry || !pEntry->pw_name)
        return nullptr;
    return pEntry;
}

// The name the system knows user uid by; empty where it knows none.
std::string UserNameOf(uid_t uid)
{
    struct passwd entry = {};
    std::vector<char> vctBuffer;
    const struct passwd* pEntry = UserEntryOf(uid, entry, vctBuffer);
    return pEntry ? EscapeControlText(pEntry->pw_name) : std::string();
}

std::string GroupNameOf(gid_t gid)
{
    struct group entry = {};
    struct group* pEntry = nullptr;
    std::vector<char> vctBuffer(16384);
    if (::getgrgid_r(gid, &entry, vctBuffer.data(), vctBuffer.size(), &pEntry) != 0 || !pEntry || !pEntry->gr_name)
        return std::string();
    return EscapeControlText(pEntry->gr_name);
}

// The groups the name service gives user uid (the group its files are made with among them); false where it
// knows no such user or cannot answer.
bool GroupsOf(uid_t uid, std::vector<gid_t>& vctGroups)
{
    struct passwd entry = {};
    std::vector<char> vctBuffer;
    const struct passwd* pEntry = UserEntryOf(uid, entry, vctBuffer);
    if (!pEntry)
        return false;
    int nGroups = 64;
    vctGroups.assign(static_cast<size_t>(nGroups), 0);
    if (::getgrouplist(pEntry->pw_name, pEntry->pw_gid, vctGroups.data(), &nGroups) < 0) {
        vctGroups.assign(static_cast<size_t>(nGroups), 0);
        if (::getgrouplist(pEntry->pw_name, pEntry->pw_gid, vctGroups.data(), &nGroups) < 0)
            return false;
    }
    vctGroups.resize(static_cast<size_t>(nGroups));
    return true;
}

bool IsStickyFolder(const struct stat& status) { return S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0; }

// Whether the ACL's mask lets its entries write (no mask: the entries stand alone).
bool MaskLetsWrite(const SWriteRights& rights) { return !rights.bMask || rights.bMaskWrite; }

// "a", "a or b", "a, b or c".
std::string Alternatives(const std::vector<std::string>& vctWords)
{
    std::string strText;
    for (size_t i = 0; i < vctWords.size(); ++i)
        strText += (i == 0 ? "" : i + 1 == vctWords.size() ? " or " : ", ") + vctWords[i];
    return strText;
}

// The named user and groups entries and the owning group's, each with its write right under the mask.
struct SGroupEntry
{
    gid_t gid;
    bool bWrite;
};
std::vector<SGroupEntry> GroupEntries(const SWriteRights& rights)
{
    const bool bMask = MaskLetsWrite(rights);
    std::vector<SGroupEntry> vctEntries{{rights.status.st_gid, rights.bGroupWrite && bMask}};
    for (const auto& [gid, bWrite] : rights.vctGroups)
        vctEntries.push_back({gid, bWrite && bMask});
    return vctEntries;
}

// The access ACL acl (null: its read failed, errno why) into rights; a file system that keeps none leaves the
// mode's. Frees acl.
void TakeAccessList(acl_t acl, SWriteRights& rights)
{
    if (!acl) {
        rights.bAclKnown = errno == ENOTSUP || errno == EOPNOTSUPP;
        return;
    }
    acl_entry_t entry = nullptr;
    for (int iGot = ::acl_get_entry(acl, ACL_FIRST_ENTRY, &entry); iGot == 1; iGot = ::acl_get_entry(acl, ACL_NEXT_ENTRY, &entry)) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permissions = nullptr;
        if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &permissions) != 0)
            continue;
        const bool bWrite = ::acl_get_perm(permissions, ACL_WRITE) == 1;
        switch (tag) {
        case ACL_USER:
        case ACL_GROUP:
            if (void* pId = ::acl_get_qualifier(entry)) {
                if (tag == ACL_USER)
                    rights.vctUsers.emplace_back(*static_cast<uid_t*>(pId), bWrite);
                else
                    rights.vctGroups.emplace_back(*static_cast<gid_t*>(pId), bWrite);
                ::acl_free(pId);
            }
            break;
        case ACL_GROUP_OBJ: rights.bGroupWrite = bWrite; break;
        case ACL_MASK:
            rights.bMask = true;
            rights.bMaskWrite = bWrite;
            break;
        case ACL_OTHER: rights.bOtherWrite = bWrite; break;
        default: break; // the owner counts whatever its entry says
        }
    }
    ::acl_free(acl);
}

} // namespace

SWriteRights WriteRightsOfMode(const struct stat& status)
{
    SWriteRights rights;
    rights.status = status;
    rights.bGroupWrite = (status.st_mode & S_IWGRP) != 0;
    rights.bOtherWrite = (status.st_mode & S_IWOTH) != 0;
    return rights;
}

bool WriteRightsOfOpen(int fd, SWriteRights& rights)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return false;
    rights = WriteRightsOfMode(status);
    TakeAccessList(::acl_get_fd(fd), rights);
    return true;
}

bool WriteRightsOf(const std::filesystem::path& path, SWriteRights& rights)
{
    struct stat status = {};
    if (CFolderCall::StatHeld(path, status) != 0)
        return false;
    rights = WriteRightsOfMode(status);
    // Read by name: the file may be a rules file whose locks this process holds, which a close would let go.
    TakeAccessList(CFolderCall::AccessListHeld(path), rights);
    return true;
}

bool MayHaveWritten(uid_t uidMaker) { return uidMaker == ::geteuid() || uidMaker == 0; }

EWriter WriterVerdict(const struct stat& made, const SWriteRights& served)
{
    const uid_t uid = made.st_uid;
    if (MayHaveWritten(uid) || uid == served.status.st_uid)
        return EWriter::eMay;
    // In a sticky folder a user who may add names may not take away or replace another's.
    if (IsStickyFolder(served.status))
        return EWriter::eMayNot;
    if (!served.bAclKnown) {
        // The mode's group bits are the owning group's or the mask over every named entry: without them and
        // without everybody's, nobody but the owner writes; with them, the entries unread decide.
        return (served.status.st_mode & (S_IWGRP | S_IWOTH)) == 0 ? EWriter::eMayNot : EWriter::eCannotTell;
    }
    // As the kernel decides: a named user's entry, then the groups the user is in, then everybody else.
    const bool bMask = MaskLetsWrite(served);
    for (const auto& [uidNamed, bWrite] : served.vctUsers) {
        if (uidNamed == uid)
            return bWrite && bMask ? EWriter::eMay : EWriter::eMayNot;
    }
    std::vector<gid_t> vctGroups;
    const bool bGroupsKnown = GroupsOf(uid, vctGroups);
    bool bMatched = false;
    bool bGrants = false;
    bool bOtherEntryGrants = false; // an entry of a group the user is not known to be in
    bool bOtherEntryDenies = false;
    for (const SGroupEntry& entry : GroupEntries(served)) {
        if (bGroupsKnown && std::find(vctGroups.begin(), vctGroups.end(), entry.gid) != vctGroups.end()) {
            bMatched = true;
            bGrants = bGrants || entry.bWrite;
        } else {
            (entry.bWrite ? bOtherEntryGrants : bOtherEntryDenies) = true;
        }
    }
    if (bGrants)
        return EWriter::eMay;
    if (bMatched)
        return EWriter::eMayNot;
    const EWriter eEverybody = served.bOtherWrite ? EWriter::eMay : EWriter::eMayNot;
    // A user whose groups the name service does not give may be in any group of the file.
    if (!bGroupsKnown && ((bOtherEntryGrants && eEverybody != EWriter::eMay) || (bOtherEntryDenies && eEverybody != EWriter::eMayNot)))
        return EWriter::eCannotTell;
    return eEverybody;
}

bool MayHaveWritten(const struct stat& made, const SWriteRights& served) { return WriterVerdict(made, served) == EWriter::eMay; }

bool OthersMayWrite(const SWriteRights& served)
{
    if (!served.bAclKnown)
        return (served.status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    const bool bMask = MaskLetsWrite(served);
    const auto writes = [bMask](const auto& entry) { return entry.second && bMask; };
    return (served.bGroupWrite && bMask) || served.bOtherWrite || std::any_of(served.vctUsers.begin(), served.vctUsers.end(), writes) ||
           std::any_of(served.vctGroups.begin(), served.vctGroups.end(), writes);
}

std::string GroupText(gid_t gid)
{
    const std::string strName = GroupNameOf(gid);
    return (strName.empty() ? std::string() : strName + " ") + "(group id " + std::to_string(gid) + ")";
}

std::string UserText(uid_t uid)
{
    const std::string strName = UserNameOf(uid);
    return (strName.empty() ? std::string() : strName + " (") + "user id " + std::to_string(uid) + (strName.empty() ? "" : ")");
}

std::string WritersText(const SWriteRights& served)
{
    const struct stat& status = served.status;
    const bool bMask = MaskLetsWrite(served);
    // "its owner anna (user id 1000), root (user id 0)": root once where it owns the file.
    std::vector<std::string> vctWriters{"its owner " + UserText(status.st_uid)};
    if (status.st_uid != 0)
        vctWriters.push_back(UserText(0));
    const bool bSticky = IsStickyFolder(status);
    if (!bSticky && served.bAclKnown) {
        for (const auto& [uid, bWrite] : served.vctUsers) {
            if (bWrite && bMask && uid != status.st_uid && uid != 0)
                vctWriters.push_back(UserText(uid));
        }
        std::vector<std::string> vctGroups;
        for (const SGroupEntry& entry : GroupEntries(served)) {
            if (entry.bWrite)
                vctGroups.push_back(GroupText(entry.gid));
        }
        if (!vctGroups.empty())
            vctWriters.push_back((vctGroups.size() == 1 ? "a member of the group " : "a member of the groups ") + Alternatives(vctGroups));
        if (served.bOtherWrite)
            vctWriters.push_back("any user");
    } else if (!bSticky && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        vctWriters.push_back("whom its access list (ACL), which cannot be read here, lets write it");
    }
    return vctWriters.size() == 1 ? vctWriters.front() + " alone" : Alternatives(vctWriters);
}

std::string NotFromAWriterText(const struct stat& made, const std::filesystem::path& served, const SWriteRights* pServed)
{
    const uid_t uid = made.st_uid;
    const std::string strUser = UserText(uid);
    const std::string strMaker = "it belongs to another user, " + strUser;
    if (served.empty())
        return strMaker;
    const std::string strServed = EscapeControlText(served.string());
    if (!pServed)
        return strMaker + ", and " + strServed + ", whose writers alone it may come from, cannot be looked at";
    if (WriterVerdict(made, *pServed) != EWriter::eCannotTell)
        return strMaker + ", who may not write " + strServed + " (" + WritersText(*pServed) + " may)";
    if (!pServed->bAclKnown)
        return strMaker + ", and the access list (ACL) of " + strServed +
               " cannot be read by this user, so whether that user may write it cannot be told (" + WritersText(*pServed) +
               " may); a run of a user who may read " + strServed + " tells";
    return "it belongs to user id " + std::to_string(uid) + ", whom the system's name service knows by no name and no groups, so " +
           "whether that user may write " + strServed + " (" + WritersText(*pServed) +
           " may) cannot be told; where that user may, give user id " + std::to_string(uid) +
           " its entry and groups in the name service (/etc/passwd and /etc/group, or the directory service), and the next run "
           "takes it";
}
