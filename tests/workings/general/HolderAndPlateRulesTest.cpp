// Half-shell holders and anchor plates, rule by rule: the holders' key by use case, welts and base
// system, the closing segment of mullions and transoms by the far joint's fields, the whole-bar layout
// of systems 25 to 28 by the rebate side of the vent, and the plates' vent, field and closing field.
//
// A row's measure 1 formula tells which key matched: a holder placed at p mm has measure 1 of
// p * 10 plus that number.

#include "LayoutWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexAnchorPlate.h"
#include "workings/general/TarmexHalfSchellHolder.h"

namespace {

class HalfShellRulesTest : public LayoutWorkingsTest
{
protected:
    HalfShellRulesTest()
    {
        AddRule({.lWorkID = 112, .lUseCaseID = 27, .lSystem = 12}, 642, L"AOR", {L"1"});
        AddRule({.lWorkID = 112, .strName1 = L"Dichtungsnut beideseitig", .strWert1 = L"1"}, 642, L"AOR", {L"2"});
        AddRule({.lWorkID = 112, .strName1 = L"Dichtungsnut beideseitig", .strWert1 = L"0"}, 642, L"AOR", {L"3"});
        AddRule({.lWorkID = 112}, 642, L"AOR", {L"4"});
        for (long lSystem : {25L, 26L, 27L, 28L, 29L})
            AddRule({.lWorkID = 112, .lUseCaseID = 27, .lSystem = lSystem}, 642, L"AOR", {L"0"});
        AddRule({.lWorkID = 112, .lSystem = 28, .strName1 = L"Dichtungsnut beideseitig", .strWert1 = L"0"}, 642, L"AOR",
                {L"0"});
    }
    std::vector<long> Run(CTestBarBuilder& bar)
    {
        Join(bar);
        CPbzWorking working = General(112);
        return Mass1(CTarmexHalfSchellHolder(bar.Piece()).Go(&working));
    }
};

class AnchorPlateRulesTest : public LayoutWorkingsTest
{
protected:
    AnchorPlateRulesTest()
    {
        AddRule({.lWorkID = 115, .lUseCaseID = 8}, 642, L"AOR");
        m_anchor.SetFittingType(static_cast<PBZ::EPbzFittingType>(84));
        m_anchor.SetFittingPartCode(31853);
    }
    // A frame bar of chamber 50 and length 2000 with field 1 (opening type lOpeningType) and field 2
    // (a fixed glazing without the anchor fitting); field 1 has a vent of chamber 70 and side-6 welt 20
    // of the profile type, and the anchor fitting.
    CTestBarBuilder& Bar(long lUseCase, long lVentType, long lOpeningType = 0)
    {
        m_pBar = std::make_unique<CTestBarBuilder>(lUseCase, 2000.0);
        CTestBarBuilder& bar = *m_pBar;
        Join(bar);
        bar.Piece()->SetChamber(50.0);
        bar.Field(1, lOpeningType).Field(2, 0);
        bar.Joint(1, 2, 0.0, 27);
        CPbzWorkPiece* pVent = bar.GetJoined(0);
        pVent->SetProfileType(lVentType);
        pVent->SetChamber(70.0);
        pVent->SetFalz(PBZ::eSideRight, CPbzFalz(0, 20.0, 0.0, 0));
        bar.GetField(1)->AddVentProfile(pVent, 1, 4);
        bar.GetField(1)->AddFitting(&m_anchor);
        return bar;
    }
    std::vector<long> Run()
    {
        CPbzWorking working = General(115);
        return Mass1(CTarmexAnchorPlate(m_pBar->Piece()).Go(&working));
    }
    CPbzFittingPart m_anchor{1};
    std::unique_ptr<CTestBarBuilder> m_pBar;
};

} // namespace

