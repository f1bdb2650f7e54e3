// The filter: its engine over job lines and bars, the stored filters, the filter list and the run over
// a job file.

#include "JobFileText.h"
#include "dbi/DbiFaultInjector.h"
#include "eav/Convert.h"
#include "eav/EavException.h"
#include "eav/EavFile.h"
#include "eav/EavSettings.h"
#include "eav/Texts.h"
#include "jobfilter/PbzFilter.h"
#include "jobfilter/PbzFilterSet.h"
#include "jobfilter/PbzFilterSetList.h"
#include "jobfilter/PbzJob.h"
#include "jobfilter/PbzJobProcess.h"
#include "pbz/PbzSetFileNames.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace JobFileText;

namespace {

// A filter of the stored texts, in order.
CPbzFilter FilterOf(std::initializer_list<const wchar_t*> lines)
{
    CPbzFilter filter;
    for (const wchar_t* psz : lines) {
        CPbzFilterLine line;
        line.ParseFromString(psz);
        filter.InsertLine(line, filter.GetSize());
    }
    return filter;
}

// The lines the filter queued for one line, in the order PopLine hands them out.
std::vector<CString> Filtered(CPbzFilter& filter, const CString& strLine, const CString& strHead = HeadLine(6000))
{
    const CPbzJobLine line = Parsed(strLine);
    const CPbzJobLine head = Parsed(strHead);
    const long lCount = filter.DoLine(&line, head);
    std::vector<CString> vctLines;
    for (long l = 0; l < lCount; ++l)
        vctLines.push_back(filter.PopLine().GetAsString());
    return vctLines;
}

bool WasShown(CScriptedUserInterfaceScope& ui, long lTextNr)
{
    for (const auto& shown : ui->GetMessages())
        if (shown.strText.Find(DbiGetText(lTextNr).GetString()) >= 0)
            return true;
    return false;
}

const wchar_t* const s_pszLine = L"BS0012340102AROM00500M00020";

} // namespace

TEST(PbzFilterEngineTest, RulesOnOneLineQueueItsReplacementAndTheAddedLines)
{
    const CString strAdded = L"BS0012340102AROM00500M00120";
    {
        // Added, then removed: the added line stays, the line itself is gone.
        CPbzFilter filter = FilterOf({L"BS001234???????+BS?????????????M?????M+100", L"BS001234???????" L"-"});
        EXPECT_EQ(Filtered(filter, s_pszLine), std::vector<CString>{strAdded});
    }
    {
        // Added, then replaced: the replacement stands in the line's place, and a later rule sees it.
        CPbzFilter filter = FilterOf({L"BS001234???????+BS?????????????M?????M+100",
                                      L"BS001234???????xBS004001???????M?????M?????",
                                      L"BS004001???????+BS????????01???M?????" L"------"});
        EXPECT_EQ(Filtered(filter, s_pszLine),
                  (std::vector<CString>{L"BS0040010102AROM00500M00020", strAdded, L"BS0040010101AROM00500"}));
    }
    {
        // A rule whose header pattern selects another bar leaves the line alone.
        CPbzFilter filter = FilterOf({L"&&&322150??&&&$BS001234???????" L"-"});
        EXPECT_EQ(Filtered(filter, s_pszLine, HeadLine(6000, L"004711")), std::vector<CString>{s_pszLine});
        EXPECT_TRUE(Filtered(filter, s_pszLine, HeadLine(6000, L"322150")).empty());
    }
    // Comment lines and invalid lines pass whatever the rules.
    CPbzFilter all = FilterOf({L"BS?????????????" L"-", L"+BS0040010102AOLM01000M00200"});
    EXPECT_EQ(Filtered(all, L"* 101, Griffbohrung - ( 2 )"), std::vector<CString>{L"* 101, Griffbohrung - ( 2 )"});
    EXPECT_EQ(Filtered(all, L"BS0012"), std::vector<CString>{L"BS0012"});
}

