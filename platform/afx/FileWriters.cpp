#include "afx/FileWriters.h"

#include "afx/FolderCall.h"
#include "afx/String.h"
#include "afx/UserNames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

bool IsStickyFolder(const struct stat& status) { return S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0; }

// Whether the ACL's mask lets its entries write (no mask: the entries stand alone).
bool MaskLetsWrite(const SWriteRights& rights) { return !rights.bHasMask || rights.bMaskWrite; }

// "a", "a or b", "a, b or c".
std::string Alternatives(const std::vector<std::string>& vctWords)
{
    std::string strText;
    for (size_t i = 0; i < vctWords.size(); ++i)
        strText += (i == 0 ? "" : i + 1 == vctWords.size() ? " or " : ", ") + vctWords[i];
    return strText;
}

// The owning group's entry and the named groups' entries, each with its write right under the mask; a group
// named by both (the owning group given an entry of its own as well) once, writing where either lets it.
struct SGroupEntry
{
    gid_t gid;
    bool bWrite;
};
std::vector<SGroupEntry> GroupEntries(const SWriteRights& rights)
{
    const bool bMaskLetsWrite = MaskLetsWrite(rights);
    std::vector<SGroupEntry> vctEntries{{rights.status.st_gid, rights.bGroupWrite && bMaskLetsWrite}};
    for (const auto& [gid, bWrite] : rights.vctGroups) {
        auto it = std::find_if(vctEntries.begin(), vctEntries.end(), [gid = gid](const SGroupEntry& entry) { return entry.gid == gid; });
        if (it == vctEntries.end())
            vctEntries.push_back({gid, bWrite && bMaskLetsWrite});
        else
            it->bWrite = it->bWrite || (bWrite && bMaskLetsWrite);
    }
    return vctEntries;
}

unsigned LittleEndianAt(std::string_view strBytes, size_t nAt, size_t nBytes)
{
    unsigned uValue = 0;
    for (size_t i = 0; i < nBytes; ++i)
        uValue |= static_cast<unsigned>(static_cast<unsigned char>(strBytes[nAt + i])) << (8 * i);
    return uValue;
}

// The access ACL in the kernel's form (strBytes, empty: none beyond the mode; iErr: why it could not be read)
// into rights; a file system that keeps none leaves the mode's.
void TakeAccessList(int iErr, const std::string& strBytes, SWriteRights& rights)
{
    std::vector<SAccessEntry> vctEntries;
    if (iErr == ENOTSUP || iErr == EOPNOTSUPP || (iErr == 0 && strBytes.empty()))
        return;
    if (iErr != 0 || !ParseAccessList(strBytes, vctEntries)) {
        rights.bAclKnown = false;
        return;
    }
    for (const SAccessEntry& entry : vctEntries) {
        const bool bWrite = (entry.uPermissions & 2) != 0;
        switch (entry.uTag) {
        case s_uAclUser: rights.vctUsers.emplace_back(static_cast<uid_t>(entry.uId), bWrite); break;
        case s_uAclGroup: rights.vctGroups.emplace_back(static_cast<gid_t>(entry.uId), bWrite); break;
        case s_uAclGroupObject: rights.bGroupWrite = bWrite; break;
        case s_uAclMask:
            rights.bHasMask = true;
            rights.bMaskWrite = bWrite;
            break;
        case s_uAclOther: rights.bOtherWrite = bWrite; break;
        default: break; // the owner counts whatever its entry says
        }
    }
}

// Why the rule answers as it does for a maker: what it cannot tell, where it cannot.
enum class EUnknown
{
    eNothing,
    eMakerUnmapped,   // the maker's id is a user namespace's overflow id
    eNoUser,          // the name service knows no user of that id
    eGroupsUnread,    // it knows the user, but not its groups
    eProcessGroup,    // the file's group, which the name service does not give the maker, may have been its process's
    eAclUnread,       // the served file's ACL could not be read
    eEntryUnmapped,   // an entry of its ACL names a group the user namespace does not map
};
struct SVerdict
{
    EWriterVerdict eVerdict = EWriterVerdict::eMayNot;
    EUnknown eUnknown = EUnknown::eNothing;
    std::string strWhy; // eGroupsUnread: why
};

SVerdict Verdict(EWriterVerdict eVerdict, EUnknown eUnknown = EUnknown::eNothing)
{
    SVerdict verdict;
    verdict.eVerdict = eVerdict;
    verdict.eUnknown = eUnknown;
    return verdict;
}

