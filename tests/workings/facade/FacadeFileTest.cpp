// The facade-file tables (rows, records, the two caches) and the T-cleat types.

#include "FacadeTestSupport.h"
#include "TarmexLibrary.h"
#include "eav/DataTransfer.h"
#include "eav/Serialize.h"
#include "dbi/DbiFaultInjector.h"
#include "dbi/DirectSQL.h"
#include "eav/EavException.h"
#include "eav/Texts.h"
#include "rulesdb/TarmexDBHandling.h"
#include "workings/facade/PbzFacadeFileCustomer.h"
#include "workings/facade/PbzFacadeFileCustomerData.h"
#include "workings/facade/PbzFacadeFileVelmora.h"
#include "workings/facade/PbzFacadeFileVelmoraData.h"
#include "workings/facade/PbzTCleatFacadeFile.h"

#include <regex>

namespace {

using Row = CPbzFacadeFileData;
using CustomerRecord = CPbzFacadeFileCustomerData;

// A row of type lType: hole lHole, the rest numbered after it.
Row MakeRow(const wchar_t* pszArticle, long lType, long lHole = 10)
{
    // The constructor takes the type number between TCleatMass2 and TCleatMass3, in column order.
    // With lHole 10 the measures are 10, 11, 12 and 13, then comes lType, then 14, 15, 16 and 17.
    return Row(pszArticle, lHole, lHole + 1, lHole + 2, lHole + 3, lType, lHole + 4, lHole + 5, lHole + 6, lHole + 7);
}

// Numbers its measures exactly as MakeRow does, so a Row built from this record differs from
// MakeRow's row of the same arguments in the customer flag alone. Several tests below rely on that
// to check the flag by itself.
CustomerRecord MakeCustomer(const wchar_t* pszArticle, long lType, long lHole = 10)
{
    return CustomerRecord(pszArticle, lHole, lHole + 1, lHole + 2, lHole + 3, lType, lHole + 4, lHole + 5, lHole + 6,
                          lHole + 7);
}

// Writes straight to the table, past the caches. A cache that already lives does not see these
// rows until LoadData or DeleteObject, so call this before the first GetObjectW. The customer flag
// of a row is dropped here, since the tables have no column for it.
void InsertRows(const wchar_t* pszDatabase, const wchar_t* pszTable, const std::vector<Row>& vctRows)
{
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    for (const Row& row : vctRows) {
        // Only the table name is joined into the text, because SQL takes no parameter in its
        // place. The values are bound, so articles with an apostrophe, such as 32'21, go in
        // unchanged.
        sql.Execute(CString(L"INSERT INTO ") + pszTable +
                        L" (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, TCleatFix1, "
                        L"TCleatFix2, TCleatFix3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    CDbiParams{row.GetArticleNr(), row.GetHoleMass(), row.GetNotchMass(), row.GetTCleatMass1(),
                               row.GetTCleatMass2(), row.GetTVTypeNr(), row.GetTCleatMass3(), row.GetTCleatFix1(),
                               row.GetTCleatFix2(), row.GetTCleatFix3()});
    }
}

// Keeps the order and any duplicates of the rows, so comparing the result with a literal list
// checks the sort order as well as the content.
std::vector<CString> Articles(const CTVector<Row>& vctRows)
{
    std::vector<CString> vct;
    for (const Row& row : vctRows)
        vct.push_back(row.GetArticleNr());
    return vct;
}

// Fixture for the tests that open a cache. The tests of plain rows and records need no cache and
// use TEST without it.
class FacadeFileTest : public CFacadeTest
{
protected:
    ~FacadeFileTest() override
    {
        // The caches are singletons that outlive a test body. Without these calls the next test
        // would be handed the rows this one loaded instead of reading its own table.
        CPbzFacadeFileCustomer::DeleteObject();
        CPbzFacadeFileVelmora::DeleteObject();
        CPbzTCleatFacadeFile::DeleteObject();
    }
};

