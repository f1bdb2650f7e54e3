// The conversions of the work-article record to and from the rows of all thirty-six work types: every
// column of a table is carried or left out on purpose, a row read and written back gives every carried
// column back, and the particulars of single work types (fixed text numbers, value conversions).

#include "fittings/PbzWorkArticleColumnMap.h"
#include "fittings/PbzWorkArticleData.h"
#include "worktypes/WorkType100Set.h"
#include "worktypes/WorkType10Set.h"
#include "worktypes/WorkType11Set.h"
#include "worktypes/WorkType12Set.h"
#include "worktypes/WorkType13Set.h"
#include "worktypes/WorkType14Set.h"
#include "worktypes/WorkType15Set.h"
#include "worktypes/WorkType16Set.h"
#include "worktypes/WorkType17Set.h"
#include "worktypes/WorkType18Set.h"
#include "worktypes/WorkType19Set.h"
#include "worktypes/WorkType1Set.h"
#include "worktypes/WorkType20Set.h"
#include "worktypes/WorkType21Set.h"
#include "worktypes/WorkType22Set.h"
#include "worktypes/WorkType23Set.h"
#include "worktypes/WorkType24Set.h"
#include "worktypes/WorkType25Set.h"
#include "worktypes/WorkType26Set.h"
#include "worktypes/WorkType2Set.h"
#include "worktypes/WorkType306Set.h"
#include "worktypes/WorkType3Set.h"
#include "worktypes/WorkType49Set.h"
#include "worktypes/WorkType4Set.h"
#include "worktypes/WorkType50Set.h"
#include "worktypes/WorkType51Set.h"
#include "worktypes/WorkType52Set.h"
#include "worktypes/WorkType53Set.h"
#include "worktypes/WorkType56Set.h"
#include "worktypes/WorkType5Set.h"
#include "worktypes/WorkType6Set.h"
#include "worktypes/WorkType75Set.h"
#include "worktypes/WorkType7Set.h"
#include "worktypes/WorkType84Set.h"
#include "worktypes/WorkType8Set.h"
#include "worktypes/WorkType9Set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Record = CPbzWorkArticleData;

// The column names of the table records of a work type (the A and B tables of a split one).
template <class... TTables>
std::set<CString> TableColumns()
{
    // The fold over the comma operator runs the lambda once per table, so the A and B tables of a
    // split work type end up in one set. A name that occurs in both tables is held once.
    std::set<CString> set;
    (
        [&] {
            for (const auto& column : TTables::GetColumns().GetColumns())
                set.insert(column.GetName());
        }(),
        ...);
    return set;
}

// Every column of the row a value of its own: texts "T<i>", numbers 1000 + i (whole, so that a double
// column held in a long member comes back whole, and never 0, which work type 6 reads as another value).
template <class TRecord>
TRecord DistinctRow()
{
    TRecord row;
    const auto& vct = TRecord::GetColumns().GetColumns();
    // The column index makes the values distinct: column 0 gets "T0" if it is a text, column 3
    // gets 1003 if it is not. Two columns mixed up by a conversion therefore come back as a
    // difference, which equal or default values would hide.
    for (size_t i = 0; i < vct.size(); ++i) {
        if (vct[i].GetType() == EDbiColumnType::eText)
            vct[i].SetValue(row, CDbiValue(CString(L"T") + CString(std::to_wstring(i).c_str())));
        else
            vct[i].SetValue(row, CDbiValue(static_cast<long>(1000 + i)));
    }
    return row;
}

// The columns of got that differ from want, among names (all columns when names is empty).
template <class TRecord>
std::vector<std::string> Differences(const TRecord& got, const TRecord& want, const std::set<CString>& names)
{
    std::vector<std::string> vct;
    for (const auto& column : TRecord::GetColumns().GetColumns()) {
        // A column counts only when its name is in names, so an empty set compares nothing. The
        // round trip relies on that when every column is carried back and setKept is empty.
        if (names.count(column.GetName()) && column.CompareValue(got, want) != 0)
            vct.push_back(column.GetName().ToUtf8());
    }
    return vct;
}

