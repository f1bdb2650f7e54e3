// The working base's template method and rule evaluation over fixture rows of the general working
// table: marks, the second-system retry, the machine's veto, measure counts, the measure checks with
// their message, rounding, and the user's answer to a formula error.

#include "WorkingTestSupport.h"
#include "eav/Texts.h"
#include "job/WorkingTypeName.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzFittingPart.h"
#include "working/TarmexGeneralWorking.h"

#include <functional>

namespace {

// A general working of type 101 whose hooks count their calls; its formulas know "L", the bar's length
// in tenths of a millimetre, and "X", a measure the test sets. With bSecondSystemKey it keys on the
// bar's second system once the second-system mark is set.
class CTestWorking : public CTarmexGeneralWorking
{
public:
    using CTarmexGeneralWorking::CTarmexGeneralWorking;
    using CTarmexGeneralWorking::m_filterKey;

    bool CanWorked() override
    {
        ++m_nCanWorked;
        return m_bCanWork;
    }
    bool SetWorkingConditions() override
    {
        ++m_nConditions;
        long lSystem = GetWorking()->IsSecondSystem() && m_bSecondSystemKey ? GetWorkPiece()->GetSecondSystemID()
                                                                             : GetWorkPiece()->GetFirstSystemID();
        SetSystem(lSystem, false);
        return true;
    }
    void SetFormulaMeasure() override
    {
        CEavAttrList measures;
        measures.AddDouble(L"L", GetWorkPiece()->GetLength() * 10.0);
        measures.AddDouble(L"X", m_dX);
        m_Formula.SetMeasureList(measures);
    }

    bool m_bCanWork = true;
    bool m_bSecondSystemKey = true;
    double m_dX = 0.0;
    int m_nCanWorked = 0;
    int m_nConditions = 0;
};

class RuleEvaluationTest : public CWorkingTest
{
protected:
    RuleEvaluationTest() : m_working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft) {}

    CTVector<CTarmexMacro> Run(double dX = 0.0)
    {
        CTestWorking working(&m_piece);
        working.m_dX = dX;
        return working.Go(&m_working);
    }

    static std::vector<std::map<long, long>> Measures(const CTVector<CTarmexMacro>& vctMacros)
    {
        std::vector<std::map<long, long>> vct;
        for (const CTarmexMacro& macro : vctMacros)
            vct.push_back(macro.GetMasses());
        return vct;
    }

    CPbzWorking m_working;
};

using M = std::map<long, long>;

} // namespace

TEST_F(RuleEvaluationTest, ExecutedMarkIsSetEvenWhenTheWorkingRefuses)
{
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"1", L"2", L"3"})});
    CTestWorking working(&m_piece);
    working.m_bCanWork = false;
    EXPECT_TRUE(working.Go(&m_working).empty());
    EXPECT_TRUE(m_working.IsExecuted());
    EXPECT_FALSE(m_working.IsFound());
    EXPECT_EQ(working.m_nConditions, 0);
}

TEST_F(RuleEvaluationTest, FoundRowsMarkTheWorkingAndItsFittingPart)
{
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"1", L"2", L"3"})});
    CPbzFittingPart fittingPart(3);
    m_working.SetFittingPart(&fittingPart);
    EXPECT_EQ(Measures(Run()), (std::vector<M>{{{1, 1}, {2, 2}, {3, 3}}}));
    EXPECT_TRUE(m_working.IsFound());
    EXPECT_TRUE(fittingPart.IsWorked());
    EXPECT_FALSE(m_working.IsSecondSystem());
}