TEST(FacadeFileDataTest, RowsOrderByArticleThenTheMeasuresThenTheFlag)
{
    const Row maker = MakeRow(L"322150", 802517);
    const Row customer(MakeCustomer(L"322150", 802517));
    // Equality takes in the customer flag, not just the article and the numbers: both rows hold
    // article 322150, type 802517 and the measures 10 to 17.
    EXPECT_FALSE(maker == customer) << "rows differing only in the flag";
    EXPECT_FALSE(maker.IsAllEqual(customer));
    EXPECT_TRUE(maker < customer) << "false sorts first";
    EXPECT_FALSE(customer < maker);

    struct SCase
    {
        Row less;
        Row greater;
        const char* pszWhy;
    };
    // In the fifth case the smaller row has the greater type number (9 against 0) and the greater
    // TCleatFix3 (1 against 0), yet it sorts first because TCleatMass2 is 0 against 1.
    const SCase aCases[] = {
        {MakeRow(L"B100", 1), MakeRow(L"a100", 1), "ordinal: upper-case B before lower-case a"},
        {MakeRow(L"A100", 1), MakeRow(L"a100", 1), "articles differing in case are different"},
        {MakeRow(L"X", 1, -1), MakeRow(L"X", 1, 0), "a negative measure before 0"},
        {Row(L"X", 0, 0, 0, 0, 5, 0, 0, 0, 0), Row(L"X", 0, 0, 0, 0, 6, 0, 0, 0, 0), "the type number"},
        {Row(L"X", 0, 0, 0, 0, 9, 0, 0, 0, 1), Row(L"X", 0, 0, 0, 1, 0, 0, 0, 0, 0), "TCleatMass2 before TVTypeNr"},
        {Row(L"X", 0, 0, 0, 0, 0, 0, 0, 0, 1), Row(L"X", 0, 0, 0, 0, 0, 0, 0, 0, 2), "TCleatFix3 last of the measures"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhy);
        // Both directions and equality are checked, since a comparison that answers true both ways
        // would break sorting, and one that answers false both ways would make different rows
        // count as equal.
        EXPECT_TRUE(c.less < c.greater);
        EXPECT_FALSE(c.greater < c.less);
        EXPECT_FALSE(c.less == c.greater);
    }
}

// Rows and records of the article "A" or "B" (aValues[0] 0 or 1), the nine numbers in column order and,
// for a row, the customer flag (aValues[10]).
using MemberValues = std::array<long, 11>;

