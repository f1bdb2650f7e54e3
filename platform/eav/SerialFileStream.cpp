/*
 * Checks and remembers the path of a document without opening a file handle.
 */
#include "eav/SerialFileStream.h"

#include "afx/FolderCall.h"

#include "afx/Path.h"

#include <filesystem>
#include <system_error>

bool CEavSerialFileStream::Open(const CString& strPath)
{
    m_strPath = strPath;
    const std::filesystem::path path = PathFromCString(strPath);
    std::error_code ec;
    if (m_bStoring) {
        // A bare name such as "backup.xml" has no parent path, so the current folder is checked
        // instead of an empty one.
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        m_bOpen = path.has_filename() && CFolderCall::IsFolderNamed(folder, ec);
    } else {
        m_bOpen = CFolderCall::IsRegularFileNamed(path, ec);
    }
    return m_bOpen;
}

void CEavSerialFileStream::Close() { m_bOpen = false; }
