// The working base's small operations and the general and joint working bases: their rule key, the
// filter over it, and the rows they read from the working tables.

#include "WorkingTestSupport.h"
#include "working/TarmexGeneralWorking.h"
#include "working/TarmexJointWorking.h"

namespace {

// A general working whose key the test sets through the protected setters.
class CKeyedGeneral : public CTarmexGeneralWorking
{
public:
    using CTarmexGeneralWorking::CTarmexGeneralWorking;
    using CTarmexGeneralWorking::GetSystem;
    using CTarmexGeneralWorking::m_filterKey;
    using CTarmexGeneralWorking::m_strFilter;
    using CTarmexGeneralWorking::SetSystem;
    using CTarmexGeneralWorking::SetUseCaseID;

    // Go calls this before it reads the rows, so whatever the function sets becomes part of the
    // key for that read.
    bool SetWorkingConditions() override
    {
        // Calling an empty std::function throws, and tests that want the default key leave it
        // empty.
        if (m_fnKey)
            m_fnKey(*this);
        return true;
    }
    // Gets the working itself, because the setters belong to it. A test may exchange the function
    // between two calls of Go to read with another key.
    std::function<void(CKeyedGeneral&)> m_fnKey;
};

// A joint working with jointing type and system set by the test.
class CKeyedJoint : public CTarmexJointWorking
{
public:
    using CTarmexJointWorking::CTarmexJointWorking;
    using CTarmexJointWorking::m_filterKey;
    using CTarmexJointWorking::SetJointingType;
    using CTarmexJointWorking::SetSystem;

    bool SetWorkingConditions() override
    {
        SetJointingType(m_eJoint);
        SetSystem(m_lSystemKey, false);
        // Without a text the second condition value keeps its default of -1, which the rows
        // without a special condition carry too.
        if (!m_strWert2.IsEmpty())
            SetExtraValue(m_strWert2, 2);
        return true;
    }
    // Appears as 3 in the key, which is why the matching joint rows of the test have a 3 as their
    // jointing type.
    CElmJointingType::EJointingType m_eJoint = CElmJointingType::eStumpfDurchgehend;
    long m_lSystemKey = 0;
    CString m_strWert2;
};

// A working whose produced macros the test gives and whose comments name the macros of table 9.
class CCommentingWorking : public CTarmexWorking
{
public:
    // A macro without a description means that there is nothing to say, and AddComments then
    // inserts nothing for it.
    CTarmexMacro GetComment(CTarmexMacro macro) override
    {
        CTarmexMacro comment;
        // The word and its blank take ten characters. The test of AddComments cuts off exactly
        // these ten to get back the reference point, so both places must change together.
        if (macro.GetTableNr() == 9)
            comment.SetDescription(L"Kommentar " + CTarmexLine::Text(macro.GetReferencePoint()));
        return comment;
    }
};

CTarmexMacro Macro(long lTableNr, const wchar_t* pszReferencePoint)
{
    CTarmexMacro macro;
    macro.SetTableNr(lTableNr);
    macro.SetReferencePoint(pszReferencePoint);
    return macro;
}

// Offers two host workings whose types, 101 and 200, are the ones the rule rows are written for. A
// row of another type, such as 201, is never found through them.
class WorkingBasesTest : public CWorkingTest
{
protected:
    CPbzWorking m_general{PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft};
    CPbzWorking m_joint{PBZ::eSortJoint, static_cast<PBZ::EWorkingType>(200), PBZ::eSideStart};
};

} // namespace

