#pragma once

// Users and groups as the system names them: the name a user or group id has in the system's name service
// (/etc/passwd and /etc/group, or a directory service), the groups it gives a user, and whether an id a file
// shows is an owner at all; and the words an administrator types to give a file back (chown, chgrp, setfacl).
// Entries of any size are read whole (the buffers grow as the C library asks). Names are shown with their
// control characters escaped.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

// Whether the owner a file shows is the user it names. In a user namespace (a rootless container,
// `unshare -U`) every owner the namespace does not map shows as the overflow id (/proc/sys/fs/overflowuid,
// mostly 65534), and every ACL entry of a user it does not map as id 4294967295 (-1): those ids then stand
// for any user outside the map, so they tell nobody, nor does one equal another owner that shows it. Every
// other id, and the overflow id where the namespace maps every id (the machine's own), is known.
bool IsKnownUserId(uid_t uid);
// The same of a group id (the overflow group id, /proc/sys/fs/overflowgid).
bool IsKnownGroupId(gid_t gid);
// Whether two owners are one user: equal, and known (two owners a namespace does not map may be any two).
bool IsSameKnownUser(uid_t uid1, uid_t uid2);
// Whether this process's user namespace maps every user id of the machine, as the machine's own does. False in a
// rootless container: its root (often this user) is then no administrator of the files of users it does not map.
bool SeesEveryUser();
// Whether uid is this process's user or the administrator, both known ids: a file of theirs comes from a
// user who may write anything this run may.
bool IsThisUserOrAdministrator(uid_t uid);

// The name the system knows user uid by; empty where it knows none (or the id is not known, see above).
std::string UserNameOf(uid_t uid);
// The name the system knows group gid by; empty where it knows none.
std::string GroupNameOf(gid_t gid);

// What the name service says of a user's groups.
enum class EGroupsOf
{
    eKnown,    // vctGroups holds them (the group its files are made with among them)
    eNoUser,   // it knows no user of that id, so no groups either
    eUnread,   // it knows the user, but its groups could not be read (strWhy says why)
};
EGroupsOf GroupsOf(uid_t uid, std::vector<gid_t>& vctGroups, std::string* pstrWhy = nullptr);

// A user as the system names it, the number beside: "anna (user id 1000)", "root (user id 0)", "user id 4321"
// where the system knows no name of it, and "a user this user namespace does not map (shown as user id 65534)"
// for an id that is not known.
std::string UserText(uid_t uid);
// A group the same way: "werkstatt (group id 1001)", "(group id 4321)" where the system knows no name of it,
// "a group this user namespace does not map (shown as group id 65534)".
std::string GroupText(gid_t gid);
// A user or group as setfacl, chown and chgrp take it: its name where it is a plain one, else its number.
std::string UserArgument(uid_t uid);
std::string GroupArgument(gid_t gid);
// A path as a shell takes it as one argument of such a command: in single quotes, its control characters
// escaped.
std::string PathArgument(const std::filesystem::path& path);
