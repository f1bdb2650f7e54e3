// The bars with a drainage layout of their own: retaining-pin plates (one field per leaf), parapet
// profiles and the bottom transoms of unitised facades; and what every placement of the whole-bar
// layouts shares: a slot off the bar is left out and told, the rebate offset is the article's own.

#include "GeneralConditionProbe.h"
#include "SlidingDrainageFixture.h"

#include "host/HostProjectFile.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzProject.h"
#include "workings/general/TarmexLayoutTools.h"

#include <fstream>
#include <sstream>

namespace {

class DrainageSpecialTest : public SlidingDrainageTest
{
protected:
    DrainageSpecialTest()
    {
        SetDrainageType(1);
        AddRule(101, 19, 1, 12, L"Dummy", L"-1", 405, L"AUL", {L"500", L"1", L"2"});
        AddRule(101, 20, 1, 12, L"Dummy", L"-1", 310, L"AUL");
        AddRule(101, 22, 1, 12, L"Dummy", L"-1", 312, L"AUL");
    }

    // Open drainage (type 2) of the working, and its rule row for a unitised-facade bottom transom.
    void UseBottomTransomRule()
    {
        SetDrainageType(2);
        AddRule(101, 2, 8, 12, L"ProfileType", L"DehnPr, StapelFassade", 310, L"AUL", {L"0", L"1", L"2", L"3"},
                L"SecondWelt", L"0");
    }

    // A plate with joints of (type, position, leaf) on side 4; leaf 0 leaves the joint without profile.
    std::vector<P> Plate(double dLength, const std::vector<std::tuple<long, double, long>>& vctJoints)
    {
        CTestBarBuilder bar(1, dLength);
        for (size_t i = 0; i < vctJoints.size(); ++i) {
            const auto& [lType, dPosition, lLeaf] = vctJoints[i];
            bar.Joint(4, lType, dPosition, 200);
            if (lLeaf == 0)
                bar.GetJoint(static_cast<long>(i))->SetConnectedProfile(nullptr);
            else
                bar.GetJoined(static_cast<long>(i))->SetLeafNo(lLeaf);
        }
        Prepare(bar);
        CTarmexDrainage drainage(bar.Piece());
        return Placed(drainage.Go(&m_working));
    }
};

// Two leaves on a 2000 mm plate: 0..1000 (edges 100, 150) and 1000..2000 (150, 100).
const std::vector<P> s_vctTwoLeaves = {
    {405, 500, L"AUL"},                                                             // type 19, by its rule, once
    {310, 1000, L"AUL"}, {310, 3500, L"AUL"}, {310, 6000, L"AUL"}, {310, 11500, L"EUL"}, // type 20, first field
    {312, 10000, L"AUL"},                                                           // type 22 between the leaves
    {310, 11500, L"AUL"}, {310, 14000, L"AUL"}, {310, 16500, L"AUL"}, {310, 1000, L"EUL"}}; // second field

} // namespace

TEST_F(DrainageSpecialTest, RetainingPinFieldOverTheWholeBarGetsSlots250ApartAndNoLeafDrainage)
{
    CTestBarBuilder bar(1, 1200.0);
    Prepare(bar);
    CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
    const std::vector<P> vctExpected = {
        {310, 1000, L"AUL"}, {310, 3500, L"AUL"}, {310, 6000, L"AUL"}, {310, 8500, L"AUL"}, {310, 1000, L"EUL"}};
    EXPECT_EQ(Placed(peer.RetainingPinField(0.0, 1200.0)), vctExpected);
    EXPECT_EQ(peer.GetMaxSpacing(), 250);
    EXPECT_EQ(peer.GetMiddleSlotLength(), 100);
}

TEST_F(DrainageSpecialTest, RetainingPinPlateGetsOneFieldPerLeaf)
{
    EXPECT_EQ(Plate(2000.0, {{101, 600.0, 1}, {101, 1400.0, 2}}), s_vctTwoLeaves);
    // The two uprights of one leaf bound no field: one field over the whole plate, nothing between.
    const std::vector<P> vctOneLeaf = Plate(2000.0, {{101, 600.0, 1}, {101, 1400.0, 1}});
    ASSERT_EQ(vctOneLeaf.size(), 10u);
    EXPECT_EQ(vctOneLeaf[1], (P{310, 1000, L"AUL"}));
    EXPECT_EQ(vctOneLeaf.back(), (P{310, 1000, L"EUL"}));
    EXPECT_TRUE(std::none_of(vctOneLeaf.begin(), vctOneLeaf.end(), [](const P& p) { return p.lMacroNr == 312; }));
}

