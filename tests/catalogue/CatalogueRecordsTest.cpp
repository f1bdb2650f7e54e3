// The thirteen records of the window-fittings catalogue and the door-fitting-type records of "PBZ": their
// SQL and binding, comparisons, defaults, serialisation by class name, and the tables the rules databases
// are built with.

#include "TarmexLibrary.h"
#include "catalogue/PbzFittingModelsSet.h"
#include "catalogue/PbzFittingTypesSet.h"
#include "catalogue/PbzFittingWorkingTypesSet.h"
#include "catalogue/PbzFittingsSet.h"
#include "catalogue/PbzFittingsTypeModelsSet.h"
#include "catalogue/PbzInstallationTypeOfWorkTypesSet.h"
#include "catalogue/PbzMeasuresDescriptionSet.h"
#include "catalogue/PbzMeasuresSet.h"
#include "catalogue/PbzModelMeasuresSet.h"
#include "catalogue/PbzModelWorkingsSet.h"
#include "catalogue/PbzVariablenSet.h"
#include "catalogue/PbzWindowsUseCasesSet.h"
#include "catalogue/PbzWorkingsSet.h"
#include "catalogue/PbzWorkingsTypesSet.h"
#include "catalogue/TarmexDoorFittingTypesSet.h"
#include "catalogue/TarmexInstTypesSet.h"
#include "dbi/DirectSQL.h"
#include "eav/Convert.h"
#include "eav/DataTransfer.h"
#include "eav/SerialClasses.h"
#include "eav/Serialize.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds each catalogue record class against four things that must agree: its recordset's SELECT,
// its comparison operators, its XML form and the table in the rules database. A filled record goes
// through CheckRecord, which writes it to XML, has the class registry create it again and compares
// the two, then builds the expected table layout from the record's own column list. Later tests
// pin down which columns identify a record, in which order they decide, and what a missing XML
// member reads as. Serial classes must be registered before a record is read back, and the test
// database must exist before its tables are inspected.
std::string Write(CEavSerializable& record)
{
    // True opens the serializer for writing; Read below passes false for the opposite direction.
    CEavSerialize writer(true);
    writer.WriteObject("ROW", record);
    return writer.GetXmlText();
}

// Reads the record back through the registry, by the class name written into the document.
template <class TRecord>
std::unique_ptr<TRecord> Read(const std::string& strXml)
{
    // The element name "ROW" has to be the one Write used. The caller owns the returned record and
    // tests the pointer before using it.
    CEavSerialize reader(false);
    reader.LoadXmlText(strXml, L"memory");
    return reader.ReadObjectAs<TRecord>("ROW");
}

// "name type notnull default" per column, as the database reports them.
CString StoredColumns(const CString& strDatabase, const CString& strTable)
{
    // Opens a connection of its own by database name, so the layout comes from the stored table
    // and not from a recordset's idea of it.
    CDirectSQL sql;
    sql.Connect(strDatabase);
    sql.Execute(L"SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?) ORDER BY cid",
                CDbiParams{strTable});
    CString str;
    while (sql.Fetch())
        str += sql.GetText(0) + L" " + sql.GetText(1) + L" " + ToString(sql.GetLong(2)) + L" " + sql.GetText(3) + L"\n";
    return str;
}

// What every record shares, checked for one record class: the SELECT text and field count of its
// recordset, the database, the default record's comparisons, the round trip by class name of a filled
// record and the table the rules database holds.
struct SRecordCase
{
    // The name the record reports for itself and the key under which it must be registered for
    // reading.
    const wchar_t* pszClass;
    const wchar_t* pszSelect;
    int iFieldCount;
    // Cases that leave this out belong to the window-fittings database; the door records override
    // it with "PBZ".
    const wchar_t* pszDatabase = L"WindowsFittings";
};