// The second system is tried once, and only when its id is above 0.
TEST_F(RuleEvaluationTest, SecondSystemIsTriedOnceOnlyWhenItsIdIsAboveZero)
{
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"4", L"5", L"6"}, 52)});
    struct SCase
    {
        long lSecondSystem;
        bool bSecondSystemKey;
        int nConditions;
        size_t nMacros;
    } aCases[] = {{0, true, 1, 0}, {52, true, 2, 1}, {53, true, 2, 0}, {52, false, 2, 0}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lSecondSystem);
        m_piece.SetSystemIDs(0, 51, c.lSecondSystem);
        CPbzWorking working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft);
        CTestWorking test(&m_piece);
        test.m_bSecondSystemKey = c.bSecondSystemKey;
        EXPECT_EQ(test.Go(&working).size(), c.nMacros);
        EXPECT_EQ(test.m_nConditions, c.nConditions);
        EXPECT_EQ(test.m_nCanWorked, 1);
        EXPECT_EQ(working.IsSecondSystem(), c.lSecondSystem > 0);
        EXPECT_EQ(working.IsFound(), c.nMacros > 0);
    }
}

TEST_F(RuleEvaluationTest, RowTheMachineRejectsGivesNothingLaterRowsStillDo)
{
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"1", L"1", L"1"}),
                                           GeneralRule(2, 101, 330, {L"2", L"2", L"2"}),
                                           GeneralRule(3, 101, 310, {L"3", L"3", L"3"})});
    const CTVector<CTarmexMacro> vctMacros = Run();
    ASSERT_EQ(vctMacros.size(), 2u);
    EXPECT_EQ(vctMacros[0].GetMasses().at(1), 1);
    EXPECT_EQ(vctMacros[1].GetMasses().at(1), 3);
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

// Measure count 3: M4 to M12 are never evaluated, not even a broken one.
TEST_F(RuleEvaluationTest, MeasureCountLimitsTheFormulasEvaluated)
{
    AddRuleRows<CTarmexGeneralWorkingSet>(
        {GeneralRule(1, 101, 310, {L"1", L"2", L"3", L"((", L"5", L"6", L"7", L"8", L"9", L"10", L"11", L"12"}),
         GeneralRule(2, 101, 320, {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10", L"11", L"12"})});
    const CTVector<CTarmexMacro> vctMacros = Run();
    ASSERT_EQ(vctMacros.size(), 2u);
    EXPECT_EQ(vctMacros[0].GetMasses(), (M{{1, 1}, {2, 2}, {3, 3}}));
    // Every column its own value: each measure shows which column it was read from.
    EXPECT_EQ(vctMacros[1].GetMasses(), (M{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9},
                                          {10, 10}, {11, 11}, {12, 12}}));
    EXPECT_TRUE(m_ui->GetQuestions().empty());
}

// The measure checks and the rounding, one row evaluated per case; a rejected measure is reported with
// text 31704 and the value in millimetres, and no macro of its row is made.
TEST_F(RuleEvaluationTest, MeasureChecksAndRounding)
{
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"X", L"0", L"1"}),
                                           GeneralRule(2, 101, 310, {L"1", L"X", L"1"})});
    struct SCase
    {
        double dX;
        size_t nMacros;    // 2: both rows; 0: the first row's measure 1 is rejected
        long lMeasure;     // the first row's measure 1 when made
        bool bMessage;     // text 31704 with dX in millimetres
    } aCases[] = {
        {10000.0, 2, 10000, false}, // ten times the bar's length
        {10000.1, 0, 0, true},      // one tenth more
        {0.0, 2, 0, false},
        {-0.4, 0, 0, true},
        {12.4, 2, 12, false},
        {12.6, 2, 13, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.dX);
        CScriptedUserInterfaceScope ui;
        const CTVector<CTarmexMacro> vctMacros = Run(c.dX);
        ASSERT_EQ(vctMacros.size(), c.nMacros);
        if (c.nMacros > 0) {
            EXPECT_EQ(vctMacros[0].GetMasses().at(1), c.lMeasure);
        }
        if (c.bMessage) {
            ASSERT_EQ(ui->GetMessages().size(), 1u);
            EXPECT_EQ(ui->GetMessages()[0].strText,
                      CEavException::FormatText(DbiGetText(31704), L"Blendrahmen", GetWorkingTypeName(101), L"?",
                                                c.dX / 10.0, L"Blendrahmen"));
        } else {
            EXPECT_TRUE(ui->GetMessages().empty());
        }
    }
}

