#include "afx/AtomicFile.h"
#include "afx/StdioFile.h"
#include "support/FullDisk.h"
#include "support/MountNamespace.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <span>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("tarmex-file-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    CString PathOf(const char* pszName) const { return CString::FromUtf8((m_dir / pszName).string()); }
    static std::string ReadBytes(const CString& strPath)
    {
        std::ifstream in(fs::path(strPath.ToUtf8()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const CString& strPath, const std::string& bytes)
    {
        std::ofstream(fs::path(strPath.ToUtf8()), std::ios::binary) << bytes;
    }
    // The entries of the folder but its lock file, which every run that locked the folder leaves.
    size_t EntriesInFolder() const
    {
        return static_cast<size_t>(std::count_if(fs::directory_iterator(m_dir), fs::directory_iterator(),
                                                 [](const fs::directory_entry& entry) { return entry.path().filename() != ".tarmex-lock"; }));
    }

    fs::path m_dir;
};

} // namespace

// The job file's bytes: Windows-1252, CR LF line ends, the end bytes 0x1A CR LF 0x00.
TEST_F(FileTest, TextModeWritesCrLfInWindows1252)
{
    const CString strPath = PathOf("job.pbz");
    CStdioFile file;
    ASSERT_TRUE(file.Open(strPath, CFile::modeCreate | CFile::modeWrite));
    file.WriteString(L"S\u00d6 \u20ac\n");
    file.WriteString(CString(L"\x1a\n"));
    const char chZero = 0;
    file.Write(&chZero, 1);
    file.Close();
    EXPECT_EQ(ReadBytes(strPath), std::string("S\xd6 \x80\r\n\x1a\r\n\0", 10));
}

TEST_F(FileTest, BinaryModeWritesBytesUnchanged)
{
    const CString strPath = PathOf("raw.bin");
    CStdioFile file;
    ASSERT_TRUE(file.Open(strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    file.WriteString(L"a\nb\r\n");
    file.Close();
    EXPECT_EQ(ReadBytes(strPath), "a\nb\r\n");
}

// Reading accepts CR LF and LF, keeps a last line without line end, and stops at 0x1A.
TEST_F(FileTest, TextModeReadsLinesUpToEndByte)
{
    struct SCase
    {
        std::string bytes;
        std::vector<std::wstring> vctLines;
    };
    const SCase aCases[] = {
        {std::string("one\r\ntwo\r\n\x1a\r\n\0", 14), {L"one", L"two"}},
        {"one\ntwo\n", {L"one", L"two"}},
        {"one\r\ntwo", {L"one", L"two"}},
        {"\r\n\r\nx", {L"", L"", L"x"}},
        {"", {}},
        {"\x1a" "after\n", {}},
        {"S\xd6\x80\n", {L"S\u00d6\u20ac"}},
        {"a\rb\n", {L"a\rb"}},
    };
    for (const SCase& c : aCases) {
        const CString strPath = PathOf("read.pbz");
        WriteBytes(strPath, c.bytes);
        CStdioFile file;
        ASSERT_TRUE(file.Open(strPath, CFile::modeRead));
        std::vector<std::wstring> vctLines;
        CString strLine;
        while (file.ReadString(strLine))
            vctLines.push_back(strLine.Str());
        EXPECT_TRUE(strLine.IsEmpty());
        EXPECT_EQ(vctLines, c.vctLines) << "bytes: " << c.bytes;
        file.Close();
    }
}

// Until Close succeeds the target keeps its old content; an abandoned file leaves no trace.
TEST_F(FileTest, TargetChangesOnlyOnSuccessfulClose)
{
    const CString strPath = PathOf("job.pbz");
    WriteBytes(strPath, "old");
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(strPath, CFile::modeCreate | CFile::modeWrite));
        file.WriteString(L"new\n");
        EXPECT_EQ(ReadBytes(strPath), "old");
        EXPECT_EQ(EntriesInFolder(), 2u); // target and temporary file
    } // destroyed without Close, as when an exception leaves the writer
    EXPECT_EQ(ReadBytes(strPath), "old");
    EXPECT_EQ(EntriesInFolder(), 1u);

    CStdioFile file;
    ASSERT_TRUE(file.Open(strPath, CFile::modeCreate | CFile::modeWrite));
    file.WriteString(L"new\n");
    file.Abort();
    EXPECT_EQ(ReadBytes(strPath), "old");

    ASSERT_TRUE(file.Open(strPath, CFile::modeCreate | CFile::modeWrite));
    file.WriteString(L"new\n");
    file.Close();
    EXPECT_EQ(ReadBytes(strPath), "new\r\n");
    EXPECT_EQ(EntriesInFolder(), 1u);
    file.Close(); // closing twice does nothing
}