TEST(PbzFilterEngineTest, HeaderRulesSetSplitFlagsAndAddLinesBehindTheAngleLineInReverse)
{
    CPbzFilter none = FilterOf({L"BS001234???????" L"-"});
    const CPbzJobLine head = Parsed(HeadLine(6000));
    none.SetSplitAEFlag();
    EXPECT_EQ(none.DoLine(&head), 0);
    EXPECT_TRUE(none.HasSplitAEFlagSet()); // left for the bar block to clear

    CPbzFilter filter = FilterOf({L"+BS0000010101AROM00100", L"&&&&&07000&$/", L"+BS0000020101AROM00200", L"&&&&&05000&$%"});
    CPbzJobProcess block;
    block.SetLines({Parsed(HeadLine(6000)), Parsed(AngleLine()), Parsed(s_pszLine)});
    block.DoFilter(&filter);
    EXPECT_EQ(Texts(block), (std::vector<CString>{HeadLine(6000), AngleLine(), L"BS0000020101AROM00200",
                                                  L"BS0000010101AROM00100", s_pszLine}));
    EXPECT_TRUE(filter.HasSplitAEFlagSet());
    EXPECT_FALSE(filter.HasSplitRLFlagSet()); // 6000 is not shorter than 5000

    // A bar of only its head and angle line gets the added lines too, and the next bar starts clean.
    CPbzJobProcess bare;
    bare.SetLines({Parsed(HeadLine(8000)), Parsed(AngleLine())});
    bare.DoFilter(&filter);
    EXPECT_EQ(Texts(bare).size(), 4u);
    EXPECT_FALSE(filter.HasSplitAEFlagSet());
}

TEST(PbzFilterEngineTest, TheJobSplitsMarkedBarsIntoTheirHalvesAndKeepsTheOthers)
{
    CPbzFilter filter = FilterOf({L"&&&322150??&&&$/", L"%"});
    CPbzJob job;
    CPbzJobProcess post, transom;
    post.SetLines({Parsed(HeadLine(70000, L"322150")), Parsed(AngleLine()), Parsed(MacroLine(340, 1, L"ALO", {10000, 350})),
                   Parsed(MacroLine(340, 1, L"ALO", {45000, 350}))});
    transom.SetLines({Parsed(HeadLine(14500, L"322160")), Parsed(AngleLine()), Parsed(MacroLine(340, 1, L"ALO", {10000, 350}))});
    job.GetBlocks() = {post, transom};
    job.DoFilter(&filter);
    ASSERT_EQ(job.GetBlocks().size(), 3u);
    // No working lies on the right side, so the right/left split leaves each half as it is.
    EXPECT_EQ(Texts(job.GetBlocks()[0]).back(), MacroLine(340, 1, L"ALO", {10000, 350}));
    EXPECT_EQ(Texts(job.GetBlocks()[1]),
              (std::vector<CString>{HeadLine(70000, L"322150"), AngleLine(), MacroLine(340, 1, L"ALO", {45000, 350})}));
    EXPECT_EQ(Texts(job.GetBlocks()[2]).size(), 3u);
}

TEST(PbzFilterEngineTest, BothSplitsGiveEachHalfFollowedByItsRightSidePass)
{
    EavSettings::LoadFromJson("{}");
    CTestRulesDatabase db; // the outer frame 470010 turns to its help position 3; 4001 is a customer macro
    CScriptedUserInterfaceScope ui;
    CPbzFilter filter = FilterOf({L"/", L"%"});
    // Workings on the right and on top in both halves: turned, the top workings would come to the right,
    // so the right-side workings of each half become a pass of their own.
    CPbzJobProcess bar;
    bar.SetLines({Parsed(HeadLine(70000, L"470010")), Parsed(AngleLine()), Parsed(MacroLine(4001, 1, L"RAO", {10000, 350})),
                  Parsed(MacroLine(4001, 1, L"OAL", {10000, 350})), Parsed(MacroLine(4001, 1, L"RAO", {50000, 350})),
                  Parsed(MacroLine(4001, 1, L"OAL", {50000, 350}))});
    CPbzJob job;
    job.GetBlocks() = {bar};
    job.DoFilter(&filter);
    ASSERT_EQ(job.GetBlocks().size(), 4u);
    // Each block: head line, angle line and one machining line, whose first measure tells its half.
    const wchar_t* const aMeasures[] = {L"10000", L"10000", L"50000", L"50000"};
    for (size_t i = 0; i < 4; ++i) {
        const CTVector<CPbzJobLine>& lines = job.GetBlocks()[i].GetLines();
        ASSERT_EQ(lines.size(), 3u) << "block " << i;
        EXPECT_TRUE(lines[0].IsHeader());
        EXPECT_EQ(lines[2].GetField(4), CString(aMeasures[i])) << "block " << i;
    }
    EXPECT_EQ(job.GetBlocks()[0].GetLines()[2].GetAsString(), MacroLine(4001, 1, L"OAL", {10000, 350}));
    EXPECT_EQ(job.GetBlocks()[2].GetLines()[2].GetAsString(), MacroLine(4001, 1, L"OAL", {50000, 350}));
    for (const auto& shown : ui->GetMessages())
        ADD_FAILURE() << shown.strText.ToUtf8();
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EavSettings::Reset();
}

class PbzFilterTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EavSettings::LoadFromJson("{}");
        CEavFile::SetRetry(1, 0);
    }
    void TearDown() override { EavSettings::Reset(); }

    static std::vector<std::pair<long, CString>> StoredRows(const CString& strName, CString* pDescription = nullptr)
    {
        std::vector<std::pair<long, CString>> vctRows;
        CPbzFilterSet set;
        set.Open();
        set.SetFilterExpr(L"FilterName = ?", CDbiParams{strName});
        set.SetSortExpr(L"LineNr");
        for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext()) {
            vctRows.emplace_back(set.m_data.GetLineNr(), set.m_data.GetPattern());
            if (pDescription)
                *pDescription = set.m_data.GetDescription();
        }
        return vctRows;
    }

    CTestRulesDatabase m_db{false};
    CScriptedUserInterfaceScope m_ui;
};

TEST_F(PbzFilterTableTest, SaveAndLoadKeepTheLinesInOrderUnderTheExactName)
{
    CPbzFilter filter = FilterOf({L"* Kommentar", L"&&&322150??&&&$/", L"BS001234???????" L"-"});
    filter.Save(L"Fassade", L"Pfosten teilen");
    EXPECT_EQ(StoredRows(L"Fassade"), (std::vector<std::pair<long, CString>>{
                                          {0, L"* Kommentar"}, {1, L"&&&322150??&&&$/"}, {2, L"BS001234???????" L"-"}}));

    CPbzFilter loaded;
    ASSERT_TRUE(loaded.LoadFromFile(L"Fassade"));
    ASSERT_EQ(loaded.GetSize(), 3);
    EXPECT_EQ(loaded.GetLine(1).GetAsString(), CString(L"&&&322150??&&&$/"));
    EXPECT_TRUE(m_ui->GetMessages().empty());

    // Another letter case is another name, and a quote in a name is only a character.
    EXPECT_FALSE(loaded.LoadFromFile(L"fassade"));
    EXPECT_EQ(loaded.GetSize(), 0);
    EXPECT_TRUE(WasShown(m_ui, 30696));
    EXPECT_FALSE(loaded.LoadFromFile(L"x' OR '1'='1"));

    // Saved without description, the stored one stays; the lines are numbered anew.
    ASSERT_TRUE(loaded.LoadFromFile(L"Fassade"));
    loaded.RemoveLine(0);
    loaded.Save(L"Fassade", L"");
    CString strDescription;
    EXPECT_EQ(StoredRows(L"Fassade", &strDescription).size(), 2u);
    EXPECT_EQ(strDescription, CString(L"Pfosten teilen"));
    CPbzFilter fresh;
    fresh.Save(L"Neu", L"");
    EXPECT_TRUE(StoredRows(L"Neu").empty()); // a filter without lines has no rows
}

TEST_F(PbzFilterTableTest, AFailedSaveLeavesTheStoredRowsAndALineWithoutActionIsRefused)
{
    FilterOf({L"/", L"%", L"BS001234???????" L"-"}).Save(L"1", L"alt");
    const auto vctBefore = StoredRows(L"1");

    CPbzFilter changed = FilterOf({L"%", L"/"});
    {
        CDbiFaultInjector fault(3); // the delete, the first row, then the second row fails
        EXPECT_THROW(changed.Save(L"1", L"neu"), CEavException);
        EXPECT_TRUE(fault.HasFired());
    }
    CString strDescription;
    EXPECT_EQ(StoredRows(L"1", &strDescription), vctBefore);
    EXPECT_EQ(strDescription, CString(L"alt"));

    // A new line of the editor, without action yet, first, between the others or last.
    for (long lPos : {0L, 1L, 2L}) {
        SCOPED_TRACE(lPos);
        CPbzFilter withNewLine = changed;
        withNewLine.InsertLine(lPos);
        try {
            withNewLine.Save(L"1", L"neu");
            ADD_FAILURE() << "a line without action was saved";
        } catch (const CEavException& e) {
            EXPECT_GE(e.GetFullText().Find(L"LineNr " + ToString(lPos) + L" "), 0) << e.GetFullText().ToUtf8();
        }
        EXPECT_EQ(StoredRows(L"1"), vctBefore);
    }
}