TEST_F(DrainageSpecialTest, RetainingPinJointsOfOtherTypesOrWithoutProfileMakeNoExtraFields)
{
    // A joint of another type ends no field: behind the last leaf no empty field is laid out (its slots
    // would cross over, the leaf drainage stand at its joint) and the plate's own drainage is not repeated.
    const std::vector<P> vctClosed = {
        {405, 500, L"AUL"},  {310, 1000, L"AUL"},  {310, 3500, L"AUL"},  {310, 6000, L"AUL"},  {310, 11500, L"EUL"},
        {312, 10000, L"AUL"}, {310, 11500, L"AUL"}, {310, 13500, L"AUL"}, {310, 4500, L"EUL"}, {312, 17000, L"AUL"}};
    EXPECT_EQ(Plate(2000.0, {{101, 600.0, 1}, {101, 1400.0, 2}, {2, 2000.0, 9}}), vctClosed);
    // A joint without profile read a null profile; it stands for another leaf.
    EXPECT_EQ(Plate(2000.0, {{101, 600.0, 1}, {101, 1400.0, 0}}), s_vctTwoLeaves);
    EXPECT_TRUE(Plate(2000.0, {}).empty());
}

TEST_F(DrainageSpecialTest, OpenDrainageGivesPlatesAndParapetsNothing)
{
    AddRule(101, 1, 331, 12, L"Dummy", L"-1", 310, L"AUL");
    for (long lUseCase : {1L, 331L}) {
        SCOPED_TRACE(lUseCase);
        CTestBarBuilder bar(lUseCase, 2000.0);
        bar.Joint(4, 101, 600.0, 200);
        Prepare(bar);
        CTarmexDrainage drainage(bar.Piece());
        SetDrainageType(2);
        EXPECT_TRUE(drainage.Go(&m_working).empty());
        SetDrainageType(1);
        EXPECT_FALSE(drainage.Go(&m_working).empty());
    }
}

TEST_F(DrainageSpecialTest, ParapetDrains80mmInsideEachEndBothFromItsStart)
{
    AddRule(101, 1, 331, 12, L"Dummy", L"-1", 310, L"AUL");
    CTestBarBuilder bar(331, 2000.0);
    Prepare(bar);
    CTarmexDrainage drainage(bar.Piece());
    EXPECT_EQ(Placed(drainage.Go(&m_working)), (std::vector<P>{{310, 800, L"AUL"}, {310, 19200, L"AUL"}}));
}

TEST_F(DrainageSpecialTest, BottomTransomWithoutFacadeParametersTakesTheDefaults)
{
    SetDrainageType(2);
    AddRule(101, 2, 8, 12, L"Dummy", L"-1", 310, L"AUL");
    CTestBarBuilder bar(8, 2000.0);
    Prepare(bar);
    bar.Piece()->SetFabricationDataNo(2);
    CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
    // Edge 75 (open drainage), middle-slot length 800, spacing 600: 175, 725, 1275 and 1825 from the end.
    const std::vector<P> vctExpected = {
        {310, 1750, L"AUL"}, {310, 7250, L"AUL"}, {310, 12750, L"AUL"}, {310, 1750, L"EUL"}};
    EXPECT_EQ(Placed(peer.BottomTransomField(100.0, 1900.0, 2)), vctExpected);
    EXPECT_EQ(peer.GetMiddleSlotLength(), 800);
    EXPECT_EQ(peer.GetMaxSpacing(), 600);
}

TEST_F(DrainageSpecialTest, BottomTransomWithOneJointOnItsFaceGetsNothing)
{
    AddRule(101, 1, 8, 12, L"FEBL", L"0", 310, L"AUL");
    CTestBarBuilder bar(8, 2000.0);
    bar.Joint(6, 101, 500.0, 9);
    Prepare(bar);
    CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
    EXPECT_TRUE(peer.BottomTransom(bar.Piece()).empty());
}

