#include "support/TestWorkgroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* s_pszGroup = "tarmexsg";
// The comment the users this test makes carry: a user of one of these names without it is somebody else's.
constexpr const char* s_pszMark = "tarmex test workgroup";
constexpr const char* s_apszMembers[] = {"tarmexsa", "tarmexsb", "tarmexsc", "tarmexsf"};
constexpr const char* s_pszStranger = "tarmexsx";
// Users a test holding the change lock adds for its run (a deleted colleague given back for one run, a user of a
// long entry): one may stand in the group while other test processes look at it.
const std::vector<std::string> s_vctPassing = {"tarmexsd", "tarmexsl"};
// Held exclusively while the users are made or taken away; waited for a bounded time, as a test process
// stopped while it held it must fail the tests that wait, not hang them.
constexpr const char* s_pszMaking = "/tmp/tarmex-test-workshop.lock";
constexpr int s_iMakingWaitSeconds = 120;
// Held exclusively by the one test at a time that changes the workshop's users; waited for a bounded time.
constexpr const char* s_pszChanging = "/tmp/tarmex-test-workshop.change";
constexpr int s_iChangeWaitSeconds = 300;
// The id of the group the tests made, written when they made it: a group has no comment, and an empty group of
// that name that nobody recorded is somebody else's, never to be removed.
constexpr const char* s_pszGroupMade = "/tmp/tarmex-test-workshop.group";
// Held shared by every test process that uses the users.
constexpr const char* s_pszUsing = "/tmp/tarmex-test-workshop.users";

// The room a look in the name service is given. The look reads every entry before the one it finds into it, so
// it must hold the longest entry on the machine: a test's own user with a comment of 20,000 characters among them.
constexpr size_t s_nEntryRoom = 1u << 20;

struct SUser
{
    bool bThere = false;
    uid_t uid = 0;
    std::string strComment;
};

SUser UserNamed(const char* pszName)
{
    SUser user;
    struct passwd entry = {};
    struct passwd* pEntry = nullptr;
    std::vector<char> vctBuffer(s_nEntryRoom);
    if (::getpwnam_r(pszName, &entry, vctBuffer.data(), vctBuffer.size(), &pEntry) == 0 && pEntry) {
        user.bThere = true;
        user.uid = pEntry->pw_uid;
        user.strComment = pEntry->pw_gecos ? pEntry->pw_gecos : "";
    }
    return user;
}

// The group's id and member names; false where there is no such group.
bool GroupNamed(const char* pszName, gid_t& gid, std::vector<std::string>& vctMembers)
{
    struct group entry = {};
    struct group* pEntry = nullptr;
    std::vector<char> vctBuffer(s_nEntryRoom);
    if (::getgrnam_r(pszName, &entry, vctBuffer.data(), vctBuffer.size(), &pEntry) != 0 || !pEntry)
        return false;
    gid = pEntry->gr_gid;
    vctMembers.clear();
    for (char** ppszMember = pEntry->gr_mem; ppszMember && *ppszMember; ++ppszMember)
        vctMembers.emplace_back(*ppszMember);
    return true;
}

// A user's comment is the tests' mark, or begins with it (a test's user of a long entry).
bool IsMarked(const SUser& user)
{
    return user.strComment.rfind(s_pszMark, 0) == 0;
}

bool IsOurName(const std::string& strName)
{
    return strName == s_pszStranger || std::find(s_vctPassing.begin(), s_vctPassing.end(), strName) != s_vctPassing.end() ||
           std::any_of(std::begin(s_apszMembers), std::end(s_apszMembers), [&](const char* pszMember) { return strName == pszMember; });
}

