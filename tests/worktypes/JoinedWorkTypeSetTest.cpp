// The joined A/B recordsets: which pairs the join delivers, where filters and sorts go, how a broken
// pair is reported, how double columns pass, and that a pair is written, changed and deleted whole.

#include "WorkTypeTestSupport.h"
#include "dbi/DbiConnection.h"
#include "dbi/DbiFaultInjector.h"
#include "eav/Convert.h"
#include "support/TestRulesDatabase.h"
#include "eav/Texts.h"
#include "worktypes/WorkType10Set.h"
#include "worktypes/WorkType11Set.h"
#include "worktypes/WorkType16Set.h"
#include "worktypes/WorkType18Set.h"
#include "worktypes/WorkType1Set.h"
#include "worktypes/WorkType21Set.h"
#include "worktypes/WorkType4Set.h"
#include "worktypes/WorkType5Set.h"
#include "worktypes/WorkType6Set.h"
#include "worktypes/WorkType9Set.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Tests the joined sets, which present a row of table A and a row of table B with the same
// WorkNumber as one combined record. Most tests put rows straight into the two tables, let a
// joined set filter, sort, read or write them, and then compare either the pairs as
// "article/macro" texts or the stored rows, read back through the plain A and B sets. A set is
// opened before it is filtered, sorted or read, and a write is AddNew or Edit, changes to m_data,
// then Update. The fixture gives each of its tests a rules database of its own, and rows go to the
// copy that is selected when they are added.
class JoinedWorkTypeSet : public ::testing::Test
{
protected:
    // Declared before the guard, so it is built first and destroyed last. With false the tests add
    // the rows they need; the demo test at the end passes true and reads rows it never added.
    CTestRulesDatabase m_database{false};
    CPbzDataBaseGuard m_guard;
};

// The work number is the join key. Type2 is a column the combined record does not carry, so a test
// that gives it a text can tell whether a write through the joined set preserved it.
void AddA1(const CString& strArticle, long lWorkNumber, const CString& strType2 = CString())
{
    CPbzWorkType1AData a;
    a.SetArticle(strArticle);
    a.SetWorkNumber(lWorkNumber);
    a.SetType2(strType2);
    AddRow<CPbzAdaptWorkType1ASet>(a);
}

// Mass3 is derived from the macro, so macro 3 gives "M3-3" and B rows of one work number differ in
// more than their key. Description, like Type2 in A, is not carried by the combined record.
void AddB1(long lWorkNumber, long lMacro, const CString& strDescription = CString())
{
    CPbzWorkType1BData b;
    b.SetWorkNumber(lWorkNumber);
    b.SetMacro(lMacro);
    b.SetDescription(strDescription);
    b.SetMass3(L"M3-" + ToString(lMacro));
    AddRow<CPbzAdaptWorkType1BSet>(b);
}

// "article/macro" for every pair the set delivers.
template <class TSet>
std::vector<CString> ReadPairs(TSet& set)
{
    std::vector<CString> vct;
    // The returned bool has to end the loop: after a false move m_data still holds the last pair,
    // so looking at the record alone would never show the end.
    for (bool bPair = set.MoveFirst(); bPair; bPair = set.MoveNext())
        vct.push_back(set.m_data.GetArticle() + L"/" + ToString(set.m_data.GetMacro()));
    return vct;
}

