// The splits that turn a bar: the length split's end half turned end for end or to rotation 5, and the
// split right/left by the profile's help fixing position. Both rebuild lines from part records, so a
// rules database with the demo macro numbers and clamping positions stands behind them.

#include "jobfilter/PbzJob.h"

#include "JobFileText.h"
#include "eav/EavException.h"
#include "eav/EavFile.h"
#include "eav/EavSettings.h"
#include "dbi/DbiParams.h"
#include "dbi/DirectSQL.h"
#include "eav/Texts.h"
#include "support/FullDisk.h"
#include "support/MountNamespace.h"
#include "support/ReleaseRuleTables.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"
#include "working/TarmexAppearOnceMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using namespace JobFileText;

namespace {

// The entries of a folder but its lock file, which every run that locked the folder leaves.
std::ptrdiff_t EntriesBesideTheLockFile(const fs::path& folder)
{
    return std::count_if(fs::directory_iterator(folder), fs::directory_iterator(),
                         [](const fs::directory_entry& entry) { return entry.path().filename() != ".tarmex-lock"; });
}

class PbzJobSplitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EavSettings::LoadFromJson("{}");
        CTarmexAppearOnceMessages::GetObjectW().Reinitialize();
        // The article of the right/left tests: help fixing position 3.
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        sql.Execute(L"INSERT INTO ProfileTypeFixingPosition (Article, HelpPosition, MasterPosition, ProfileTypeID, "
                    L"ProfileTypeName) VALUES (?, ?, ?, ?, ?)",
                    CDbiParams{L"R-4711", 3L, 0L, 999L, L"Test"});
    }
    void TearDown() override
    {
        ReleaseRuleTables();
        CTarmexAppearOnceMessages::GetObjectW().Reinitialize();
        EavSettings::Reset();
    }

    static CPbzJob Job(std::initializer_list<CPbzJobProcess> blocks)
    {
        CPbzJob job;
        for (const CPbzJobProcess& block : blocks)
            job.GetBlocks().push_back(block);
        return job;
    }
    // A head line of the given length whose fixing position is lFixing, with the angle marks of s_strAngle.
    static CString Head(long lLength, const wchar_t* pszArticle = L"322150", long lFixing = 0,
                        const wchar_t* pszMarks = L"\\||\\")
    {
        CString strHead = HeadLine(lLength, pszArticle, pszMarks);
        strHead.SetAt(24, static_cast<wchar_t>(L'0' + lFixing / 10));
        strHead.SetAt(25, static_cast<wchar_t>(L'0' + lFixing % 10));
        return strHead;
    }

    CTestRulesDatabase m_db;
    CScriptedUserInterfaceScope m_ui;
};

const CString s_strAngle = L"* BS9999990104LAOM04500M09000M09000M13500";

} // namespace

TEST_F(PbzJobSplitTest, EndHalfTurnedEndForEnd)
{
    const CString strStays = MacroLine(100, 1, L"ARO", {1000, 20, 10});
    const CString strMoves = MacroLine(100, 1, L"ARO", {5000, 20, 10});
    CPbzJob job = Job({Block({Head(8000), s_strAngle, strStays, strMoves})});
    EXPECT_TRUE(job.SplitForMaxLength(600.0, 0, true));
    ASSERT_EQ(job.GetBlocks().size(), 2u);
    EXPECT_EQ(Texts(job.GetBlocks()[0]), (std::vector<CString>{Head(8000), s_strAngle, strStays}));
    EXPECT_EQ(Texts(job.GetBlocks()[1]),
              (std::vector<CString>{Head(8000), s_strAngle, MacroLine(100, 1, L"ERO", {3000, 20, 10})}));
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, DbiGetText(32086));
}

