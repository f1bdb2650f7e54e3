// The splits that turn a bar: the length split's end half turned end for end or to rotation 5, and the
// split right/left by the profile's help fixing position. Both rebuild lines from part records, so a
// rules database with the demo macro numbers and clamping positions stands behind them.

#include "jobfilter/PbzJob.h"

#include "JobFileText.h"
#include "eav/EavSettings.h"
#include "dbi/DbiParams.h"
#include "dbi/DirectSQL.h"
#include "eav/Texts.h"
#include "support/ReleaseRuleTables.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"
#include "working/TarmexAppearOnceMessages.h"

#include <gtest/gtest.h>

using namespace JobFileText;

namespace {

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