// Hides the record, recordset and table types of one work type behind plain values and two
// functions, so that a single parameterised test class can run over all the work types. Case fills
// it, AllWorkTypes lists it and the two parameterised tests read it through GetParam.
struct SWorkTypeCase
{
    // Expected answer of GetWorkTypeID after SetData, and the number in the test's name. It must
    // be unique in the list, since googletest refuses duplicate test names.
    long lWorkType;
    std::set<CString> setNotCarried;           // table columns the work type leaves out
    std::set<CString> setTableColumns;         // of its table or its A and B tables
    // Builds the column map only when called. The map's constructor can throw, and this way it
    // throws inside the test of that work type instead of while the list of cases is being built.
    std::function<std::vector<CString>()> fnCarried;
    // Reads a row with a value in every column and writes it back into a fresh record and into the
    // recordset's row; answers the columns that did not come back, and the work type SetData gave.
    std::function<std::vector<std::string>(long&)> fnRoundTrip;
};

// TRecord holds the whole row of the work type, while TTables names the table records whose
// columns must be accounted for: the same class for a single table, the A and B classes for a
// split one. N is a template parameter, so both lambdas can use it without capturing anything.
template <long N, class TRecord, class TSet, class... TTables>
SWorkTypeCase Case(std::set<CString> setNotCarried)
{
    SWorkTypeCase c;
    c.lWorkType = N;
    c.setNotCarried = std::move(setNotCarried);
    c.setTableColumns = TableColumns<TTables...>();
    c.fnCarried = [] { return CPbzWorkArticleColumnMap<TRecord>(N).GetCarriedColumns(); };
    c.fnRoundTrip = [](long& lWorkTypeID) {
        const std::vector<CString> vctCarried = CPbzWorkArticleColumnMap<TRecord>(N).GetCarriedColumns();
        // setBack is what must return from the round trip: the carried columns, less what is only
        // read.
        std::set<CString> setBack(vctCarried.begin(), vctCarried.end());
        // Taking Type out of setBack moves it into setKept below, so for work type 52 the test
        // demands that a fresh record's Type stays at its default.
        if (N == 52)
            setBack.erase(L"Type"); // read, never written back
        std::set<CString> setAll;
        for (const auto& column : TRecord::GetColumns().GetColumns())
            setAll.insert(column.GetName());
        std::set<CString> setKept; // what no conversion writes keeps the fresh record's value
        // std::set_difference needs both ranges sorted by the same order, which two sets of
        // CString give. For work type 17 the Info column ends up in setKept.
        std::set_difference(setAll.begin(), setAll.end(), setBack.begin(), setBack.end(),
                            std::inserter(setKept, setKept.end()));

        const TRecord row = DistinctRow<TRecord>();
        Record article;
        // The work type comes from the class of the row and not from a column: the numbers
        // DistinctRow puts into the columns start at 1000, above every work type in the list.
        article.SetData(row);
        lWorkTypeID = article.GetWorkTypeID();

        std::vector<std::string> vct;
        // The target is a default record, so a carried column that GetData fails to write still
        // has its default and differs from the row.
        TRecord fresh;
        article.GetData(fresh);
        for (const std::string& str : Differences(fresh, row, setBack))
            vct.push_back("record: " + str);
        // The opposite check: a column outside setBack must still equal that of a default record,
        // so GetData may not write it.
        for (const std::string& str : Differences(fresh, TRecord(), setKept))
            vct.push_back("record, not carried: " + str);
        // The recordset overload of GetData fills m_data. Only the columns expected back are
        // compared on this side.
        TSet set;
        article.GetData(set);
        for (const std::string& str : Differences(set.m_data, row, setBack))
            vct.push_back("recordset row: " + str);
        // An empty result means that nothing was lost; otherwise each entry names the target and
        // the column.
        return vct;
    };
    return c;
}