TEST_F(PbzJobSplitTest, EndHalfTurnedToRotation5AfterTheExchange)
{
    const CString strMoves = MacroLine(100, 1, L"ARO", {5000, 20, 10});
    for (bool bChange : {false, true}) {
        CPbzJob job = Job({Block({Head(8000), s_strAngle, MacroLine(100, 1, L"ARO", {1000, 20, 10}), strMoves})});
        EXPECT_TRUE(job.SplitForMaxLength(600.0, 1, bChange));
        ASSERT_EQ(job.GetBlocks().size(), 2u);
        // Rotation 5 exchanges start and end, left and right; the cut angles follow (c, 180 - d, a, 180 - b).
        EXPECT_EQ(Texts(job.GetBlocks()[1]),
                  (std::vector<CString>{Head(8000, L"322150", 5, L"|\\/|"),
                                        L"* BS9999990104LAOM09000M04500M04500M09000",
                                        bChange ? MacroLine(100, 1, L"ALO", {3000, 20, 10})
                                                : MacroLine(100, 1, L"ELO", {5000, 20, 10})}))
            << bChange;
    }
}

TEST_F(PbzJobSplitTest, ThreeLongBarsShowTheSplitOnce)
{
    const CString strA = MacroLine(100, 1, L"ARO", {1000, 20, 10}), strE = MacroLine(100, 1, L"ERO", {1000, 20, 10});
    CPbzJob job = Job({Block({Head(8000), s_strAngle, strA, strE}), Block({Head(9000), s_strAngle, strA, strE}),
                       Block({Head(7000), s_strAngle, strA, strE})});
    EXPECT_TRUE(job.SplitForMaxLength(600.0, 0, true));
    EXPECT_EQ(job.GetBlocks().size(), 6u);
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, DbiGetText(32086));
}

// Turned end for end, a measure beyond the bar's length would turn negative: that bar stays whole and
// unturned, the user hears which, and the length split answers false; the other bars are split.
TEST_F(PbzJobSplitTest, ABarWhoseTurnedLineWouldBeInvalidStaysUnsplit)
{
    const CString strA = MacroLine(100, 1, L"ARO", {1000, 20, 10}), strE = MacroLine(100, 1, L"ERO", {1000, 20, 10});
    const CString strBeyond = MacroLine(100, 1, L"ARO", {9000, 20, 10});
    const CPbzJobProcess bad = Block({Head(8000), s_strAngle, strA, strBeyond});
    CPbzJob job = Job({bad, Block({Head(7000), s_strAngle, strA, strE})});
    EXPECT_FALSE(job.SplitForMaxLength(600.0, 0, true));
    ASSERT_EQ(job.GetBlocks().size(), 3u);
    EXPECT_EQ(Texts(job.GetBlocks()[0]), Texts(bad));
    ASSERT_EQ(m_ui->GetMessages().size(), 2u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, DbiGetText(32086));
    EXPECT_EQ(m_ui->GetMessages()[1].strText, DbiGetText(96001) + L"\n" + Head(8000));
}

// A head line's name columns hold what the project held: a bar left unsplit is named on one line, its
// control characters escaped, the backslashes of its angle marks as they stand.
TEST_F(PbzJobSplitTest, AnUnsplitBarIsNamedOnOneLineWithItsControlCharactersEscaped)
{
    const CString strA = MacroLine(100, 1, L"ARO", {1000, 20, 10});
    const CString strBeyond = MacroLine(100, 1, L"ARO", {9000, 20, 10});
    const CString strHead = Head(8000).Left(59) + L"\x1b[2J\nAB\r\x1a\x9b";
    ASSERT_EQ(strHead.GetLength(), 69);
    CPbzJob job = Job({Block({strHead, s_strAngle, strA, strBeyond})});
    ASSERT_TRUE(job.GetBlocks()[0].GetLines()[0].IsHeader());
    EXPECT_FALSE(job.SplitForMaxLength(600.0, 0, true));
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText,
              DbiGetText(96001) + L"\n" + Head(8000).Left(59) + L"\\x1b[2J\\x0aAB\\x0d\\x1a\\u009b");
}

TEST_F(PbzJobSplitTest, SplitRightLeftWithoutRightWorkingOrHelpPosition)
{
    const CString strTop = MacroLine(55, 1, L"OAL", {500, 20}), strRight = MacroLine(100, 1, L"RAO", {500, 20, 10});
    CPbzJobProcess noRight = Block({Head(6000, L"R-4711"), s_strAngle, strTop});
    CPbzJobProcess newBlock;
    EXPECT_EQ(noRight.SplitRL(newBlock), CPbzJobProcess::SplitNone);
    CPbzJobProcess noHelp = Block({Head(6000, L"999999"), s_strAngle, strRight});
    EXPECT_EQ(noHelp.SplitRL(newBlock), CPbzJobProcess::SplitNone);
    EXPECT_EQ(Texts(noHelp), (std::vector<CString>{Head(6000, L"999999"), s_strAngle, strRight}));
    EXPECT_TRUE(newBlock.GetLines().empty());
}

