// The electrification passage and the free workings: the article number the rules see, the lookup
// under system -1 and then the bar's system, and the place of the joint.

#include "FacadeTestSupport.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/FreeWorkingFacade/TarmexFreeWorkingFacade.h"
#include "workings/facade/TarmexElectrification/TarmexElectrification.h"

#include <numbers>

namespace {

constexpr double s_dRight = std::numbers::pi / 2.0;
const CString s_none = L"-1";

class ElectrificationAndFreeWorkingsTest : public CFacadeTest
{
protected:
    // A 3000 mm bar of the system joined at dDistance on lSide by a profile of the article.
    std::unique_ptr<CTestBarBuilder> MakeBar(long lSystem, long lWorkingType, double dDistance = 1000.0,
                                             long lSide = 4, const wchar_t* pszConnArticle = L"012345")
    {
        auto pBar = std::make_unique<CTestBarBuilder>(42, 3000.0, L"322150", lSystem);
        pBar->Piece()->SetCreator(&m_creator);
        pBar->Piece()->SetProfileType(60);
        pBar->Joint(lSide, 8, dDistance, 61, 0, 0, s_dRight).Working(2, lWorkingType, lSide, 0);
        pBar->GetJoined(0)->SetArticleNo(pszConnArticle);
        return pBar;
    }
    template <class T>
    static CTVector<CTarmexMacro> Run(T& facade, CTestBarBuilder& bar)
    {
        CTVector<CTarmexMacro> vct;
        facade.Go(vct, bar.Piece()->GetFirstWorking(), bar.Piece());
        return vct;
    }
};

TEST_F(ElectrificationAndFreeWorkingsTest, ConnArtNrTakesSixCharactersBeginningWithZero)
{
    const struct
    {
        const wchar_t* pszArticle;
        double dValue;
    } aCases[] = {{L"012345", 12345.0}, {L"12345", 0.0}, {L"0123456", 0.0}, {L"123456", 0.0}, {L"", 0.0}};
    for (const auto& c : aCases)
        EXPECT_DOUBLE_EQ(GetConnArtNr(c.pszArticle), c.dValue) << CString(c.pszArticle);
}

TEST_F(ElectrificationAndFreeWorkingsTest, ButtWorkingRetriesUnderTheBarsSystem)
{
    AddRows({FacadeRule(1, 41, 250, 8, -1, {L"FreeWorkingButtFacade", L"Rectangular", L"-1", L"-1", L"-1", L"-1"}, 100,
                        {L"ConnArtNr+40"})});
    auto pBar = MakeBar(41, 250, 1000.0, 2);
    CTarmexFreeWorkingButtFacade butt(pBar->Piece(), pBar->Piece()->GetFirstWorking());
    CTVector<CTarmexMacro> vct = Run(butt, *pBar);
    ASSERT_EQ(vct.size(), 1u);
    EXPECT_EQ(vct[0].GetMasses().at(1), 12385L);
    EXPECT_TRUE(vct[0].GetDontChangeDuringAdd());
    EXPECT_EQ(vct[0].GetReferencePoint(), CString(L"EOR"));
}

TEST_F(ElectrificationAndFreeWorkingsTest, ElectrificationOnlyOnTolvoBarsAndOnTheBar)
{
    const struct
    {
        long lSystem;
        double dDistance;
        CString strName1, strName4;
    } aCases[] = {
        {60, 1000.0, L"PrType60", L"Rectangular"},
        {60, 3000.0, L"PrType60", L"Rectangular"},
        {60, 3000.1, s_none, s_none},
        {41, 1000.0, s_none, L"Rectangular"},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 246, c.dDistance);
        CTarmexElectrification passage(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(passage, *pBar);
        EXPECT_EQ(passage.GetName1(), c.strName1) << c.lSystem << " " << c.dDistance;
        EXPECT_EQ(passage.GetName4(), c.strName4) << c.lSystem << " " << c.dDistance;
    }
}

TEST_F(ElectrificationAndFreeWorkingsTest, ThroughWorkingOnSideFourKeepsItsPlaceAndMirrors)
{
    AddRows({FacadeRule(1, -1, 251, 8, -1,
                        {L"FreeWorkingDurchgehendFacade", L"Rectangular", L"-1", L"-1", L"-1", L"-1"}, 100,
                        {L"Distance"})});
    auto pBar = MakeBar(41, 251, 1000.0, 4);
    CTarmexFreeWorkingDurchgendFacade through(pBar->Piece(), pBar->Piece()->GetFirstWorking());
    CTVector<CTarmexMacro> vct = Run(through, *pBar);
    ASSERT_EQ(vct.size(), 1u);
    EXPECT_EQ(vct[0].GetMasses().at(1), 1000L);
    EXPECT_TRUE(vct[0].GetDontChangeDuringAdd());
    EXPECT_EQ(vct[0].GetReferencePoint(), CString(L"AOR"));
}

} // namespace