int LockFile(const char* pszPath, int iOperation)
{
    const int fd = ::open(pszPath, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock(fd, iOperation) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A lock of the tests' within iSeconds: a descriptor, or -1 with strWhy saying why (another test process held
// it all that time, or the lock file could not be opened or locked, with the error).
int TakeLockWithin(const char* pszPath, int iSeconds, std::string& strWhy)
{
    for (int iTry = 0; iTry < iSeconds * 10; ++iTry) {
        const int fd = LockFile(pszPath, LOCK_EX | LOCK_NB);
        if (fd >= 0)
            return fd;
        if (errno != EWOULDBLOCK) {
            strWhy = std::string(pszPath) + " could not be opened or locked (" + std::strerror(errno) + ")";
            return -1;
        }
        ::usleep(100000);
    }
    strWhy = std::string(pszPath) + " was held by another test process for " + std::to_string(iSeconds) + " s";
    return -1;
}

int TakeMakingLock(std::string& strWhy)
{
    return TakeLockWithin(s_pszMaking, s_iMakingWaitSeconds, strWhy);
}

// The group id the tests recorded when they made the group; -1 where none is recorded.
long RecordedGroupId()
{
    const int fd = ::open(s_pszGroupMade, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char szId[32] = {};
    const ssize_t n = ::read(fd, szId, sizeof szId - 1);
    ::close(fd);
    char* pszEnd = nullptr;
    const long lId = n > 0 ? std::strtol(szId, &pszEnd, 10) : -1;
    return n > 0 && pszEnd != szId && (*pszEnd == '\n' || *pszEnd == '\0') ? lId : -1;
}

void RecordGroupId(gid_t gid)
{
    const int fd = ::open(s_pszGroupMade, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string strId = std::to_string(gid) + "\n";
    [[maybe_unused]] const ssize_t n = ::write(fd, strId.data(), strId.size());
    ::close(fd);
}

// Takes the users and the group away once no other test process uses them (the last one out does).
// REQUIRES: the making lock is held, and this process's use of them has ended.
void TakeAwayWhenUnused()
{
    const int fdUsing = LockFile(s_pszUsing, LOCK_EX | LOCK_NB);
    if (fdUsing < 0)
        return;
    for (const char* pszName : s_apszMembers)
        if (UserNamed(pszName).strComment == s_pszMark)
            RunUserTool(std::string("/usr/sbin/userdel ") + pszName);
    if (UserNamed(s_pszStranger).strComment == s_pszMark)
        RunUserTool(std::string("/usr/sbin/userdel ") + s_pszStranger);
    gid_t gid = 0;
    std::vector<std::string> vctMembers;
    if (GroupNamed(s_pszGroup, gid, vctMembers) && vctMembers.empty() && RecordedGroupId() == static_cast<long>(gid) &&
        RunUserTool(std::string("/usr/sbin/groupdel ") + s_pszGroup))
        ::unlink(s_pszGroupMade);
    ::close(fdUsing);
}

// This process's use of the users: a shared lock while it lasts.
struct SUse
{
    int fdUsing = -1;
    ~SUse()
    {
        std::string strIgnored;
        const int fdMaking = TakeMakingLock(strIgnored);
        ::close(fdUsing);
        // Without the making lock another process may be making them: they stay, for the next one out.
        if (fdMaking >= 0) {
            TakeAwayWhenUnused();
            ::close(fdMaking);
        }
    }
};

// Why a name of the workshop cannot be used: taken by a user or group the tests did not make. Empty when all
// are free or ours.
std::string TakenName()
{
    gid_t gid = 0;
    std::vector<std::string> vctMembers;
    if (GroupNamed(s_pszGroup, gid, vctMembers)) {
        for (const std::string& strMember : vctMembers)
            if (!IsOurName(strMember))
                return std::string("the group ") + s_pszGroup + " is not the tests' own: it has the member " + strMember;
        // A group of the name with none of the tests' users in it is the tests' only where they recorded making it.
        if (vctMembers.empty() && RecordedGroupId() != static_cast<long>(gid))
            return std::string("the group ") + s_pszGroup + " is not the tests' own: they did not make it (" + s_pszGroupMade +
                   " does not name it); remove it with groupdel where it is a leftover of the tests";
    }
    for (const char* pszName : s_apszMembers) {
        const SUser user = UserNamed(pszName);
        if (user.bThere && user.strComment != s_pszMark)
            return std::string("the user name ") + pszName + " is taken by a user the tests did not make";
    }
    // A test's own user in the group is the tests' only where it carries their mark.
    for (const std::string& strMember : vctMembers) {
        const SUser user = UserNamed(strMember.c_str());
        if (user.bThere && !IsMarked(user))
            return std::string("the group ") + s_pszGroup + " is not the tests' own: its member " + strMember + " is a user the tests did not make";
    }
    const SUser stranger = UserNamed(s_pszStranger);
    if (stranger.bThere && stranger.strComment != s_pszMark)
        return std::string("the user name ") + s_pszStranger + " is taken by a user the tests did not make";
    return std::string();
}

} // namespace

bool RunUserTool(const std::string& strCommand)
{
    // The tools refuse while another holds the user database's lock: on a loaded machine (many test processes
    // at once on two cores) that may last seconds, so they are given half a minute before a refusal counts.
    for (int iTry = 0; iTry < 150; ++iTry) {
        if (std::system((strCommand + " >/dev/null 2>&1").c_str()) == 0)
            return true;
        ::usleep(200000);
    }
    return false;
}

bool TestWorkgroup(STestWorkgroup& workgroup, std::string& strWhy)
{
    if (::geteuid() != 0) {
        strWhy = "only the administrator may add the users of a workshop";
        return false;
    }
    if (::access("/usr/sbin/useradd", X_OK) != 0 || ::access("/usr/sbin/groupadd", X_OK) != 0 || ::access("/usr/sbin/userdel", X_OK) != 0) {
        strWhy = "this machine has no useradd, userdel or groupadd";
        return false;
    }
    // Test processes running side by side make and take away the users one at a time.
    std::string strLock;
    const int fdMaking = TakeMakingLock(strLock);
    if (fdMaking < 0) {
        strWhy = "the users of a workshop could not be made: " + strLock;
        ADD_FAILURE() << strWhy;
        return false;
    }
    auto use = std::make_shared<SUse>();
    use->fdUsing = LockFile(s_pszUsing, LOCK_SH);
    strWhy = TakenName();
    bool bMade = strWhy.empty();
    gid_t gid = 0;
    std::vector<std::string> vctMembers;
    if (bMade && !GroupNamed(s_pszGroup, gid, vctMembers)) {
        bMade = RunUserTool(std::string("/usr/sbin/groupadd ") + s_pszGroup) && GroupNamed(s_pszGroup, gid, vctMembers);
        if (bMade)
            RecordGroupId(gid);
    } else if (bMade && !vctMembers.empty() && RecordedGroupId() != static_cast<long>(gid)) {
        // Only the tests' users are in it (TakenName): the tests made it, and a record lost with /tmp is written again.
        RecordGroupId(gid);
    }
    workgroup.gidGroup = gid;
    const std::pair<const char*, uid_t*> aUsers[] = {{"tarmexsa", &workgroup.uidOwner},
                                                     {"tarmexsb", &workgroup.uidColleague},
                                                     {"tarmexsc", &workgroup.uidThird},
                                                     {"tarmexsf", &workgroup.uidFormer},
                                                     {s_pszStranger, &workgroup.uidStranger}};
    for (const auto& [pszName, puid] : aUsers) {
        if (!bMade)
            break;
        const std::string strGroups = std::string(pszName) == s_pszStranger ? std::string() : std::string(" -G ") + s_pszGroup;
        SUser user = UserNamed(pszName);
        if (!user.bThere) {
            bMade = RunUserTool("/usr/sbin/useradd -M -N -s /usr/sbin/nologin -c '" + std::string(s_pszMark) + "'" + strGroups + " " + pszName);
            user = UserNamed(pszName);
        }
        bMade = bMade && user.bThere;
        *puid = user.uid;
    }
    if (bMade) {
        workgroup.pHeld = use;
    } else if (strWhy.empty()) {
        // The machine may add them (root, the tools there, the names free), so a tool that kept failing is a
        // fault to see, not a test to pass over.
        strWhy = "the users of a workshop could not be added (useradd or groupadd kept failing)";
        ADD_FAILURE() << strWhy;
    }
    // The making lock goes first: letting go of the use takes it again.
    ::close(fdMaking);
    use.reset();
    return bMade;
}

std::shared_ptr<void> TestWorkgroupChange()
{
    std::string strLock;
    const int fd = TakeLockWithin(s_pszChanging, s_iChangeWaitSeconds, strLock);
    if (fd < 0) {
        ADD_FAILURE() << "the workshop's users could not be changed: " << strLock;
        return nullptr;
    }
    // A test's own user that a killed run of it left is taken away: no other test holds one now.
    for (const std::string& strName : s_vctPassing)
        if (const SUser user = UserNamed(strName.c_str()); user.bThere && IsMarked(user))
            RunUserTool("/usr/sbin/userdel " + strName);
    return std::shared_ptr<void>(new int(fd), [](void* p) {
        ::close(*static_cast<int*>(p));
        delete static_cast<int*>(p);
    });
}

const std::vector<std::string>& TestPassingUserNames() { return s_vctPassing; }

const char* TestUserComment() { return s_pszMark; }

std::string TestUserName(uid_t uid)
{
    struct passwd entry = {};
    struct passwd* pEntry = nullptr;
    std::vector<char> vctBuffer(s_nEntryRoom);
    if (::getpwuid_r(uid, &entry, vctBuffer.data(), vctBuffer.size(), &pEntry) != 0 || !pEntry)
        return std::string();
    return pEntry->pw_name;
}

const char* TestGroupName() { return s_pszGroup; }

STestUserIds TestUserIds(uid_t uid, mode_t umask)
{
    STestUserIds ids;
    ids.uid = uid;
    ids.umask = umask;
    struct passwd entry = {};
    struct passwd* pEntry = nullptr;
    std::vector<char> vctBuffer(s_nEntryRoom);
    if (::getpwuid_r(uid, &entry, vctBuffer.data(), vctBuffer.size(), &pEntry) != 0 || !pEntry)
        return ids;
    ids.gid = pEntry->pw_gid;
    // The groups a login of the user gets, as initgroups gives them.
    int iGroups = 16;
    ids.vctGroups.resize(static_cast<std::size_t>(iGroups));
    while (::getgrouplist(pEntry->pw_name, pEntry->pw_gid, ids.vctGroups.data(), &iGroups) < 0)
        ids.vctGroups.resize(static_cast<std::size_t>(iGroups));
    ids.vctGroups.resize(static_cast<std::size_t>(iGroups));
    ids.bKnown = true;
    return ids;
}

int BecomeTestUser(const STestUserIds& ids)
{
    if (!ids.bKnown)
        return ENOENT;
    if (::setgroups(ids.vctGroups.size(), ids.vctGroups.data()) != 0 || ::setresgid(ids.gid, ids.gid, ids.gid) != 0 ||
        ::setresuid(ids.uid, ids.uid, ids.uid) != 0)
        return errno;
    ::umask(ids.umask);
    return 0;
}

int BecomeTestUser(uid_t uid, mode_t umask)
{
    return BecomeTestUser(TestUserIds(uid, umask));
}