TEST_F(WorkingBasesTest, FreshGeneralWorkingFiltersOnItsTypeAndTheDefaultConditions)
{
    CKeyedGeneral working(&m_piece);
    {
        // No rule rows were added, so the read finds nothing and reports the key it looked for.
        // The capture lies in its own block and covers just this one call of Go.
        CTraceCapture trace;
        working.Go(&m_general);
        EXPECT_EQ(CountOf(trace.Text(), "not Working for: WorkID=101 AND Type=0 AND UseCaseID=0 AND System=0 AND "
                                        "Name1='Dummy' AND Wert1='-1' AND Name2='Dummy' AND Wert2='-1'"),
                  1u);
    }
    // The filter text is obtained without a key, so it is the same for every general working. What
    // varies goes separately as a list of values, in the order in which the trace names the
    // columns.
    EXPECT_EQ(working.m_strFilter, CTarmexGeneralWorkingSet::GetFilterText());
    EXPECT_EQ(CTarmexGeneralWorkingSet::GetFilterValues(working.m_filterKey),
              (CDbiParams{101L, 0L, 0L, 0L, L"Dummy", L"-1", L"Dummy", L"-1"}));
}

TEST_F(WorkingBasesTest, PseudoSystemIsFilteredAsStoredAndAnsweredWithoutItsOffset)
{
    // Both rows mean system 68 once the offset of 20000 is taken off. Only the second may be
    // found, which its first mass of 4 shows; stripping the offset before the read would bring up
    // the first row and a mass of 1.
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"1", L"2", L"3"}, 68),
                                           GeneralRule(2, 101, 310, {L"4", L"5", L"6"}, 20068)});
    CKeyedGeneral working(&m_piece);
    working.m_fnKey = [](CKeyedGeneral& w) {
        long lSystem = 20068;
        w.SetSystem(lSystem, false);
    };
    const CTVector<CTarmexMacro> vctMacros = working.Go(&m_general);
    ASSERT_EQ(vctMacros.size(), 1u);
    EXPECT_EQ(vctMacros[0].GetMasses().at(1), 4);
    EXPECT_EQ(working.m_filterKey.GetSystem(), 20068);
    // The flag chooses the form of the answer: false takes the offset off (20068 - 20000 = 68),
    // true gives the number as stored.
    EXPECT_EQ(working.GetSystem(false), 68);
    EXPECT_EQ(working.GetSystem(true), 20068);
}

// Rows keep the table's "CurrentNr" order, and every row carries twelve formulas, empty ones included.
TEST_F(WorkingBasesTest, RowsComeInOrderWithTwelveFormulasEach)
{
    // The rows are added as 9, 4, 6 and must come back as 4, 9. Row 6 has an 8 in its last
    // argument, does not fit the default key and drops out.
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(9, 101, 310, {L"9", L"9", L"9"}),
                                           GeneralRule(4, 101, 310, {L"4", L"4", L"4"}),
                                           GeneralRule(6, 101, 310, {L"6", L"6", L"6"}, 0, 0, 8)});
    CKeyedGeneral working(&m_piece);
    const CTVector<CTarmexMacro> vctMacros = working.Go(&m_general);
    ASSERT_EQ(vctMacros.size(), 2u);
    EXPECT_EQ(vctMacros[0].GetMasses().at(1), 4);
    EXPECT_EQ(vctMacros[1].GetMasses().at(1), 9);
    const auto vctRows = working.GetMacrosWithFormel();
    ASSERT_EQ(vctRows.size(), 2u);
    EXPECT_EQ(vctRows[0].first.GetMakroNr(), 310);
    EXPECT_EQ(vctRows[0].first.GetTableNr(), 2);
    EXPECT_EQ(vctRows[0].first.GetReferencePoint(), CString(L"AOL"));
    // Checked with ASSERT because the lookups below need the entries 1 to 12 to exist.
    ASSERT_EQ(vctRows[0].second.size(), 12u);
    EXPECT_EQ(vctRows[0].second.at(3), CString(L"4"));
    for (long l = 4; l <= 12; ++l)
        EXPECT_TRUE(vctRows[0].second.at(l).IsEmpty());
}