// Each entry feeds both parameterised tests. The names in braces are the table columns left out on
// purpose; a column added to a table later has to be mapped or listed here, or the first test
// fails. A split work type lists its A and B records after the recordset, a single table repeats
// the record class.
std::vector<SWorkTypeCase> AllWorkTypes()
{
    return {
        Case<1, CPbzWorkType1Data, CPbzAdaptWorkType1Set, CPbzWorkType1AData, CPbzWorkType1BData>({L"Type2", L"Description"}),
        Case<2, CPbzWorkType2Data, CPbzAdaptWorkType2Set, CPbzWorkType2Data>({}),
        Case<3, CPbzWorkType3Data, CPbzAdaptWorkType3Set, CPbzWorkType3Data>({}),
        Case<4, CPbzWorkType4Data, CPbzAdaptWorkType4Set, CPbzWorkType4AData, CPbzWorkType4BData>({}),
        Case<5, CPbzWorkType5Data, CPbzAdaptWorkType5Set, CPbzWorkType5AData, CPbzWorkType5BData>({}),
        Case<6, CPbzWorkType6Data, CPbzAdaptWorkType6Set, CPbzWorkType6AData, CPbzWorkType6BData>({L"Description"}),
        Case<7, CPbzWorkType7Data, CPbzAdaptWorkType7Set, CPbzWorkType7Data>({}),
        Case<8, CPbzWorkType8Data, CPbzAdaptWorkType8Set, CPbzWorkType8Data>({}),
        Case<9, CPbzWorkType9Data, CPbzAdaptWorkType9Set, CPbzWorkType9AData, CPbzWorkType9BData>({}),
        Case<10, CPbzWorkType10Data, CPbzAdaptWorkType10Set, CPbzWorkType10AData, CPbzWorkType10BData>({}),
        Case<11, CPbzWorkType11Data, CPbzAdaptWorkType11Set, CPbzWorkType11AData, CPbzWorkType11BData>({L"Description"}),
        Case<12, CPbzWorkType12Data, CPbzAdaptWorkType12Set, CPbzWorkType12Data>({}),
        Case<13, CPbzWorkType13Data, CPbzAdaptWorkType13Set, CPbzWorkType13Data>({}),
        Case<14, CPbzWorkType14Data, CPbzAdaptWorkType14Set, CPbzWorkType14Data>({}),
        Case<15, CPbzWorkType15Data, CPbzAdaptWorkType15Set, CPbzWorkType15Data>({}),
        Case<16, CPbzWorkType16Data, CPbzAdaptWorkType16Set, CPbzWorkType16AData, CPbzWorkType16BData>({L"InstallationType"}),
        Case<17, CPbzWorkType17Data, CPbzAdaptWorkType17Set, CPbzWorkType17Data>({L"Info"}),
        Case<18, CPbzWorkType18Data, CPbzAdaptWorkType18Set, CPbzWorkType18AData, CPbzWorkType18BData>({L"LfdNr"}),
        Case<19, CPbzWorkType19Data, CPbzAdaptWorkType19Set, CPbzWorkType19Data>({}),
        Case<20, CPbzWorkType20Data, CPbzAdaptWorkType20Set, CPbzWorkType20Data>({}),
        Case<21, CPbzWorkType21Data, CPbzAdaptWorkType21Set, CPbzWorkType21AData, CPbzWorkType21BData>({}),
        Case<22, CPbzWorkType22Data, CPbzAdaptWorkType22Set, CPbzWorkType22Data>({}),
        Case<23, CPbzWorkType23Data, CPbzAdaptWorkType23Set, CPbzWorkType23Data>({}),
        Case<24, CPbzWorkType24Data, CPbzAdaptWorkType24Set, CPbzWorkType24Data>({L"Type2"}),
        Case<25, CPbzWorkType25Data, CPbzAdaptWorkType25Set, CPbzWorkType25Data>({L"Type2"}),
        Case<26, CPbzWorkType26Data, CPbzAdaptWorkType26Set, CPbzWorkType26Data>({}),
        Case<49, CPbzWorkType49Data, CPbzAdaptWorkType49Set, CPbzWorkType49Data>({}),
        Case<50, CPbzWorkType50Data, CPbzAdaptWorkType50Set, CPbzWorkType50Data>({}),
        Case<51, CPbzWorkType51Data, CPbzAdaptWorkType51Set, CPbzWorkType51Data>({}),
        Case<52, CPbzWorkType52Data, CPbzAdaptWorkType52Set, CPbzWorkType52Data>({}),
        Case<53, CPbzWorkType53Data, CPbzAdaptWorkType53Set, CPbzWorkType53Data>({}),
        Case<56, CPbzWorkType56Data, CPbzAdaptWorkType56Set, CPbzWorkType56Data>({}),
        Case<75, CPbzWorkType75Data, CPbzAdaptWorkType75Set, CPbzWorkType75Data>({}),
        Case<84, CPbzWorkType84Data, CPbzAdaptWorkType84Set, CPbzWorkType84Data>({}),
        Case<100, CPbzWorkType100Data, CPbzAdaptWorkType100Set, CPbzWorkType100Data>({L"RebateProfile"}),
        Case<306, CPbzWorkType306Data, CPbzAdaptWorkType306Set, CPbzWorkType306Data>({}),
    };
}

// Holds no state of its own; the work type under test comes from GetParam.
class PbzWorkArticleConversionTest : public ::testing::TestWithParam<SWorkTypeCase>
{
};

} // namespace