TEST_F(DrainageSpecialTest, MacroPlacedOffTheBarIsLeftOutAndTold)
{
    CTestBarBuilder bar(1, 1000.0);
    Prepare(bar);
    CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
    EXPECT_EQ(Placed(peer.Place(10.0, Macro())), (std::vector<P>{{310, 100, L"AUL"}}));
    EXPECT_TRUE(m_ui->GetMessages().empty());
    EXPECT_TRUE(peer.Place(-10.0, Macro()).empty());
    EXPECT_TRUE(peer.Place(10001.0, Macro()).empty());
    EXPECT_EQ(m_ui->GetMessages().size(), 2u);
}

TEST_F(DrainageSpecialTest, RebateOffsetIsReadForEachArticle)
{
    // Each article answers with its own offset: one without has none, whatever article was asked before.
    EXPECT_EQ(CTarmexLayoutTools::GetOffsetX(L"475010"), 5.0);
    EXPECT_EQ(CTarmexLayoutTools::GetOffsetX(L"475020"), 0.0);
    EXPECT_EQ(CTarmexLayoutTools::GetOffsetX(L"475010"), 5.0);
}

TEST_F(DrainageSpecialTest, RetainingPinFieldEdgesByWhereItLiesAndItsFourKinds)
{
    AddRule(101, 21, 1, 12, L"Dummy", L"-1", 857, L"AOL");
    struct SRow
    {
        const char* pszName;
        double dStart;
        double dEnd;
        std::vector<P> vctExpected;
    };
    // Edges 100 at the plate's ends, 150 between leaves; kind 20 with slots at most 250 apart, 21 at both
    // edges, 22 at a field's end inside the plate (kind 19 is the plate's, once for the bar).
    const std::vector<SRow> vctRows = {
        {"the whole plate", 0.0, 1200.0,
         {{310, 1000, L"AUL"}, {310, 3500, L"AUL"}, {310, 6000, L"AUL"}, {310, 8500, L"AUL"},
          {310, 1000, L"EUL"}, {857, 1000, L"AOL"}, {857, 1000, L"EOL"}}},
        {"from the plate's start to a leaf", 0.0, 600.0,
         {{310, 1000, L"AUL"}, {310, 2750, L"AUL"}, {310, 7500, L"EUL"}, {857, 1000, L"AOL"},
          {857, 7500, L"EOL"}, {312, 6000, L"AUL"}}},
        {"from a leaf to the plate's end", 600.0, 1200.0,
         {{310, 7500, L"AUL"}, {310, 9250, L"AUL"}, {310, 1000, L"EUL"}, {857, 7500, L"AOL"},
          {857, 1000, L"EOL"}}},
    };
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        CTestBarBuilder bar(1, 1200.0);
        Prepare(bar);
        CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
        EXPECT_EQ(Placed(peer.RetainingPinField(row.dStart, row.dEnd)), row.vctExpected);
    }
}

TEST_F(DrainageSpecialTest, BottomTransomFieldEdgesAndSlotsByDrainageTypeAndFacadeParameters)
{
    AddRule(101, 1, 8, 12, L"FEBL", L"0", 310, L"AUL");
    struct SRow
    {
        const char* pszName;
        long lFabricationDataNo;
        double dEnd;
        std::vector<P> vctExpected;
    };
    // Cover drainage: edge 125 from a field that starts at 100 on a bar of 2000.
    const std::vector<SRow> vctRows = {
        {"longer than the middle-slot length 800: slots at most 600 apart", 1, 1850.0,
         {{310, 2250, L"AUL"}, {310, 7250, L"AUL"}, {310, 12250, L"AUL"}, {310, 2750, L"EUL"}}},
        {"not longer than the middle-slot length: no middle slots", 1, 900.0, {{310, 2250, L"AUL"}, {310, 12250, L"EUL"}}},
        {"a negative maximum spacing: no middle slots", 3, 1850.0, {{310, 2250, L"AUL"}, {310, 2750, L"EUL"}}},
    };
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.pszName);
        CTestBarBuilder bar(8, 2000.0);
        Prepare(bar);
        bar.Piece()->SetFabricationDataNo(row.lFabricationDataNo);
        CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
        EXPECT_EQ(Placed(peer.BottomTransomField(100.0, row.dEnd, 1)), row.vctExpected);
    }
}