// Builds either kind of record, or a Row, from the first ten values. The flag in a[10] is not
// passed on, because the value constructors have no argument for it.
template <class TRecord>
TRecord RecordOf(const MemberValues& a)
{
    return TRecord(a[0] == 0 ? L"A" : L"B", a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
}

// A Row gets its customer flag by being built from a customer record; the value constructor leaves
// it false. Hence the detour through CustomerRecord when a[10] is set.
Row RowOf(const MemberValues& a)
{
    return a[10] == 0 ? RecordOf<Row>(a) : Row(RecordOf<CustomerRecord>(a));
}

// Every member outranks the one after it: a row smaller in the earlier member sorts first although it is
// greater in the later one. The records sort by the same order without the flag.
TEST(FacadeFileDataTest, EachMemberOutranksTheNextInTheSortOrder)
{
    // The names serve the trace only, but their order must match the indexes of MemberValues, or a
    // failure would name the wrong pair.
    const char* const apszOrder[] = {"ArticleNr",   "HoleMass",   "NotchMass",  "TCleatMass1",
                                     "TCleatMass2", "TVTypeNr",   "TCleatMass3", "TCleatFix1",
                                     "TCleatFix2",  "TCleatFix3", "m_bCustomer"};
    // Eleven members give ten neighbouring pairs. For i = 4 the smaller row has TCleatMass2 0 and
    // TVTypeNr 1, the greater one 1 and 0, so the test fails if the type number were compared
    // first.
    for (size_t i = 0; i + 1 < std::size(apszOrder); ++i) {
        SCOPED_TRACE(std::string(apszOrder[i]) + " before " + apszOrder[i + 1]);
        MemberValues less{};
        MemberValues greater{};
        less[i + 1] = 1;
        greater[i] = 1;
        EXPECT_TRUE(RowOf(less) < RowOf(greater));
        EXPECT_FALSE(RowOf(greater) < RowOf(less));
        // The last pair, i = 9, sets the flag in the smaller row. Records have no flag, so for
        // them only the first nine pairs say anything about the order.
        if (i + 1 < 10) {
            EXPECT_TRUE(RecordOf<CustomerRecord>(less) < RecordOf<CustomerRecord>(greater));
            EXPECT_FALSE(RecordOf<CustomerRecord>(greater) < RecordOf<CustomerRecord>(less));
            EXPECT_TRUE(RecordOf<CPbzFacadeFileVelmoraData>(less) < RecordOf<CPbzFacadeFileVelmoraData>(greater));
            EXPECT_FALSE(RecordOf<CPbzFacadeFileVelmoraData>(greater) < RecordOf<CPbzFacadeFileVelmoraData>(less));
        }
    }
}

TEST(FacadeFileDataTest, RecordsRoundTripThroughARowAndTheValueConstructorIsNoCustomerRow)
{
    // The article has an apostrophe and the measures run from -7 to 0, so the trip through a row
    // is tried with negative values and zero too.
    const CustomerRecord customer = MakeCustomer(L"322'150", 802518, -7);
    const Row fromCustomer(customer);
    CustomerRecord back;
    // SetData copies out of the row into the record passed to it; the row itself is the source.
    fromCustomer.SetData(back);
    EXPECT_TRUE(back == customer);
    EXPECT_TRUE(back.IsAllEqual(customer));

    const CPbzFacadeFileVelmoraData maker(L"322160", 1, 2, 3, 4, 5, 6, 7, 8, 9);
    CPbzFacadeFileVelmoraData makerBack;
    Row(maker).SetData(makerBack);
    EXPECT_TRUE(makerBack.IsAllEqual(maker));
    EXPECT_TRUE(Row(maker) == Row(L"322160", 1, 2, 3, 4, 5, 6, 7, 8, 9)) << "maker rows and value-built rows alike";
    EXPECT_FALSE(Row(maker) == Row(CustomerRecord(L"322160", 1, 2, 3, 4, 5, 6, 7, 8, 9)));

    // A default row has an empty article. The lookups of the caches answer such a row when they
    // find nothing, so the empty article is how a caller tells a miss.
    EXPECT_EQ(Row().GetArticleNr(), CString());
    // The index does not follow the column order: 1 gives TCleatMass1 (3), 3 gives HoleMass (1)
    // and 8 gives TCleatFix3 (9). An index past the last measure, here 9, gives 0.
    EXPECT_EQ(Row(maker).GetMassOfIndex(1), 3);
    EXPECT_EQ(Row(maker).GetMassOfIndex(3), 1);
    EXPECT_EQ(Row(maker).GetMassOfIndex(8), 9);
    EXPECT_EQ(Row(maker).GetMassOfIndex(9), 0);
}

// The names in a record's dump, in order.
template <class TRecord>
std::vector<std::string> DumpedNames(TRecord record)
{
    CEavDataTransfer transfer;
    record.TransferContent(transfer);
    const std::string strXml = transfer.GetXmlText();
    std::vector<std::string> vct;
    // Matches opening tags only, because a closing tag has a slash after the bracket. Elements
    // whose names do not start with m_, such as a wrapper, are passed over.
    const std::regex element("<(m_[A-Za-z0-9_]+)");
    for (auto it = std::sregex_iterator(strXml.begin(), strXml.end(), element); it != std::sregex_iterator(); ++it)
        vct.push_back((*it)[1]);
    return vct;
}

TEST(FacadeFileDataTest, TheRowDumpsItsFlagAfterTheThirdMeasureAndACustomerRecordGoesThroughTheSerializer)
{
    const std::vector<std::string> vctExpected = {
        "m_strArticleNr", "m_lHoleMass",    "m_lNotchMass",  "m_lTCleatMass1", "m_lTCleatMass2", "m_lTVTypeNr",
        "m_lTCleatMass3", "m_bCustomer",    "m_lTCleatFix1", "m_lTCleatFix2",  "m_lTCleatFix3"};
    EXPECT_EQ(DumpedNames(Row()), vctExpected);
    std::vector<std::string> vctRecord = vctExpected;
    // Index 7 is m_bCustomer, the one name a record's dump lacks; the other ten must come in the
    // same order as in the row's dump.
    vctRecord.erase(vctRecord.begin() + 7);
    EXPECT_EQ(DumpedNames(CustomerRecord()), vctRecord);
    EXPECT_EQ(DumpedNames(CPbzTCleatFacadeFileData()),
              (std::vector<std::string>{"m_lTVTextNr", "m_strTVType", "m_lTVTypeNr"}));

    // Markup characters and an umlaut in the article show that the XML text is escaped and encoded
    // on writing and restored on loading; -3 does the same for a negative measure.
    CustomerRecord record = MakeCustomer(L"32<&>ä", 802517, -3);
    TarmexRegisterSerialClasses();
    // The serializer built with true writes and the one built with false loads. They share nothing
    // but the XML text, so what is read back can come only from that.
    CEavSerialize store(true);
    store.WriteObject("ROW", record);
    CEavSerialize load(false);
    load.LoadXmlText(store.GetXmlText(), L"round trip");
    const std::unique_ptr<CustomerRecord> pRecord = load.ReadObjectAs<CustomerRecord>("ROW");
    // Stops the test here when nothing was read, as the lines below dereference the pointer.
    ASSERT_TRUE(pRecord);
    EXPECT_TRUE(pRecord->IsAllEqual(record));
    EXPECT_EQ(pRecord->GetSerialClassName(), CString(L"CPbzFacadeFileCustomerData"));
}

TEST(FacadeFileDataTest, TCleatTypesCompareByTheirNumber)
{
    CPbzTCleatFacadeFileData a(802517);
    a.SetTVTextNr(90101);
    a.SetTVType(L"TV-A");
    const CPbzTCleatFacadeFileData b(802517);
    // Equality looks at the type number alone, so b matches although it has neither text number
    // nor type text. IsAllEqual is the comparison that sees those two.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.IsAllEqual(b));
    EXPECT_TRUE(CPbzTCleatFacadeFileData(-1) < b);
    EXPECT_EQ(CPbzTCleatFacadeFileSet().GetDefaultSql(), CString(L"SELECT TVTextNr, TVType, TVTypeNr FROM TCleatFacadeFile"));
}

TEST_F(FacadeFileTest, SetDataReplacesOnlyTheCurrentTypeUnderItsOwnNumber)
{
    // The rows go in unsorted and under three type numbers, so the sorting, the filter by type and
    // the rows that must survive a SetData can each be seen.
    InsertRows(L"pbzuser1", L"PbzFacadeFileCustomer",
               {MakeRow(L"322160", 802517), MakeRow(L"322150", 802517), MakeRow(L"322150", 802518), MakeRow(L"0", 0)});
    CPbzFacadeFileCustomer& cache = *CPbzFacadeFileCustomer::GetObjectW();
    EXPECT_EQ(Articles(cache.GetCurrentData()), std::vector<CString>{L"0"}) << "type 0 before a type is set";
    EXPECT_EQ(Articles(cache.GetData(802517)), (std::vector<CString>{L"322150", L"322160"})) << "sorted";

    cache.SetCurrentTCleatType(802517);
    // An empty list removes the rows of the current type and no others: of the four rows the two
    // of 802517 go, and those of 802518 and 0 stay.
    cache.SetData({});
    EXPECT_TRUE(cache.GetCurrentData().empty());
    EXPECT_EQ(cache.GetData().size(), 2u);
    EXPECT_EQ(Articles(cache.GetData(802518)), std::vector<CString>{L"322150"});
    EXPECT_TRUE(cache.IsChanged());

    // The row comes with type 4711 and is filed under 802517, so a caller cannot write into
    // another type through SetData. To edit another type, set it as current first.
    cache.SetData({MakeRow(L"999", 4711)});
    const CTVector<Row> vctCurrent = cache.GetCurrentData();
    ASSERT_EQ(vctCurrent.size(), 1u);
    EXPECT_EQ(vctCurrent[0].GetTVTypeNr(), 802517) << "a foreign type number is stored under the current type";
    EXPECT_TRUE(cache.GetData(4711).empty());
    EXPECT_EQ(cache.GetData(802517, L"999").GetHoleMass(), 10);
}

TEST_F(FacadeFileTest, IsChangedSeesTheFlagButNotAnUnchangedRewrite)
{
    InsertRows(L"pbzuser1", L"PbzFacadeFileCustomer", {MakeRow(L"322150", 802517), MakeRow(L"322160", 802517)});
    CPbzFacadeFileCustomer& cache = *CPbzFacadeFileCustomer::GetObjectW();
    cache.SetCurrentTCleatType(802517);
    EXPECT_FALSE(cache.IsChanged());
    // SetData has run, yet nothing counts as changed, so IsChanged goes by the content of the rows
    // and not by whether they were set.
    cache.SetData(cache.GetCurrentData());
    EXPECT_FALSE(cache.IsChanged());

    // Loaded customer rows carry the flag. The first row here is built by value and lacks it,
    // while the second is built from a customer record and matches the loaded one.
    cache.SetData({MakeRow(L"322150", 802517), Row(MakeCustomer(L"322160", 802517))});
    EXPECT_TRUE(cache.IsChanged()) << "only the customer flag of the first row differs";
    cache.LoadData();
    EXPECT_FALSE(cache.IsChanged());
    EXPECT_EQ(cache.GetCurrentTCleatType(), 802517) << "the current type survives LoadData";
}

TEST_F(FacadeFileTest, IsChangedCountsTheRowsWhenTheLastOnesGo)
{
    InsertRows(L"pbzuser1", L"PbzFacadeFileCustomer", {MakeRow(L"322150", 1), MakeRow(L"322160", 2)});
    CPbzFacadeFileCustomer& cache = *CPbzFacadeFileCustomer::GetObjectW();
    cache.SetCurrentTCleatType(2);
    // Removing type 2 leaves one row, equal to the first of the two saved ones. A comparison that
    // ran only over the remaining rows would find no difference; the count of 1 against 2 shows
    // it.
    cache.SetData({});
    ASSERT_EQ(Articles(cache.GetData()), std::vector<CString>{L"322150"}) << "what is left agrees with the saved rows";
    EXPECT_TRUE(cache.IsChanged());
}

TEST_F(FacadeFileTest, LookupsCompareArticlesExactlyAndTakeTheFirstRowInSortOrder)
{
    InsertRows(L"PBZ", L"PbzFacadeFileVelmora",
               {MakeRow(L"322150", 802517, 80), MakeRow(L"322150", 802517, 60), MakeRow(L"322160", 802518)});
    CPbzFacadeFileVelmora& cache = *CPbzFacadeFileVelmora::GetObjectW();
    // The row with hole 80 was inserted first, but the cache sorts by measure within an article,
    // so the lookup meets 60 before 80.
    EXPECT_EQ(cache.GetData(802517, L"322150").GetHoleMass(), 60) << "two rows of one key: the smaller sorts first";
    EXPECT_TRUE(cache.GetData(802517, L"322160").GetArticleNr().IsEmpty()) << "another type";
    cache.SetCurrentTCleatType(802518);
    InsertRows(L"PBZ", L"PbzFacadeFileVelmora", {MakeRow(L"Ab", 1)});
    // MembersCorrect takes no type number and checks against the current one, so type 1 must be
    // set before the checks below. LoadData is needed as well, because Ab was inserted while the
    // cache was alive.
    cache.SetCurrentTCleatType(1);
    cache.LoadData();
    EXPECT_TRUE(cache.GetData(1, L"AB").GetArticleNr().IsEmpty()) << "a case-changed article: the default row";
    EXPECT_TRUE(cache.GetData(1, L"AB").IsAllEqual(Row()));
    // MembersCorrect answers whether the article is still free under the current type: false for
    // Ab, which is there, and true for AB, which differs in case.
    EXPECT_FALSE(cache.MembersCorrect(L"Ab"));
    EXPECT_TRUE(cache.MembersCorrect(L"AB"));
    EXPECT_TRUE(cache.MembersCorrect(L"322150")) << "present under another type only";
}

TEST_F(FacadeFileTest, SaveDataWritesEveryRowAsACustomerRowAndAFaultKeepsTheTable)
{
    InsertRows(L"pbzuser1", L"PbzFacadeFileCustomer", {MakeRow(L"old", 802517)});
    CPbzFacadeFileCustomer& cache = *CPbzFacadeFileCustomer::GetObjectW();
    cache.SetCurrentTCleatType(802517);
    // Both rows come with type 0 and are stored under 802517, the current type, which is why the
    // rows read back at the end carry that number.
    cache.SetData({MakeRow(L"new1", 0), MakeRow(L"new2", 0)});
    {
        CDbiFaultInjector fault(2); // the delete goes through, the first insert fails
        EXPECT_THROW(cache.SaveData(), CEavException);
        EXPECT_TRUE(fault.HasFired());
    }
    // A failed save must not take the edited rows as saved; the cache still holds them, so
    // SaveData can simply be called again.
    EXPECT_TRUE(cache.IsChanged());
    {
        CPbzFacadeFileCustomerSet set;
        ASSERT_TRUE(set.FindData(CString(L"old"), 802517L)) << "the table kept its rows";
    }

    cache.SaveData();
    EXPECT_FALSE(cache.IsChanged());
    // Reads the table again, so the rows checked below come from what was written and not from
    // what the cache still held.
    cache.LoadData();
    const CTVector<Row> vctRows = cache.GetCurrentData();
    ASSERT_EQ(vctRows.size(), 2u);
    EXPECT_TRUE(vctRows[0].IsAllEqual(Row(MakeCustomer(L"new1", 802517))));
    EXPECT_TRUE(vctRows[1].IsAllEqual(Row(MakeCustomer(L"new2", 802517))));
}

TEST_F(FacadeFileTest, FindDataBindsTheArticle)
{
    InsertRows(L"pbzuser1", L"PbzFacadeFileCustomer", {MakeRow(L"32'21", 802517), MakeRow(L"x' OR '1'='1", 5)});
    CPbzFacadeFileCustomerSet set;
    ASSERT_TRUE(set.FindData(CString(L"32'21"), 802517L));
    EXPECT_EQ(set.m_data.GetArticleNr(), CString(L"32'21"));
    EXPECT_FALSE(set.FindData(CString(L"32'21"), 802518L));
    // Were the article pasted into the SQL, its quotes would turn the condition into one that is
    // true for type 802517, and the row 32'21 would be found. Bound as a value, it matches only an
    // article of exactly that text, which is stored under type 5.
    EXPECT_FALSE(set.FindData(CString(L"x' OR '1'='1"), 802517L));
    // This overload takes its key, article and type number, from a record.
    EXPECT_TRUE(set.FindData(MakeCustomer(L"x' OR '1'='1", 5)));
    EXPECT_EQ(set.GetDefaultSql(), CString(L"SELECT ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, "
                                           L"TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3 FROM PbzFacadeFileCustomer"));
    EXPECT_EQ(set.GetDefaultDatabase(), CString(L"pbzuser1"));
    EXPECT_EQ(CPbzFacadeFileVelmoraSet().GetDefaultDatabase(), CString(L"PBZ"));
}

TEST(FacadeFileDataTest, EachRecordsetReadsTheTenColumnsOfItsOwnTable)
{
    const CString strColumns = L"SELECT ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, "
                               L"TCleatFix1, TCleatFix2, TCleatFix3 FROM ";
    CPbzFacadeFileCustomerSet customer;
    EXPECT_EQ(customer.GetDefaultSql(), strColumns + L"PbzFacadeFileCustomer");
    EXPECT_EQ(customer.GetDefaultDatabase(), CString(L"pbzuser1"));
    // The field count must agree with the ten columns of the SELECT, since the fields are read by
    // that list.
    EXPECT_EQ(customer.GetFieldCount(), 10);
    CPbzFacadeFileVelmoraSet maker;
    EXPECT_EQ(maker.GetDefaultSql(), strColumns + L"PbzFacadeFileVelmora");
    EXPECT_EQ(maker.GetDefaultDatabase(), CString(L"PBZ"));
    EXPECT_EQ(maker.GetFieldCount(), 10);
}

// Both tables hold the same row; each cache hands it out marked with the table it came from, and the
// maker's cache writes its rows back into its own table.
TEST_F(FacadeFileTest, EachCacheMarksItsRowsByItsOwnTable)
{
    const Row row = MakeRow(L"322150", 802517);
    InsertRows(L"pbzuser1", L"PbzFacadeFileCustomer", {row});
    InsertRows(L"PBZ", L"PbzFacadeFileVelmora", {row});
    // The table has no flag column, so the mark can come only from the cache that read the row.
    EXPECT_TRUE(CPbzFacadeFileCustomer::GetObjectW()->GetData(802517, L"322150").IsAllEqual(Row(MakeCustomer(L"322150", 802517))));
    CPbzFacadeFileVelmora& maker = *CPbzFacadeFileVelmora::GetObjectW();
    EXPECT_TRUE(maker.GetData(802517, L"322150").IsAllEqual(row));

    maker.SetCurrentTCleatType(802518);
    // Filed under 802518 beside the loaded row of 802517, which makes two rows after the save.
    maker.SetData({MakeRow(L"322160", 0, 20)});
    maker.SaveData();
    // Drops the cache so that the next GetObjectW reads the table; otherwise the checks would see
    // only the rows in memory.
    CPbzFacadeFileVelmora::DeleteObject();
    EXPECT_EQ(CPbzFacadeFileVelmora::GetObjectW()->GetData().size(), 2u);
    EXPECT_TRUE(CPbzFacadeFileVelmora::GetObjectW()->GetData(802518, L"322160").IsAllEqual(MakeRow(L"322160", 802518, 20)));
    EXPECT_EQ(CPbzFacadeFileCustomer::GetObjectW()->GetData().size(), 1u) << "the customer's table untouched";
}

TEST_F(FacadeFileTest, TheSingletonsReadTheirTableAgainAfterDeleteObjectAndTheHubNeverDangles)
{
    CPbzFacadeFileCustomer::DeleteObject(); // none: nothing happens
    CPbzFacadeFileCustomer* pFirst = CTarmexDBHandling::GetObjectFacadeFileCustomer();
    EXPECT_TRUE(pFirst->GetData().empty());
    InsertRows(L"pbzuser1", L"PbzFacadeFileCustomer", {MakeRow(L"322150", 802517)});
    EXPECT_TRUE(CPbzFacadeFileCustomer::GetObjectW()->GetData().empty()) << "no reload while it lives";

    // If the hub kept a pointer of its own, it would now point to a deleted object. It must ask
    // the singleton each time, which the next lines check.
    CPbzFacadeFileCustomer::DeleteObject(); // behind the hub's back
    CPbzFacadeFileCustomer* pSecond = CTarmexDBHandling::GetObjectFacadeFileCustomer();
    EXPECT_EQ(pSecond, CPbzFacadeFileCustomer::GetObjectW());
    EXPECT_EQ(pSecond->GetData().size(), 1u) << "the hub hands out the living cache, read afresh";

    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    // GetExisting answers the living cache or null and creates none; GetObjectW would make a new
    // one here and hide the deletion.
    EXPECT_EQ(CPbzFacadeFileCustomer::GetExisting(), nullptr) << "the hub's clean-up deletes what it handed out";
    CPbzFacadeFileVelmora::GetObjectW();
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EXPECT_NE(CPbzFacadeFileVelmora::GetExisting(), nullptr) << "a cache the hub never handed out stays";
}

TEST_F(FacadeFileTest, AFailedLoadKeepsNoSingleton)
{
    CDirectSQL sql;
    sql.Connect(L"pbzuser1");
    sql.Execute(L"DROP TABLE PbzFacadeFileCustomer");
    // The load runs while the singleton is being created. When it throws, no half-filled cache may
    // stay behind, or the next call would hand out an empty one as if the table had no rows.
    EXPECT_THROW(CPbzFacadeFileCustomer::GetObjectW(), CEavException);
    EXPECT_EQ(CPbzFacadeFileCustomer::GetExisting(), nullptr);
    EXPECT_THROW(CTarmexDBHandling::GetObjectFacadeFileCustomer(), CEavException);
}

// The T-cleat types --------------------------------------------------------------------------------------

void InsertTCleats(std::initializer_list<std::tuple<long, const wchar_t*, long>> lstRows)
{
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    for (const auto& [lTextNr, pszType, lTypeNr] : lstRows)
        sql.Execute(L"INSERT INTO TCleatFacadeFile (TVTextNr, TVType, TVTypeNr) VALUES (?, ?, ?)",
                    CDbiParams{lTextNr, CString(pszType), lTypeNr});
}

TEST_F(FacadeFileTest, AnEmptyTCleatTableKnowsNoTypeAndNamesEveryNumberUnknown)
{
    CPbzTCleatFacadeFile& file = *CPbzTCleatFacadeFile::GetObjectW();
    EXPECT_TRUE(file.GetAllTCleat().empty());
    // A text that is not found gives -1, whereas a number that is not found gives a text, number
    // 3569, fit to be shown.
    EXPECT_EQ(file.GetCurrentTCleatNr(L"T-Verbinder Standard"), -1);
    EXPECT_EQ(file.GetCurrentTCleatString(802517), DbiGetText(3569));
}

TEST_F(FacadeFileTest, TCleatTextsAreExactAndTheFirstRowOfATextOrNumberWins)
{
    // Text 90101 stands under 802517 and 802519, and 802517 stands under the texts 90101 and
    // 90102, so both directions of the lookup meet a duplicate.
    InsertTCleats({{90101, L"TV-A", 802517}, {90102, L"TV-BS", 802518}, {90101, L"TV-A2", 802519}, {90102, L"x", 802517}});
    CPbzTCleatFacadeFile& file = *CTarmexDBHandling::GetObjectTCleatFacadeFile();
    // The names come from the text number, not from TVType: TV-A and TV-A2 share 90101 and yield
    // one entry. Four rows thus give two names.
    EXPECT_EQ(file.GetAllTCleat(), (CTVector<CString>{L"T-Verbinder Standard", L"T-Verbinder Brandschutz"}));
    EXPECT_EQ(file.GetCurrentTCleatNr(L"T-Verbinder Standard"), 802517) << "equal texts: the earlier number";
    EXPECT_EQ(file.GetCurrentTCleatNr(L"t-verbinder standard"), -1);
    EXPECT_EQ(file.GetCurrentTCleatString(802517), CString(L"T-Verbinder Standard")) << "the first row of the number";
    EXPECT_EQ(file.GetCurrentTCleatString(802519), CString(L"T-Verbinder Standard"));
    EXPECT_EQ(file.GetCurrentTCleatString(115), DbiGetText(3569));
}

} // namespace