// The carried columns and the list of exceptions must divide the table's columns between them
// without overlap or gap. Description of work type 6, for instance, is listed as left out, so the
// map must not carry it.
TEST_P(PbzWorkArticleConversionTest, EveryTableColumnIsCarriedOrLeftOutOnPurpose)
{
    const SWorkTypeCase& c = GetParam();
    const std::vector<CString> vctCarried = c.fnCarried();
    const std::set<CString> setCarried(vctCarried.begin(), vctCarried.end());
    // An ASSERT, because front() on an empty vector is undefined and the test has to stop first.
    ASSERT_FALSE(vctCarried.empty());
    // Article must lead the list, whatever the work type.
    EXPECT_EQ(CString(L"Article"), vctCarried.front());
    for (const CString& strColumn : c.setTableColumns) {
        const bool bCarried = setCarried.count(strColumn) != 0;
        const bool bLeftOut = c.setNotCarried.count(strColumn) != 0;
        // Both flags true means a column is mapped and also listed as an exception; both false
        // means that no decision was made on it. The message tells the two apart.
        EXPECT_TRUE(bCarried != bLeftOut) << strColumn.ToUtf8() << (bCarried ? " carried and" : " neither carried nor")
                                          << " on the list of columns left out";
    }
}

TEST_P(PbzWorkArticleConversionTest, ARowReadAndWrittenBackGivesEveryCarriedColumnBack)
{
    const SWorkTypeCase& c = GetParam();
    long lWorkTypeID = 0;
    // The round trip returns the losses as texts instead of stopping at the first, so one run
    // reports each lost column together with its work type.
    const std::vector<std::string> vctLost = c.fnRoundTrip(lWorkTypeID);
    EXPECT_EQ(c.lWorkType, lWorkTypeID);
    for (const std::string& str : vctLost)
        ADD_FAILURE() << "work type " << c.lWorkType << ", " << str;
}

INSTANTIATE_TEST_SUITE_P(AllWorkTypes, PbzWorkArticleConversionTest, ::testing::ValuesIn(AllWorkTypes()),
                         [](const ::testing::TestParamInfo<SWorkTypeCase>& info) {
                             // Gives readable names such as WorkType306 in place of a running
                             // index. Googletest accepts only letters, digits and underscores
                             // here.
                             return "WorkType" + std::to_string(info.param.lWorkType);
                         });

// Particulars of single work types ------------------------------------------------------------------

namespace {

// Reads a row of the work type's record class whose Type is lType.
template <class TData>
std::function<void(Record&)> RowOfType(long lType)
{
    // lType is captured by value because the returned function is called after RowOfType has
    // returned; the row itself is built anew on each call.
    return [lType](Record& r) {
        TData row;
        row.SetType(lType);
        r.SetData(row);
    };
}

} // namespace