TEST_F(FileTest, AppendKeepsExistingContent)
{
    const CString strPath = PathOf("log.txt");
    WriteBytes(strPath, "a\r\n");
    CStdioFile file;
    ASSERT_TRUE(file.Open(strPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    file.WriteString(L"b\n");
    file.Close();
    EXPECT_EQ(ReadBytes(strPath), "a\r\nb\r\n");
}

TEST_F(FileTest, OpenFailuresReportTheirCause)
{
    struct SCase
    {
        CString strPath;
        unsigned nFlags;
        int iCause;
    };
    const SCase aCases[] = {
        {PathOf("missing.pbz"), CFile::modeRead, CFileException::fileNotFound},
        {PathOf("no-folder/job.pbz"), CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound},
        {CString::FromUtf8(m_dir.string()), CFile::modeRead, CFileException::accessDenied},
        {CString(), CFile::modeRead, CFileException::badPath},
    };
    for (const SCase& c : aCases) {
        CStdioFile file;
        CFileException error(CFileException::none, CString());
        EXPECT_FALSE(file.Open(c.strPath, c.nFlags, &error)) << c.strPath;
        EXPECT_EQ(error.m_cause, c.iCause) << c.strPath;
        EXPECT_FALSE(file.IsOpen());
    }
}

// A full disk at Close is reported as diskFull (the writer asks the user about it) and the old file
// survives: a disk of the test's own without room, the new file's bytes buffered until the close.
TEST_F(FileTest, FullDiskAtCloseKeepsTheOldFile)
{
    const int iScenario = RunWithTmpfsOfItsOwn([&] {
        CFullDisk disk(m_dir);
        const CString strPath = PathOf("job.pbz");
        WriteBytes(strPath, "old");
        disk.Fill();
        int iCause = -1;
        {
            CStdioFile file;
            EXPECT_TRUE(file.Open(strPath, CFile::modeCreate | CFile::modeWrite));
            try {
                file.WriteString(CString(L'x', 4000)); // buffered: the fault shows at Close
                file.Close();
            } catch (CFileException* pException) {
                iCause = pException->m_cause;
                pException->Delete();
            }
            EXPECT_FALSE(file.IsOpen());
        }
        EXPECT_EQ(iCause, CFileException::diskFull);
        EXPECT_EQ(ReadBytes(strPath), "old");
        EXPECT_EQ(EntriesInFolder(), 1u);
    });
    if (iScenario == s_iScenarioLacks)
        GTEST_SKIP() << "no mount namespace and tmpfs of the test's own here";
    EXPECT_EQ(iScenario, 0);
}

// A file size limit (a shell's `ulimit -f`, with SIGXFSZ ignored as the program ignores it) is no full disk: the
// write past it fails as fileSizeLimit, named as such, which no room on the disk would lift; the old file
// survives.
TEST_F(FileTest, AFileSizeLimitIsNoFullDisk)
{
    const CString strPath = PathOf("job.pbz");
    WriteBytes(strPath, "old");
    CFileException fault(-1, CString());
    {
        void (*pfnOld)(int) = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        limit.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        CStdioFile file;
        EXPECT_TRUE(file.Open(strPath, CFile::modeCreate | CFile::modeWrite));
        try {
            file.WriteString(CString(L'x', 4000));
            file.Close();
        } catch (CFileException* pException) {
            fault = CFileException(pException->m_cause, pException->m_strFileName, pException->m_lOsError);
            pException->Delete();
        }
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, pfnOld);
    }
    EXPECT_EQ(fault.m_cause, CFileException::fileSizeLimit);
    EXPECT_EQ(fault.m_lOsError, EFBIG);
    EXPECT_EQ(fault.GetReason().Find(L"the disk is full"), -1) << fault.GetReason().ToUtf8();
    EXPECT_EQ(fault.GetReason().Find(L"the file would grow beyond the file size limit of the run, `ulimit -f`"), 0)
        << fault.GetReason().ToUtf8();
    EXPECT_EQ(ReadBytes(strPath), "old");
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(FileTest, AtomicFileNeedsAnExistingFolder)
{
    int iCause = -1;
    try {
        CAtomicFile file(PathOf("none/settings.json"));
    } catch (CFileException* pException) {
        iCause = pException->m_cause;
        pException->Delete();
    }
    EXPECT_EQ(iCause, CFileException::fileNotFound);
}

namespace {

// Writes strText into an open written file and answers it, for a table of files closed together.
CStdioFile& Written(CStdioFile& file, const CString& strPath, const wchar_t* pszText, unsigned nExtraFlags = 0)
{
    EXPECT_TRUE(file.Open(strPath, CFile::modeCreate | CFile::modeWrite | nExtraFlags));
    file.WriteString(pszText);
    return file;
}

// The fault a close throws, deleted; -1 cause when none was thrown.
CFileException CloseFault(std::span<CFile* const> vctFiles)
{
    try {
        CFile::CloseTogether(vctFiles);
    } catch (CFileException* pException) {
        CFileException fault(pException->m_cause, pException->m_strFileName, pException->m_lOsError);
        pException->Delete();
        return fault;
    }
    return CFileException(-1, CString());
}

} // namespace

// A job file and its side file appear together or not at all: a full disk while either is flushed, or
// a target that cannot take the file, leaves both targets as they were and no temporary file.
TEST_F(FileTest, FilesClosedTogetherAppearTogetherOrNotAtAll)
{
    const CString strJob = PathOf("Job00001.pbz");
    const CString strSide = PathOf("Job00001.cmp");
    {
        CStdioFile side;
        CStdioFile job;
        CFile* apFiles[] = {&Written(side, strSide, L"side\n"), &Written(job, strJob, L"job\n")};
        EXPECT_EQ(CloseFault(apFiles).m_cause, -1);
        EXPECT_FALSE(job.IsOpen());
        EXPECT_EQ(ReadBytes(strJob), "job\r\n");
        EXPECT_EQ(ReadBytes(strSide), "side\r\n");
        EXPECT_EQ(EntriesInFolder(), 2u);
    }
    {
        // The side file is small, the job file runs into the full disk (a disk of the test's own with room for
        // one page more, which the side file takes): the side file must not appear.
        const std::string strJobBefore = ReadBytes(strJob), strSideBefore = ReadBytes(strSide);
        const int iScenario = RunWithTmpfsOfItsOwn([&] {
            CFullDisk disk(m_dir);
            WriteBytes(strJob, strJobBefore);
            WriteBytes(strSide, strSideBefore);
            disk.Fill(1);
            CStdioFile side;
            CStdioFile job;
            CFile* apFiles[] = {&Written(side, strSide, L"new side\n"), &Written(job, strJob, CString(L'x', 4000))};
            const CFileException fault = CloseFault(apFiles);
            EXPECT_EQ(fault.m_cause, CFileException::diskFull);
            EXPECT_EQ(fault.m_strFileName, strJob);
            EXPECT_EQ(fault.GetReason().Find(L"the disk is full"), 0) << fault.GetReason().ToUtf8();
            EXPECT_EQ(ReadBytes(strJob), "job\r\n");
            EXPECT_EQ(ReadBytes(strSide), "side\r\n");
            EXPECT_EQ(EntriesInFolder(), 2u);
        });
        if (iScenario != s_iScenarioLacks) {
            EXPECT_EQ(iScenario, 0);
        }
    }
    {
        // The job file's name is taken by a folder: the rename fails after the side file's succeeded.
        fs::remove(fs::path(strJob.ToUtf8()));
        fs::create_directory(fs::path(strJob.ToUtf8()));
        CStdioFile side;
        CStdioFile job;
        CFile* apFiles[] = {&Written(side, strSide, L"new side\n", CFile::modeNoReplace),
                            &Written(job, strJob, L"new job\n", CFile::modeNoReplace)};
        fs::remove(fs::path(strSide.ToUtf8())); // so that the side file is free to take its name
        const CFileException fault = CloseFault(apFiles);
        EXPECT_NE(fault.m_cause, -1);
        EXPECT_EQ(fault.m_strFileName, strJob);
        EXPECT_FALSE(fs::exists(fs::path(strSide.ToUtf8())));
        EXPECT_EQ(EntriesInFolder(), 1u); // the folder in the job file's place, nothing else
    }
}

// A file that must not replace another refuses a target that appeared meanwhile, with the system's
// EEXIST, and leaves that target as it is.
TEST_F(FileTest, AFileThatMayNotReplaceRefusesAnExistingTarget)
{
    const CString strPath = PathOf("Job00001.pbz");
    CStdioFile file;
    Written(file, strPath, L"mine\n", CFile::modeNoReplace);
    WriteBytes(strPath, "theirs");
    CFile* apFiles[] = {&file};
    const CFileException fault = CloseFault(apFiles);
    EXPECT_EQ(fault.m_lOsError, EEXIST);
    EXPECT_EQ(ReadBytes(strPath), "theirs");
    EXPECT_EQ(EntriesInFolder(), 1u);

    fs::remove(fs::path(strPath.ToUtf8()));
    Written(file, strPath, L"mine\n", CFile::modeNoReplace).Close();
    EXPECT_EQ(ReadBytes(strPath), "mine\r\n");
}

// An input file is opened first and then asked what it is: whatever the name stands for when it is
// opened decides, a pipe without a writer does not block, and a file beyond the reader's bound is
// refused with its size before a byte is read (the big file is sparse).
TEST_F(FileTest, OpenInputChecksWhatItOpenedAndItsSize)
{
    WriteBytes(PathOf("small.json"), "{\"a\": 1}");
    const CString strBig = PathOf("big.json");
    WriteBytes(strBig, "{}");
    fs::resize_file(fs::path(strBig.ToUtf8()), (std::uint64_t{1} << 30) + 1);
    ASSERT_EQ(::mkfifo((m_dir / "pipe.json").c_str(), 0600), 0);
    struct SCase
    {
        CString strPath;
        std::uint64_t nMaxBytes;
        int iCause;          // none: opened
        int iOsError;
        std::uint64_t nSize; // as told
    };
    const SCase aCases[] = {
        {PathOf("small.json"), 8, CFileException::none, 0, 8},
        {PathOf("small.json"), 7, CFileException::tooLarge, EFBIG, 8},
        {strBig, std::uint64_t{1} << 30, CFileException::tooLarge, EFBIG, (std::uint64_t{1} << 30) + 1},
        {PathOf("pipe.json"), 100, CFileException::notRegularFile, 0, 0},
        {L"/dev/zero", 100, CFileException::notRegularFile, 0, 0},
        {CString::FromUtf8(m_dir.string()), 100, CFileException::accessDenied, EISDIR, 0},
        {PathOf("missing.json"), 100, CFileException::fileNotFound, ENOENT, 0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strPath.ToUtf8());
        CFile file;
        CFileException error(CFileException::none, CString());
        std::uint64_t nSize = 99;
        EXPECT_EQ(file.OpenInput(c.strPath, c.nMaxBytes, &error, &nSize), c.iCause == CFileException::none);
        EXPECT_EQ(error.m_cause, c.iCause);
        EXPECT_EQ(error.m_lOsError, c.iOsError);
        EXPECT_EQ(nSize, c.nSize);
        EXPECT_EQ(file.IsOpen(), c.iCause == CFileException::none);
        if (file.IsOpen()) {
            EXPECT_EQ(file.ReadWhole(), "{\"a\": 1}");
            EXPECT_GE(file.GetReadDescriptor(), 0);
        }
    }
}

// The whole of a file is the size it had when it was opened: a file cut short meanwhile is a fault,
// not a shorter text.
TEST_F(FileTest, ReadWholeOfAFileCutShortMeanwhileFails)
{
    const CString strPath = PathOf("cut.json");
    WriteBytes(strPath, std::string(1000, 'x'));
    CFile file;
    ASSERT_TRUE(file.OpenInput(strPath, 1000));
    fs::resize_file(fs::path(strPath.ToUtf8()), 10);
    try {
        file.ReadWhole();
        ADD_FAILURE() << "a short read was taken for the whole file";
    } catch (CFileException* pException) {
        EXPECT_EQ(pException->m_cause, CFileException::endOfFile);
        pException->Delete();
    }
}
