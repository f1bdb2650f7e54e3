// The job's summary over real workings: a working that misses its rule row is told so however many
// keys the job has missed before (the limit on key texts shortens the list of keys, never the cause),
// and a macro a layout leaves out for a measure off the bar is counted with the measure and the bar.

#include "WorkingTestSupport.h"
#include "eav/Texts.h"
#include "job/WorkingTypeName.h"
#include "working/TarmexGeneralWorking.h"
#include "working/TarmexJobSummary.h"
#include "workings/general/TarmexPlacement.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A general working keyed by the bar's first system, whose own conditions refuse the bar when told.
class CSystemKeyedWorking : public CTarmexGeneralWorking
{
public:
    using CTarmexGeneralWorking::CTarmexGeneralWorking;

    bool CanWorked() override { return m_bCanWork; }
    bool SetWorkingConditions() override
    {
        long lSystem = GetWorkPiece()->GetFirstSystemID();
        SetSystem(lSystem, false);
        return true;
    }
    void SetFormulaMeasure() override { m_Formula.SetMeasureList(CEavAttrList()); }

    bool m_bCanWork = true;
};

class JobSummaryMissesAndDropsTest : public CWorkingTest
{
protected:
    JobSummaryMissesAndDropsTest() { Summary().Reinitialize(); }
    ~JobSummaryMissesAndDropsTest() override { Summary().Reinitialize(); }

    static CTarmexJobSummary& Summary() { return CTarmexJobSummary::GetObjectW(); }

    // One working of type lType dispatched as the dispatcher does it, on the fixture's bar in system
    // lSystem; the macros it made.
    CTVector<CTarmexMacro> Dispatch(long lType, long lSystem, bool bCanWork = true)
    {
        m_piece.SetSystemIDs(0, lSystem, 0);
        CPbzWorking working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(lType), PBZ::eSideLeft);
        Summary().WorkingStarted(working);
        CSystemKeyedWorking evaluation(&m_piece);
        evaluation.m_bCanWork = bCanWork;
        CTVector<CTarmexMacro> vctMacros = evaluation.Go(&working);
        Summary().WorkingDone(working, vctMacros);
        return vctMacros;
    }

    static std::string Text()
    {
        std::string str;
        for (const CString& strLine : Summary().GetLines())
            str += strLine.ToUtf8() + "\n";
        return str;
    }

    static std::string Key(long lSystem)
    {
        return "WorkID=101 AND Type=0 AND UseCaseID=0 AND System=" + std::to_string(lSystem) +
               " AND Name1='Dummy' AND Wert1='-1' AND Name2='Dummy' AND Wert2='-1'";
    }
};

CTarmexMacro Macro(long lMass1)
{
    CTarmexMacro macro;
    macro.SetMakroNr(310);
    macro.SetTableNr(2);
    macro.SetReferencePoint(L"AOL");
    macro.SetMass1(lMass1);
    return macro;
}

} // namespace