SVerdict Judge(const struct stat& made, const SWriteRights& served)
{
    const uid_t uid = made.st_uid;
    if (IsThisUserOrAdministrator(uid))
        return Verdict(EWriterVerdict::eMay);
    if (!IsKnownUserId(uid))
        return Verdict(EWriterVerdict::eCannotTell, EUnknown::eMakerUnmapped);
    // An owner the namespace does not map is some user outside it: never the maker, whose id it maps.
    if (IsSameKnownUser(uid, served.status.st_uid))
        return Verdict(EWriterVerdict::eMay);
    // In a sticky folder a user who may add names may not take away or replace another's.
    if (IsStickyFolder(served.status))
        return Verdict(EWriterVerdict::eMayNot);
    if (!served.bAclKnown) {
        // The mode's group bits are the owning group's or the mask over every named entry: without them and
        // without everybody's, nobody but the owner writes; with them, the entries unread decide.
        if ((served.status.st_mode & (S_IWGRP | S_IWOTH)) == 0)
            return Verdict(EWriterVerdict::eMayNot);
        return Verdict(EWriterVerdict::eCannotTell, EUnknown::eAclUnread);
    }
    // As the kernel decides: a named user's entry, then the groups the user is in, then everybody else.
    const bool bMaskLetsWrite = MaskLetsWrite(served);
    for (const auto& [uidNamed, bWrite] : served.vctUsers) {
        if (uidNamed == uid)
            return Verdict(bWrite && bMaskLetsWrite ? EWriterVerdict::eMay : EWriterVerdict::eMayNot);
    }
    std::vector<gid_t> vctGroups;
    SVerdict verdict;
    const EGroupsOf eGroups = GroupsOf(uid, vctGroups, &verdict.strWhy);
    const bool bGroupsKnown = eGroups == EGroupsOf::eKnown;
    auto isIn = [&](gid_t gid) { return std::find(vctGroups.begin(), vctGroups.end(), gid) != vctGroups.end(); };
    // A group the file carries that the name service does not give its maker was given it by the maker's
    // process, which then held it beside them (or by a set-group-id folder: that cannot be told apart).
    const bool bProcessGroup = bGroupsKnown && IsKnownGroupId(made.st_gid) && !isIn(made.st_gid);
    bool bMatched = false;       // an entry of a group the user is in
    bool bGrants = false;        // ... that lets write
    bool bMaybeGrants = false;   // an entry of a group the user may or may not be in, that lets write
    bool bMaybeDenies = false;
    bool bMaybeProcess = false;  // ... where that group is the one the file carries
    for (const SGroupEntry& entry : GroupEntries(served)) {
        const bool bKnownGroup = IsKnownGroupId(entry.gid);
        if (bGroupsKnown && bKnownGroup && isIn(entry.gid)) {
            bMatched = true;
            bGrants = bGrants || entry.bWrite;
        } else if (!bGroupsKnown || !bKnownGroup || (bProcessGroup && entry.gid == made.st_gid)) {
            (entry.bWrite ? bMaybeGrants : bMaybeDenies) = true;
            bMaybeProcess = bMaybeProcess || (bGroupsKnown && bKnownGroup);
        }
    }
    if (bGrants)
        return Verdict(EWriterVerdict::eMay);
    // What the kernel would answer for each set of groups the user may have held.
    const EWriterVerdict eWithout = bMatched ? EWriterVerdict::eMayNot : served.bOtherWrite ? EWriterVerdict::eMay : EWriterVerdict::eMayNot;
    const bool bOtherAnswer = (bMaybeGrants && eWithout != EWriterVerdict::eMay) || (!bMatched && bMaybeDenies && eWithout != EWriterVerdict::eMayNot);
    if (!bOtherAnswer)
        return Verdict(eWithout);
    verdict.eVerdict = EWriterVerdict::eCannotTell;
    verdict.eUnknown = eGroups == EGroupsOf::eNoUser ? EUnknown::eNoUser
                       : eGroups == EGroupsOf::eUnread ? EUnknown::eGroupsUnread
                       : bMaybeProcess                 ? EUnknown::eProcessGroup
                                                       : EUnknown::eEntryUnmapped;
    return verdict;
}

} // namespace

bool ParseAccessList(std::string_view strBytes, std::vector<SAccessEntry>& vctEntries)
{
    constexpr unsigned s_uVersion = 2;
    constexpr size_t s_nHead = 4;
    constexpr size_t s_nEntry = 8;
    vctEntries.clear();
    if (strBytes.size() < s_nHead || LittleEndianAt(strBytes, 0, 4) != s_uVersion || (strBytes.size() - s_nHead) % s_nEntry != 0)
        return false;
    for (size_t nAt = s_nHead; nAt < strBytes.size(); nAt += s_nEntry) {
        SAccessEntry entry;
        entry.uTag = LittleEndianAt(strBytes, nAt, 2);
        entry.uPermissions = LittleEndianAt(strBytes, nAt + 2, 2);
        entry.uId = LittleEndianAt(strBytes, nAt + 4, 4);
        switch (entry.uTag) {
        case s_uAclUserObject:
        case s_uAclUser:
        case s_uAclGroupObject:
        case s_uAclGroup:
        case s_uAclMask:
        case s_uAclOther: break;
        default: vctEntries.clear(); return false;
        }
        vctEntries.push_back(entry);
    }
    return true;
}