// Covers three ways in which a read sets the two text numbers: both fixed by the work type (8
// gives 30438 twice), a fixed fitting type with the sub-type from Type (1 gives 30632 and 31000),
// or both from Type (22 gives 31000 twice). Work types 52 and 75 are checked in the tests that
// follow.
TEST(PbzWorkArticleConversionParticularsTest, FixedTextNumbersOverwriteWhateverTheRecordHeld)
{
    struct SCase
    {
        long lWorkType;
        std::function<void(Record&)> fnRead;
        long lFittingType;
        long lSubType;
    };
    // These rows must be built ahead of the table, since its lambdas capture them by reference and
    // read them only in the loop. Type 31000 equals none of the fixed numbers, so it shows which
    // number came from the column.
    CPbzWorkType1Data row1;
    row1.SetType(31000);
    CPbzWorkType23Data row23;
    row23.SetType(31000);
    CPbzWorkType24Data row24;
    row24.SetType(31000);
    CPbzWorkType25Data row25;
    row25.SetType(31000);
    CPbzWorkType100Data row100;
    row100.SetType(31000);
    CPbzWorkType22Data row22;
    row22.SetType(31000);
    CPbzWorkType18Data row18;
    row18.SetType(31000);
    CPbzWorkType7Data row7; // Type 0 stays 0
    // For work type 7 the Type of 0 must overwrite the seeds too: zero is taken over like any
    // other number and not treated as missing.
    const SCase aCases[] = {
        {8, [](Record& r) { r.SetData(CPbzWorkType8Data()); }, 30438, 30438},
        {9, [](Record& r) { r.SetData(CPbzWorkType9Data()); }, 30439, 30439},
        {10, [](Record& r) { r.SetData(CPbzWorkType10Data()); }, 30440, 30440},
        {12, [](Record& r) { r.SetData(CPbzWorkType12Data()); }, 30447, 30447},
        {13, [](Record& r) { r.SetData(CPbzWorkType13Data()); }, 30444, 30444},
        {16, [](Record& r) { r.SetData(CPbzWorkType16Data()); }, 30332, 30332},
        {19, [](Record& r) { r.SetData(CPbzWorkType19Data()); }, 30445, 30445},
        {49, [](Record& r) { r.SetData(CPbzWorkType49Data()); }, 30755, 30755},
        {50, [](Record& r) { r.SetData(CPbzWorkType50Data()); }, 30758, 30758},
        {84, [](Record& r) { r.SetData(CPbzWorkType84Data()); }, 31662, 31662},
        {306, [](Record& r) { r.SetData(CPbzWorkType306Data()); }, 31706, 31706},
        {1, [&](Record& r) { r.SetData(row1); }, 30632, 31000},
        {23, [&](Record& r) { r.SetData(row23); }, 30632, 31000},
        {24, [&](Record& r) { r.SetData(row24); }, 30502, 31000},
        {25, [&](Record& r) { r.SetData(row25); }, 30502, 31000},
        {100, [&](Record& r) { r.SetData(row100); }, 31509, 31000},
        {22, [&](Record& r) { r.SetData(row22); }, 31000, 31000},
        {18, [&](Record& r) { r.SetData(row18); }, 31000, 31000},
        {7, [&](Record& r) { r.SetData(row7); }, 0, 0},
        // Every other work type that takes both its fitting type and its sub-type from Type.
        {2, RowOfType<CPbzWorkType2Data>(31000), 31000, 31000},
        {3, RowOfType<CPbzWorkType3Data>(31000), 31000, 31000},
        {4, RowOfType<CPbzWorkType4Data>(31000), 31000, 31000},
        {5, RowOfType<CPbzWorkType5Data>(31000), 31000, 31000},
        {6, RowOfType<CPbzWorkType6Data>(31000), 31000, 31000},
        {11, RowOfType<CPbzWorkType11Data>(31000), 31000, 31000},
        {14, RowOfType<CPbzWorkType14Data>(31000), 31000, 31000},
        {15, RowOfType<CPbzWorkType15Data>(31000), 31000, 31000},
        {17, RowOfType<CPbzWorkType17Data>(31000), 31000, 31000},
        {20, RowOfType<CPbzWorkType20Data>(31000), 31000, 31000},
        {21, RowOfType<CPbzWorkType21Data>(31000), 31000, 31000},
        {26, RowOfType<CPbzWorkType26Data>(31000), 31000, 31000},
        {51, RowOfType<CPbzWorkType51Data>(31000), 31000, 31000},
        {53, RowOfType<CPbzWorkType53Data>(31000), 31000, 31000},
        {56, RowOfType<CPbzWorkType56Data>(31000), 31000, 31000},
    };
    for (const SCase& c : aCases) {
        Record article;
        // Two seeds that no case expects, so a text number that SetData leaves alone fails the
        // comparison.
        article.SetFittingTypeTextNo(12345);
        article.SetFittingSubTypeTextNo(23456);
        c.fnRead(article);
        EXPECT_EQ(c.lFittingType, article.GetFittingTypeTextNo()) << "work type " << c.lWorkType;
        EXPECT_EQ(c.lSubType, article.GetFittingSubTypeTextNo()) << "work type " << c.lWorkType;
        EXPECT_EQ(c.lWorkType, article.GetWorkTypeID());
    }
}

