// Pressure compensation: pairs of default joints on side 6 whose joined profiles share their leaf, and
// the rule key of the opening.

#include "GeneralWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "support/TestHostData.h"
#include "workings/general/TarmexPressureCompensation.h"

namespace {

// Checks where the pressure compensation driver puts its openings and which rule row it finds. The
// constructor stores one row for system 12; a run then turns a matching pair of joints into one
// macro. The layout tests compare its first measure, ten times the midpoint of the pair, while the
// key test adds a row for system 5 and tells the two apart by reference point. Runs within one
// test share the working.
class PressureCompensationTest : public GeneralWorkingsTest
{
protected:
    PressureCompensationTest() : m_working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(108), PBZ::eSideRight)
    {
        // The formula of the first measure is 0, so the first measures the tests expect hold the
        // position of the opening alone. The 108 must agree with the type of m_working.
        AddRule(108, 0, 8, 12, L"OpeningCode", L"1", 405, L"AOR", {L"0", L"360", L"250"});
    }

    struct SJoint
    {
        long lSide;
        // 101 is the type that pairs; a joint of type 3 between two of them breaks the pair.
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
            // The index counts from 0 in the order of the Joint calls, so the leaf goes to the
            // profile joined just above.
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
    // 200 and 1400 meet at 800, hence 8000. In the row of four, 100 and 300 use each other up
    // (2000), so 300 does not pair again with 1100, which would add 7000; 1100 and 1500 give
    // 13000.
    const std::vector<SCase> vctCases = {
        {"one pair", {{6, 101, 200.0, 1}, {6, 101, 1400.0, 1}}, {8000}},
        {"leaves 1, 2, 2: the last two pair", {{6, 101, 100.0, 1}, {6, 101, 500.0, 2}, {6, 101, 900.0, 2}}, {7000}},
        {"leaves 2, 1, 1: the last two pair", {{6, 101, 100.0, 2}, {6, 101, 500.0, 1}, {6, 101, 900.0, 1}}, {7000}},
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
    // Index 1 is the joint at 500. It has to break the run, not be skipped: skipping it would pair
    // 100 with 900 and give 5000.
    bar.GetJoint(1)->SetConnectedProfile(nullptr);
    CTarmexPressureCompensation driver(bar.Piece());
    // 100 cannot pair with the empty joint; 900 and 1300 pair.
    EXPECT_EQ(Placed(driver.Go(&m_working)), (std::vector<SPlaced>{{405, 11000, L"AOR"}}));
}

TEST_F(PressureCompensationTest, AJointWithoutJoinedProfileStartsNoPair)
{
    CTestBarBuilder bar(8, 2000.0);
    Join(bar);
    bar.Joint(6, 101, 100.0, 27).Joint(6, 101, 500.0, 27).Joint(6, 101, 900.0, 27);
    // The joint at 100 loses its profile, so 500 and 900 pair at 700. Had 100 opened a pair, 500
    // would be used up and 900 left over.
    bar.GetJoint(0)->SetConnectedProfile(nullptr);
    CTarmexPressureCompensation driver(bar.Piece());
    EXPECT_EQ(Placed(driver.Go(&m_working)), (std::vector<SPlaced>{{405, 7000, L"AOR"}}));
}

namespace {

// Door system 1001 stands for the QV system 5.
const char* const s_pszPressureCompensationHostData = R"({
  "format": "tarmex-host-data",
  "systems": [ { "id": 12, "name": "W 72", "kind": 2 }, { "id": 1001, "name": "Tuer 1001", "kind": 3, "qvSystem": 5 } ],
  "useCases": [ { "id": 8, "name": "Blendrahmen", "families": ["OuterFrame"] },
                { "id": 27, "name": "Fluegelrahmen", "families": ["Vent"] } ],
  "profiles": [ { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0 } ]
})";

} // namespace

// Whatever the bar, the key is use case 8, opening code 1 and the bar's effective system as it stands.
TEST_F(PressureCompensationTest, KeyIsOuterFrameOpeningCodeOneOfTheEffectiveSystem)
{
    LoadTestHostData(s_pszPressureCompensationHostData);
    // Differs from the constructor's row in system and reference point, so AOR or AUR tells which
    // system was looked up.
    AddRule(108, 0, 8, 5, L"OpeningCode", L"1", 405, L"AUR", {L"0", L"360", L"250"});
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lBase;
        long lFirst;
        long lSecond;
        long lDoorSystem; // of the bar's field; 0: none
        const wchar_t* pszExpected; // the reference point of the rule found; empty: none
    };
    const std::vector<SCase> vctCases = {
        {"a vent", 27, 12, 12, 12, 0, L"AOR"},
        {"the first system", 8, 5, 12, 5, 0, L"AOR"},
        {"the second system without a first", 8, 5, 0, 12, 0, L"AOR"},
        {"the base system alone", 8, 12, 0, 0, 0, L"AOR"},
        {"a door system is not looked at", 8, 12, 12, 12, 1001, L"AOR"},
        {"system 5", 8, 5, 5, 5, 0, L"AUR"},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 2000.0);
        Join(bar);
        // The first system wins over the base, the second steps in when the first is 0, and the
        // base counts when both are 0. Base 5, first 0, second 12 thus keys 12 and finds AOR.
        bar.Piece()->SetSystemIDs(c.lBase, c.lFirst, c.lSecond);
        // System 1001 stands for QV system 5, so following it would find AUR where the row expects
        // AOR.
        if (c.lDoorSystem != 0) {
            bar.Field(1, 300);
            bar.GetField(1)->SetDoorSystem(c.lDoorSystem, 0);
        }
        bar.Joint(6, 101, 200.0, 27).Joint(6, 101, 1400.0, 27);
        std::vector<std::wstring> vct;
        for (const SPlaced& placed : Placed(CTarmexPressureCompensation(bar.Piece()).Go(&m_working)))
            vct.push_back(placed.strRefPoint);
        EXPECT_EQ(vct, std::vector<std::wstring>{c.pszExpected});
    }
}
