#pragma once

// The users of one workshop for tests of a rules folder they share: the owner of the folder and three
// colleagues, all four in one group, and a user outside that group. Added to this machine by the first test
// that needs them (useradd, groupadd; only the administrator may), marked as this test's own, shared by the
// test processes that run at once, and taken away again (userdel, groupdel) when the last of those lets them
// go. A name already taken by a user or group the tests did not make is never used, changed or removed: the
// tests that need the workshop skip. A test that changes who is in the workshop (a member taken out of the
// group, a user of its own put into it or onto the machine) holds TestWorkgroupChange for its whole run, so
// that the suites running side by side never meet such a change half made, nor one test's change another's.

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

struct STestWorkgroup
{
    uid_t uidOwner = 0;     // "tarmexsa": owns the shared rules folder
    uid_t uidColleague = 0; // "tarmexsb"
    uid_t uidThird = 0;     // "tarmexsc"
    uid_t uidFormer = 0;    // "tarmexsf": for the one test that takes a member out of the group; that test puts it
                            // in at its start, as a run of it that was killed may have left it out
    uid_t uidStranger = 0;  // "tarmexsx": in none of the group's
    gid_t gidGroup = 0;     // "tarmexsg": the four above
    // Held while any copy lives: the users stay on the machine until the last holder in any test process ends.
    std::shared_ptr<void> pHeld;
};

// The workgroup, its users and group added where missing. False with the reason in strWhy (for GTEST_SKIP)
// where this process may not add them (not the administrator, no useradd on the machine) or where one of the
// names is taken by a user or group the tests did not make (an empty group of the name counts as the tests'
// only where they recorded making it). Where the machine may add them but a tool kept failing, or another test
// process held the making lock for two minutes, the test fails (ADD_FAILURE) and the answer is false too.
bool TestWorkgroup(STestWorkgroup& workgroup, std::string& strWhy);

// The one test at a time, on this machine, that changes the workshop's users: held exclusively while the
// answer lives, waited for within a bound (five minutes: such a test of another suite ends well within it).
// Empty, with a failure of the test (ADD_FAILURE) naming the lock, where another test process held it all that
// time. A user such a test adds for its run carries TestUserComment() and one of TestPassingUserNames(): a
// workshop's group that has such a user in it is still the tests' own, and a leftover of a killed run is
// taken away by the next holder.
std::shared_ptr<void> TestWorkgroupChange();
// The names of the users a test holding TestWorkgroupChange may add for its run ("tarmexsd", "tarmexsl").
const std::vector<std::string>& TestPassingUserNames();
// The comment every user the tests add carries: a user of a test's name without it is somebody else's.
const char* TestUserComment();

// The name of a workgroup user ("tarmexsf"), for the tools that take names (gpasswd, setfacl).
std::string TestUserName(uid_t uid);
// The name of the workgroup's group.
const char* TestGroupName();

// A user's ids, the groups the system gives that user and a file-making mask, looked up in the test process
// for a child that takes them on: a child forked from a process with threads may do only async-signal-safe
// work before it execs, which a look in the name service is not.
struct STestUserIds
{
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> vctGroups;
    mode_t umask = 022;
    bool bKnown = false; // the name service gave the user
};
STestUserIds TestUserIds(uid_t uid, mode_t umask = 022);

// Makes the calling process (a child of the test) that user, as that user's login would: 0, or the errno of
// the step that failed (ENOENT for a user the name service did not give). Async-signal-safe.
int BecomeTestUser(const STestUserIds& ids);
// Looks the user up and becomes it: only for a child of a test process that runs no other thread.
int BecomeTestUser(uid_t uid, mode_t umask = 022);

// Runs a command of the shell (a tool of the user database: useradd, gpasswd, setfacl) again for up to half a
// minute while it fails, as the tools refuse while another test process holds the user database: whether it
// succeeded at last.
bool RunUserTool(const std::string& strCommand);