// Answered "no", a formula error becomes -9999, which is reported as -999.9 and ends the evaluation;
// the macros of the rows before stay.
TEST_F(RuleEvaluationTest, FormulaErrorAnsweredNoReportsAndKeepsEarlierMacros)
{
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"1", L"2", L"3"}),
                                           GeneralRule(2, 101, 310, {L"1", L"Unbekannt", L"3"}),
                                           GeneralRule(3, 101, 310, {L"7", L"8", L"9"})});
    m_ui->QueueAnswer(IDNO);
    const CTVector<CTarmexMacro> vctMacros = Run();
    ASSERT_EQ(vctMacros.size(), 1u);
    EXPECT_EQ(vctMacros[0].GetMasses(), (M{{1, 1}, {2, 2}, {3, 3}}));
    ASSERT_EQ(m_ui->GetQuestions().size(), 1u);
    const CString strQuestion = m_ui->GetQuestions()[0].strText;
    EXPECT_EQ(strQuestion.Find(L"WorkPiece = Blendrahmen, Working = " + GetWorkingTypeName(101) + L"\n\n"), 0);
    EXPECT_GE(strQuestion.Find(L"Unbekannt"), 0);
    EXPECT_GE(strQuestion.Find(L"\n\n" + DbiGetText(31620) + L" ?"), 0);
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_GE(m_ui->GetMessages()[0].strText.Find(L"-999.9"), 0);
    EXPECT_FALSE(m_creator.IsCancel());
}

TEST_F(RuleEvaluationTest, FormulaErrorAnsweredYesCancelsTheJob)
{
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"1/0", L"2", L"3"})});
    CPbzFittingPart fittingPart(3);
    fittingPart.SetArticle(L"HB-100");
    m_working.SetFittingPart(&fittingPart);
    m_ui->QueueAnswer(IDYES);
    EXPECT_THROW(Run(), CPbzCancelException);
    EXPECT_TRUE(m_creator.IsCancel());
    ASSERT_EQ(m_ui->GetQuestions().size(), 1u);
    EXPECT_EQ(m_ui->GetQuestions()[0].strText.Find(L"WorkPiece = Blendrahmen, Working = " + GetWorkingTypeName(101) +
                                                   L", Fitting = HB-100;\n\n"),
              0);
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, DbiGetText(31364));
}

// The first measure's unrounded value goes back to the host working when asked for, even when a later
// measure of the row is rejected.
TEST_F(RuleEvaluationTest, FirstMeasureRequestGetsTheUnroundedValue)
{
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"X", L"-1", L"1"})});
    m_working.SetFirstMeasureRequest(true);
    EXPECT_TRUE(Run(12.4).empty());
    EXPECT_DOUBLE_EQ(m_working.GetFirstMeasure(), 12.4);
    EXPECT_EQ(m_ui->GetMessages().size(), 1u);
}

// A bar outside a started job of the add-in has no machine to check its rows against.
TEST_F(RuleEvaluationTest, BarWithoutAMachineModelIsAnErrorNamingIt)
{
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"1", L"2", L"3"})});
    CPbzAluCreator unstarted;
    CPbzCreator other;
    for (CPbzCreator* pCreator : {static_cast<CPbzCreator*>(nullptr), static_cast<CPbzCreator*>(&unstarted), &other}) {
        m_piece.SetCreator(pCreator);
        try {
            Run();
            ADD_FAILURE() << "no exception";
        } catch (const CEavException& e) {
            EXPECT_GE(e.GetText().Find(L"Blendrahmen"), 0) << e.GetText().ToUtf8();
        }
    }
}
