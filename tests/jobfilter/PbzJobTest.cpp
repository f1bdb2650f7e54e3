#include "jobfilter/PbzJob.h"

#include "JobFileText.h"
#include "eav/EavException.h"
#include "eav/EavFile.h"
#include "eav/EavSettings.h"
#include "eav/Texts.h"
#include "support/FullDisk.h"
#include "support/MountNamespace.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace JobFileText;

namespace {

class PbzJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = FreshTestFolder("tarmex-job-");
        CEavFile::SetRetry(1, 0);
        EavSettings::LoadFromJson("{}");
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        EavSettings::Reset();
    }

    CString PathOf(const char* pszName) const { return CString::FromUtf8((m_dir / pszName).string()); }
    // Writes the lines as a job file and reads it into job.
    CString WriteJob(const char* pszName, std::initializer_list<CString> lines, bool bAutoTest = false)
    {
        const CString strPath = PathOf(pszName);
        WriteBytes(fs::path(strPath.ToUtf8()), FileBytes(lines, bAutoTest));
        return strPath;
    }
    static std::string Bytes(const CString& strPath) { return ReadBytes(fs::path(strPath.ToUtf8())); }
    // Writes bytes as job.pbz, with no split.pbz beside it.
    void WriteJobBytes(const std::string& bytes) const
    {
        WriteBytes(m_dir / "job.pbz", bytes);
        fs::remove(m_dir / "split.pbz");
    }
    // job.pbz, read into job and split into split.pbz, is refused with a fault that names it followed by
    // strPlace; the job holds no block and no split file is made.
    void ExpectRefusedReadOrSplit(CPbzJob& job, const std::string& strPlace) const
    {
        for (bool bSplit : {false, true}) {
            SCOPED_TRACE(bSplit ? "split" : "read");
            CString strFault;
            try {
                if (bSplit)
                    CPbzJob::SplitFile(PathOf("job.pbz"), PathOf("split.pbz"), 600.0, 0, false, true);
                else
                    job.LoadFromFile(PathOf("job.pbz"));
            } catch (const CEavException& e) {
                strFault = e.GetText();
            }
            EXPECT_EQ(strFault.Find(PathOf("job.pbz") + CString::FromUtf8(strPlace)), 0) << strFault.ToUtf8();
            EXPECT_TRUE(job.GetBlocks().empty());
            EXPECT_FALSE(fs::exists(m_dir / "split.pbz"));
        }
    }

    fs::path m_dir;
    CScriptedUserInterfaceScope m_ui;
};

const CString s_strFirst = L"Tarmex 1, JOB1, 7, Velmora PBZ 10";

} // namespace

