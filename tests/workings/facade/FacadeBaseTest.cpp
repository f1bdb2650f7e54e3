// The facade working base: the rule key, the rows it reads (in table order, exact names), the retry
// under another system, the measures and the formula-error question, the hooks' calls and the
// reference-point toggles.

#include "FacadeTestSupport.h"
#include "dbi/DbiConnection.h"
#include "dbi/DirectSQL.h"
#include "eav/Texts.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/TarmexFacade.h"

#include <functional>
#include <optional>

namespace {

// Runs the facade working base through a fake derived class and checks which rule rows become
// macros, with which measures and reference points. A test writes its rows first, then sends the
// fixture's working through Go. The base asks the fake for the key's names, the filter and the
// formula values, and the fake records those calls. Rows of one test mostly differ in their first
// formula, so the first measure of a macro tells which row was found. The bar, its working and the
// YelmPreview setting are shared by the runs of a test, so a change made for one case lasts until
// the next case sets it again.
constexpr long s_lWorkID = 213;
using Names = std::array<const wchar_t*, 6>;
// Name1 has to differ from "-1", because a key without it reads no rows. The other five hold "-1"
// in the key and in the rows alike, since names are compared literally.
const Names s_names = {L"Key", L"-1", L"-1", L"-1", L"-1", L"-1"};

// A facade working whose names the test gives, whose formulas know "X", and whose hooks record what
// they saw.
class CFakeFacade : public CTarmexFacade
{
public:
    using CTarmexFacade::GetJointID;
    using CTarmexFacade::GetProfileType;
    using CTarmexFacade::GetSystemID;

    // Makes "X" the one name the formulas can use: with m_dX = 100 the formula "X+1" gives 101. A
    // formula with another name ends in the formula-error question.
    void SetFormulaMeasure(CEavCalcFormula& formula) override
    {
        CEavAttrList measures;
        measures.AddDouble(L"X", m_dX);
        formula.SetMeasureList(measures);
    }
    // The base calls this again when it retries under another system. Noting the system each time
    // turns the retry into something a test can compare, such as {41, 7}.
    void SetNamesAndDatas() override
    {
        m_vctSystems.push_back(GetSystemID());
        SetName1(m_aNames[0]);
        SetName2(m_aNames[1]);
        SetName3(m_aNames[2]);
        SetName4(m_aNames[3]);
        SetName5(m_aNames[4]);
        SetName6(m_aNames[5]);
    }
    // Passes the facade itself, so a filter reads the names and data of the row in hand through
    // the getters. With no filter set, each row is kept.
    bool FilterEntries() override { return !m_fnFilter || m_fnFilter(*this); }
    // Returning true makes the base add another macro for the same row. The new reference point
    // goes to that extra macro only, so the pair can be told apart: the first stays AOL, the
    // second becomes EOL.
    bool IsSecondEntry(CTarmexMacro& macro) override
    {
        if (GetData1() != L"second")
            return false;
        macro.SetReferencePoint(L"EOL");
        return true;
    }
    // Counts the calls and leaves the macros alone, so the tests see the reference points as the
    // base made them.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& /*vctMacros*/) override { ++m_nChangeReferencePoint; }

    // Holds bare pointers, so a name put here must outlive the facade, as a string literal does.
    Names m_aNames = s_names;
    double m_dX = 0.0;
    std::function<bool(const CFakeFacade&)> m_fnFilter;
    std::vector<long> m_vctSystems; // the key's system id at each SetNamesAndDatas
    int m_nChangeReferencePoint = 0;
};

// Each test gets its own bar, and changes the joint, use case or systems on it before a run. Most
// rows carry system 41, joint type 8 and profile type 60 to match this bar; a change to the
// constructor's values has to be carried over to those rows.
class FacadeBaseTest : public CFacadeTest
{
protected:
    // A bar of use case 60, 3000 mm long, system 41, with one joint of lJointType at 1000 mm and the
    // working on it.
    FacadeBaseTest() : m_bar(60, 3000.0, L"322150", 41)
    {
        // The creator holds the cancel flag that is set when a formula error is answered with yes.
        m_bar.Piece()->SetCreator(&m_creator);
        // The formula-error question begins with this name, and a test compares that text.
        m_bar.Piece()->SetProfileName(L"Fassadenpfosten");
        m_bar.Joint(4, 8, 1000.0, 61).Working(2, s_lWorkID, 4, 0);
        m_pWorking = m_bar.Piece()->GetFirstWorking();
    }

