// The stretch layouts of the QV-series systems (measured from the crossing profiles' far faces, with the
// machine's admission; hinge-aware door jambs) and of the variable reference points.

#include "FixingFixture.h"

#include "eav/AttrList.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"

namespace {

using Tenths = std::vector<long>;

class FixingQVTest : public FixingTest
{
protected:
    FixingQVTest()
    {
        for (long lType : {1L, 2L})
            AddFixingRule(lType, 8, 68, L"Dummy", L"-1", L"Dummy", L"-1");
        AddFixingRule(1, 8, 30, L"TBL", L"1", L"ProfileType", L"TBL");
        AddFixingRule(2, 8, 131, L"TBL", L"0", L"left + right", L"1");
    }
};

} // namespace

TEST_F(FixingQVTest, QVStretchIsMeasuredFromTheCrossingFaces)
{
    struct SCase
    {
        const char* pszName;
        double dStart;
        double dEnd;
        double dPreviousCrossing;
        double dNextCrossing;
        Tenths vctExpected;
    };
    const std::vector<SCase> vctCases = {
        // Distance 0 becomes 800: n = 2 gives d = 800, not above it.
        {"2000 mm: edges of 200 and one in between", 1000.0, 3000.0, 0.0, 0.0, {12000, 20000, 28000}},
        // 300 mm is shorter than two edges, but with the crossings it is not.
        {"short, long enough with the crossings", 1000.0, 1300.0, 60.0, 60.0, {11400, 11600}},
        {"short even with the crossings: the middle", 1000.0, 1350.0, 0.0, 0.0, {11750}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 4000.0, L"470010", 68);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 2);
        CFixingProbe fixing(bar.Piece(), &working, c.dEnd - c.dStart > 1000.0 ? 500 : 100, 1000, 0);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetQVWorking(PBZ::eSideLeft, c.dStart, c.dEnd, nullptr, nullptr, c.dPreviousCrossing, c.dNextCrossing,
                            2, nullptr, L"links", L"rechts", vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
        EXPECT_EQ(fixing.GetMaxFixingDistance(), 800);
    }
}

TEST_F(FixingQVTest, AdmissionRefusesAFrameFixingNearTheBarEnd)
{
    CTestBarBuilder bar(8, 2000.0, L"470010", 68);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 1);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
    CTVector<CTarmexMacro> vctResult;
    // The first fixing lies at 0 - 80 + 200 = 120 mm: closer than 150 mm to the start.
    fixing.SetQVWorking(PBZ::eSideLeft, 0.0, 1000.0, nullptr, nullptr, 80.0, 0.0, 1, nullptr, L"links", L"rechts",
                        vctResult);
    EXPECT_EQ(Positions(vctResult), (Tenths{8000}));
    EXPECT_EQ(m_ui->GetMessages().size(), 1u);
}

TEST_F(FixingQVTest, HouseDoorHeadAndSillFollowTheirSystem)
{
    struct SCase
    {
        const char* pszName;
        long lSystem;
        long lOpeningType;
        Tenths vctExpected;
    };
    const std::vector<SCase> vctCases = {
        {"system 68, two vents: middle and 300 mm from both ends", 68, 41, {10000, 3000, 17000}},
        {"system 68, one vent: the middle only", 68, 40, {10000}},
        {"system 30, one vent: nothing", 30, 40, {}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 2500.0, L"470010", c.lSystem);
        bar.Field(1, c.lOpeningType, 0, 7);
        bar.Piece()->SetPositionCode(2);
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 1);
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetQVWorking(PBZ::eSideLeft, 0.0, 2000.0, nullptr, nullptr, 0.0, 0.0, 1, bar.GetField(1), L"", L"",
                            vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
    }
}