// Reading may fill both text numbers, but writing uses the sub-type alone. The two numbers are
// kept different, so that Type shows which one was written.
TEST(PbzWorkArticleConversionParticularsTest, OnlyTheSubTypeGoesBackIntoType)
{
    // Work type 1: Type 31000 in, 31000 back; Type2 and Description never seen.
    CPbzWorkType1Data row1;
    row1.SetType(31000);
    Record article;
    // After this call the fitting type is the fixed 30632 and the sub-type 31000, so 31000 in
    // back1 can only stem from the sub-type.
    article.SetData(row1);
    CPbzWorkType1Data back1;
    article.GetData(back1);
    EXPECT_EQ(31000, back1.GetType());

    // A fitting type of 30632 and a sub-type of 30400 write Type 30400, into a record and a row.
    Record edited;
    // This record is never filled from a row. GetData goes by the class of its target and not by a
    // work type the record was read as, so the same record can write to work types 2, 11 and 52.
    edited.SetFittingTypeTextNo(30632);
    edited.SetFittingSubTypeTextNo(30400);
    CPbzWorkType2Data row2;
    edited.GetData(row2);
    EXPECT_EQ(30400, row2.GetType());
    CPbzAdaptWorkType2Set set2;
    edited.GetData(set2);
    EXPECT_EQ(30400, set2.m_data.GetType());
    // Work type 11 is split into an A and a B table; its Type follows the same rule.
    CPbzAdaptWorkType11Set set11;
    edited.GetData(set11);
    EXPECT_EQ(30400, set11.m_data.GetType());

    // Work type 52 reads Type but leaves the target's Type alone, in a record and in a row.
    CPbzWorkType52Data row52;
    // 7 is neither of the text numbers in edited, so a write of either one would show.
    row52.SetType(7);
    edited.GetData(row52);
    EXPECT_EQ(7, row52.GetType());
    CPbzAdaptWorkType52Set set52;
    set52.m_data.SetType(7);
    edited.GetData(set52);
    EXPECT_EQ(7, set52.m_data.GetType());
    Record from52;
    // The reading half of the rule for work type 52: Type does reach the sub-type, while the
    // fitting type becomes the fixed 30734.
    row52.SetType(31000);
    from52.SetData(row52);
    EXPECT_EQ(30734, from52.GetFittingTypeTextNo());
    EXPECT_EQ(31000, from52.GetFittingSubTypeTextNo());

    // Fixed numbers go nowhere: a record of work type 49 edited afterwards writes neither.
    Record from49;
    from49.SetData(CPbzWorkType49Data());
    from49.SetFittingTypeTextNo(1);
    from49.SetFittingSubTypeTextNo(2);
    CPbzWorkType49Data back49;
    from49.GetData(back49);
    CPbzWorkType49Data expected;
    // expected is taken while the sub-type is 2. Further down back49 is written again with a
    // sub-type of 3 and must still be equal to it.
    from49.GetData(expected);
    EXPECT_TRUE(back49.IsAllEqual(expected));
    from49.SetFittingSubTypeTextNo(3);
    from49.GetData(back49);
    EXPECT_TRUE(back49.IsAllEqual(expected)) << "the sub-type goes into no column of work type 49";
}

// Both halves are needed. The first alone would also pass if SetData wrote 0; the second shows
// that numbers already in the record, 31662 twice, outlive the read.
TEST(PbzWorkArticleConversionParticularsTest, WorkType75SetsNeitherTextNumber)
{
    Record cleared;
    cleared.SetData(CPbzWorkType75Data());
    EXPECT_EQ(0, cleared.GetFittingTypeTextNo());
    EXPECT_EQ(0, cleared.GetFittingSubTypeTextNo());
    EXPECT_EQ(75, cleared.GetWorkTypeID());

    Record held;
    held.SetFittingTypeTextNo(31662);
    held.SetFittingSubTypeTextNo(31662);
    held.SetData(CPbzWorkType75Data());
    EXPECT_EQ(31662, held.GetFittingTypeTextNo());
    EXPECT_EQ(31662, held.GetFittingSubTypeTextNo());
}

// The replacement of zero works both ways, on reading a row and on writing a record: a face of 0
// becomes 30404 and a bolt offset of 0 becomes 450.0. The other values tried here pass through
// unchanged.
TEST(PbzWorkArticleConversionParticularsTest, WorkType6ReadsAndWritesZeroAsAnyAndTheUsualBoltOffset)
{
    struct SCase
    {
        long lFaceIn;
        double dBoltIn;
        long lFaceOut;
        double dBoltOut;
    };
    // -0.0 compares equal to 0.0, so it is replaced as well. 0.001 and -5.0 stay, which shows that
    // neither a small nor a negative offset is taken for zero.
    const SCase aCases[] = {
        {0, 0.0, 30404, 450.0},
        {0, -0.0, 30404, 450.0},
        {30406, 0.001, 30406, 0.001},
        {30407, -5.0, 30407, -5.0},
    };
    for (const SCase& c : aCases) {
        CPbzWorkType6Data row;
        row.SetProfileFaceFitted(c.lFaceIn);
        row.SetBoltOffset(c.dBoltIn);
        Record article;
        article.SetData(row);
        EXPECT_EQ(c.lFaceOut, article.GetProfileFaceFitted());
        // The doubles are compared exactly, so an offset of 0.001 has to pass through without
        // rounding.
        EXPECT_EQ(c.dBoltOut, article.GetBoltOffset());

        // Written back, a record holding the row's values gives the same values.
        Record edited;
        // The record is filled by its setters here and not from a row, so the replacement done by
        // SetData plays no part in what back and set receive.
        edited.SetProfileFaceFitted(c.lFaceIn);
        edited.SetBoltOffset(c.dBoltIn);
        CPbzWorkType6Data back;
        edited.GetData(back);
        EXPECT_EQ(c.lFaceOut, back.GetProfileFaceFitted());
        EXPECT_EQ(c.dBoltOut, back.GetBoltOffset());
        CPbzAdaptWorkType6Set set;
        edited.GetData(set);
        EXPECT_EQ(c.lFaceOut, set.m_data.GetProfileFaceFitted());
        EXPECT_EQ(c.dBoltOut, set.m_data.GetBoltOffset());
    }
}