TEST_F(JobSummaryMissesAndDropsTest, EveryWorkingThatMissedItsRuleRowIsToldAsAMissedKeyPastTheLimitOfKeyTexts)
{
    // A row of another system, so that the table is read and every lookup of the bars misses.
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"1", L"2", L"3"}, 99)});
    const std::string strName = GetWorkingTypeName(101).ToUtf8();
    struct SCase
    {
        const char* pszName;
        std::function<void()> fnJob;
        std::vector<std::string> vctLines; // the summary's last lines
    };
    const SCase aCases[] = {
        {"forty workings missing the same key: more than the sixteen key texts a type makes",
         [&] {
             for (int i = 0; i < 40; ++i)
                 Dispatch(101, 51);
         },
         {"  40 x general working 101 \"" + strName + "\"; no rule row for " + Key(51)}},
        {"twenty workings each missing its own key: the first three named, the others counted",
         [&] {
             for (long lSystem = 1; lSystem <= 20; ++lSystem)
                 Dispatch(101, lSystem);
         },
         {"  20 x general working 101 \"" + strName + "\"; no rule row for " + Key(1) + ", " + Key(2) + ", " + Key(3) +
          " and 17 more keys"}},
        {"a key missed again past the texts the type makes is counted once",
         [&] {
             for (int iRound = 0; iRound < 10; ++iRound)
                 for (long lSystem = 1; lSystem <= 4; ++lSystem)
                     Dispatch(101, lSystem);
         },
         {"  40 x general working 101 \"" + strName + "\"; no rule row for " + Key(1) + ", " + Key(2) + ", " + Key(3) +
          " and 1 more key"}},
        {"a working refused by a condition it does not name, among workings that missed their key: a line of its "
         "own, no empty second cause on theirs",
         [&] {
             for (int i = 0; i < 20; ++i)
                 Dispatch(101, 51);
             Dispatch(101, 51, false);
             Dispatch(101, 51);
         },
         {"  21 x general working 101 \"" + strName + "\"; no rule row for " + Key(51),
          "  1 x general working 101 \"" + strName + "\"; its own conditions did not take the bar"}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Summary().Reinitialize();
        c.fnJob();
        const std::vector<CString> vctLines = Summary().GetLines();
        ASSERT_GE(vctLines.size(), c.vctLines.size());
        for (size_t i = 0; i < c.vctLines.size(); ++i)
            EXPECT_EQ(vctLines[vctLines.size() - c.vctLines.size() + i].ToUtf8(), c.vctLines[i]) << Text();
    }
}

TEST_F(JobSummaryMissesAndDropsTest, AMacroLeftOutForAMeasureOffTheBarIsCountedWithTheMeasureAndTheBar)
{
    const std::string strBar = "piece 7 \"Blendrahmen\" (322150, 1000 mm long)";
    const std::string strName101 = GetWorkingTypeName(101).ToUtf8();
    const std::string strName102 = GetWorkingTypeName(102).ToUtf8();
    CPbzWorkPiece other;
    other.SetID(8);
    other.SetProfileName(L"Pfosten");
    other.SetArticleNo(L"322160");
    other.SetLength(1000.0);
    other.SetCreator(&m_creator);
    // A working whose layout places vctMacros at dPosition (mm) on pPiece (null: the fixture's bar); the
    // macros it keeps.
    const auto place = [&](long lType, double dPosition, std::vector<long> vctMass1, CPbzWorkPiece* pPiece = nullptr) {
        CPbzWorking working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(lType), PBZ::eSideLeft);
        Summary().WorkingStarted(working);
        CTVector<CTarmexMacro> vctMacros;
        for (long lMass1 : vctMass1)
            vctMacros.Add(Macro(lMass1));
        CTVector<CTarmexMacro> vctResult;
        CTarmexPlacement(pPiece ? pPiece : &m_piece, &working).Add(dPosition, vctMacros, vctResult);
        Summary().WorkingDone(working, vctResult);
        return vctResult.size();
    };
    struct SCase
    {
        const char* pszName;
        std::function<void()> fnJob;
        long lLeftOut;
        std::string strText;
    };
    const SCase aCases[] = {
        {"nothing off the bar: no line",
         [&] { EXPECT_EQ(place(101, 500.0, {0, 1000}), 2u); }, 0,
         "Job summary: 0 bar(s) considered, 0 written, 0 left out.\n"},
        {"one of two macros beyond the bar's end: the other stands, the working is not named",
         [&] { EXPECT_EQ(place(101, 800.0, {0, 3000}), 1u); }, 1,
         "Job summary: 0 bar(s) considered, 0 written, 0 left out.\n"
         "  1 macro(s) left out: general working 101 \"" + strName101 + "\", its measure off the bar: 1100 mm on " + strBar + "\n"},
        {"each working type on its line, a bar named once with its first three measures; one that kept nothing names why "
         "it made nothing",
         [&] {
             for (double dPosition : {1200.0, 1000.5, 1500.0, 2000.0})
                 EXPECT_EQ(place(101, dPosition, {0}), 0u);
             EXPECT_EQ(place(102, -5.0, {0, 100}), 1u);
         },
         5,
         "Job summary: 0 bar(s) considered, 0 written, 0 left out.\n"
         "  4 macro(s) left out: general working 101 \"" + strName101 + "\", its measure off the bar: 1200 mm, 1000.5 mm, 1500 mm and more on " +
             strBar + " (4 macros)\n"
             "  1 macro(s) left out: general working 102 \"" + strName102 + "\", its measure off the bar: -5 mm on " + strBar + "\n"
             "Workings that made no machining macro:\n"
             "  4 x general working 101 \"" + strName101 + "\"; its macro was left out: its measure 1200 mm lies off the bar of "
             "1000 mm; its macro was left out: its measure 1000.5 mm lies off the bar of 1000 mm; its macro was left out: its "
             "measure 1500 mm lies off the bar of 1000 mm\n"},
        {"measures off two bars, each twice: each bar named once with its measures",
         [&] {
             EXPECT_EQ(place(101, 1200.0, {0}), 0u);
             EXPECT_EQ(place(101, 1300.0, {0}, &other), 0u);
             EXPECT_EQ(place(101, 1500.0, {0}), 0u);
             EXPECT_EQ(place(101, 1400.0, {0}, &other), 0u);
         },
         4,
         "Job summary: 0 bar(s) considered, 0 written, 0 left out.\n"
         "  4 macro(s) left out: general working 101 \"" + strName101 + "\", its measure off the bar: 1200 mm and 1500 mm on " +
             strBar + " (2 macros), 1300 mm and 1400 mm on piece 8 \"Pfosten\" (322160, 1000 mm long) (2 macros)\n"
             "Workings that made no machining macro:\n"
             "  4 x general working 101 \"" + strName101 + "\"; its macro was left out: its measure 1200 mm lies off the bar of "
             "1000 mm; its macro was left out: its measure 1300 mm lies off the bar of 1000 mm; its macro was left out: its "
             "measure 1500 mm lies off the bar of 1000 mm\n"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Summary().Reinitialize();
        const size_t nMessages = m_ui->GetMessages().size();
        c.fnJob();
        EXPECT_EQ(Summary().GetMacrosLeftOut(), c.lLeftOut);
        EXPECT_EQ(Text(), c.strText);
        // The user's note per macro stays as it always was.
        ASSERT_EQ(m_ui->GetMessages().size(), nMessages + static_cast<size_t>(c.lLeftOut));
        for (size_t i = nMessages; i < m_ui->GetMessages().size(); ++i)
            EXPECT_NE(m_ui->GetMessages()[i].strText.Find(L"liegt außerhalb des Profils. Dieses Makro wird ausgelassen"), -1);
    }
}