TEST_F(PbzJobTest, ReadsOneBlockPerBarAndWritesTheSameBytes)
{
    const CString strM1 = MacroLine(10, 1, L"ARO", {1000, 20}), strM2 = MacroLine(11, 2, L"ELU", {500}),
                  strM3 = MacroLine(12, 3, L"OLA", {});
    const std::initializer_list<CString> lines = {s_strFirst,  HeadLine(6000), AngleLine(), strM1, strM2, strM3,
                                                  HeadLine(7000), AngleLine(), L"* Gruppe - ( 1 )", strM1};
    const CString strPath = WriteJob("job.pbz", lines);
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    EXPECT_EQ(job.GetFirstLine(), s_strFirst);
    ASSERT_EQ(job.GetBlocks().size(), 2u);
    EXPECT_EQ(Texts(job.GetBlocks()[0]), (std::vector<CString>{HeadLine(6000), AngleLine(), strM1, strM2, strM3}));
    EXPECT_FALSE(job.GetBlocks()[0].IsEndOfFile());
    EXPECT_TRUE(job.GetBlocks()[1].IsEndOfFile());

    const CString strOut = PathOf("out.pbz");
    ASSERT_TRUE(job.Save(strOut, true));
    EXPECT_EQ(Bytes(strOut), FileBytes(lines));
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

TEST_F(PbzJobTest, WithoutWriteAllBarsWithoutMachiningLinesAreLeftOut)
{
    const CString strM = MacroLine(10, 1, L"ARO", {1000});
    const CString strPath = WriteJob("job.pbz", {s_strFirst, HeadLine(6000), AngleLine(), L"* nur Text",
                                                 HeadLine(7000), AngleLine(), strM, HeadLine(8000), AngleLine()});
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    ASSERT_TRUE(job.Save(PathOf("all.pbz"), true));
    EXPECT_EQ(Bytes(PathOf("all.pbz")), Bytes(strPath));
    ASSERT_TRUE(job.Save(PathOf("some.pbz"), false));
    EXPECT_EQ(Bytes(PathOf("some.pbz")), FileBytes({s_strFirst, HeadLine(7000), AngleLine(), strM}));
}

TEST_F(PbzJobTest, NotAJobFile)
{
    struct SCase
    {
        const char* pszName;
        std::string bytes;
    };
    const SCase aCases[] = {
        {"comment.pbz", FileBytes({s_strFirst, AngleLine(), HeadLine()})},
        {"empty.pbz", std::string()},
        {"oneline.pbz", FileBytes({s_strFirst})},
        {"oneline-noend.pbz", "Tarmex 1"},
        {"badhead.pbz", FileBytes({s_strFirst, L"X" + HeadLine().Mid(1), AngleLine()})},
    };
    for (const SCase& c : aCases) {
        CScriptedUserInterfaceScope ui;
        const CString strPath = PathOf(c.pszName);
        WriteBytes(fs::path(strPath.ToUtf8()), c.bytes);
        CPbzJob job;
        EXPECT_FALSE(job.LoadFromFile(strPath)) << c.pszName;
        EXPECT_TRUE(job.GetBlocks().empty());
        ASSERT_EQ(ui->GetMessages().size(), 1u) << c.pszName;
        EXPECT_EQ(ui->GetMessages()[0].strText, DbiGetText(30678));
        // The file is closed again: it can be replaced at once.
        fs::remove(fs::path(strPath.ToUtf8()));
    }
}

TEST_F(PbzJobTest, AMissingFileLeavesTheJobAsItWas)
{
    const CString strPath = WriteJob("job.pbz", {s_strFirst, HeadLine(), AngleLine()});
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    EXPECT_FALSE(job.LoadFromFile(PathOf("missing.pbz")));
    EXPECT_EQ(job.GetFirstLine(), s_strFirst);
    EXPECT_TRUE(job.GetBlocks().empty());
}

// A head line with a wrong column and an empty line stay in their bar as invalid lines, are written back
// as they were, and are listed once with their line numbers.
TEST_F(PbzJobTest, RejectedLinesAreListedOnceAndWrittenBackUnchanged)
{
    CString strBadHead = HeadLine(7000);
    strBadHead.SetAt(16, L'Q');
    const CString strM = MacroLine(10, 1, L"ARO", {1000});
    const std::initializer_list<CString> lines = {s_strFirst, HeadLine(6000), AngleLine(), strM, strBadHead,
                                                  AngleLine(), L"",           strM};
    const CString strPath = WriteJob("job.pbz", lines);
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    ASSERT_EQ(job.GetBlocks().size(), 1u);
    EXPECT_EQ(job.GetBlocks()[0].GetLines().size(), 7u);
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText,
              DbiGetText(30673) + L" (2):\n5: \"" + strBadHead + L"\"\n7: \"\"");
    ASSERT_TRUE(job.Save(PathOf("out.pbz"), true));
    EXPECT_EQ(Bytes(PathOf("out.pbz")), FileBytes(lines));
}