TEST_F(DrainageSpecialTest, BottomTransomDrainsBetweenNeighbouringJointsOfItsFaceUntilAProfileIsMissing)
{
    SetDrainageType(2);
    AddRule(101, 2, 8, 12, L"Dummy", L"-1", 310, L"AUL");
    // Joined profiles of chamber 20 and the welt 23: each field runs from 33 behind a joint to 33 before
    // the next; edge 75, one middle slot in the field of 934.
    const std::vector<P> vctBoth = {{310, 1080, L"AUL"},  {310, 5000, L"AUL"},  {310, 11080, L"EUL"},
                                    {310, 11080, L"AUL"}, {310, 15000, L"AUL"}, {310, 1080, L"EUL"}};
    for (long lMissing : {-1L, 2L, 1L}) {
        SCOPED_TRACE(lMissing);
        CTestBarBuilder bar(8, 2000.0);
        bar.Joint(6, 101, 0.0, 9).Joint(6, 101, 1000.0, 9).Joint(6, 101, 2000.0, 9);
        for (long i = 0; i < 3; ++i)
            bar.GetJoined(i)->SetChamber(20.0);
        if (lMissing >= 0)
            bar.GetJoint(lMissing)->SetConnectedProfile(nullptr);
        Prepare(bar);
        CTarmexDrainageTestPeer peer(bar.Piece(), &m_working);
        const std::vector<P> vctExpected =
            lMissing < 0 ? vctBoth : lMissing == 2 ? std::vector<P>(vctBoth.begin(), vctBoth.begin() + 3) : std::vector<P>{};
        EXPECT_EQ(Placed(peer.BottomTransom(bar.Piece())), vctExpected);
    }
}

// A face 4 without joints, or none at all (a project file makes a face only where a joint lies), sends
// the bottom transom to its own layout; a joint on face 4 to the field walk.
TEST_F(DrainageSpecialTest, UnitisedFacadeBottomTransomWithAnEmptyOrNoSide4GoesToItsOwnLayout)
{
    UseBottomTransomRule();
    struct SRow
    {
        const char* pszName;
        const wchar_t* pszArticle;
        int iSide4; // 0: none, 1: empty, 2: with a joint
        bool bOwnLayout;
    };
    for (const SRow& row : {SRow{"bottom transom, side 4 empty", L"470BTF", 1, true},
                            SRow{"bottom transom without side 4", L"470BTF", 0, true},
                            SRow{"bottom transom with a joint on side 4", L"470BTF", 2, false},
                            SRow{"another bar, side 4 empty", L"470010", 1, false}}) {
        SCOPED_TRACE(row.pszName);
        CTestBarBuilder bar(8, 2000.0, row.pszArticle);
        bar.Joint(6, 101, 0.0, 9).Joint(6, 101, 1000.0, 9).Joint(6, 101, 2000.0, 9);
        for (long i = 0; i < 3; ++i)
            bar.GetJoined(i)->SetChamber(20.0);
        if (row.iSide4 == 1)
            bar.Piece()->EnsureConnectionSide(PBZ::eSideLeft);
        else if (row.iSide4 == 2)
            bar.Joint(4, 101, 500.0, 9);
        Prepare(bar);
        CTarmexDrainage drainage(bar.Piece());
        const std::vector<P> vctPlaced = Placed(drainage.Go(&m_working));
        // Its own layout: two fields between the joints of side 6, each with one middle slot.
        EXPECT_EQ(vctPlaced.size() == 6, row.bOwnLayout) << ::testing::PrintToString(vctPlaced);
    }
}