// Runs the shared checks for one record class. The filled record must differ from a default one in
// at least one column, or the last round-trip check fails, and its class must already be
// registered. The set and record types are given explicitly, so a mismatched pair shows up as a
// wrong SELECT or class name.
template <class TRecord, class TSet>
void CheckRecord(const SRecordCase& c, const TRecord& filled)
{
    // Adds the class name to every failure below, which would otherwise look the same for each
    // record.
    SCOPED_TRACE(CString(c.pszClass).ToUtf8());
    TSet set;
    EXPECT_EQ(set.GetDefaultSql(), CString(c.pszSelect));
    EXPECT_EQ(set.GetDefaultDatabase(), CString(c.pszDatabase));
    EXPECT_EQ(set.GetFieldCount(), c.iFieldCount);

    const TRecord first;
    const TRecord second;
    // Two default records must agree in every column, be equal and have neither sort before the
    // other, as a strict ordering requires.
    EXPECT_TRUE(first.IsAllEqual(second));
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first < second);
    EXPECT_FALSE(second < first);
    // Starting from the filled copy shows that Init clears values already set; on a fresh record
    // the check would prove nothing.
    TRecord reset(filled);
    reset.Init();
    EXPECT_TRUE(reset.IsAllEqual(first));

    EXPECT_EQ(filled.GetSerialClassName(), CString(c.pszClass));
    EXPECT_TRUE(CEavSerialClasses::GetObjectW().IsRegistered(c.pszClass));
    // Write takes a non-const reference, so the constant input has to be copied first.
    TRecord copy(filled);
    const std::string strXml = Write(copy);
    std::unique_ptr<TRecord> pRead = Read<TRecord>(strXml);
    // A failed assertion leaves only this function, so the caller still goes on to the next record
    // class.
    ASSERT_TRUE(pRead);
    EXPECT_TRUE(pRead->IsAllEqual(filled));
    // Shows that the values really travelled through the XML; a reader that returned a bare
    // default record would be caught here.
    EXPECT_FALSE(pRead->IsAllEqual(first));

    CString strExpected;
    // Builds the same text as StoredColumns: name, type, not-null flag, default. The fixed 1
    // demands that every column is NOT NULL, and the default is written as an SQL literal because
    // the database reports it in that form. Column order counts too, so the record's list must
    // follow the order in the table.
    for (const auto& column : TRecord::GetColumns().GetColumns()) {
        strExpected += column.GetName() + L" " + DbiColumns::SqlTypeName(column.GetType()) + L" 1 " +
                       DbiColumns::SqlLiteral(column.GetDefault(), column.GetType()) + L"\n";
    }
    EXPECT_EQ(StoredColumns(c.pszDatabase, TRecord::GetColumns().GetTableName()), strExpected);
}

CPbzFittingModelsData FilledModel()
{
    CPbzFittingModelsData data(10);
    // Angle brackets, ampersand, quotes and an umlaut must survive escaping in XML and the
    // conversion to UTF-8.
    data.SetDescription(L"Dreh-Kipp <Standard> & \"ä\"");
    data.SetSubUseCaseID(32602);
    return data;
}

CPbzFittingTypesData FilledType()
{
    CPbzFittingTypesData data(1);
    data.SetName(L"DK");
    data.SetTextNumber(32601);
    return data;
}

CPbzMeasuresDescriptionData FilledDescription()
{
    CPbzMeasuresDescriptionData data(30346);
    // The ß takes two bytes in UTF-8, so a narrowing conversion would show in the round trip.
    data.SetText(L"Zylindermaß");
    return data;
}

CPbzMeasuresData FilledMeasure()
{
    CPbzMeasuresData data(4);
    data.SetName(L"Dornmass");
    data.SetNameTextNumber(32604);
    // Name and Variable hold different texts, as do their two text numbers, so swapped members
    // cannot compare as equal.
    data.SetVariable(L"Dorn");
    data.SetVariableTextNumber(32605);
    return data;
}

CPbzModelMeasuresData FilledModelMeasure()
{
    // The measure comes first and the model second; the ordering test below relies on the same
    // sequence.
    CPbzModelMeasuresData data(4, 10);
    data.SetDescriptionTextNumber(30346);
    data.SetDescriptionTextOhneNumber(L"Zylindermaß");
    // 35.125 is 35 plus one eighth and exact in binary, so the value can pass through text and
    // back without rounding. The sign is covered as well.
    data.SetValue(-35.125);
    return data;
}

