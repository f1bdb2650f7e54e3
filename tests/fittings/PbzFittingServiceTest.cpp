// The lookup tables and the fitting-rules service: what they load, how they answer, when they reload.

#include "FittingTestFixture.h"

#include "eav/EavException.h"
#include "eav/Texts.h"
#include "fittings/PbzAllWorkTypeTexte.h"
#include "fittings/PbzFittingSortsOfTypes.h"
#include "fittings/PbzUseCase.h"

#include <utility>

namespace {

using Pairs = CTVector<std::pair<long, long>>;
using Longs = CTVector<long>;

} // namespace

// The checks run in a fixed order: fill the tables, query each lookup, change the rows, clean up,
// query again. The contrast sits in the last two checks, where the models show the new row and the
// use cases still show rows already deleted.
TEST_F(CFittingTest, LookupTablesAnswerFromTheirFirstLoadAndOnlyTheModelsReloadAfterTheCleanUp)
{
    // These objects outlive a clean-up, so an instance left by an earlier test in the same process
    // would answer with that test's rows. Dropping the three references makes the next GetObjectW
    // load the rows inserted below.
    CPbzAllWorkTypeTexte::s_pObject = CTPtr<CPbzAllWorkTypeTexte>();
    CPbzFittingSortsOfTypes::s_pObject = CTPtr<CPbzFittingSortsOfTypes>();
    CPbzUseCase::s_pObject = CTPtr<CPbzUseCase>();
    Execute(L"PBZ", L"INSERT INTO AllWorkTypeTexte (Description, TextNumber) VALUES ('a', 30500), ('b', 30501), ('c', 30500)");
    // Text number 30500 stands twice under work type 4, and GetData(4) must return it once. The
    // plain text list above also repeats 30500 but keeps both entries, in row order.
    Execute(L"PBZ", L"INSERT INTO FittingSortsOfTypes (Description, TextNumber, WorkType) VALUES "
                    L"('', 30500, 4), ('', 30501, 4), ('', 30500, 4), ('', 30500, 6)");
    Execute(L"PBZ", L"INSERT INTO PbzUseCase (ID, TextNumber) VALUES (7, 31000), (8, 31001), (9, 31000)");
    // 500 belongs to fitting types 1 and 2, and the lookup by text number answers 1. The repeated
    // row (1, 'M1', 500) adds nothing to the models of type 1, which stay 500 and 501.
    Execute(L"PBZ", L"INSERT INTO PbzModelOfFittingType (FittingTypeID, Modell, TextNumber) VALUES "
                    L"(1, 'M1', 500), (1, 'M2', 501), (2, 'M3', 500), (1, 'M1', 500)");

    EXPECT_EQ((Longs{30500, 30501, 30500}), CPbzAllWorkTypeTexte::GetObjectW()->GetAllWorkTypeTexte());
    EXPECT_EQ((Longs{30500, 30501}), CPbzFittingSortsOfTypes::GetObjectW()->GetData(4));
    EXPECT_EQ(Longs{30500}, CPbzFittingSortsOfTypes::GetObjectW()->GetData(6));
    EXPECT_TRUE(CPbzFittingSortsOfTypes::GetObjectW()->GetData(5).empty());

    CTPtr<CPbzUseCase> pUseCase = CPbzUseCase::GetObjectW();
    EXPECT_EQ(7, pUseCase->GetID(31000)) << "a shared text number gives the first ID";
    EXPECT_EQ(0, pUseCase->GetID(31999));
    EXPECT_EQ(31001, pUseCase->GetTextNumber(8));
    EXPECT_EQ(0, pUseCase->GetTextNumber(99));
    EXPECT_EQ((Pairs{{7, 31000}, {8, 31001}, {9, 31000}}), pUseCase->GetPbzUseCases());
    EXPECT_EQ(pUseCase, CPbzUseCase::GetObjectW()) << "one instance, further references";

    // A plain pointer, not a counted one: the clean-up below releases the object, so it has to be
    // fetched again afterwards instead of going through pModel.
    CPbzModelOfFittingType* pModel = CTarmexDBHandling::GetObjectW()->GetObjectPbzModelOfFittingType();
    EXPECT_EQ(1, pModel->GetFittingTypeID(500));
    EXPECT_EQ(0, pModel->GetFittingTypeID(0));
    EXPECT_EQ((Longs{500, 501}), pModel->GetModelsOfFittingType(1));
    EXPECT_TRUE(pModel->GetModelsOfFittingType(3).empty());

    Execute(L"PBZ", L"DELETE FROM PbzModelOfFittingType");
    Execute(L"PBZ", L"DELETE FROM PbzUseCase");
    Execute(L"PBZ", L"INSERT INTO PbzModelOfFittingType (FittingTypeID, Modell, TextNumber) VALUES (5, 'N', 600)");
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling(); // a second clean-up finds nothing to do
    // Has to be checked before the next getter call, which creates the object again.
    EXPECT_EQ(nullptr, CPbzModelOfFittingType::s_pObject);
    EXPECT_EQ(5, CTarmexDBHandling::GetObjectW()->GetObjectPbzModelOfFittingType()->GetFittingTypeID(600));
    EXPECT_EQ(3u, CPbzUseCase::GetObjectW()->GetPbzUseCases().size()) << "the counted tables keep their first load";
}