// Article R-4711 has the help fixing position 3: three quarter turns bring the right side down.
TEST_F(PbzJobSplitTest, SplitRightLeftTurnsTheWholeBar)
{
    CPbzJobProcess block = Block({Head(6000, L"R-4711"), s_strAngle, MacroLine(100, 1, L"RAO", {500, 20, 10})});
    CPbzJobProcess newBlock;
    EXPECT_EQ(block.SplitRL(newBlock), CPbzJobProcess::SplitReplaced);
    EXPECT_TRUE(newBlock.GetLines().empty());
    ASSERT_EQ(block.GetLines().size(), 3u);
    EXPECT_EQ(block.GetLines()[0].GetFixingPos(), 3);
    EXPECT_FALSE(block.GetLines()[2].IsRInSet());
    EXPECT_TRUE(block.GetLines()[2].IsWorking());
}

TEST_F(PbzJobSplitTest, SplitRightLeftMakesASecondPass)
{
    const CString strTop = MacroLine(55, 1, L"OAL", {500, 20}), strRight = MacroLine(100, 1, L"RAO", {500, 20, 10}),
                  strNotch = MacroLine(1, 1, L"UAL", {100, 200, 300, 400});
    // Turned, the top working would come to the right side; a notch keeps the bar as it lies.
    for (const CString& strOther : {strTop, strNotch}) {
        CPbzJobProcess block = Block({Head(6000, L"R-4711"), s_strAngle, strOther, strRight});
        CPbzJobProcess newBlock;
        EXPECT_EQ(block.SplitRL(newBlock), CPbzJobProcess::SplitNewBlock) << strOther;
        EXPECT_EQ(Texts(block), (std::vector<CString>{Head(6000, L"R-4711"), s_strAngle, strOther}));
        ASSERT_EQ(newBlock.GetLines().size(), 3u);
        EXPECT_EQ(newBlock.GetLines()[0].GetFixingPos(), 3);
        EXPECT_TRUE(newBlock.GetLines()[2].IsWorking());
        EXPECT_FALSE(newBlock.GetLines()[2].IsRInSet());
    }
}

TEST_F(PbzJobSplitTest, SplitRightLeftRefusesWhatItCannotRebuild)
{
    const CPbzJobProcess original =
        Block({Head(6000, L"R-4711"), s_strAngle, L"kaputt", MacroLine(100, 1, L"RAO", {500, 20, 10})});
    CPbzJobProcess block = original;
    CPbzJobProcess newBlock;
    EXPECT_EQ(block.SplitRL(newBlock), CPbzJobProcess::SplitRefused);
    EXPECT_EQ(Texts(block), Texts(original));
    EXPECT_TRUE(newBlock.GetLines().empty());
}

// A second pass is refused whole where either pass would rebuild a line that is no valid job line: the line
// that stays on the bar (an invalid line among the kept workings) as the line that goes to the turned pass
// (a right-side line that cannot be built again). Either way the bar stays as it was and no pass is made, so
// that no line is lost in one pass while the other is written.
TEST_F(PbzJobSplitTest, SplitRightLeftRefusesASecondPassThatLosesALineInEitherPass)
{
    const CString strTop = MacroLine(55, 1, L"OAL", {500, 20}), strRight = MacroLine(100, 1, L"RAO", {500, 20, 10});
    struct SCase
    {
        const char* pszCase;
        CPbzJobProcess original;
    };
    const SCase aCases[] = {
        {"a line of the kept pass", Block({Head(6000, L"R-4711"), s_strAngle, strTop, L"kaputt", strRight})},
        {"a line of the turned pass", Block({Head(6000, L"R-4711"), s_strAngle, strTop, strRight, L"BS0001000103RAOM00500M00020"})},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const CPbzJobProcess& original = c.original;
        CPbzJobProcess block = original;
        CPbzJobProcess newBlock;
        EXPECT_EQ(block.SplitRL(newBlock), CPbzJobProcess::SplitRefused);
        EXPECT_EQ(Texts(block), Texts(original));
        EXPECT_TRUE(newBlock.GetLines().empty());
    }
}