CPbzVariablenData FilledVariable()
{
    CPbzVariablenData data(3);
    data.SetDescription(L"Flügelhöhe");
    data.SetName(L"FFH");
    data.SetTextNumber(32606);
    return data;
}

CPbzWindowsUseCasesData FilledUseCase()
{
    CPbzWindowsUseCasesData data(1);
    data.SetTextNumber(30351);
    return data;
}

CPbzWorkingsTypesData FilledWorkingType()
{
    CPbzWorkingsTypesData data(85);
    data.SetDescription(L"Getriebe");
    data.SetTextNumber(32603);
    data.SetWorkingType(L"Getriebefräsung");
    return data;
}

TEST(CatalogueRecords, EachRecordReadsItsTableSerialisesByClassNameAndStartsEmpty)
{
    // Reading back finds the class by the name in the document, so registration has to come first.
    TarmexRegisterSerialClasses();
    // Must live until the last CheckRecord call, since each of them reads the stored table layout.
    CTestRulesDatabase database(false);
    // The calls below pick their case by position, so a new record belongs at the end or the later
    // indices have to move. The SELECT texts are compared literally, including the brackets around
    // Name, Variable and Value, and the field count has to match the number of columns listed.
    const SRecordCase aCases[] = {
        {L"CPbzFittingModelsData", L"SELECT Description, ModelID, SubUseCaseID FROM FittingModels", 3},
        {L"CPbzFittingsData", L"SELECT Article, FittingModelID FROM Fittings", 2},
        {L"CPbzFittingsTypeModelsData", L"SELECT FittingModelID, FittingTypeID FROM FittingTypeModels", 2},
        {L"CPbzFittingTypesData", L"SELECT ID, [Name], TextNumber FROM FittingTypes", 3},
        {L"CPbzFittingWorkingTypesData",
         L"SELECT FittingTypeID, PbzUseCaseID, WorkingTypeID FROM FittingWorkingTypes", 3},
        {L"CPbzMeasuresDescriptionData", L"SELECT Text, TextNumber FROM MeasuresDescription", 2},
        {L"CPbzMeasuresData", L"SELECT ID, [Name], NameTextNumber, [Variable], VariableTextNumber FROM Measures", 5},
        {L"CPbzModelMeasuresData",
         L"SELECT DescriptionTextNumber, DescriptionTextOhneNumber, MeasureID, ModelID, [Value] FROM ModelMeasures", 5},
        {L"CPbzModelWorkingsData",
         L"SELECT ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID FROM ModelWorkings", 6},
        {L"CPbzVariablenData", L"SELECT Description, ID, [Name], TextNumber FROM Variablen", 4},
        {L"CPbzWindowsUseCasesData", L"SELECT ID, TextNumber FROM PbzUseCases", 2},
        {L"CPbzWorkingsData",
         L"SELECT ID, Macro, Mass1, Mass2, Mass3, Mass4, Mass5, Mass6, ReferencPoint, TableNumber FROM Workings", 10},
        {L"CPbzWorkingsTypesData", L"SELECT Description, ID, TextNumber, WorkingType FROM WorkingsTypes", 4},
    };
    CheckRecord<CPbzFittingModelsData, CPbzFittingModelsSet>(aCases[0], FilledModel());
    CheckRecord<CPbzFittingsData, CPbzFittingsSet>(aCases[1], CPbzFittingsData(L"EG-85", 10));
    // The constructor takes only the model number, so a lambda called on the spot sets the type
    // before the record is passed on.
    CheckRecord<CPbzFittingsTypeModelsData, CPbzFittingsTypeModelsSet>(
        aCases[2], [] { CPbzFittingsTypeModelsData d(10); d.SetFittingTypeID(1); return d; }());
    CheckRecord<CPbzFittingTypesData, CPbzFittingTypesSet>(aCases[3], FilledType());
    CheckRecord<CPbzFittingWorkingTypesData, CPbzFittingWorkingTypesSet>(aCases[4],
                                                                         CPbzFittingWorkingTypesData(1, 0, 85));
    CheckRecord<CPbzMeasuresDescriptionData, CPbzMeasuresDescriptionSet>(aCases[5], FilledDescription());
    CheckRecord<CPbzMeasuresData, CPbzMeasuresSet>(aCases[6], FilledMeasure());
    CheckRecord<CPbzModelMeasuresData, CPbzModelMeasuresSet>(aCases[7], FilledModelMeasure());
    // The second argument is the profile type and the third the system: this record has profile
    // type -1 and system 3.
    CheckRecord<CPbzModelWorkingsData, CPbzModelWorkingsSet>(aCases[8], CPbzModelWorkingsData(10, -1, 3, 1, 85, 2));
    CheckRecord<CPbzVariablenData, CPbzVariablenSet>(aCases[9], FilledVariable());
    CheckRecord<CPbzWindowsUseCasesData, CPbzWindowsUseCasesSet>(aCases[10], FilledUseCase());
    // The six masses are formula texts, not numbers. Empty ones are mixed in so that an empty text
    // is also shown to survive the round trip.
    CheckRecord<CPbzWorkingsData, CPbzWorkingsSet>(
        aCases[11], CPbzWorkingsData(1, 500, L"X*10", L"VentSize*5", L"80", L"", L"", L"9", L"AUL", 1));
    CheckRecord<CPbzWorkingsTypesData, CPbzWorkingsTypesSet>(aCases[12], FilledWorkingType());

    // The door fitting types and installation types of the delivered rules.
    CTarmexDoorFittingTypesData door(19);
    door.SetFittingType(L"Band <innen> & \"ä\"");
    door.SetInstallTypeFromFittingType(true);
    door.SetTextNumber(30502);
    // The fourth entry replaces the default database name, so the layout is read from "PBZ".
    CheckRecord<CTarmexDoorFittingTypesData, CTarmexDoorFittingTypesSet>(
        {L"CTarmexDoorFittingTypesData",
         L"SELECT FittingType, FittingTypeID, InstallTypeFromFittingType, TextNumber FROM FittingTypes", 4, L"PBZ"},
        door);
    CTarmexInstTypesData install(19, 30373);
    install.SetInstallTypeDescription(L"innen");
    CheckRecord<CTarmexInstTypesData, CTarmexInstTypesSet>(
        {L"CTarmexInstTypesData",
         L"SELECT FittingTypeID, InstallTypeDescription, InstallTypeTextNumber FROM InstTypesOfFittingTypes", 3,
         L"PBZ"},
        install);
    // For this one only the SELECT and the database name are checked; it takes no part in the
    // round trip or the table comparison.
    CPbzInstallationTypeOfWorkTypesSet workTypes;
    EXPECT_EQ(workTypes.GetDefaultSql(),
              CString(L"SELECT InstallationTypeTextNumber, WorkType FROM InstallationTypeOfWorkTypes"));
    EXPECT_EQ(workTypes.GetDefaultDatabase(), CString(L"PBZ"));
}