// A rejected line may hold a project's name with ESC sequences, a stray CR or a NUL: listed, it is escaped
// for the terminal and shown whole, and written back as it was read.
TEST_F(PbzJobTest, ARejectedLineIsListedEscapedAndWrittenBackUnchanged)
{
    const CString strBad(std::wstring_view(L"kaputt \x1b[2J\rfalsch\0Ende", 23));
    const std::initializer_list<CString> lines = {s_strFirst, HeadLine(6000), AngleLine(), strBad};
    const CString strPath = WriteJob("job.pbz", lines);
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, DbiGetText(30673) + L" (1):\n4: \"kaputt \\x1b[2J\\x0dfalsch\\x00Ende\"");
    ASSERT_TRUE(job.Save(PathOf("out.pbz"), true));
    EXPECT_EQ(Bytes(PathOf("out.pbz")), FileBytes(lines));
}

TEST_F(PbzJobTest, ALongListOfRejectedLinesIsShortened)
{
    CString strFile = s_strFirst + L"\r\n" + HeadLine() + L"\r\n" + AngleLine() + L"\r\n";
    for (int i = 0; i < 25; ++i)
        strFile += L"kaputt\r\n";
    WriteBytes(m_dir / "job.pbz", strFile.ToCodePage() + "\x1a\r\n");
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(PathOf("job.pbz")));
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    const CString strText = m_ui->GetMessages()[0].strText;
    EXPECT_TRUE(strText.Find(L"(25):") > 0) << strText;
    EXPECT_TRUE(strText.Find(L"\n13: \"kaputt\"") > 0) << strText;
    EXPECT_TRUE(strText.Find(L"\n14: ") < 0) << strText;
    EXPECT_EQ(strText.Right(4), CString(L"\n..."));
}

// A line far beyond any machine line is no job-file line: the file is refused naming the line, its length
// and its start, never the whole line; a line within the bound is kept (as an invalid line, reported with
// its start and length only). The bound counts characters without the line end, CR LF or LF.
TEST_F(PbzJobTest, ALineBeyondTheBoundRefusesTheFileWithItsStartAndLength)
{
    const std::string strHead = FileBytes({s_strFirst, HeadLine(6000), AngleLine()});
    const std::string strHeadLines = strHead.substr(0, strHead.find('\x1a'));
    const std::string strBound(65536, 'B'), strBeyond(65537, 'B');
    enum EOutcome { eKept, eEnded, eRefused };
    struct SCase
    {
        const char* pszName;
        std::string bytes;
        EOutcome eOutcome;
        const wchar_t* pszFault = nullptr;
        wchar_t chLong = L'B'; // what the long line is made of
    };
    const SCase aCases[] = {
        {"bound, CR LF", strHeadLines + strBound + "\r\n" + "\x1a\r\n", eKept},
        {"bound, LF, last line", strHeadLines + strBound + "\n\x1a", eKept},
        {"end byte before a tail of NULs", strHeadLines + "\x1a\r\n" + std::string(1000, '\0'), eEnded},
        {"one beyond, CR LF", strHeadLines + strBeyond + "\r\n", eRefused, L", line 4: a line of 65537 characters is no line of a job file"},
        {"first line", std::string(300000, 'T') + "\n" + strHead, eRefused, L", line 1: a line of 300000 characters is no line of a job file", L'T'},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CScriptedUserInterfaceScope ui;
        WriteBytes(m_dir / "long.pbz", c.bytes);
        CPbzJob job;
        if (c.eOutcome == eEnded) {
            ASSERT_TRUE(job.LoadFromFile(PathOf("long.pbz")));
            ASSERT_EQ(job.GetBlocks().size(), 1u);
            EXPECT_EQ(job.GetBlocks()[0].GetLines().size(), 2u);
            EXPECT_TRUE(ui->GetMessages().empty());
        } else if (c.eOutcome == eKept) {
            ASSERT_TRUE(job.LoadFromFile(PathOf("long.pbz")));
            ASSERT_EQ(job.GetBlocks().size(), 1u);
            EXPECT_EQ(job.GetBlocks()[0].GetLines().back().GetText(), CString(L'B', 65536));
            ASSERT_EQ(ui->GetMessages().size(), 1u);
            EXPECT_EQ(ui->GetMessages()[0].strText,
                      DbiGetText(30673) + L" (1):\n4: \"" + CString(L'B', 80) + L"...\" (65536 characters)");
        } else {
            CString strFault;
            try {
                job.LoadFromFile(PathOf("long.pbz"));
            } catch (const CEavException& e) {
                strFault = e.GetText();
            }
            EXPECT_EQ(strFault.Find(PathOf("long.pbz") + c.pszFault), 0) << strFault.ToUtf8();
            EXPECT_EQ(strFault.Right(85), L"\"" + CString(c.chLong, 80) + L"...\"") << strFault.ToUtf8();
            EXPECT_LT(strFault.GetLength(), 400);
            EXPECT_TRUE(job.GetBlocks().empty());
        }
    }
}

