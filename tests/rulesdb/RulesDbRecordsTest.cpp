/*
 * Checks the rule records at three levels: as objects, as declarations and as demo content. Filled
 * records go through the XML serializer and back, and their key equality, full equality and order
 * are compared. Their column declarations are then held against the real tables and against the
 * literal statements of the recordsets. The last test loads the demo rows through the catalogue,
 * settings and workgroup services and checks that they fit together. The plain tests need no
 * database, while the schema and demo tests each bring one up through their fixture.
 */
#include "RulesDbFixture.h"

#include "TarmexLibrary.h"
#include "dbi/RecordColumns.h"
#include "eav/SerialClasses.h"
#include "eav/Serialize.h"
#include "rulesdb/PbzCleatsData.h"
#include "rulesdb/PbzCleatsSet.h"
#include "rulesdb/PbzMakroNumbersCustomer.h"
#include "rulesdb/PbzMakroNumbersCustomerData.h"
#include "rulesdb/PbzMakroNumbersCustomerSet.h"
#include "rulesdb/PbzMakroNumbersVelmora.h"
#include "rulesdb/PbzMakroNumbersVelmoraData.h"
#include "rulesdb/PbzMakroNumbersVelmoraSet.h"
#include "rulesdb/PbzMakrosData.h"
#include "rulesdb/PbzWorkgroups.h"
#include "rulesdb/PbzWorkgroupsData.h"
#include "rulesdb/PbzWorkgroupsSet.h"
#include "rulesdb/RebateProfileData.h"
#include "rulesdb/RebateProfileSet.h"
#include "rulesdb/TarmexSettings.h"
#include "rulesdb/TarmexSettingsData.h"
#include "rulesdb/TarmexSettingsSet.h"

#include <string>

