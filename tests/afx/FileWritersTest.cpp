// Who may write a file, as the system decides it: the owner, the administrator, the entries of the file's
// access ACL each under its mask, a user's groups as the name service gives them, everybody else; "cannot
// tell" where the system cannot know (a user id without a name, an ACL that cannot be read), never "may not".
// First the rule over rights given by hand (a row per rule), then over real files given ACLs by setfacl, and
// the words that name a user and the writers.

#include "afx/FileWriters.h"
#include "afx/UserNames.h"

#include "support/TestWorkgroup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A user id no name service of a test machine gives a name.
constexpr uid_t s_uidNameless = 3999017;

// A file user uid made, with the group its files are made with.
struct stat MadeBy(uid_t uid)
{
    struct stat made = {};
    made.st_uid = uid;
    const struct passwd* pEntry = ::getpwuid(uid);
    made.st_gid = pEntry ? pEntry->pw_gid : 0;
    made.st_mode = S_IFREG | 0644;
    return made;
}

gid_t PrimaryGroupOf(uid_t uid)
{
    struct passwd* pEntry = ::getpwuid(uid);
    return pEntry ? pEntry->pw_gid : static_cast<gid_t>(-1);
}

const char* Answer(EWriterVerdict eVerdict)
{
    switch (eVerdict) {
    case EWriterVerdict::eMay: return "may";
    case EWriterVerdict::eMayNot: return "may not";
    default: return "cannot tell";
    }
}

} // namespace

