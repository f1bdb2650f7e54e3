#include "support/TestWorkgroup.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr const char* s_pszGroup = "tarmexwg";

bool UserId(const char* pszName, uid_t& uid)
{
    struct passwd entry = {};
    struct passwd* pEntry = nullptr;
    std::vector<char> vctBuffer(16384);
    if (::getpwnam_r(pszName, &entry, vctBuffer.data(), vctBuffer.size(), &pEntry) != 0 || !pEntry)
        return false;
    uid = pEntry->pw_uid;
    return true;
}

bool GroupId(const char* pszName, gid_t& gid)
{
    struct group entry = {};
    struct group* pEntry = nullptr;
    std::vector<char> vctBuffer(16384);
    if (::getgrnam_r(pszName, &entry, vctBuffer.data(), vctBuffer.size(), &pEntry) != 0 || !pEntry)
        return false;
    gid = pEntry->gr_gid;
    return true;
}

// Runs a command of the shell a few times: the tools refuse while another test process holds the user
// database.
bool Run(const std::string& strCommand)
{
    for (int iTry = 0; iTry < 20; ++iTry) {
        if (std::system((strCommand + " >/dev/null 2>&1").c_str()) == 0)
            return true;
        ::usleep(100000);
    }
    return false;
}

} // namespace

bool TestWorkgroup(STestWorkgroup& workgroup, std::string& strWhy)
{
    if (::geteuid() != 0) {
        strWhy = "only the administrator may add the users of a workshop";
        return false;
    }
    if (::access("/usr/sbin/useradd", X_OK) != 0 || ::access("/usr/sbin/groupadd", X_OK) != 0) {
        strWhy = "this machine has no useradd or groupadd";
        return false;
    }
    // Test processes running side by side add them one at a time.
    const int fdLock = ::open("/tmp/tarmex-test-workgroup.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fdLock >= 0)
        ::flock(fdLock, LOCK_EX);
    bool bMade = GroupId(s_pszGroup, workgroup.gidGroup) || (Run(std::string("/usr/sbin/groupadd ") + s_pszGroup) && GroupId(s_pszGroup, workgroup.gidGroup));
    const std::pair<const char*, uid_t*> aUsers[] = {
        {"tarmexwa", &workgroup.uidOwner}, {"tarmexwb", &workgroup.uidColleague}, {"tarmexwc", &workgroup.uidThird}, {"tarmexwx", &workgroup.uidStranger}};
    for (const auto& [pszName, puid] : aUsers) {
        const std::string strGroups = std::string(pszName) == "tarmexwx" ? std::string() : std::string(" -G ") + s_pszGroup;
        bMade = bMade && (UserId(pszName, *puid) ||
                          (Run("/usr/sbin/useradd -M -N -s /usr/sbin/nologin" + strGroups + " " + pszName) && UserId(pszName, *puid)));
    }
    if (fdLock >= 0)
        ::close(fdLock);
    if (!bMade)
        strWhy = "the users of a workshop could not be added (useradd or groupadd failed)";
    return bMade;
}

int BecomeTestUser(uid_t uid, mode_t umask)
{
    struct passwd entry = {};
    struct passwd* pEntry = nullptr;
    std::vector<char> vctBuffer(16384);
    if (::getpwuid_r(uid, &entry, vctBuffer.data(), vctBuffer.size(), &pEntry) != 0 || !pEntry)
        return ENOENT;
    if (::initgroups(pEntry->pw_name, pEntry->pw_gid) != 0 || ::setresgid(pEntry->pw_gid, pEntry->pw_gid, pEntry->pw_gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
        return errno;
    ::umask(umask);
    return 0;
}
