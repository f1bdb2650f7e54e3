#pragma once

// A scenario run where it may mount disks (ext4 on a loop device, tmpfs, a FUSE share) and hide /proc without
// anybody else seeing it: a forked child with a mount namespace of its own. Its checks report there as
// anywhere; the test in the parent reads the child's exit.

#include <filesystem>
#include <functional>
#include <string_view>

// The exit of a scenario that lacked what it needs (a mount namespace, a loop device, FUSE): it said which on
// stdout, and the test skips.
constexpr int s_iScenarioLacks = 98;

// Enters a mount namespace of the calling process's own, private below "/"; false where the system gives none. With
// bWithoutRoot a user without root, who may not have one by itself, enters a user namespace of its own first, which
// maps the user and its group to themselves: there it may mount a tmpfs (not a disk), and what it makes is its own
// as anywhere. REQUIRES: the process runs one thread (a forked child).
bool EnterOwnMountNamespace(bool bWithoutRoot = false);

// Writes strText into the file at pszPath in one write, as the kernel takes the maps of a user namespace
// (/proc/self/uid_map): whether it took it whole.
bool WriteProcText(const char* pszPath, std::string_view strText);

// Runs fnScenario in the child; answers its exit: 0 when every check held, 1 when one failed,
// s_iScenarioLacks where the system gave no mount namespace or the scenario called ScenarioLacks, -1 when the
// child did not end normally.
int RunInOwnMountNamespace(const std::function<void()>& fnScenario);

// As RunInOwnMountNamespace, for a scenario that mounts nothing but a tmpfs (a full disk, CFullDisk): a user without
// root runs it too, in a user namespace of its own (see EnterOwnMountNamespace), as a CI runner does.
int RunWithTmpfsOfItsOwn(const std::function<void()>& fnScenario);

// Runs fnScenario as the first process of a process-number space of its own, with a mount namespace and a
// /proc of its own, so that what it does to the numbers of its space (winding the space's number counter
// back, to give a number again) meets no process of the tests running beside it. Answers as
// RunInOwnMountNamespace; s_iScenarioLacks also where the system gives no such space.
int RunInOwnProcessSpace(const std::function<void()>& fnScenario);

// Ends the scenario's child: it lacks what pszWhat says, which is printed ("skipped: …").
[[noreturn]] void ScenarioLacks(const char* pszWhat);

// Mounts a FUSE share of the folder from at the folder at (bindfs, kept in the foreground) as a child of the
// scenario's own, which the scenario stops when it ends however it ends (its checks failed, it lacked
// something, it crashed): a share's daemon never outlives the scenario that started it. False where bindfs
// cannot be started here or mounts nothing. pszOption, when given, is one more option of bindfs
// ("--xattr-none": a share that keeps no extended attributes, so no ACL either).
bool MountFuseShare(const std::filesystem::path& from, const std::filesystem::path& at, const char* pszOption = nullptr);
// Unmounts the share at at and ends its daemon.
void UnmountFuseShare(const std::filesystem::path& at);
