// Pressure compensation: pairs of default joints on side 6 whose joined profiles share their leaf, and
// the rule key of the opening.

#include "GeneralWorkingsFixture.h"

#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexPressureCompensation.h"

namespace {

class PressureCompensationTest : public GeneralWorkingsTest
{
protected:
    PressureCompensationTest() : m_working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(108), PBZ::eSideRight)
    {
        AddRule(108, 0, 8, 12, L"OpeningCode", L"1", 405, L"AOR", {L"0", L"360", L"250"});
    }

    struct SJoint
    {
        long lSide;
        long lType;
        double dPosition;
        long lLeaf;
    };
    std::vector<long> Positions(const std::vector<SJoint>& vctJoints)
    {
        CTestBarBuilder bar(8, 2000.0);
        Join(bar);
        for (size_t i = 0; i < vctJoints.size(); ++i) {
            bar.Joint(vctJoints[i].lSide, vctJoints[i].lType, vctJoints[i].dPosition, 27);
            bar.GetJoined(static_cast<long>(i))->SetLeafNo(vctJoints[i].lLeaf);
        }
        CTarmexPressureCompensation driver(bar.Piece());
        std::vector<long> vct;
        for (const SPlaced& placed : Placed(driver.Go(&m_working)))
            vct.push_back(placed.lMass1);
        return vct;
    }

    CPbzWorking m_working;
};

} // namespace

TEST_F(PressureCompensationTest, NeighbouringDefaultJointsOfOneLeafGetAnOpeningMidway)
{
    struct SCase
    {
        const char* pszName;
        std::vector<SJoint> vctJoints;
        std::vector<long> vctExpected;
    };
    const std::vector<SCase> vctCases = {
        {"one pair", {{6, 101, 200.0, 1}, {6, 101, 1400.0, 1}}, {8000}},
        {"leaves 1, 2, 2: the last two pair", {{6, 101, 100.0, 1}, {6, 101, 500.0, 2}, {6, 101, 900.0, 2}}, {7000}},
        {"four of one leaf: two pairs",
         {{6, 101, 100.0, 1}, {6, 101, 300.0, 1}, {6, 101, 1100.0, 1}, {6, 101, 1500.0, 1}},
         {2000, 13000}},
        {"a joint of another type between them breaks the pair",
         {{6, 101, 100.0, 1}, {6, 3, 500.0, 1}, {6, 101, 900.0, 1}},
         {}},
        {"joints on side 4 only", {{4, 101, 200.0, 1}, {4, 101, 1400.0, 1}}, {}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(Positions(c.vctJoints), c.vctExpected);
    }
}

TEST_F(PressureCompensationTest, DefaultJointWithoutJoinedProfileBreaksThePairing)
{
    CTestBarBuilder bar(8, 2000.0);
    Join(bar);
    bar.Joint(6, 101, 100.0, 27).Joint(6, 101, 500.0, 27).Joint(6, 101, 900.0, 27).Joint(6, 101, 1300.0, 27);
    bar.GetJoint(1)->SetConnectedProfile(nullptr);
    CTarmexPressureCompensation driver(bar.Piece());
    // 100 cannot pair with the empty joint; 900 and 1300 pair.
    EXPECT_EQ(Placed(driver.Go(&m_working)), (std::vector<SPlaced>{{405, 11000, L"AOR"}}));
}