// Some tables hold as double what the record keeps as long: InstallationType in work types 14 and
// 20, Position in 17 and 100. Reading drops the fraction and writing gives the cut number back, so
// 12.75 in a row returns as 12.0.
TEST(PbzWorkArticleConversionParticularsTest, ADoubleColumnInALongMemberIsCutTowardZeroAndWrittenWhole)
{
    struct SCase
    {
        double dIn;
        long lMember;
    };
    // Cutting differs from rounding down for negative values: -2.9 gives -2, where a floor would
    // give -3. Values that a long cannot hold, such as 1e300, NaN and infinity, must read as 0; a
    // bare cast of them is undefined in C++.
    const SCase aCases[] = {
        {2.9, 2}, {-2.9, -2}, {12.75, 12}, {-12.75, -12}, {0.0, 0}, {1e300, 0}, {-1e300, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0},
    };
    for (const SCase& c : aCases) {
        CPbzWorkType14Data row14;
        row14.SetInstallationType(c.dIn);
        CPbzWorkType20Data row20;
        row20.SetInstallationType(c.dIn);
        CPbzWorkType17Data row17;
        row17.SetPosition(c.dIn);
        CPbzWorkType100Data row100;
        row100.SetPosition(c.dIn);

        Record a14, a20, a17, a100;
        a14.SetData(row14);
        a20.SetData(row20);
        a17.SetData(row17);
        a100.SetData(row100);
        EXPECT_EQ(c.lMember, a14.GetInstallationType()) << c.dIn;
        EXPECT_EQ(c.lMember, a20.GetInstallationType()) << c.dIn;
        EXPECT_EQ(c.lMember, a17.GetPosition()) << c.dIn;
        EXPECT_EQ(c.lMember, a100.GetPosition()) << c.dIn;

        // Writes into the same rows that still hold dIn, so the checks below also show that the
        // old fraction is overwritten: after 2.9 the column holds 2.0.
        a14.GetData(row14);
        a20.GetData(row20);
        a17.GetData(row17);
        a100.GetData(row100);
        EXPECT_EQ(static_cast<double>(c.lMember), row14.GetInstallationType());
        EXPECT_EQ(static_cast<double>(c.lMember), row20.GetInstallationType());
        EXPECT_EQ(static_cast<double>(c.lMember), row17.GetPosition());
        EXPECT_EQ(static_cast<double>(c.lMember), row100.GetPosition());
    }
}

TEST(PbzWorkArticleConversionParticularsTest, RenamedAndUncarriedColumnsStayWhereTheyBelong)
{
    // 84 and 306: InstallType is the installation type, both ways.
    CPbzWorkType84Data row84;
    row84.SetInstallType(5);
    Record from84;
    from84.SetData(row84);
    EXPECT_EQ(5, from84.GetInstallationType());
    // The value changes from 5 to 6 and goes out through the recordset of work type 306, though
    // the record was read from 84. One pass thus checks the reading of one class and the writing
    // of the other.
    from84.SetInstallationType(6);
    CPbzAdaptWorkType306Set set306;
    from84.GetData(set306);
    EXPECT_EQ(6, set306.m_data.GetInstallType());

    // 100 keeps the record's rebate profile, and the row's.
    CPbzWorkType100Data row100;
    row100.SetRebateProfile(L"R-100");
    Record article;
    // Two different profiles let each side show whether it kept its own: the record still has
    // R-ART after the read, and the row still has R-100 after the write.
    article.SetRebateProfile(L"R-ART");
    article.SetData(row100);
    EXPECT_EQ(CString(L"R-ART"), article.GetRebateProfile());
    article.GetData(row100);
    EXPECT_EQ(CString(L"R-100"), row100.GetRebateProfile());
    // 56 carries it.
    CPbzWorkType56Data row56;
    article.GetData(row56);
    EXPECT_EQ(CString(L"R-ART"), row56.GetRebateProfile());

    // 24: HD_Profile into HDProfile and back; Type2 untouched.
    CPbzWorkType24Data row24;
    row24.SetHDProfile(30406);
    // "keep" is set in the row that is read and "mine" in the row that is written. That "mine"
    // survives shows that GetData does not touch Type2.
    row24.SetType2(L"keep");
    Record from24;
    from24.SetData(row24);
    EXPECT_EQ(30406, from24.GetHDProfile());
    CPbzWorkType24Data back24;
    back24.SetType2(L"mine");
    from24.GetData(back24);
    EXPECT_EQ(30406, back24.GetHDProfile());
    EXPECT_EQ(CString(L"mine"), back24.GetType2());
}