// The byte 0x1A ends a job file only where nothing but an end follows it, as every job file's end mark. One
// with more of the file behind it than line ends, 0x00, more 0x1A and white space, at a line's start as within a
// line, holds text a machine would never read, so the file is refused by the place
// of the byte (line, character, byte of the file), read whole or split, and no target is made; where only an
// end follows, the text before it is the last line.
TEST_F(PbzJobTest, AnEndMarkIsRefusedByItsPlaceUnlessOnlyAnEndFollowsIt)
{
    const CString strMacro = MacroLine(10, 1, L"ARO", {1000, 20});
    const std::string strLines = FileBytes({s_strFirst, HeadLine(6000), AngleLine(), strMacro});
    const std::string strBody = strLines.substr(0, strLines.find('\x1a')); // up to the end mark, line ends included
    const std::string strSecondBar = FileBytes({HeadLine(7000), AngleLine(), strMacro});
    enum EOutcome { eRead, eRefused };
    struct SCase
    {
        const char* pszName;
        std::string bytes;
        EOutcome eOutcome;
        size_t nBlocks = 0;                  // eRead: the bars read
        const char* pszLastLine = nullptr;   // eRead: the last line of the last bar
        long lLine = 0;                      // eRefused: the line of the byte
        int iCharacter = 0;                  // and its place in the line
    };
    const SCase aCases[] = {
        {"within a comment, a bar after it", strBody + "* Kom\x1amentar\r\n" + strSecondBar, eRefused, 0, nullptr, 5, 6},
        {"within a comment, LF only", strBody + "* Kom\x1amentar\n" + strSecondBar, eRefused, 0, nullptr, 5, 6},
        {"within the last line, text behind it", strBody + "* Kommentar\x1aund mehr", eRefused, 0, nullptr, 5, 12},
        {"closing the last line, its end after it", strBody + "* Kommentar\x1a\r\n" + std::string(1, '\0'), eRead, 1, "* Kommentar"},
        {"closing the last line, filled with 0x1A", strBody + "* Kommentar\x1a\x1a\x1a\x1a", eRead, 1, "* Kommentar"},
        // White space an editor leaves after the end is nothing to a machine.
        {"closing the last line, blanks and a tab after its end", strBody + "* Kommentar\x1a\r\n" + std::string(1, '\0') + "  \t\r\n", eRead, 1,
         "* Kommentar"},
        {"beginning a line, a bar after it", strBody + "\x1a\r\n" + strSecondBar, eRefused, 0, nullptr, 5, 1},
        {"beginning a comment line, a bar after it", strBody + "\x1a* Kommentar\r\n" + strSecondBar, eRefused, 0, nullptr, 5, 1},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        WriteJobBytes(c.bytes);
        CScriptedUserInterfaceScope ui;
        CPbzJob job;
        if (c.eOutcome == eRead) {
            ASSERT_TRUE(job.LoadFromFile(PathOf("job.pbz")));
            ASSERT_EQ(job.GetBlocks().size(), c.nBlocks);
            EXPECT_EQ(job.GetBlocks().back().GetLines().back().GetText(), CString::FromUtf8(c.pszLastLine ? c.pszLastLine : strMacro.ToUtf8().c_str()));
            EXPECT_TRUE(ui->GetMessages().empty());
            continue;
        }
        const size_t nByte = c.bytes.find('\x1a');
        const std::string strPlace = ", line " + std::to_string(c.lLine) + ", character " + std::to_string(c.iCharacter) +
                                     " (byte " + std::to_string(nByte + 1) + " of the file): text follows the end mark of the job file (the byte 0x1A), " +
                                     std::to_string(c.bytes.size() - nByte - 1) + " more bytes up to the file's end";
        ExpectRefusedReadOrSplit(job, strPlace);
    }
}