// Separates the two notions of sameness: operator== and operator< look at identifying columns
// only, while IsAllEqual also sees the rest.
TEST(CatalogueRecords, EqualityComparesTheIdentifyingColumnsAndIsAllEqualEveryColumn)
{
    CPbzFittingModelsData model = FilledModel();
    CPbzFittingModelsData otherDescription = model;
    otherDescription.SetDescription(L"other");
    CPbzFittingModelsData otherSubUseCase = model;
    otherSubUseCase.SetSubUseCaseID(31000);
    // Each copy differs from the model in one column outside the key, so it is equal and sorts
    // neither before nor after, yet is not the same in all columns.
    for (const CPbzFittingModelsData& other : {otherDescription, otherSubUseCase}) {
        EXPECT_TRUE(other == model);
        EXPECT_FALSE(other.IsAllEqual(model));
        EXPECT_FALSE(other < model);
        EXPECT_FALSE(model < other);
    }

    CPbzModelMeasuresData measure = FilledModelMeasure();
    CPbzModelMeasuresData otherValue = measure;
    // The values differ by about 1e-12, which a tolerant comparison would swallow; IsAllEqual has
    // to notice it.
    otherValue.SetValue(-35.125000000001);
    EXPECT_TRUE(otherValue == measure);
    EXPECT_FALSE(otherValue.IsAllEqual(measure));
    EXPECT_FALSE(CPbzModelMeasuresData(4, 10) == CPbzModelMeasuresData(4, 11));
    EXPECT_TRUE(CPbzModelMeasuresData(4, 99) < CPbzModelMeasuresData(5, 1)); // MeasureID first

    // Records compared on every column: one column apart is another row.
    EXPECT_FALSE(CPbzFittingsData(L"EG-85", 10) == CPbzFittingsData(L"eg-85", 10));
    EXPECT_FALSE(CPbzFittingsData(L"EG-85", 10) == CPbzFittingsData(L"EG-85", 11));
    EXPECT_TRUE(CPbzFittingsData(L"EG-85", 10) < CPbzFittingsData(L"EG-85", 11));
    // The article decides before the model number: 'E' (0x45) sorts before 'e' (0x65), although 99
    // is greater than 1.
    EXPECT_TRUE(CPbzFittingsData(L"EG-85", 99) < CPbzFittingsData(L"eg-85", 1));
    EXPECT_FALSE(CPbzFittingWorkingTypesData(1, 0, 85) == CPbzFittingWorkingTypesData(1, 1, 85));
    EXPECT_TRUE(CPbzFittingWorkingTypesData(1, 9, 1) < CPbzFittingWorkingTypesData(2, 0, 0));
    // The use case is weighed before the working type: 0 against 1 decides, and 86 against 85 no
    // longer matters.
    EXPECT_TRUE(CPbzFittingWorkingTypesData(1, 0, 86) < CPbzFittingWorkingTypesData(1, 1, 85));

    // The rest are identified by their one key.
    EXPECT_TRUE(CPbzFittingsTypeModelsData(10) == [] { CPbzFittingsTypeModelsData d(10); d.SetFittingTypeID(2); return d; }());
    CPbzWorkingsTypesData workingType = FilledWorkingType();
    workingType.SetTextNumber(1);
    EXPECT_TRUE(workingType == FilledWorkingType());
    EXPECT_FALSE(workingType.IsAllEqual(FilledWorkingType()));
    EXPECT_TRUE(CPbzMeasuresData(3) < CPbzMeasuresData(4));
    // Negative IDs sort numerically below zero.
    EXPECT_TRUE(CPbzFittingTypesData(-1) < CPbzFittingTypesData(0));
}

