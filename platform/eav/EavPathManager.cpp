#include "eav/EavPathManager.h"

#include "afx/Path.h"

#include <filesystem>

CString CEavPathManager::GetApplicationFileName()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? CString() : CStringFromPath(exe);
}

CString CEavPathManager::GetApplicationDirectory()
{
    return CStringFromPath(PathFromCString(GetApplicationFileName()).parent_path());
}