// A job file without its end mark may have been cut short (a copy broken off, a disk that filled): it is
// refused, read whole or split, naming where it ends, and no target is made; a file whose end mark stands
// after its last line is read.
TEST_F(PbzJobTest, AFileWithoutItsEndMarkIsRefusedNamingWhereItEnds)
{
    const CString strMacro = MacroLine(10, 1, L"ARO", {1000, 20});
    const std::string strLines = FileBytes({s_strFirst, HeadLine(6000), AngleLine(), strMacro, HeadLine(7000), AngleLine(), strMacro});
    const std::string strBody = strLines.substr(0, strLines.find('\x1a'));
    const size_t nSecondBar = strBody.find("\r\nS", strBody.find("\r\nS") + 2) + 2;
    struct SCase
    {
        const char* pszName;
        std::string bytes;
        const char* pszWhere; // empty: read
    };
    const SCase aCases[] = {
        {"whole", strLines, ""},
        {"without its 0x00", strBody + "\x1a\r\n", ""},
        {"cut at the line end before bar 2", strBody.substr(0, nSecondBar), "the file ends after line 4"},
        {"cut within a macro line", strBody.substr(0, strBody.size() - 10), "the file ends within line 7, after its character 19, before that line's end"},
        {"cut within bar 2's head line", strBody.substr(0, nSecondBar + 30), "the file ends within line 5, after its character 30, before that line's end"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        WriteJobBytes(c.bytes);
        CScriptedUserInterfaceScope ui;
        CPbzJob job;
        if (*c.pszWhere == '\0') {
            ASSERT_TRUE(job.LoadFromFile(PathOf("job.pbz")));
            EXPECT_EQ(job.GetBlocks().size(), 2u);
            EXPECT_TRUE(CPbzJob::SplitFile(PathOf("job.pbz"), PathOf("split.pbz"), 600.0, 0, false, true));
            continue;
        }
        const std::string strExpected = ": " + std::string(c.pszWhere) + " (" + std::to_string(c.bytes.size()) +
                                        " bytes) without the end mark that closes every job file (the byte 0x1A)";
        ExpectRefusedReadOrSplit(job, strExpected);
    }
}

// A folder or a device is no job file: the file service refuses it at once, naming the cause, and the
// reader never starts on /dev/zero's endless line.
TEST_F(PbzJobTest, AFolderOrADeviceIsNotRead)
{
    fs::create_directory(m_dir / "folder.pbz");
    const struct
    {
        CString strPath;
        const wchar_t* pszCause;
    } aCases[] = {
        {PathOf("folder.pbz"), L"folder.pbz is a folder, not a file"},
        {L"/dev/zero", L"/dev/zero: it is no regular file (a device, a pipe or a socket)"},
    };
    for (const auto& c : aCases) {
        CScriptedUserInterfaceScope ui;
        CPbzJob job;
        EXPECT_FALSE(job.LoadFromFile(c.strPath));
        ASSERT_EQ(ui->GetMessages().size(), 1u);
        EXPECT_GE(ui->GetMessages()[0].strText.Find(c.pszCause), 0) << ui->GetMessages()[0].strText.ToUtf8();
    }
}

TEST_F(PbzJobTest, SourceAndTargetMayBeTheSameFile)
{
    const std::initializer_list<CString> lines = {s_strFirst, HeadLine(6000), AngleLine(),
                                                  MacroLine(1, 1, L"ARO", {5})};
    const CString strPath = WriteJob("job.pbz", lines);
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    ASSERT_TRUE(job.Save(strPath, false));
    EXPECT_EQ(Bytes(strPath), FileBytes(lines));
}

// A full disk while saving (a disk of the test's own without room): the exception reaches the caller, and the
// target keeps its old content.
TEST_F(PbzJobTest, AFailedSaveLeavesTheTargetUntouched)
{
    const int iScenario = RunWithTmpfsOfItsOwn([&] {
        CFullDisk disk(m_dir);
        const CString strPath = WriteJob("job.pbz", {s_strFirst, HeadLine(6000), AngleLine(), MacroLine(1, 1, L"ARO", {5})});
        CPbzJob job;
        ASSERT_TRUE(job.LoadFromFile(strPath));
        for (int i = 0; i < 200; ++i)
            job.GetBlocks().push_back(job.GetBlocks()[0]);
        const std::string before = Bytes(strPath);

        bool bThrown = false;
        disk.Fill();
        try {
            job.Save(strPath, true);
        } catch (CEavException&) {
            bThrown = true;
        }
        disk.MakeRoom();

        EXPECT_TRUE(bThrown);
        EXPECT_EQ(Bytes(strPath), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 1);
    });
    if (iScenario == s_iScenarioLacks)
        GTEST_SKIP() << "no mount namespace and tmpfs of the test's own here";
    EXPECT_EQ(iScenario, 0);
}

TEST_F(PbzJobTest, SplitForMaxLengthSplitsOnlyBarsBeyondTheMaximum)
{
    const CString strA = MacroLine(10, 1, L"ARO", {1000}), strE = MacroLine(11, 1, L"ERO", {1000});
    const CString strPath = WriteJob("job.pbz", {s_strFirst, HeadLine(6000), AngleLine(), strA, strE, HeadLine(6001),
                                                 AngleLine(), strA, strE});
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    EXPECT_TRUE(job.SplitForMaxLength(600.0, 0, false));
    ASSERT_EQ(job.GetBlocks().size(), 3u);
    EXPECT_EQ(Texts(job.GetBlocks()[0]), (std::vector<CString>{HeadLine(6000), AngleLine(), strA, strE}));
    EXPECT_EQ(Texts(job.GetBlocks()[1]), (std::vector<CString>{HeadLine(6001), AngleLine(), strA}));
    EXPECT_EQ(Texts(job.GetBlocks()[2]), (std::vector<CString>{HeadLine(6001), AngleLine(), strE}));
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, DbiGetText(32086));
    EXPECT_EQ(m_ui->GetMessages()[0].nType, MB_ICONINFORMATION);
}