namespace {

// The length split of a file a bar at a time against the split of the job held whole.
class PbzJobSplitFileTest : public PbzJobSplitTest
{
protected:
    void SetUp() override
    {
        PbzJobSplitTest::SetUp();
        m_dir = FreshTestFolder("tarmex-splitfile-");
        CEavFile::SetRetry(1, 0);
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        PbzJobSplitTest::TearDown();
    }
    CString PathOf(const char* pszName) const { return CString::FromUtf8((m_dir / pszName).string()); }
    std::optional<std::string> BytesOf(const char* pszName) const
    {
        if (!fs::exists(m_dir / pszName))
            return std::nullopt;
        return ReadBytes(m_dir / pszName);
    }

    // What a run showed and left: its answers, its messages and the target's bytes (none when no target).
    struct SRun
    {
        bool bResult = false;
        bool bEveryBarSplit = false;
        std::vector<std::pair<CString, unsigned>> vctMessages;
        std::optional<std::string> target;
    };
    static std::vector<std::pair<CString, unsigned>> Messages(CScriptedUserInterfaceScope& ui)
    {
        std::vector<std::pair<CString, unsigned>> vctMessages;
        for (const CScriptedUserInterface::SShown& shown : ui->GetMessages())
            vctMessages.emplace_back(shown.strText, shown.nType);
        return vctMessages;
    }
    // The job read whole, split and saved, as the job creator did it.
    SRun SplitWhole(double dMax, long lRotate, bool bChange, bool bWriteAll)
    {
        CScriptedUserInterfaceScope ui;
        SRun run;
        CPbzJob job;
        if (job.LoadFromFile(PathOf("job.pbz"))) {
            run.bEveryBarSplit = job.SplitForMaxLength(dMax, lRotate, bChange);
            run.bResult = job.Save(PathOf("whole.pbz"), bWriteAll);
        }
        run.vctMessages = Messages(ui);
        run.target = BytesOf("whole.pbz");
        return run;
    }
    SRun SplitStreamed(double dMax, long lRotate, bool bChange, bool bWriteAll)
    {
        CScriptedUserInterfaceScope ui;
        SRun run;
        run.bResult = CPbzJob::SplitFile(PathOf("job.pbz"), PathOf("streamed.pbz"), dMax, lRotate, bChange, bWriteAll,
                                         &run.bEveryBarSplit);
        run.vctMessages = Messages(ui);
        run.target = BytesOf("streamed.pbz");
        return run;
    }

    fs::path m_dir;
};

const CString s_strFirstLine = L"Tarmex 1, JOB1, 7, Velmora PBZ 10";

} // namespace

