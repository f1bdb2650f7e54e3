#pragma once

// CAtomicFile: writes a file so that its target is replaced whole or not at all. The bytes go to a
// temporary file in the target's folder ("<name>.tmp-<random>"); Commit() flushes it to the disk and
// renames it over the target. Destroying an uncommitted file removes the temporary file and leaves the
// target untouched. Used by CFile for every file written; usable on its own for settings and backups.
// Faults throw CFileException* naming the target.

#include "afx/String.h"

#include <cstdint>
#include <cstdio>

class CAtomicFile
{
public:
    // Creates the temporary file beside strTarget. Throws CFileException* when the folder is missing
    // or not writable (the target itself is not looked at).
    explicit CAtomicFile(const CString& strTarget);
    ~CAtomicFile(); // discards unless committed

    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Appends bytes. REQUIRES: neither committed nor discarded.
    void Write(const void* pData, std::size_t nCount);
    void Flush();
    // Flushes, syncs and renames over the target. On failure the temporary file is removed, the target
    // keeps its old content and CFileException* is thrown. Afterwards the object is finished either way.
    void Commit();
    // Removes the temporary file; never throws. Afterwards the object is finished.
    void Discard() noexcept;

    bool IsFinished() const { return m_pFile == nullptr; }
    std::uint64_t GetBytesWritten() const { return m_nWritten; }
    const CString& GetTarget() const { return m_strTarget; }
    const CString& GetTemporaryPath() const { return m_strTemp; }

private:
    CString m_strTarget;
    CString m_strTemp;
    FILE* m_pFile = nullptr;
    std::uint64_t m_nWritten = 0;
};