TEST_F(PbzFilterTableTest, ALineThatFailsToParseLeavesTheLoadedLines)
{
    FilterOf({L"/"}).Save(L"gut", L"");
    {
        CPbzFilterSet set;
        set.Open();
        for (long l = 0; l < 2; ++l) {
            set.AddNew();
            set.m_data = CPbzFilterData(L"kaputt", l);
            set.m_data.SetPattern(l == 0 ? L"%" : L"BS123456");
            set.Update();
        }
    }
    CPbzFilter filter;
    ASSERT_TRUE(filter.LoadFromFile(L"gut"));
    try {
        filter.LoadFromFile(L"kaputt");
        ADD_FAILURE() << "an invalid line was loaded";
    } catch (const CEavException& e) {
        EXPECT_EQ(e.GetPaths().front(), std::make_pair(CString(L"PbzFilterLine"), 63L));
        EXPECT_GE(e.GetFullText().Find(L"LineNr 1"), 0) << e.GetFullText().ToUtf8();
    }
    ASSERT_EQ(filter.GetSize(), 1);
    EXPECT_EQ(filter.GetLine(0).GetAsString(), CString(L"/"));
}

TEST_F(PbzFilterTableTest, TheListNamesEachFilterOnceAndProposesTheNextFreeNumber)
{
    CPbzFilterSetList empty;
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_EQ(empty.GetNextFilterNumber(), 1);
    EXPECT_EQ(empty.GetFilterName(0), CString());

    struct SCase { std::vector<const wchar_t*> vctNames; long lNext; };
    const SCase aCases[] = {{{L"1", L"2", L"4"}, 3}, {{L"1", L"2", L"3"}, 4}, {{L"01"}, 1}, {{L"A", L"B"}, 1}};
    for (const SCase& c : aCases) {
        CTestRulesDatabase db(false);
        for (const wchar_t* psz : c.vctNames)
            FilterOf({L"/", L"%", L"/"}).Save(psz, CString(L"Filter ") + psz);
        CPbzFilterSetList list;
        EXPECT_EQ(list.GetSize(), static_cast<long>(c.vctNames.size()));
        EXPECT_EQ(list.GetNextFilterNumber(), c.lNext) << CString(c.vctNames.front()).ToUtf8();
        EXPECT_EQ(list.GetDescription(0), CString(L"Filter ") + c.vctNames.front());
        EXPECT_EQ(list.GetDescription(-1), CString());
        EXPECT_EQ(list.GetDescription(list.GetSize()), CString());
        EXPECT_FALSE(list.IsFilterNameNew(c.vctNames.front()));
    }
    FilterOf({L"/"}).Save(L"Fassade", L"");
    EXPECT_TRUE(CPbzFilterSetList().IsFilterNameNew(L"fassade"));
}

class PbzFilterRunTest : public PbzFilterTableTest
{
protected:
    void SetUp() override
    {
        PbzFilterTableTest::SetUp();
        m_dir = FreshTestFolder("tarmex-filter-");
        m_strSource = PathOf("Auftrag.pbz");
        WriteBytes(fs::path(m_strSource.ToUtf8()),
                   FileBytes({L"Tarmex 1,  4711,  3, Profilbearbeitungszentrum", HeadLine(12000), AngleLine(),
                              L"* 101, Griffbohrung - ( 1 )", MacroLine(101, 1, L"AOL", {1000, 200, 80}),
                              HeadLine(14500, L"322160"), AngleLine()}));
        m_strSourceBytes = ReadBytes(fs::path(m_strSource.ToUtf8()));
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        PbzFilterTableTest::TearDown();
    }
    CString PathOf(const char* pszName) const { return CString::FromUtf8((m_dir / pszName).string()); }
    static void ChooseFilter(const char* pszName)
    {
        EavSettings::LoadFromJson(std::string(R"({"Company": {"PbzAddin": {"Filtername": ")") + pszName + "\"}}}");
    }