// Every case is run both ways; the expected figures only guard against a case that tests nothing.
TEST_F(PbzJobSplitFileTest, StreamedSplitGivesTheBytesAndMessagesOfTheWholeJob)
{
    const CString strA = MacroLine(100, 1, L"ARO", {1000, 20, 10}), strE = MacroLine(100, 1, L"ERO", {1000, 20, 10});
    const CString strMoves = MacroLine(100, 1, L"ARO", {5000, 20, 10});
    const CString strBeyond = MacroLine(100, 1, L"ARO", {9000, 20, 10});
    CString strBadHead = Head(7000);
    strBadHead.SetAt(16, L'Q');
    // A job of lBars bars of growing length, each of them made by fnBar.
    auto manyBars = [&](long lBars, auto fnBar) {
        std::string strBytes = FileBytes({s_strFirstLine});
        strBytes.resize(strBytes.find('\x1a'));
        for (long l = 0; l < lBars; ++l) {
            const std::string strBar = fnBar(Head(6100 + l * 100));
            strBytes += strBar.substr(0, strBar.find('\x1a'));
        }
        return strBytes + "\x1a\r\n";
    };
    const std::string strLongBars =
        manyBars(40, [&](const CString& strHead) { return FileBytes({strHead, s_strAngle, strA, strMoves, strE}); });
    // More than the message names: the list ends in "...".
    const std::string strManyUnsplit =
        manyBars(12, [&](const CString& strHead) { return FileBytes({strHead, s_strAngle, strA, strBeyond}); });
    CString strTwelveUnsplit = DbiGetText(96001);
    for (long l = 0; l < 10; ++l)
        strTwelveUnsplit += L"\n" + Head(6100 + l * 100);
    strTwelveUnsplit += L"\n...";
    struct SCase
    {
        const char* pszName;
        std::string bytes;
        double dMax = 600.0;
        long lRotate = 0;
        bool bChange = false;
        bool bWriteAll = true;
        bool bWritten = true;     // a target is made
        size_t nMessages = 0;     // messages shown
        bool bEveryBarSplit = true;
        CString strLastMessage = CString(); // checked when given
    };
    const SCase aCases[] = {
        {"no bar over the limit", FileBytes({s_strFirstLine, Head(6000), s_strAngle, strA, strE, Head(5000), s_strAngle, strE})},
        {"some bars split", FileBytes({s_strFirstLine, Head(6000), s_strAngle, strA, strE, Head(8000), s_strAngle, strA,
                                       strMoves, strE, Head(9000), s_strAngle, strA}), 600.0, 0, false, true, true, 1},
        {"forty bars, each split", strLongBars, 600.0, 0, false, true, true, 1},
        {"every line in the end half", FileBytes({s_strFirstLine, Head(8000), s_strAngle, strE, strMoves}), 600.0, 0,
         false, true, true, 1},
        {"a comment group divided", FileBytes({s_strFirstLine, Head(8000), s_strAngle, L"* Gruppe - ( 3 )", strA,
                                               strMoves, strE, strA}), 600.0, 0, false, true, true, 1},
        {"end half turned end for end", FileBytes({s_strFirstLine, Head(8000), s_strAngle, strA, strMoves}), 600.0, 0,
         true, true, true, 1},
        {"end half turned to rotation 5", FileBytes({s_strFirstLine, Head(8000), s_strAngle, strA, strMoves}), 600.0, 1,
         true, true, true, 1},
        {"a bar left unsplit", FileBytes({s_strFirstLine, Head(8000), s_strAngle, strA, strBeyond, Head(7000),
                                          s_strAngle, strA, strE}), 600.0, 0, true, true, true, 2, false},
        {"twelve bars left unsplit", strManyUnsplit, 600.0, 0, true, true, true, 1, false,
         strTwelveUnsplit},
        {"rejected lines", FileBytes({s_strFirstLine, Head(8000), s_strAngle, strA, strE, strBadHead, s_strAngle, L"",
                                      strE}), 600.0, 0, false, true, true, 2},
        // The bars without a machining line are named: the split writes none of them.
        {"without write-all", FileBytes({s_strFirstLine, Head(6000), s_strAngle, L"* nur Text", Head(8000), s_strAngle,
                                         strA, strE, Head(9000), s_strAngle}), 600.0, 0, false, false, true, 2, true,
         L"Bars of the job file without any machining line, which the file written leaves out, as the machine takes only bars "
         L"it machines (the line of each bar's head) (2):\n2: \"" + Head(6000) + L"\"\n9: \"" + Head(9000) + L"\""},
        {"no limit", FileBytes({s_strFirstLine, Head(9000), s_strAngle, strA, strE, Head(8000), s_strAngle}), 0.0, 0,
         false, false, true, 1},
        {"empty job", FileBytes({s_strFirstLine, Head(8000), s_strAngle})},
        {"a source without the last 0x00", FileBytes({s_strFirstLine, Head(8000), s_strAngle, strA, strE}, true), 600.0, 0, false,
         true, true, 1},
        {"bad head line", FileBytes({s_strFirstLine, L"X" + Head(8000).Mid(1), s_strAngle, strA}), 600.0, 0, false,
         true, false, 1},
        {"first line only", FileBytes({s_strFirstLine}), 600.0, 0, false, true, false, 1},
        {"empty file", std::string(), 600.0, 0, false, true, false, 1},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        WriteBytes(m_dir / "job.pbz", c.bytes);
        fs::remove(m_dir / "whole.pbz");
        fs::remove(m_dir / "streamed.pbz");
        const SRun whole = SplitWhole(c.dMax, c.lRotate, c.bChange, c.bWriteAll);
        const SRun streamed = SplitStreamed(c.dMax, c.lRotate, c.bChange, c.bWriteAll);
        EXPECT_EQ(streamed.bResult, whole.bResult);
        EXPECT_EQ(streamed.bResult, c.bWritten);
        EXPECT_EQ(streamed.vctMessages, whole.vctMessages);
        EXPECT_EQ(streamed.vctMessages.size(), c.nMessages);
        if (!c.strLastMessage.IsEmpty() && !streamed.vctMessages.empty()) {
            EXPECT_EQ(streamed.vctMessages.back().first, c.strLastMessage);
        }
        EXPECT_EQ(streamed.target, whole.target);
        EXPECT_EQ(streamed.target.has_value(), c.bWritten);
        if (c.bWritten) {
            EXPECT_EQ(streamed.bEveryBarSplit, whole.bEveryBarSplit);
            EXPECT_EQ(streamed.bEveryBarSplit, c.bEveryBarSplit);
        }
        // Nothing is left beside the files: no temporary file of the target.
        EXPECT_EQ(EntriesBesideTheLockFile(m_dir), c.bWritten ? 3 : 1);
    }
}

