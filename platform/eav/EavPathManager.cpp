#include "eav/EavPathManager.h"

#include <filesystem>

CString CEavPathManager::GetApplicationFileName()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? CString() : CString::FromUtf8(exe.string());
}

CString CEavPathManager::GetApplicationDirectory()
{
    const std::filesystem::path exe(GetApplicationFileName().ToUtf8());
    return CString::FromUtf8(exe.parent_path().string());
}
