// The facade working table's record and the facade lookup type.

#include "FacadeTestSupport.h"
#include "dbi/DirectSQL.h"
#include "TarmexLibrary.h"
#include "eav/EavSettings.h"
#include "eav/Serialize.h"
#include "rulesdb/TarmexDBHandling.h"
#include "workings/facade/FacadeLookupType/TarmexFacadeLookupType.h"

namespace {

// Equality and order look at the row number alone, while IsAllEqual takes in the other columns
// too. Code that must notice an edited row therefore has to call IsAllEqual, since == still holds
// after a name has changed.
TEST(FacadeWorkingDataTest, EqualityIsTheRowNumberAndIsAllEqualEveryColumn)
{
    CTarmexFacadeWorkingData a = FacadeRule(5, 41, 228, 8, 60, {L"A", L"-1", L"-1", L"-1", L"-1", L"-1"}, 712, {L"1"});
    CTarmexFacadeWorkingData b = a;
    EXPECT_TRUE(a.IsAllEqual(b));
    b.SetName6(L"x");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.IsAllEqual(b));
    // Copying a back undoes the change to Name6, so the next difference can come from the comment
    // column alone.
    b = a;
    b.SetComment(L"a");
    EXPECT_FALSE(a.IsAllEqual(b));
    // The order follows the row number as well: 4 comes before 5, while a and b both carry 5 and
    // neither comes first, although their comments differ.
    EXPECT_TRUE(CTarmexFacadeWorkingData(4) < a);
    EXPECT_FALSE(a < b);

    const CTarmexFacadeWorkingData fresh(7);
    EXPECT_EQ(fresh.GetCurrentNr(), 7);
    EXPECT_TRUE(fresh.GetName1().IsEmpty());
    EXPECT_EQ(fresh.GetSystemID(), 0);
    // Setting the number on a default-constructed row must give the same row as the constructor
    // with a number, so that constructor leaves the remaining columns at their defaults.
    CTarmexFacadeWorkingData seven;
    seven.SetCurrentNr(7);
    EXPECT_TRUE(fresh.IsAllEqual(seven));
}

TEST(FacadeWorkingDataTest, TheRecordsetReadsTheTwentyNineColumnsOfTheTable)
{
    CTarmexFacadeWorkingSet set;
    // The whole text is compared, so a column that is added, renamed or moved fails here. The
    // count of 29 below has to change together with the list.
    EXPECT_EQ(set.GetDefaultSql(),
              CString(L"SELECT [Comment], CurrentNr, Data1, Data2, Data3, Data4, Data5, Data6, JointID, M1, M2, M3, M4, "
                      L"M5, M6, M7, M8, MakroNr, Name1, Name2, Name3, Name4, Name5, Name6, ProfileType, "
                      L"ReferencePoint, SystemID, TableNr, WorkID FROM FacadeWorking"));
    EXPECT_EQ(set.GetDefaultDatabase(), CString(L"GeneralWorking"));
    EXPECT_EQ(set.GetFieldCount(), 29);
    EXPECT_EQ(CTarmexFacadeWorkingData().GetSerialClassName(), CString(L"CTarmexFacadeWorkingData"));
}

TEST(FacadeWorkingDataTest, ARowGoesThroughTheSerializerUnchanged)
{
    // The values are picked to strain the XML text: an umlaut, the markup characters <, & and >,
    // and an empty M2 between two filled formulas. The quotation marks in the comment below add
    // one more case.
    CTarmexFacadeWorkingData row =
        FacadeRule(12, 41, 228, 8, 60, {L"Gasket", L"Rectangular", L"ä", L"-1", L"-1", L"<&>"}, 712, {L"Distance*10", L"", L"3"});
    row.SetComment(L"Stanzmarke \"Dichtung\"");
    row.SetData4(L"TCleatType");
    // Registration comes before the first object is written or read.
    TarmexRegisterSerialClasses();
    CEavSerialize store(true);
    store.WriteObject("ROW", row);
    // The flag sets the direction: true for the serializer that writes, false for the one that
    // loads the text just produced.
    CEavSerialize load(false);
    load.LoadXmlText(store.GetXmlText(), L"round trip");
    const std::unique_ptr<CTarmexFacadeWorkingData> pRow = load.ReadObjectAs<CTarmexFacadeWorkingData>("ROW");
    // ASSERT rather than EXPECT, because the next lines dereference the pointer.
    ASSERT_TRUE(pRow);
    EXPECT_TRUE(pRow->IsAllEqual(row));
    EXPECT_EQ(pRow->GetSerialClassName(), CString(L"CTarmexFacadeWorkingData"));
}

class FacadeWorkingSetTest : public CFacadeTest
{
};