TEST_F(CFittingTest, ServiceLoadsCriteriaWithAPriorityOrderedByPriorityAlone)
{
    Execute(L"PBZ", L"INSERT INTO WorkTypeFilter (TextNumber, WorkTypeID) VALUES (30384, 2), (30388, 3), (0, 3), (30999, 2), (30384, 2)");
    // Text number 0 has a priority here, so its absence from the result comes from the number
    // itself and not from a failed join.
    Execute(L"PBZ", L"INSERT INTO FilterPriorities (TextNumber, Priority) VALUES (30384, 5), (30388, 1), (0, 1)");
    Execute(L"PBZ", L"INSERT INTO WorkTypeInfo (TextNumber, WorkTypeID) VALUES (31100, 2), (31101, 2)");
    // 31100 gets priorities 3 and 1 with 31101 at 2 between them, so its two pairs end up apart.
    // Sorting by text number first would put them side by side.
    Execute(L"PBZ", L"INSERT INTO InfoPriorities (TextNumber, Priority) VALUES (31100, 3), (31101, 2), (31100, 1)");

    CPbzFitting* pFitting = CTarmexDBHandling::GetObjectDoorFittings();
    // 30999 has no priority and is not delivered; text number 0 is dropped; the two joined rows of
    // (30384, 2) make one pair.
    EXPECT_EQ((Pairs{{30388, 1}, {30384, 5}}), pFitting->GetAllWorkTypeFilter());
    // The second value of a pair is the priority, not the work type: 5 comes from
    // FilterPriorities, while work type 2 only selects the row.
    EXPECT_EQ((Pairs{{30384, 5}}), pFitting->GetWorkTypeFilter(2));
    EXPECT_EQ((Pairs{{30388, 1}}), pFitting->GetWorkTypeFilter(3));
    EXPECT_TRUE(pFitting->GetWorkTypeFilter(4).empty());
    // The same entry with two priorities is two pairs.
    EXPECT_EQ((Pairs{{31100, 1}, {31101, 2}, {31100, 3}}), pFitting->GetWorkTypeInfo(2));
    EXPECT_EQ((Pairs{{31100, 1}, {31101, 2}, {31100, 3}}), pFitting->GetAllWorkTypeInfo());
}