std::string AccessListBytes(const std::vector<SAccessEntry>& vctEntries)
{
    std::string strBytes;
    const auto put = [&strBytes](unsigned uValue, size_t nBytes) {
        for (size_t i = 0; i < nBytes; ++i)
            strBytes += static_cast<char>((uValue >> (8 * i)) & 0xff);
    };
    put(2, 4); // the version
    for (const SAccessEntry& entry : vctEntries) {
        const bool bNamed = entry.uTag == s_uAclUser || entry.uTag == s_uAclGroup;
        put(entry.uTag, 2);
        put(entry.uPermissions, 2);
        put(bNamed ? entry.uId : 0xffffffffu, 4);
    }
    return strBytes;
}

std::string AccessListArgument(const std::vector<SAccessEntry>& vctEntries)
{
    std::string strText;
    for (const SAccessEntry& entry : vctEntries) {
        std::string strWho;
        switch (entry.uTag) {
        case s_uAclUser: strWho = "u:" + UserArgument(static_cast<uid_t>(entry.uId)); break;
        case s_uAclGroup: strWho = "g:" + GroupArgument(static_cast<gid_t>(entry.uId)); break;
        case s_uAclMask: strWho = "m:"; break;
        default: continue; // the owner's, the owning group's and everybody's are the mode's
        }
        const char szPermissions[] = {(entry.uPermissions & 4) ? 'r' : '-', (entry.uPermissions & 2) ? 'w' : '-', (entry.uPermissions & 1) ? 'x' : '-', '\0'};
        strText += (strText.empty() ? "" : ",") + strWho + ":" + szPermissions;
    }
    return strText;
}

SWriteRights WriteRightsOfMode(const struct stat& status)
{
    SWriteRights rights;
    rights.status = status;
    rights.bGroupWrite = (status.st_mode & S_IWGRP) != 0;
    rights.bOtherWrite = (status.st_mode & S_IWOTH) != 0;
    return rights;
}

bool WriteRightsOf(const std::filesystem::path& path, SWriteRights& rights)
{
    struct stat status = {};
    if (CFolderCall::StatHeld(path, status) != 0)
        return false;
    rights = WriteRightsOfMode(status);
    std::string strAcl;
    const int iErr = CFolderCall::AccessListHeld(path, strAcl);
    TakeAccessList(iErr, strAcl, rights);
    return true;
}

bool WriteRightsIn(int fdFolder, const char* pszName, SWriteRights& rights)
{
    struct stat status = {};
    if (CFolderCall::LStatIn(fdFolder, pszName, status) != 0)
        return false;
    rights = WriteRightsOfMode(status);
    std::string strAcl;
    const int iErr = CFolderCall::AccessListIn(fdFolder, pszName, strAcl);
    TakeAccessList(iErr, strAcl, rights);
    return true;
}

EWriterVerdict WriterVerdict(const struct stat& made, const SWriteRights& served) { return Judge(made, served).eVerdict; }

bool MayHaveWritten(const struct stat& made, const SWriteRights* pServed)
{
    return pServed ? WriterVerdict(made, *pServed) == EWriterVerdict::eMay : IsThisUserOrAdministrator(made.st_uid);
}