    fs::path m_dir;
    CString m_strSource;
    std::string m_strSourceBytes;
};

TEST_F(PbzFilterRunTest, TheCurrentFilterRunsOverTheFileIntoTheTarget)
{
    FilterOf({L"BS000101??03???xBS004001??02???M?????M?????"}).Save(L"1", L"");
    ChooseFilter("1");
    CPbzFilter filter;
    const CString strTarget = PathOf("Ziel.pbz");
    ASSERT_TRUE(filter.DoJob(m_strSource, strTarget, false, false));
    // The bar without machining lines is left out (writeAll false), and named by its head line.
    EXPECT_EQ(ReadBytes(fs::path(strTarget.ToUtf8())),
              FileBytes({L"Tarmex 1,  4711,  3, Profilbearbeitungszentrum", HeadLine(12000), AngleLine(),
                         L"* 101, Griffbohrung - ( 1 )", L"BS0040010102AOLM01000M00200"}));
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText,
              L"Bars of the job file without any machining line, which the file written leaves out, as the machine takes only "
              L"bars it machines (the line of each bar's head) (1):\n6: \"" + HeadLine(14500, L"322160") + L"\"");

    // Asked for the target, the user is shown both files and the target becomes the last job file.
    m_ui->QueueValue(PathOf("Gewählt.pbz"));
    ASSERT_TRUE(filter.DoJob(m_strSource, CString(), true, true));
    EXPECT_TRUE(fs::exists(m_dir / "Gewählt.pbz"));
    EXPECT_TRUE(WasShown(m_ui, 30675));
    EXPECT_EQ(CPbzSetFileNames().GetLastJobName(), PathOf("Gewählt.pbz"));

    // A declined dialog writes nothing.
    m_ui->QueueDecline();
    EXPECT_FALSE(filter.DoJob(m_strSource, CString(), true, true));
    EXPECT_EQ(ReadBytes(fs::path(m_strSource.ToUtf8())), m_strSourceBytes);
}

TEST_F(PbzFilterRunTest, NoFilterNoSuchFilterAndAFailingLineWriteNothing)
{
    CPbzFilter filter;
    const CString strTarget = PathOf("Ziel.pbz");
    EXPECT_FALSE(filter.DoJob(m_strSource, strTarget, false, false));
    EXPECT_TRUE(WasShown(m_ui, 30695));
    ChooseFilter("9");
    EXPECT_FALSE(filter.DoJob(m_strSource, strTarget, false, false));
    EXPECT_TRUE(WasShown(m_ui, 30696));

    // Pattern B leaves a measure out without restating the count: the run fails naming the line.
    FilterOf({L"/", L"BS000101???????xBS?????????????M?????"}).Save(L"2", L"");
    ChooseFilter("2");
    try {
        filter.DoJob(m_strSource, m_strSource, false, false);
        ADD_FAILURE() << "the run wrote an invalid line";
    } catch (const CEavException& e) {
        EXPECT_EQ(e.GetPaths().front(), std::make_pair(CString(L"PbzFilterLineFilter"), 150L));
        EXPECT_GE(e.GetFullText().Find(L"Filter \"2\", LineNr 1"), 0) << e.GetFullText().ToUtf8();
    }
    EXPECT_FALSE(fs::exists(m_dir / "Ziel.pbz"));
    EXPECT_EQ(ReadBytes(fs::path(m_strSource.ToUtf8())), m_strSourceBytes);
}