// Each rule of the decision a row: the mode alone, an ACL's named users and groups under its mask, the
// sticky folder, a user the name service does not know, an ACL that could not be read.
TEST(FileWritersTest, WhoMayWriteAFileIsDecidedAsTheSystemDecidesAWrite)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    const gid_t gidStrangers = PrimaryGroupOf(workgroup.uidStranger);
    ASSERT_NE(gidStrangers, workgroup.gidGroup);
    // The rights of a file of the workshop's owner and group, with what the case adds.
    auto rights = [&](mode_t mode, bool bGroupWrite, std::vector<std::pair<uid_t, bool>> vctUsers = {},
                      std::vector<std::pair<gid_t, bool>> vctGroups = {}, int iMask = -1) {
        struct stat status = {};
        status.st_uid = workgroup.uidOwner;
        status.st_gid = workgroup.gidGroup;
        status.st_mode = mode;
        SWriteRights served = WriteRightsOfMode(status);
        served.bGroupWrite = bGroupWrite;
        served.vctUsers = std::move(vctUsers);
        served.vctGroups = std::move(vctGroups);
        served.bHasMask = iMask >= 0;
        served.bMaskWrite = iMask != 0;
        return served;
    };
    auto unread = [&](mode_t mode) {
        SWriteRights served = rights(mode, (mode & S_IWGRP) != 0);
        served.bAclKnown = false;
        return served;
    };
    struct SCase
    {
        const char* pszCase;
        uid_t uidMaker;
        SWriteRights served;
        EWriterVerdict eAnswer;
    };
    const SCase aCases[] = {
        {"the owner, the file closed to all", workgroup.uidOwner, rights(S_IFREG | 0444, false), EWriterVerdict::eMay},
        {"the administrator", 0, rights(S_IFREG | 0644, false), EWriterVerdict::eMay},
        {"a member, the file writable by the group", workgroup.uidColleague, rights(S_IFREG | 0664, true), EWriterVerdict::eMay},
        {"a member, the file closed to the group", workgroup.uidColleague, rights(S_IFREG | 0644, false), EWriterVerdict::eMayNot},
        {"a user outside the group", workgroup.uidStranger, rights(S_IFREG | 0664, true), EWriterVerdict::eMayNot},
        {"a user outside the group, the file writable by all", workgroup.uidStranger, rights(S_IFREG | 0666, true), EWriterVerdict::eMay},
        {"a member, the group's folder", workgroup.uidThird, rights(S_IFDIR | 02775, true), EWriterVerdict::eMay},
        {"a member, the group's sticky folder", workgroup.uidThird, rights(S_IFDIR | 03775, true), EWriterVerdict::eMayNot},
        {"anybody, a sticky folder all may write", workgroup.uidStranger, rights(S_IFDIR | 01777, true), EWriterVerdict::eMayNot},
        {"the owner of a sticky folder", workgroup.uidOwner, rights(S_IFDIR | 01777, true), EWriterVerdict::eMay},
        // 644 and setfacl -m u:<writer>:rw: the mode shows the mask (664), the owning group keeps reading.
        {"a member, the group reads under a mask that writes", workgroup.uidColleague,
         rights(S_IFREG | 0664, false, {{workgroup.uidStranger, true}}, {}, 1), EWriterVerdict::eMayNot},
        {"a user an ACL entry lets write", workgroup.uidStranger, rights(S_IFREG | 0664, false, {{workgroup.uidStranger, true}}, {}, 1),
         EWriterVerdict::eMay},
        {"a user an ACL entry lets write, under a mask that reads", workgroup.uidStranger,
         rights(S_IFREG | 0644, false, {{workgroup.uidStranger, true}}, {}, 0), EWriterVerdict::eMayNot},
        {"a user whose ACL entry reads, though everybody writes", workgroup.uidStranger,
         rights(S_IFREG | 0666, true, {{workgroup.uidStranger, false}}, {}, 1), EWriterVerdict::eMayNot},
        {"a member of a group an ACL entry lets write", workgroup.uidStranger, rights(S_IFREG | 0664, false, {}, {{gidStrangers, true}}, 1),
         EWriterVerdict::eMay},
        {"a member of a group an ACL entry lets write, under a mask that reads", workgroup.uidStranger,
         rights(S_IFREG | 0644, false, {}, {{gidStrangers, true}}, 0), EWriterVerdict::eMayNot},
        {"a member of two groups, one of which writes", workgroup.uidColleague,
         rights(S_IFREG | 0664, true, {}, {{gidStrangers, false}}, 1), EWriterVerdict::eMay},
        {"a member of a group whose entry reads, though everybody writes", workgroup.uidStranger,
         rights(S_IFREG | 0666, true, {}, {{gidStrangers, false}}, 1), EWriterVerdict::eMayNot},
        {"a user id without a name, the file writable by the group", s_uidNameless, rights(S_IFREG | 0664, true), EWriterVerdict::eCannotTell},
        {"a user id without a name, the file closed to all but the owner", s_uidNameless, rights(S_IFREG | 0644, false), EWriterVerdict::eMayNot},
        {"a user id without a name, the file writable by all", s_uidNameless, rights(S_IFREG | 0666, true), EWriterVerdict::eMay},
        {"a user id without a name, the file readable by a group, writable by all", s_uidNameless, rights(S_IFREG | 0646, false),
         EWriterVerdict::eCannotTell},
        {"a user id without a name, an ACL entry of its own", s_uidNameless, rights(S_IFREG | 0664, false, {{s_uidNameless, true}}, {}, 1),
         EWriterVerdict::eMay},
        {"a member, an ACL that could not be read, the group bits writing", workgroup.uidColleague, unread(S_IFREG | 0664),
         EWriterVerdict::eCannotTell},
        {"a member, an ACL that could not be read, nobody but the owner writing", workgroup.uidColleague, unread(S_IFREG | 0644),
         EWriterVerdict::eMayNot},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        EXPECT_STREQ(Answer(WriterVerdict(MadeBy(c.uidMaker), c.served)), Answer(c.eAnswer));
        EXPECT_EQ(MayHaveWritten(MadeBy(c.uidMaker), &c.served), c.eAnswer == EWriterVerdict::eMay);
        const std::string strText = NotFromAWriterText(MadeBy(c.uidMaker), "/r/pbzuser1.sqlite", &c.served);
        if (c.eAnswer == EWriterVerdict::eMayNot) {
            EXPECT_EQ(strText.rfind("it belongs to another user, " + UserText(c.uidMaker) +
                                        ", who may not write /r/pbzuser1.sqlite (its owner " + TestUserName(workgroup.uidOwner) + " (user id " +
                                        std::to_string(workgroup.uidOwner) + ")",
                                    0),
                      0u)
                << strText;
        } else if (c.eAnswer == EWriterVerdict::eCannotTell) {
            EXPECT_EQ(strText.find("may not write"), std::string::npos) << strText;
            EXPECT_NE(strText.find("cannot be told"), std::string::npos) << strText;
        }
    }
}