// Both row lists are inserted from front to back. The expected pairs follow the A rows on the
// outside and, within one A row, its B rows in table order.
struct SJoinCase
{
    const char* pszName;
    std::vector<std::pair<const wchar_t*, long>> vctA; // article, work number, in table order
    std::vector<std::pair<long, long>> vctB;           // work number, macro, in table order
    std::vector<CString> vctExpected;                  // article/macro
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in
// messages; otherwise it would dump the bytes of the struct.
void PrintTo(const SJoinCase& testCase, std::ostream* pStream)
{
    *pStream << testCase.pszName;
}

// In the case with P and Q both A rows carry number 5, so the B rows have to be read again from
// the start for Q. In the case with spread B rows the table order is 1, 2, 1, yet K/1 and K/3 come
// out together before L/2, because the pairs are grouped by A row and not by position in B.
const SJoinCase s_aJoinCases[] = {
    {"OneARowWithThreeBRowsInBOrder", {{L"A", 7}}, {{7, 3}, {7, 1}, {7, 2}}, {L"A/3", L"A/1", L"A/2"}},
    {"UnpartneredRowsOnEitherSideAreLeftOut", {{L"X", 1}, {L"Y", 2}, {L"Z", 3}}, {{3, 30}, {1, 10}, {4, 40}},
     {L"X/10", L"Z/30"}},
    {"TwoARowsWithOneWorkNumberEachGetAllItsBRows", {{L"P", 5}, {L"Q", 5}}, {{5, 1}, {5, 2}},
     {L"P/1", L"P/2", L"Q/1", L"Q/2"}},
    {"FirstAndMiddleARowWithoutPartner", {{L"a", 9}, {L"b", 1}, {L"c", 8}, {L"d", 2}}, {{1, 11}, {2, 22}},
     {L"b/11", L"d/22"}},
    {"BRowsOfOneNumberSpreadOverTheTable", {{L"K", 1}, {L"L", 2}}, {{1, 1}, {2, 2}, {1, 3}},
     {L"K/1", L"K/3", L"L/2"}},
    {"LastARowWithoutPartner", {{L"K", 1}, {L"L", 2}}, {{1, 1}}, {L"K/1"}},
    {"NoBRows", {{L"K", 1}}, {}, {}},
    {"NoARows", {}, {{1, 1}}, {}},
};

// The base's members exist before SetUp runs, so the database is ready for the inserts. No sort is
// set afterwards, and the first case depends on B's insertion order: macros 3, 1, 2 must come out
// in just that sequence.
class JoinSequence : public JoinedWorkTypeSet, public ::testing::WithParamInterface<SJoinCase>
{
protected:
    void SetUp() override
    {
        for (const auto& [pszArticle, lWorkNumber] : GetParam().vctA)
            AddA1(pszArticle, lWorkNumber);
        for (const auto& [lWorkNumber, lMacro] : GetParam().vctB)
            AddB1(lWorkNumber, lMacro);
    }
};

TEST_P(JoinSequence, DeliversEachARowWithItsBRows)
{
    CPbzAdaptWorkType1Set set;
    set.Open();
    EXPECT_EQ(GetParam().vctExpected, ReadPairs(set));
    // Reading has put a work number into B's own filter. Clearing the joined filter must empty
    // that too, and the second read must begin again at the first A row with the same result.
    set.ClearFilterExpr();
    EXPECT_TRUE(set.GetBSet()->GetFilterExpr().IsEmpty()) << "the narrowing to a work number goes with the filter";
    EXPECT_EQ(GetParam().vctExpected, ReadPairs(set)) << "read again";
    set.Close();
}

// The generator turns the case name into part of the test name, so the names must be unique and
// hold letters and digits but no blanks.
INSTANTIATE_TEST_SUITE_P(Cases, JoinSequence, ::testing::ValuesIn(s_aJoinCases),
                         [](const ::testing::TestParamInfo<SJoinCase>& info) { return std::string(info.param.pszName); });

// B is narrowed to each A row's work number: a lookup of one article reads its A rows and its partners
// only, and a whole join runs one B read per A row, however large B is.
TEST_F(JoinedWorkTypeSet, ReadsCostOneNarrowedBReadPerARow)
{
    // The macro encodes its work number: number 7 gets 701, 702 and 703. A B row joined to the
    // wrong article would therefore show in the pair text.
    for (long l = 1; l <= 20; ++l) {
        AddA1(L"ART" + ToString(l), l);
        for (long lMacro = 1; lMacro <= 3; ++lMacro)
            AddB1(l, 100 * l + lMacro);
    }
    CPbzAdaptWorkType1Set set;
    set.Open();
    set.SetSortExpr(L"WorkType1.Article");
    set.SetFilterExpr(L"Article = ?", CDbiParams{L"ART7"});
    // The counter is sampled after Open, the sort and the filter, so only the statements of the
    // read itself are counted. ART7 matches one A row: one statement for A and one for its three B
    // rows, so moving between B rows costs nothing more.
    long long llBefore = CDbiConnection::GetStatementCount();
    EXPECT_EQ((std::vector<CString>{L"ART7/701", L"ART7/702", L"ART7/703"}), ReadPairs(set));
    EXPECT_EQ(llBefore + 2, CDbiConnection::GetStatementCount()) << "A once, B once for the one A row";

    set.ClearFilterExpr();
    // Sampled anew for the unfiltered join: 20 A rows give 1 + 20 = 21 statements for 60 pairs.
    llBefore = CDbiConnection::GetStatementCount();
    EXPECT_EQ(60u, ReadPairs(set).size());
    EXPECT_EQ(llBefore + 1 + 20, CDbiConnection::GetStatementCount()) << "A once, B once per A row";
    set.Close();
}

TEST_F(JoinedWorkTypeSet, CombinedRecordTakesEachColumnFromItsTable)
{
    // Apart from the shared work number 7 the numbers and texts of the two rows all differ, so a
    // column taken from the wrong table or the wrong position cannot pass unnoticed. In this work
    // type Mass1 and Mass2 come from A, while Mass3 and Mass12 come from B.
    CPbzWorkType1AData a(L"ART", L"m1", L"m2", 3, 44, 7);
    a.SetType(31000);
    AddRow<CPbzAdaptWorkType1ASet>(a);
    CPbzWorkType1BData b(5, 6, 123, 8, L"ALO", 9, 7);
    b.SetMass3(L"x3");
    b.SetMass12(L"x12");
    AddRow<CPbzAdaptWorkType1BSet>(b);

    CPbzAdaptWorkType1Set set;
    set.Open();
    ASSERT_TRUE(set.MoveFirst());
    const CPbzWorkType1Data& data = set.m_data;
    EXPECT_EQ(CString(L"ART"), data.GetArticle());
    EXPECT_EQ(CString(L"m1"), data.GetMass1());
    EXPECT_EQ(CString(L"m2"), data.GetMass2());
    EXPECT_EQ(CString(L"x3"), data.GetMass3());
    EXPECT_EQ(CString(L"x12"), data.GetMass12());
    EXPECT_EQ(3, data.GetOpeningDirection());
    EXPECT_EQ(44, data.GetSystem());
    EXPECT_EQ(31000, data.GetType());
    EXPECT_EQ(5, data.GetI_Side());
    EXPECT_EQ(6, data.GetInstallationType());
    EXPECT_EQ(123, data.GetMacro());
    EXPECT_EQ(8, data.GetProfil_PBZ());
    EXPECT_EQ(CString(L"ALO"), data.GetReferencPoint());
    EXPECT_EQ(9, data.GetTableNumber());
    EXPECT_EQ(7, data.GetWorkNumber());
    // There is one pair only, so this move fails; the record must stay readable afterwards.
    EXPECT_FALSE(set.MoveNext());
    EXPECT_EQ(123, set.m_data.GetMacro()) << "a false move keeps the last pair";
}

TEST(JoinedWorkTypeSetFilter, ClauseRunsFromTheColumnToTheNextAnd)
{
    // A clause starts at the column name, which drops a table prefix such as "WorkType4A.", and
    // stops before the next AND, so the blank in front of AND stays: "Article = ? ". The
    // parameters follow the position of their question marks: System as the second of three
    // clauses gets the second value, 5. A column that does not occur gives an empty clause and no
    // parameters.
    struct SCase
    {
        const wchar_t* pszFilter;
        CDbiParams params;
        const wchar_t* pszColumn;
        const wchar_t* pszClause;
        CDbiParams clauseParams;
    } aCases[] = {
        {L"Article = ? AND System = ?", {L"A'1", 5L}, L"Article", L"Article = ? ", {L"A'1"}},
        {L"Article = ? AND System = ?", {L"A'1", 5L}, L"System", L"System = ?", {5L}},
        {L"System = ? AND Article = ?", {5L, L"X"}, L"Article", L"Article = ?", {L"X"}},
        {L"WorkType4A.Article = ?", {L"X"}, L"Article", L"Article = ?", {L"X"}},
        {L"System = ?", {5L}, L"Article", L"", {}},
        {L"Article = ? AND System = ? AND Macro = ?", {L"X", 5L, 7L}, L"System", L"System = ? ", {5L}},
        // Values are bound, so an article holding AND cannot cut a clause short.
        {L"Article = ?", {L"DOOR AND FRAME"}, L"Article", L"Article = ?", {L"DOOR AND FRAME"}},
    };
    for (const SCase& testCase : aCases) {
        // Filled beforehand to show that the output list is replaced and not appended to, also
        // when the column is not found.
        CDbiParams clauseParams{L"stale"};
        EXPECT_EQ(CString(testCase.pszClause),
                  CPbzJoinedWorkTypeSetBase::GetFilterClause(testCase.pszFilter, testCase.params, testCase.pszColumn,
                                                             clauseParams))
            << CString(testCase.pszFilter) << " / " << CString(testCase.pszColumn);
        EXPECT_EQ(testCase.clauseParams, clauseParams) << CString(testCase.pszFilter);
    }
}

// Work type 4 split: article in A, system in B. Rows: article "O'Neil AND Co" with pairs in system 5
// (macro 1) and 6 (macro 2); article "Other" with system 5 (macro 3).
class JoinedWorkType4Filter : public JoinedWorkTypeSet
{
protected:
    // In the B rows the first argument is the macro, the seventh the system and the last the work
    // number. The article holds a quote and the word AND, which would upset a filter that had its
    // values written into the text.
    void SetUp() override
    {
        AddRow<CPbzAdaptWorkType4ASet>(CPbzWorkType4AData(L"O'Neil AND Co", 1));
        AddRow<CPbzAdaptWorkType4ASet>(CPbzWorkType4AData(L"Other", 2));
        AddRow<CPbzAdaptWorkType4BSet>(CPbzWorkType4BData(1, L"", 0, 0, 0, L"", 5, 0, 1));
        AddRow<CPbzAdaptWorkType4BSet>(CPbzWorkType4BData(2, L"", 0, 0, 0, L"", 6, 0, 1));
        AddRow<CPbzAdaptWorkType4BSet>(CPbzWorkType4BData(3, L"", 0, 0, 0, L"", 5, 0, 2));
    }
};

TEST_F(JoinedWorkType4Filter, ArticleClauseGoesToASystemClauseToB)
{
    // For the first case A keeps only the O'Neil row, number 1, and of its B rows only the one in
    // system 5 is left, giving macro 1. With the system clause alone both A rows are read and each
    // finds its system 5 partner, macros 1 and 3. The filter texts in A end without the blank that
    // GetFilterClause leaves before AND.
    struct SCase
    {
        const wchar_t* pszFilter;
        CDbiParams params;
        const wchar_t* pszFilterA;
        const wchar_t* pszFilterB;
        std::vector<CString> vctPairs;
    } aCases[] = {
        {L"Article = ? AND System = ?", {L"O'Neil AND Co", 5L}, L"Article = ?", L"System = ?", {L"O'Neil AND Co/1"}},
        {L"System = ?", {5L}, L"", L"System = ?", {L"O'Neil AND Co/1", L"Other/3"}},
        {L"WorkType4A.Article = ?", {L"O'Neil AND Co"}, L"Article = ?", L"", {L"O'Neil AND Co/1", L"O'Neil AND Co/2"}},
        {L"System = ? AND Article = ?", {6L, L"O'Neil AND Co"}, L"Article = ?", L"System = ?", {L"O'Neil AND Co/2"}},
        {L"", {}, L"", L"", {L"O'Neil AND Co/1", L"O'Neil AND Co/2", L"Other/3"}},
    };
    for (const SCase& testCase : aCases) {
        CPbzAdaptWorkType4Set set;
        set.Open();
        set.SetFilterExpr(testCase.pszFilter, testCase.params);
        // Both expressions are compared before ReadPairs, because reading narrows B's filter
        // further, to the work number of an A row.
        EXPECT_EQ(CString(testCase.pszFilterA), set.GetASet()->GetFilterExpr()) << CString(testCase.pszFilter);
        EXPECT_EQ(CString(testCase.pszFilterB), set.GetBSet()->GetFilterExpr()) << CString(testCase.pszFilter);
        EXPECT_EQ(testCase.vctPairs, ReadPairs(set)) << CString(testCase.pszFilter);
        set.ClearFilterExpr();
        EXPECT_TRUE(set.GetASet()->GetFilterExpr().IsEmpty());
        EXPECT_TRUE(set.GetBSet()->GetFilterExpr().IsEmpty());
        set.Close();
    }
}

TEST_F(JoinedWorkType4Filter, RoutingOfEachWorkType)
{
    // Work type 4 with the routing of a type whose tables have no system: the system clause is dropped.
    class CArticleOnlySet
        : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType4ASet, CPbzAdaptWorkType4BSet, CPbzWorkType4Data>
    {
    public:
        // Reusing the tables of work type 4, which do have a system in B, makes the dropped clause
        // visible in the result and not just in the filter text.
        CArticleOnlySet() : CPbzJoinedWorkTypeSet(SParticulars{eFilterArticleToA, L"", L"ArticleOnlySet", 0}) {}
    };
    CArticleOnlySet articleOnly;
    articleOnly.Open();
    articleOnly.SetFilterExpr(L"Article = ? AND System = ?", CDbiParams{L"O'Neil AND Co", 5L});
    EXPECT_EQ(CString(L"Article = ?"), articleOnly.GetASet()->GetFilterExpr());
    EXPECT_TRUE(articleOnly.GetBSet()->GetFilterExpr().IsEmpty());
    // Applied, system 5 would leave macro 1 alone. Macro 2 of system 6 is delivered as well, so
    // the clause had no effect on the pairs.
    EXPECT_EQ((std::vector<CString>{L"O'Neil AND Co/1", L"O'Neil AND Co/2"}), ReadPairs(articleOnly));

    // Work types 1 and 6 send the whole filter to A.
    CPbzAdaptWorkType1Set whole1;
    whole1.Open();
    whole1.SetFilterExpr(L"Article = ? AND System = ?", CDbiParams{L"A", 5L});
    EXPECT_EQ(CString(L"Article = ? AND System = ?"), whole1.GetASet()->GetFilterExpr());
    EXPECT_TRUE(whole1.GetBSet()->GetFilterExpr().IsEmpty());
    CPbzAdaptWorkType6Set whole6;
    whole6.Open();
    // System is a double in A of work type 6, hence 5.0 where the other types get 5L.
    whole6.SetFilterExpr(L"Article = ? AND System = ?", CDbiParams{L"A", 5.0});
    EXPECT_EQ(CString(L"Article = ? AND System = ?"), whole6.GetASet()->GetFilterExpr());
    EXPECT_TRUE(whole6.GetBSet()->GetFilterExpr().IsEmpty());

    // So do 11, 16 and 18; 21, whose tables have no system, drops the system clause.
    const auto routes = [](auto& set) {
        // Returns A's filter first and B's second. Only the routing is looked at and no pair is
        // read, so these types need no rows.
        set.Open();
        set.SetFilterExpr(L"Article = ? AND System = ?", CDbiParams{L"A", 5L});
        return std::make_pair(set.GetASet()->GetFilterExpr(), set.GetBSet()->GetFilterExpr());
    };
    const std::pair<CString, CString> whole(L"Article = ? AND System = ?", L"");
    CPbzAdaptWorkType11Set set11;
    EXPECT_EQ(whole, routes(set11));
    CPbzAdaptWorkType16Set set16;
    EXPECT_EQ(whole, routes(set16));
    CPbzAdaptWorkType18Set set18;
    EXPECT_EQ(whole, routes(set18));
    CPbzAdaptWorkType21Set set21;
    EXPECT_EQ(std::make_pair(CString(L"Article = ?"), CString()), routes(set21));
}

TEST_F(JoinedWorkTypeSet, SortsAByArticleUnlessTheExpressionBeginsWithIt)
{
    // Inserted against the article order, so that a sort by article (A/2, B/1) and plain table
    // order (B/1, A/2) give different results.
    AddA1(L"B", 1);
    AddA1(L"A", 2);
    AddB1(1, 1);
    AddB1(2, 2);
    // "WorkType1.Article" begins with the table name and "Macro" with another column, so both make
    // A sort by Article. An expression that begins with "Article" itself leaves A unsorted, and
    // the pairs come in table order. B gets no sort in any of these cases.
    struct SCase
    {
        const wchar_t* pszSort;
        const wchar_t* pszSortA;
        std::vector<CString> vctPairs;
    } aCases[] = {
        {L"WorkType1.Article", L"Article", {L"A/2", L"B/1"}},
        {L"Macro", L"Article", {L"A/2", L"B/1"}},
        {L"Article", L"", {L"B/1", L"A/2"}},
    };
    for (const SCase& testCase : aCases) {
        CPbzAdaptWorkType1Set set;
        set.Open();
        set.SetSortExpr(testCase.pszSort);
        EXPECT_EQ(CString(testCase.pszSortA), set.GetASet()->GetSortExpr()) << CString(testCase.pszSort);
        EXPECT_TRUE(set.GetBSet()->GetSortExpr().IsEmpty());
        EXPECT_EQ(testCase.vctPairs, ReadPairs(set)) << CString(testCase.pszSort);
    }
}

// SetData of a pair whose work numbers differ, for every split type of this range.
template <class TSet>
CEavException BrokenPairException()
{
    // The set is never opened: SetData compares the two work numbers, here 5 and 6, before it
    // needs a database. TSet has to provide AData and BData as the record types of its two tables.
    TSet set;
    typename TSet::AData a;
    typename TSet::BData b;
    a.SetWorkNumber(5);
    b.SetWorkNumber(6);
    try {
        set.SetData(a, b);
    } catch (CEavException& e) {
        return e;
    }
    // Reached only when SetData accepted the pair. The failure is recorded here, and the default
    // exception merely lets the calling loop go on to its comparisons.
    ADD_FAILURE() << "no exception";
    return CEavException();
}

TEST(JoinedWorkTypeSetData, BrokenPairThrowsTheTypesMessage)
{
    // Each row holds the helper instantiated for one set type, so a single loop covers them all.
    // Text, source and number are fixed parts of what a caller sees, and a change to any of them
    // in a set has to be repeated here.
    struct SCase
    {
        std::function<CEavException()> fnRun;
        const wchar_t* pszText;
        const wchar_t* pszSource;
        long lLine;
    } aCases[] = {
        {BrokenPairException<CPbzAdaptWorkType1Set>, L"CPbzWorkType1Set::SetData(): Daten nicht korrekt!", L"PbzWorkType1Set", 383},
        {BrokenPairException<CPbzAdaptWorkType4Set>, L"CPbzWorkType4Set::SetData(): Daten nicht korrekt!", L"PbzWorkType4Set", 391},
        {BrokenPairException<CPbzAdaptWorkType5Set>, L"CPbzWorkType5Set::SetData(): Daten nicht korrekt!", L"PbzWorkType5Set", 388},
        {BrokenPairException<CPbzAdaptWorkType6Set>, L"CPbzWorkType6Set::SetData(): Daten nicht korrekt!", L"PbzWorkType6Set", 368},
        {BrokenPairException<CPbzAdaptWorkType9Set>, L"CPbzWorkType9Set::SetData(): Daten nicht korrekt!", L"PbzWorkType9Set", 373},
        {BrokenPairException<CPbzAdaptWorkType10Set>, L"CPbzWorkType10Set::SetData(): Daten nicht korrekt!", L"PbzWorkType10Set", 378},
        {BrokenPairException<CPbzAdaptWorkType11Set>, L"CPbzWorkType11Set::SetData(): Daten nicht korrekt!", L"PbzWorkType11Set", 394},
        {BrokenPairException<CPbzAdaptWorkType16Set>, L"CPbzWorkType16Set::SetData(): Daten nicht korrekt!", L"PbzWorkType16Set", 372},
        {BrokenPairException<CPbzAdaptWorkType18Set>, L"CPbzWorkType18Set::SetData(): Daten nicht korrekt!", L"PbzWorkType18Set", 397},
        {BrokenPairException<CPbzAdaptWorkType21Set>, L"CPbzWorkType21Set::SetData(): Daten nicht korrekt!", L"PbzWorkType21Set", 386},
    };
    for (const SCase& testCase : aCases) {
        const CEavException e = testCase.fnRun();
        EXPECT_EQ(CString(testCase.pszText), e.GetText());
        EXPECT_EQ(CEavException::eLevelError, e.GetLevel());
        // Stops the test before the first path is indexed, as an exception without paths would
        // make the next lines read past an empty list.
        ASSERT_FALSE(e.GetPaths().empty());
        EXPECT_EQ(CString(testCase.pszSource), e.GetPaths()[0].first);
        EXPECT_EQ(testCase.lLine, e.GetPaths()[0].second);
    }
}

// Macro, Position, System and TableNumber of work type 6 are doubles in A and whole numbers in the
// combined record: read cut toward zero; an edit of anything else writes the stored doubles back as they
// were, and a value the caller changes is stored as its whole number.
TEST_F(JoinedWorkTypeSet, WorkType6DoublesAreCutTowardZeroAndKeptUnlessChanged)
{
    // Cutting differs from rounding and from taking the next lower number: 12.5 gives 12 and not
    // 13, -12.5 gives -12 and not -13, and both 0.9 and -0.9 give 0. 12.0 and 30404.0 have no
    // fraction to lose.
    struct SCase
    {
        double dStored;
        long lRead;
    } aCases[] = {{12.5, 12}, {-12.5, -12}, {12.0, 12}, {0.9, 0}, {-0.9, 0}, {30404.0, 30404}};
    long lWorkNumber = 0;
    for (const SCase& testCase : aCases) {
        // The rows of earlier cases stay in the tables, so each case takes a number of its own and
        // filters by it.
        ++lWorkNumber;
        SCOPED_TRACE(testCase.dStored);
        CPbzWorkType6AData a(L"LOCK", testCase.dStored, L"m2", 1, testCase.dStored, 0, L"AOL", testCase.dStored,
                             testCase.dStored, lWorkNumber);
        AddRow<CPbzAdaptWorkType6ASet>(a);
        CPbzWorkType6BData b(lWorkNumber);
        b.SetBoltOffset(0.001);
        AddRow<CPbzAdaptWorkType6BSet>(b);
        // Reads through the plain A set, since the combined record would show only the cut values.
        // The check inside is an EXPECT because GoogleTest's ASSERT macros return without a value
        // and cannot stand in a lambda that returns a record.
        const auto storedA = [lWorkNumber] {
            CPbzAdaptWorkType6ASet stored;
            stored.Open();
            stored.SetFilterExpr(L"WorkNumber = ?", CDbiParams{lWorkNumber});
            EXPECT_TRUE(stored.MoveFirst());
            return stored.m_data;
        };

        CPbzAdaptWorkType6Set set;
        set.Open();
        set.SetFilterExpr(L"WorkNumber = ?", CDbiParams{lWorkNumber});
        ASSERT_TRUE(set.MoveFirst());
        EXPECT_EQ(testCase.lRead, set.m_data.GetMacro());
        EXPECT_EQ(testCase.lRead, set.m_data.GetPosition());
        EXPECT_EQ(testCase.lRead, set.m_data.GetSystem());
        EXPECT_EQ(testCase.lRead, set.m_data.GetTableNumber());
        EXPECT_EQ(0.001, set.m_data.GetBoltOffset());
        // Mass1 is the only change. The combined record holds 12 for a stored 12.5, and 12.5 must
        // still be in the table afterwards; writing the 12 back would lose the fraction of four
        // columns on every edit.
        set.Edit();
        set.m_data.SetMass1(L"changed");
        set.Update();
        const CPbzWorkType6AData kept = storedA();
        EXPECT_EQ(testCase.dStored, kept.GetPosition());
        EXPECT_EQ(testCase.dStored, kept.GetMacro());
        EXPECT_EQ(testCase.dStored, kept.GetSystem());
        EXPECT_EQ(testCase.dStored, kept.GetTableNumber());
        EXPECT_EQ(CString(L"changed"), kept.GetMass1());

        ASSERT_TRUE(set.MoveFirst());
        set.Edit();
        // Both new values differ from the one read, whatever the case: 12 becomes 13 and -13, 0
        // becomes 1 and -1, -12 becomes -11 and 11. They therefore count as changes and are stored
        // without a fraction, while Macro keeps its 12.5.
        set.m_data.SetPosition(testCase.lRead + 1);
        set.m_data.SetTableNumber(-testCase.lRead - 1);
        set.Update();
        set.Close();
        const CPbzWorkType6AData changed = storedA();
        EXPECT_EQ(static_cast<double>(testCase.lRead + 1), changed.GetPosition());
        EXPECT_EQ(static_cast<double>(-testCase.lRead - 1), changed.GetTableNumber());
        EXPECT_EQ(testCase.dStored, changed.GetMacro()) << "unchanged beside a changed one";
    }
}

TEST_F(JoinedWorkTypeSet, WorkType10LockTypePassesUnchangedBothWays)
{
    // A new pair starts from the combined record's LockType 0, not from the B record's 30404.
    CPbzAdaptWorkType10Set set;
    set.Open();
    set.AddNew();
    set.m_data = CPbzWorkType10Data(L"ART");
    // Set after the assignment, which replaces the whole record and would overwrite a number set
    // earlier.
    set.m_data.SetWorkNumber(4);
    set.Update();
    set.AddNew();
    set.m_data = CPbzWorkType10Data(L"ART2");
    set.m_data.SetWorkNumber(5);
    set.m_data.SetLockType(30406);
    set.Update();
    set.Close();

    CPbzAdaptWorkType10BSet b;
    b.Open();
    // Sorting by work number puts the untouched LockType of pair 4 first and the 30406 of pair 5
    // second.
    b.SetSortExpr(L"WorkNumber");
    ASSERT_TRUE(b.MoveFirst());
    EXPECT_EQ(0, b.m_data.GetLockType());
    ASSERT_TRUE(b.MoveNext());
    EXPECT_EQ(30406, b.m_data.GetLockType());

    set.Open();
    // ART sorts before ART2, so the joined read meets the two pairs in the same order as the B
    // table above.
    set.SetSortExpr(L"WorkType10.Article");
    ASSERT_TRUE(set.MoveFirst());
    EXPECT_EQ(0, set.m_data.GetLockType());
    ASSERT_TRUE(set.MoveNext());
    EXPECT_EQ(30406, set.m_data.GetLockType());
}

TEST_F(JoinedWorkTypeSet, NewPairHoldsEmptyUncarriedColumns)
{
    CPbzAdaptWorkType1Set set;
    set.Open();
    set.AddNew();
    set.m_data = CPbzWorkType1Data(L"NEW", 12);
    set.m_data.SetMacro(4711);
    set.m_data.SetMass1(L"a");
    set.m_data.SetMass3(L"b");
    set.Update();
    set.Close();

    // Each half of the new pair is looked up in its own table by the values it was given, with 0
    // or an empty text for the columns left alone. Type2 and Description had no source in the
    // combined record, so they must be empty and not hold something left from another row.
    CPbzAdaptWorkType1ASet a;
    ASSERT_TRUE(a.FindData(L"NEW", L"a", L"", 0, 0, 12));
    EXPECT_TRUE(a.m_data.GetType2().IsEmpty());
    CPbzAdaptWorkType1BSet b;
    ASSERT_TRUE(b.FindData(0, 0, 4711, 0, L"", 0, 12));
    EXPECT_TRUE(b.m_data.GetDescription().IsEmpty());
    EXPECT_EQ(CString(L"b"), b.m_data.GetMass3());
}

TEST_F(JoinedWorkTypeSet, ChangedPairKeepsTheColumnsTheCombinedRecordDoesNotCarry)
{
    // Both texts lie in columns the joined set cannot show. An Update that built its rows from the
    // combined record alone would blank them.
    AddA1(L"ART", 7, L"kept type 2");
    AddB1(7, 100, L"kept description");

    CPbzAdaptWorkType1Set set;
    set.Open();
    ASSERT_TRUE(set.MoveFirst());
    set.Edit();
    set.m_data.SetMacro(200);
    set.m_data.SetMass1(L"new 1");
    set.m_data.SetMass3(L"new 3");
    set.Update();
    set.Close();

    CPbzAdaptWorkType1ASet a;
    a.Open();
    ASSERT_TRUE(a.MoveFirst());
    EXPECT_EQ(CString(L"kept type 2"), a.m_data.GetType2());
    EXPECT_EQ(CString(L"new 1"), a.m_data.GetMass1());
    // Exactly one row in each table: the change was made in place, even though Macro, Mass1 and
    // Mass3 all got new values.
    EXPECT_FALSE(a.MoveNext());
    CPbzAdaptWorkType1BSet b;
    b.Open();
    ASSERT_TRUE(b.MoveFirst());
    EXPECT_EQ(CString(L"kept description"), b.m_data.GetDescription());
    EXPECT_EQ(200, b.m_data.GetMacro());
    EXPECT_EQ(CString(L"new 3"), b.m_data.GetMass3());
    EXPECT_FALSE(b.MoveNext());
}

TEST_F(JoinedWorkTypeSet, DeleteKeepsTheARowWhileOtherBRowsNeedIt)
{
    // Number 7 has the B rows with macros 1 and 3, number 8 has macro 2. Deleting ART/1 removes
    // one B row and leaves A at 2 rows, since macro 3 still refers to ART. Deleting ART/3 then
    // removes the last partner and the A row with it, which leaves OTHER/2.
    AddA1(L"ART", 7);
    AddA1(L"OTHER", 8);
    AddB1(7, 1);
    AddB1(8, 2);
    AddB1(7, 3);

    CPbzAdaptWorkType1Set set;
    set.Open();
    ASSERT_TRUE(set.MoveFirst());
    set.Delete(dbiAffectCurrent);
    EXPECT_EQ(2, CountRows(L"PBZ", L"WorkType1A"));
    EXPECT_EQ(2, CountRows(L"PBZ", L"WorkType1B"));
    // After a deletion the next move reaches the pair that followed the deleted one, so rows can
    // be deleted while walking through the set.
    ASSERT_TRUE(set.MoveNext());
    EXPECT_EQ(CString(L"ART/3"), set.m_data.GetArticle() + L"/" + ToString(set.m_data.GetMacro()));
    set.Delete();
    EXPECT_EQ(1, CountRows(L"PBZ", L"WorkType1A")) << "the last pair takes its A row along";
    EXPECT_EQ(1, CountRows(L"PBZ", L"WorkType1B"));
    EXPECT_EQ(std::vector<CString>{L"OTHER/2"}, ReadPairs(set));
    set.Close();
}

TEST_F(JoinedWorkTypeSet, FailedWriteOfTheBRowLeavesThePairUnchanged)
{
    AddA1(L"ART", 7, L"t2");
    AddB1(7, 1);
    // Opens a set of its own each time, so the texts show what is stored and not what a set with a
    // failed write still holds in memory. The parts are article, Mass1 and macro; Mass1 is empty
    // at first, hence "ART//1".
    const auto storedPairs = [] {
        CPbzAdaptWorkType1Set set;
        set.Open();
        std::vector<CString> vct;
        for (bool bPair = set.MoveFirst(); bPair; bPair = set.MoveNext())
            vct.push_back(set.m_data.GetArticle() + L"/" + set.m_data.GetMass1() + L"/" + ToString(set.m_data.GetMacro()));
        return vct;
    };
    const std::vector<CString> vctBefore = storedPairs();
    ASSERT_EQ(std::vector<CString>{L"ART//1"}, vctBefore);

    struct SCase
    {
        const char* pszName;
        std::function<void(CPbzAdaptWorkType1Set&)> fnWrite;
    } aCases[] = {
        {"change", [](CPbzAdaptWorkType1Set& set) {
             // Changes a column of each table, Mass1 in A and Macro in B, so a write that got only
             // halfway would show as "ART/changed/1".
             ASSERT_TRUE(set.MoveFirst());
             set.Edit();
             set.m_data.SetMass1(L"changed");
             set.m_data.SetMacro(2);
             set.Update();
         }},
        {"add", [](CPbzAdaptWorkType1Set& set) {
             // Here a half-done write would leave an A row for number 9 without a partner. The
             // join would not deliver it, which is why the rows of both tables are counted as
             // well.
             set.AddNew();
             set.m_data = CPbzWorkType1Data(L"NEW", 9);
             set.Update();
         }},
    };
    for (const SCase& testCase : aCases) {
        CPbzAdaptWorkType1Set set;
        set.Open();
        {
            // The inner block ends the injector before the set is closed and the rows are read
            // back. HasFired confirms that the injected fault was reached and that the exception
            // did not come from somewhere earlier.
            CDbiFaultInjector injector(2); // the A row is written first, the B row second
            EXPECT_THROW(testCase.fnWrite(set), CEavException) << testCase.pszName;
            EXPECT_TRUE(injector.HasFired()) << testCase.pszName;
        }
        set.Close();
        EXPECT_EQ(vctBefore, storedPairs()) << testCase.pszName;
        EXPECT_EQ(1, CountRows(L"PBZ", L"WorkType1A")) << testCase.pszName;
        EXPECT_EQ(1, CountRows(L"PBZ", L"WorkType1B")) << testCase.pszName;
    }

    // The last pair of an A row: the B row goes first, a failure deleting the A row brings it back.
    CPbzAdaptWorkType1Set set;
    set.Open();
    ASSERT_TRUE(set.MoveFirst());
    {
        CDbiFaultInjector injector(2);
        // Were the B row not restored, ART would stay in A without a partner and the joined read
        // would come back empty.
        EXPECT_THROW(set.Delete(), CEavException);
        EXPECT_TRUE(injector.HasFired());
    }
    set.Close();
    EXPECT_EQ(vctBefore, storedPairs());
}

TEST_F(JoinedWorkTypeSet, ReadsAndWritesTheCopyTheSwitchNames)
{
    // The helpers write to the copy selected at the time, so these rows land in PBZUser2 and PBZ
    // stays empty.
    CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    AddA1(L"USER", 1);
    AddB1(1, 1);
    CPbzAdaptWorkType1Set userSet;
    userSet.Open();
    EXPECT_EQ(std::vector<CString>{L"USER/1"}, ReadPairs(userSet));
    userSet.Close();

    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    // A new set, opened after the switch, to see the other copy. It must find no pair, as nothing
    // was written there.
    CPbzAdaptWorkType1Set makerSet;
    makerSet.Open();
    EXPECT_TRUE(ReadPairs(makerSet).empty());
    EXPECT_EQ(0, CountRows(L"PBZ", L"WorkType1A"));
    EXPECT_EQ(1, CountRows(L"PBZUser2", L"WorkType1A"));
}

// The fitting lookup opens the user's rules and switches back to the maker's while the set is still
// open: the set's writes and its check for other B rows must stay on the copy it was opened on.
TEST_F(JoinedWorkTypeSet, WritesStayOnTheCopyTheSetWasOpenedOn)
{
    CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    AddA1(L"USER", 7, L"t2");
    AddB1(7, 1);
    AddB1(7, 2);
    CPbzAdaptWorkType1Set set;
    set.Open();
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();

    // The switch now points at the maker's copy, whose tables are empty. If the search for other B
    // rows went there, it would find none and the A row would be deleted although macro 2 still
    // needs it.
    ASSERT_TRUE(set.MoveFirst());
    set.Delete();
    EXPECT_EQ(1, CountRows(L"PBZUser2", L"WorkType1A")) << "the other B row still needs its A row";
    EXPECT_EQ(1, CountRows(L"PBZUser2", L"WorkType1B"));

    ASSERT_TRUE(set.MoveNext());
    set.Edit();
    set.m_data.SetMass1(L"changed");
    set.m_data.SetMacro(5);
    {
        CDbiFaultInjector injector(2); // the A row is written first, the B row fails
        // The undoing of the A row must also reach the user's copy; otherwise Mass1 would read
        // "changed" below instead of being empty.
        EXPECT_THROW(set.Update(), CEavException);
        EXPECT_TRUE(injector.HasFired());
    }
    set.Close();

    // Selects the user's copy again, because a new set opens on whichever copy is selected.
    // "USER//2" is the surviving pair with its old Mass1 and macro, and the counts of 0 show that
    // nothing strayed into the maker's tables.
    CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    CPbzAdaptWorkType1Set userSet;
    userSet.Open();
    ASSERT_TRUE(userSet.MoveFirst());
    EXPECT_EQ(CString(L"USER//2"), userSet.m_data.GetArticle() + L"/" + userSet.m_data.GetMass1() + L"/" +
                                       ToString(userSet.m_data.GetMacro()));
    EXPECT_FALSE(userSet.MoveNext());
    userSet.Close();
    EXPECT_EQ(0, CountRows(L"PBZ", L"WorkType1A"));
    EXPECT_EQ(0, CountRows(L"PBZ", L"WorkType1B"));
}

// The line a location names in the source tree ("" when the file or the line does not exist).
std::string SourceLine(const CString& strPath, long lLine)
{
    std::string strName = strPath.ToUtf8();
    // Locations are written with a leading ".\", while the tree is searched by bare file name:
    // ".\JoinedWorkTypeSet.h" becomes "JoinedWorkTypeSet.h".
    if (strName.rfind(".\\", 0) == 0)
        strName = strName.substr(2);
    for (const char* pszFolder : {"src", "platform"}) {
        // The folder a file lies in is ignored, so of several files with one name the first that
        // is long enough supplies the line. Both folders must exist, as this iterator throws on a
        // missing one.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(TARMEX_SOURCE_DIR) / pszFolder)) {
            if (entry.path().filename() != strName)
                continue;
            std::ifstream in(entry.path());
            std::string strText;
            // Counted from 1, as __LINE__ counts. A file that ends earlier gives no result and the
            // search goes on.
            for (long l = 1; std::getline(in, strText); ++l) {
                if (l == lLine)
                    return strText;
            }
        }
    }
    return std::string();
}