TEST_F(PbzJobTest, SplitForMaxLengthWithoutLimitOrWithoutEndHalf)
{
    const CString strA = MacroLine(10, 1, L"ARO", {1000}), strE = MacroLine(11, 1, L"ERO", {1000});
    const CString strPath = WriteJob("job.pbz", {s_strFirst, HeadLine(9000), AngleLine(), strA, strE, HeadLine(9000),
                                                 AngleLine(), strA});
    for (double dMax : {0.0, -1.0}) {
        CPbzJob job;
        ASSERT_TRUE(job.LoadFromFile(strPath));
        EXPECT_TRUE(job.SplitForMaxLength(dMax, 0, false));
        EXPECT_EQ(job.GetBlocks().size(), 2u);
    }
    CPbzJob job;
    ASSERT_TRUE(job.LoadFromFile(strPath));
    EXPECT_TRUE(job.SplitForMaxLength(600.0, 0, false));
    EXPECT_EQ(job.GetBlocks().size(), 3u); // the second bar has no end half
    EXPECT_EQ(m_ui->GetMessages().size(), 1u);

    CScriptedUserInterfaceScope ui;
    CPbzJob onlyStart;
    ASSERT_TRUE(onlyStart.LoadFromFile(WriteJob("start.pbz", {s_strFirst, HeadLine(9000), AngleLine(), strA})));
    EXPECT_TRUE(onlyStart.SplitForMaxLength(600.0, 0, false));
    EXPECT_EQ(onlyStart.GetBlocks().size(), 1u);
    EXPECT_TRUE(ui->GetMessages().empty());
}