    // Go marks the working as executed even when it yields no macro. Resetting the flag lets the
    // same working run repeatedly, and ties a later IsExecuted check to the latest run.
    CTVector<CTarmexMacro> Run(CFakeFacade& facade)
    {
        CTVector<CTarmexMacro> vctMacros;
        m_pWorking->SetExecuted(false);
        facade.Go(vctMacros, m_pWorking, m_bar.Piece());
        return vctMacros;
    }
    // For tests that need only the macros: a fresh facade with the default names, X = 0 and no
    // filter.
    CTVector<CTarmexMacro> Run()
    {
        CFakeFacade facade;
        return Run(facade);
    }

    CTestBarBuilder m_bar;
    // Points into m_bar, which keeps the working; the fixture must not delete it.
    CPbzWorking* m_pWorking = nullptr;
};

using M = std::map<long, long>;

// The four rows differ only in joint type. Type 3 is looked up as 6, so it finds row 1 and not row
// 2, although row 2 carries a 3.
TEST_F(FacadeBaseTest, TheKeyTakesTheJointTypeWithThreeAsSixAndTwelveAndThirteenOnlyWithYelmPreview)
{
    AddRows({FacadeRule(1, 41, s_lWorkID, 6, 60, s_names, 100, {L"1"}),
             FacadeRule(2, 41, s_lWorkID, 3, 60, s_names, 100, {L"2"}),
             FacadeRule(3, 41, s_lWorkID, 12, 60, s_names, 100, {L"3"}),
             FacadeRule(4, 41, s_lWorkID, 13, 60, s_names, 100, {L"4"})});
    struct SCase
    {
        long lConnectionType;
        long lYelmPreview;
        long lFirstMeasure; // 0: no macro
    };
    // Type 12 gives measure 3 without the preview and 1 with it, because it is then looked up as 6
    // too. Type 8 has no row here and shows that an unmatched type yields nothing.
    const SCase aCases[] = {{3, 0, 1}, {6, 0, 1}, {12, 0, 3}, {13, 0, 4}, {12, 1, 1}, {13, 1, 1}, {3, 1, 1}, {8, 0, 0}};
    for (const SCase& c : aCases) {
        SetYelmPreview(c.lYelmPreview);
        m_bar.GetJoint(0)->SetConnectionType(static_cast<CElmJointingType::EJointingType>(c.lConnectionType));
        const CTVector<CTarmexMacro> vctMacros = Run();
        SCOPED_TRACE(testing::Message() << "connection type " << c.lConnectionType << ", YelmPreview " << c.lYelmPreview);
        if (c.lFirstMeasure == 0) {
            EXPECT_TRUE(vctMacros.empty());
        } else {
            ASSERT_EQ(vctMacros.size(), 1u);
            EXPECT_EQ(vctMacros[0].GetMasses().at(1), c.lFirstMeasure);
        }
    }
}

// Use case 62 has a lookup entry leading to 60, so with the preview it finds the row of 60. Use
// case 42 gets no entry here and stands for itself. Without the preview the entry is not applied,
// and 62 finds neither row.
TEST_F(FacadeBaseTest, WithYelmPreviewTheProfileTypeIsTheUseCasesLookupTypeOrTheUseCaseItself)
{
    CDirectSQL sql;
    sql.Connect(L"GeneralWorking");
    sql.Execute(L"INSERT INTO FacadeLookupType (BrantorUseCase, FacadeLookupType) VALUES (62, 60)");
    AddRows({FacadeRule(1, 41, s_lWorkID, 8, 60, s_names, 100, {L"60"}),
             FacadeRule(2, 41, s_lWorkID, 8, 42, s_names, 100, {L"42"})});
    struct SCase
    {
        long lUseCase;
        long lYelmPreview;
        long lFirstMeasure; // 0: no macro
    };
    const SCase aCases[] = {{62, 1, 60}, {42, 1, 42}, {60, 1, 60}, {62, 0, 0}};
    for (const SCase& c : aCases) {
        SetYelmPreview(c.lYelmPreview);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        CFakeFacade facade;
        const CTVector<CTarmexMacro> vctMacros = Run(facade);
        SCOPED_TRACE(testing::Message() << "use case " << c.lUseCase << ", YelmPreview " << c.lYelmPreview);
        if (c.lFirstMeasure == 0) {
            EXPECT_TRUE(vctMacros.empty());
        } else {
            ASSERT_EQ(vctMacros.size(), 1u);
            EXPECT_EQ(vctMacros[0].GetMasses().at(1), c.lFirstMeasure);
            // Checks the key as well as the row; the formulas repeat their row's profile type, so
            // one number serves both checks.
            EXPECT_EQ(facade.GetProfileType(), c.lFirstMeasure);
        }
    }
}

// A comparison that ignored case or trailing blanks would return row 2 or row 3 for "Key", and one
// that left out the last name would return row 1.
TEST_F(FacadeBaseTest, EveryNameOfTheKeyIsComparedExactly)
{
    AddRows({FacadeRule(1, 41, s_lWorkID, 8, 60, {L"Key", L"-1", L"-1", L"-1", L"-1", L"x"}, 100, {L"1"}),
             FacadeRule(2, 41, s_lWorkID, 8, 60, {L"key", L"-1", L"-1", L"-1", L"-1", L"-1"}, 100, {L"2"}),
             FacadeRule(3, 41, s_lWorkID, 8, 60, {L"Key ", L"-1", L"-1", L"-1", L"-1", L"-1"}, 100, {L"3"}),
             FacadeRule(4, 41, s_lWorkID, 8, 60, {L"O'Neil", L"-1", L"-1", L"-1", L"-1", L"-1"}, 100, {L"4"})});
    EXPECT_TRUE(Run().empty()); // only Name6, the case or a blank differ

    // A quote in a name is a name like any other: no value enters SQL.
    CFakeFacade facade;
    facade.m_aNames = {L"O'Neil", L"-1", L"-1", L"-1", L"-1", L"-1"};
    const CTVector<CTarmexMacro> vctMacros = Run(facade);
    ASSERT_EQ(vctMacros.size(), 1u);
    EXPECT_EQ(vctMacros[0].GetMasses().at(1), 4);
}

// The row matches the key in every name, so the empty result comes from the missing Name1 and not
// from a missing row.
TEST_F(FacadeBaseTest, AKeyWithoutName1ReadsNothing)
{
    AddRows({FacadeRule(1, 41, s_lWorkID, 8, 60, {L"-1", L"-1", L"-1", L"-1", L"-1", L"-1"}, 100, {L"1"})});
    CFakeFacade facade;
    facade.m_aNames[0] = L"-1";
    // Taken after AddRows, so that writing the row is not counted.
    const long long llBefore = CDbiConnection::GetStatementCount();
    EXPECT_TRUE(Run(facade).empty());
    EXPECT_EQ(CDbiConnection::GetStatementCount(), llBefore);
    EXPECT_EQ(facade.m_nChangeReferencePoint, 0);
    EXPECT_TRUE(m_pWorking->IsExecuted());
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

// Three rows of this working type give four macros, as the middle one counts twice. The row of the
// next working type must stay out; its formula would show as 109.
TEST_F(FacadeBaseTest, RowsComeInTableOrderAndASecondEntryRepeatsTheRowsMeasures)
{
    // Written in this order, numbered against it: the table's order counts, not CurrentNr.
    CTarmexFacadeWorkingData second = FacadeRule(7, 41, s_lWorkID, 8, 60, s_names, 100, {L"X+2", L"5"});
    second.SetData1(L"second");
    AddRows({FacadeRule(9, 41, s_lWorkID, 8, 60, s_names, 100, {L"X+1"}), second,
             FacadeRule(8, 41, s_lWorkID, 8, 60, s_names, 100, {L"X+3"}),
             FacadeRule(1, 41, s_lWorkID + 1, 8, 60, s_names, 100, {L"X+9"})});
    CFakeFacade facade;
    facade.m_dX = 100.0;
    const CTVector<CTarmexMacro> vctMacros = Run(facade);
    ASSERT_EQ(vctMacros.size(), 4u);
    const M empty{{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}};
    // Map insert leaves existing keys as they are, so measures 1 and 2 keep the given values and
    // only 3 to 8 are filled with 0.
    auto with = [&](M m) {
        m.insert(empty.begin(), empty.end());
        return m;
    };
    EXPECT_EQ(vctMacros[0].GetMasses(), with({{1, 101}, {2, 0}}));
    EXPECT_EQ(vctMacros[1].GetMasses(), with({{1, 102}, {2, 5}}));
    EXPECT_EQ(vctMacros[2].GetMasses(), with({{1, 102}, {2, 5}}));
    EXPECT_EQ(vctMacros[3].GetMasses(), with({{1, 103}, {2, 0}}));
    EXPECT_EQ(vctMacros[1].GetReferencePoint(), CString(L"AOL"));
    EXPECT_EQ(vctMacros[2].GetReferencePoint(), CString(L"EOL"));
    // One call for the whole run, not one for each of the four macros.
    EXPECT_EQ(facade.m_nChangeReferencePoint, 1);
}

// The rejected row stands first in the table, so the kept one is found only if its data have
// replaced those of the row before it when the filter is asked.
TEST_F(FacadeBaseTest, FilterEntriesSeesEachRowsNamesAndData)
{
    CTarmexFacadeWorkingData kept = FacadeRule(1, 41, s_lWorkID, 8, 60, s_names, 100, {L"1"});
    kept.SetData2(L"keep");
    AddRows({FacadeRule(2, 41, s_lWorkID, 8, 60, s_names, 100, {L"2"}), kept});
    CFakeFacade facade;
    facade.m_fnFilter = [](const CFakeFacade& f) { return f.GetData2() == L"keep"; };
    const CTVector<CTarmexMacro> vctMacros = Run(facade);
    ASSERT_EQ(vctMacros.size(), 1u);
    EXPECT_EQ(vctMacros[0].GetMasses().at(1), 1);
}

// The rows belong to systems 7 and 42 and none to 41, so a bar of base system 41 can succeed only
// through the retry.
TEST_F(FacadeBaseTest, WithoutARowTheKeyIsTriedOnceMoreUnderTheBarsAlternativeSystem)
{
    AddRows({FacadeRule(1, 7, s_lWorkID, 8, 60, s_names, 100, {L"7"}),
             FacadeRule(2, 42, s_lWorkID, 8, 60, s_names, 100, {L"42"})});
    struct SCase
    {
        long lBase, lFirst, lSecond;
        std::vector<long> vctSystems; // the key's system at each SetNamesAndDatas
        long lFirstMeasure;           // 0: no macro
    };
    const SCase aCases[] = {
        {41, 0, 7, {41, 7}, 7},    // first alternative 0: the second one
        {41, 42, 7, {41, 42}, 42}, // the first alternative before the second
        {41, 41, 7, {41}, 0},      // the first alternative is the bar's own system: no retry
        {42, 0, 7, {42}, 42},      // found at once
        {41, 0, 0, {41}, 0},       // no alternative: the base system again is no retry
    };
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetSystemIDs(c.lBase, c.lFirst, c.lSecond);
        CFakeFacade facade;
        const CTVector<CTarmexMacro> vctMacros = Run(facade);
        SCOPED_TRACE(testing::Message() << "systems " << c.lBase << ", " << c.lFirst << ", " << c.lSecond);
        // An empty result alone can't tell a missing retry from one that found nothing; the list
        // of systems can. For 41, 41, 7 it must be {41}: the second alternative is not tried in
        // place of the first.
        EXPECT_EQ(facade.m_vctSystems, c.vctSystems);
        if (c.lFirstMeasure == 0) {
            EXPECT_TRUE(vctMacros.empty());
        } else {
            ASSERT_EQ(vctMacros.size(), 1u);
            EXPECT_EQ(vctMacros[0].GetMasses().at(1), c.lFirstMeasure);
        }
    }
}

// Truncation shows on the negative values: -12.9 gives -12 where rounding down would give -13, and
// -0.5 gives 0.
TEST_F(FacadeBaseTest, MeasuresAreTruncatedTowardZeroAndEveryIndexFromOneToEightIsSet)
{
    AddRows({FacadeRule(1, 41, s_lWorkID, 8, 60, s_names, 100, {L"12.9", L"-12.9", L"", L"X", L"0.99", L"-0.5"}),
             // Every column its own value, so that each measure shows which column it was read from.
             FacadeRule(2, 41, s_lWorkID, 8, 60, s_names, 100, {L"11", L"22", L"33", L"44", L"55", L"66", L"77", L"88"})});
    CFakeFacade facade;
    facade.m_dX = 7.0;
    const CTVector<CTarmexMacro> vctMacros = Run(facade);
    ASSERT_EQ(vctMacros.size(), 2u);
    EXPECT_EQ(vctMacros[0].GetMasses(), (M{{1, 12}, {2, -12}, {3, 0}, {4, 7}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}));
    EXPECT_EQ(vctMacros[1].GetMasses(), (M{{1, 11}, {2, 22}, {3, 33}, {4, 44}, {5, 55}, {6, 66}, {7, 77}, {8, 88}}));
    // An empty formula counts as 0 and not as an error, so the user is asked nothing.
    EXPECT_TRUE(m_ui->GetQuestions().empty());
}

// Both failing formulas are asked about separately: an unknown name, and 1e30, which is more than
// a long can hold. The fourth measure is still 3, so an error does not end the row.
TEST_F(FacadeBaseTest, AFormulaErrorAnsweredNoGivesMinus9999AndTheRestIsComputed)
{
    AddRows({FacadeRule(1, 41, s_lWorkID, 8, 60, s_names, 100, {L"1", L"Unknown", L"1e30", L"3"})});
    // One answer for each failing formula, queued before the run because the questions come up
    // during it.
    m_ui->QueueAnswer(IDNO);
    m_ui->QueueAnswer(IDNO);
    const CTVector<CTarmexMacro> vctMacros = Run();
    ASSERT_EQ(vctMacros.size(), 1u);
    EXPECT_EQ(vctMacros[0].GetMasses(), (M{{1, 1}, {2, -9999}, {3, -9999}, {4, 3}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}));
    ASSERT_EQ(m_ui->GetQuestions().size(), 2u);
    const CString& strQuestion = m_ui->GetQuestions()[0].strText;
    // Position 0 means that the text begins with this; the checks below only ask that a part
    // occurs somewhere.
    EXPECT_EQ(strQuestion.Find(L"WorkPiece = Fassadenpfosten, Working = "), 0) << strQuestion;
    EXPECT_GE(strQuestion.Find(L"Unknown"), 0) << strQuestion;
    EXPECT_GE(strQuestion.Find(L"\n\n" + DbiGetText(31620) + L" ?"), 0) << strQuestion;
    EXPECT_GE(m_ui->GetQuestions()[1].strText.Find(L"1e30"), 0) << m_ui->GetQuestions()[1].strText;
    EXPECT_FALSE(m_creator.IsCancel());
}

// A yes sets the creator's cancel flag, shows one message and leaves Go by an exception, so the
// reference-point hook is not reached.
TEST_F(FacadeBaseTest, AFormulaErrorAnsweredYesStopsTheJob)
{
    AddRows({FacadeRule(1, 41, s_lWorkID, 8, 60, s_names, 100, {L"1/0"})});
    m_ui->QueueAnswer(IDYES);
    CFakeFacade facade;
    EXPECT_THROW(Run(facade), CPbzCancelException);
    EXPECT_TRUE(m_creator.IsCancel());
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, DbiGetText(31364));
    EXPECT_EQ(facade.m_nChangeReferencePoint, 0);