// The numbers 41 to 45 are markers. The rows read here are default ones, so a table that does
// carry a column would replace its marker with the default; the order of reads and checks follows
// from that.
TEST(PbzWorkArticleConversionParticularsTest, SetDataLeavesWhatTheTableDoesNotCarry)
{
    Record article;
    article.SetLfdNr(41);
    article.SetWorkNumber(42);
    article.SetPBZUseCaseID(43);
    article.SetState(Record::eModified);
    article.SetCurrentNumber(9);
    article.SetVisible(true);
    article.SetTextNumber(5);
    article.SetOpeningDirection(44);

    // 8 to 13 have no LfdNr; 8 and 12 no WorkNumber or PBZUseCaseID; 9 and 10 no PBZUseCaseID.
    article.SetData(CPbzWorkType8Data());
    article.SetData(CPbzWorkType12Data());
    // WorkNumber and PBZUseCaseID have to be checked now, after work types 8 and 12 alone. Past
    // the next four reads only LfdNr is checked again.
    EXPECT_EQ(41, article.GetLfdNr());
    EXPECT_EQ(42, article.GetWorkNumber());
    EXPECT_EQ(43, article.GetPBZUseCaseID());
    article.SetData(CPbzWorkType9Data());
    article.SetData(CPbzWorkType10Data());
    article.SetData(CPbzWorkType11Data());
    article.SetData(CPbzWorkType13Data());
    EXPECT_EQ(41, article.GetLfdNr());
    // 50 has no OpeningDirection, 21 no System.
    article.SetData(CPbzWorkType50Data());
    // System is set just before the row of work type 21, because only that read is checked for it.
    // OpeningDirection was set at the start, so its check covers all the reads above.
    article.SetSystem(45);
    article.SetData(CPbzWorkType21Data());
    EXPECT_EQ(44, article.GetOpeningDirection());
    EXPECT_EQ(45, article.GetSystem());
    // The bookkeeping is never touched.
    EXPECT_EQ(Record::eModified, article.GetState());
    EXPECT_EQ(9, article.GetCurrentNumber());
    EXPECT_TRUE(article.GetVisible());
    EXPECT_EQ(5, article.GetTextNumber());

    // After a reader's Clear, a table without Lock or I_Side reads as "any".
    Record cleared;
    // The record is new, so the values checked are its defaults, untouched by the read. Lock is a
    // text and I_Side a number, hence the two forms of 30404.
    cleared.SetData(CPbzWorkType2Data());
    EXPECT_EQ(CString(L"30404"), cleared.GetLock());
    EXPECT_EQ(30404, cleared.GetI_Side());
}

// The template argument is the record class and the constructor argument the work type. The map
// resolves its columns while it is being built, so a mismatch throws there, before a conversion
// can run.
TEST(PbzWorkArticleConversionParticularsTest, AMapThatDoesNotFitItsRecordIsRefused)
{
    // Work type 8's record has no Type column; resolving it as a work type that reads Type fails.
    EXPECT_THROW(CPbzWorkArticleColumnMap<CPbzWorkType8Data>(2), CEavException);
    // Work type 2's record has a Type column, which a work type of fixed numbers cannot take.
    EXPECT_THROW(CPbzWorkArticleColumnMap<CPbzWorkType2Data>(8), CEavException);
    // 17's Info has no member; only work type 17 leaves it out.
    EXPECT_THROW(CPbzWorkArticleColumnMap<CPbzWorkType17Data>(14), CEavException);
    // 27 is in no entry of AllWorkTypes. It is refused even with a record class that suits work
    // type 2.
    EXPECT_THROW(CPbzWorkArticleColumnMap<CPbzWorkType2Data>(27), CEavException);
}
