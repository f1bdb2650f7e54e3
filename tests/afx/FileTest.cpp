#include "afx/AtomicFile.h"
#include "afx/StdioFile.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
    size_t EntriesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), {})); }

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
// survives. The file-size limit stands in for a full disk.
TEST_F(FileTest, FullDiskAtCloseKeepsTheOldFile)
{
    const CString strPath = PathOf("job.pbz");
    WriteBytes(strPath, "old");
    int iCause = -1;
    {
        CFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.IsActive());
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