bool OthersMayWrite(const SWriteRights& served)
{
    if (!served.bAclKnown)
        return (served.status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    const bool bMaskLetsWrite = MaskLetsWrite(served);
    const auto writes = [bMaskLetsWrite](const auto& entry) { return entry.second && bMaskLetsWrite; };
    return (served.bGroupWrite && bMaskLetsWrite) || served.bOtherWrite || std::any_of(served.vctUsers.begin(), served.vctUsers.end(), writes) ||
           std::any_of(served.vctGroups.begin(), served.vctGroups.end(), writes);
}

std::string WritersText(const SWriteRights& served)
{
    const struct stat& status = served.status;
    const bool bMaskLetsWrite = MaskLetsWrite(served);
    // "its owner anna (user id 1000), root (user id 0)": root once where it owns the file. In a container that
    // does not map every user, its root is no administrator of others' files (and mostly this very user): the
    // machine's administrator is named, outside it. Users and groups it does not map show only as ids that stand
    // for anybody outside its map: they are told as such, never named by those ids.
    std::vector<std::string> vctWriters{IsKnownUserId(status.st_uid) ? "its owner " + UserText(status.st_uid)
                                                                     : std::string("its owner, whom this container does not map")};
    if (!SeesEveryUser())
        vctWriters.push_back("the machine's administrator (outside this container)");
    else if (status.st_uid != 0)
        vctWriters.push_back(UserText(0));
    const bool bSticky = IsStickyFolder(status);
    if (!bSticky && served.bAclKnown) {
        std::vector<uid_t> vctNamed;
        size_t nUnmappedUsers = 0;
        for (const auto& [uid, bWrite] : served.vctUsers) {
            if (!bWrite || !bMaskLetsWrite)
                continue;
            if (!IsKnownUserId(uid))
                ++nUnmappedUsers;
            else if (uid != status.st_uid && uid != 0 && std::find(vctNamed.begin(), vctNamed.end(), uid) == vctNamed.end()) {
                vctNamed.push_back(uid);
                vctWriters.push_back(UserText(uid));
            }
        }
        if (nUnmappedUsers > 0)
            vctWriters.push_back(nUnmappedUsers == 1 ? std::string("a user its access list (ACL) names, whom this container does not map")
                                                     : "one of " + std::to_string(nUnmappedUsers) +
                                                           " users its access list (ACL) names, whom this container does not map");
        std::vector<std::string> vctGroups;
        size_t nUnmappedGroups = 0;
        for (const SGroupEntry& entry : GroupEntries(served)) {
            if (entry.bWrite && IsKnownGroupId(entry.gid))
                vctGroups.push_back(GroupText(entry.gid));
            else if (entry.bWrite)
                ++nUnmappedGroups;
        }
        if (!vctGroups.empty())
            vctWriters.push_back((vctGroups.size() == 1 ? "a member of the group " : "a member of the groups ") + Alternatives(vctGroups));
        if (nUnmappedGroups > 0)
            vctWriters.push_back(nUnmappedGroups == 1 ? std::string("a member of a group this container does not map")
                                                      : "a member of one of " + std::to_string(nUnmappedGroups) + " groups this container does not map");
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
        return IsKnownUserId(uid) ? strMaker
                                  : "it belongs to " + strUser + ": who made it cannot be told here; a run outside the container (or in one "
                                                                 "that maps its owner) tells";
    const std::string strServed = EscapeControlText(served.string());
    if (!pServed)
        return strMaker + ", and " + strServed + ", whose writers alone it may come from, cannot be looked at";
    const SVerdict verdict = Judge(made, *pServed);
    const std::string strWriters = " (" + WritersText(*pServed) + " may)";
    switch (verdict.eUnknown) {
    case EUnknown::eNothing: return strMaker + ", who may not write " + strServed + strWriters;
    case EUnknown::eAclUnread:
        return strMaker + ", and the access list (ACL) of " + strServed + " cannot be read here, so whether that user may write it cannot be told" +
               strWriters + "; a run of a user or on a system that reads it tells";
    case EUnknown::eMakerUnmapped:
        return "it belongs to " + strUser + ": a user namespace (a rootless container) shows every owner outside its map by that one id, " +
               "so who made it, and whether its maker may write " + strServed + strWriters + ", cannot be told in this container. " +
               "Run outside the container, or in one that maps the ids of its owner and of those who may write " + strServed +
               " (its uid_map and gid_map), and the run tells";
    case EUnknown::eEntryUnmapped:
        return strMaker + ", and the access list (ACL) of " + strServed +
               " names a group this user namespace does not map, which that user may be in, so whether that user may write it cannot be "
               "told" + strWriters + "; a run outside the container, or in one whose namespace maps that group, tells";
    case EUnknown::eGroupsUnread:
        return strMaker + ", whose groups the system's name service cannot give (" + verdict.strWhy + "), so whether that user may write " +
               strServed + strWriters + " cannot be told; a run once the name service answers tells";
    case EUnknown::eProcessGroup:
        return strMaker + ", and it carries the group " + GroupText(made.st_gid) +
               ", which the system's name service does not give that user: the process that made it may have held that group beside "
               "them (newgrp, a container's added group), or its folder gave it (the set-group-id bit), so whether that user may write " +
               strServed + strWriters + " cannot be told; where that user may, give " + UserArgument(uid) + " that group in the name service (gpasswd -a " +
               UserArgument(uid) + " " + GroupArgument(made.st_gid) + "), and the next run takes it";
    case EUnknown::eNoUser: break;
    }
    // A user deleted since (userdel): the way out is to give the id back for the one run that takes the file.
    std::string strGroups;
    for (const SGroupEntry& entry : GroupEntries(*pServed)) {
        if (entry.bWrite)
            strGroups += (strGroups.empty() ? " -G " : ",") + GroupArgument(entry.gid);
    }
    const std::string strId = std::to_string(uid);
    return "it belongs to user id " + strId + ", whom the system's name service knows by no name and no groups, so " +
           "whether that user may write " + strServed + strWriters + " cannot be told; where that user could, give user id " + strId +
           " back its entry and groups for one run (useradd -u " + strId + strGroups +
           " <name>, or in the directory service): the next run takes it, and the entry may go again after that run";
}