// A source that is not there, or a target whose folder is not there: false, the user hears which file,
// and nothing is made.
TEST_F(PbzJobSplitFileTest, WithoutSourceOrTargetFolderNothingIsMade)
{
    WriteBytes(m_dir / "job.pbz", FileBytes({s_strFirstLine, Head(8000), s_strAngle,
                                             MacroLine(100, 1, L"ARO", {5000, 20, 10})}));
    const struct
    {
        CString strSource;
        CString strTarget;
        const wchar_t* pszNamed;
    } aCases[] = {
        {PathOf("missing.pbz"), PathOf("streamed.pbz"), L"missing.pbz"},
        {PathOf("job.pbz"), PathOf("no-folder/streamed.pbz"), L"no-folder"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszNamed);
        CScriptedUserInterfaceScope ui;
        EXPECT_FALSE(CPbzJob::SplitFile(c.strSource, c.strTarget, 600.0, 0, false, true));
        ASSERT_EQ(ui->GetMessages().size(), 1u);
        EXPECT_GE(ui->GetMessages()[0].strText.Find(c.pszNamed), 0) << ui->GetMessages()[0].strText.ToUtf8();
        EXPECT_EQ(EntriesBesideTheLockFile(m_dir), 1);
    }
}

// The target replaces its name only when it is complete, so the file read may be the file written.
TEST_F(PbzJobSplitFileTest, SourceAndTargetMayBeTheSameFile)
{
    const CString strA = MacroLine(100, 1, L"ARO", {1000, 20, 10}), strE = MacroLine(100, 1, L"ERO", {1000, 20, 10});
    WriteBytes(m_dir / "job.pbz", FileBytes({s_strFirstLine, Head(8000), s_strAngle, strA, strE}));
    ASSERT_TRUE(CPbzJob::SplitFile(PathOf("job.pbz"), PathOf("job.pbz"), 600.0, 0, false, true));
    EXPECT_EQ(BytesOf("job.pbz"),
              FileBytes({s_strFirstLine, Head(8000), s_strAngle, strA, Head(8000), s_strAngle, strE}));
    EXPECT_EQ(EntriesBesideTheLockFile(m_dir), 1);
}