TEST_F(CFittingTest, WorkFromFittingQueries)
{
    // Each triple reads fitting type, middle key, work type. The query with two keys matches the
    // first two and returns the third without repeats: (7, 1) finds 4 and 9.
    CPbzWorkFromFitting::GetObjectW()->SetData({{7, 1, 4}, {7, 2, 4}, {7, 1, 9}, {5, 3, 2}});
    Execute(L"PBZ", L"INSERT INTO PbzModelOfFittingType (FittingTypeID, Modell, TextNumber) VALUES "
                    L"(1, 'A', 500), (1, 'B', 501), (2, 'C', 500)");
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();

    EXPECT_EQ((Longs{4, 9}), pFitting->GetWorkFromFitting(7, 1));
    EXPECT_EQ((Longs{4, 9}), pFitting->GetAllWorkTypesFromFittingType(7));
    // With three arguments exactly one may be positive; it selects the triples, and the other two
    // columns come back as pairs in their stored order. Key 4 in third place therefore gives {7,
    // 1} and {7, 2}.
    EXPECT_EQ((Pairs{{1, 4}, {2, 4}, {1, 9}}), pFitting->GetWorkFromFitting(7, 0, 0));
    EXPECT_EQ((Pairs{{7, 1}, {7, 2}}), pFitting->GetWorkFromFitting(0, 0, 4));
    EXPECT_EQ((Pairs{{5, 2}}), pFitting->GetWorkFromFitting(0, 3, 0));
    EXPECT_EQ((Pairs{{3, 2}}), pFitting->GetWorkFromFitting(5, -1, 0)) << "a negative key counts as not given";
    EXPECT_EQ((Longs{500, 501}), pFitting->GetAllFittingTypeModelTextNo());

    // No positive key in the first and last case, two of them in the middle one.
    const long aInvalid[][3] = {{0, 0, 0}, {5, 3, 0}, {-1, 0, -2}};
    for (const auto& aKeys : aInvalid) {
        try {
            pFitting->GetWorkFromFitting(aKeys[0], aKeys[1], aKeys[2]);
            ADD_FAILURE() << "no exception for " << aKeys[0] << ", " << aKeys[1] << ", " << aKeys[2];
        } catch (const CEavException& e) {
            // Find returns -1 when the text is absent, so this asks that the message contain text
            // 30334, whatever else surrounds it.
            EXPECT_NE(-1, e.GetText().Find(DbiGetText(30334)));
        }
    }
}

TEST_F(CFittingTest, WorkTypesAreSortedByCaptionAndFoundExactlyWithoutAnEarlierListing)
{
    // The captions sort opposite to both the IDs and the insertion order, so a list left unsorted
    // would fail the checks at the end.
    Execute(L"PBZ", L"INSERT INTO DoorFittingsWorkTypes (TextNumber, WorkTypeID) VALUES (30334, 1), (31461, 6)");
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    const CString strCaption6 = DbiGetText(31461);
    // Must stay ahead of GetWorkTypes, or the lookup would no longer prove that it works without
    // an earlier listing.
    EXPECT_EQ(6, pFitting->GetWorkTypeID(strCaption6)) << "the list is built on first use";
    EXPECT_EQ(DbiGetText(30334), pFitting->GetWorkTypeName(1));
    CString strOtherCase = strCaption6;
    // MakeUpper changes the string in place, hence the copy. The lookup is case-sensitive and
    // answers 0 for a caption it does not find.
    strOtherCase.MakeUpper();
    EXPECT_EQ(0, pFitting->GetWorkTypeID(strOtherCase));
    EXPECT_EQ(CString(), pFitting->GetWorkTypeName(2));
    const auto vctTypes = pFitting->GetWorkTypes();
    ASSERT_EQ(2u, vctTypes.size());
    EXPECT_EQ(6, vctTypes[0].first) << "\"Bearbeitungsregeln…\" before \"Ungültige…\"";
    EXPECT_EQ(1, vctTypes[1].first);
}

TEST_F(CFittingTest, AnEmptyServiceLoadsAndTheCleanUpReleasesIt)
{
    CPbzFitting* pFitting = CTarmexDBHandling::GetObjectDoorFittings();
    EXPECT_TRUE(pFitting->GetWorkTypes().empty());
    EXPECT_NE(nullptr, CPbzModelOfFittingType::s_pObject) << "the service loads the models";
    // Set before the clean-up and not again, so the last check also needs this data to outlast the
    // release of the service.
    CPbzWorkFromFitting::GetObjectW()->SetData({{1, 0, 2}});
    // pFitting is dangling from here on; the final check fetches the service anew.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EXPECT_EQ(nullptr, CPbzFitting::s_pObject);
    EXPECT_EQ(nullptr, CPbzModelOfFittingType::s_pObject);
    CPbzFitting::DeleteObject(); // nothing left to release
    EXPECT_EQ(Longs{2}, CTarmexDBHandling::GetObjectDoorFittings()->GetAllWorkTypesFromFittingType(1))
        << "a new service loads anew";
}
