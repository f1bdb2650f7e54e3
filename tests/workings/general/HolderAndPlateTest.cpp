// Half-shell holders and anchor plates: the segment walk with every segment machined, the holder
// layout and the whole-bar layouts, laid out once per face.

#include "LayoutWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexAnchorPlate.h"
#include "workings/general/TarmexHalfSchellHolder.h"

namespace {

class HalfSchellHolderTest : public LayoutWorkingsTest
{
protected:
    HalfSchellHolderTest()
    {
        AddRule({.lWorkID = 112, .lUseCaseID = 27, .lSystem = 12}, 642, L"AOR");
        AddRule({.lWorkID = 112, .lUseCaseID = 27, .lSystem = 25}, 642, L"AOR");
        AddRule({.lWorkID = 112, .lSystem = 25, .strName1 = L"Dichtungsnut beideseitig", .strWert1 = L"0"}, 642, L"AOR");
        AddRule({.lWorkID = 112, .strName1 = L"Dichtungsnut beideseitig", .strWert1 = L"1"}, 701, L"AOR");
        AddRule({.lWorkID = 112, .strName1 = L"Dichtungsnut beideseitig", .strWert1 = L"0"}, 642, L"AOR");
    }
    std::vector<SPlaced> Run(CTestBarBuilder& bar)
    {
        Join(bar);
        CPbzWorking working = General(112);
        return Placed(CTarmexHalfSchellHolder(bar.Piece()).Go(&working));
    }
};

class AnchorPlateTest : public LayoutWorkingsTest
{
protected:
    AnchorPlateTest()
    {
        AddRule({.lWorkID = 115, .lUseCaseID = 8}, 642, L"AOR");
        m_anchor.SetFittingType(static_cast<PBZ::EPbzFittingType>(84));
        m_anchor.SetFittingPartCode(31853);
    }
    // A frame of chamber 50 whose face holds fixed-glazing segments between the joints; field 1 has a
    // vent of profile type 1, chamber 70 and a side-6 welt of 20, and the anchor fitting when bAnchor.
    std::vector<SPlaced> Run(double dLength, long lSide, const std::vector<double>& vctJoints, bool bAnchor = true)
    {
        CTestBarBuilder bar(8, dLength);
        Join(bar);
        bar.Piece()->SetChamber(50.0);
        bar.Field(1, 0);
        bar.Joint(1, 2, 0.0, 27); // the vent itself, as a joined profile of the field
        CPbzWorkPiece* pVent = bar.GetJoined(0);
        pVent->SetProfileType(1);
        pVent->SetChamber(70.0);
        pVent->SetFalz(PBZ::eSideRight, CPbzFalz(0, 20.0, 0.0, 0));
        bar.GetField(1)->AddVentProfile(pVent, 1, 4);
        if (bAnchor)
            bar.GetField(1)->AddFitting(&m_anchor);
        for (double dPosition : vctJoints)
            bar.Joint(lSide, 2, dPosition, 9, 1, 1);
        CPbzWorking working = General(115);
        return Placed(CTarmexAnchorPlate(bar.Piece()).Go(&working));
    }
    CPbzFittingPart m_anchor{1};
};

} // namespace

TEST_F(HalfSchellHolderTest, HoldersStandAHundredInsideAndAtMostSevenFiftyApart)
{
    CTestBarBuilder bar(27, 1000.0);
    bar.Field(1, 0).Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 1000.0, 8, 1, 0);
    EXPECT_EQ(Run(bar), (std::vector<SPlaced>{{642, 1000, L"AOR"}, {642, 5000, L"AOR"}, {642, 1000, L"EOR"}}));
    CTestBarBuilder shortBar(27, 200.0);
    shortBar.Field(1, 0).Joint(4, 2, 0.0, 8, 0, 1).Joint(4, 2, 200.0, 8, 1, 0);
    EXPECT_EQ(Run(shortBar), (std::vector<SPlaced>{{642, 1000, L"AOL"}}));
}

