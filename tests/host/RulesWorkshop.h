#pragma once

// A rules folder a workshop shares as docs/files-on-disk.md recommends (the owner's and the group's, setgid,
// every file writable by the group), a backup of the whole rules for a restore to bring back, and a folder of
// each member's own to run the program from, as that member.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "support/TestWorkgroup.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

// Takes every row out of the tables of the rules file but its own marks and the customization, so that a
// restore of the whole backup brings rows back into it.
void EmptyRulesTables(const std::filesystem::path& path);

// The two rules files a restore changes.
extern const char* const g_apszChangedRulesFiles[2];

struct SWorkshop
{
    STestWorkgroup workgroup;
    CTemporaryFolder folder;
    std::filesystem::path pathRules = folder.Path() / "rules";
    std::filesystem::path pathSettings = folder.Write("settings.json", std::string("{}"));
    std::filesystem::path pathBackup = folder.Path() / "rules.xml";

    // What a restore leaves in each changed file, taken from a restore of a copy that nothing cut off.
    std::vector<std::string> vctRestored;

    // The rules copied from the bundled ones, backed up, their changed files emptied and shared with the group
    // (files 664, folders 2775, owner and group the workshop's).
    explicit SWorkshop(const STestWorkgroup& group);

    // The folder a member runs the program from (strName: one of several): theirs.
    std::filesystem::path RunFolderOf(uid_t uid, const std::string& strName = std::string()) const;

    // The program run as member uid (with that user's groups and a usual umask of 022), from their folder,
    // on the workshop's rules and settings.
    SHostProgramRun RunAs(uid_t uid, std::vector<std::string> vctArguments, const std::vector<std::string>& vctEnvironment = {},
                          const std::string& strRunFolder = std::string()) const;

    // What each changed file holds now (see RulesContent).
    std::vector<std::string> Contents() const;

    // A restore of the backup by user uid killed in its commit across both files, as the super-journal is removed
    // (bAfterCommitPoint: right after, so that the commit stands; else right before): whether it reached that
    // point (with the run's words in strWhy where not). It leaves that user's journals.
    bool KillRestoreInItsCommit(uid_t uid, bool bAfterCommitPoint, std::string& strWhy) const;
    // That a restore so killed was taken up as one by the run next: both files restored where the commit point
    // was passed, neither where it was not (vctBefore), and no journal left. strRun names that run in the checks.
    void ExpectTakenUpAsOne(const std::vector<std::string>& vctBefore, bool bAfterCommitPoint, const std::string& strRun) const;
};

// A change of many rows of the rules file at path cut off after SQLite wrote some of its pages into it (its
// cache holds two pages): the journal beside it is hot, as a killed writer leaves it. False where it could
// not be made.
bool CutOffAChangeOfTheRules(const std::filesystem::path& path);

// The demo host master data file at pathHostData, a backup of it with the workshop's rules, and then its
// fabrication data changed (the drainage's minLength 300 made 333), so that a restore of the backup rewrites
// it: the backup's path.
std::filesystem::path BackUpWithHostData(const SWorkshop& workshop, const std::filesystem::path& pathHostData);

// setfacl -m strEntries on path ("u:anna:rw,g:werkstatt:r"): whether it was set (false without the acl
// package, or on a file system that keeps no ACLs).
bool SetAccessList(const std::string& strEntries, const std::filesystem::path& path);