// The words of the rule: a user by the name the system gives it, the number beside; the writers named as the
// ACL lets them write, the group only where it may; a user id the system names no user by, told with the way
// to make it known.
TEST(FileWritersTest, TheWritersAreNamedAsTheSystemNamesThem)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    EXPECT_EQ(UserText(0), "root (user id 0)");
    EXPECT_EQ(UserText(workgroup.uidColleague), TestUserName(workgroup.uidColleague) + " (user id " + std::to_string(workgroup.uidColleague) + ")");
    EXPECT_EQ(UserText(s_uidNameless), "user id " + std::to_string(s_uidNameless));

    struct stat status = {};
    status.st_uid = workgroup.uidOwner;
    status.st_gid = workgroup.gidGroup;
    status.st_mode = S_IFREG | 0664;
    const std::string strOwner = "its owner " + UserText(workgroup.uidOwner) + ", root (user id 0)";
    const std::string strGroup = std::string("a member of the group ") + TestGroupName() + " (group id " + std::to_string(workgroup.gidGroup) + ")";
    EXPECT_EQ(WritersText(WriteRightsOfMode(status)), strOwner + " or " + strGroup);
    SWriteRights masked = WriteRightsOfMode(status);
    masked.bGroupWrite = false;
    masked.bHasMask = true;
    masked.vctUsers = {{workgroup.uidStranger, true}};
    EXPECT_EQ(WritersText(masked), strOwner + " or " + UserText(workgroup.uidStranger));
    status.st_mode = S_IFDIR | 03775;
    EXPECT_EQ(WritersText(WriteRightsOfMode(status)), "its owner " + UserText(workgroup.uidOwner) + " or root (user id 0)");
    status.st_uid = 0;
    status.st_mode = S_IFREG | 0644;
    EXPECT_EQ(WritersText(WriteRightsOfMode(status)), "its owner root (user id 0) alone");

    status.st_uid = workgroup.uidOwner;
    status.st_mode = S_IFREG | 0664;
    const SWriteRights served = WriteRightsOfMode(status);
    EXPECT_EQ(NotFromAWriterText(MadeBy(s_uidNameless), "/r/pbzuser1.sqlite", &served),
              "it belongs to user id " + std::to_string(s_uidNameless) +
                  ", whom the system's name service knows by no name and no groups, so whether that user may write /r/pbzuser1.sqlite (" +
                  strOwner + " or " + strGroup + " may) cannot be told; where that user could, give user id " + std::to_string(s_uidNameless) +
                  " back its entry and groups for one run (useradd -u " + std::to_string(s_uidNameless) + " -G " + TestGroupName() +
                  " <name>, or in the directory service): the next run takes it, and the entry may go again after that run");
}