// A project file makes a face only where a joint lies, so a unitised-facade bottom transom read from one
// has no face 4 at all unless a joint lies there; it must still take its own layout between the joints
// of face 6, and say which road it took when that road yields nothing.
TEST_F(DrainageSpecialTest, UnitisedFacadeBottomTransomFromAProjectFileDrainsBetweenTheJointsOfFace6)
{
    UseBottomTransomRule();
    struct SRow
    {
        const char* pszName;
        std::string strFace6;   // the positions of the joints on face 6
        std::string strFace4;   // the positions of the joints on face 4
        bool bLink;             // the joints on face 4 are links, which make the face but join nothing
        std::string strExpected;
    };
    const std::string strFace6 =
        "its own conditions did not take the bar: a bottom transom of a unitised facade without joints on face 4 drains "
        "between the joints of face 6; ";
    const SRow aRows[] = {
        // Two fields (60..975, 1025..1940), each with its start, one middle and its end slot.
        {"no joint on face 4", "0, 1000, 2000", "", false, "made 6 macro(s)"},
        {"a link on face 4", "0, 1000, 2000", "500", true, "made 6 macro(s)"},
        {"a joint on face 4: the field walk, which finds no field named", "0, 1000, 2000", "500", false,
         "its own conditions did not take the bar: it drains the fields between the joined profiles of face 4; none of its "
         "1 joint(s) bounds a field (joints on faces 1, 6, 2: 0, 3, 0)"},
        {"no joint on face 4, one on face 6", "1000", "", false, strFace6 + "face 6 has 1 joint(s), two are needed"},
        {"no joint on face 4 nor face 6", "", "", false, strFace6 + "face 6 has 0 joint(s), two are needed"},
        {"no joint on face 4, a joint on face 6 that joins nothing", "0, !1000, 2000", "", false,
         strFace6 + "its joint 3 at 1000 mm there joins no profile"},
    };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.pszName);
        std::string strPieces = R"({ "id": 1, "profileName": "Riegel unten", "article": "470BTF", "length": 2000,
            "useCase": 8, "systems": { "base": 12 }, "planes": [1], "optimisationNumbers": [], "fabricationDataNo": 1,
            "workings": [ { "sort": 1, "type": 101, "side": 4, "info": { "DrainageType": 2 } } ] })";
        std::string strConnections;
        long lID = 1;
        auto AddJoints = [&](const std::string& strPositions, long lSide, bool bLink) {
            std::istringstream in(strPositions);
            std::string strPosition;
            while (std::getline(in, strPosition, ',')) {
                ++lID;
                // "!1000": a joint at 1000 mm that joins no piece.
                const size_t nMark = strPosition.find('!');
                const bool bJoined = nMark == std::string::npos;
                if (!bJoined)
                    strPosition.erase(nMark, 1);
                strPieces += R"(, { "id": )" + std::to_string(lID) + R"(, "profileName": "Pfosten", "article": "470010",
                    "length": 1000, "useCase": 8, "systems": { "base": 12 }, "planes": [1], "optimisationNumbers": [] })";
                strConnections += std::string(strConnections.empty() ? "" : ", ") + R"({ "id": )" + std::to_string(lID) +
                                  R"(, "piece": 1, "side": )" + std::to_string(lSide) + R"(, "type": 101, "position": )" +
                                  strPosition + R"(, "angle": 1.5707963267948966)" +
                                  (bJoined ? R"(, "connectedPiece": )" + std::to_string(lID) : std::string()) +
                                  (bLink ? R"(, "link": true })" : "}");
            }
        };
        AddJoints(row.strFace6, 6, false);
        AddJoints(row.strFace4, 4, row.bLink);
        const std::filesystem::path path = m_db.GetDirectory() / "BottomTransom.json";
        std::ofstream(path) << R"({"format": "tarmex-project", "job": {"id": 4711}, "item": {"id": 3},
            "planes": [{"number": 1}], "workPieces": [)" << strPieces << R"(], "connections": [)" << strConnections << "]}";
        const std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(path);
        CPbzWorkPiece* pPiece = pProject->FindWorkPiece(1);
        ASSERT_NE(pPiece, nullptr);
        pPiece->SetCreator(&m_creator);
        ASSERT_EQ(pPiece->GetWorkingCollection().size(), 1u);
        EXPECT_EQ(GeneralConditions(pPiece, *pPiece->GetWorkingCollection().front()), row.strExpected);
    }
}