// An error names, for each member it passed, the source and the line where that member's handlers
// stand, so that a trace leads to the code.
TEST_F(JoinedWorkTypeSet, ErrorLocationsNameTheSourceTheyStandIn)
{
    // The first three cases break the order of calls or ask for an unsupported scope of deletion.
    // The last one leaves A open on the maker's copy and reopens B on the user's, so that Update
    // meets two halves from different copies.
    struct SCase
    {
        const char* pszName;
        std::function<void(CPbzAdaptWorkType1Set&)> fnFail;
    } aCases[] = {
        {"Update without AddNew or Edit", [](CPbzAdaptWorkType1Set& set) { set.Update(); }},
        {"Delete of more than the current pair", [](CPbzAdaptWorkType1Set& set) { set.Delete(dbiAffectFiltered); }},
        {"Edit without a current pair", [](CPbzAdaptWorkType1Set& set) { set.Edit(); }},
        {"A and B on different copies",
         [](CPbzAdaptWorkType1Set& set) {
             CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
             set.GetBSet()->Open();
             set.AddNew();
             set.Update();
         }},
    };
    for (const SCase& testCase : aCases) {
        SCOPED_TRACE(testCase.pszName);
        CPbzAdaptWorkType1Set set;
        set.Open();
        try {
            testCase.fnFail(set);
            ADD_FAILURE() << "no exception";
        } catch (const CEavException& e) {
            // An ASSERT, because back() of an empty list is undefined.
            ASSERT_FALSE(e.GetPaths().empty());
            EXPECT_EQ(CString(L".\\JoinedWorkTypeSet.h"), e.GetPaths().back().first) << "the joined set's own member";
            for (const auto& [strPath, lLine] : e.GetPaths()) {
                const std::string strLine = SourceLine(strPath, lLine);
                // The handlers pass __LINE__ on, so the line a location names has to contain that
                // word itself. A number that had drifted from its source, or a file that is not
                // found, gives a line without it.
                EXPECT_NE(strLine.find("__LINE__"), std::string::npos) << strPath.ToUtf8() << "(" << lLine << "): " << strLine;
            }
        }
        // The last case switches to the user's copy, so each round ends by selecting the maker's
        // again.
        CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    }
}

} // namespace