// The ACL is read from the file itself: setfacl's entries, the owning group under the mask, a group's entry,
// and a file without any. A folder's ACL the same.
TEST(FileWritersTest, TheAccessListOfARealFileDecides)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    if (std::system("command -v setfacl >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs setfacl (the acl package)";
    const fs::path dir = fs::temp_directory_path() / ("tarmex-writers-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string strStranger = TestUserName(workgroup.uidStranger);
    struct SCase
    {
        const char* pszCase;
        mode_t mode;
        std::string strAcl; // setfacl -m's entries; empty: none
        uid_t uidMaker;
        EWriterVerdict eAnswer;
    };
    const SCase aCases[] = {
        {"no ACL, a member, the group writing", 0664, "", workgroup.uidColleague, EWriterVerdict::eMay},
        {"the mask writes for a named user, a member", 0644, "u:" + strStranger + ":rw", workgroup.uidColleague, EWriterVerdict::eMayNot},
        {"the mask writes for a named user, that user", 0644, "u:" + strStranger + ":rw", workgroup.uidStranger, EWriterVerdict::eMay},
        {"a group's entry writes, a member of it", 0644, "g:" + std::to_string(PrimaryGroupOf(workgroup.uidStranger)) + ":rw",
         workgroup.uidStranger, EWriterVerdict::eMay},
        {"a named user reads, under a mask of rw", 0666, "u:" + strStranger + ":r", workgroup.uidStranger, EWriterVerdict::eMayNot},
        {"the mask taken back to reading", 0664, "u:" + strStranger + ":rw,m::r", workgroup.uidStranger, EWriterVerdict::eMayNot},
    };
    for (const SCase& c : aCases) {
        for (const bool bFolder : {false, true}) {
            SCOPED_TRACE(std::string(c.pszCase) + (bFolder ? ", a folder" : ", a file"));
            const fs::path path = dir / (bFolder ? "folder" : "file");
            fs::remove_all(path);
            if (bFolder)
                fs::create_directory(path);
            else
                std::ofstream(path) << "rules";
            ASSERT_EQ(::chown(path.c_str(), workgroup.uidOwner, workgroup.gidGroup), 0);
            ASSERT_EQ(::chmod(path.c_str(), c.mode | (bFolder ? 0111 : 0)), 0);
            if (!c.strAcl.empty() && std::system(("setfacl -m '" + c.strAcl + "' '" + path.string() + "' 2>/dev/null").c_str()) != 0) {
                fs::remove_all(dir);
                GTEST_SKIP() << "the file system of " << dir << " keeps no ACLs";
            }
            SWriteRights served;
            ASSERT_TRUE(WriteRightsOf(path, served));
            EXPECT_TRUE(served.bAclKnown);
            EXPECT_STREQ(Answer(WriterVerdict(MadeBy(c.uidMaker), served)), Answer(c.eAnswer));
        }
    }
    fs::remove_all(dir);
}

// The kernel's form of an ACL, as the system.posix_acl_access attribute holds it: each fault of form a row that
// is refused, and the entries of a sound one as they stand.
TEST(FileWritersTest, TheKernelsFormOfAnAccessListIsReadWholeOrNotAtAll)
{
    // The version word, then each entry as tag, permissions (16 bits each) and id (32 bits), little-endian.
    auto entry = [](unsigned uTag, unsigned uPermissions, unsigned uId) {
        std::string str;
        for (const unsigned uValue : {uTag & 0xff, uTag >> 8, uPermissions & 0xff, uPermissions >> 8, uId & 0xff, (uId >> 8) & 0xff, (uId >> 16) & 0xff, uId >> 24})
            str += static_cast<char>(uValue);
        return str;
    };
    const std::string strVersion("\x02\x00\x00\x00", 4);
    const std::string strOwner = entry(s_uAclUserObject, 6, 0xffffffff);
    const std::string strNamed = entry(s_uAclUser, 6, 1002) + entry(s_uAclGroup, 4, 70001);
    const std::string strBase = entry(s_uAclGroupObject, 4, 0xffffffff) + entry(s_uAclMask, 6, 0xffffffff) + entry(s_uAclOther, 4, 0xffffffff);
    struct SCase
    {
        const char* pszCase;
        std::string strBytes;
        bool bRead;
        size_t nEntries;
    };
    const SCase aCases[] = {
        {"empty", std::string(), false, 0},
        {"shorter than its version", std::string("\x02\x00", 2), false, 0},
        {"another version", std::string("\x01\x00\x00\x00", 4) + strOwner, false, 0},
        {"a length that is no whole number of entries", strVersion + strOwner + "\x01\x00", false, 0},
        {"an unknown tag", strVersion + strOwner + entry(0x40, 6, 0), false, 0},
        {"the version alone", strVersion, true, 0},
        {"named entries and a mask", strVersion + strOwner + strNamed + strBase, true, 6},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        std::vector<SAccessEntry> vctEntries;
        EXPECT_EQ(ParseAccessList(c.strBytes, vctEntries), c.bRead);
        EXPECT_EQ(vctEntries.size(), c.nEntries);
    }
    std::vector<SAccessEntry> vctEntries;
    ASSERT_TRUE(ParseAccessList(strVersion + strOwner + strNamed + strBase, vctEntries));
    EXPECT_EQ(vctEntries[1].uTag, s_uAclUser);
    EXPECT_EQ(vctEntries[1].uId, 1002u);
    EXPECT_EQ(vctEntries[2].uId, 70001u);
    EXPECT_EQ(vctEntries[2].uPermissions, 4u);
    EXPECT_EQ(AccessListArgument(vctEntries), "u:" + UserArgument(1002) + ":rw-,g:" + GroupArgument(70001) + ":r--,m::rw-");
}

// A group the maker's file carries that the name service does not give the maker: its process held it beside
// them (newgrp, a container's added group). Where that group's entry lets write the served file, whether the
// maker may write cannot be told, and the words say how to make it known; where no entry of it writes, the
// group changes nothing.
TEST(FileWritersTest, AGroupTheMakersProcessHeldBesideTheNameServiceCannotBeTold)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    struct stat made = MadeBy(workgroup.uidStranger);
    made.st_gid = workgroup.gidGroup; // the stranger is in no group of the workshop by the name service
    struct stat status = {};
    status.st_uid = workgroup.uidOwner;
    status.st_gid = workgroup.gidGroup;
    struct SCase
    {
        const char* pszCase;
        mode_t mode;
        EWriterVerdict eAnswer;
    };
    const SCase aCases[] = {
        {"the group writes", S_IFREG | 0664, EWriterVerdict::eCannotTell},
        {"the group reads", S_IFREG | 0644, EWriterVerdict::eMayNot},
        {"the group reads, everybody writes", S_IFREG | 0646, EWriterVerdict::eCannotTell},
        {"everybody writes", S_IFREG | 0666, EWriterVerdict::eMay},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        status.st_mode = c.mode;
        const SWriteRights served = WriteRightsOfMode(status);
        EXPECT_STREQ(Answer(WriterVerdict(made, served)), Answer(c.eAnswer));
        if (c.eAnswer == EWriterVerdict::eCannotTell) {
            const std::string strText = NotFromAWriterText(made, "/r/pbzuser1.sqlite", &served);
            EXPECT_EQ(strText.find("may not write"), std::string::npos) << strText;
            EXPECT_NE(strText.find("it carries the group " + GroupText(workgroup.gidGroup) + ", which the system's name service does not give that user"),
                      std::string::npos)
                << strText;
            EXPECT_NE(strText.find("(gpasswd -a " + TestUserName(workgroup.uidStranger) + " " + TestGroupName() + ")"), std::string::npos) << strText;
        }
    }
    // Given by the name service after all, it is an answer again.
    made.st_gid = PrimaryGroupOf(workgroup.uidStranger);
    status.st_mode = S_IFREG | 0664;
    EXPECT_STREQ(Answer(WriterVerdict(made, WriteRightsOfMode(status))), Answer(EWriterVerdict::eMayNot));
}

// A group named by the ACL that is also the owning group is one writer, named once; so is a user named twice.
TEST(FileWritersTest, AGroupThatOwnsTheFileAndHasAnEntryIsNamedOnce)
{
    STestWorkgroup workgroup;
    std::string strWhy;
    if (!TestWorkgroup(workgroup, strWhy))
        GTEST_SKIP() << strWhy;
    struct stat status = {};
    status.st_uid = workgroup.uidOwner;
    status.st_gid = workgroup.gidGroup;
    status.st_mode = S_IFREG | 0664;
    SWriteRights served = WriteRightsOfMode(status);
    served.bHasMask = true;
    served.vctGroups = {{workgroup.gidGroup, true}};
    EXPECT_EQ(WritersText(served), "its owner " + UserText(workgroup.uidOwner) + ", root (user id 0) or a member of the group " +
                                       GroupText(workgroup.gidGroup));
    served.bGroupWrite = false; // the owning group's own entry reads: the named one still writes
    EXPECT_EQ(WritersText(served), "its owner " + UserText(workgroup.uidOwner) + ", root (user id 0) or a member of the group " +
                                       GroupText(workgroup.gidGroup));
}

// A user's entry larger than any first buffer (a comment of 20,000 characters): the name and the groups are read
// whole, as the C library asks for room, never taken for a user the system does not know. The user is this
// test's own: the workshop's users are shared by the test processes that run at once, whose looks at them must
// never meet an entry changed under them; a run of this test in another suite beside it waits its turn.
TEST(FileWritersTest, AUsersEntryLargerThanTheFirstBufferIsReadWhole)
{
    if (::geteuid() != 0 || ::access("/usr/sbin/useradd", X_OK) != 0 || ::access("/usr/sbin/userdel", X_OK) != 0)
        GTEST_SKIP() << "only the administrator may add a user, with useradd and userdel";
    const std::shared_ptr<void> pChange = TestWorkgroupChange();
    ASSERT_TRUE(pChange);
    constexpr const char* s_pszName = "tarmexsl";
    const std::string strComment = std::string(TestUserComment()) + " long entry " + std::string(20000, 'a');
    const auto entryOf = [&](std::string& strFound) {
        struct passwd entry = {};
        struct passwd* pEntry = nullptr;
        std::vector<char> vctLarge(1 << 20);
        if (::getpwnam_r(s_pszName, &entry, vctLarge.data(), vctLarge.size(), &pEntry) != 0 || !pEntry)
            return static_cast<uid_t>(-1);
        strFound = pEntry->pw_gecos ? pEntry->pw_gecos : "";
        return pEntry->pw_uid;
    };
    std::string strFound;
    // One left by a run of this test that was killed went with the change lock; a user of that name of anybody
    // else's is never taken.
    if (entryOf(strFound) != static_cast<uid_t>(-1) && strFound != strComment)
        GTEST_SKIP() << "the user name " << s_pszName << " is taken by a user the tests did not make";
    if (entryOf(strFound) == static_cast<uid_t>(-1)) {
        ASSERT_TRUE(RunUserTool("/usr/sbin/useradd -M -N -s /usr/sbin/nologin -c '" + strComment + "' " + s_pszName))
            << "useradd refused a user of a comment of 20,000 characters";
    }
    struct SRemoved
    {
        ~SRemoved() { RunUserTool(std::string("/usr/sbin/userdel ") + "tarmexsl"); }
    } const removed;
    const uid_t uid = entryOf(strFound);
    ASSERT_NE(uid, static_cast<uid_t>(-1));
    struct passwd entry = {};
    struct passwd* pEntry = nullptr;
    std::vector<char> vctSmall(16384);
    ASSERT_EQ(::getpwuid_r(uid, &entry, vctSmall.data(), vctSmall.size(), &pEntry), ERANGE) << "the entry is no larger";
    EXPECT_EQ(UserText(uid), std::string(s_pszName) + " (user id " + std::to_string(uid) + ")");
    std::vector<gid_t> vctGroups;
    EXPECT_EQ(GroupsOf(uid, vctGroups), EGroupsOf::eKnown);
    EXPECT_FALSE(vctGroups.empty());
}
