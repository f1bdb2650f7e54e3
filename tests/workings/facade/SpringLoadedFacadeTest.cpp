// The spring-loaded T-cleat: the connected width by depth, the keys by connection type and the distance
// rules.

#include "TCleatDrillingTestSupport.h"
#include "pbz/ElmJointingType.h"
#include "workings/facade/TarmexSpringLoadedFacade.h"

namespace {

class SpringLoadedFacadeTest : public CTCleatDrillingTest
{
protected:
    SpringLoadedFacadeTest() : CTCleatDrillingTest(215) {}
    void ConnectionType(long l) { Joint()->SetConnectionType(static_cast<CElmJointingType::EJointingType>(l)); }
    std::string SpringNames()
    {
        CTarmexSpringLoadedFacade facade(Piece(), m_pWorking);
        return Names(facade);
    }
};

TEST_F(SpringLoadedFacadeTest, TheConnectedWidthCountsWhereTheConnectedProfileIsNotMuchDeeper)
{
    {
        CTarmexFacadeWorkingData row = FacadeRule(1, 41, 215, 6, 44, {L"SpringLoadedTCleat", L"TCleatType", L"-1", L"Rectangular", L"-1", L"alpha==0"}, 100,
                                                  {L"WidthConnProfile*10", L"Distance*10"});
        row.SetData2(L"115");
        AddRows({row});
    }
    ConnectionType(6);
    Joint()->SetTCleatType(115);
    Joined()->SetWidth(50.0);
    Piece()->SetDepth(50.0);
    Joined()->SetDepth(56.0);
    // Away from corner mullions the names need a first T-cleat measure above 0, which the empty facade
    // file does not give.
    CTarmexSpringLoadedFacade facade(Piece(), m_pWorking);
    Names(facade);
    EXPECT_EQ(facade.GetName1(), CString(L"-1")) << "TCleatMass1 is 0";
    ArticleFamily(L"Korsa50sEndTransom", L"322160");
    Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(44));
    Piece()->SetProfileType(1);
    CTarmexSpringLoadedFacade facade1(Piece(), m_pWorking);
    const auto vct56 = Macros(facade1);
    EXPECT_EQ(vct56, (std::vector<std::string>{"0,10175,0 AOR"})) << "56 mm: no width; end transom: 17.5 mm on";
    Joined()->SetDepth(55.0);
    CTarmexSpringLoadedFacade facade2(Piece(), m_pWorking);
    EXPECT_EQ(Macros(facade2), (std::vector<std::string>{"500,10175,0 AOR"}));
    Joint()->SetTCleatType(111);
    CTarmexSpringLoadedFacade facade3(Piece(), m_pWorking);
    EXPECT_EQ(SpringNames(), "SpringLoadedTCleat|TCleatType|-1|Rectangular|-1|alpha==0");
    EXPECT_EQ(Macros(facade3), std::vector<std::string>{}) << "111 is not in the row's data";
}

TEST_F(SpringLoadedFacadeTest, AnEndTransomShiftsTheDistanceExceptForTCleatType111)
{
    CTarmexFacadeWorkingData row = FacadeRule(1, 41, 215, 6, 44, {L"SpringLoadedTCleat", L"TCleatType", L"-1", L"Rectangular", L"-1", L"alpha==0"}, 100,
                                              {L"Distance*10", L"1"});
    row.SetData2(L"111,114");
    AddRows({row});
    ConnectionType(6);
    Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(44));
    ArticleFamily(L"Korsa50sEndTransom", L"322160");
    // The joint lies at 1000 mm of a 3000 mm bar: a shift goes 17.5 mm toward the middle.
    for (const auto& [lType, pszMacro] : {std::pair{111L, "10000,1,0 AOR"}, std::pair{114L, "10175,1,0 AOR"}}) {
        Joint()->SetTCleatType(lType);
        CTarmexSpringLoadedFacade facade(Piece(), m_pWorking);
        EXPECT_EQ(Macros(facade), std::vector<std::string>{pszMacro}) << lType;
    }
}

TEST_F(SpringLoadedFacadeTest, ButtJointsCompareTheDepthsAndDistancesOutsideTheBarSetNothing)
{
    ConnectionType(1);
    Piece()->SetProfileType(6);
    Piece()->SetDepth(60.0);
    Joined()->SetDepth(65.0);
    EXPECT_EQ(SpringNames(), "SpringLoadedTCleat|!ConPr<Pr+5|TCleatType|Rectangular|-1|-1");
    Joined()->SetDepth(64.9);
    EXPECT_EQ(SpringNames(), "SpringLoadedTCleat|ConPr<Pr+5|TCleatType|Rectangular|-1|-1");
    Joint()->SetPosition(-0.5);
    EXPECT_EQ(SpringNames(), "-1|-1|-1|-1|-1|-1");
    Joint()->SetPosition(0.0);
    EXPECT_EQ(SpringNames(), "SpringLoadedTCleat|ConPr<Pr+5|TCleatType|Rectangular|-1|-1");
    ConnectionType(2);
    EXPECT_EQ(SpringNames(), "-1|-1|-1|Rectangular|-1|-1");
}

} // namespace
