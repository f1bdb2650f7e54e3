// The bundled demo catalogue: the turn-tilt fitting EG-85 reaches its type, its gear working and its
// cylinder measure through the caches, and every caption it names is in the text table.

#include "TarmexLibrary.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/PbzFittingModels.h"
#include "catalogue/PbzFittingWorkingTypes.h"
#include "catalogue/PbzFittings.h"
#include "catalogue/PbzFittingsTypeModels.h"
#include "catalogue/PbzModelMeasures.h"
#include "catalogue/PbzModelWorkings.h"
#include "catalogue/PbzWindowsUseCases.h"
#include "catalogue/PbzWorkings.h"
#include "catalogue/PbzWorkingsTypes.h"
#include "catalogue/TarmexComDoorFittingTypes.h"
#include "catalogue/TarmexDoorFittingTypes.h"
#include "catalogue/TarmexWindowsFittingTypes.h"
#include "eav/Texts.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

namespace {

// Follows one demo article through the catalogue's shared lookup objects: the article gives a
// model, the model a fitting type, the type its working types, and model and working type together
// the rows that lead to macros. Two further tests check that the text numbers met on the way have
// captions and that the door fitting lists come out in a fixed order. The fixture's database
// member exists before a test body runs, and the lookup objects are shared by the whole process,
// so each test has to leave none behind.
class CatalogueDemoTest : public ::testing::Test
{
protected:
    void SetUp() override { SetTextTableDirectory(CString()); }
    // GoogleTest calls this before it destroys the fixture, so the shared objects go while m_db
    // still exists and the next test does not meet rows cached from this database.
    void TearDown() override
    {
        CTarmexDoorFittingTypes::DeleteObject();
        PbzDeleteCatalogueCaches();
    }