TEST(CatalogueRecords, WorkingsOrderByEveryColumnWithFormulasAsCaseSensitiveText)
{
    // Varies just the columns under test and keeps the other masses empty, so any difference comes
    // from the arguments passed.
    auto working = [](long lID, long lMacro, const wchar_t* pszMass1, long lTable = 1) {
        return CPbzWorkingsData(lID, lMacro, pszMass1, L"", L"", L"", L"", L"", L"AUL", lTable);
    };
    // As text "10" comes before "9", because '1' is less than '9' and the first character decides.
    // A numeric comparison would turn this round.
    EXPECT_TRUE(working(1, 500, L"10") < working(1, 500, L"9"));
    EXPECT_FALSE(working(1, 500, L"9") < working(1, 500, L"10"));
    EXPECT_FALSE(working(1, 500, L"a") == working(1, 500, L"A"));
    EXPECT_TRUE(working(1, 500, L"A") < working(1, 500, L"a"));
    EXPECT_TRUE(working(1, 600, L"A") < working(2, 500, L"A")); // ID decides first
    EXPECT_TRUE(working(1, 500, L"X", 1) < working(1, 500, L"X", 2)); // table number last
    EXPECT_TRUE(working(1, 500, L"X") == working(1, 500, L"X"));
}

TEST(CatalogueRecords, ModelWorkingsTakesTheProfileTypeSecondAndTheSystemThird)
{
    // Six different values let the getters reveal any swapped pair of arguments.
    const CPbzModelWorkingsData data(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(data.GetModelID(), 1);
    EXPECT_EQ(data.GetSystemID(), 3);
    EXPECT_EQ(data.GetProfileType(), 2);
    EXPECT_EQ(data.GetWorkingID(), 4);
    EXPECT_EQ(data.GetWorkingTypeID(), 5);
    EXPECT_EQ(data.GetPbzUseCaseID(), 6);
    // Every column identifies the row and orders it in column order: the system before the profile type.
    EXPECT_TRUE(CPbzModelWorkingsData(1, 9, 2, 0, 0, 0) < CPbzModelWorkingsData(1, 1, 3, 0, 0, 0));
    EXPECT_FALSE(CPbzModelWorkingsData(1, 2, 3, 4, 5, 6) == CPbzModelWorkingsData(1, 2, 3, 4, 5, 7));
}

// Removes the element of one member from a written record.
std::string WithoutMember(std::string strXml, const std::string& strMember)
{
    // The opening tag is searched without its closing bracket, so it is also found when the
    // element carries attributes.
    const size_t nBegin = strXml.find("<" + strMember);
    const std::string strEnd = "</" + strMember + ">";
    const size_t nEnd = strXml.find(strEnd);
    // The function returns a string, so a fatal ASSERT, which needs a void function, cannot be
    // used. A missing member is reported and the text is returned unchanged.
    EXPECT_TRUE(nBegin != std::string::npos && nEnd != std::string::npos) << strMember;
    if (nBegin != std::string::npos && nEnd != std::string::npos)
        strXml.erase(nBegin, nEnd + strEnd.size() - nBegin);
    return strXml;
}

TEST(CatalogueRecords, AMemberMissingFromTheDocumentReadsAsItsDefault)
{
    TarmexRegisterSerialClasses();
    CPbzModelMeasuresData measure = FilledModelMeasure();
    // The XML is written while the value is still -35.125. Only afterwards is the expected record
    // set to 0.0, so the two match only if the missing member really falls back to zero.
    std::unique_ptr<CPbzModelMeasuresData> pMeasure =
        Read<CPbzModelMeasuresData>(WithoutMember(Write(measure), "m_dValue"));
    ASSERT_TRUE(pMeasure);
    measure.SetValue(0.0);
    EXPECT_TRUE(pMeasure->IsAllEqual(measure));

    CPbzMeasuresData name = FilledMeasure();
    std::unique_ptr<CPbzMeasuresData> pName = Read<CPbzMeasuresData>(WithoutMember(Write(name), "m_strVariable"));
    ASSERT_TRUE(pName);
    // The text was "Dorn" when written; a missing text member has to read as empty.
    name.SetVariable(L"");
    EXPECT_TRUE(pName->IsAllEqual(name));

    // Table number 3 differs from the default, so the 0 expected below can only come from the
    // fallback.
    CPbzWorkingsData working(1, 500, L"X", L"Y", L"", L"", L"", L"", L"AUL", 3);
    std::unique_ptr<CPbzWorkingsData> pWorking =
        Read<CPbzWorkingsData>(WithoutMember(Write(working), "m_lTableNumber"));
    ASSERT_TRUE(pWorking);
    working.SetTableNumber(0);
    EXPECT_TRUE(pWorking->IsAllEqual(working));
}

TEST(CatalogueRecords, TheDumpNamesEveryMemberInMemberOrder)
{
    CEavDataTransfer transfer;
    CPbzModelMeasuresData measure = FilledModelMeasure();
    measure.TransferContent(transfer);
    // The whole text is compared, including indentation and line ends, so renaming or reordering a
    // member breaks this test. \xC3\x9F are the UTF-8 bytes of ß; the '<' that follows is no hex
    // digit and so ends the escape.
    EXPECT_EQ(transfer.GetXmlText(), "<?xml version=\"1.0\"?>\n"
                                     "<CPbzModelMeasuresData>\n"
                                     "  <m_lDescriptionTextNumber>30346</m_lDescriptionTextNumber>\n"
                                     "  <m_strDescriptionTextOhneNumber>Zylinderma\xC3\x9F</m_strDescriptionTextOhneNumber>\n"
                                     "  <m_lMeasureID>4</m_lMeasureID>\n"
                                     "  <m_lModelID>10</m_lModelID>\n"
                                     "  <m_dValue>-35.125</m_dValue>\n"
                                     "</CPbzModelMeasuresData>\n");

    CEavDataTransfer doorTransfer;
    CTarmexDoorFittingTypesData door(19);
    door.SetInstallTypeFromFittingType(true);
    door.TransferContent(doorTransfer);
    const std::string strDoor = doorTransfer.GetXmlText();
    // Only positions are taken here, because what matters for this record is the sequence of its
    // members and not the full text.
    const size_t nName = strDoor.find("<m_strFittingType");
    const size_t nID = strDoor.find("<m_lFittingTypeID>19<");
    const size_t nFlag = strDoor.find("<m_bInstallTypeFromFittingType>");
    const size_t nText = strDoor.find("<m_lTextNumber>0<");
    ASSERT_NE(nName, std::string::npos);
    EXPECT_TRUE(nName < nID && nID < nFlag && nFlag < nText) << strDoor;
}

} // namespace

