// What each work-type record does differently: its defaults, which columns identify
// it and order it, its SELECT text, its backup defaults, its dump and its find by key.

#include "WorkTypeTestSupport.h"
#include "eav/DataTransfer.h"
#include "eav/SerialClasses.h"
#include "support/TestRulesDatabase.h"
#include "worktypes/WorkType100Data.h"
#include "worktypes/WorkType10AData.h"
#include "worktypes/WorkType10BData.h"
#include "worktypes/WorkType10Data.h"
#include "worktypes/WorkType11AData.h"
#include "worktypes/WorkType11BData.h"
#include "worktypes/WorkType11Data.h"
#include "worktypes/WorkType12Data.h"
#include "worktypes/WorkType13Data.h"
#include "worktypes/WorkType14Data.h"
#include "worktypes/WorkType15Data.h"
#include "worktypes/WorkType16AData.h"
#include "worktypes/WorkType16BData.h"
#include "worktypes/WorkType16Data.h"
#include "worktypes/WorkType17Data.h"
#include "worktypes/WorkType18AData.h"
#include "worktypes/WorkType18BData.h"
#include "worktypes/WorkType18Data.h"
#include "worktypes/WorkType18Set.h"
#include "worktypes/WorkType19Data.h"
#include "worktypes/WorkType1AData.h"
#include "worktypes/WorkType1BData.h"
#include "worktypes/WorkType1Data.h"
#include "worktypes/WorkType20Data.h"
#include "worktypes/WorkType21AData.h"
#include "worktypes/WorkType21BData.h"
#include "worktypes/WorkType21Data.h"
#include "worktypes/WorkType21Set.h"
#include "worktypes/WorkType22Data.h"
#include "worktypes/WorkType23Data.h"
#include "worktypes/WorkType24Data.h"
#include "worktypes/WorkType25Data.h"
#include "worktypes/WorkType25Set.h"
#include "worktypes/WorkType26Data.h"
#include "worktypes/WorkType2Data.h"
#include "worktypes/WorkType2Set.h"
#include "worktypes/WorkType306Data.h"
#include "worktypes/WorkType3Data.h"
#include "worktypes/WorkType49Data.h"
#include "worktypes/WorkType4AData.h"
#include "worktypes/WorkType4BData.h"
#include "worktypes/WorkType4Data.h"
#include "worktypes/WorkType50Data.h"
#include "worktypes/WorkType51Data.h"
#include "worktypes/WorkType52Data.h"
#include "worktypes/WorkType53Data.h"
#include "worktypes/WorkType56Data.h"
#include "worktypes/WorkType5AData.h"
#include "worktypes/WorkType5BData.h"
#include "worktypes/WorkType5Data.h"
#include "worktypes/WorkType6AData.h"
#include "worktypes/WorkType6BData.h"
#include "worktypes/WorkType6Data.h"
#include "worktypes/WorkType6Set.h"
#include "worktypes/WorkType75Data.h"
#include "worktypes/WorkType7Data.h"
#include "worktypes/WorkType84Data.h"
#include "worktypes/WorkType8Data.h"
#include "worktypes/WorkType9AData.h"
#include "worktypes/WorkType9BData.h"
#include "worktypes/WorkType9Data.h"

#include <functional>
#include <regex>