TEST_F(JobSummaryMissesAndDropsTest, AMacroLeftOutWhileNoWorkingIsDispatchedIsNotCounted)
{
    // A layout run on its own (a test, a tool): its bar may be gone before the summary is read.
    CPbzWorking working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft);
    CTVector<CTarmexMacro> vctMacros;
    vctMacros.Add(Macro(0));
    CTVector<CTarmexMacro> vctResult;
    CTarmexPlacement(&m_piece, &working).Add(1200.0, vctMacros, vctResult);
    EXPECT_TRUE(vctResult.empty());
    EXPECT_EQ(Summary().GetMacrosLeftOut(), 0);
    EXPECT_EQ(Summary().GetLines().size(), 1u);
}

// A macro lost to a fault of its rule row (a formula that cannot be worked out, a measure out of range)
// is counted with its bar, its rule row and the fault, whichever row holds it and however many macros
// the working still makes; the rows skipped after it count with it when the machine takes their macros.
TEST_F(JobSummaryMissesAndDropsTest, EveryMacroLostToAFaultOfItsRuleRowIsCountedWithItsBarRowAndFault)
{
    const std::string strName = GetWorkingTypeName(101).ToUtf8();
    const std::string strLine = "  N macro(s) left out: general working 101 \"" + strName + "\", a fault of its rule rows: ";
    const std::string strBar = "piece 7 \"Blendrahmen\" (322150): ";
    const std::string strUnknown = "cannot be worked out: Formula \"Unbekannt\": unknown name \"Unbekannt\"";
    auto line = [&](long lCount, const std::string& strEntries) {
        return "  " + std::to_string(lCount) + strLine.substr(3) + strEntries + "\n";
    };
    struct SCase
    {
        const char* pszName;
        std::vector<std::vector<const wchar_t*>> vctRows; // the rows' formulas; macro 330 the machine rejects
        long lWorkings;                                  // dispatched alike
        size_t nMacros;                                  // each working makes
        long lLost;
        std::string strLines; // after the bar counts
    };
    const SCase aCases[] = {
        {"the second of two rows cannot be worked out: the first row's macro stands", {{L"1", L"2", L"3"}, {L"1", L"Unbekannt", L"3"}},
         1, 1, 1, line(1, strBar + "measure 2 of rule row 2 (macro 310) " + strUnknown)},
        {"the second of three: the third row is skipped with it", {{L"1", L"2", L"3"}, {L"Unbekannt", L"2", L"3"}, {L"7", L"8", L"9"}},
         1, 1, 2,
         line(2, strBar + "measure 1 of rule row 4 (macro 310) " + strUnknown + ", the rule rows after it (5) skipped (2 macros)")},
        {"a measure out of range in the last row", {{L"1", L"2", L"3"}, {L"1", L"2", L"-5"}}, 1, 1, 1,
         line(1, strBar + "measure 3 of rule row 7 (macro 310) is out of range: -0.5 mm")},
        {"a skipped row whose macro the machine rejects is no macro lost", {{L"1", L"2", L"3"}, {L"-1", L"2", L"3"}, {L"M330"}},
         1, 1, 1, line(1, strBar + "measure 1 of rule row 9 (macro 310) is out of range: -0.1 mm, the rule rows after it skipped")},
        {"the first and only row: the working made nothing and is named for it too", {{L"1", L"Unbekannt", L"3"}}, 1, 0, 1,
         line(1, strBar + "measure 2 of rule row 11 (macro 310) " + strUnknown) + "Workings that made no machining macro:\n" +
             "  1 x general working 101 \"" + strName + "\"; measure 2 of rule row 11 (macro 310) " + strUnknown + "\n"},
        // The rows are named by their number (CurrentNr), which is not their place among their key's rows.
        {"four workings alike on one bar: every macro counted, the bar named once",
         {{L"1", L"2", L"3"}, {L"1", L"2", L"-5"}}, 4, 1, 4,
         line(4, strBar + "measure 3 of rule row 13 (macro 310) is out of range: -0.5 mm; ...")},
    };
    // Each case keyed by a system of its own, every row written before the table is first read.
    std::vector<CTarmexGeneralWorkingData> vctRules;
    for (size_t i = 0; i < std::size(aCases); ++i) {
        const long lSystem = 10 + static_cast<long>(i);
        for (const std::vector<const wchar_t*>& vctFormulas : aCases[i].vctRows) {
            const long lRow = static_cast<long>(vctRules.size()) + 1;
            vctRules.push_back(vctFormulas.size() == 1 ? GeneralRule(lRow, 101, 330, {L"1", L"2", L"3"}, lSystem)
                                                       : GeneralRule(lRow, 101, 310, {vctFormulas[0], vctFormulas[1], vctFormulas[2]}, lSystem));
        }
    }
    AddRuleRows<CTarmexGeneralWorkingSet>(vctRules);
    for (size_t i = 0; i < std::size(aCases); ++i) {
        const SCase& c = aCases[i];
        SCOPED_TRACE(c.pszName);
        Summary().Reinitialize();
        for (long j = 0; j < c.lWorkings; ++j) {
            // A formula that cannot be worked out asks whether to stop: no goes on without its macro.
            if (c.strLines.find("Unbekannt") != std::string::npos)
                m_ui->QueueAnswer(IDNO);
            EXPECT_EQ(Dispatch(101, 10 + static_cast<long>(i)).size(), c.nMacros);
        }
        EXPECT_EQ(Summary().GetMacrosLostToRuleRows(), c.lLost);
        EXPECT_EQ(Text(), "Job summary: 0 bar(s) considered, 0 written, 0 left out.\n" + c.strLines);
    }
}