    // A bar of no job has no cancel flag to set; the job still stops.
    m_bar.Piece()->SetCreator(nullptr);
    m_ui->QueueAnswer(IDYES);
    EXPECT_THROW(Run(), CPbzCancelException);
}

TEST_F(FacadeBaseTest, AWorkingWithoutJointOrJoinedProfileYieldsNothing)
{
    AddRows({FacadeRule(1, 41, s_lWorkID, 8, 60, s_names, 100, {L"1"})});
    // Proves that the row fits the working, so the empty results below come from the removed
    // profile and joint.
    ASSERT_EQ(Run().size(), 1u);
    m_bar.GetJoint(0)->SetConnectedProfile(nullptr);
    EXPECT_TRUE(Run().empty());
    m_pWorking->SetConnection(nullptr);
    CFakeFacade facade;
    EXPECT_TRUE(Run(facade).empty());
    // The names were not even asked for: the joint is checked before the key is built.
    EXPECT_TRUE(facade.m_vctSystems.empty());
    EXPECT_TRUE(m_pWorking->IsExecuted());
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

// Compares the statements of a job of 10 and one of 1000 workings per type. Equal counts mean that
// they don't grow with the workings.
TEST_F(FacadeBaseTest, AWorkingTypesRowsAreReadOnceAJobWhateverTheNumberOfWorkings)
{
    AddRows({FacadeRule(1, 41, s_lWorkID, 8, 60, s_names, 100, {L"X"}),
             FacadeRule(2, 41, s_lWorkID + 1, 8, 60, s_names, 100, {L"X"})});
    // One job: lWorkings workings of each of two working types; the statements it ran.
    auto job = [&](long lWorkings) {
        const long long llBefore = CDbiConnection::GetStatementCount();
        size_t nMacros = 0;
        for (long l = 0; l < lWorkings; ++l) {
            // Alternating the types within a job shows that reading one type's rows does not drop
            // those of the other.
            for (long lType : {s_lWorkID, s_lWorkID + 1}) {
                m_pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(lType));
                nMacros += Run().size();
            }
        }
        // One macro per run, so the low statement count is not due to lookups that found nothing.
        EXPECT_EQ(nMacros, static_cast<size_t>(2 * lWorkings));
        // Ends the job by dropping the rows read. Without this the second job would find them
        // still there and run fewer statements than the first.
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        return CDbiConnection::GetStatementCount() - llBefore;
    };
    const long long llTen = job(10);
    EXPECT_EQ(job(1000), llTen);
    EXPECT_LE(llTen, 4); // at most the open and one read per working type
}