// A save that leaves out bars without any machining line counts them as the job's summary counts bars: a head
// line stands for its repetition of identical bars (columns 35 to 37), and the list goes on with "..." only
// where head lines were left unlisted.
TEST_F(PbzJobTest, BarsLeftOutAreCountedByTheRepetitionsOfTheirHeadLines)
{
    auto head = [](long lLength, const wchar_t* pszRepetition) {
        const CString strHead = HeadLine(lLength);
        return strHead.Left(35) + pszRepetition + strHead.Mid(38);
    };
    const CString strMacro = MacroLine(10, 1, L"ARO", {1000, 20});
    const CString strTitle = L"Bars of the job file without any machining line, which the file written leaves out, as the machine "
                             L"takes only bars it machines (the line of each bar's head)";
    struct SCase
    {
        const char* pszName;
        std::vector<CString> vctLines;
        CString strMessage;
    };
    std::vector<CString> vctMany = {s_strFirst, head(6000, L"001"), AngleLine(), strMacro};
    CString strManyListed;
    for (long i = 0; i < 12; ++i) {
        vctMany.push_back(head(6100 + i, L"400"));
        vctMany.push_back(AngleLine());
        if (i < 10)
            strManyListed += L"\n" + CString(std::to_wstring(5 + 2 * i)) + L": \"" + head(6100 + i, L"400") + L"\"";
    }
    const SCase aCases[] = {
        {"three head lines of four bars",
         {s_strFirst, head(6000, L"001"), AngleLine(), head(7000, L"002"), AngleLine(), head(8000, L"001"), AngleLine(), head(9000, L"001"),
          AngleLine(), strMacro},
         strTitle + L" (4):\n2: \"" + head(6000, L"001") + L"\"\n4: \"" + head(7000, L"002") + L"\"\n6: \"" + head(8000, L"001") + L"\""},
        {"twelve head lines of 4,800 bars", vctMany, strTitle + L" (4800):" + strManyListed + L"\n..."},
        // A group past the 999 bars a head line counts stands in blocks under identical head lines, each block
        // repeating the bar's lines: every block is bars of its own.
        {"a group of 2,500 bars in blocks W999, W999, W502",
         {s_strFirst, head(6000, L"001"), AngleLine(), strMacro, head(7000, L"999"), AngleLine(), head(7000, L"999"), AngleLine(),
          head(7000, L"502"), AngleLine()},
         strTitle + L" (2500):\n5: \"" + head(7000, L"999") + L"\"\n7: \"" + head(7000, L"999") + L"\"\n9: \"" + head(7000, L"502") +
             L"\""},
        {"two bars of one optimisation number under identical head lines",
         {s_strFirst, head(7000, L"001"), AngleLine(), head(7000, L"001"), AngleLine(), head(6000, L"001"), AngleLine(), strMacro},
         strTitle + L" (2):\n2: \"" + head(7000, L"001") + L"\"\n4: \"" + head(7000, L"001") + L"\""},
        // Two passes of one bar hold its lines apart: one bar, named by its first head line.
        {"a bar of two passes",
         {s_strFirst, head(7000, L"001"), AngleLine(), L"* Anfang", head(7000, L"001"), AngleLine(), L"* Ende", head(6000, L"001"),
          AngleLine(), strMacro},
         strTitle + L" (1):\n2: \"" + head(7000, L"001") + L"\""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::string strBytes;
        for (const CString& strLine : c.vctLines)
            strBytes += strLine.ToCodePage() + "\r\n";
        WriteBytes(m_dir / "job.pbz", strBytes + "\x1a\r\n" + std::string(1, '\0'));
        CScriptedUserInterfaceScope ui;
        CPbzJob job;
        ASSERT_TRUE(job.LoadFromFile(PathOf("job.pbz")));
        ASSERT_TRUE(job.Save(PathOf("saved.pbz"), false));
        ASSERT_EQ(ui->GetMessages().size(), 1u);
        EXPECT_EQ(ui->GetMessages()[0].strText, c.strMessage) << ui->GetMessages()[0].strText.ToUtf8();
    }
}

// A job line pasted onto a job file's last line stands right behind that line's own fields (a machining line's, or the
// angle line's), the one place the paste can put it; the user's texts in a comment (a workgroup's description) and in
// a head line (a surface, a bar's name) stay text whatever they hold, the program's name and numbers included. A
// machining line joined onto the comment before it (a line end lost in an editor) stands where the comment's own form
// ends: behind the angle line's fields, or right behind the count a working's or workgroup's comment closes with.
TEST_F(PbzJobTest, AJobLineIsJudgedOnlyWhereOneCanStandAndAMachiningLineJoinedOntoACommentIsTold)
{
    const CString strMacro = MacroLine(10, 1, L"ARO", {1000, 20});
    const CString strJobLine = L"Tarmex 1,  4711,  3, Velmora PBZ";
    // A head line whose surface and name read "Tarmex 1, 1,  3, Rah": the job line's word, numbers and commas.
    CString strHead = HeadLine(6000);
    strHead = strHead.Left(49) + L"Tarmex 1, " + L"1,  3, Rah";
    ASSERT_EQ(strHead.GetLength(), 69);
    enum EOutcome { eRead, eJoinedTold, eSecondJobLine };
    struct SCase
    {
        const char* pszName;
        CString strLine; // the line put into the bar, after its machining line
        EOutcome eOutcome;
        int iCharacter = 0; // eSecondJobLine: where the job line's text begins in the line
    };
    const SCase aCases[] = {
        {"a workgroup's description that reads as a job line", L"* Arbeitsgruppe: 1, " + strJobLine + L" - ( 3 )", eRead},
        {"a working's comment that names the job line after its count", L"* 101, Griffbohrung - ( 2 ) - " + strJobLine, eRead},
        {"a description that holds a count and machining text", L"* Arbeitsgruppe: 1, X - ( 3 )" + strMacro + L" - ( 2 )", eRead},
        {"a comment of the user's that holds machining text", L"* siehe " + strMacro, eRead},
        {"a machining line joined onto a workgroup's comment", L"* Arbeitsgruppe: 1, Fenster - ( 3 )" + strMacro, eJoinedTold},
        {"a machining line joined onto a working's comment", L"* 101, Griffbohrung - ( 2 )" + strMacro, eJoinedTold},
        {"a machining line joined onto the angle line", AngleLine() + strMacro, eJoinedTold},
        {"a job line pasted behind a machining line", strMacro + strJobLine, eSecondJobLine, strMacro.GetLength() + 1},
        {"a job line pasted behind the angle line", AngleLine() + strJobLine, eSecondJobLine, AngleLine().GetLength() + 1},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const std::string bytes = FileBytes({s_strFirst, strHead, AngleLine(), strMacro, c.strLine});
        WriteJobBytes(bytes);
        if (c.eOutcome == eSecondJobLine) {
            CPbzJob job;
            ExpectRefusedReadOrSplit(job, ", line 5, character " + std::to_string(c.iCharacter) + ": the text of a second job line \"" +
                                              strJobLine.ToUtf8());
            continue;
        }
        CScriptedUserInterfaceScope ui;
        ASSERT_TRUE(CPbzJob::SplitFile(PathOf("job.pbz"), PathOf("split.pbz"), 600.0, 0, false, true));
        EXPECT_EQ(Bytes(PathOf("split.pbz")), bytes);
        if (c.eOutcome == eRead) {
            EXPECT_TRUE(ui->GetMessages().empty());
            continue;
        }
        ASSERT_EQ(ui->GetMessages().size(), 1u);
        EXPECT_EQ(ui->GetMessages()[0].strText.Find(L"Lines of the job file that hold a machining line within a comment"), 0)
            << ui->GetMessages()[0].strText.ToUtf8();
        EXPECT_NE(ui->GetMessages()[0].strText.Find(L" (1):\n5: \"" + c.strLine + L"\""), -1) << ui->GetMessages()[0].strText.ToUtf8();
    }
}