TEST_F(WorkingBasesTest, NoMatchingRowEmptiesTheRowsOfAnEarlierRead)
{
    AddRuleRows<CTarmexGeneralWorkingSet>({GeneralRule(1, 101, 310, {L"1", L"2", L"3"})});
    CKeyedGeneral working(&m_piece);
    EXPECT_EQ(working.Go(&m_general).size(), 1u);
    // The same object reads a second time, now with a use case that no row has. Both the answer
    // and the stored rows must be empty, or the macros of the previous working would be made again
    // for this one.
    working.m_fnKey = [](CKeyedGeneral& w) { w.SetUseCaseID(8); };
    EXPECT_TRUE(working.Go(&m_general).empty());
    EXPECT_TRUE(working.GetMacrosWithFormel().empty());
}

// A condition value is compared as it is: a quote in it neither breaks the lookup nor matches more.
TEST_F(WorkingBasesTest, ConditionValueHoldingAQuoteIsFound)
{
    // Row 2 has the same condition name but another value. If the text after the quote were read
    // as SQL, its OR part could bring in this row too; a single macro with mass 1 shows that it
    // was compared as a plain value.
    AddRuleRows<CTarmexGeneralWorkingSet>(
        {GeneralRule(1, 101, 310, {L"1", L"2", L"3"}, 0, 0, 0, L"Profil", L"O'Brien' OR '1'='1"),
         GeneralRule(2, 101, 310, {L"7", L"8", L"9"}, 0, 0, 0, L"Profil", L"x")});
    CKeyedGeneral working(&m_piece);
    working.m_fnKey = [](CKeyedGeneral& w) {
        w.SetExtraName(L"Profil", 1);
        w.SetExtraValue(L"O'Brien' OR '1'='1", 1);
    };
    const CTVector<CTarmexMacro> vctMacros = working.Go(&m_general);
    ASSERT_EQ(vctMacros.size(), 1u);
    EXPECT_EQ(vctMacros[0].GetMasses().at(1), 1);
}

// The joint key is working type, jointing type and four condition pairs; the system never narrows it.
TEST_F(WorkingBasesTest, JointWorkingFindsItsRowsByTypeAndJointingTypeOnly)
{
    // Agrees with row 1 in working type and jointing type and differs only in its second condition
    // value. The default key, with -1 there, must pass it by.
    CTarmexJointWorkingData other = JointRule(3, 200, 3, 310, {L"5", L"5", L"5"});
    other.SetWert2(L"Rahmen");
    // Row 1 alone fits the default key: row 2 has another jointing type and row 4 another working
    // type.
    AddRuleRows<CTarmexJointWorkingSet>({JointRule(1, 200, 3, 310, {L"1", L"2", L"3"}),
                                         JointRule(2, 200, 2, 310, {L"4", L"4", L"4"}), other,
                                         JointRule(4, 201, 3, 310, {L"6", L"6", L"6"})});
    // No system, a plain one and one with the offset all lead to the same row and the same key
    // values.
    for (long lSystem : {0L, 41L, 20041L}) {
        SCOPED_TRACE(lSystem);
        CKeyedJoint working(&m_piece);
        working.m_lSystemKey = lSystem;
        const CTVector<CTarmexMacro> vctMacros = working.Go(&m_joint);
        ASSERT_EQ(vctMacros.size(), 1u);
        EXPECT_EQ(vctMacros[0].GetMasses().at(1), 1);
        EXPECT_EQ(CTarmexJointWorkingSet::GetFilterValues(working.m_filterKey),
                  (CDbiParams{200L, 3L, L"Dummy", L"-1", L"Dummy", L"-1", L"Dummy", L"-1", L"Dummy", L"-1"}));
    }
    CKeyedJoint working(&m_piece);
    // With this value the key fits only the third row, and row 1, found before, no longer matches.
    working.m_strWert2 = L"Rahmen";
    const CTVector<CTarmexMacro> vctMacros = working.Go(&m_joint);
    ASSERT_EQ(vctMacros.size(), 1u);
    EXPECT_EQ(vctMacros[0].GetMasses().at(1), 5);
}

