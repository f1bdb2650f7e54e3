// The lookups of the caches of fitting working types, measures, measure descriptions, use cases and
// working types, and of the window fitting types: maps keyed with the row read last, captions compared
// exactly, first rows in table order.

#include "CatalogueTestFixture.h"

#include "catalogue/PbzFittingWorkingTypes.h"
#include "catalogue/PbzMeasures.h"
#include "catalogue/PbzMeasuresDescription.h"
#include "catalogue/PbzWindowsUseCases.h"
#include "catalogue/PbzWorkingsTypes.h"
#include "catalogue/TarmexWindowsFittingTypes.h"

namespace {

using CatalogueCachesIITest = CCatalogueTest;

// The lookup is a plain filter by fitting type: it neither sorts the rows nor drops repeats.
TEST_F(CatalogueCachesIITest, FittingWorkingTypesListEveryRowOfTheTypeInTableOrder)
{
    EXPECT_TRUE(CPbzFittingWorkingTypes::GetObjectW()->GetData(1).empty()) << "an empty table";
    // The instance read from the empty table would go on answering from memory, so it has to end
    // before the new rows can be seen.
    CPbzFittingWorkingTypes::DeleteObject();
    // Type 1 has three rows, and the first and last of them are equal in every column. A lookup
    // that dropped repeats would return two.
    Execute(L"INSERT INTO FittingWorkingTypes (FittingTypeID, PbzUseCaseID, WorkingTypeID) VALUES "
            L"(1, 0, 85), (2, 0, 85), (1, 2, 86), (1, 0, 85)");
    const CTVector<CPbzFittingWorkingTypesData> vctRows = CPbzFittingWorkingTypes::GetObjectW()->GetData(1);
    ASSERT_EQ(vctRows.size(), 3u);
    EXPECT_TRUE(vctRows[0].IsAllEqual(CPbzFittingWorkingTypesData(1, 0, 85)));
    EXPECT_TRUE(vctRows[1].IsAllEqual(CPbzFittingWorkingTypesData(1, 2, 86)));
    EXPECT_TRUE(vctRows[2].IsAllEqual(CPbzFittingWorkingTypesData(1, 0, 85)));
    EXPECT_EQ(CPbzFittingWorkingTypes::GetObjectW()->GetData(2).size(), 1u);
    EXPECT_TRUE(CPbzFittingWorkingTypes::GetObjectW()->GetData(3).empty());
}

// Rows are held under their ID, so a later row with the same ID replaces the earlier one as a
// whole. The other caches tested below answer with the first row instead, except for the measure
// descriptions.
TEST_F(CatalogueCachesIITest, MeasuresKeepTheRowReadLastAndAddADefaultForAnAbsentId)
{
    Execute(L"INSERT INTO Measures (ID, [Name], NameTextNumber, [Variable], VariableTextNumber) VALUES "
            L"(1, 'early', 11, 'E', 12), (2, 'two', 21, 'T', 22), (1, 'late', 13, 'L', 14)");
    CPbzMeasures* pMeasures = CPbzMeasures::GetObjectW();
    EXPECT_EQ(pMeasures->GetData(1).GetName(), CString(L"late"));
    // The text number 14 also comes from the late row, so no field of the early one is left in the
    // entry.
    EXPECT_EQ(pMeasures->GetData(1).GetVariableTextNumber(), 14);
    EXPECT_EQ(pMeasures->GetData(2).GetVariable(), CString(L"T"));
    EXPECT_TRUE(pMeasures->GetData(9).IsAllEqual(CPbzMeasuresData()));
    // Asked twice on purpose: the second answer must be the same default, whatever the first
    // lookup left in memory.
    EXPECT_TRUE(pMeasures->GetData(9).IsAllEqual(CPbzMeasuresData()));
}

// The number list is taken from the keys in memory, so it shows repeated rows once and includes
// keys that a lookup added.
TEST_F(CatalogueCachesIITest, MeasureDescriptionsListTheirNumbersOnceAscendingWithTheAddedOnes)
{
    EXPECT_TRUE(CPbzMeasuresDescription::GetObjectW()->GetTextNumbers().empty()) << "an empty table";
    CPbzMeasuresDescription::DeleteObject();
    // The number 30346 stands in the first and fourth row, so the later text wins. Zero and the
    // negative number are ordinary keys and are sorted by value.
    Execute(L"INSERT INTO MeasuresDescription (Text, TextNumber) VALUES "
            L"('earlier', 30346), ('minus', -4), ('zero', 0), ('later', 30346), ('ten', 10)");
    CPbzMeasuresDescription* pDescriptions = CPbzMeasuresDescription::GetObjectW();
    EXPECT_EQ(pDescriptions->GetData(30346).GetText(), CString(L"later"));
    EXPECT_EQ(pDescriptions->GetTextNumbers(), (CTVector<long>{-4, 0, 10, 30346}));

    // The row returned for 7 is a default whose own number is 0, yet the list below gains 7: the
    // list follows the keys asked for, not the number stored in the row.
    const CPbzMeasuresDescriptionData absent = pDescriptions->GetData(7);
    EXPECT_EQ(absent.GetTextNumber(), 0);
    EXPECT_TRUE(absent.GetText().IsEmpty());
    EXPECT_EQ(pDescriptions->GetTextNumbers(), (CTVector<long>{-4, 0, 7, 10, 30346}));
}

// A use case row holds only a text number; the caption compared here is the text that number
// stands for. The lookups work in both directions and take the first match in table order.
TEST_F(CatalogueCachesIITest, UseCasesAnswerByExactCaptionAndById)
{
    using namespace CatalogueTexts;
    // The IDs in table order are 4, 2, 3, 2. The second and third row have different text numbers
    // with the same caption, and the second and fourth share an ID, so each direction of the
    // lookup has one repeat to decide.
    Execute(L"INSERT INTO PbzUseCases (ID, TextNumber) VALUES (?, ?), (?, ?), (?, ?), (?, ?)",
            CDbiParams{4L, lFenster, 2L, lDrehKipp, 3L, lDrehKippAgain, 2L, lTuer});
    EXPECT_EQ(CPbzWindowsUseCases::GetUseCase(CString(L"Fenster")), 4);
    // Neither a different case nor a trailing blank is forgiven; no match gives 0.
    EXPECT_EQ(CPbzWindowsUseCases::GetUseCase(CString(L"fenster")), 0);
    EXPECT_EQ(CPbzWindowsUseCases::GetUseCase(CString(L"Fenster ")), 0);
    EXPECT_EQ(CPbzWindowsUseCases::GetUseCase(CString(L"Dreh-Kipp")), 2) << "the earlier of two equal captions";
    // The caption belongs to the fourth row, whose ID is 2. Asking for ID 2 further down still
    // gives the caption of the second row, so the two directions need not undo each other.
    EXPECT_EQ(CPbzWindowsUseCases::GetUseCase(CString(L"Tür")), 2);
    EXPECT_EQ(CPbzWindowsUseCases::GetUseCase(3L), CString(L"Dreh-Kipp"));
    EXPECT_EQ(CPbzWindowsUseCases::GetUseCase(2L), CString(L"Dreh-Kipp")) << "the first row of the ID";
    EXPECT_EQ(CPbzWindowsUseCases::GetUseCase(9L), CString());
    ASSERT_EQ(CPbzWindowsUseCases::GetObjectW()->GetData().size(), 4u);
    EXPECT_EQ(CPbzWindowsUseCases::GetObjectW()->GetData()[3].GetTextNumber(), lTuer);

    // A copy asks the instance, whatever it holds itself.
    CPbzWindowsUseCases copy(*CPbzWindowsUseCases::GetObjectW());
    CPbzWindowsUseCases::DeleteObject();
    Execute(L"DELETE FROM PbzUseCases");
    // The lookup loads a new instance from the emptied table and finds nothing, while GetData on
    // the next line reads the copy's own four rows.
    EXPECT_EQ(copy.GetUseCase(CString(L"Fenster")), 0);
    EXPECT_EQ(copy.GetData().size(), 4u);
}

TEST_F(CatalogueCachesIITest, WorkingTypesAnswerTheFirstRowByIdAndByCaption)
{
    using namespace CatalogueTexts;
    // The first row carries "Fenster" and "Getriebe" in its other text columns as bait: both are
    // asked for below and must not match, since only the caption of the text number counts.
    Execute(L"INSERT INTO WorkingsTypes (Description, ID, TextNumber, WorkingType) VALUES "
            L"('Fenster', 85, ?, 'Getriebe'), ('second', 86, ?, 'Kipp'), ('third', 85, ?, 'x'), "
            L"('fourth', 87, ?, 'y')",
            CDbiParams{lDrehKipp, lKipp, lTuer, lDrehKippAgain});
    const CPbzWorkingsTypes* pTypes = CPbzWorkingsTypes::GetObjectW();
    EXPECT_EQ(pTypes->GetData(CString(L"Kipp")).GetDescription(), CString(L"second"));
    // The first and fourth row share this caption; the description tells which of them was
    // answered.
    EXPECT_EQ(pTypes->GetData(CString(L"Dreh-Kipp")).GetDescription(), CString(L"Fenster"));
    EXPECT_EQ(pTypes->GetData(85L).GetDescription(), CString(L"Fenster")) << "the earlier of two rows of one ID";
    // In order: wrong case, a description, a working type, and an empty text. None of them is a
    // caption, so each gives a default row.
    for (const wchar_t* pszNone : {L"kipp", L"Fenster", L"Getriebe", L""}) {
        SCOPED_TRACE(CString(pszNone).ToUtf8());
        EXPECT_TRUE(pTypes->GetData(CString(pszNone)).IsAllEqual(CPbzWorkingsTypesData()));
    }
    EXPECT_TRUE(pTypes->GetData(88L).IsAllEqual(CPbzWorkingsTypesData()));
    EXPECT_EQ(pTypes->GetData().size(), 4u);
}

TEST_F(CatalogueCachesIITest, WindowFittingTypesAnswerTheFirstRowByIdAndByCaptionNeverByName)
{
    // With no rows, both lookups still return a row: a default one, whose ID 0 means that nothing
    // was found.
    const CTarmexWindowsFittingTypes* pEmpty = CTarmexWindowsFittingTypes::GetObjectW();
    EXPECT_TRUE(pEmpty->GetData().empty());
    EXPECT_EQ(pEmpty->GetData(1L).GetID(), 0);
    EXPECT_EQ(pEmpty->GetData(CString(L"Dreh-Kipp")).GetID(), 0);
    CTarmexWindowsFittingTypes::DeleteObject();

    using namespace CatalogueTexts;
    // The first row has the name "Kipp" and another caption, while the second has the caption
    // "Kipp" and another name. A lookup that compared names would answer with the wrong one of the
    // two.
    Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (7, 'Kipp', ?), (7, 'second', ?), "
            L"(8, 'DK', ?), (9, 'again', ?)",
            CDbiParams{lFenster, lKipp, lDrehKipp, lDrehKippAgain});
    const CTarmexWindowsFittingTypes* pTypes = CTarmexWindowsFittingTypes::GetObjectW();
    ASSERT_EQ(pTypes->GetData().size(), 4u);
    EXPECT_EQ(pTypes->GetData(7L).GetName(), CString(L"Kipp")) << "the earlier of two rows of one ID";
    EXPECT_EQ(pTypes->GetData(CString(L"Kipp")).GetName(), CString(L"second")) << "the caption, not the Name";
    EXPECT_EQ(pTypes->GetData(CString(L"DK")).GetID(), 0);
    EXPECT_EQ(pTypes->GetData(CString(L"dreh-kipp")).GetID(), 0);
    EXPECT_EQ(pTypes->GetData(CString(L"Dreh-Kipp")).GetID(), 8) << "the earlier of two equal captions";
    // Types 8 and 9 show the same caption under different text numbers, so the number confirms
    // which row was taken.
    EXPECT_EQ(pTypes->GetData(CString(L"Dreh-Kipp")).GetTextNumber(), lDrehKipp);
    EXPECT_EQ(pTypes->GetData(9L).GetTextNumber(), lDrehKippAgain);
}

} // namespace