TEST_F(HalfShellRulesTest, HoldersAreKeyedByUseCaseAndTheWeltsOfBothFaces)
{
    // A segment from 0 to 1000 on side 6: holders at 100, 500 and 100 from the end.
    struct
    {
        const char* pszName;
        long lUseCase;
        double dWelt4;
        double dWelt6;
        long lMarker; // the matched row's measure 1
    } aCases[] = {
        {"a vent keys its use case and no seal groove", 27, 5.0, 5.0, 1},
        {"an outer frame with seal grooves on both faces", 8, 0.2, 0.2, 2},
        {"a mullion with a seal groove on one face", 9, 0.2, 0.1, 3},
        {"a transom with seal grooves on both faces", 10, 5.0, 5.0, 2},
        {"a transom without seal grooves", 10, 0.0, 0.0, 3},
        {"welts that single precision holds as 0.1 are no grooves", 8, 0.100000001, 0.100000001, 3},
        {"any other use case keys neither", 11, 5.0, 5.0, 4},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0);
        bar.Rebate(4, 0, c.dWelt4).Rebate(6, 0, c.dWelt6);
        bar.Field(1, 0).Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 1000.0, 8, 1, 0);
        EXPECT_EQ(Run(bar), (std::vector<long>{1000 + c.lMarker, 5000 + c.lMarker, 1000 + c.lMarker}));
    }
}

TEST_F(HalfShellRulesTest, HoldersAreKeyedByTheBaseSystem)
{
    struct
    {
        long lBase;
        long lFirst;
        std::vector<long> vctExpected;
    } aCases[] = {
        {12, 99, {1004, 5004, 1004}},
        {99, 12, {}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.lBase);
        CTestBarBuilder bar(11, 1000.0);
        bar.Piece()->SetSystemIDs(c.lBase, c.lFirst, 0);
        bar.Field(1, 0).Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 1000.0, 8, 1, 0);
        EXPECT_EQ(Run(bar), c.vctExpected);
    }
}

TEST_F(HalfShellRulesTest, TheClosingSegmentFollowsTheFarJointsFields)
{
    // A bar of 400 with one joint at 0 (a fixed glazing after it) and the far joint at 400: the
    // closing segment, when machined, holds a holder 100 from each end. Field 1 is a fixed glazing of
    // opening kind 0, 2 a vent of kind 0, 3 a fixed glazing of kind 5.
    struct
    {
        const char* pszName;
        long lUseCase;
        long lFace;
        long lBefore; // fields at the far joint
        long lAfter;
        bool bMachined;
    } aCases[] = {
        {"an outer frame by the field before the far joint", 8, 6, 1, 2, true},
        {"an outer frame by the field before the far joint, a vent", 8, 6, 2, 1, false},
        {"an outer frame with no field at the far joint keeps the face's opening type", 8, 6, 0, 1, false},
        {"a mullion's side 6 by the field after the far joint", 9, 6, 2, 3, true},
        {"a mullion's side 6: fields of one opening kind count as none", 9, 6, 2, 1, false},
        {"a transom's side 6 with no field before the far joint", 10, 6, 0, 1, true},
        {"a mullion's side 6 with no field after the far joint", 9, 6, 1, 0, false},
        {"a mullion's side 4 by the field before the far joint", 9, 4, 1, 2, true},
        {"a mullion's side 4 by the field before the far joint, a vent", 9, 4, 2, 1, false},
        {"a transom's side 4 with no field before the far joint", 10, 4, 0, 1, false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 400.0);
        bar.Field(1, 0).Field(2, 300).Field(3, 0, 0, 5);
        bar.Joint(c.lFace, 2, 0.0, 8, 0, 1).Joint(2, 2, 400.0, 8, c.lBefore, c.lAfter);
        EXPECT_EQ(Run(bar), c.bMachined ? (std::vector<long>{1003, 1003}) : std::vector<long>{});
    }
}

TEST_F(HalfShellRulesTest, TheClosingSegmentKeepsTheOpeningTypeOfTheFaceWhenTheFarJointHasNoField)
{
    // The face's last segment is a fixed glazing (0 to 200); the far joint at 400 has no fields: the
    // closing segment from 200 to 400 is machined by the face's opening type. A vent as the face's last
    // segment leaves it out.
    for (const auto& [lOpeningType, vctExpected] :
         {std::pair{0L, std::vector<long>{1003, 3003}}, std::pair{300L, std::vector<long>{1003}}}) {
        SCOPED_TRACE(lOpeningType);
        CTestBarBuilder bar(8, 400.0);
        bar.Field(1, lOpeningType).Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 200.0, 8, 1, 1).Joint(2, 2, 400.0, 8);
        EXPECT_EQ(Run(bar), vctExpected);
    }
}