TEST_F(WorkingBasesTest, ConditionsMarksAndCopies)
{
    CKeyedGeneral working(&m_piece);
    EXPECT_EQ(working.GetExtraName(1), CString(L"Dummy"));
    // A general working has two condition pairs, so there is no third name and the answer is
    // empty. A joint working has four.
    EXPECT_TRUE(working.GetExtraName(3).IsEmpty());
    EXPECT_EQ(working.GetExtraValue(2), CString(L"-1"));

    // Toggling a mark twice leaves the reference points as they were.
    CCommentingWorking turning;
    CTVector<CTarmexMacro> vctMacros{Macro(1, L"ROA"), Macro(1, L"LUE")};
    turning.SetMacros(vctMacros);
    turning.SetChangeLeftRightSide();
    turning.SetChangeLeftRightSide();
    turning.SetChangeStartEndSide();
    // The two left/right marks cancel each other and only the start/end mark is left. It swaps A
    // and E, so ROA becomes ROE and LUE becomes LUA, while R and L stay.
    turning.ChangeRefPoint();
    EXPECT_EQ(turning.GetMacros()[0].GetReferencePoint(), CString(L"ROE"));
    EXPECT_EQ(turning.GetMacros()[1].GetReferencePoint(), CString(L"LUA"));

    // A copy shares the bar and host working, not the rows or macros.
    working.SetWorking(&m_general);
    CKeyedGeneral copy(working);
    EXPECT_EQ(copy.GetWorkPiece(), &m_piece);
    EXPECT_EQ(copy.GetWorking(), &m_general);
    EXPECT_EQ(copy.GetWorkingType(), 101);
    // Adding to the copy must not show up in the original, which proves that each has its own
    // macro list.
    copy.GetMacros().Add(Macro(1, L"ROA"));
    EXPECT_TRUE(working.GetMacros().empty());
}

TEST_F(WorkingBasesTest, AddCommentsInsertsOneCommentBeforeTheFirstDescribedMacro)
{
    // Each row: the tables of the produced macros and the reference points after the comment is added
    // ("*" stands for the comment, which names the macro it stands before).
    struct SCase
    {
        std::vector<long> vctTables;
        std::vector<const wchar_t*> vctExpected;
    };
    // The macro at index i gets the point at index i, so every macro can be told apart in the
    // result.
    const wchar_t* const apszPoints[] = {L"ROA", L"LOA", L"UOA"};
    // Only the first macro of table 9 gets a comment: in the first row the one at UOA is of table
    // 9 as well but stays without.
    const SCase aCases[] = {
        {{1, 9, 9}, {L"ROA", L"*LOA", L"LOA", L"UOA"}},
        {{9, 1, 1}, {L"*ROA", L"ROA", L"LOA", L"UOA"}},
        {{1, 1, 9}, {L"ROA", L"LOA", L"*UOA", L"UOA"}},
    };
    for (const SCase& c : aCases) {
        CTVector<CTarmexMacro> vctMacros;
        for (size_t i = 0; i < c.vctTables.size(); ++i)
            vctMacros.Add(Macro(c.vctTables[i], apszPoints[i]));
        CCommentingWorking working;
        working.SetMacros(vctMacros);
        working.AddComments();
        std::vector<std::wstring> vctGot;
        for (const CTarmexMacro& macro : working.GetMacros()) {
            const CString strDescription = macro.GetDescription();
            // Macros made by the helper have no description, so a filled one marks the inserted
            // comment.
            vctGot.push_back(strDescription.IsEmpty()
                                 ? std::wstring(static_cast<const wchar_t*>(macro.GetReferencePoint()))
                                 : L"*" + std::wstring(static_cast<const wchar_t*>(strDescription.Mid(10))));
        }
        // The expected points are converted to strings so that their contents are compared and not
        // the pointers.
        EXPECT_EQ(vctGot, std::vector<std::wstring>(c.vctExpected.begin(), c.vctExpected.end()))
            << "macro " << c.vctTables[0] << " first";

        // The base's GetComment has nothing to say.
        CTarmexWorking plain;
        // Takes the same three macros again, so a count of 3 means that nothing was inserted.
        plain.SetMacros(vctMacros);
        plain.AddComments();
        EXPECT_EQ(plain.GetMacros().size(), 3u);
    }
}
