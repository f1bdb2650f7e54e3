// The project model keeps what few objects carry out of line and shares what many hold alike: values
// set, changed back, copied and read must behave as if every object held all of its members itself,
// and lookups by id must find the first object of an id in any order the host numbers them.

#include "host/Job.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

bool IsNegativeZero(double d)
{
    return d == 0.0 && std::signbit(d);
}

} // namespace

TEST(PbzLeanModelTest, ObjectsAreFoundByIdInAnyOrderTheFirstOfAnIdWinning)
{
    struct SCase
    {
        const char* pszName;
        std::vector<long> vctIDs; // in the order added; an id given twice keeps the first object
    };
    const SCase aCases[] = {
        {"ascending", {1, 2, 3, 10, 11}},
        {"descending", {11, 10, 3, 2, 1}},
        {"mixed with gaps", {5, 1, 9, 2, 100, 3, -4, 0}},
        {"the same id again, in and out of order", {1, 2, 2, 3, 1, 3, 7}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CPbzProject project;
        std::vector<CPbzConnection*> vctAdded;
        for (long lID : c.vctIDs)
            vctAdded.push_back(project.AddConnection(std::make_unique<CPbzConnection>(lID)));
        project.ShrinkToFit();
        for (size_t i = 0; i < c.vctIDs.size(); ++i) {
            size_t iFirst = 0;
            while (c.vctIDs[iFirst] != c.vctIDs[i])
                ++iFirst;
            EXPECT_EQ(project.FindConnection(c.vctIDs[i]), vctAdded[iFirst]) << "id " << c.vctIDs[i];
        }
        EXPECT_EQ(project.FindConnection(99999), nullptr);
        EXPECT_EQ(project.FindConnection(-99999), nullptr);
        ASSERT_EQ(project.GetConnections().size(), c.vctIDs.size());
        for (size_t i = 0; i < vctAdded.size(); ++i)
            EXPECT_EQ(project.GetConnections()[i], vctAdded[i]); // project order is the order added
    }
}

TEST(PbzLeanModelTest, ValuesKeptOutOfLineReadBackSetResetAndCopied)
{
    CPbzWorking working(PBZ::eSortGeneral, PBZ::eWorkingTypeNone, PBZ::eSideLeft);
    // Defaults first: nothing set yet.
    EXPECT_EQ(working.GetPbzUseCase(), 0);
    EXPECT_EQ(working.GetOpeningCode(), 0);
    EXPECT_EQ(working.GetOpeningDirection(), 0);
    EXPECT_EQ(working.GetFirstMeasure(), 0.0);
    EXPECT_EQ(working.GetConnection2(), nullptr);
    EXPECT_TRUE(working.GetExInfoAttr().IsEmpty());

    CEavAttrList exInfo;
    exInfo.AddLong(L"Kind", 3);
    working.SetPbzUseCase(12);
    working.SetOpeningCode(-7);
    working.SetOpeningDirection(2);
    working.SetFirstMeasure(-0.0); // the sign of a zero is a value too
    working.SetExInfoAttr(exInfo);
    EXPECT_EQ(working.GetPbzUseCase(), 12);
    EXPECT_EQ(working.GetOpeningCode(), -7);
    EXPECT_EQ(working.GetOpeningDirection(), 2);
    EXPECT_TRUE(IsNegativeZero(working.GetFirstMeasure()));
    EXPECT_EQ(working.GetExInfoAttr().GetLong(L"Kind"), 3);

    // A copy holds its own values: changing it leaves the original as it was, and back.
    CPbzWorking copy = working;
    copy.SetPbzUseCase(0);
    copy.SetFirstMeasure(14.5);
    EXPECT_EQ(working.GetPbzUseCase(), 12);
    EXPECT_TRUE(IsNegativeZero(working.GetFirstMeasure()));
    EXPECT_EQ(copy.GetPbzUseCase(), 0);
    EXPECT_EQ(copy.GetOpeningCode(), -7);
    EXPECT_EQ(copy.GetFirstMeasure(), 14.5);
    working = copy;
    EXPECT_EQ(working.GetPbzUseCase(), 0);
    EXPECT_EQ(working.GetFirstMeasure(), 14.5);

    // The sort and the side read back whatever number was set, small or not, through copies too.
    struct SNumbers
    {
        long lSort;
        long lSide;
    };
    const SNumbers aNumbers[] = {{0, 0}, {4, 6}, {127, -127}, {128, -128}, {-129, 70000}, {-2147483647 - 1, 2147483647}, {3, 1}};
    for (const SNumbers& n : aNumbers) {
        SCOPED_TRACE(testing::Message() << "sort " << n.lSort << ", side " << n.lSide);
        working.SetWorkingSort(static_cast<PBZ::EWorkingSort>(n.lSort));
        working.SetProfileSide(static_cast<PBZ::EProfileSide>(n.lSide));
        const CPbzWorking copyOfNumbers = working;
        const CPbzWorking made(static_cast<PBZ::EWorkingSort>(n.lSort), PBZ::eWorkingTypeNone, static_cast<PBZ::EProfileSide>(n.lSide));
        for (const CPbzWorking* p : {static_cast<const CPbzWorking*>(&working), &copyOfNumbers, &made}) {
            EXPECT_EQ(p->GetWorkingSort(), n.lSort);
            EXPECT_EQ(p->GetProfileSide(), n.lSide);
        }
        EXPECT_EQ(working.GetPbzUseCase(), 0); // the other values out of line stay
        EXPECT_EQ(working.GetFirstMeasure(), 14.5);
    }

    // A value whose default is not 0: a joint without a recorded T-cleat answers -1, one with type 0
    // answers 0.
    CPbzConnection connection(1);
    EXPECT_EQ(connection.GetTCleatType(), -1);
    EXPECT_EQ(connection.GetPrevSide(), PBZ::eUndefSide);
    connection.SetTCleatType(0);
    connection.SetPrevNextSide(PBZ::eSideNone, PBZ::eSideLeft);
    EXPECT_EQ(connection.GetTCleatType(), 0);
    EXPECT_EQ(connection.GetTCleatTypeNr(), -1);
    EXPECT_EQ(connection.GetPrevSide(), PBZ::eSideNone);
    EXPECT_EQ(connection.GetNextSide(), PBZ::eSideLeft);

    CPbzWorkPiece piece;
    piece.SetRecesses(0.0, 12.5);
    piece.SetWorkingGroups({}, {4, 5});
    EXPECT_EQ(piece.GetStartRecess(), 0.0);
    EXPECT_EQ(piece.GetEndRecess(), 12.5);
    EXPECT_TRUE(piece.GetWorkingGroups().empty());
    EXPECT_EQ(piece.GetWorkingGroupsWithAdjust(), CTVector<long>({4, 5}));
    EXPECT_EQ(piece.GetProfileCode(), 0);
}

TEST(PbzLeanModelTest, AValueBarsShareChangesOnlyForTheBarThatIsGivenAnother)
{
    auto pJob = std::make_shared<IJob>(4711, L"");
    CPbzProfile::SSharedValues values;
    values.m_strArticleNo = L"470010";
    values.m_strProfileName = L"Blendrahmen";
    values.m_master.m_dWidth = 68.0;
    values.m_lBaseSystemID = 12;
    values.m_adCutAngles = {45.0, -0.0, 0.0, 0.0};
    auto pValues = std::make_shared<const CPbzProfile::SSharedValues>(values);
    auto pHost = std::make_shared<const CPbzWorkPiece::SHostValues>(CPbzWorkPiece::SHostValues{{1, 3}, pJob, nullptr});
    CPbzWorkPiece first;
    CPbzWorkPiece second;
    for (CPbzWorkPiece* pPiece : {&first, &second}) {
        pPiece->SetSharedValues(pValues);
        pPiece->SetHostValuesShared(pHost);
    }
    EXPECT_EQ(&first.GetArticleNo(), &second.GetArticleNo()); // one text for both

    // Each setter changes its own value of that bar alone; the bar's other shared values stay.
    second.SetArticleNo(L"470020");
    second.SetPlaneNrs({2});
    second.SetWidth(80.0);
    second.SetCutAngle(2, 90.0);
    second.SetSystemIDs(12, 30, 0);
    EXPECT_EQ(first.GetArticleNo(), CString(L"470010"));
    EXPECT_EQ(first.GetPlaneNrs(), CTVector<long>({1, 3}));
    EXPECT_TRUE(first.HasPlane(3));
    EXPECT_EQ(first.GetWidth(), 68.0);
    EXPECT_TRUE(IsNegativeZero(first.GetCutAngle(2)));
    EXPECT_EQ(first.GetSystem(), 12);
    EXPECT_EQ(second.GetArticle(), CString(L"470020"));
    EXPECT_EQ(second.GetProfileName(), CString(L"Blendrahmen"));
    EXPECT_FALSE(second.HasPlane(3));
    EXPECT_EQ(second.GetJob(), pJob.get());
    EXPECT_EQ(second.GetWidth(), 80.0);
    EXPECT_EQ(second.GetCutAngle(1), 45.0);
    EXPECT_EQ(second.GetCutAngle(2), 90.0);
    EXPECT_EQ(second.GetSystem(), 30);

    // Emptied again, a text and a list read as empty.
    second.SetArticleNo(CString());
    second.SetPlaneNrs({});
    EXPECT_TRUE(second.GetArticleNo().IsEmpty());
    EXPECT_TRUE(second.GetPlaneNrs().empty());
}