namespace {

// Builds a record from a seed record with one column set to another value (by column name).
template <class TRecord>
TRecord WithColumn(TRecord record, const wchar_t* pszColumn, const CDbiValue& value)
{
    // The column is looked up in the record class's own column table, so the name must be spelled
    // as it is there, for example HD_Profile with its underscore. IndexOf is expected to give a
    // negative index for a name it doesn't find.
    const int iColumn = TRecord::GetColumns().IndexOf(pszColumn);
    // A non-fatal check, because a function that returns a value can't use ASSERT_GE. The test
    // goes on after a failure here, which is why the index is tested once more before it is used.
    EXPECT_GE(iColumn, 0) << CString(pszColumn);
    // Without this guard a negative index would be cast to size_t and turn into a huge subscript.
    // With an unknown column the record comes back unchanged, and the failure reported just above
    // names the column.
    if (iColumn >= 0)
        TRecord::GetColumns().GetColumns()[static_cast<size_t>(iColumn)].SetValue(record, value);
    // The parameter is a copy, so the caller's record keeps its old value. CompareDifferingIn
    // relies on that when it makes two variants from one base.
    return record;
}

// The four answers that tell what part a column plays in a record. They are kept apart because the
// records don't tie them together: a column may count for operator== but not for operator<, or for
// IsAllEqual alone. The order of the members is fixed by the brace lists that fill them, both in
// CompareDifferingIn and in the table of cases.
struct SComparison
{
    bool bEqual;    // operator==
    bool bLess;     // first < second
    bool bGreater;  // second < first
    bool bAllEqual; // IsAllEqual
};

// How two records that differ only in one column compare: the column's value 1 against value 2.
template <class TRecord>
SComparison CompareDifferingIn(const wchar_t* pszColumn, const CDbiValue& first, const CDbiValue& second)
{
    // Both variants start from the same base, so each column but the one under test is equal in
    // them and a difference in the result can only come from that column. The base is a filled
    // record rather than a default one.
    const TRecord base = MakeDistinctRecord<TRecord>(3);
    // Here the given values replace whatever the base held in this column, so the result depends
    // on the pair passed in and not on the seed 3.
    const TRecord a = WithColumn(base, pszColumn, first);
    const TRecord b = WithColumn(base, pszColumn, second);
    // The order is asked in both directions. That separates "less" from "neither is less": a
    // column that operator< leaves out gives false both times.
    return {a == b, a < b, b < a, a.IsAllEqual(b)};
}

// One row of the table below: two values for one column of one record class, and the answers
// expected. Rows are filled by brace lists, so the order of the members matters.
struct SComparisonCase
{
    // Used only to label a failure. The record class that is really compared is the template
    // argument of the function in fnCompare, so the two have to be kept in step by hand.
    const char* pszRecord;
    const wchar_t* pszColumn;
    // Hides the record type. Each instance of CompareDifferingIn has the same signature whatever
    // TRecord is, so records of unrelated classes can share one array.
    std::function<SComparison(const wchar_t*, const CDbiValue&, const CDbiValue&)> fnCompare;
    // The kind of literal follows the column: wide text for text columns, a long such as 1L for
    // whole numbers, a double such as 1.5 for columns held as doubles.
    CDbiValue first;
    CDbiValue second;
    SComparison expected;
};

// How to read the four flags, with the smaller value first: {true, false, false, false} is a
// column that only IsAllEqual sees; {false, true, false, false} counts for identity and order; all
// false counts for identity but not for order; {true, false, false, true} is ignored by all of
// them. A third flag of true means the first value is the greater one. The pairs 1.5 and 1.25 also
// show that fractions survive: cut to whole numbers both would be 1 and neither would be less.
const SComparisonCase s_aComparisonCases[] = {
    // Measures and Type do not identify a work-type-2 row.
    {"WorkType2", L"Mass7", CompareDifferingIn<CPbzWorkType2Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType2", L"Type", CompareDifferingIn<CPbzWorkType2Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType2", L"Article", CompareDifferingIn<CPbzWorkType2Data>, L"ABC", L"abc", {false, true, false, false}},
    {"WorkType2", L"PanelVent", CompareDifferingIn<CPbzWorkType2Data>, 1L, 2L, {false, true, false, false}},
    // Texts compare ordinally and case-sensitively.
    {"WorkType2", L"ReferencPoint", CompareDifferingIn<CPbzWorkType2Data>, L"abc", L"ABC", {false, false, true, false}},
    {"WorkType1A", L"Type", CompareDifferingIn<CPbzWorkType1AData>, 1L, 2L, {true, false, false, false}},
    {"WorkType1A", L"Type2", CompareDifferingIn<CPbzWorkType1AData>, L"x", L"y", {true, false, false, false}},
    {"WorkType1A", L"Mass2", CompareDifferingIn<CPbzWorkType1AData>, L"x", L"y", {false, true, false, false}},
    {"WorkType1B", L"Description", CompareDifferingIn<CPbzWorkType1BData>, L"x", L"y", {true, false, false, false}},
    // Work type 3 identifies rows by two columns that its order leaves out.
    {"WorkType3", L"BottomRailDoor", CompareDifferingIn<CPbzWorkType3Data>, 1L, 2L, {false, false, false, false}},
    {"WorkType3", L"DoorMiddleCut", CompareDifferingIn<CPbzWorkType3Data>, 1L, 2L, {false, false, false, false}},
    {"WorkType3", L"Mass2", CompareDifferingIn<CPbzWorkType3Data>, L"1", L"2", {false, true, false, false}},
    {"WorkType3", L"Mass1", CompareDifferingIn<CPbzWorkType3Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType4A", L"Type", CompareDifferingIn<CPbzWorkType4AData>, 1L, 2L, {true, false, false, false}},
    {"WorkType4B", L"PanelVent", CompareDifferingIn<CPbzWorkType4BData>, 1L, 2L, {false, true, false, false}},
    {"WorkType4B", L"Mass2", CompareDifferingIn<CPbzWorkType4BData>, L"1", L"2", {true, false, false, false}},
    {"WorkType5B", L"ProfileFaceFitted", CompareDifferingIn<CPbzWorkType5BData>, 1L, 2L, {false, true, false, false}},
    {"WorkType6A", L"Position", CompareDifferingIn<CPbzWorkType6AData>, 1.5, 1.25, {false, false, true, false}},
    {"WorkType6A", L"Mass1", CompareDifferingIn<CPbzWorkType6AData>, L"1", L"2", {true, false, false, false}},
    {"WorkType6B", L"BoltOffset", CompareDifferingIn<CPbzWorkType6BData>, 1.0, 2.0, {true, false, false, false}},
    {"WorkType7", L"Article", CompareDifferingIn<CPbzWorkType7Data>, L"A", L"B", {true, false, false, false}},
    {"WorkType7", L"LfdNr", CompareDifferingIn<CPbzWorkType7Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType8", L"Mass3", CompareDifferingIn<CPbzWorkType8Data>, L"1", L"2", {false, true, false, false}},
    {"WorkType8", L"Mass4", CompareDifferingIn<CPbzWorkType8Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType9B", L"Mass1", CompareDifferingIn<CPbzWorkType9BData>, L"1", L"2", {true, false, false, false}},
    {"WorkType9B", L"Mass2", CompareDifferingIn<CPbzWorkType9BData>, L"1", L"2", {false, true, false, false}},
    {"WorkType10B", L"LockType", CompareDifferingIn<CPbzWorkType10BData>, 1L, 2L, {false, true, false, false}},
    // The joined records: one article is one rule, whatever the working; only 6 and 9 ignore the
    // work number in IsAllEqual.
    {"WorkType1", L"WorkNumber", CompareDifferingIn<CPbzWorkType1Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType4", L"WorkNumber", CompareDifferingIn<CPbzWorkType4Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType4", L"Mass5", CompareDifferingIn<CPbzWorkType4Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType5", L"WorkNumber", CompareDifferingIn<CPbzWorkType5Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType6", L"WorkNumber", CompareDifferingIn<CPbzWorkType6Data>, 1L, 2L, {true, false, false, true}},
    {"WorkType6", L"Description", CompareDifferingIn<CPbzWorkType6Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType9", L"WorkNumber", CompareDifferingIn<CPbzWorkType9Data>, 1L, 2L, {true, false, false, true}},
    {"WorkType10", L"WorkNumber", CompareDifferingIn<CPbzWorkType10Data>, 1L, 2L, {true, false, false, false}},
    // Work types 11 to 306.
    {"WorkType11A", L"Description", CompareDifferingIn<CPbzWorkType11AData>, L"x", L"y", {true, false, false, false}},
    {"WorkType11A", L"Mass4", CompareDifferingIn<CPbzWorkType11AData>, L"1", L"2", {true, false, false, false}},
    {"WorkType11A", L"Type", CompareDifferingIn<CPbzWorkType11AData>, 1L, 2L, {true, false, false, false}},
    {"WorkType11A", L"Mass3", CompareDifferingIn<CPbzWorkType11AData>, L"1", L"2", {false, true, false, false}},
    {"WorkType11B", L"Description", CompareDifferingIn<CPbzWorkType11BData>, L"x", L"y", {false, true, false, false}},
    {"WorkType11B", L"Mass5", CompareDifferingIn<CPbzWorkType11BData>, L"1", L"2", {true, false, false, false}},
    {"WorkType12", L"Mass4", CompareDifferingIn<CPbzWorkType12Data>, L"1", L"2", {false, true, false, false}},
    {"WorkType12", L"Mass5", CompareDifferingIn<CPbzWorkType12Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType13", L"Mass1", CompareDifferingIn<CPbzWorkType13Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType13", L"DoubleVentDoor", CompareDifferingIn<CPbzWorkType13Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType14", L"InstallationType", CompareDifferingIn<CPbzWorkType14Data>, 1.5, 1.25, {false, false, true, false}},
    {"WorkType14", L"OpeningDirection", CompareDifferingIn<CPbzWorkType14Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType14", L"Type", CompareDifferingIn<CPbzWorkType14Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType15", L"HandleOffsetYPassiveLeaf", CompareDifferingIn<CPbzWorkType15Data>, 1.0, 2.0, {true, false, false, false}},
    {"WorkType15", L"ProfileFaceFitted", CompareDifferingIn<CPbzWorkType15Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType16A", L"InstallationType", CompareDifferingIn<CPbzWorkType16AData>, L"a", L"b", {true, false, false, false}},
    {"WorkType16A", L"Profile", CompareDifferingIn<CPbzWorkType16AData>, L"a", L"b", {false, true, false, false}},
    {"WorkType16B", L"Mass2", CompareDifferingIn<CPbzWorkType16BData>, L"1", L"2", {false, true, false, false}},
    {"WorkType16B", L"Mass3", CompareDifferingIn<CPbzWorkType16BData>, L"1", L"2", {true, false, false, false}},
    {"WorkType17", L"Info", CompareDifferingIn<CPbzWorkType17Data>, L"a", L"b", {true, false, false, false}},
    {"WorkType17", L"ReferencPoint", CompareDifferingIn<CPbzWorkType17Data>, L"a", L"b", {true, false, false, false}},
    {"WorkType17", L"LockHandleHeight", CompareDifferingIn<CPbzWorkType17Data>, 1.0, 2.0, {false, true, false, false}},
    {"WorkType18A", L"WorkNumber", CompareDifferingIn<CPbzWorkType18AData>, 1L, 2L, {true, false, false, false}},
    {"WorkType18A", L"Type", CompareDifferingIn<CPbzWorkType18AData>, 1L, 2L, {true, false, false, false}},
    {"WorkType18B", L"Macro", CompareDifferingIn<CPbzWorkType18BData>, 1L, 2L, {true, false, false, false}},
    {"WorkType18B", L"LfdNr", CompareDifferingIn<CPbzWorkType18BData>, 1L, 2L, {false, true, false, false}},
    {"WorkType19", L"Mass2", CompareDifferingIn<CPbzWorkType19Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType19", L"Mass1", CompareDifferingIn<CPbzWorkType19Data>, L"1", L"2", {false, true, false, false}},
    {"WorkType20", L"Mass2", CompareDifferingIn<CPbzWorkType20Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType20", L"ProfileFaceFitted", CompareDifferingIn<CPbzWorkType20Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType21A", L"Type", CompareDifferingIn<CPbzWorkType21AData>, 1L, 2L, {true, false, false, false}},
    {"WorkType21A", L"Macro", CompareDifferingIn<CPbzWorkType21AData>, 1.5, 1.25, {false, false, true, false}},
    {"WorkType21B", L"InstallationType", CompareDifferingIn<CPbzWorkType21BData>, 1.0, 2.0, {true, false, false, false}},
    {"WorkType21B", L"WorkNumber", CompareDifferingIn<CPbzWorkType21BData>, 1L, 2L, {false, true, false, false}},
    {"WorkType22", L"Type", CompareDifferingIn<CPbzWorkType22Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType22", L"OpeningDirection", CompareDifferingIn<CPbzWorkType22Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType23", L"Type", CompareDifferingIn<CPbzWorkType23Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType23", L"Mass1", CompareDifferingIn<CPbzWorkType23Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType24", L"HD_Profile", CompareDifferingIn<CPbzWorkType24Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType24", L"LfdNr", CompareDifferingIn<CPbzWorkType24Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType25", L"Mass1", CompareDifferingIn<CPbzWorkType25Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType25", L"Type2", CompareDifferingIn<CPbzWorkType25Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType25", L"HD_Profile", CompareDifferingIn<CPbzWorkType25Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType26", L"Type", CompareDifferingIn<CPbzWorkType26Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType49", L"DoorMiddleCut", CompareDifferingIn<CPbzWorkType49Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType49", L"Mass1", CompareDifferingIn<CPbzWorkType49Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType50", L"Mass1", CompareDifferingIn<CPbzWorkType50Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType51", L"Article", CompareDifferingIn<CPbzWorkType51Data>, L"A", L"B", {true, false, false, false}},
    {"WorkType52", L"Type", CompareDifferingIn<CPbzWorkType52Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType52", L"Mass3", CompareDifferingIn<CPbzWorkType52Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType53", L"Profile", CompareDifferingIn<CPbzWorkType53Data>, L"a", L"b", {false, true, false, false}},
    {"WorkType53", L"Type", CompareDifferingIn<CPbzWorkType53Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType56", L"ProfileFaceFitted", CompareDifferingIn<CPbzWorkType56Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType75", L"Mass4", CompareDifferingIn<CPbzWorkType75Data>, L"1", L"2", {false, true, false, false}},
    {"WorkType75", L"Mass5", CompareDifferingIn<CPbzWorkType75Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType84", L"InstallType", CompareDifferingIn<CPbzWorkType84Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType84", L"Mass2", CompareDifferingIn<CPbzWorkType84Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType100", L"Position", CompareDifferingIn<CPbzWorkType100Data>, 1.0, 2.0, {true, false, false, false}},
    {"WorkType100", L"LfdNr", CompareDifferingIn<CPbzWorkType100Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType306", L"InstallType", CompareDifferingIn<CPbzWorkType306Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType306", L"Mass2", CompareDifferingIn<CPbzWorkType306Data>, L"1", L"2", {true, false, false, false}},
    // The joined records of 11 to 21.
    {"WorkType11", L"PBZUseCaseID", CompareDifferingIn<CPbzWorkType11Data>, 1L, 2L, {false, false, false, false}},
    {"WorkType11", L"WorkNumber", CompareDifferingIn<CPbzWorkType11Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType16", L"Article", CompareDifferingIn<CPbzWorkType16Data>, L"A", L"B", {true, false, false, false}},
    {"WorkType16", L"Mass5", CompareDifferingIn<CPbzWorkType16Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType16", L"ReferencPoint", CompareDifferingIn<CPbzWorkType16Data>, L"a", L"b", {false, true, false, false}},
    {"WorkType18", L"WorkNumber", CompareDifferingIn<CPbzWorkType18Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType18", L"System", CompareDifferingIn<CPbzWorkType18Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType21", L"WorkNumber", CompareDifferingIn<CPbzWorkType21Data>, 1L, 2L, {true, false, false, true}},
    {"WorkType21", L"Macro", CompareDifferingIn<CPbzWorkType21Data>, 1L, 2L, {true, false, false, false}},
};

// Runs the table of cases. Each of the four answers has its own expectation, so one wrong column
// shows exactly which operator disagrees, and the remaining rows are still checked.
TEST(WorkTypeRecord, IdentityAndOrderColumns)
{
    for (const SComparisonCase& testCase : s_aComparisonCases) {
        // The stored function builds both records anew for each row, so rows don't influence one
        // another and may be added or moved freely.
        const SComparison result = testCase.fnCompare(testCase.pszColumn, testCase.first, testCase.second);
        // Gives a label such as "WorkType2.Mass7". The column name is wide text and has to become
        // UTF-8 before it can be joined to a std::string.
        const std::string strWhat = std::string(testCase.pszRecord) + "." + CString(testCase.pszColumn).ToUtf8();
        EXPECT_EQ(testCase.expected.bEqual, result.bEqual) << strWhat << " ==";
        EXPECT_EQ(testCase.expected.bLess, result.bLess) << strWhat << " <";
        EXPECT_EQ(testCase.expected.bGreater, result.bGreater) << strWhat << " > ";
        EXPECT_EQ(testCase.expected.bAllEqual, result.bAllEqual) << strWhat << " IsAllEqual";
    }
}

// The table of cases changes one column at a time and so can't show which column wins when two
// disagree. Here two columns pull in opposite directions, and the result tells which one is
// compared first.
TEST(WorkTypeRecord, OrderTakesItsColumnsInTheirOwnSequence)
{
    // Work type 2 orders DoubleVentDoor and PanelVent after TableNumber, though they come first in the
    // table; work type 10B orders LockType last.
    CPbzWorkType2Data a;
    // Both records start from the same defaults, so only the two columns set below differ.
    CPbzWorkType2Data b;
    a.SetDoubleVentDoor(1);
    a.SetTableNumber(2);
    // By DoubleVentDoor a would be less (1 against 2), by TableNumber b is less (1 against 2). The
    // expected b < a therefore holds only if TableNumber is compared first.
    b.SetDoubleVentDoor(2);
    b.SetTableNumber(1);
    EXPECT_TRUE(b < a);
    EXPECT_FALSE(a < b);

    // The second argument is LockType and the last is WorkNumber, so c has LockType 1 and
    // WorkNumber 2 while d has 2 and 1. If LockType came first, c would be less; since WorkNumber
    // comes first, d is.
    CPbzWorkType10BData c(1, 1, 1, L"", 1, 1, 2);
    CPbzWorkType10BData d(1, 2, 1, L"", 1, 1, 1);
    EXPECT_TRUE(d < c) << "WorkNumber decides before LockType";
}

// Checks for one record class that Init brings a filled record back to the state of a newly
// constructed one, and that the copy constructor keeps that state. IsAllEqual is used because
// operator== leaves out columns in many of these classes and would miss a measure that was not
// reset.
template <class TRecord>
void CheckDefaultIsInit(const char* pszRecord)
{
    TRecord fresh;
    // Filled with a seed first, so that Init has something to undo.
    TRecord reset = MakeDistinctRecord<TRecord>(5);
    // Makes sure that the filled record really differs from a new one. Without this check an Init
    // that does nothing could pass.
    EXPECT_FALSE(reset.IsAllEqual(fresh)) << pszRecord;
    reset.Init();
    EXPECT_TRUE(reset.IsAllEqual(fresh)) << pszRecord;
    TRecord copy(reset);
    EXPECT_TRUE(copy.IsAllEqual(fresh)) << pszRecord;
}

// Applies the check to classes whose constructor and Init agree, including those with a default
// other than zero, such as 2, 10B and 56. Work types 17 and 53 are not in the list: their
// constructors set presets that Init clears to zero, and they have tests of their own further
// down. A new record class belongs here only if its two states are the same.
TEST(WorkTypeRecord, DefaultConstructedEqualsInit)
{
    CheckDefaultIsInit<CPbzWorkType1AData>("1A");
    CheckDefaultIsInit<CPbzWorkType1BData>("1B");
    CheckDefaultIsInit<CPbzWorkType1Data>("1");
    CheckDefaultIsInit<CPbzWorkType2Data>("2");
    CheckDefaultIsInit<CPbzWorkType3Data>("3");
    CheckDefaultIsInit<CPbzWorkType4AData>("4A");
    CheckDefaultIsInit<CPbzWorkType4BData>("4B");
    CheckDefaultIsInit<CPbzWorkType4Data>("4");
    CheckDefaultIsInit<CPbzWorkType5AData>("5A");
    CheckDefaultIsInit<CPbzWorkType5BData>("5B");
    CheckDefaultIsInit<CPbzWorkType5Data>("5");
    CheckDefaultIsInit<CPbzWorkType6AData>("6A");
    CheckDefaultIsInit<CPbzWorkType6BData>("6B");
    CheckDefaultIsInit<CPbzWorkType6Data>("6");
    CheckDefaultIsInit<CPbzWorkType7Data>("7");
    CheckDefaultIsInit<CPbzWorkType8Data>("8");
    CheckDefaultIsInit<CPbzWorkType9AData>("9A");
    CheckDefaultIsInit<CPbzWorkType9BData>("9B");
    CheckDefaultIsInit<CPbzWorkType9Data>("9");
    CheckDefaultIsInit<CPbzWorkType10AData>("10A");
    CheckDefaultIsInit<CPbzWorkType10BData>("10B");
    CheckDefaultIsInit<CPbzWorkType10Data>("10");
    CheckDefaultIsInit<CPbzWorkType11AData>("11A");
    CheckDefaultIsInit<CPbzWorkType11BData>("11B");
    CheckDefaultIsInit<CPbzWorkType11Data>("11");
    CheckDefaultIsInit<CPbzWorkType12Data>("12");
    CheckDefaultIsInit<CPbzWorkType13Data>("13");
    CheckDefaultIsInit<CPbzWorkType14Data>("14");
    CheckDefaultIsInit<CPbzWorkType15Data>("15");
    CheckDefaultIsInit<CPbzWorkType16AData>("16A");
    CheckDefaultIsInit<CPbzWorkType16BData>("16B");
    CheckDefaultIsInit<CPbzWorkType16Data>("16");
    CheckDefaultIsInit<CPbzWorkType18AData>("18A");
    CheckDefaultIsInit<CPbzWorkType18BData>("18B");
    CheckDefaultIsInit<CPbzWorkType18Data>("18");
    CheckDefaultIsInit<CPbzWorkType19Data>("19");
    CheckDefaultIsInit<CPbzWorkType20Data>("20");
    CheckDefaultIsInit<CPbzWorkType21AData>("21A");
    CheckDefaultIsInit<CPbzWorkType21BData>("21B");
    CheckDefaultIsInit<CPbzWorkType21Data>("21");
    CheckDefaultIsInit<CPbzWorkType22Data>("22");
    CheckDefaultIsInit<CPbzWorkType23Data>("23");
    CheckDefaultIsInit<CPbzWorkType24Data>("24");
    CheckDefaultIsInit<CPbzWorkType25Data>("25");
    CheckDefaultIsInit<CPbzWorkType26Data>("26");
    CheckDefaultIsInit<CPbzWorkType49Data>("49");
    CheckDefaultIsInit<CPbzWorkType50Data>("50");
    CheckDefaultIsInit<CPbzWorkType51Data>("51");
    CheckDefaultIsInit<CPbzWorkType52Data>("52");
    CheckDefaultIsInit<CPbzWorkType56Data>("56");
    CheckDefaultIsInit<CPbzWorkType75Data>("75");
    CheckDefaultIsInit<CPbzWorkType84Data>("84");
    CheckDefaultIsInit<CPbzWorkType100Data>("100");
    CheckDefaultIsInit<CPbzWorkType306Data>("306");
}

// Pins the defaults that aren't zero, and next to them some that are zero although a related
// record or the backup uses another value. Callers that construct a record without setting these
// columns depend on them.
TEST(WorkTypeRecord, NonZeroDefaults)
{
    const CPbzWorkType2Data two;
    EXPECT_EQ(30404, two.GetDoubleVentDoor());
    EXPECT_EQ(30404, two.GetPanelVent());
    // The fifth and sixth arguments are DoubleVentDoor and PanelVent. They get different values,
    // 30406 and 30404, so that a swap of the two would be noticed; with the default in both places
    // it would not.
    const CPbzWorkType2Data given(L"A", 1, 2, 3, 30406, 30404, 5, 6, L"AOL", 7, 8);
    EXPECT_EQ(30406, given.GetDoubleVentDoor());
    EXPECT_EQ(30404, given.GetPanelVent());
    // The constructor has no parameter for Type, so it keeps its default.
    EXPECT_EQ(0, given.GetType());

    EXPECT_EQ(30404, CPbzWorkType10BData().GetLockType());
    // A value that is passed in replaces the default 30404.
    EXPECT_EQ(30406, CPbzWorkType10BData(1, 30406, 2, L"", 3, 4, 5).GetLockType());
    // The joined record doesn't take over the default of its B part: LockType is 30404 in a new
    // 10B record but 0 in a new record of work type 10.
    EXPECT_EQ(0, CPbzWorkType10Data().GetLockType());
    // Zero when constructed, but 30404 when a backup entry lacks the member. The backup test below
    // checks that other half, so the two values must not be made alike by mistake.
    EXPECT_EQ(0, CPbzWorkType6AData().GetProfileFaceFitted());
}

// The numbers 1 to 11 and the three texts are all different, so two parameters swapped in the
// constructor would put a wrong value into at least two columns and fail the comparison.
TEST(WorkTypeRecord, WorkType3ValueConstructorHoldsItsFourteenColumns)
{
    const CPbzWorkType3Data record(L"ART", 1, 2, 3, 4, 5, L"M2", 6, 7, 8, 9, L"EUL", 10, 11);
    // Starts from the defaults and is filled by the setters, which don't depend on the order of
    // parameters. Columns the constructor doesn't take, such as Mass1 and Type, stay at their
    // defaults here, so the comparison also covers them.
    CPbzWorkType3Data expected;
    expected.SetArticle(L"ART");
    expected.SetDoorRail(1);
    expected.SetDoubleVentDoor(2);
    expected.SetBottomRailDoor(3);
    expected.SetDoorMiddleCut(4);
    expected.SetMacro(5);
    expected.SetMass2(L"M2");
    expected.SetOpeningDirection(6);
    expected.SetProfileFaceFitted(7);
    expected.SetPanelVent(8);
    expected.SetPBZUseCaseID(9);
    expected.SetReferencPoint(L"EUL");
    expected.SetSystem(10);
    expected.SetTableNumber(11);
    EXPECT_TRUE(record.IsAllEqual(expected));
}

// A backup entry without one member: the record loads the member's backup default.
template <class TRecord>
TRecord LoadWithout(TRecord record, const char* pszMember)
{
    // The flag chooses the direction: true for the object that writes, false for the one that
    // loads further down.
    CEavSerialize store(true);
    store.WriteObject("ROW", record);
    std::string strXml = store.GetXmlText();
    // The class [ >] right after the name stops a match on a longer name: for m_strMass1 the entry
    // m_strMass10 is left alone, since a 0 follows instead of a space or a bracket. Then [^<]*
    // runs over attributes and text up to the closing tag, so this fits only entries that have no
    // child elements.
    const std::regex entry("<" + std::string(pszMember) + "[ >][^<]*</" + std::string(pszMember) + ">");
    const std::string strStripped = std::regex_replace(strXml, entry, "");
    // Proves that an entry was really taken out. A misspelt member name would otherwise leave the
    // text whole, and the test would look at the stored value instead of the default.
    EXPECT_NE(strXml, strStripped) << pszMember;
    CEavSerialize load(false);
    load.LoadXmlText(strStripped, L"stripped backup");
    // Ownership of the loaded object comes back in a unique_ptr, and the record is copied out of
    // it before it is destroyed on return.
    std::unique_ptr<TRecord> pRecord = load.ReadObjectAs<TRecord>("ROW");
    // An object that could not be read gives a default-constructed record instead of a null
    // dereference. For members such as m_lDoubleVentDoor that still fails the caller's check,
    // because the constructor's 30404 isn't the expected 0.
    return pRecord ? *pRecord : TRecord();
}

// Three states of a member must be told apart: what the constructor sets, what Init sets, and what
// loading sets when the entry is missing. This test covers the third, for members where it differs
// from the first.
TEST(WorkTypeRecord, BackupEntryWithoutAMemberLoadsItsBackupDefault)
{
    // Done before anything is loaded, and done by each test that loads records, so no test relies
    // on another one having run earlier. When the whole program runs, the call is therefore made
    // several times.
    TarmexRegisterSerialClasses();
    // The record is filled, so its members don't already hold the values the test waits for.
    CPbzWorkType2Data two = MakeDistinctRecord<CPbzWorkType2Data>(1);
    EXPECT_EQ(0, LoadWithout(two, "m_lDoubleVentDoor").GetDoubleVentDoor()) << "not the Init default 30404";
    EXPECT_EQ(0, LoadWithout(two, "m_lPanelVent").GetPanelVent());
    EXPECT_TRUE(LoadWithout(two, "m_strMass3").GetMass3().IsEmpty());
    CPbzWorkType6AData six = MakeDistinctRecord<CPbzWorkType6AData>(1);
    // The opposite of work type 2: here the constructor gives 0 and the missing entry gives 30404.
    EXPECT_EQ(30404, LoadWithout(six, "m_lProfileFaceFitted").GetProfileFaceFitted());
    EXPECT_EQ(0.0, LoadWithout(six, "m_dPosition").GetPosition());
    CPbzWorkType10BData ten = MakeDistinctRecord<CPbzWorkType10BData>(1);
    EXPECT_EQ(0, LoadWithout(ten, "m_lLockType").GetLockType()) << "not the Init default 30404";
}

// A backup is read by class name, so a table record must be creatable from its name and must
// report the same name when it is written. Joined records are checked for the contrary.
TEST(WorkTypeRecord, EveryTableRecordIsRegisteredUnderItsClassName)
{
    // The look-ups below ask the shared class registry, so it must be filled first.
    TarmexRegisterSerialClasses();
    // The list is written out by hand. A new table record has to be added here as well, or its
    // registration goes unchecked.
    for (const wchar_t* pszClass :
         {L"CPbzWorkType1AData", L"CPbzWorkType1BData", L"CPbzWorkType2Data", L"CPbzWorkType3Data",
          L"CPbzWorkType4AData", L"CPbzWorkType4BData", L"CPbzWorkType5AData", L"CPbzWorkType5BData",
          L"CPbzWorkType6AData", L"CPbzWorkType6BData", L"CPbzWorkType7Data", L"CPbzWorkType8Data",
          L"CPbzWorkType9AData", L"CPbzWorkType9BData", L"CPbzWorkType10AData", L"CPbzWorkType10BData",
          L"CPbzWorkType11AData", L"CPbzWorkType11BData", L"CPbzWorkType12Data", L"CPbzWorkType13Data",
          L"CPbzWorkType14Data", L"CPbzWorkType15Data", L"CPbzWorkType16AData", L"CPbzWorkType16BData",
          L"CPbzWorkType17Data", L"CPbzWorkType18AData", L"CPbzWorkType18BData", L"CPbzWorkType19Data",
          L"CPbzWorkType20Data", L"CPbzWorkType21AData", L"CPbzWorkType21BData", L"CPbzWorkType22Data",
          L"CPbzWorkType23Data", L"CPbzWorkType24Data", L"CPbzWorkType25Data", L"CPbzWorkType26Data",
          L"CPbzWorkType49Data", L"CPbzWorkType50Data", L"CPbzWorkType51Data", L"CPbzWorkType52Data",
          L"CPbzWorkType53Data", L"CPbzWorkType56Data", L"CPbzWorkType75Data", L"CPbzWorkType84Data",
          L"CPbzWorkType100Data", L"CPbzWorkType306Data"}) {
        // The registry creates the object from nothing but the text of the name and passes
        // ownership to the caller.
        std::unique_ptr<CEavSerializable> pObject = CEavSerialClasses::GetObjectW().CreateObject(pszClass);
        // Fatal on purpose, since the next check dereferences the pointer.
        ASSERT_TRUE(pObject) << CString(pszClass);
        // Closes the circle: the name used for creating must be the one the object reports about
        // itself. A class registered under another class's name would be created without complaint
        // and be caught only here.
        EXPECT_EQ(CString(pszClass), pObject->GetSerialClassName());
    }
    // These records combine columns of an A and a B table. The rows of those tables are registered
    // on their own, as the list above shows.
    for (const wchar_t* pszJoined : {L"CPbzWorkType1Data", L"CPbzWorkType11Data", L"CPbzWorkType16Data",
                                     L"CPbzWorkType18Data", L"CPbzWorkType21Data"})
        EXPECT_FALSE(CEavSerialClasses::GetObjectW().IsRegistered(pszJoined)) << "joined records go into no backup";
}

// The statements are compared as whole texts, so the order of columns, the brackets and the
// spacing all count. The order isn't the same in each table: in WorkType2 OpeningDirection stands
// before DoubleVentDoor, and the measures run Mass1, Mass10, Mass11, Mass12, Mass2. Changing a
// column table means changing the text here too.
TEST(WorkTypeRecord, SelectTexts)
{
    // Holds text and number already taken from the column table, not the record class, so that one
    // array can serve different classes.
    struct SCase
    {
        CString strSelect;
        // Compared separately from the text. The expected number is counted by hand, for example 8
        // for WorkType1A with its columns from Article to WorkNumber.
        int iFieldCount;
        const wchar_t* pszExpected;
        int iExpectedCount;
    } aCases[] = {
        {CPbzWorkType1AData::GetColumns().GetSelectSql(), CPbzWorkType1AData::GetColumns().GetFieldCount(),
         L"SELECT Article, Mass1, Mass2, OpeningDirection, [System], [Type], Type2, WorkNumber FROM WorkType1A", 8},
        {CPbzWorkType1BData::GetColumns().GetSelectSql(), CPbzWorkType1BData::GetColumns().GetFieldCount(),
         L"SELECT Description, I_Side, InstallationType, Macro, Mass10, Mass11, Mass12, Mass3, Mass4, Mass5, Mass6, "
         L"Mass7, Mass8, Mass9, Profil_PBZ, ReferencPoint, TableNumber, WorkNumber FROM WorkType1B", 18},
        {CPbzWorkType2Data::GetColumns().GetSelectSql(), CPbzWorkType2Data::GetColumns().GetFieldCount(),
         L"SELECT Article, BottomRailDoor, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, "
         L"Mass7, Mass8, Mass9, OpeningDirection, DoubleVentDoor, PanelVent, PBZUseCaseID, ProfileFaceFitted, "
         L"ReferencPoint, [System], TableNumber, [Type] FROM WorkType2", 24},
        {CPbzWorkType3Data::GetColumns().GetSelectSql(), CPbzWorkType3Data::GetColumns().GetFieldCount(),
         L"SELECT Article, DoorRail, DoubleVentDoor, BottomRailDoor, DoorMiddleCut, Macro, Mass1, Mass10, Mass11, "
         L"Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, Mass9, OpeningDirection, ProfileFaceFitted, "
         L"PanelVent, PBZUseCaseID, ReferencPoint, [System], TableNumber, [Type] FROM WorkType3", 26},
        {CPbzWorkType6AData::GetColumns().GetSelectSql(), CPbzWorkType6AData::GetColumns().GetFieldCount(),
         L"SELECT Article, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, "
         L"Mass9, PBZUseCaseID, Position, ProfileFaceFitted, ReferencPoint, [System], TableNumber, WorkNumber FROM "
         L"WorkType6A", 21},
        {CPbzWorkType6BData::GetColumns().GetSelectSql(), CPbzWorkType6BData::GetColumns().GetFieldCount(),
         L"SELECT EDoorOpenerOffset, HandleOffsetYPassiveLeaf, LeverDoorHandleOutsideOffset, LockingPlateOffset, "
         L"TurningHandleOffset, [Type], WorkNumber, XCylinderOffset, YCylinderOffset, BoltOffset, LockBoltDistance, "
         L"LockHandleHeight FROM WorkType6B", 12},
        {CPbzWorkType10BData::GetColumns().GetSelectSql(), CPbzWorkType10BData::GetColumns().GetFieldCount(),
         L"SELECT InstallationType, LockType, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, "
         L"Mass6, Mass7, Mass8, Mass9, ReferencPoint, [System], TableNumber, WorkNumber FROM WorkType10B", 19},
    };
    // Both checks are non-fatal, so one changed statement doesn't hide the others. The second
    // prints the expected statement, as the bare number wouldn't tell which table is meant.
    for (const SCase& testCase : aCases) {
        EXPECT_EQ(CString(testCase.pszExpected), testCase.strSelect);
        EXPECT_EQ(testCase.iExpectedCount, testCase.iFieldCount) << CString(testCase.pszExpected);
    }
    // The find statement of WorkType6A brackets Position in its column list as in its WHERE clause.
    EXPECT_EQ(CString(L"SELECT Article, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, "
                      L"Mass8, Mass9, PBZUseCaseID, [Position], ProfileFaceFitted, ReferencPoint, [System], TableNumber, "
                      L"WorkNumber FROM WorkType6A WHERE Article = ? AND Macro = ? AND Mass2 = ? AND PBZUseCaseID = ? "
                      L"AND [Position] = ? AND ProfileFaceFitted = ? AND ReferencPoint = ? AND [System] = ? AND "
                      L"TableNumber = ? AND WorkNumber = ?"),
              CPbzWorkType6AData::GetColumns().GetFindSql());
}

// The names in a record's dump, in order.
template <class TRecord>
std::vector<std::string> DumpedNames(TRecord record)
{
    // The record was passed by value, so temporaries and const records can be dumped too, and
    // TransferContent works on a copy that belongs to this function.
    CEavDataTransfer transfer;
    record.TransferContent(transfer);
    // The text needs a name of its own. The regex iterator below keeps positions inside it, and a
    // temporary string would be gone while the loop still reads from it.
    const std::string strXml = transfer.GetXmlText();
    std::vector<std::string> vct;
    // Only opening tags match, because a closing tag has a slash after the bracket. So each
    // element is counted once, and elements whose names don't begin with m_ are passed over. The
    // captured name ends at the first character that can't belong to it, such as a space or the
    // closing bracket.
    const std::regex element("<(m_[A-Za-z0-9_]+)");
    for (auto it = std::sregex_iterator(strXml.begin(), strXml.end(), element); it != std::sregex_iterator(); ++it)
        vct.push_back((*it)[1]);
    // The names keep the order in which the elements stand in the text, which is what the callers
    // compare.
    return vct;
}

// The dump has an order of its own, different from that of the SELECT texts: measures run
// numerically, and the columns of both tables are merged into one sequence. Work type 1 is
// compared name by name, the others by some telling positions.
TEST(WorkTypeRecord, JoinedRecordsDumpTheirMembersInTheirOrder)
{
    const std::vector<std::string> vctOne = DumpedNames(CPbzWorkType1Data());
    // Mass1 and Mass2 come from WorkType1A and Mass3 to Mass12 from WorkType1B, yet the dump shows
    // them as one run of twelve. Type2 and Description, which the two tables also have, don't
    // appear.
    const std::vector<std::string> vctOneExpected = {
        "m_strArticle", "m_strMass1", "m_strMass2", "m_strMass3", "m_strMass4", "m_strMass5", "m_strMass6",
        "m_strMass7", "m_strMass8", "m_strMass9", "m_strMass10", "m_strMass11", "m_strMass12",
        "m_lOpeningDirection", "m_lSystem", "m_lType", "m_lI_Side", "m_lInstallationType", "m_lMacro",
        "m_lProfil_PBZ", "m_strReferencPoint", "m_lTableNumber", "m_lWorkNumber"};
    EXPECT_EQ(vctOneExpected, vctOne);

    // These three leave the work number out of their dump, unlike work types 1 and 4. This isn't
    // the same as being left out of IsAllEqual: work type 10 doesn't dump it but still compares
    // it.
    for (const auto& vctNames : {DumpedNames(CPbzWorkType6Data()), DumpedNames(CPbzWorkType9Data()),
                                 DumpedNames(CPbzWorkType10Data())}) {
        EXPECT_EQ(vctNames.end(), std::find(vctNames.begin(), vctNames.end(), "m_lWorkNumber"));
        const auto itMass2 = std::find(vctNames.begin(), vctNames.end(), "m_strMass2");
        const auto itMass10 = std::find(vctNames.begin(), vctNames.end(), "m_strMass10");
        // In alphabetical order, as in the SELECT texts, Mass10 would stand before Mass2. If Mass2
        // were missing, its iterator would be the end of the list, which isn't before anything,
        // and the check would fail.
        EXPECT_TRUE(itMass2 < itMass10) << "measures in numeric order";
    }
    const std::vector<std::string> vctFour = DumpedNames(CPbzWorkType4Data());
    // Fixes the total, so that an added or dropped member is noticed even where the places checked
    // below stay the same.
    EXPECT_EQ(22u, vctFour.size());
    // Counting starts at zero: the work number is the third name, and the measures begin with the
    // fifth.
    EXPECT_EQ("m_lWorkNumber", vctFour[2]);
    EXPECT_EQ("m_strMass1", vctFour[4]);
    EXPECT_EQ("m_strMass2", vctFour[5]);
}

// Gives each find test its own database and guard. The test framework builds a new fixture object
// for each test, so rows added by one test aren't seen through the fixture of the next.
class WorkTypeFind : public ::testing::Test
{
protected:
    // Declared before the guard on purpose: members are constructed in this order and destroyed in
    // reverse, so the database already exists when the guard is made and still exists when the
    // guard goes.
    CTestRulesDatabase m_database{false};
    CPbzDataBaseGuard m_guard;
};

TEST_F(WorkTypeFind, WorkType2FindsTheRowWhateverItsMacroReferencePointAndTableNumber)
{
    // The article contains quotes and the word AND. Pasted into a statement as plain text it would
    // end the literal early and change the condition, so a successful find shows that it is
    // treated as a value. Macro is 4711, System 7 and TableNumber 8.
    CPbzWorkType2Data row(L"DOOR 'A' AND B", 1, 4711, 3, 30404, 30406, 5, 6, L"AOL", 7, 8);
    // The constructor doesn't take Mass1. It is set here so that the comparison after the find can
    // show that columns outside the key are read back as well.
    row.SetMass1(L"H/2");
    AddRow<CPbzAdaptWorkType2Set>(row);

    // A new set, not the one used for adding the row, so the result has to come from the database.
    CPbzAdaptWorkType2Set set;
    set.Open();
    // Eight values: the constructor's eleven without Macro, ReferencPoint and TableNumber. The
    // row's 4711, AOL and 8 are given nowhere, and the row is found all the same.
    EXPECT_TRUE(set.FindData(L"DOOR 'A' AND B", 1, 3, 30404, 30406, 5, 6, 7));
    // After a successful find the row stands in m_data.
    EXPECT_TRUE(set.m_data.IsAllEqual(row)) << "the found row with its measures";
    // The last key value is System. The 8 tried here is the row's TableNumber, so the find would
    // succeed if it looked at the wrong column.
    EXPECT_FALSE(set.FindData(L"DOOR 'A' AND B", 1, 3, 30404, 30406, 5, 6, 8));
    // The same article in small letters is a different article, in line with the case-sensitive
    // comparison of the records.
    EXPECT_FALSE(set.FindData(L"door 'a' and b", 1, 3, 30404, 30406, 5, 6, 7));
    // The stored article begins with exactly this text, trailing blank included, so a comparison
    // by prefix would find the row.
    EXPECT_FALSE(set.FindData(L"DOOR ", 1, 3, 30404, 30406, 5, 6, 7));
}

TEST_F(WorkTypeFind, WorkType6AMatchesItsDoublesExactly)
{
    // The arguments follow the WHERE clause of the find statement: Macro is 1234.5678901, Position
    // 12.3456789 and System 3.0000001. They carry enough digits that formatting them with the
    // usual six significant digits would change them.
    const CPbzWorkType6AData row(L"LOCK", 1234.5678901, L"", 0, 12.3456789, 0, L"", 3.0000001, 2.0, 9);
    AddRow<CPbzAdaptWorkType6ASet>(row);
    CPbzAdaptWorkType6ASet set;
    // Empty texts are part of the key too: the row stored with an empty Mass2 and ReferencPoint
    // must be found with empty values. The set isn't opened first here, unlike in the test for
    // work type 2.
    EXPECT_TRUE(set.FindData(L"LOCK", 1234.5678901, L"", 0, 12.3456789, 0, L"", 3.0000001, 2.0, 9));
    // The same key rounded, as a number printed with six significant digits would be: 1234.57,
    // 12.3457 and 3. No tolerance is applied, so code that looks up such a row must pass on the
    // doubles unchanged.
    EXPECT_FALSE(set.FindData(L"LOCK", 1234.57, L"", 0, 12.3457, 0, L"", 3.0, 2.0, 9));
}

// Work types 11 to 306 ---------------------------------------------------------------------------------

TEST(WorkTypeRecord, LockRuleOfWorkType17StartsOpenButInitsToZero)
{
    // The default constructor fills in a preset, with some columns at 30404, a use case of 100 and
    // a position of 30351, while others such as Macro stay at 0. The long and the double columns
    // hold the number in their own type.
    CPbzWorkType17Data fresh;
    EXPECT_EQ(30404, fresh.GetLockType());
    EXPECT_EQ(30404, fresh.GetOpeningDirection());
    EXPECT_EQ(30404, fresh.GetProfil_PBZ());
    EXPECT_EQ(30404, fresh.GetProfileFaceFitted());
    EXPECT_EQ(30404.0, fresh.GetLockBoltDistance());
    EXPECT_EQ(30404.0, fresh.GetLockHandleHeight());
    EXPECT_EQ(100, fresh.GetPBZUseCaseID());
    EXPECT_EQ(30351.0, fresh.GetPosition());
    EXPECT_EQ(0, fresh.GetMacro());
    EXPECT_EQ(0, fresh.GetType());

    // Init doesn't lead back to the preset. Code that reuses one record and calls Init between
    // rows works with zeros, whereas a newly constructed record has the values above.
    CPbzWorkType17Data reset = fresh;
    reset.Init();
    EXPECT_EQ(0, reset.GetLockType());
    EXPECT_EQ(0, reset.GetOpeningDirection());
    EXPECT_EQ(0, reset.GetProfil_PBZ());
    EXPECT_EQ(0, reset.GetProfileFaceFitted());
    EXPECT_EQ(0.0, reset.GetLockBoltDistance());
    EXPECT_EQ(0.0, reset.GetLockHandleHeight());
    EXPECT_EQ(0, reset.GetPBZUseCaseID());
    EXPECT_EQ(0.0, reset.GetPosition());
    // States the difference outright. This is the reason the general check that a default record
    // equals Init leaves this class out.
    EXPECT_FALSE(reset.IsAllEqual(fresh));

    // The value constructor starts from the preset, then takes its twelve columns.
    const CPbzWorkType17Data given(L"LOCK", 1, 2.5, 3.5, 4, 5, 6, 7.5, 8, 9, 10, 11);
    CPbzWorkType17Data expected;
    // Each of the twelve columns is set by name, and Type, Info and the measures keep what the
    // default constructor gave them. The arguments are all different, so swapped parameters would
    // show.
    expected.SetArticle(L"LOCK");
    expected.SetLockType(1);
    expected.SetLockBoltDistance(2.5);
    expected.SetLockHandleHeight(3.5);
    expected.SetMacro(4);
    expected.SetOpeningDirection(5);
    expected.SetPBZUseCaseID(6);
    expected.SetPosition(7.5);
    expected.SetProfil_PBZ(8);
    expected.SetProfileFaceFitted(9);
    expected.SetSystem(10);
    expected.SetTableNumber(11);
    EXPECT_TRUE(given.IsAllEqual(expected));

    // A backup entry without a member loads 0, not the preset.
    TarmexRegisterSerialClasses();
    // The record that is stored holds 30404 and 30351 in these members, and a new record would
    // hold the same. The expected 0 can therefore come only from the default used in loading.
    EXPECT_EQ(0, LoadWithout(fresh, "m_lLockType").GetLockType());
    EXPECT_EQ(0.0, LoadWithout(fresh, "m_dPosition").GetPosition());
}

// Three ways of treating a preset: 53 loses it in Init, 56 keeps it in Init, and 100 gets it from
// the constructor that takes a running number. Don't carry over what holds for one of them to the
// others.
TEST(WorkTypeRecord, PresetsOfWorkTypes53_56And100)
{
    const CPbzWorkType53Data fresh53;
    EXPECT_EQ(30404, fresh53.GetOpeningDirection());
    EXPECT_EQ(30404, fresh53.GetProfil_PBZ());
    EXPECT_EQ(30404, fresh53.GetProfileFaceFitted());
    // Unlike work type 17, whose preset sets the use case to 100, this one leaves it at 0.
    EXPECT_EQ(0, fresh53.GetPBZUseCaseID());
    // Copied first, so that the untouched preset remains for the comparison at the end.
    CPbzWorkType53Data reset53 = fresh53;
    reset53.Init();
    EXPECT_EQ(0, reset53.GetOpeningDirection());
    EXPECT_EQ(0, reset53.GetProfil_PBZ());
    EXPECT_EQ(0, reset53.GetProfileFaceFitted());
    EXPECT_FALSE(reset53.IsAllEqual(fresh53));

    EXPECT_EQ(30404, CPbzWorkType56Data().GetProfileFaceFitted());
    // The constructor with an argument sets the preset too, not only the default one.
    EXPECT_EQ(30404, CPbzWorkType56Data(3).GetProfileFaceFitted());
    // Filled with other values beforehand, so the 30404 after Init is shown to be set by Init and
    // not left over from construction.
    CPbzWorkType56Data reset56 = MakeDistinctRecord<CPbzWorkType56Data>(1);
    reset56.Init();
    EXPECT_EQ(30404, reset56.GetProfileFaceFitted());

    // The one argument is LfdNr, as the expected record below shows.
    const CPbzWorkType100Data hundred(7);
    // The expected record is put together from the column table, not from a default-constructed
    // record. That way the test doesn't lean on the very defaults it is meant to check.
    CPbzWorkType100Data expected = MakeDistinctRecord<CPbzWorkType100Data>(1);
    // Each column is overwritten with the zero value of its own type, so the seed leaves no trace
    // in the columns. Only after this may the preset values be laid on top; in the other order
    // they would be wiped out.
    for (const auto& column : CPbzWorkType100Data::GetColumns().GetColumns())
        column.SetValue(expected, DbiColumns::ZeroValue(column.GetType()));
    // Exactly these ten columns carry 30404. They are set by column name, so a misspelt one is
    // reported by WithColumn instead of being skipped silently.
    for (const wchar_t* pszAny : {L"BottomRailDoor", L"DoubleVentDoor", L"DoorMiddleCut", L"DoorRail", L"I_Side",
                                  L"InstallationType", L"OpeningDirection", L"Profil_PBZ", L"ProfileFaceFitted",
                                  L"PanelVent"})
        expected = WithColumn(expected, pszAny, 30404L);
    expected.SetPBZUseCaseID(100);
    expected.SetLfdNr(7);
    EXPECT_TRUE(hundred.IsAllEqual(expected));
    // Position and LockType are zero here but preset in work type 17, which makes them easy to
    // confuse. They are spelled out although the comparison above already covers them.
    EXPECT_EQ(0.0, hundred.GetPosition());
    EXPECT_EQ(0, hundred.GetLockType());
    EXPECT_TRUE(hundred.GetLock().IsEmpty());
}

TEST(WorkTypeRecord, ValueConstructorsTakeTheirColumnsInTheirOwnOrder)
{
    // Work type 53 takes its key in the order of operator<, the profile columns last.
    const CPbzWorkType53Data fiftyThree(L"ART", 1, 2, L"EUL", 3, 4, 5, 6, 7, L"PROF");
    // All ten columns are set by name afterwards, among them the three that a new record presets
    // to 30404, so the comparison shows that the arguments replace the preset.
    CPbzWorkType53Data expected53;
    expected53.SetArticle(L"ART");
    expected53.SetMacro(1);
    expected53.SetPBZUseCaseID(2);
    expected53.SetReferencPoint(L"EUL");
    expected53.SetSystem(3);
    expected53.SetTableNumber(4);
    expected53.SetOpeningDirection(5);
    expected53.SetProfil_PBZ(6);
    expected53.SetProfileFaceFitted(7);
    expected53.SetProfile(L"PROF");
    EXPECT_TRUE(fiftyThree.IsAllEqual(expected53));

    // Work type 25 takes Macro and Mass2, which identify it, and not Mass1, which its find key uses.
    const CPbzWorkType25Data twentyFive(L"ART", 1, L"M2", 2, 3, 4, 5, 6, L"AOL", 7, 8);
    // Mass1 is left untouched, so the comparison also proves that the constructor doesn't put M2
    // there. A caller who wants to find a row by this record has to set Mass1 separately.
    CPbzWorkType25Data expected25;
    expected25.SetArticle(L"ART");
    expected25.SetMacro(1);
    expected25.SetMass2(L"M2");
    expected25.SetOpeningDirection(2);
    expected25.SetInstallationType(3);
    expected25.SetProfileFaceFitted(4);
    expected25.SetPanelVent(5);
    expected25.SetHDProfile(6);
    expected25.SetReferencPoint(L"AOL");
    expected25.SetSystem(7);
    expected25.SetTableNumber(8);
    EXPECT_TRUE(twentyFive.IsAllEqual(expected25));

    // Work type 21A takes its doubles as doubles; Type stays 0.
    const CPbzWorkType21AData twentyOneA(L"ART", 1.5, 512.9, 100.0, L"EUL", -3.7, 4);
    // The values have fractions so that a detour through a whole number would be noticed: 1.5
    // would become 1, 512.9 would become 512 and -3.7 would become -3.
    EXPECT_EQ(1.5, twentyOneA.GetInstallationType());
    EXPECT_EQ(512.9, twentyOneA.GetMacro());
    EXPECT_EQ(-3.7, twentyOneA.GetTableNumber());
    EXPECT_EQ(0, twentyOneA.GetType());
}

// Pairs of records in which an earlier and a later column disagree. Where several steps follow,
// the column that decided is made equal and the next one has to decide, which walks down the order
// one column at a time. Reordering the comparisons in an operator< changes how rows are sorted and
// fails here.
TEST(WorkTypeRecord, OrderColumnsOfWorkTypes11To306)
{
    // 17 compares the lock measures after TableNumber.
    CPbzWorkType17Data lock1;
    CPbzWorkType17Data lock2;
    // TableNumber says lock2 is less (1 against 2), LockBoltDistance says lock1 is (1.0 against
    // 2.0). Only an order that looks at TableNumber first gives the result below.
    lock1.SetTableNumber(2);
    lock1.SetLockBoltDistance(1.0);
    lock2.SetTableNumber(1);
    lock2.SetLockBoltDistance(2.0);
    EXPECT_TRUE(lock2 < lock1);
    EXPECT_FALSE(lock1 < lock2);
    // TableNumber is now equal on both sides, so the distances 1.0 and 2.0 decide and the result
    // turns round.
    lock2.SetTableNumber(2);
    EXPECT_TRUE(lock1 < lock2) << "then LockBoltDistance";
    lock2.SetLockBoltDistance(1.0);
    // lock1 never had its height set and still holds the preset 30404.0 from the constructor.
    // 30405.0 is therefore the greater value by one, and lock1 is less. A change of the preset
    // would affect this step.
    lock2.SetLockHandleHeight(30405.0);
    EXPECT_TRUE(lock1 < lock2) << "then LockHandleHeight";

    // 22 compares TableNumber before OpeningDirection.
    CPbzWorkType22Data door1;
    CPbzWorkType22Data door2;
    // door1 is less by OpeningDirection and door2 by TableNumber, so the expected door2 < door1
    // shows which of them is compared first.
    door1.SetOpeningDirection(1);
    door1.SetTableNumber(2);
    door2.SetOpeningDirection(2);
    door2.SetTableNumber(1);
    EXPECT_TRUE(door2 < door1);

    // 25: HD_Profile before ProfileFaceFitted, then InstallationType.
    CPbzWorkType25Data hd1;
    CPbzWorkType25Data hd2;
    // hd1 has 1, 2, 2 and hd2 has 2, 1, 1 in the order HD_Profile, ProfileFaceFitted,
    // InstallationType. Only the first column favours hd1, so it must be the one that decides.
    hd1.SetHDProfile(1);
    hd1.SetProfileFaceFitted(2);
    hd1.SetInstallationType(2);
    hd2.SetHDProfile(2);
    hd2.SetProfileFaceFitted(1);
    hd2.SetInstallationType(1);
    EXPECT_TRUE(hd1 < hd2);
    EXPECT_FALSE(hd2 < hd1);
    // With HD_Profile equal, ProfileFaceFitted decides with 1 against 2, and hd2 becomes the
    // smaller one.
    hd2.SetHDProfile(1);
    EXPECT_TRUE(hd2 < hd1) << "ProfileFaceFitted decides";
    // Now both leading columns are equal, and only InstallationType, 1 against 2, is left to tell
    // them apart.
    hd2.SetProfileFaceFitted(2);
    EXPECT_TRUE(hd2 < hd1) << "then InstallationType";

    // 26: PBZUseCaseID before ReferencPoint.
    CPbzWorkType26Data use1;
    CPbzWorkType26Data use2;
    // The use case favours use1 and the reference point favours use2, as "a" sorts before "b".
    // Once the use cases are made equal below, the reference point decides and the order is
    // reversed.
    use1.SetPBZUseCaseID(1);
    use1.SetReferencPoint(L"b");
    use2.SetPBZUseCaseID(2);
    use2.SetReferencPoint(L"a");
    EXPECT_TRUE(use1 < use2);
    use2.SetPBZUseCaseID(1);
    EXPECT_TRUE(use2 < use1);

    // 53: the profile and direction columns come after TableNumber.
    CPbzWorkType53Data profile1;
    CPbzWorkType53Data profile2;
    // The smaller TableNumber belongs to profile1, the smaller OpeningDirection to profile2. The
    // presets in the other columns are the same on both sides and cancel out.
    profile1.SetTableNumber(1);
    profile1.SetOpeningDirection(2);
    profile2.SetTableNumber(2);
    profile2.SetOpeningDirection(1);
    EXPECT_TRUE(profile1 < profile2);

    // 84 and 306: for equal Article, Macro, Mass1, OpeningDirection and Profile the smaller use case is
    // less, whatever follows; no record is less than itself.
    CPbzWorkType84Data side84a(L"A", 1, L"M", 2, L"P", 1, 9, L"Z", 9, 9);
    // Use case 2 against 1, but each later column is smaller here: 0, A, 0, 0 against 9, Z, 9, 9.
    // An order that let a later column overrule the use case would report both records as less
    // than each other, which sorted containers and std::sort can't cope with.
    const CPbzWorkType84Data side84b(L"A", 1, L"M", 2, L"P", 2, 0, L"A", 0, 0);
    EXPECT_TRUE(side84a < side84b);
    EXPECT_FALSE(side84b < side84a);
    // A record compared with itself must not be less. Sorting and sorted containers require this
    // of any operator<.
    EXPECT_FALSE(side84a < side84a);
    const CPbzWorkType306Data side306a(L"A", 1, L"M", 2, L"P", 1, 9, L"Z", 9, 9);
    const CPbzWorkType306Data side306b(L"A", 1, L"M", 2, L"P", 2, 0, L"A", 0, 0);
    EXPECT_TRUE(side306a < side306b);
    EXPECT_FALSE(side306b < side306a);
    EXPECT_FALSE(side306a < side306a);
}

// Besides the order of columns these texts hold each table's own use of brackets. WorkType14
// writes Type without them in both statements; WorkType15 does so in its SELECT but writes [Type]
// in its find statement. The WHERE clauses also show that the find key isn't the same thing as
// operator==: for WorkType25 it has Mass1 but neither Macro nor Mass2.
TEST(WorkTypeRecord, SelectAndFindTextsOfWorkTypes11To306)
{
    // The same layout as in the earlier test of SELECT texts, except that strSql may hold either
    // the SELECT or the find statement. A table can therefore appear twice, with the same field
    // count both times.
    struct SCase
    {
        CString strSql;
        int iFieldCount;
        const wchar_t* pszExpected;
        int iExpectedCount;
    } aCases[] = {
        {CPbzWorkType11AData::GetColumns().GetSelectSql(), CPbzWorkType11AData::GetColumns().GetFieldCount(),
         L"SELECT Article, Description, Mass3, Mass4, [System], [Type], WorkNumber FROM WorkType11A", 7},
        {CPbzWorkType11BData::GetColumns().GetSelectSql(), CPbzWorkType11BData::GetColumns().GetFieldCount(),
         L"SELECT Description, InstallationType, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass5, Mass6, Mass7, "
         L"Mass8, Mass9, PBZUseCaseID, ReferencPoint, [System], TableNumber, WorkNumber FROM WorkType11B", 18},
        {CPbzWorkType14Data::GetColumns().GetSelectSql(), CPbzWorkType14Data::GetColumns().GetFieldCount(),
         L"SELECT Article, InstallationType, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, "
         L"Mass7, Mass8, Mass9, OpeningDirection, PBZUseCaseID, ProfileFaceFitted, ReferencPoint, [System], "
         L"TableNumber, Type FROM WorkType14", 22},
        {CPbzWorkType14Data::GetColumns().GetFindSql(), CPbzWorkType14Data::GetColumns().GetFieldCount(),
         L"SELECT Article, InstallationType, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, "
         L"Mass7, Mass8, Mass9, OpeningDirection, PBZUseCaseID, ProfileFaceFitted, ReferencPoint, [System], "
         L"TableNumber, Type FROM WorkType14 WHERE Article = ? AND InstallationType = ? AND Macro = ? AND Mass1 = ? "
         L"AND Mass2 = ? AND PBZUseCaseID = ? AND ReferencPoint = ? AND [System] = ? AND TableNumber = ?", 22},
        {CPbzWorkType15Data::GetColumns().GetSelectSql(), CPbzWorkType15Data::GetColumns().GetFieldCount(),
         L"SELECT Article, HandleOffsetYPassiveLeaf, InstallationType, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, "
         L"Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, Mass9, PBZUseCaseID, ProfileFaceFitted, ReferencPoint, "
         L"[System], TableNumber, Type FROM WorkType15", 22},
        {CPbzWorkType15Data::GetColumns().GetFindSql(), CPbzWorkType15Data::GetColumns().GetFieldCount(),
         L"SELECT Article, HandleOffsetYPassiveLeaf, InstallationType, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, "
         L"Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, Mass9, PBZUseCaseID, ProfileFaceFitted, ReferencPoint, "
         L"[System], TableNumber, [Type] FROM WorkType15 WHERE Article = ? AND InstallationType = ? AND Macro = ? "
         L"AND PBZUseCaseID = ? AND ProfileFaceFitted = ? AND ReferencPoint = ? AND [System] = ? AND "
         L"TableNumber = ?", 22},
        {CPbzWorkType16AData::GetColumns().GetSelectSql(), CPbzWorkType16AData::GetColumns().GetFieldCount(),
         L"SELECT Article, InstallationType, Profile, [System], WorkNumber FROM WorkType16A", 5},
        {CPbzWorkType17Data::GetColumns().GetFindSql(), CPbzWorkType17Data::GetColumns().GetFieldCount(),
         L"SELECT Article, Info, LockType, LockBoltDistance, LockHandleHeight, Macro, Mass1, Mass10, Mass11, Mass12, "
         L"Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, Mass9, OpeningDirection, PBZUseCaseID, [Position], "
         L"Profil_PBZ, ProfileFaceFitted, ReferencPoint, [System], TableNumber, [Type] FROM WorkType17 WHERE "
         L"Article = ? AND LockType = ? AND LockBoltDistance = ? AND LockHandleHeight = ? AND Macro = ? AND "
         L"OpeningDirection = ? AND PBZUseCaseID = ? AND [Position] = ? AND Profil_PBZ = ? AND "
         L"ProfileFaceFitted = ? AND [System] = ? AND TableNumber = ?", 27},
        {CPbzWorkType18AData::GetColumns().GetFindSql(), CPbzWorkType18AData::GetColumns().GetFieldCount(),
         L"SELECT Article, [System], [Type], WorkNumber FROM WorkType18A WHERE Article = ? AND [System] = ? AND "
         L"WorkNumber = ?", 4},
        {CPbzWorkType18BData::GetColumns().GetSelectSql(), CPbzWorkType18BData::GetColumns().GetFieldCount(),
         L"SELECT DoorMiddleCut, LfdNr, [Lock], LockType, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, "
         L"Mass5, Mass6, Mass7, Mass8, Mass9, PBZUseCaseID, Profil_PBZ, Profile, RebateProfile, ReferencPoint, "
         L"TableNumber, WorkNumber FROM WorkType18B", 24},
        {CPbzWorkType21AData::GetColumns().GetSelectSql(), CPbzWorkType21AData::GetColumns().GetFieldCount(),
         L"SELECT Article, InstallationType, Macro, PBZUseCaseID, ReferencPoint, TableNumber, [Type], WorkNumber "
         L"FROM WorkType21A", 8},
        {CPbzWorkType21BData::GetColumns().GetSelectSql(), CPbzWorkType21BData::GetColumns().GetFieldCount(),
         L"SELECT Distance, InstallationType, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, "
         L"Mass7, Mass8, Mass9, WorkNumber FROM WorkType21B", 15},
        {CPbzWorkType24Data::GetColumns().GetSelectSql(), CPbzWorkType24Data::GetColumns().GetFieldCount(),
         L"SELECT Article, InstallationType, LfdNr, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, "
         L"Mass6, Mass7, Mass8, Mass9, OpeningDirection, PBZUseCaseID, Profil_PBZ, HD_Profile, RebateProfile, "
         L"ReferencPoint, [System], TableNumber, [Type], Type2 FROM WorkType24", 26},
        {CPbzWorkType25Data::GetColumns().GetFindSql(), CPbzWorkType25Data::GetColumns().GetFieldCount(),
         L"SELECT Article, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, "
         L"Mass9, OpeningDirection, InstallationType, ProfileFaceFitted, PanelVent, HD_Profile, ReferencPoint, "
         L"[System], TableNumber, [Type], Type2 FROM WorkType25 WHERE Article = ? AND Mass1 = ? AND "
         L"OpeningDirection = ? AND InstallationType = ? AND ProfileFaceFitted = ? AND PanelVent = ? AND "
         L"HD_Profile = ? AND ReferencPoint = ? AND [System] = ? AND TableNumber = ?", 24},
        {CPbzWorkType53Data::GetColumns().GetSelectSql(), CPbzWorkType53Data::GetColumns().GetFieldCount(),
         L"SELECT Article, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, "
         L"Mass9, PBZUseCaseID, OpeningDirection, Profil_PBZ, ProfileFaceFitted, Profile, ReferencPoint, [System], "
         L"TableNumber, [Type] FROM WorkType53", 23},
        {CPbzWorkType100Data::GetColumns().GetSelectSql(), CPbzWorkType100Data::GetColumns().GetFieldCount(),
         L"SELECT Article, BottomRailDoor, DoorMiddleCut, DoorRail, DoubleVentDoor, I_Side, InstallationType, LfdNr, "
         L"[Lock], LockType, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, "
         L"Mass9, OpeningDirection, PBZUseCaseID, [Position], Profil_PBZ, Profile, ProfileFaceFitted, PanelVent, "
         L"RebateProfile, ReferencPoint, [System], TableNumber, [Type] FROM WorkType100", 35},
        {CPbzWorkType306Data::GetColumns().GetSelectSql(), CPbzWorkType306Data::GetColumns().GetFieldCount(),
         L"SELECT Article, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, "
         L"Mass9, OpeningDirection, Profile, PBZUseCaseID, InstallType, ReferencPoint, [System], TableNumber FROM "
         L"WorkType306", 21},
    };
    // A row that fails doesn't stop the loop, so one run reports all statements that have changed.
    for (const SCase& testCase : aCases) {
        EXPECT_EQ(CString(testCase.pszExpected), testCase.strSql);
        EXPECT_EQ(testCase.iExpectedCount, testCase.iFieldCount) << CString(testCase.pszExpected);
    }
    // The field counts of the other tables.
    EXPECT_EQ(18, CPbzWorkType12Data::GetColumns().GetFieldCount());
    // For these tables only the number of columns is fixed here, not the wording of the statement.
    // A column added to one of them shows up as a count that is off by one.
    EXPECT_EQ(19, CPbzWorkType13Data::GetColumns().GetFieldCount());
    EXPECT_EQ(17, CPbzWorkType16BData::GetColumns().GetFieldCount());
    EXPECT_EQ(20, CPbzWorkType19Data::GetColumns().GetFieldCount());
    EXPECT_EQ(22, CPbzWorkType20Data::GetColumns().GetFieldCount());
    EXPECT_EQ(23, CPbzWorkType22Data::GetColumns().GetFieldCount());
    EXPECT_EQ(20, CPbzWorkType23Data::GetColumns().GetFieldCount());
    EXPECT_EQ(20, CPbzWorkType26Data::GetColumns().GetFieldCount());
    EXPECT_EQ(20, CPbzWorkType49Data::GetColumns().GetFieldCount());
    EXPECT_EQ(18, CPbzWorkType50Data::GetColumns().GetFieldCount());
    EXPECT_EQ(22, CPbzWorkType51Data::GetColumns().GetFieldCount());
    EXPECT_EQ(19, CPbzWorkType52Data::GetColumns().GetFieldCount());
    EXPECT_EQ(25, CPbzWorkType56Data::GetColumns().GetFieldCount());
    EXPECT_EQ(18, CPbzWorkType75Data::GetColumns().GetFieldCount());
    EXPECT_EQ(21, CPbzWorkType84Data::GetColumns().GetFieldCount());
}

// The column is called HD_Profile in the table, but the member is written without the underscore.
// Both the dump and the backup use the member's name, so renaming the member would change the text
// of both.
TEST(WorkTypeRecord, HDProfileIsHeldAndWrittenAsHDProfile)
{
    CPbzWorkType24Data record = MakeDistinctRecord<CPbzWorkType24Data>(1);
    // A recognisable value, so that the search in the backup text can tie the name and the content
    // together.
    record.SetHDProfile(4711);
    const std::vector<std::string> vctNames = DumpedNames(record);
    EXPECT_NE(vctNames.end(), std::find(vctNames.begin(), vctNames.end(), "m_lHDProfile"));
    CEavSerialize store(true);
    store.WriteObject("ROW", record);
    // The part [^>]* allows for attributes in the tag. The 4711 must stand directly between the
    // tag's end and the next bracket, so a longer number containing these digits wouldn't match.
    EXPECT_TRUE(std::regex_search(store.GetXmlText(), std::regex("<m_lHDProfile[^>]*>4711<")));
}

// Gives m_strMass1 to m_strMass12 in numeric order, the order in which the joined records dump
// their measures.
std::vector<std::string> MassNames()
{
    std::vector<std::string> vct;
    // Starts at 1 and includes 12, as the measures are numbered from one.
    for (int i = 1; i <= 12; ++i)
        vct.push_back("m_strMass" + std::to_string(i));
    return vct;
}

// The names of a dump: the given names, the twelve measures in numeric order at the place of "MASS".
std::vector<std::string> DumpOf(std::initializer_list<const char*> lstNames)
{
    std::vector<std::string> vct;
    for (const char* pszName : lstNames) {
        // The name is turned into a std::string so that its characters are compared; comparing two
        // const char pointers would compare addresses. "MASS" can't be mistaken for a member,
        // since member names here begin with m_.
        if (std::string(pszName) == "MASS") {
            const std::vector<std::string> vctMass = MassNames();
            // One placeholder becomes twelve entries at this spot, so the names listed after it
            // move back by eleven places.
            vct.insert(vct.end(), vctMass.begin(), vctMass.end());
        } else {
            vct.push_back(pszName);
        }
    }
    return vct;
}

// Whole dumps are compared, so a missing, an extra and a moved member all fail. Work types 16 and
// 18 write their work number, 11 and 21 don't. The measures also sit in different places: after
// Macro in 16 and 18, directly after Article in 21.
TEST(WorkTypeRecord, JoinedRecordsOf11To21DumpTheirMembersInTheirOrder)
{
    EXPECT_EQ(DumpOf({"m_strArticle", "m_lType", "MASS", "m_lSystem", "m_lPBZUseCaseID", "m_lInstallationType",
                      "m_lMacro", "m_strReferencPoint", "m_lTableNumber"}),
              DumpedNames(CPbzWorkType11Data()));
    EXPECT_EQ(DumpOf({"m_lMacro", "MASS", "m_lOpeningDirection", "m_strReferencPoint", "m_lTableNumber",
                      "m_strArticle", "m_strProfile", "m_lSystem", "m_lWorkNumber"}),
              DumpedNames(CPbzWorkType16Data()));
    EXPECT_EQ(DumpOf({"m_strArticle", "m_lSystem", "m_lType", "m_lWorkNumber", "m_lDoorMiddleCut", "m_strLock",
                      "m_lLockType", "m_lMacro", "MASS", "m_strProfile", "m_strRebateProfile", "m_lPBZUseCaseID",
                      "m_lProfil_PBZ", "m_strReferencPoint", "m_lTableNumber"}),
              DumpedNames(CPbzWorkType18Data()));
    EXPECT_EQ(DumpOf({"m_strArticle", "MASS", "m_strDistance", "m_lType", "m_lMacro", "m_lPBZUseCaseID",
                      "m_strReferencPoint", "m_lTableNumber", "m_lInstallationType"}),
              DumpedNames(CPbzWorkType21Data()));
}

TEST_F(WorkTypeFind, WorkType25SeeksByMass1WhateverMacroAndMass2)
{
    // The second and third arguments are Macro, 500, and Mass2, H/2. Mass1 isn't among the
    // arguments and has to be set by its setter.
    CPbzWorkType25Data row(L"ART", 500, L"H/2", 1, 2, 3, 4, 5, L"AOL", 6, 7);
    row.SetMass1(L"10");
    AddRow<CPbzAdaptWorkType25Set>(row);

    // Differs from the stored row in Macro and Mass2 alone, the two columns that identify a record
    // but don't appear in the WHERE clause of the find statement.
    CPbzWorkType25Data key(L"ART", 501, L"other", 1, 2, 3, 4, 5, L"AOL", 6, 7);
    key.SetMass1(L"10");
    CPbzAdaptWorkType25Set set;
    EXPECT_TRUE(set.FindData(key)) << "a row differing only in Macro and Mass2";
    // The set now holds the stored row with Macro 500 and Mass2 H/2, not the values from the key.
    // Code that goes on working after a find must read m_data and not its own key.
    EXPECT_TRUE(set.m_data.IsAllEqual(row));
    // Shows the two rules side by side: the find treats key and row as a match while operator==
    // calls them different. A successful find must not be taken as proof of equality.
    EXPECT_FALSE(key == row);
    key.SetMass1(L"11");
    EXPECT_FALSE(set.FindData(key)) << "Mass1 is part of the find key";
}

// The mirror image of work type 25: here operator== is the looser rule and the find key the
// stricter one, because WorkNumber counts only for the find.
TEST_F(WorkTypeFind, WorkType18AFindTellsRowsOfOneArticleAndSystemApart)
{
    const CPbzWorkType18AData first(L"ART", 30, 1);
    CPbzWorkType18AData second(L"ART", 30, 2);
    // Type is set on the second row only, so it later shows which of the two rows was found.
    second.SetType(31000);
    // Equal, and neither less than the other: in a sorted container without duplicates such as
    // std::set only one of these two would be kept, although they are separate rows in the table.
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first < second);
    EXPECT_FALSE(second < first);
    AddRow<CPbzAdaptWorkType18ASet>(first);
    AddRow<CPbzAdaptWorkType18ASet>(second);

    CPbzAdaptWorkType18ASet set;
    // Fatal, because the checks that follow read m_data, which says something about the row only
    // if the find succeeded.
    ASSERT_TRUE(set.FindData(second));
    EXPECT_EQ(2, set.m_data.GetWorkNumber());
    EXPECT_EQ(31000, set.m_data.GetType());
    // The key is given as separate values this time, and the same set is used again. The first row
    // has to replace the second one in m_data, as its Type of 0 shows.
    ASSERT_TRUE(set.FindData(L"ART", 30L, 1L));
    EXPECT_EQ(0, set.m_data.GetType());
    // Article and System match two rows, but no row has work number 3. A find that ignored the
    // work number would succeed here.
    EXPECT_FALSE(set.FindData(L"ART", 30L, 3L));
}

TEST_F(WorkTypeFind, WorkType21BFindStandsOnTheFirstRowOfItsWorkNumber)
{
    // The row with work number 6 is added first, so simply standing on the first row of the table
    // would give "other". The three rows with work number 5 differ only in Distance, which tells
    // them apart after the find.
    for (const auto& [lWorkNumber, pszDistance] :
         std::vector<std::pair<long, const wchar_t*>>{{6, L"other"}, {5, L"first"}, {5, L"second"}, {5, L"third"}}) {
        CPbzWorkType21BData row(lWorkNumber);
        row.SetDistance(pszDistance);
        AddRow<CPbzAdaptWorkType21BSet>(row);
    }
    CPbzAdaptWorkType21BSet set;
    // The key is the work number alone and fits three rows. The find reports success once and
    // stands on the one that was added first; it is up to the caller to move on to the others.
    ASSERT_TRUE(set.FindData(5L));
    EXPECT_EQ(CString(L"first"), set.m_data.GetDistance());
    // A work number without rows gives false, even though the set stood on a row just before.
    EXPECT_FALSE(set.FindData(7L));
}

} // namespace