namespace {

// Each identifying column of a record, in the order of its comparison: how to raise and how to lower it.
template <class TRecord>
struct SKeyColumn
{
    // Names the column in failure messages.
    const char* pszName;
    // Must make the record sort after the base, while fnLower must make it sort before; both may
    // touch this one column only, or the result says nothing about it.
    std::function<void(TRecord&)> fnRaise;
    std::function<void(TRecord&)> fnLower;
};

// Every column apart makes another row; the earlier column decides the order over every later one.
template <class TRecord>
void ExpectLexicographicKeys(const TRecord& base, const std::vector<SKeyColumn<TRecord>>& vctColumns)
{
    for (size_t i = 0; i < vctColumns.size(); ++i) {
        SCOPED_TRACE(vctColumns[i].pszName);
        // Starts again from the base each time, so changes of one round do not leak into the next.
        TRecord raised = base;
        vctColumns[i].fnRaise(raised);
        EXPECT_FALSE(raised == base);
        EXPECT_TRUE(base < raised);
        EXPECT_FALSE(raised < base);
        // Example: ID goes from 5 to 6 and Macro from 500 to 499. The result must still sort after
        // the base, since ID comes first. If the comparison looked at Macro too early, this would
        // fail.
        for (size_t j = i + 1; j < vctColumns.size(); ++j) {
            // Copies the raised record, so exactly two columns differ from the base: the raised
            // one and a later, lowered one.
            TRecord mixed = raised;
            vctColumns[j].fnLower(mixed);
            EXPECT_TRUE(base < mixed) << "before " << vctColumns[j].pszName;
            EXPECT_FALSE(mixed < base) << "before " << vctColumns[j].pszName;
        }
    }
}

} // namespace

