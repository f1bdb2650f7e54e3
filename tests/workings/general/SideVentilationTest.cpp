// Side ventilation: the face the openings go into, and the rule key that classifies frames and vents.

#include "LayoutWorkingsFixture.h"

#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexSideVentilation.h"

namespace {

class SideVentilationTest : public LayoutWorkingsTest
{
protected:
    // The macros of the driver on the bar; the rule's measure 1 is the "Welt" of the face (x 10).
    CTVector<CTarmexMacro> Run(CTestBarBuilder& bar, const CEavAttrList& info = CEavAttrList())
    {
        Join(bar);
        m_working = General(102);
        m_working.SetWorkingInfo(info);
        return CTarmexSideVentilation(bar.Piece()).Go(&m_working);
    }
    CPbzWorking m_working;
};

} // namespace

TEST_F(SideVentilationTest, TheFaceIsTheWorkingSideElseTheFirstFaceWithJoints)
{
    // Face 6 reads the left rebate's welt, face 4 the right one's; face 4 turns R and L.
    AddRule({.lWorkID = 102, .lUseCaseID = 8}, 642, L"AOR", {L"Welt * 10", L"0", L"0"});
    struct SCase
    {
        const char* pszName;
        std::vector<long> vctJointSides;
        long lWorkingSide; // -1: no "WorkingSide"
        std::vector<SPlaced> vctExpected;
        long lUseCase = 8;
    };
    const std::vector<SCase> vctCases = {
        {"joints on 6 only", {6}, -1, {{642, 110, L"AOR"}}},
        {"joints on 4 and 6", {4, 6}, -1, {{642, 220, L"AOL"}}},
        {"WorkingSide 0 counts as absent", {6}, 0, {{642, 110, L"AOR"}}},
        {"WorkingSide 4 wins over the joints", {6}, 4, {{642, 220, L"AOL"}}},
        {"no joints", {}, -1, {}},
        {"a mullion's side 4 keeps R and L", {4}, -1, {{642, 220, L"AOR"}}, 9},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1500.0);
        bar.Rebate(4, 0, 11.0).Rebate(6, 0, 22.0);
        for (long lSide : c.vctJointSides)
            bar.Joint(lSide, 101, 700.0, 9);
        bar.Piece()->SetChamber(24.0);
        CEavAttrList info;
        if (c.lWorkingSide >= 0)
            info.AddLong(L"WorkingSide", c.lWorkingSide);
        EXPECT_EQ(Placed(Run(bar, info)), c.vctExpected);
    }
}

TEST_F(SideVentilationTest, FramesAreKeyedByOpenOutAndProfileType)
{
    AddRule({.lWorkID = 102, .lUseCaseID = 8, .strName1 = L"ProfileType", .strWert1 = L"open out"}, 642);
    AddRule({.lWorkID = 102, .lUseCaseID = 8, .lSystem = 5, .strName1 = L"ProfileType", .strWert1 = L"T-Profil AK"}, 701);
    AddRule({.lWorkID = 102, .lUseCaseID = 8, .lSystem = 31}, 701);

    CTestBarBuilder openOut(8, 1500.0, L"GLIDON"); // open out: keyed so, even for the Glidon window
    openOut.Joint(4, 101, 700.0, 9);
    openOut.Piece()->SetOpenOut(true);
    EXPECT_EQ(Mass1(Run(openOut)), (std::vector<long>{0}));

    CTestBarBuilder tProfile(9, 1500.0, L"470010", 5);
    tProfile.Joint(6, 101, 700.0, 8);
    tProfile.Piece()->SetProfileType(506);
    const std::vector<SPlaced> vct = Placed(Run(tProfile));
    ASSERT_EQ(vct.size(), 1u);
    EXPECT_EQ(vct[0].lMacroNr, 701);

    // System 31, profile type 1 with side id 1155: no ventilation, whatever the rows hold.
    CTestBarBuilder noVentilation(8, 1500.0, L"FR1155", 31);
    noVentilation.Joint(6, 101, 700.0, 9);
    noVentilation.Piece()->SetProfileType(1);
    EXPECT_TRUE(Run(noVentilation).empty());
}

TEST_F(SideVentilationTest, VentsOfSystem170KeyASecondWeltOfExactly27Point8)
{
    AddRule({.lWorkID = 102, .lUseCaseID = 27, .lSystem = 170, .strName1 = L"ProfileType", .strWert1 = L"Fluegel",
             .strName2 = L"SecondWelt", .strWert2 = L"27.8"});
    for (double dWelt : {27.8, 27.80001}) {
        CTestBarBuilder vent(27, 1000.0, L"470010", 170);
        vent.Joint(6, 101, 500.0, 8).Rebate(4, 0, dWelt);
        vent.Piece()->SetPositionCode(1); // rebate side 6; its opposite is 4
        vent.Piece()->SetChamber(24.0);
        EXPECT_EQ(Run(vent).size(), dWelt == 27.8 ? 1u : 0u) << dWelt;
    }
}

TEST_F(SideVentilationTest, AHalfShellWithoutComponentsKeepsTheRebateDesignValue)
{
    // System 5 is a BS system whose vent frame type is "Fluegel,aufschlag": the half shell replaces the
    // rebate's name but, without a component, keeps its value. With a component its order number counts.
    AddRule({.lWorkID = 102, .lUseCaseID = 27, .lSystem = 5, .strName1 = L"ProfileType", .strWert1 = L"Fluegel,aufschlag",
             .strName2 = L"PrASchale", .strWert2 = L"design"}, 642);
    AddRule({.lWorkID = 102, .lUseCaseID = 27, .lSystem = 5, .strName1 = L"ProfileType", .strWert1 = L"Fluegel,aufschlag",
             .strName2 = L"PrASchale", .strWert2 = L"SH-9"}, 701);
    for (const wchar_t* pszArticle : {L"470010", L"SHELL"}) {
        CTestBarBuilder vent(27, 1000.0, pszArticle, 5);
        vent.Joint(4, 101, 500.0, 8).Rebate(4, 3, 20.0);
        vent.Piece()->SetPositionCode(3); // rebate side 4, a design rebate (type 3)
        vent.Piece()->SetChamber(24.0);
        const std::vector<SPlaced> vct = Placed(Run(vent));
        ASSERT_EQ(vct.size(), 1u);
        EXPECT_EQ(vct[0].lMacroNr, CString(pszArticle) == L"SHELL" ? 701 : 642);
    }
}

TEST_F(SideVentilationTest, AChamberOfZeroIsToldAndTheWorkGoesOn)
{
    AddRule({.lWorkID = 102, .lUseCaseID = 8});
    CTestBarBuilder bar(8, 1000.0);
    bar.Joint(6, 101, 500.0, 9);
    EXPECT_EQ(Run(bar).size(), 1u);
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_NE(m_ui->GetMessages()[0].strText.Find(L"ChamberMe == 0."), -1);
}

TEST_F(SideVentilationTest, FormulasSeeTheProfilesMeasuresChamberAndOuterReinforcement)
{
    AddRule({.lWorkID = 102, .lUseCaseID = 8}, 642, L"AOR", {L"lFittingFlags * 1000 + Chamber * 10 + OutReinforce"});
    CTestBarBuilder bar(8, 1500.0, L"VENT15");
    bar.Joint(6, 101, 700.0, 9);
    bar.Piece()->SetChamber(24.0);
    bar.Piece()->SetOutReinforce(3.0);
    EXPECT_EQ(Mass1(Run(bar)), (std::vector<long>{4243}));
}