TEST_F(FacadeWorkingSetTest, TheHubKeepsOneFacadeRecordsetUntilItsCleanUp)
{
    AddRows({FacadeRule(1, 41, 228, 8, 60, {L"A", L"-1", L"-1", L"-1", L"-1", L"-1"}, 712, {L"1"})});
    CTarmexFacadeWorkingSet* pSet = CTarmexDBHandling::GetTarmexFacadeWorkingSet();
    ASSERT_NE(pSet, nullptr);
    EXPECT_TRUE(pSet->IsOpen());
    EXPECT_EQ(CTarmexDBHandling::GetTarmexFacadeWorkingSet(), pSet);
    // The key carries row number 0 and macro 0, while the stored row has 1 and 712. It is still
    // found, so these two columns take no part in the search.
    CTarmexFacadeWorkingData key = FacadeRule(0, 41, 228, 8, 60, {L"A", L"-1", L"-1", L"-1", L"-1", L"-1"}, 0);
    EXPECT_EQ(pSet->FindRules(key).size(), 1u);

    // A row added during the job is seen by the next one.
    AddRows({FacadeRule(2, 41, 228, 8, 60, {L"A", L"-1", L"-1", L"-1", L"-1", L"-1"}, 712, {L"2"})});
    // The table now holds two matching rows, but the open recordset still answers with the one it
    // found for this key before.
    EXPECT_EQ(pSet->FindRules(key).size(), 1u);
    // After this call the hub's pointer is null and pSet must not be used again. The next request
    // makes a new recordset, which reads both rows.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EXPECT_EQ(CTarmexDBHandling::s_pTarmexFacadeWorkingSet, nullptr);
    EXPECT_EQ(CTarmexDBHandling::GetTarmexFacadeWorkingSet()->FindRules(key).size(), 2u);
}

class FacadeLookupTypeTest : public CFacadeTest
{
protected:
    // The insert goes straight into the table and the lookup object is not told of it. Call
    // SetYelmPreview afterwards, since its Init makes the object read again.
    static void AddLookup(long lUseCase, long lLookupType)
    {
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        sql.Execute(L"INSERT INTO FacadeLookupType (BrantorUseCase, FacadeLookupType) VALUES (?, ?)",
                    CDbiParams{lUseCase, lLookupType});
    }
};

TEST_F(FacadeLookupTypeTest, AUseCaseMapsToItsLastRowsLookupTypeOrToItself)
{
    AddLookup(62, 60);
    AddLookup(63, 60);
    // A second row for use case 63: the later 61 replaces the 60 before it.
    AddLookup(63, 61);
    SetYelmPreview(1);
    CTarmexFacadeLookupType& lookup = CTarmexFacadeLookupType::GetObjectW();
    EXPECT_EQ(lookup.GetLookupType(62), 60);
    EXPECT_EQ(lookup.GetLookupType(63), 61);
    // Use case 42 has no row and so comes back unchanged.
    EXPECT_EQ(lookup.GetLookupType(42), 42);

    // A copy answers from its own map.
    CTarmexFacadeLookupType copy(lookup);
    EXPECT_EQ(copy.GetLookupType(62), 60);
}

TEST_F(FacadeLookupTypeTest, WithoutYelmPreviewOrWithoutItsTableEveryUseCaseIsItself)
{
    AddLookup(62, 60);
    // The row 62 to 60 is in the table, so an answer of 62 shows that the setting, not missing
    // data, turns the mapping off.
    SetYelmPreview(0);
    EXPECT_EQ(CTarmexFacadeLookupType::GetObjectW().GetLookupType(62), 62);

    // A setting that cannot be read counts as 0.
    EavSettings::LoadFromJson("{\"Company\": {\"PbzAddin\": {\"YelmPreview\": \"ja\"}}}");
    // Init is called directly, because SetYelmPreview would load a numeric setting over the text
    // under test.
    CTarmexFacadeLookupType::GetObjectW().Init();
    EXPECT_EQ(CTarmexFacadeLookupType::GetObjectW().GetLookupType(62), 62);
    // Here the setting is missing altogether, which gives the same result as 0.
    EavSettings::LoadFromJson("{}");
    CTarmexFacadeLookupType::GetObjectW().Init();
    EXPECT_EQ(CTarmexFacadeLookupType::GetObjectW().GetLookupType(62), 62);

    // A table that cannot be read loads nothing.
    {
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        sql.Execute(L"DROP TABLE FacadeLookupType");
    }
    // With the setting at 1, only the dropped table can be the reason that 62 stays 62.
    SetYelmPreview(1);
    EXPECT_EQ(CTarmexFacadeLookupType::GetObjectW().GetLookupType(62), 62);
}

} // namespace
