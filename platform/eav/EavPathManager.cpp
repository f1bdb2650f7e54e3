/*
 * Resolves the running program's path through the /proc/self/exe link and takes its folder from
 * that; an empty path gives an empty folder.
 */
#include "eav/EavPathManager.h"

#include "afx/FolderCall.h"

#include "afx/Path.h"

#include <filesystem>

CString CEavPathManager::GetApplicationFileName()
{
    const std::filesystem::path exe = CFolderCall::ReadLinkNamed("/proc/self/exe");
    return exe.empty() ? CString() : CStringFromPath(exe);
}

CString CEavPathManager::GetApplicationDirectory()
{
    return CStringFromPath(PathFromCString(GetApplicationFileName()).parent_path());
}