// The run reads, filters and writes one bar at a time; what the user gets is what a filter of the whole job gave:
// the file's last bar split or left out as any other, and where a filter line fails part way, every line the file
// rejects told before the fault (those behind the failing bar too), and no target.
TEST_F(PbzFilterRunTest, TheFileIsFilteredBarByBarWithTheWholeFilesMessages)
{
    const CString strJobLine = L"Tarmex 1,  4711,  3, Profilbearbeitungszentrum";
    const CString strTransom = HeadLine(14500, L"322160");
    const CString strPost = HeadLine(70000, L"322150");
    const CString strBroken1 = L"BS kaputt", strBroken2 = L"BS0012 abgeschnitten";
    const CString strLeftOut = L"Bars of the job file without any machining line, which the file written leaves out, as the machine "
                               L"takes only bars it machines (the line of each bar's head) (1):\n5: \"" + strPost + L"\"";
    const CString strRejected = DbiGetText(30673) + L" (2):\n5: \"" + strBroken1 + L"\"\n11: \"" + strBroken2 + L"\"";
    struct SCase
    {
        const char* pszWhat;
        std::initializer_list<const wchar_t*> filter;
        std::vector<CString> vctSource;     // the lines of the job file
        std::vector<CString> vctTarget;     // the lines of the file written; none: no file
        std::vector<CString> vctMessages;   // the messages shown, in order, each as its start
        bool bFails;                        // the run ends by a fault of the filter
    };
    const SCase aCases[] = {
        {"the last bar split start/end", {L"&&&322150??&&&$/"},
         {strJobLine, strTransom, AngleLine(), MacroLine(340, 1, L"ALO", {1000, 350}), strPost, AngleLine(),
          MacroLine(340, 1, L"ALO", {10000, 350}), MacroLine(340, 1, L"ALO", {45000, 350})},
         {strJobLine, strTransom, AngleLine(), MacroLine(340, 1, L"ALO", {1000, 350}), strPost, AngleLine(),
          MacroLine(340, 1, L"ALO", {10000, 350}), strPost, AngleLine(), MacroLine(340, 1, L"ALO", {45000, 350})},
         {DbiGetText(30674)}, false},
        {"the last bar left out", {L"BS001234???????" L"-"},
         {strJobLine, strTransom, AngleLine(), MacroLine(340, 1, L"ALO", {1000, 350}), strPost, AngleLine(),
          MacroLine(1234, 1, L"ALO", {10000, 350})},
         {strJobLine, strTransom, AngleLine(), MacroLine(340, 1, L"ALO", {1000, 350})},
         {strLeftOut, DbiGetText(30674)}, false},
        {"lines rejected before and behind a bar whose filter line fails", {L"/", L"BS000101???????xBS?????????????M?????"},
         {strJobLine, strTransom, AngleLine(), MacroLine(340, 1, L"ALO", {1000, 350}), strBroken1, strTransom, AngleLine(),
          MacroLine(101, 1, L"AOL", {1000, 200, 80}), strPost, AngleLine(), strBroken2, MacroLine(340, 1, L"ALO", {10000, 350})},
         {},
         {strRejected}, true},
    };
    int nFilter = 0;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        const CString strName = CString(std::to_wstring(++nFilter));
        FilterOf(c.filter).Save(strName, L"");
        WriteBytes(fs::path(m_strSource.ToUtf8()), FileBytes(c.vctSource));
        const fs::path pathTarget = m_dir / ("Ziel" + std::to_string(nFilter) + ".pbz");
        CPbzFilter filter;
        ASSERT_TRUE(filter.LoadFromFile(strName));
        const size_t nShownBefore = m_ui->GetMessages().size();
        CString strTarget = CString::FromUtf8(pathTarget.string());
        bool bFailed = false;
        try {
            EXPECT_EQ(filter.RunJob(m_strSource, strTarget, [](CString&) { return true; }, false, true), CPbzFilter::JobWritten);
        } catch (const CEavException& e) {
            bFailed = true;
            EXPECT_GE(e.GetFullText().Find(L"LineNr 1"), 0) << e.GetFullText().ToUtf8();
        }
        EXPECT_EQ(bFailed, c.bFails);
        if (c.vctTarget.empty())
            EXPECT_FALSE(fs::exists(pathTarget));
        else
            EXPECT_EQ(ReadBytes(pathTarget), FileBytes(c.vctTarget));
        std::vector<CString> vctShown;
        for (size_t i = nShownBefore; i < m_ui->GetMessages().size(); ++i)
            vctShown.push_back(m_ui->GetMessages()[i].strText);
        ASSERT_EQ(vctShown.size(), c.vctMessages.size());
        for (size_t i = 0; i < vctShown.size(); ++i)
            EXPECT_EQ(vctShown[i].Left(c.vctMessages[i].GetLength()), c.vctMessages[i]) << vctShown[i].ToUtf8();
    }
}
