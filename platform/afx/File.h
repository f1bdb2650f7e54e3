#pragma once

// CFile: a binary file, opened either for reading or for writing.
//
// Writing never touches the target until the file is complete: Open with modeWrite (or modeCreate)
// writes into a temporary file beside the target (same folder, so the final rename cannot cross file
// systems), and Close renames it over the target. A file that is destroyed or Abort()ed before a
// successful Close leaves the target as it was and removes the temporary file. So a failed job run
// never leaves a half-written or destroyed job file behind.
//
// Faults are thrown as CFileException* (the caller deletes it), like the class library we stand in for.
// Not copyable; movable only by pointer.

#include "afx/FileException.h"
#include "afx/String.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

class CAtomicFile;

class CFile : public CObject
{
    DECLARE_RUNTIME_CLASS(CFile)
public:
    enum EOpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002, // accepted as modeWrite: a file is read or written, not both
        shareDenyNone = 0x0040,
        shareDenyRead = 0x0030,
        shareDenyWrite = 0x0020,
        shareExclusive = 0x0010,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000, // with modeCreate: keep the existing content and write after it
        typeText = 0x4000,       // CStdioFile only: CR LF line ends, reading stops at 0x1A
        typeBinary = 0x8000,
        // Ours, not the class library's: Close refuses to replace a file that took the target's name in
        // the meantime (CFileException* with the system's EEXIST) instead of replacing it.
        modeNoReplace = 0x10000,
    };

    CFile();
    ~CFile() override; // an open written file is discarded, see above

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens strPath. Reading needs an existing regular file: a folder is refused as accessDenied
    // (EISDIR), a device, pipe or socket as notRegularFile, since reading /dev/zero would never end.
    // Writing (modeWrite or modeCreate) needs an existing folder. On failure returns false and, when
    // pError is given, fills it with the cause.
    // REQUIRES: the file is not open.
    virtual bool Open(const CString& strPath, unsigned nOpenFlags, CFileException* pError = nullptr);

    // Opens an input file: the one way every reader of outside input opens a file by name. The name is
    // opened first and only then is the opened file asked what it is, so that a name swapped for a pipe
    // or a device after somebody looked at it cannot block the read or feed it for ever. Refused as
    // Open(modeRead) refuses (a folder, a device, a pipe, a socket, a file that may not be read) and, as
    // tooLarge, a file of more than nMaxBytes. *pnFileBytes gets the size found (also of a file too large).
    // REQUIRES: the file is not open.
    bool OpenInput(const CString& strPath, std::uint64_t nMaxBytes, CFileException* pError = nullptr,
                   std::uint64_t* pnFileBytes = nullptr);

    // Reads exactly nCount bytes. A file that ends before throws CFileException* (endOfFile), a read
    // fault CFileException* with its cause. REQUIRES: opened for reading.
    void ReadExactly(void* pBuffer, std::uint64_t nCount);
    // The file's bytes from the present position up to the size it had when it was opened, as one text
    // allocated once; a file that shrank meanwhile throws as ReadExactly does. REQUIRES: opened for reading.
    std::string ReadWhole();
    // The system's descriptor of a file open for reading (to ask it what it is); -1 otherwise.
    int GetReadDescriptor() const;

    // Reads up to nCount bytes; returns how many were read (0 at the end).
    // REQUIRES: opened for reading.
    unsigned Read(void* pBuffer, unsigned nCount);
    // Writes nCount bytes exactly as given. REQUIRES: opened for writing. Throws CFileException*.
    void Write(const void* pBuffer, unsigned nCount);
    // The cause (CFileException::ECause) of the first fault a Write of this file threw, none (0) without
    // one: a writer whose own catch chain turned the fault into another exception still learns that the
    // disk was full. Reset when the file is opened.
    int GetWriteFaultCause() const { return m_iWriteFaultCause; }
    // Its errno value, 0 when there was none.
    int GetWriteFaultError() const { return m_iWriteFaultError; }
    void Flush();

    // Ends the file. A written file is flushed and renamed over its target; when that fails (a full
    // disk among others) CFileException* is thrown, the target keeps its old content and the file
    // counts as closed. Closing a closed file does nothing.
    virtual void Close();
    // Closes without throwing; a written file is discarded.
    virtual void Abort();
    // Closes files that belong together: the written ones appear on their targets together or not at
    // all (see CAtomicFile::CommitTogether); a failure throws CFileException* and leaves every target
    // as it was. Every file counts as closed afterwards.
    static void CloseTogether(std::span<CFile* const> vctFiles);

    bool IsOpen() const { return m_pRead != nullptr || m_pWrite != nullptr; }
    bool IsWriting() const { return m_pWrite != nullptr; }
    CString GetFilePath() const { return m_strPath; }
    CString GetFileName() const;
    // The size of the file being read, or the bytes written so far.
    std::uint64_t GetLength() const;
    // Bytes read so far (reading) or written so far (writing).
    std::uint64_t GetPosition() const;

protected:
    // For CStdioFile: the next byte, or EOF.
    int ReadByte();
    // For CStdioFile: the bytes up to and including the next "\n" (all that is left when no "\n"
    // follows) as a view that stays valid until the next read; false when nothing is left.
    // nLineBytes is the count of all of the line's bytes. At most nMaxBytes + 2 of them are held: a
    // longer line is still read to its end, but the view holds only its first nMaxBytes bytes and its
    // last two (so its line end can be told), and memory stays bounded whatever the file holds.
    bool ReadLineBytes(std::string_view& bytes, std::size_t nMaxBytes, std::uint64_t& nLineBytes);
    unsigned OpenFlags() const { return m_nFlags; }

private:
    CString m_strPath;                  // the target, as given
    unsigned m_nFlags = 0;
    FILE* m_pRead = nullptr;            // set while open for reading
    std::uint64_t m_nOpenedBytes = 0;   // the size of a file read when it was opened
    char* m_pLineBuffer = nullptr;      // ReadLineBytes' buffer (malloc'd, grown by getdelim when unbounded)
    size_t m_nLineBuffer = 0;
    CAtomicFile* m_pWrite = nullptr;    // set while open for writing (owned)
    int m_iWriteFaultCause = 0;         // the cause of the first Write fault
    int m_iWriteFaultError = 0;         // and its errno value
};