TEST_F(HalfSchellHolderTest, AVentSegmentReachesOverTheJoinedProfiles)
{
    // Joined profiles of chamber 20 at 100 and 900: a glazing runs from 110 to 890, a vent from 90 to 910.
    for (long lOpeningType : {0L, 300L}) {
        CTestBarBuilder bar(27, 1000.0);
        bar.Field(1, lOpeningType).Joint(6, 2, 100.0, 8, 0, 1).Joint(6, 2, 900.0, 8, 1, 0);
        bar.GetJoined(0)->SetChamber(20.0);
        bar.GetJoined(1)->SetChamber(20.0);
        const long lFirst = lOpeningType == 0 ? 2100 : 1900;
        EXPECT_EQ(Run(bar), (std::vector<SPlaced>{{642, lFirst, L"AOR"}, {642, lFirst, L"EOR"}})) << lOpeningType;
    }
}

TEST_F(HalfSchellHolderTest, Systems25To28LayVentsOutOverTheWholeBarOncePerFace)
{
    // Chamber 30, rebate welt 20 on side 4 (position code 1): edge distance 100, spacing below 420.
    // Two segments on side 6: the layout stands once.
    CTestBarBuilder vent(27, 1000.0, L"470010", 25);
    vent.Field(1, 0).Rebate(4, 0, 20.0).Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 400.0, 8, 1, 1).Joint(6, 2, 1000.0, 8, 1, 0);
    vent.Piece()->SetChamber(30.0);
    vent.Piece()->SetPositionCode(1);
    EXPECT_EQ(Run(vent), (std::vector<SPlaced>{{642, 1000, L"AOR"}, {642, 5000, L"AOR"}, {642, 1000, L"EOR"}}));

    CTestBarBuilder frame(8, 1000.0, L"470010", 25);
    frame.Field(1, 0).Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 1000.0, 8, 1, 0);
    EXPECT_TRUE(Run(frame).empty());
}

TEST_F(HalfSchellHolderTest, FramesKeyTheSealGrooveOnBothFaces)
{
    struct SCase
    {
        double dWelt4;
        double dWelt6;
        long lMacroNr;
    };
    for (const SCase& c : {SCase{0.2, 0.2, 701}, SCase{0.2, 0.1, 642}, SCase{0.0, 5.0, 642}}) {
        CTestBarBuilder bar(9, 1000.0);
        bar.Rebate(4, 0, c.dWelt4).Rebate(6, 0, c.dWelt6);
        bar.Field(1, 0).Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 1000.0, 8, 1, 0);
        const std::vector<SPlaced> vct = Run(bar);
        ASSERT_FALSE(vct.empty());
        EXPECT_EQ(vct[0].lMacroNr, c.lMacroNr) << c.dWelt4 << " " << c.dWelt6;
    }
}

TEST_F(AnchorPlateTest, PlatesCoverTheWholeBarFromItsStart)
{
    EXPECT_EQ(Run(2000.0, 6, {0.0, 2000.0}),
              (std::vector<SPlaced>{{642, 1900, L"AOR"}, {642, 14050, L"AOR"}, {642, 10000, L"AOR"}, {642, 5950, L"AOR"},
                                    {642, 18100, L"AOR"}}));
    // Side 4: left and right exchanged; the last plate keeps its start reference.
    const std::vector<SPlaced> vctLeft = Run(2000.0, 4, {0.0, 2000.0});
    ASSERT_EQ(vctLeft.size(), 5u);
    EXPECT_EQ(vctLeft.back(), (SPlaced{642, 18100, L"AOL"}));
}

TEST_F(AnchorPlateTest, AShortBarGetsOnePlateInItsMiddleAndNoFittingNone)
{
    EXPECT_EQ(Run(700.0, 6, {0.0, 700.0}), (std::vector<SPlaced>{{642, 3500, L"AOR"}}));
    EXPECT_TRUE(Run(2000.0, 6, {0.0, 2000.0}, false).empty());
}

TEST_F(AnchorPlateTest, SeveralAnchoredSegmentsOfAFaceGetOneSetOfPlates)
{
    std::vector<long> vct;
    for (const SPlaced& placed : Run(2000.0, 6, {0.0, 700.0, 1400.0, 2000.0}))
        vct.push_back(placed.lMass1);
    EXPECT_EQ(vct, (std::vector<long>{1900, 14050, 10000, 5950, 18100}));
}
