// The base of the fitting workings: the opening data it starts with and the opening type as a number.

#include "FittingHelperFixture.h"

#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzSystemData.h"
#include "workings/fitting/TarmexFittingWorking.h"

namespace {

// Opens the protected members to the test.
class CFittingWorkingPeer : public CTarmexFittingWorking
{
public:
    using CTarmexFittingWorking::CTarmexFittingWorking;
    using CTarmexFittingWorking::GetOpeningCode;
    using CTarmexFittingWorking::GetOpeningDirection;
    using CTarmexFittingWorking::GetOpeningKind;
    using CTarmexFittingWorking::GetOpeningType;
    using CTarmexFittingWorking::GetOpeningTypeAsLong;
    using CTarmexFittingWorking::SetOpeningKind;
    using CTarmexFittingWorking::TakeOpeningData;
};

} // namespace

TEST_F(CFittingHelperTest, AFittingWorkingKnowsNoOpeningUntilItIsTold)
{
    CFittingWorkingPeer working(m_bar.Piece());
    EXPECT_EQ(working.GetWorkPiece(), m_bar.Piece());
    EXPECT_EQ(working.GetOpeningCode(), -1);
    EXPECT_EQ(working.GetOpeningKind(), -1);
    EXPECT_EQ(working.GetOpeningDirection(), -1);
    EXPECT_TRUE(working.GetOpeningType().IsEmpty());
    EXPECT_TRUE(working.SetWorkingConditions());

    // The field's opening type number, whatever its name, except for a sliding opening kind: a name that
    // reads as a number is no number to the rules.
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetKindFamily(L"SlidingOpening", {9});
    struct SCase
    {
        const wchar_t* pszOpeningType;
        long lNumber;
        long lKind;
        long lExpected;
    };
    const SCase aCases[] = {{L"Dreh-Kipp", 300, 1, 300}, {L"300", 300, 1, 300}, {L"Dreh-Kipp", 300, 9, -1},
                            {L"300", 0, 1, 0},           {L"", 0, 1, 0}};
    for (const SCase& c : aCases) {
        CPbzField field(1);
        field.SetOpeningType(c.pszOpeningType, c.lNumber);
        field.SetOpeningKind(c.lKind);
        field.SetOpeningCode(21);
        working.TakeOpeningData(field);
        EXPECT_EQ(working.GetOpeningTypeAsLong(), c.lExpected) << CString(c.pszOpeningType).ToUtf8() << " " << c.lKind;
        EXPECT_EQ(working.GetOpeningType(), CString(c.pszOpeningType));
        EXPECT_EQ(working.GetOpeningCode(), 21);
    }
    CPbzField blank(2);
    blank.SetOpeningKind(1);
    working.TakeOpeningData(blank);
    CFittingWorkingPeer copy(working);
    EXPECT_EQ(copy.GetOpeningType(), CString(L""));
    EXPECT_EQ(copy.GetOpeningKind(), 1);
}
