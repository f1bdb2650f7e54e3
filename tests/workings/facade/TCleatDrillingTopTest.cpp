// The T-cleat top and two-level drillings: the slope variables and the keys of the Korsa Plus systems.

#include "TCleatDrillingTestSupport.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "workings/facade/TarmexTCleat2Level.h"
#include "workings/facade/TarmexTCleatDrillingTop.h"

#include <numbers>

namespace {

constexpr double s_dRight = std::numbers::pi / 2.0;

class TCleatDrillingTopTest : public CTCleatDrillingTest
{
protected:
    TCleatDrillingTopTest() : CTCleatDrillingTest(220)
    {
        SetSystems({{127, {L"Facade", L"KorsaPlus", L"Korsa50Plus"}}, {80, {L"Facade", L"KorsaPlus", L"Korsa50PlusS"}}});
    }
    std::string TopNames()
    {
        CTarmexTCleatDrillingTop facade(Piece(), m_pWorking);
        return Names(facade);
    }
    std::string TwoLevelNames()
    {
        CTarmexTCleat2Level facade(Piece(), m_pWorking);
        return Names(facade);
    }
};

TEST_F(TCleatDrillingTopTest, TheSlopeGivesDistanceVAndM2Angle)
{
    AddRows({FacadeRule(1, 41, 220, 8, 60, {L"TCleatDrillTop", L"Mullion", L"Rectangular", L"-1", L"-1", L"-1"}, 100,
                        {L"DistanceV*100", L"M2Angle*100", L"Distance"}),
             FacadeRule(2, 41, 220, 8, 60, {L"TCleatDrillTop", L"Mullion", L"variable", L"-1", L"-1", L"-1"}, 100,
                        {L"DistanceV*100", L"M2Angle*100", L"Distance"})});
    Joint()->SetAngle(s_dRight + 0.00005);
    CTarmexTCleatDrillingTop top(Piece(), m_pWorking);
    EXPECT_EQ(Macros(top), (std::vector<std::string>{"0,0,1000 AOR"}));
    Joint()->SetAngle(1.745);
    CTarmexTCleatDrillingTop sloped(Piece(), m_pWorking);
    // 18.8 / tan(1.745) = -3.309..., |pi/2 - 1.745| in degrees = 9.98...
    EXPECT_EQ(Macros(sloped), (std::vector<std::string>{"-330,998,1000 AOR"}));
    EXPECT_EQ(TwoLevelNames(), "-1|-1|VariableUp|-1|-1|-1");
}

TEST_F(TCleatDrillingTopTest, TopDrillingKeysOfKorsaPlus)
{
    Joined()->SetProfileType(6);
    EXPECT_EQ(TopNames(), "-1|-1|-1|-1|-1|-1") << "connected profile type 6: no names at all";
    Joined()->SetProfileType(531);
    EXPECT_EQ(TopNames(), "-1|Mullion|Rectangular|-1|-1|-1") << "Korsa 50 Plus, no alpha, 531: no Name1";
    Joined()->SetProfileType(530);
    Joined()->SetProfileRotation(PBZ::eRot3);
    EXPECT_EQ(TopNames(), "TCleatDrillTop|Mullion|Rectangular|ConnPrType530|ConnPrRot3|-1");
    ArticleFamily(L"DrainageL2", L"322160");
    EXPECT_EQ(TopNames(), "-1|Mullion|Rectangular|ConnPrType530|ConnPrRot3|-1");
}

TEST_F(TCleatDrillingTopTest, TwoLevelKeysOfKorsaPlus)
{
    SetSystem(80);
    ArticleFamily(L"DrainageL2", L"322160");
    ArticleFamily(L"Korsa50sTransom", L"322160");
    CPbzSystemData::SArticleValues values;
    values.lDrainageLevel = 2;
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"322150", values);
    Piece()->SetDepth(260.0);
    m_creator.SetMachineType(30342);
    EXPECT_EQ(TwoLevelNames(), "-1|ConnTrKorsa50s|Rectangular|-1|-1|-1");
    m_creator.SetMachineType(30343);
    EXPECT_EQ(TwoLevelNames(), "TCleat2Level|ConnTrKorsa50s|Rectangular|-1|-1|-1");

    // A falling corner mullion on side 5 with its partner on side 2.
    SetSystem(127);
    CTestBarBuilder bar(44, 3000.0, L"322150", 127);
    bar.Piece()->SetProfileType(84);
    bar.Joint(5, 8, 1000.0, 61, 0, 0, s_dRight - 0.2).Working(2, 221, 5, 0);
    bar.GetJoined(0)->SetArticleNo(L"322160");
    bar.GetJoint(0)->GetPartnerConnection()->SetConnectionSide(&bar.GetJoined(0)->EnsureConnectionSide(PBZ::eSideEnd));
    CTarmexTCleat2Level facade;
    CTVector<CTarmexMacro> vct;
    facade.Go(vct, bar.Piece()->GetFirstWorking(), bar.Piece());
    EXPECT_EQ(facade.GetName2(), CString(L"PrType84"));
    EXPECT_EQ(facade.GetName3(), CString(L"VariableDown"));
    EXPECT_EQ(facade.GetName4(), CString(L"Rechts"));
}

} // namespace
