// The door fitting types and the installation types of the delivered rules ("PBZ"): first row in table
// order for every lookup, exact captions, the flag only for its own row, installation types each once
// and never 0, and records that compare by their identifying columns.

#include "CatalogueTestFixture.h"

#include "catalogue/PbzInstallationTypeOfWorkTypes.h"
#include "catalogue/TarmexDoorFittingTypes.h"
#include "catalogue/TarmexInstallTypes.h"
#include "catalogue/TarmexInstTypesData.h"
#include "catalogue/PbzInstallationTypeOfWorkTypesData.h"
#include "eav/SerialClasses.h"

namespace {

using DoorFittingTypesTest = CCatalogueTest;

// With no rows the record lookups return a default-constructed record, the ID lookup 0 and the
// flag lookups false. A caller therefore recognises a miss by the value and not by an error.
TEST_F(DoorFittingTypesTest, AnEmptyTableAnswersDefaults)
{
    const CTarmexDoorFittingTypes* pTypes = CTarmexDoorFittingTypes::GetObjectW();
    EXPECT_TRUE(pTypes->GetData().empty());
    // The L suffix picks the lookup by type ID; the CString argument on the next line picks the
    // one by caption.
    EXPECT_TRUE(pTypes->GetData(4L).IsAllEqual(CTarmexDoorFittingTypesData()));
    EXPECT_TRUE(pTypes->GetData(CString(L"Dreh-Kipp")).IsAllEqual(CTarmexDoorFittingTypesData()));
    EXPECT_EQ(pTypes->GetID(101), 0);
    EXPECT_FALSE(pTypes->GetInstallTypeFromFittingType(4L));
    EXPECT_FALSE(pTypes->GetInstallTypeFromFittingType(CString(L"Dreh-Kipp")));
}

TEST_F(DoorFittingTypesTest, EveryLookupAnswersWithTheEarlierRowAndCaptionsMatchExactly)
{
    // Captions 101 and 103 share the text "Dreh-Kipp"; type 4 stands twice, text number 102 twice.
    ExecutePbz(L"INSERT INTO FittingTypes (FittingType, FittingTypeID, InstallTypeFromFittingType, TextNumber) VALUES "
               L"('Band', 4, 0, 101), ('Band neu', 4, -1, 102), ('Schloss', 5, -1, 103), ('Griff', 6, 0, 102), "
               L"('Kipp', 7, 0, 105)");
    const CTarmexDoorFittingTypes* pTypes = CTarmexDoorFittingTypes::GetObjectW();
    // Rows with a repeated type ID are all kept; only the lookups narrow them down to the
    // earliest.
    ASSERT_EQ(pTypes->GetData().size(), 5u);
    EXPECT_EQ(pTypes->GetData(4L).GetFittingType(), CString(L"Band"));
    // Text number 102 stands in row 2 with type 4 and in row 4 with type 6.
    EXPECT_EQ(pTypes->GetID(102), 4) << "the earlier of two rows with the text number";
    EXPECT_EQ(pTypes->GetID(103), 5);
    EXPECT_EQ(pTypes->GetID(104), 0);

    struct SCaption
    {
        const wchar_t* pszCaption;
        // 0 is the ID of the default record and means that no row has the caption.
        long lExpectedID;
    };
    const SCaption aCaptions[] = {
        {L"Dreh-Kipp", 4}, // 101 and 103 have this text: the earlier row
        {L"Kipp", 4},      // text 102: rows 2 and 4 have it
        {L"dreh-kipp", 0}, // letter case counts
        {L"Band", 0},      // the stored name is no caption
        {L"Tür", 7},
    };
    for (const SCaption& c : aCaptions) {
        SCOPED_TRACE(CString(c.pszCaption).ToUtf8());
        EXPECT_EQ(pTypes->GetData(CString(c.pszCaption)).GetFittingTypeID(), c.lExpectedID);
    }
}

// The flag is read from the first row that matches the key, so type ID and caption can lead to
// different rows of the same type.
TEST_F(DoorFittingTypesTest, TheInstallTypeFlagHoldsForItsRowsIdAndCaptionOnly)
{
    ExecutePbz(L"INSERT INTO FittingTypes (FittingType, FittingTypeID, InstallTypeFromFittingType, TextNumber) VALUES "
               L"('Band', 4, 0, 104), ('Schloss', 5, -1, 102), ('Schloss alt', 5, 0, 105), ('Griff', 6, 1, 105)");
    const CTarmexDoorFittingTypes* pTypes = CTarmexDoorFittingTypes::GetObjectW();
    // Type 5 has the flag set in its first row and unset in its second; the first one counts.
    EXPECT_TRUE(pTypes->GetInstallTypeFromFittingType(5L));
    EXPECT_TRUE(pTypes->GetInstallTypeFromFittingType(CString(L"Kipp")));
    EXPECT_FALSE(pTypes->GetInstallTypeFromFittingType(4L));
    EXPECT_FALSE(pTypes->GetInstallTypeFromFittingType(CString(L"Fenster")));
    // Caption 105 belongs to row 3 without the flag and to row 4 with it. The search stops at row
    // 3 and does not go on to look for a set flag.
    EXPECT_FALSE(pTypes->GetInstallTypeFromFittingType(CString(L"Tür"))) << "text 105 is first the flagless row's";
    EXPECT_TRUE(pTypes->GetInstallTypeFromFittingType(6L)) << "any value but 0 is set";
    // There is no row for type 9, so the default false is returned.
    EXPECT_FALSE(pTypes->GetInstallTypeFromFittingType(9L));
}

// Repeats are dropped within one fitting type only: 501 is listed for type 4 and again for type 5.
TEST_F(DoorFittingTypesTest, InstallTypesOfAFittingTypeComeOnceInOrderAndNeverAsZero)
{
    ExecutePbz(L"INSERT INTO InstTypesOfFittingTypes (FittingTypeID, InstallTypeDescription, InstallTypeTextNumber) "
               L"VALUES (4, 'innen', 501), (4, 'aussen', 502), (5, 'innen', 501), (4, 'innen', 501), "
               L"(4, 'keine', 0), (5, 'falsch', -3), (6, 'keine', 0)");
    const CTarmexInstallTypes* pTypes = CTarmexInstallTypes::GetObjectW();
    // The rows of type 4 hold 501, 502, 501 and 0 in this order; the second 501 and the 0 are left
    // out.
    EXPECT_EQ(pTypes->GetInstallTypes(4), (CTVector<long>{501, 502}));
    // The row with -3 is dropped too, so negative numbers are treated like 0.
    EXPECT_EQ(pTypes->GetInstallTypes(5), (CTVector<long>{501}));
    EXPECT_TRUE(pTypes->GetInstallTypes(6).empty()) << "a row of 0 names no installation type";
    EXPECT_TRUE(pTypes->GetInstallTypes(7).empty());
}

// This table is looked up in both directions, from work type to text number and back, and the
// first matching row answers each time.
TEST_F(DoorFittingTypesTest, InstallationTypesOfWorkTypesKeepZeroRowsAndAnswerFirstRows)
{
    ExecutePbz(L"INSERT INTO InstallationTypeOfWorkTypes (InstallationTypeTextNumber, WorkType) VALUES "
               L"(30, 1), (31, 1), (30, 2), (0, 3), (31, 1)");
    const CPbzInstallationTypeOfWorkTypes* pTypes = CPbzInstallationTypeOfWorkTypes::GetObjectW();
    EXPECT_EQ(pTypes->GetPbzInstallationTypeOfWorkTypes(1), (CTVector<long>{30, 31}));
    // Unlike the installation types of a fitting type, a 0 is kept here as an ordinary value.
    EXPECT_EQ(pTypes->GetPbzInstallationTypeOfWorkTypes(3), (CTVector<long>{0}));
    EXPECT_TRUE(pTypes->GetPbzInstallationTypeOfWorkTypes(9).empty());
    // The list over all work types also holds each number once, in order of first appearance: 30
    // and 31 from work type 1, then 0 from work type 3.
    EXPECT_EQ(pTypes->GetAllPbzInstallationTypeOfWorkTypes(), (CTVector<long>{30, 31, 0}));
    EXPECT_EQ(pTypes->GetTextNumber(1), 30);
    EXPECT_EQ(pTypes->GetTextNumber(2), 30);
    // A missing work type gives 0, which is also a number the table can hold, as the row of work
    // type 3 shows.
    EXPECT_EQ(pTypes->GetTextNumber(9), 0);
    // 30 belongs to work types 1 and 2; the earlier row decides.
    EXPECT_EQ(pTypes->GetID(30), 1);
    EXPECT_EQ(pTypes->GetID(0), 3);
    EXPECT_EQ(pTypes->GetID(99), 0);

    // A default-constructed object reads the table too, and is no instance.
    const CPbzInstallationTypeOfWorkTypes own;
    EXPECT_EQ(own.GetID(31), 1);
    EXPECT_EQ(CPbzInstallationTypeOfWorkTypes::GetObjectW(), pTypes);
}

// Equality and order look at the key columns, while IsAllEqual also compares the rest. Two records
// can therefore be equal and still differ in content.
TEST_F(DoorFittingTypesTest, RecordsCompareByTheirIdentifyingColumns)
{
    CTarmexInstTypesData inner(4, 501);
    inner.SetInstallTypeDescription(L"innen");
    CTarmexInstTypesData other(4, 501);
    other.SetInstallTypeDescription(L"Innen");
    EXPECT_TRUE(inner == other);
    EXPECT_FALSE(inner.IsAllEqual(other));
    // The fitting type is compared before the text number: 4 with 502 sorts ahead of 5 with 1.
    EXPECT_TRUE(CTarmexInstTypesData(4, 502) < CTarmexInstTypesData(5, 1));
    EXPECT_TRUE(CTarmexInstTypesData(4, 501) < CTarmexInstTypesData(4, 502));

    CTarmexDoorFittingTypesData band(4);
    band.SetFittingType(L"Band");
    CTarmexDoorFittingTypesData renamed(band);
    renamed.SetFittingType(L"band");
    EXPECT_TRUE(band == renamed);
    EXPECT_FALSE(band.IsAllEqual(renamed));
    // Assigning restores the name, so the flag is the only difference left for the next check.
    renamed = band;
    renamed.SetInstallTypeFromFittingType(true);
    EXPECT_FALSE(band.IsAllEqual(renamed));
    EXPECT_TRUE(CTarmexDoorFittingTypesData(4) < CTarmexDoorFittingTypesData(5));

    const CPbzInstallationTypeOfWorkTypesData work(30, 2);
    EXPECT_TRUE(work == CPbzInstallationTypeOfWorkTypesData(30, 2));
    EXPECT_FALSE(work == CPbzInstallationTypeOfWorkTypesData(30, 3));
    // Here the text number is the leading key and the work type breaks ties: 30 with 9 sorts
    // before 31 with 1, and 30 with 1 before 30 with 2.
    EXPECT_TRUE(CPbzInstallationTypeOfWorkTypesData(30, 9) < CPbzInstallationTypeOfWorkTypesData(31, 1));
    EXPECT_TRUE(CPbzInstallationTypeOfWorkTypesData(30, 1) < work);

    // The registration is done by the fixture's SetUp; of the three record classes compared here,
    // only these two are expected to be registered.
    for (const wchar_t* pszName : {L"CTarmexDoorFittingTypesData", L"CTarmexInstTypesData"})
        EXPECT_TRUE(CEavSerialClasses::GetObjectW().IsRegistered(pszName)) << CString(pszName).ToUtf8();
    EXPECT_FALSE(CEavSerialClasses::GetObjectW().IsRegistered(L"CPbzInstallationTypeOfWorkTypesData"));
}

} // namespace