TEST_F(FixingQVTest, DoorJambKeepsClearOfTheHingesByTheHostsHingeData)
{
    struct SCase
    {
        const char* pszName;
        bool bHingeData;
        long lOpeningType;
        Tenths vctExpected;
    };
    const std::vector<SCase> vctCases = {
        // E2 = 100 + 200 - 10 + 20 = 310, E1 = 2000 - 1800 + 10 + 20 = 230.
        {"T 1800, B 200, L 100, D 10", true, 41, {3100, 13000, 600, 17700}},
        {"without hinge data: 160 mm", false, 41, {1600, 13000, 600, 18400}},
        {"a door with a bottom frame: no extra bottom fixing", true, 42, {3100, 13000, 17700}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(30, 2200.0, L"470010", 30);
        bar.Field(1, c.lOpeningType, 0, 7);
        bar.Piece()->SetPositionCode(1);
        auto pHinge = std::make_unique<CPbzFittingPart>(1);
        pHinge->SetFittingType(static_cast<PBZ::EPbzFittingType>(19));
        bar.GetField(1)->AddHinge(bar.Project().AddFittingPart(std::move(pHinge)));
        Join(bar);
        CPbzWorking& working = AddFixingWorking(bar, 1);
        if (c.bHingeData) {
            CEavAttrList info = working.GetWorkingInfo();
            info.AddDouble(L"dInstallDistanceHingeTop", 1800.0);
            info.AddDouble(L"dInstallDistanceHingeBottom", 200.0);
            info.AddDouble(L"dHingeLength", 100.0);
            info.AddDouble(L"dDistFromInstallPosToLowerEdge", 10.0);
            working.SetWorkingInfo(info);
        }
        CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
        CTVector<CTarmexMacro> vctResult;
        fixing.SetQVWorking(PBZ::eSideLeft, 0.0, 2000.0, nullptr, nullptr, 0.0, 0.0, 1, bar.GetField(1), L"", L"",
                            vctResult);
        EXPECT_EQ(Positions(vctResult), c.vctExpected);
    }
}

TEST_F(FixingQVTest, VariableReferencePointsNeedBothJoints)
{
    CTestBarBuilder bar(8, 3000.0, L"470010", 131);
    bar.Joint(4, 1, 0.0, 8).Joint(4, 1, 2300.0, 8);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
    CTVector<CTarmexMacro> vctResult;
    fixing.SetWorking_VariableReferencePoints(PBZ::eSideLeft, 0.0, 2275.0, nullptr, bar.GetJoint(1), 0.0, 0.0, 2,
                                              nullptr, vctResult);
    EXPECT_TRUE(vctResult.empty());
}

TEST_F(FixingQVTest, VariableReferencePointsOfAHouseDoor)
{
    CTestBarBuilder bar(8, 3000.0, L"470010", 131);
    bar.Field(1, 41, 0, 7);
    bar.Piece()->SetPositionCode(2);
    bar.Joint(4, 1, 0.0, 8).Joint(4, 1, 2300.0, 8);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
    CTVector<CTarmexMacro> vctResult;
    // f = 250, l = 2275 - 250 = 2025: D = 1775, n = 3.
    fixing.SetWorking_VariableReferencePoints(PBZ::eSideLeft, 0.0, 2275.0, bar.GetJoint(0), bar.GetJoint(1), 0.0,
                                              0.0, 2, bar.GetField(1), vctResult);
    EXPECT_EQ(Positions(vctResult), (Tenths{2500, 20250, 8417, 14333}));
}

TEST_F(FixingQVTest, VariableReferencePointsOfAFrame)
{
    CTestBarBuilder bar(8, 3000.0, L"470010", 131);
    bar.Joint(4, 1, 100.0, 8).Joint(4, 1, 2500.0, 8);
    bar.GetJoined(0)->SetChamber(40.0);
    bar.GetJoined(1)->SetChamber(40.0);
    Join(bar);
    CPbzWorking& working = AddFixingWorking(bar, 2);
    CFixingProbe fixing(bar.Piece(), &working, 300, 1000, 0);
    CTVector<CTarmexMacro> vctResult;
    // A = 100 - 20 + 250 = 330, B = 2500 + 20 - 250 = 2270; distance 0 becomes 500: n = 4, d = 485.
    fixing.SetWorking_VariableReferencePoints(PBZ::eSideLeft, 120.0, 2480.0, bar.GetJoint(0), bar.GetJoint(1), 40.0,
                                              40.0, 2, nullptr, vctResult);
    EXPECT_EQ(Positions(vctResult), (Tenths{3300, 8150, 13000, 17850, 22700}));
    EXPECT_EQ(fixing.GetMaxFixingDistance(), 500);
}
