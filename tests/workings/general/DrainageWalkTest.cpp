// The drainage driver's walk along side 4: which stretches become fields, where they start and end, and
// which field and drainage parameters they get.

#include "GeneralWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexDrainage.h"

namespace {

// Records the fields the walk hands to SetWorking instead of laying them out.
class CRecordingDrainage : public CTarmexDrainage
{
public:
    using CTarmexDrainage::CTarmexDrainage;
    struct SField
    {
        double dStart;
        double dEnd;
        const CPbzField* pField;
        bool operator==(const SField&) const = default;
    };
    std::vector<SField> m_vctFields;
    long GetMinLength() const { return m_lMinLength; }

protected:
    void SetWorking(double dStart, double dEnd, CPbzField* pField, long /*lDrainageType*/,
                    CTVector<CTarmexMacro>& /*vctResult*/) override
    {
        m_vctFields.push_back({dStart, dEnd, pField});
    }
};

class DrainageWalkTest : public GeneralWorkingsTest
{
protected:
    DrainageWalkTest() : m_working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft) {}

    // Chamber 24 on the bar and every joined profile, so a right-angled joint is 12 + allowance wide.
    std::vector<CRecordingDrainage::SField> Walk(CTestBarBuilder& bar, long* pMinLength = nullptr)
    {
        Join(bar);
        bar.Piece()->SetChamber(24.0);
        bar.Piece()->SetFabricationDataNo(1);
        for (long i = 0;; ++i) {
            try {
                bar.GetJoined(i)->SetChamber(24.0);
            } catch (const std::out_of_range&) {
                break;
            }
        }
        CRecordingDrainage drainage(bar.Piece());
        drainage.Go(&m_working);
        if (pMinLength)
            *pMinLength = drainage.GetMinLength();
        return drainage.m_vctFields;
    }

    CPbzWorking m_working;
};

using F = CRecordingDrainage::SField;

} // namespace

TEST_F(DrainageWalkTest, FramesFieldsRunBetweenTheClearFacesOfItsStartMullionAndEndConnections)
{
    // The demo's bottom frame: mitres at both ends, a mullion at 615 mm between an inward-opening vent
    // field and a fixed glazing; the joint offsets are 12 + 23 (the system's welt) = 35 mm.
    CTestBarBuilder bar(8, 1230.0);
    bar.Field(1, 300, 21).Field(2, 0);
    bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 615.0, 9, 1, 2).Joint(2, 2, 1230.0, 8);
    EXPECT_EQ(Walk(bar), (std::vector<F>{{35.0, 580.0, bar.GetField(1)}, {650.0, 1195.0, bar.GetField(2)}}));
}

TEST_F(DrainageWalkTest, OutwardOpeningFieldTakesNoWeltAllowance)
{
    CTestBarBuilder bar(8, 1230.0);
    bar.Field(1, 310, 41).Field(2, 0);
    bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 615.0, 9, 1, 2).Joint(2, 2, 1230.0, 8);
    EXPECT_EQ(Walk(bar), (std::vector<F>{{12.0, 603.0, bar.GetField(1)}, {650.0, 1195.0, bar.GetField(2)}}));
}

TEST_F(DrainageWalkTest, CouplingProfileOfUseCase188DoesNotEndAField)
{
    CTestBarBuilder bar(8, 2000.0);
    bar.Field(1, 0).Field(2, 0);
    bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 700.0, 188, 1, 1).Joint(4, 1, 1300.0, 9, 1, 2).Joint(2, 2, 2000.0, 8);
    EXPECT_EQ(Walk(bar), (std::vector<F>{{35.0, 1265.0, bar.GetField(1)}, {1335.0, 1965.0, bar.GetField(2)}}));
}

TEST_F(DrainageWalkTest, VentLaysOutEveryFieldWithItsOwnField)
{
    // Vents drain with an allowance of -7 mm: joint offsets of 12 - 7 = 5 mm.
    CTestBarBuilder bar(27, 1000.0);
    bar.Field(1, 300, 21).Field(2, 0).Field(3, 0);
    bar.Joint(1, 2, 0.0, 27).Joint(4, 1, 500.0, 9, 2, 3).Joint(2, 2, 1000.0, 27);
    EXPECT_EQ(Walk(bar), (std::vector<F>{{5.0, 495.0, bar.GetField(1)}, {505.0, 995.0, bar.GetField(1)}}));
}

TEST_F(DrainageWalkTest, BarWithoutJointsOnSide4GetsOneFieldFromItsStartToItsEndConnection)
{
    CTestBarBuilder bar(8, 1000.0);
    bar.Field(1, 0);
    bar.Joint(1, 2, 0.0, 8, 1, 0).Joint(2, 2, 1000.0, 8);
    bar.Piece()->EnsureConnectionSide(PBZ::eSideLeft);
    EXPECT_EQ(Walk(bar), (std::vector<F>{{35.0, 965.0, bar.GetField(1)}}));
}

TEST_F(DrainageWalkTest, BarWithoutSide4GetsNothing)
{
    CTestBarBuilder bar(8, 1000.0);
    bar.Field(1, 0);
    bar.Joint(1, 2, 0.0, 8, 1, 0).Joint(2, 2, 1000.0, 8);
    EXPECT_TRUE(Walk(bar).empty());
}

TEST_F(DrainageWalkTest, DoorVentReadsTheParametersOfAWindowOrOfAHouseDoor)
{
    struct SCase
    {
        long lOpeningKind;
        long lMinLength;
    };
    for (const SCase& c : {SCase{1, 111}, SCase{7, 444}}) {
        SCOPED_TRACE(c.lOpeningKind);
        CTestBarBuilder bar(32, 1000.0);
        bar.Field(1, 310, 21, c.lOpeningKind);
        bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 500.0, 9, 1, 1).Joint(2, 2, 1000.0, 8);
        long lMinLength = 0;
        Walk(bar, &lMinLength);
        EXPECT_EQ(lMinLength, c.lMinLength);
    }
}

TEST_F(DrainageWalkTest, BarsOfTheWholeBarVariantsGetNoFieldWalk)
{
    for (long lUseCase : {1L, 331L}) {
        SCOPED_TRACE(lUseCase);
        CTestBarBuilder bar(lUseCase, 1000.0);
        bar.Field(1, 0);
        bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 500.0, 9, 1, 1).Joint(2, 2, 1000.0, 8);
        EXPECT_TRUE(Walk(bar).empty());
    }
    CTestBarBuilder bar(8, 1000.0, L"470010", 111);
    bar.Field(1, 0);
    bar.Joint(1, 2, 0.0, 8).Joint(4, 1, 500.0, 9, 1, 1).Joint(2, 2, 1000.0, 8);
    EXPECT_TRUE(Walk(bar).empty());
}