namespace {

// Reads the rows that come with the database itself, through two work types that route the whole
// filter to A. For HB-100 macro 500 comes before 205, so the sort orders the articles and leaves
// the macros of one article as they are. ED-2000 has exactly two pairs, macros 516 and 101, which
// the final failing move confirms.
TEST(WorkTypeDemoRules, DemoDoorFittingsReadThroughTheJoinedSets)
{
    CTestRulesDatabase database(true);
    CPbzDataBaseGuard guard;
    CPbzAdaptWorkType1Set hinges;
    hinges.Open();
    hinges.SetSortExpr(L"WorkType1.Article");
    hinges.SetFilterExpr(L"Article = ? AND System = ?", CDbiParams{L"HB-100", 30L});
    EXPECT_EQ((std::vector<CString>{L"HB-100/500", L"HB-100/205"}), ReadPairs(hinges));
    hinges.ClearFilterExpr();
    hinges.Close();

    CPbzAdaptWorkType6Set locks;
    locks.Open();
    locks.SetFilterExpr(L"Article = ?", CDbiParams{L"ED-2000"});
    ASSERT_TRUE(locks.MoveFirst());
    EXPECT_EQ(516, locks.m_data.GetMacro());
    EXPECT_EQ(30351, locks.m_data.GetPosition());
    EXPECT_EQ(1050.0, locks.m_data.GetLockHandleHeight());
    ASSERT_TRUE(locks.MoveNext());
    EXPECT_EQ(101, locks.m_data.GetMacro());
    EXPECT_FALSE(locks.MoveNext());
}

} // namespace