TEST_F(HalfShellRulesTest, Systems25To28TakeTheRebateOfTheVentsHingeSide)
{
    // A vent of chamber 30 with welts 20 and 40: the edge distance is 30 + welt + 50, the spacing below
    // 420, over the whole bar of 1000 (the segment runs from 100 to 900).
    const std::vector<long> vctWelt20{1000, 5000, 1000};
    const std::vector<long> vctWelt40{1200, 5000, 1200};
    struct
    {
        const char* pszName;
        long lSystem;
        long lPositionCode;
        std::vector<long> vctExpected;
    } aCases[] = {
        {"position 1: the rebate of side 4", 25, 1, vctWelt20},
        {"position 2: the rebate of side 4", 26, 2, vctWelt20},
        {"position 3: the rebate of side 6", 27, 3, vctWelt40},
        {"position 4: the rebate of side 6", 28, 4, vctWelt40},
        {"system 29 lays out the segment", 29, 1, {2000, 2000}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(27, 1000.0, L"470010", c.lSystem);
        bar.Piece()->SetChamber(30.0);
        bar.Piece()->SetPositionCode(c.lPositionCode);
        bar.Rebate(4, 0, 20.0).Rebate(6, 0, 40.0);
        bar.Field(1, 0).Joint(6, 2, 100.0, 8, 0, 1).Joint(6, 2, 900.0, 8, 1, 0);
        EXPECT_EQ(Run(bar), c.vctExpected);
    }
    // A bar that is no vent gets none on system 28.
    CTestBarBuilder frame(8, 1000.0, L"470010", 28);
    frame.Field(1, 0).Joint(6, 2, 100.0, 8, 0, 1).Joint(6, 2, 900.0, 8, 1, 0);
    EXPECT_TRUE(Run(frame).empty());
}

TEST_F(AnchorPlateRulesTest, AVentOfAnotherProfileTypeStandsFiveMillimetresCloser)
{
    // e = (50 - 5) + 70 + 20 + 50 = 185; the 1630 between the end plates hold three plates 407.5 apart.
    Bar(8, 2).Joint(6, 2, 0.0, 9, 0, 1).Joint(6, 2, 2000.0, 9, 1, 0);
    EXPECT_EQ(Run(), (std::vector<long>{1850, 14075, 10000, 5925, 18150}));
}

TEST_F(AnchorPlateRulesTest, ASegmentIsLaidOutWhateverItsOpeningType)
{
    Bar(8, 1, 300).Joint(6, 2, 0.0, 9, 0, 1).Joint(6, 2, 2000.0, 9, 1, 0);
    EXPECT_EQ(Run(), (std::vector<long>{1900, 14050, 10000, 5950, 18100}));
}

TEST_F(AnchorPlateRulesTest, AFieldWithoutAVentGetsNoPlates)
{
    CTestBarBuilder bar(8, 2000.0);
    Join(bar);
    bar.Field(1, 0).Joint(6, 2, 0.0, 9, 0, 1).Joint(6, 2, 2000.0, 9, 1, 0);
    bar.GetField(1)->AddFitting(&m_anchor);
    CPbzWorking working = General(115);
    EXPECT_TRUE(CTarmexAnchorPlate(bar.Piece()).Go(&working).empty());
}

TEST_F(AnchorPlateRulesTest, TheClosingSegmentTakesTheFieldBeforeTheFarJointOnEitherFace)
{
    struct
    {
        const char* pszName;
        long lFace;
        long lBefore;
        long lAfter;
        bool bPlates;
    } aCases[] = {
        {"side 6, the anchored field before the far joint", 6, 1, 2, true},
        {"side 6, the anchored field after the far joint", 6, 2, 1, false},
        {"side 4, the anchored field before the far joint", 4, 1, 2, true},
        {"side 4, the anchored field after the far joint", 4, 2, 1, false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Bar(8, 1).Joint(c.lFace, 2, 0.0, 9, 0, 1).Joint(2, 2, 2000.0, 9, c.lBefore, c.lAfter);
        EXPECT_EQ(Run().size(), c.bPlates ? 5u : 0u);
    }
}

TEST_F(AnchorPlateRulesTest, PlatesAreKeyedByTheBarsUseCase)
{
    Bar(9, 1).Joint(6, 2, 0.0, 9, 0, 1).Joint(6, 2, 2000.0, 9, 1, 0);
    EXPECT_TRUE(Run().empty());
}

TEST_F(AnchorPlateRulesTest, ABarOfTwiceTheEdgeAndOneSpacingIsNotShort)
{
    // e = 190: a bar of 800 holds the two end plates and one between; a bar of 799 one in its middle.
    Bar(8, 1).Joint(6, 2, 0.0, 9, 0, 1).Joint(6, 2, 800.0, 9, 1, 0);
    m_pBar->Piece()->SetLength(800.0);
    EXPECT_EQ(Run(), (std::vector<long>{1900, 4000, 6100}));
    Bar(8, 1).Joint(6, 2, 0.0, 9, 0, 1).Joint(6, 2, 799.0, 9, 1, 0);
    m_pBar->Piece()->SetLength(799.0);
    EXPECT_EQ(Run(), (std::vector<long>{3995}));
}

TEST_F(AnchorPlateRulesTest, OnlyTheAnchorFittingAndTheVentOfItsLeafCount)
{
    struct
    {
        const char* pszName;
        long lFittingType;
        long lCode;
        long lLeaf;
        long lSubUseCase;
        size_t nPlates;
    } aCases[] = {
        {"the anchor fitting and the vent of leaf 1, sub use case 4", 84, 31853, 1, 4, 6},
        {"a fitting of type 84 with another code", 84, 31854, 1, 4, 0},
        {"the code on a fitting of another type", 85, 31853, 1, 4, 0},
        {"a vent of another sub use case", 84, 31853, 1, 3, 0},
        {"a vent of another leaf", 84, 31853, 2, 4, 0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2000.0);
        Join(bar);
        bar.Piece()->SetChamber(50.0);
        bar.Field(1, 0).Joint(1, 2, 0.0, 27).Joint(6, 2, 0.0, 9, 0, 1).Joint(6, 2, 2000.0, 9, 1, 0);
        CPbzWorkPiece* pVent = bar.GetJoined(0);
        pVent->SetProfileType(1);
        bar.GetField(1)->AddVentProfile(pVent, c.lLeaf, c.lSubUseCase);
        CPbzFittingPart fitting(7);
        fitting.SetFittingType(static_cast<PBZ::EPbzFittingType>(c.lFittingType));
        fitting.SetFittingPartCode(c.lCode);
        bar.GetField(1)->AddFitting(&fitting);
        CPbzWorking working = General(115);
        EXPECT_EQ(CTarmexAnchorPlate(bar.Piece()).Go(&working).size(), c.nPlates);
    }
}

TEST_F(HalfShellRulesTest, TheSpacingsAreUpperBounds)
{
    // 750 between the end holders of a 950 segment hold one holder; on systems 25 to 28 the 840 between
    // the end holders of a vent of 1040 hold two, 420 apart at most.
    CTestBarBuilder frame(11, 950.0);
    frame.Field(1, 0).Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 950.0, 8, 1, 0);
    EXPECT_EQ(Run(frame), (std::vector<long>{1004, 4754, 1004}));

    CTestBarBuilder vent(27, 1040.0, L"470010", 25);
    vent.Piece()->SetChamber(30.0);
    vent.Piece()->SetPositionCode(1);
    vent.Rebate(4, 0, 20.0).Field(1, 0).Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 1040.0, 8, 1, 0);
    EXPECT_EQ(Run(vent), (std::vector<long>{1000, 6600, 3800, 1000}));
}

TEST_F(AnchorPlateRulesTest, ThePlatesStandAtMost420Apart)
{
    // e = 190: the 840 between the end plates of a bar of 1220 hold two plates 280 apart.
    Bar(8, 1).Joint(6, 2, 0.0, 9, 0, 1).Joint(6, 2, 1220.0, 9, 1, 0);
    m_pBar->Piece()->SetLength(1220.0);
    EXPECT_EQ(Run(), (std::vector<long>{1900, 7500, 4700, 10300}));
}

TEST_F(AnchorPlateRulesTest, PlatesAreKeyedByTheEffectiveSystem)
{
    struct
    {
        long lBase;
        long lFirst;
        size_t nPlates;
    } aCases[] = {{99, 12, 5}, {12, 99, 0}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.lBase);
        Bar(8, 1).Joint(6, 2, 0.0, 9, 0, 1).Joint(6, 2, 2000.0, 9, 1, 0);
        m_pBar->Piece()->SetSystemIDs(c.lBase, c.lFirst, 0);
        EXPECT_EQ(Run().size(), c.nPlates);
    }
}