// A full disk in the middle of the target, and a line that is no job line far into the source: the
// fault reaches the caller and the old target is intact, with no temporary file left beside it.
TEST_F(PbzJobSplitFileTest, AFaultInTheMiddleLeavesTheOldTarget)
{
    const CString strA = MacroLine(100, 1, L"ARO", {1000, 20, 10}), strE = MacroLine(100, 1, L"ERO", {1000, 20, 10});
    std::string strBars;
    for (int i = 0; i < 200; ++i) {
        const std::string strBar = FileBytes({Head(8000), s_strAngle, strA, strE});
        strBars += strBar.substr(0, strBar.find('\x1a'));
    }
    const std::string strStart = FileBytes({s_strFirstLine}).substr(0, s_strFirstLine.GetLength() + 2);
    const std::string strOld = "the old target";
    struct SCase
    {
        const char* pszName;
        std::string bytes;
        bool bFullDisk; // the disk has room for one page of the target, which is larger
    };
    const SCase aCases[] = {
        {"a full disk", strStart + strBars + "\x1a\r\n", true},
        {"an endless line", strStart + strBars + std::string(70000, 'B') + "\r\n" + strBars, false},
    };
    // The folder on a disk of the test's own.
    const int iScenario = RunWithTmpfsOfItsOwn([&] {
        CFullDisk disk(m_dir);
        for (const SCase& c : aCases) {
            SCOPED_TRACE(c.pszName);
            WriteBytes(m_dir / "job.pbz", c.bytes);
            WriteBytes(m_dir / "streamed.pbz", strOld);
            bool bThrown = false;
            if (c.bFullDisk)
                disk.Fill(1);
            try {
                CPbzJob::SplitFile(PathOf("job.pbz"), PathOf("streamed.pbz"), 600.0, 0, false, true);
            } catch (CEavException&) {
                bThrown = true;
            }
            disk.MakeRoom();
            EXPECT_TRUE(bThrown);
            EXPECT_EQ(BytesOf("streamed.pbz"), strOld);
            EXPECT_EQ(EntriesBesideTheLockFile(m_dir), 2);
        }
    });
    if (iScenario == s_iScenarioLacks)
        GTEST_SKIP() << "no mount namespace and tmpfs of the test's own here";
    EXPECT_EQ(iScenario, 0);
}

// After a write fault the split still reads its source to the end, as a split of the whole job read every line before
// it wrote one: the lines it rejects (one in the last bar, far behind the fault) and what the split did are told, in that
// order, before the fault passes on; the old target stays.
TEST_F(PbzJobSplitFileTest, AfterAWriteFaultTheSplitReadsToTheEndAndTellsItsNotesBeforeTheFaultPassesOn)
{
    const CString strA = MacroLine(100, 1, L"ARO", {1000, 20, 10}), strE = MacroLine(100, 1, L"ERO", {1000, 20, 10});
    constexpr int nBars = 2000;
    std::string strBars;
    for (int i = 0; i < nBars; ++i) {
        const std::string strBar = FileBytes({Head(8000), s_strAngle, strA, strE});
        strBars += strBar.substr(0, strBar.find('\x1a'));
    }
    const std::string strStart = FileBytes({s_strFirstLine}).substr(0, s_strFirstLine.GetLength() + 2);
    const long lRejectedLine = 2 + 4L * nBars; // behind the last bar's lines
    const std::string strOld = "the old target";
    const int iScenario = RunWithTmpfsOfItsOwn([&] {
        CFullDisk disk(m_dir);
        WriteBytes(m_dir / "job.pbz", strStart + strBars + "kaputt\r\n\x1a\r\n");
        WriteBytes(m_dir / "streamed.pbz", strOld);
        CScriptedUserInterfaceScope ui;
        disk.Fill(1);
        CString strFault;
        try {
            CPbzJob::SplitFile(PathOf("job.pbz"), PathOf("streamed.pbz"), 600.0, 0, false, true);
        } catch (const CEavException& e) {
            strFault = e.GetText();
        }
        disk.MakeRoom();
        EXPECT_FALSE(strFault.IsEmpty());
        const std::vector<std::pair<CString, unsigned>> vctMessages = Messages(ui);
        ASSERT_EQ(vctMessages.size(), 2u);
        EXPECT_EQ(vctMessages[0].first, DbiGetText(30673) + L" (1):\n" + CString(std::to_wstring(lRejectedLine)) + L": \"kaputt\"");
        EXPECT_EQ(vctMessages[1].first, DbiGetText(32086));
        EXPECT_EQ(BytesOf("streamed.pbz"), strOld);
    });
    if (iScenario == s_iScenarioLacks)
        GTEST_SKIP() << "no mount namespace and tmpfs of the test's own here";
    EXPECT_EQ(iScenario, 0);
}