    CTestRulesDatabase m_db{true};
};

TEST_F(CatalogueDemoTest, TheDemoFittingReachesItsTypeWorkingsAndMeasure)
{
    // The model number 10 found here is the key for the type, working and measure lookups below.
    const long lModel = CPbzFittings::GetObjectW()->GetModelID(L"EG-85");
    EXPECT_EQ(lModel, 10);
    EXPECT_EQ(CPbzFittingsTypeModels::GetObjectW()->GetFittingTypeID(lModel), 1);
    // The long literal selects the lookup by ID; the next line uses the overload that takes a
    // caption and must arrive back at ID 1.
    const CPbzFittingTypesData type = CTarmexWindowsFittingTypes::GetObjectW()->GetData(1L);
    EXPECT_EQ(CTarmexWindowsFittingTypes::GetObjectW()->GetData(DbiGetText(type.GetTextNumber())).GetID(), 1);
    EXPECT_EQ(CPbzFittingModels::GetObjectW()->GetModelID(CPbzFittingModels::GetObjectW()->GetData(lModel).GetSubUseCaseID()),
              lModel);

    const CTVector<CPbzFittingWorkingTypesData> vctTypes = CPbzFittingWorkingTypes::GetObjectW()->GetData(1);
    ASSERT_EQ(vctTypes.size(), 1u);
    EXPECT_TRUE(vctTypes[0].IsAllEqual(CPbzFittingWorkingTypesData(1, 0, 85)));
    EXPECT_EQ(CPbzWorkingsTypes::GetObjectW()->GetData(85L).GetID(), 85);

    // Any profile type and use case of system 0.
    const CTVector<CPbzModelWorkingsData> vctRows = CPbzModelWorkings::GetObjectW()->GetData(lModel, 85, 60, 0, 2);
    ASSERT_EQ(vctRows.size(), 1u);
    const CTVector<CPbzWorkingsData> vctMacros = CPbzWorkings::GetObjectW()->GetData(vctRows[0].GetWorkingID());
    ASSERT_EQ(vctMacros.size(), 2u);
    EXPECT_EQ(vctMacros[0].GetMacro(), 500);
    EXPECT_EQ(vctMacros[1].GetMacro(), 516);
    // Only the fourth argument differs from the call above, 1 instead of 0, so the system must
    // match although profile type and use case are open.
    EXPECT_TRUE(CPbzModelWorkings::GetObjectW()->GetData(lModel, 85, 60, 1, 2).empty());

    const CTVector<CPbzModelMeasure> vctMeasures = CPbzModelMeasures::GetObjectW()->GetData(lModel);
    ASSERT_EQ(vctMeasures.size(), 1u);
    EXPECT_EQ(vctMeasures[0].GetDescription().GetTextNumber(), 30346);
    EXPECT_EQ(DbiGetText(vctMeasures[0].GetDescription().GetTextNumber()), CString(L"Zylindermaß"));
    // Exact comparison is fine here, since 35.0 has an exact binary form.
    EXPECT_EQ(vctMeasures[0].GetMeasure().GetValue(), 35.0);
    EXPECT_EQ(DbiGetText(vctMeasures[0].GetMeasureIDData().GetVariableTextNumber()), CString(L"Dornmass"));

    EXPECT_EQ(CPbzWindowsUseCases::GetUseCase(DbiGetText(30351)), 1);
}

TEST_F(CatalogueDemoTest, EveryTextNumberOfTheDemoCatalogueHasItsCaption)
{
    CTVector<long> vctNumbers;
    for (const CPbzFittingTypesData& row : CTarmexWindowsFittingTypes::GetObjectW()->GetData())
        vctNumbers.Add(row.GetTextNumber());
    for (const CPbzFittingModelsData& row : CPbzFittingModels::GetObjectW()->GetData())
        vctNumbers.Add(row.GetSubUseCaseID());
    for (const CPbzWorkingsTypesData& row : CPbzWorkingsTypes::GetObjectW()->GetData())
        vctNumbers.Add(row.GetTextNumber());
    for (const CPbzWindowsUseCasesData& row : CPbzWindowsUseCases::GetObjectW()->GetData())
        vctNumbers.Add(row.GetTextNumber());
    for (const CPbzModelMeasure& measure : CPbzModelMeasures::GetObjectW()->GetData(10)) {
        vctNumbers.Add(measure.GetMeasureIDData().GetNameTextNumber());
        vctNumbers.Add(measure.GetMeasureIDData().GetVariableTextNumber());
        vctNumbers.Add(measure.GetMeasure().GetDescriptionTextNumber());
    }
    // One row from each of the four tables plus three numbers of the single measure make 7.
    // Without this count, empty tables would let the loop below pass without checking anything.
    EXPECT_EQ(vctNumbers.size(), 7u);
    for (long lNumber : vctNumbers)
        EXPECT_TRUE(DbiHasText(lNumber)) << lNumber;
}

TEST_F(CatalogueDemoTest, TheDemoHingeModelOffersItsTypesInstallationTypesToTheHost)
{
    // Built inside a scope: its end releases every rule table through the hub.
    CTarmexComDoorFittingTypes lists;
    // The comparison covers order as well: 30373 has to come before 30374.
    CPbzVctPairLongString vctExpected;
    for (long lNumber : {30373L, 30374L})
        vctExpected.Add(CPbzPairLongString(lNumber, DbiGetText(lNumber)));
    EXPECT_EQ(lists.GetComArticleInstallTypes(30501, L"HB-100"), vctExpected);
    // Asking by the type's text number alone must give the same list as asking with the article.
    EXPECT_EQ(lists.GetComInstallTypes(30501), vctExpected);
    CTVector<long> vctNumbers;
    for (const CPbzPairLongString& entry : lists.GetComFittingTypes())
        vctNumbers.Add(entry.GetLong());
    EXPECT_EQ(vctNumbers, (CTVector<long>{31111, 30501, 30437, 32601, 32602}));
    for (long lNumber : vctNumbers)
        EXPECT_TRUE(DbiHasText(lNumber)) << lNumber;
    EXPECT_EQ(CTarmexDoorFittingTypes::GetObjectW()->GetID(30502), 19);
}

} // namespace