TEST(CatalogueRecords, TheRecordsOfEveryColumnCompareByEachColumnInTheirOrder)
{
    using W = CPbzWorkingsData;
    // Each text has room on both sides: "m" is a prefix of "m1" and sorts before it, "m1x" sorts
    // after it. For the reference point, "AOL" comes before "AUL" and "AUR" after it.
    const W working(5, 500, L"m1", L"m2", L"m3", L"m4", L"m5", L"m6", L"AUL", 3);
    ExpectLexicographicKeys<W>(
        working, {{"ID", [](W& w) { w.SetID(6); }, [](W& w) { w.SetID(4); }},
                  {"Macro", [](W& w) { w.SetMacro(501); }, [](W& w) { w.SetMacro(499); }},
                  {"Mass1", [](W& w) { w.SetMass1(L"m1x"); }, [](W& w) { w.SetMass1(L"m"); }},
                  {"Mass2", [](W& w) { w.SetMass2(L"m2x"); }, [](W& w) { w.SetMass2(L"m"); }},
                  {"Mass3", [](W& w) { w.SetMass3(L"m3x"); }, [](W& w) { w.SetMass3(L"m"); }},
                  {"Mass4", [](W& w) { w.SetMass4(L"m4x"); }, [](W& w) { w.SetMass4(L"m"); }},
                  {"Mass5", [](W& w) { w.SetMass5(L"m5x"); }, [](W& w) { w.SetMass5(L"m"); }},
                  {"Mass6", [](W& w) { w.SetMass6(L"m6x"); }, [](W& w) { w.SetMass6(L"m"); }},
                  {"ReferencPoint", [](W& w) { w.SetReferencPoint(L"AUR"); }, [](W& w) { w.SetReferencPoint(L"AOL"); }},
                  {"TableNumber", [](W& w) { w.SetTableNumber(4); }, [](W& w) { w.SetTableNumber(2); }}});

    using M = CPbzModelWorkingsData;
    // Profile type 3 and system 44 differ clearly, so mixing up the two arguments would show. In
    // the list the system stands before the profile type, because comparison follows the columns
    // and not the constructor.
    const M modelWorking(10, 3, 44, 7, 85, 2); // model, profile type, system, working, working type, use case
    ExpectLexicographicKeys<M>(
        modelWorking, {{"ModelID", [](M& m) { m.SetModelID(11); }, [](M& m) { m.SetModelID(9); }},
                       {"SystemID", [](M& m) { m.SetSystemID(45); }, [](M& m) { m.SetSystemID(43); }},
                       {"ProfileType", [](M& m) { m.SetProfileType(4); }, [](M& m) { m.SetProfileType(-1); }},
                       {"WorkingID", [](M& m) { m.SetWorkingID(8); }, [](M& m) { m.SetWorkingID(6); }},
                       {"WorkingTypeID", [](M& m) { m.SetWorkingTypeID(86); }, [](M& m) { m.SetWorkingTypeID(84); }},
                       {"PbzUseCaseID", [](M& m) { m.SetPbzUseCaseID(3); }, [](M& m) { m.SetPbzUseCaseID(0); }}});

    using T = CPbzFittingWorkingTypesData;
    // The use case is 2, not 0, so it can be lowered to 1 as well as raised to 3.
    ExpectLexicographicKeys<T>(
        T(1, 2, 85), {{"FittingTypeID", [](T& t) { t.SetFittingTypeID(2); }, [](T& t) { t.SetFittingTypeID(0); }},
                      {"PbzUseCaseID", [](T& t) { t.SetPbzUseCaseID(3); }, [](T& t) { t.SetPbzUseCaseID(1); }},
                      {"WorkingTypeID", [](T& t) { t.SetWorkingTypeID(86); }, [](T& t) { t.SetWorkingTypeID(84); }}});

    using F = CPbzFittingsData;
    // The article is raised and lowered through its last digit, 84 and 86 around 85, which sorts
    // the same way as text.
    ExpectLexicographicKeys<F>(F(L"EG-85", 10),
                               {{"Article", [](F& f) { f.SetArticle(L"EG-86"); }, [](F& f) { f.SetArticle(L"EG-84"); }},
                                {"FittingModelID", [](F& f) { f.SetFittingModelID(11); }, [](F& f) { f.SetFittingModelID(9); }}});

    using MM = CPbzModelMeasuresData;
    // Only measure and model are listed. The value does not belong to the key, so raising it would
    // leave the record equal and fail the check.
    ExpectLexicographicKeys<MM>(MM(4, 10), {{"MeasureID", [](MM& m) { m.SetMeasureID(5); }, [](MM& m) { m.SetMeasureID(3); }},
                                            {"ModelID", [](MM& m) { m.SetModelID(11); }, [](MM& m) { m.SetModelID(9); }}});
}