// Work types 11 to 21 ----------------------------------------------------------------------------------

namespace {

// Work type 11: the combined System is A's (B's is neither read nor kept), Mass3 and Mass4 are A's, and
// every write describes both rows by the text of the rule's type.
TEST_F(JoinedWorkTypeSet, WorkType11WritesItsSystemAndTheTypesTextIntoBothRows)
{
    // A and B disagree on purpose: system 30 against 99, and two stale descriptions that match no
    // type. Whatever the set reads or writes afterwards can be traced to one of the rows.
    CPbzWorkType11AData a(L"ART", L"a3", 30, 7);
    a.SetMass4(L"a4");
    a.SetType(30404);
    a.SetDescription(L"stale A");
    AddRow<CPbzAdaptWorkType11ASet>(a);
    CPbzWorkType11BData b(L"stale B", 2, 500, L"b1", L"b2", 100, L"AOL", 99, 4, 7);
    b.SetMass5(L"b5");
    AddRow<CPbzAdaptWorkType11BSet>(b);

    CPbzAdaptWorkType11Set set;
    set.Open();
    ASSERT_TRUE(set.MoveFirst());
    EXPECT_EQ(30, set.m_data.GetSystem()) << "A's system, not B's 99";
    EXPECT_EQ(CString(L"a3"), set.m_data.GetMass3());
    EXPECT_EQ(CString(L"a4"), set.m_data.GetMass4());
    EXPECT_EQ(CString(L"b1"), set.m_data.GetMass1());
    EXPECT_EQ(CString(L"b5"), set.m_data.GetMass5());
    EXPECT_EQ(500, set.m_data.GetMacro());
    EXPECT_EQ(100, set.m_data.GetPBZUseCaseID());
    EXPECT_EQ(2, set.m_data.GetInstallationType());
    // The type changes from 30404 to 30406 and with it the description of both rows. The system is
    // not touched, yet B's 99 is replaced by the combined 30.
    set.Edit();
    set.m_data.SetType(30406);
    set.m_data.SetMass5(L"new 5");
    set.Update();

    set.AddNew();
    set.m_data = CPbzWorkType11Data(L"NEW", 31);
    set.m_data.SetWorkNumber(8);
    set.m_data.SetType(30404);
    set.Update();
    set.Close();

    // The first row is the changed pair, the second the new one, so both ways of writing are held
    // to the same rule: one text and one system in both tables.
    struct SCase
    {
        long lWorkNumber;
        long lSystem;
        CString strDescription;
    } aCases[] = {{7, 30, DbiGetText(30406)}, {8, 31, DbiGetText(30404)}};
    for (const SCase& testCase : aCases) {
        CPbzAdaptWorkType11ASet storedA;
        storedA.Open();
        storedA.SetFilterExpr(L"WorkNumber = ?", CDbiParams{testCase.lWorkNumber});
        ASSERT_TRUE(storedA.MoveFirst());
        EXPECT_EQ(testCase.strDescription, storedA.m_data.GetDescription()) << testCase.lWorkNumber;
        EXPECT_EQ(testCase.lSystem, storedA.m_data.GetSystem());
        CPbzAdaptWorkType11BSet storedB;
        storedB.Open();
        storedB.SetFilterExpr(L"WorkNumber = ?", CDbiParams{testCase.lWorkNumber});
        ASSERT_TRUE(storedB.MoveFirst());
        EXPECT_EQ(testCase.strDescription, storedB.m_data.GetDescription()) << testCase.lWorkNumber;
        EXPECT_EQ(testCase.lSystem, storedB.m_data.GetSystem()) << "the combined system goes into both rows";
    }
    CPbzAdaptWorkType11BSet changedB;
    // The lookup succeeds only with the new description and system 30 among the values; under the
    // stale text or 99 the row no longer exists.
    ASSERT_TRUE(changedB.FindData(DbiGetText(30406), 2L, 500L, L"b1", L"b2", 100L, L"AOL", 30L, 4L, 7L));
    EXPECT_EQ(CString(L"new 5"), changedB.m_data.GetMass5());
    // Pins one text literally, since comparing DbiGetText with itself would also pass if every
    // lookup came back empty.
    EXPECT_EQ(DbiGetText(30406), CString(L"ja")) << "the text table the descriptions come from";
}

// Work type 11 delivers each A row with its partners, also past A rows that have none.
TEST_F(JoinedWorkTypeSet, WorkType11FindsThePartnersOfEveryARow)
{
    // Numbers 9 and 8 have no B row, so a and c are skipped, the first before any pair is found
    // and the other between two pairs. B holds 2, 1, 2, and d still gets both of its rows, 22 and
    // 23.
    for (const auto& [pszArticle, lWorkNumber] :
         std::vector<std::pair<const wchar_t*, long>>{{L"a", 9}, {L"b", 1}, {L"c", 8}, {L"d", 2}})
        AddRow<CPbzAdaptWorkType11ASet>(CPbzWorkType11AData(pszArticle, L"", 30, lWorkNumber));
    for (const auto& [lWorkNumber, lMacro] : std::vector<std::pair<long, long>>{{2, 22}, {1, 11}, {2, 23}}) {
        CPbzWorkType11BData b;
        b.SetWorkNumber(lWorkNumber);
        b.SetMacro(lMacro);
        AddRow<CPbzAdaptWorkType11BSet>(b);
    }
    CPbzAdaptWorkType11Set set;
    set.Open();
    set.SetSortExpr(L"WorkType11.Article");
    EXPECT_EQ((std::vector<CString>{L"b/11", L"d/22", L"d/23"}), ReadPairs(set));
    set.Close();
}

// Work type 16: A's InstallationType, a text the combined record does not carry, survives a change and
// starts empty in a new pair.
TEST_F(JoinedWorkTypeSet, WorkType16KeepsTheInstallationTypeOfItsARow)
{
    CPbzWorkType16AData a(L"ART", L"PROF", 30, 3);
    a.SetInstallationType(L"Blendrahmen");
    AddRow<CPbzAdaptWorkType16ASet>(a);
    AddRow<CPbzAdaptWorkType16BSet>(CPbzWorkType16BData(500, L"m1", L"m2", 1, L"AOL", 2, 3));

    CPbzAdaptWorkType16Set set;
    set.Open();
    ASSERT_TRUE(set.MoveFirst());
    EXPECT_EQ(CString(L"PROF"), set.m_data.GetProfile());
    EXPECT_EQ(500, set.m_data.GetMacro());
    set.Edit();
    // One column of each row is changed, Profile in A and Macro in B, so both rows are rewritten.
    // A rewrite of the A row is where the text InstallationType could get lost.
    set.m_data.SetProfile(L"PROF2");
    set.m_data.SetMacro(501);
    set.Update();
    set.AddNew();
    set.m_data = CPbzWorkType16Data(1, L"AOL", 4);
    set.m_data.SetArticle(L"NEW");
    set.Update();
    set.Close();

    CPbzAdaptWorkType16ASet stored;
    // Found under the new profile with its old "Blendrahmen", so the text outlived the rewrite.
    // The NEW row has no profile and system 0, as the combined record was given neither.
    ASSERT_TRUE(stored.FindData(L"ART", L"PROF2", 30L, 3L));
    EXPECT_EQ(CString(L"Blendrahmen"), stored.m_data.GetInstallationType());
    ASSERT_TRUE(stored.FindData(L"NEW", L"", 0L, 4L));
    EXPECT_TRUE(stored.m_data.GetInstallationType().IsEmpty());
    CPbzAdaptWorkType16BSet storedB;
    EXPECT_TRUE(storedB.FindData(501L, L"m1", L"m2", 1L, L"AOL", 2L, 3L));
}

// Work type 18: a new pair numbers its B row with the next free LfdNr, by which the row is then found; a
// change keeps the number.
TEST_F(JoinedWorkTypeSet, WorkType18NumbersANewBRowAndAChangeKeepsTheNumber)
{
    AddRow<CPbzAdaptWorkType18ASet>(CPbzWorkType18AData(L"OLD", 30, 1));
    // The highest number in use is 41, so the next two new rows must get 42 and 43.
    CPbzWorkType18BData old(41);
    old.SetWorkNumber(1);
    AddRow<CPbzAdaptWorkType18BSet>(old);

    CPbzAdaptWorkType18Set set;
    set.Open();
    set.AddNew();
    set.m_data = CPbzWorkType18Data(L"NEW", 30, 2);
    set.m_data.SetLock(L"L1");
    set.Update();
    set.AddNew();
    // Same article, system and work number as the pair before; only Lock and the number given to
    // the B row tell the two apart.
    set.m_data = CPbzWorkType18Data(L"NEW", 30, 2);
    set.m_data.SetLock(L"L2");
    set.Update();
    set.Close();

    CPbzAdaptWorkType18BSet b;
    ASSERT_TRUE(b.FindData(42L));
    EXPECT_EQ(CString(L"L1"), b.m_data.GetLock());
    ASSERT_TRUE(b.FindData(43L));
    EXPECT_EQ(CString(L"L2"), b.m_data.GetLock());

    set.Open();
    set.SetFilterExpr(L"Article = ?", CDbiParams{L"NEW"});
    // Both NEW rows in A have work number 2 and so do both new B rows, so each A row is joined to
    // L1 and L2. The second pair is therefore the first A row with the B row numbered 43.
    ASSERT_TRUE(set.MoveFirst());
    ASSERT_TRUE(set.MoveNext());
    EXPECT_EQ(CString(L"L2"), set.m_data.GetLock());
    set.Edit();
    set.m_data.SetLock(L"L2 changed");
    set.Update();
    set.Close();
    ASSERT_TRUE(b.FindData(43L));
    EXPECT_EQ(CString(L"L2 changed"), b.m_data.GetLock());
    // Three rows in B show that the change did not add one under a new number. Three in A show
    // that the second new pair wrote an A row of its own instead of sharing the equal one.
    EXPECT_EQ(3, CountRows(L"PBZ", L"WorkType18B"));
    EXPECT_EQ(3, CountRows(L"PBZ", L"WorkType18A"));
}

// Work type 21: A's four doubles read cut toward zero and keep their fractions unless changed; the
// combined InstallationType is A's alone, B's own keeps its stored value.
TEST_F(JoinedWorkTypeSet, WorkType21CarriesItsDoublesAsLongsAndLeavesBsInstallationType)
{
    // The doubles are InstallationType 2.5, Macro 512.9, PBZUseCaseID 100.0 and TableNumber -3.7.
    // B's own InstallationType, 8.25, differs from A's even after cutting, so a mix-up would show.
    AddRow<CPbzAdaptWorkType21ASet>(CPbzWorkType21AData(L"ART", 2.5, 512.9, 100.0, L"EUL", -3.7, 7));
    CPbzWorkType21BData b(7);
    b.SetInstallationType(8.25);
    b.SetDistance(L"D");
    b.SetMass12(L"m12");
    AddRow<CPbzAdaptWorkType21BSet>(b);
    // Takes the first row of each table without a filter, which is right only while there is a
    // single pair; the new pair is added after the last call.
    const auto stored = [] {
        CPbzAdaptWorkType21ASet a;
        a.Open();
        EXPECT_TRUE(a.MoveFirst());
        CPbzAdaptWorkType21BSet b;
        b.Open();
        EXPECT_TRUE(b.MoveFirst());
        return std::make_pair(a.m_data, b.m_data);
    };

    CPbzAdaptWorkType21Set set;
    set.Open();
    // Neither table has a system. The clause is dropped on the way, so the pair is found by its
    // article alone.
    set.SetFilterExpr(L"Article = ? AND System = ?", CDbiParams{L"ART", 5L});
    ASSERT_TRUE(set.MoveFirst());
    EXPECT_EQ(512, set.m_data.GetMacro());
    EXPECT_EQ(-3, set.m_data.GetTableNumber());
    EXPECT_EQ(2, set.m_data.GetInstallationType()) << "A's, not B's 8.25";
    EXPECT_EQ(100, set.m_data.GetPBZUseCaseID());
    EXPECT_EQ(CString(L"D"), set.m_data.GetDistance());
    EXPECT_EQ(CString(L"m12"), set.m_data.GetMass12());

    set.Edit();
    // Mass1 belongs to B in this work type, unlike work type 1, so the edit changes B while A's
    // four fractions have to come back unharmed.
    set.m_data.SetMass1(L"edited");
    set.Update();
    auto [a1, b1] = stored();
    EXPECT_EQ(512.9, a1.GetMacro());
    EXPECT_EQ(-3.7, a1.GetTableNumber());
    EXPECT_EQ(2.5, a1.GetInstallationType());
    EXPECT_EQ(8.25, b1.GetInstallationType());
    EXPECT_EQ(CString(L"edited"), b1.GetMass1());

    ASSERT_TRUE(set.MoveFirst());
    set.Edit();
    set.m_data.SetMacro(600);
    // Goes to A only, as 3.0. TableNumber was not changed and keeps -3.7 beside the two new
    // values.
    set.m_data.SetInstallationType(3);
    set.Update();
    set.Close();
    auto [a2, b2] = stored();
    EXPECT_EQ(600.0, a2.GetMacro());
    EXPECT_EQ(3.0, a2.GetInstallationType());
    EXPECT_EQ(-3.7, a2.GetTableNumber());
    EXPECT_EQ(8.25, b2.GetInstallationType()) << "the combined InstallationType is A's alone";

    // A new pair: B's InstallationType at its default.
    set.Open();
    set.AddNew();
    set.m_data = CPbzWorkType21Data(L"NEW");
    set.m_data.SetWorkNumber(9);
    set.m_data.SetInstallationType(4);
    set.Update();
    set.Close();
    CPbzAdaptWorkType21BSet newB;
    // The 4 given to the combined record must not appear here: B starts at 0.0, and A is found
    // with 4.0 in the lookup below.
    ASSERT_TRUE(newB.FindData(9L));
    EXPECT_EQ(0.0, newB.m_data.GetInstallationType());
    CPbzAdaptWorkType21ASet newA;
    ASSERT_TRUE(newA.FindData(L"NEW", 4.0, 0.0, 0.0, L"", 0.0, 9L));
}

} // namespace