// Each letter exchanges one pair in the point: A start and end, R right and left, O upper and
// lower. "RA" thus turns AOR into EOL. The letters of a side count only if that side is asked for
// and the joint lies on it.
TEST_F(FacadeBaseTest, AdjustReferencePointTogglesByTheJointsSide)
{
    struct SCase
    {
        long lSide;
        bool bSide2, bSide4;
        const wchar_t* pszSide2;
        const wchar_t* pszSide4;
        long lMakroNr;
        const wchar_t* pszExpected;
    };
    const SCase aCases[] = {
        {2, true, false, L"RA", L"", 100, L"EOL"},   // "RA": start/end and left/right
        {2, true, false, L"RA", L"", 516, L"EOR"},   // ... but macro 516 keeps its R
        {2, true, true, L"", L"R", 100, L"AOR"},     // side 2 asked with empty letters: nothing
        {4, true, true, L"", L"R", 100, L"AOR"},     // ... also on side 4
        {4, false, true, L"", L"R", 100, L"AOL"},
        {4, false, true, L"", L"O", 100, L"AUR"},
        {2, false, true, L"", L"R", 100, L"AOR"},    // side 4 asked, joint on side 2
        {3, true, true, L"A", L"A", 100, L"AOR"},    // neither side
    };
    for (const SCase& c : aCases) {
        // A bar of its own for each case, since the fixture's joint is fixed on side 4.
        CTestBarBuilder bar(60, 3000.0, L"322150", 41);
        bar.Joint(c.lSide, 8, 1000.0, 61).Working(2, s_lWorkID, c.lSide, 0);
        CFakeFacade facade;
        CTVector<CTarmexMacro> vctNone;
        // Go gives the facade the working whose joint side is read afterwards. No rows are written
        // in this test, so the list stays empty and the macro is made by hand below.
        facade.Go(vctNone, bar.Piece()->GetFirstWorking(), bar.Piece());
        CTarmexMacro macro;
        macro.SetMakroNr(c.lMakroNr);
        macro.SetReferencePoint(L"AOR");
        CTVector<CTarmexMacro> vctMacros{macro};
        facade.AdjustReferencePoint(vctMacros, c.bSide2, c.bSide4, c.pszSide2, c.pszSide4);
        EXPECT_EQ(vctMacros[0].GetReferencePoint(), CString(c.pszExpected))
            << "side " << c.lSide << ", letters " << CString(c.pszSide2).ToUtf8() << "/" << CString(c.pszSide4).ToUtf8();
    }
}

} // namespace
