// The T-cleat through and two-sided drillings: the Korsa 50 Plus S through drilling's depth rule, the
// two-sided keys by system and T-cleat type, its mirrored second macros and its collision warning.

#include "TCleatDrillingTestSupport.h"
#include "workings/facade/TarmexTCleatDrillThrough.h"
#include "workings/facade/TarmexTCleatTwoSidedDrilling.h"

namespace {

class TCleatDrillThroughTest : public CTCleatDrillingTest
{
protected:
    TCleatDrillThroughTest() : CTCleatDrillingTest(229)
    {
        SetSystems({{80, {L"Facade", L"KorsaPlus", L"Korsa50PlusS"}},
                    {70, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}},
                    {90, {L"Facade", L"Bf"}},
                    {9, {L"Facade"}}});
    }
    std::string ThroughNames()
    {
        CTarmexTCleatDrillThrough facade(Piece(), m_pWorking);
        return Names(facade);
    }
    std::string TwoSidedNames()
    {
        CTarmexTCleatTwoSidedDrilling facade(Piece(), m_pWorking);
        return Names(facade);
    }
};

TEST_F(TCleatDrillThroughTest, ThroughDrillingOfMiddleTransomsNeedsTheDeepMachineOnDeepProfiles)
{
    SetSystem(80);
    ArticleFamily(L"Korsa50sMiddleTransom", L"322150");
    ArticleFamily(L"DrainageL2", L"322150");
    ArticleFamily(L"Korsa50sMiddleTransom", L"322160");
    Piece()->SetDepth(280.0);
    m_creator.SetMachineType(30342);
    EXPECT_EQ(ThroughNames(), "-1|-1|TCleatType|Rectangular|-1|-1");
    m_creator.SetMachineType(30343);
    EXPECT_EQ(ThroughNames(), "TCleatDrillThrough|-1|TCleatType|Rectangular|-1|-1");
    ArticleFamily(L"DrainageL2", L"322160");
    EXPECT_EQ(ThroughNames(), "-1|-1|-1|Rectangular|-1|-1") << "both of level 2";
}

TEST_F(TCleatDrillThroughTest, TwoSidedKeysByDepthAndType)
{
    Joint()->SetTCleatType(97);
    Joined()->SetDepth(130.0);
    EXPECT_EQ(TwoSidedNames(), "TCleatTwoSidedDrilling|TCleatType|ProfDe<=130|Rectangular|-1|-1");
    Joined()->SetDepth(130.01);
    EXPECT_EQ(TwoSidedNames(), "TCleatTwoSidedDrilling|TCleatType|ProfDe>130|Rectangular|-1|-1");
    SetSystem(70);
    Piece()->SetDepth(125.0);
    EXPECT_EQ(TwoSidedNames(), "TCleatTwoSidedDrilling|TCleatType|ProfDe<=125|Rectangular|-1|-1");

    SetSystem(90);
    Joint()->SetTCleatType(111);
    Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(44));
    Piece()->SetProfileType(476);
    EXPECT_EQ(TwoSidedNames(), "TCleatTwoSidedDrilling|-1|-1|Rectangular|-1|-1") << "corner mullion 476: no Name2";
    Piece()->SetProfileType(478);
    EXPECT_EQ(TwoSidedNames(), "TCleatTwoSidedDrilling|CornerMullion|-1|Rectangular|-1|-1");
    Joint()->SetTCleatType(115);
    EXPECT_EQ(TwoSidedNames(), "-1|-1|-1|-1|-1|-1");
    EXPECT_EQ(m_ui->GetMessages().size(), 1u) << "the fire-rating message";
}

TEST_F(TCleatDrillThroughTest, System9YieldsTheMirrorOfEveryRowAndNoWarning)
{
    CTarmexFacadeWorkingData row = FacadeRule(1, 9, 229, 8, 60, {L"TCleatTwoSidedDrilling", L"PrType0", L"TCleatType", L"Rectangular", L"-1", L"-1"}, 100, {L"Distance", L"1"});
    row.SetData3(L"115");
    AddRows({row});
    SetSystem(9);
    Joint()->SetTCleatType(115);
    m_bar.Working(2, 207, 4, 0);
    Piece()->GetWorkingCollection()[1]->SetPbzUseCase(121);
    CTarmexTCleatTwoSidedDrilling facade(Piece(), m_pWorking);
    EXPECT_EQ(Macros(facade), (std::vector<std::string>{"1000,1,0 AOR", "1000,1,0 AOL"}));
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

TEST_F(TCleatDrillThroughTest, AnotherTCleatWorkingAtTheJointIsReportedOncePerJob)
{
    Joint()->SetTCleatType(97);
    m_bar.Working(2, 207, 4, 0);
    CPbzWorking* pOther = Piece()->GetWorkingCollection()[1];
    pOther->SetPbzUseCase(120);
    m_pWorking->SetPbzUseCase(121);
    TwoSidedNames();
    EXPECT_TRUE(m_ui->GetMessages().empty()) << "its own use case does not count; 120 is no T-cleat";
    pOther->SetPbzUseCase(121);
    TwoSidedNames();
    TwoSidedNames();
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_NE(m_ui->GetMessages()[0].strText.Find(L"1000.000000"), -1);
}

} // namespace