namespace {

// The type text carries quotes, an umlaut and the characters <, > and &, so a round trip also
// proves the escaping and the encoding. The fractions 120.125 and 6500.5 are exact in binary,
// which lets them be compared without a tolerance after passing through text.
CTarmexSettingsData FilledSettings()
{
    CTarmexSettingsData data(L"Velmora PBZ \"ä\" <&>");
    data.SetCurrentPbz(true);
    data.SetMullion(true);
    data.SetSawFile(true);
    data.SetMaxDepthStanding(120.125);
    data.SetMaxLengthStanding(6500.5);
    data.SetOutputDirectory(L"C:\\Jobs\\Out");
    data.SetRepOption(2);
    data.SetMaxLengthOption(1);
    data.SetTextNrPbz(30342);
    data.SetInvalidTablesOption(1);
    data.SetMissingTVOption(-3);
    data.SetUserID(-1);
    return data;
}

CPbzMakroNumbersCustomerData FilledMakro()
{
    CPbzMakroNumbersCustomerData data(4711, 3);
    data.SetDescription(L"Bohrung, Ø 8");
    data.SetQuantityMasses(2);
    return data;
}

CPbzWorkgroupsData FilledWorkgroup()
{
    CPbzWorkgroupsData data(4, 12);
    data.SetDescription(L"Griff");
    data.SetMakroNumber(101);
    data.SetMasse(L"M,100,200");
    data.SetQuantityMasses(2);
    data.SetReferencePoint(L"AOL");
    data.SetTableNumber(1);
    return data;
}

CRebateProfileData FilledRebate()
{
    CRebateProfileData data(L"470020", L"-1");
    data.SetBackWidthVisible(L"22.5");
    data.SetFrontWidthVisible(L"18");
    data.SetLengthOffset(L"4");
    data.SetPBZDepth(L"12");
    data.SetWeltOuter(L"6.5");
    data.SetPBZWorkDistance(L"30");
    data.SetWorking(2);
    return data;
}

CPbzCleatsData FilledCleat()
{
    return CPbzCleatsData(L"841908", L"HoleDistance", L"");
}

std::string Write(CEavSerializable& record)
{
    CEavSerialize writer(true);
    // Read asks for the same element name, so ROW has to be changed in both helpers together.
    writer.WriteObject("ROW", record);
    return writer.GetXmlText();
}

// Reads the record back through the registry, by the class name written into the document.
template <class TRecord>
std::unique_ptr<TRecord> Read(const std::string& strXml)
{
    CEavSerialize reader(false);
    reader.LoadXmlText(strXml, L"memory");
    return reader.ReadObjectAs<TRecord>("ROW");
}

// The record is taken by value because callers pass temporaries while Write needs an object it can
// bind to a non-const reference.
template <class TRecord>
void ExpectRoundTrip(TRecord record, const wchar_t* pszClassName)
{
    SCOPED_TRACE(CString(pszClassName).ToUtf8());
    EXPECT_EQ(record.GetSerialClassName(), CString(pszClassName));
    EXPECT_TRUE(CEavSerialClasses::GetObjectW().IsRegistered(pszClassName));
    const std::string strXml = Write(record);
    EXPECT_NE(strXml.find(CString(pszClassName).ToUtf8()), std::string::npos);
    std::unique_ptr<TRecord> pRead = Read<TRecord>(strXml);
    // Stops this helper before the null pointer would be dereferenced; the test that called it
    // goes on with its next record.
    ASSERT_TRUE(pRead);
    EXPECT_TRUE(pRead->IsAllEqual(record));
    // Shows that the equality above means something: a filled record has to differ from a freshly
    // constructed one, otherwise a reader that restored nothing would pass too.
    EXPECT_FALSE(pRead->IsAllEqual(TRecord()));
}

TEST(RulesDbRecordsTest, EveryRecordRoundTripsThroughTheSerializerUnderItsClassName)
{
    // A plain TEST runs no fixture SetUp, so the classes are registered here; without that, the
    // reader could not turn a class name into an object.
    TarmexRegisterSerialClasses();
    ExpectRoundTrip(FilledSettings(), L"CTarmexSettingsData");
    ExpectRoundTrip(FilledMakro(), L"CPbzMakroNumbersCustomerData");
    ExpectRoundTrip(FilledWorkgroup(), L"CPbzWorkgroupsData");
    ExpectRoundTrip(FilledRebate(), L"CRebateProfileData");
    ExpectRoundTrip(FilledCleat(), L"CPbzCleatsData");
}

TEST(RulesDbRecordsTest, AMemberMissingFromTheDocumentReadsAsItsInitialValue)
{
    TarmexRegisterSerialClasses();
    CTarmexSettingsData data = FilledSettings();
    std::string strXml = Write(data);
    // The start tag is searched without its closing bracket, so attributes in it do no harm. The
    // end tag begins with "</" and cannot be hit by this search.
    const size_t nBegin = strXml.find("<m_dMaxLengthStanding");
    const std::string strEnd = "</m_dMaxLengthStanding>";
    const size_t nEnd = strXml.find(strEnd);
    ASSERT_TRUE(nBegin != std::string::npos && nEnd != std::string::npos);
    // Removes the start tag, the content and the whole end tag. With the start tag at 100 and the
    // 23-character end tag at 130, 130 + 23 - 100 = 53 characters go.
    strXml.erase(nBegin, nEnd + strEnd.size() - nBegin);
    ASSERT_EQ(strXml.find("m_dMaxLengthStanding"), std::string::npos);

    std::unique_ptr<CTarmexSettingsData> pRead = Read<CTarmexSettingsData>(strXml);
    EXPECT_EQ(pRead->GetMaxLengthStanding(), 0.0);
    // The expected record loses just the value that was cut out, 6500.5 becoming 0.0, so the full
    // comparison also proves that the neighbouring members were still read.
    data.SetMaxLengthStanding(0.0);
    EXPECT_TRUE(pRead->IsAllEqual(data));
}

// Equality answers whether two records stand for the same stored row, and IsAllEqual whether they
// hold the same content. Each copy below differs from its source in chosen columns only, which
// shows on which side of that line a column falls.
TEST(RulesDbRecordsTest, EqualityLooksAtTheKeyAndIsAllEqualAtEveryColumn)
{
    CTarmexSettingsData settings = FilledSettings();
    CTarmexSettingsData otherFlag = settings;
    otherFlag.SetLabelPrinting(true);
    CTarmexSettingsData otherText = settings;
    otherText.SetPbzType(L"type in another language");
    CTarmexSettingsData otherUser = settings;
    otherUser.SetUserID(7);
    EXPECT_TRUE(otherFlag == settings);
    EXPECT_FALSE(otherFlag.IsAllEqual(settings));
    EXPECT_TRUE(otherText == settings); // the key is the type number, not its text
    EXPECT_FALSE(otherUser == settings);
    // The two are equal by key and yet one sorts before the other, so the order does look at the
    // type text. Code must not conclude from "neither is less" that two settings records are
    // equal, or the reverse.
    EXPECT_TRUE(otherText < settings || settings < otherText);

    CPbzMakroNumbersCustomerData customer = FilledMakro();
    CPbzMakroNumbersCustomerData customerOther = customer;
    customerOther.SetQuantityMasses(9);
    customerOther.SetDescription(L"other");
    EXPECT_TRUE(customerOther == customer);
    EXPECT_FALSE(customerOther.IsAllEqual(customer));

    // In the maker's record a different second constructor value is enough to make two records
    // unequal, and it orders them as well, 2 before 5.
    CPbzMakroNumbersVelmoraData maker(4711, 2, 3);
    CPbzMakroNumbersVelmoraData makerOther(4711, 5, 3);
    EXPECT_FALSE(makerOther == maker);
    EXPECT_TRUE(maker < makerOther);

    CPbzWorkgroupsData group = FilledWorkgroup();
    CPbzWorkgroupsData groupOther = group;
    groupOther.SetMakroNumber(999);
    // A workgroup row stays the same row when another macro is put into it.
    EXPECT_TRUE(groupOther == group);
    // The first value decides before the second: 1 comes before 2 although 9 is greater than 1.
    EXPECT_TRUE(CPbzWorkgroupsData(1, 9) < CPbzWorkgroupsData(2, 1));

    EXPECT_TRUE(CRebateProfileData(L"A", L"1") == CRebateProfileData(L"A", L"1"));
    // Article keys are case-sensitive, so "A" and "a" name two different rows.
    EXPECT_FALSE(CRebateProfileData(L"A", L"1") == CRebateProfileData(L"a", L"1"));
    EXPECT_TRUE(CRebateProfileData(L"A", L"2") < CRebateProfileData(L"B", L"1"));
    // Capitals sort before small letters, as their character codes do (A is 65, a is 97); a
    // comparison that ignores case would see no difference here.
    EXPECT_TRUE(CRebateProfileData(L"ABC", L"1") < CRebateProfileData(L"abc", L"1"));

    // All three texts of a cleat record belong to its key, so one article and parameter may occur
    // with several values.
    EXPECT_FALSE(CPbzCleatsData(L"A", L"P", L"1") == CPbzCleatsData(L"A", L"P", L"2"));
    EXPECT_TRUE(CPbzCleatsData(L"A", L"P", L"1") < CPbzCleatsData(L"A", L"P", L"2"));
}

// Sends one macro from a customer row into a catalogue entry, from there into a maker's row and
// back into an entry. The mark of where it came from is set by the type of the row it is built
// from, and a written row does not carry it along.
TEST(RulesDbRecordsTest, ACatalogueEntryRemembersItsTableOnlyUntilWrittenBack)
{
    const CPbzMakrosData fromCustomer(FilledMakro());
    EXPECT_TRUE(fromCustomer.IsCustomer());
    EXPECT_EQ(fromCustomer.GetQuantityMasses(), 2);
    EXPECT_EQ(fromCustomer.GetDescription(), CString(L"Bohrung, Ø 8"));

    CPbzMakroNumbersVelmoraData makerRow;
    fromCustomer.SetData(makerRow);
    const CPbzMakrosData fromMaker(makerRow);
    EXPECT_FALSE(fromMaker.IsCustomer());
    // The origin takes no part in equality: a customer's entry and a maker's entry for the same
    // macro compare equal.
    EXPECT_TRUE(fromMaker == fromCustomer);
    EXPECT_EQ(fromMaker.GetDescription(), fromCustomer.GetDescription());
    // Copying an entry, unlike writing it into a row, keeps the mark.
    EXPECT_TRUE(CPbzMakrosData(fromCustomer).IsCustomer());
}

// The schema files are written by hand; each of these tables must be exactly what its record declares.
template <class TRecord>
void ExpectSchemaMatchesDeclaration(const wchar_t* pszDatabase)
{
    // Walks the table's columns and the declared columns side by side, so name, type, default and
    // position all have to agree.
    const CDbiRecordColumns<TRecord>& columns = TRecord::GetColumns();
    SCOPED_TRACE(columns.GetTableName().ToUtf8());
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    sql.Execute(L"SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)",
                CDbiParams{columns.GetTableName()});
    size_t nColumn = 0;
    while (sql.Fetch()) {
        // A table with more columns than the record declares stops here, before the index would
        // run past the end of the declaration.
        ASSERT_LT(nColumn, columns.GetColumns().size());
        const CDbiColumn<TRecord>& column = columns.GetColumns()[nColumn++];
        EXPECT_EQ(sql.GetText(0), column.GetName());
        EXPECT_EQ(sql.GetText(1), CString(DbiColumns::SqlTypeName(column.GetType())));
        EXPECT_TRUE(sql.GetBool(2));
        // SQLite hands out the default as the text of the expression in the schema, so this
        // compares spelling and not value: 0 and 0.0 would count as different.
        EXPECT_EQ(sql.GetText(3), DbiColumns::SqlLiteral(column.GetDefault(), column.GetType()));
    }
    // Catches the opposite case, a table with too few columns. A missing table yields no rows at
    // all and fails here as well, with a count of 0.
    EXPECT_EQ(nColumn, columns.GetColumns().size());
}

// GoogleTest wants one fixture class per suite. RulesDbRecordsTest is already used with plain
// TEST, so tests that need the database get a suite name of their own.
class RulesDbSchemaTest : public CRulesDbTest
{
};

TEST_F(RulesDbSchemaTest, TheTablesAreWhatTheirRecordsDeclare)
{
    ExpectSchemaMatchesDeclaration<CTarmexSettingsData>(L"pbzuser1");
    ExpectSchemaMatchesDeclaration<CPbzMakroNumbersCustomerData>(L"pbzuser1");
    ExpectSchemaMatchesDeclaration<CPbzWorkgroupsData>(L"pbzuser1");
    ExpectSchemaMatchesDeclaration<CPbzMakroNumbersVelmoraData>(L"PBZ");
    ExpectSchemaMatchesDeclaration<CRebateProfileData>(L"PBZ");
    ExpectSchemaMatchesDeclaration<CPbzCleatsData>(L"GeneralWorking");
}

// The statements, databases and field counts of the recordsets are what stored databases and the
// backup rely on: a column moved or a bracket lost in a declaration must show here.
template <class TSet>
void ExpectRecordset(const wchar_t* pszDatabase, int iFieldCount, const wchar_t* pszSelect)
{
    // The set is only constructed and not opened; its statement and database name can be asked
    // without any connection.
    TSet set;
    SCOPED_TRACE(CString(pszSelect).ToUtf8());
    EXPECT_EQ(set.GetDefaultSql(), CString(pszSelect));
    EXPECT_EQ(set.GetDefaultDatabase(), CString(pszDatabase));
    EXPECT_EQ(set.GetFieldCount(), iFieldCount);
}

TEST(RulesDbRecordsTest, RecordsetsSelectTheirTablesColumnsInOrder)
{
    // The count must equal the number of names in the statement, 16 here. Adding a column means
    // changing both.
    ExpectRecordset<CTarmexSettingsSet>(
        L"pbzuser1", 16,
        L"SELECT CurrentPbz, LabelPrinting, MaxDepthStanding, MaxLengthStanding, Mullion, OutputDirectory, "
        L"OutPutPbzFile, PbzType, Repetition, RepOption, MaxLengthOption, SawFile, TextNrPbz, "
        L"InvalidTablesOption, MissingTVOption, UserID FROM PbzSettings");
    ExpectRecordset<CPbzMakroNumbersCustomerSet>(
        L"pbzuser1", 4, L"SELECT Description, MakroNumber, QuantityMasses, TableNumber FROM MakroNumbersCustomer");
    ExpectRecordset<CPbzMakroNumbersVelmoraSet>(
        L"PBZ", 4, L"SELECT Description, MakroNumber, QuantityMasses, TableNumber FROM MakroNumbersVelmora");
    ExpectRecordset<CPbzWorkgroupsSet>(L"pbzuser1", 8,
                                       L"SELECT Description, GroupNumber, LineNumber, MakroNumber, Masse, "
                                       L"QuantityMasses, ReferencePoint, TableNumber FROM Workgroups");
    ExpectRecordset<CRebateProfileSet>(L"PBZ", 9,
                                       L"SELECT Article, BackWidthVisible, FrontWidthVisible, LengthOffset, "
                                       L"OpeningDirection, PBZDepth, WeltOuter, PBZWorkDistance, Working "
                                       L"FROM RebateProfileData");
    ExpectRecordset<CPbzCleatsSet>(L"GeneralWorking", 3, L"SELECT Article, [Parameter], [Value] FROM CleatsData");

    // The find-by-key statements bind their values.
    EXPECT_EQ(CPbzMakroNumbersCustomerData::GetColumns().GetFindSql(),
              CString(L"SELECT Description, MakroNumber, QuantityMasses, TableNumber FROM MakroNumbersCustomer "
                      L"WHERE MakroNumber = ? AND TableNumber = ?"));
    // Find gives -1 when the text is missing and 0 when it stands at the very start, so a result
    // above 0 also shows that something precedes the condition.
    EXPECT_TRUE(CTarmexSettingsData::GetColumns().GetFindSql().Find(L" WHERE TextNrPbz = ? AND UserID = ?") > 0);
}

// The bundled demo rules: the maker's catalogue knows every macro the machine models and the shared
// tools name, the default settings cover every machine type, and the demo workgroup reads.
class RulesDbDemoRowsTest : public ::testing::Test
{
protected:
    // Builds on its own database instead of deriving from CRulesDbTest, whose tables start out
    // empty.
    CTestRulesDatabase m_db{true};
    void TearDown() override
    {
        // GetObjectW takes a reference at each call and DeleteObject gives one back, so the
        // services are released until the count is 0. This also holds when a failed assertion left
        // the test early. The settings service is dropped with a single call.
        while (CPbzMakroNumbersVelmora::GetReferenceCount() > 0)
            CPbzMakroNumbersVelmora::DeleteObject();
        while (CPbzMakroNumbersCustomer::GetReferenceCount() > 0)
            CPbzMakroNumbersCustomer::DeleteObject();
        while (CPbzWorkgroups::GetReferenceCount() > 0)
            CPbzWorkgroups::DeleteObject();
        CTarmexSettings::DeleteObject();
    }
};

TEST_F(RulesDbDemoRowsTest, DemoRowsCoverTheMachineTypesAndTheNamedMacros)
{
    CPbzMakroNumbersVelmora* pMaker = CPbzMakroNumbersVelmora::GetObjectW();
    for (long lMakro : {1L, 11L, 12L, 16L, 17L, 18L, 22L, 30L, 50L, 51L, 55L, 104L, 162L, 173L, 257L, 259L, 266L,
                        270L, 404L, 405L, 500L, 516L, 600L, 640L, 642L, 701L, 712L, 724L, 760L, 770L, 857L}) {
        // An unknown macro answers 0, so a positive quantity shows that the maker's table has a
        // row for it. The streamed number names the macro that failed.
        EXPECT_GT(pMaker->GetQuantityMasses(lMakro), 0) << lMakro;
    }
    EXPECT_GT(pMaker->MembersCorrect(404, 5), 0);
    EXPECT_GT(pMaker->MembersCorrect(405, 2), 0);

    CTarmexSettings* pSettings = CTarmexSettings::GetObjectW(); // nobody logged on: the default rows
    // An empty settings cache gives the same answer, so it is the loop below, with its many
    // different types, that shows the rows were really loaded.
    EXPECT_EQ(pSettings->GetTarmexTextNr(), 30342);
    for (long lType : {30342L, 30343L, 30344L, 30766L, 31270L, 31514L, 31515L, 31516L, 31517L, 31518L, 31519L,
                       31520L, 31521L, 31522L, 31523L, 31524L, 31699L, 31918L, 32077L, 32078L, 32096L}) {
        EXPECT_EQ(pSettings->GetData(lType).GetTextNrPbz(), lType);
    }

    CPbzWorkgroups* pGroups = CPbzWorkgroups::GetObjectW();
    pGroups->SetCurrentGroup(L"1");
    const CTVector<CPbzWorkgroupsData> vctRows = pGroups->GetDataOfCurrentGroupNumber();
    // Without this stop, an empty group would let the loop below pass without checking a single
    // row.
    ASSERT_FALSE(vctRows.empty());
    CPbzMakroNumbersCustomer* pCustomer = CPbzMakroNumbersCustomer::GetObjectW();
    for (const CPbzWorkgroupsData& row : vctRows) {
        // The maker's catalogue is asked first, and the customer's only when the maker has no
        // quantity for the macro.
        long lQuantity = pMaker->GetQuantityMasses(row.GetMakroNumber());
        if (lQuantity <= 0)
            lQuantity = pCustomer->GetQuantityMasses(row.GetMakroNumber());
        // The number of measures read from the row has to match what its macro expects, neither
        // more nor fewer.
        EXPECT_EQ(static_cast<long>(row.GetMasses(lQuantity).size()), lQuantity) << row.GetMakroNumber();
    }
}

} // namespace
