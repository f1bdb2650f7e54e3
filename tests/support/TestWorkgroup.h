#pragma once

// The users of one workshop for tests of a rules folder they share: the owner of the folder and two
// colleagues, all three in one group, and a user outside that group. Added to this machine once (useradd,
// groupadd) and kept for later tests; only the administrator may add them.

#include <string>
#include <sys/types.h>

struct STestWorkgroup
{
    uid_t uidOwner = 0;     // "tarmexwa": owns the shared rules folder
    uid_t uidColleague = 0; // "tarmexwb"
    uid_t uidThird = 0;     // "tarmexwc"
    uid_t uidStranger = 0;  // "tarmexwx": in none of the group's
    gid_t gidGroup = 0;     // "tarmexwg": the three above
};

// The workgroup, its users and group added where missing. False with the reason in strWhy (for GTEST_SKIP)
// where this process may not add them: not the administrator, no useradd on the machine.
bool TestWorkgroup(STestWorkgroup& workgroup, std::string& strWhy);

// Makes the calling process (a child of the test) user uid with the groups the system gives that user, and
// the file-making mask umask, as that user's login would: 0, or the errno of the step that failed.
int BecomeTestUser(uid_t uid, mode_t umask = 022);
